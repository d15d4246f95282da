// Arrays introduced by an array control record, as both programs read them: the control record in
// its free ("CONSTANT", "INTERNAL", "EXTERNAL", "OPEN/CLOSE") and fixed-column forms, files opened
// and closed for an "OPEN/CLOSE" record, values read free-format, with an explicit read format or
// as a binary array, scaling, and the listing lines that go with them. The few differences between
// partrack and flowlog are the ArrayInputRules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/fortran_format.h"
#include "common/io.h"
#include "common/words.h"

namespace common {

struct ArrayInputRules {
  WordRules words;                 // word scanning of the control record
  int record_length;               // characters of a control record (the last is reserved by urword)
  int name_length;                 // characters kept of an "OPEN/CLOSE" file name
  int32_t open_close_unit;         // unit of files named by an "OPEN/CLOSE" record
  std::string_view open_label;     // text before the unit (I4) on the "opening" line
  std::string_view reading_label;  // text before the unit (I4) on the "reading" line
  int constant_w, constant_d, constant_scale;  // G field of the constant line of a real array
  bool full_width_echo;            // echo file name, format and record at their full buffer widths
  // Values only from the file of the control record or an "OPEN/CLOSE" file (a program whose other
  // units hold files of its own, not arrays).
  bool values_on_input_unit_only = false;
};

inline constexpr ArrayInputRules kPartrackArrays{kPartrackWords, 80, 80, 91, "OPENING FILE ON UNIT", "READING ON UNIT",
                                                 15, 7, 0, false};
inline constexpr ArrayInputRules kFlowlogArrays{kFlowlogWords, 200, 200, 99, "OPENING FILE ON UNIT ",
                                                "READING ON UNIT ", 14, 6, 1, true, true};

enum class ArrayType { Real, Integer };

// What a control record says.
struct ArrayControl {
  int32_t locat = 0;        // 0 constant; > 0 text values on that unit; < 0 binary values on unit -locat
  float cnstnt = 0.0f;      // constant of a real array
  int32_t icnstnt = 0;      // constant of an integer array
  std::string fmtin;        // format text (at most 20 characters)
  int32_t iprn = 0;         // print code
  bool free = false;        // fmtin is "(FREE)"
  bool opened = false;      // an "OPEN/CLOSE" file is open on the rules' unit
  std::string fname;        // that file's name
  std::string record;       // the control record as read (record_length characters)
  std::unique_ptr<fortran::Format> format;  // compiled fmtin for explicit-format reads
};

// The array name as it appears in the listing: cut or blank-padded to 24 characters.
std::string array_name24(std::string_view name);

// One line to the listing unit (the console when iout is not a positive open unit).
void listing_line(Io& io, int32_t iout, std::string_view text);

// Reads the control record from unit `in` and interprets it. `two_d`: the format and print code
// are read whenever the location is not 0, "(BINARY)" turns a positive location negative and an
// "OPEN/CLOSE" file may be opened as a binary stream; otherwise (one-dimensional arrays) they are
// read only for a positive location. `layer` (> 0) is named in the fixed-form error message.
// Opens the "OPEN/CLOSE" file and checks that the unit of the values is open. Stops the run with
// a message on every error.
void read_array_control(const ArrayInputRules& rules, Io& io, ArrayControl& ctl, int32_t in, int32_t iout,
                        std::string_view name, int32_t layer, ArrayType type, bool two_d);

// The listing line of a constant array: blank line, then " name =" and the constant, then
// " FOR LAYER" (I4) when layer > 0.
void write_constant_line(const ArrayInputRules& rules, Io& io, int32_t iout, std::string_view name, float value,
                         int32_t layer);
void write_constant_line(Io& io, int32_t iout, std::string_view name, int32_t value, int32_t layer);

// The listing lines before text values: three blank lines, the name after `indent` blanks with
// `suffix`, then " READING ON UNIT" (I4) " WITH FORMAT: " and the format.
void write_reading_lines(const ArrayInputRules& rules, Io& io, int32_t iout, const ArrayControl& ctl,
                         std::string_view name, std::string_view suffix);

// One read of n text values from unit ctl.locat (free-format or with the control record's format),
// starting on a new line. Stops the run, naming the array, the unit and the file, at end of file or
// on a read error.
void read_text_values(Io& io, int32_t iout, const ArrayControl& ctl, std::span<float> values, std::string_view name);
void read_text_values(Io& io, int32_t iout, const ArrayControl& ctl, std::span<int32_t> values,
                      std::string_view name);

// A two-dimensional array of text values, one read per row (each row starts on a new line).
template <class T>
void read_text_rows(Io& io, int32_t iout, const ArrayControl& ctl, std::span<T> values, int32_t ncol, int32_t nrow,
                    std::string_view name) {
  for (int32_t i = 0; i < nrow; ++i)
    read_text_values(io, iout, ctl,
                     values.subspan(static_cast<size_t>(i) * static_cast<size_t>(ncol), static_cast<size_t>(ncol)),
                     name);
}

// A binary array from unit `unit`: the 44-byte header (time step, stress period, time in period,
// total time, 16-character text, ncol, nrow, layer), whose fields are not used, then the values
// in storage order. A file that ends early stops the run with a message naming the array.
// The listing lines before binary values: three blank lines, the name after `indent` blanks with
// `suffix` (trailing blanks removed), then " READING BINARY ON UNIT" and the unit (I4).
void write_binary_reading_lines(Io& io, int32_t iout, const ArrayControl& ctl, std::string_view name,
                                std::string_view suffix, int indent);
void read_binary_values(Io& io, int32_t iout, int32_t unit, std::span<float> values, std::string_view name);
void read_binary_values(Io& io, int32_t iout, int32_t unit, std::span<int32_t> values, std::string_view name);

// Closes the "OPEN/CLOSE" file of the record, if one was opened.
void close_array_file(const ArrayInputRules& rules, Io& io, ArrayControl& ctl);

// Multiplies every element by the constant unless it is exactly zero. Integer products that do not
// fit in 32 bits stop the run with a message naming the array.
void scale_values(std::span<float> values, float cnstnt);
void scale_values(Io& io, int32_t iout, std::span<int32_t> values, int32_t icnstnt, std::string_view name);

// The listing echo of a one-dimensional array: 10 values per line for print code 0, 5 for a
// positive one; each line is one blank and the values in 1P,G12.5 separated by one blank.
void print_array_1d(Io& io, int32_t iout, std::span<const float> values, int32_t iprn);

// A whole one-dimensional real array behind a control record: control record, constant line or
// reading lines, values, closing, scaling and the echo.
void read_array_1d(const ArrayInputRules& rules, Io& io, std::span<float> values, std::string_view name, int32_t in,
                   int32_t iout);

// Stops the run after an input failure of an array, naming the array, the unit and its file, on
// the console and in the listing.
[[noreturn]] void array_input_stop(Io& io, int32_t iout, std::string_view name, int32_t unit, IoStatus status);

}  // namespace common
