// Array control records and the reading of the values behind them, shared by partrack's array
// readers and flowlog's read_array_1d (see array_input.h for the rules that tell them apart).
#include "common/array_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "common/layer_record.h"
#include "common/little_endian.h"
#include "common/stop.h"

namespace common {


namespace {

// Turns one control record into an ArrayControl, which tells the caller where the values are, how
// to read them, and what to multiply them by. After read_array_control, the sign of locat selects
// the path: text values from a positive unit, binary ones from a negated unit, or a constant. The
// caller then reads, closes the file if one was opened for the array, and scales; read_array_1d
// shows that order in full. Nothing is kept between calls except in the caller's ArrayControl and
// the unit table. Input errors are reported and end the program, so no status is returned.
constexpr size_t kFormatChars = 20;

// Removes blanks only, not tabs, and returns a view into the caller's text; an all-blank text
// gives an empty view.
std::string_view rtrim(std::string_view s) {
  size_t n = s.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view() : s.substr(0, n + 1);
}

// An array name inside a sentence: without the blanks that align it in its 24 characters.
std::string_view trimmed(std::string_view s) {
  s = rtrim(s);
  size_t n = s.find_first_not_of(' ');
  return n == std::string_view::npos ? std::string_view() : s.substr(n);
}

// The result has exactly w characters: longer text is cut, shorter text is filled with blanks.
std::string padded(std::string_view s, size_t w) {
  std::string t(s.substr(0, std::min(s.size(), w)));
  t.resize(w, ' ');
  return t;
}

// The word urword found: columns istart..istop of the record.
std::string_view word(const std::string& rec, int istart, int istop) {
  // Columns count from 1 and include both ends, so 3..5 becomes substr(2, 3). A range outside the
  // record gives an empty word. The view is valid only while rec is unchanged.
  if (istart < 1 || istop < istart || static_cast<size_t>(istop) > rec.size()) return {};
  return std::string_view(rec).substr(static_cast<size_t>(istart - 1), static_cast<size_t>(istop - istart + 1));
}

// Writes a message to the console and, when it is another place, the listing; then stops.
[[noreturn]] void fail(Io& io, int32_t iout, std::initializer_list<std::string_view> lines) {
  // With iout zero or negative, or a unit that is not open, the console alone gets the message.
  UnitFile* out = iout > 0 ? io.units.find(iout) : nullptr;
  for (std::string_view l : lines) {
    io.con.line(l);
    if (out) out->write_line(l);
  }
  stop(kExitError);
}

// A unit number in an I4 field; one too wide for it is shown whole after a blank, not as "****".
void put_unit(std::string& msg, int64_t unit) {
  // Four characters hold -999 to 9999; -1000 needs five and is written as " -1000".
  if (unit >= -999 && unit <= 9999) {
    fortran::put_i(msg, unit, 4);
  } else {
    msg += ' ';
    msg += std::to_string(unit);
  }
}

// `unit` is 64 bits wide so that the magnitude of any negative (binary) location fits.
void check_unit_open(Io& io, int32_t iout, int64_t unit, std::string_view name) {
  // Returns only if the unit is open, so callers whose own find gave null can go on without a
  // further test. The range test comes first to keep the cast from narrowing a value such as
  // 2147483648.
  if (unit <= std::numeric_limits<int32_t>::max() && io.units.find(static_cast<int32_t>(unit))) return;
  std::string msg = " UNIT";
  fortran::put_i(msg, unit, 4);
  msg += " NAMED BY THE ARRAY CONTROL RECORD FOR ";
  msg += trimmed(name);
  msg += " IS NOT OPEN";
  fail(io, iout, {msg});
}

[[noreturn]] void fixed_form_error(const ArrayInputRules& rules, Io& io, int32_t iout, const ArrayControl& ctl,
                                   std::string_view name, int32_t layer) {
  std::string msg = " ERROR READING ARRAY CONTROL RECORD FOR ";
  msg += array_name24(name);
  if (layer > 0) {
    msg += " FOR LAYER";
    fortran::put_i(msg, layer, 4);
  }
  msg += ':';
  std::string rec = " ";
  rec += rules.full_width_echo ? std::string_view(ctl.record) : rtrim(ctl.record);
  for (std::string_view l : {std::string_view(""), std::string_view(msg), std::string_view(rec)}) {
    listing_line(io, iout, l);
    // listing_line already falls back to the console when there is no open listing; testing for
    // one here keeps the lines from appearing there twice.
    if (rules.words.errors_on_console && iout > 0 && io.units.find(iout)) io.con.line(l);
  }
  stop(kExitError);
}

// The fixed-column form: location (I10), constant (F10.0, or I10 for integer arrays), format
// (A20) and print code (I10).
bool read_fixed_form(ArrayControl& ctl, ArrayType type) {
  // Both formats are parsed once, on the first call. The local kReal hides the urword code of the
  // same name inside this function.
  static const fortran::Format kReal("(I10,F10.0,A20,I10)");
  static const fortran::Format kInt("(I10,I10,A20,I10)");
  fortran::StringLineSource src(ctl.record);
  std::string fmt;
  fortran::ReadStatus st;
  if (type == ArrayType::Real) {
    // The targets must stand in the order of the format's fields: columns 1-10, 11-20, 21-40 and
    // 41-50.
    const fortran::Target t[] = {&ctl.locat, &ctl.cnstnt, &fmt, &ctl.iprn};
    st = kReal.read(src, t);
  } else {
    const fortran::Target t[] = {&ctl.locat, &ctl.icnstnt, &fmt, &ctl.iprn};
    st = kInt.read(src, t);
  }
  ctl.fmtin = padded(fmt, kFormatChars);
  return st == fortran::ReadStatus::Ok;
}

}  // namespace

std::string array_name24(std::string_view name) { return padded(name, 24); }

// Falls back to the console if iout names no open unit, so the text is not lost.
void listing_line(Io& io, int32_t iout, std::string_view text) {
  if (UnitFile* out = iout > 0 ? io.units.find(iout) : nullptr) {
    out->write_line(text);
  } else {
    io.con.line(text);
  }
}

[[noreturn]] void array_input_stop(Io& io, int32_t iout, std::string_view name, int32_t unit, IoStatus status) {
  std::string msg = " ERROR READING ";
  msg += trimmed(name);
  msg += " ON UNIT";
  fortran::put_i(msg, unit, 4);
  msg += status == IoStatus::End ? ": END OF FILE" : ": READ ERROR";
  std::string file;
  // The second line is added only if the unit is open and has a file name.
  if (UnitFile* f = io.units.find(unit); f && !f->name().empty()) file = " FILE: " + f->name();
  if (file.empty()) fail(io, iout, {msg});
  fail(io, iout, {msg, file});
}

// The first word decides between the keyword form and the fixed columns. On return locat is a
// positive unit for text, or, for two-dimensional arrays, a negated unit for binary values and 0
// for a constant. One-dimensional callers treat zero and below as a constant. If opened is set,
// the caller has to call close_array_file once the values are read.
void read_array_control(const ArrayInputRules& rules, Io& io, ArrayControl& ctl, int32_t in, int32_t iout,
                        std::string_view name, int32_t layer, ArrayType type, bool two_d) {
  // Clears what an earlier record left, including the opened flag, so a file opened for that
  // record must be closed before ctl is used again.
  ctl = ArrayControl{};
  UnitFile* f = io.units.find(in);
  if (!f) check_unit_open(io, iout, in, name);
  const size_t len = static_cast<size_t>(rules.record_length);
  IoStatus st = f->read_line(ctl.record, len);
  if (st != IoStatus::Ok) array_input_stop(io, iout, name, in, st);
  // Short lines are filled with blanks to the full record length, so both forms scan a record of
  // the same width.
  ctl.record.resize(len, ' ');

  int icol = 1, istart = 0, istop = 0;
  int32_t n = 0;
  float r = 0.0f;
  // Each urword call moves icol past the word it found, so the calls below must follow the order
  // of the words in the record.
  urword(rules.words, io, ctl.record, icol, istart, istop, kUpper, n, r, iout, in);
  const std::string key(word(ctl.record, istart, istop));
  bool free_form = true;
  bool open_close = false;
  if (key == "CONSTANT") {
    ctl.locat = 0;
  } else if (key == "INTERNAL") {
    // The values follow the control record on the same unit.
    ctl.locat = in;
  } else if (key == "EXTERNAL") {
    urword(rules.words, io, ctl.record, icol, istart, istop, kInteger, n, r, iout, in);
    ctl.locat = n;
  } else if (key == "OPEN/CLOSE") {
    urword(rules.words, io, ctl.record, icol, istart, istop, kLocate, n, r, iout, in);
    std::string_view nm = word(ctl.record, istart, istop);
    ctl.fname = std::string(nm.substr(0, std::min(nm.size(), static_cast<size_t>(rules.name_length))));
    ctl.locat = rules.open_close_unit;
    open_close = true;
    std::string msg = " ";
    msg += rules.open_label;
    fortran::put_i(msg, ctl.locat, 4);
    msg += ':';
    listing_line(io, iout, "");
    listing_line(io, iout, msg);
    std::string shown = " ";
    shown += rules.full_width_echo ? padded(ctl.fname, static_cast<size_t>(rules.name_length)) : ctl.fname;
    listing_line(io, iout, shown);
  } else {
    // No keyword matched, so the whole record is read again from column 1 as fixed fields.
    free_form = false;
    if (!read_fixed_form(ctl, type)) fixed_form_error(rules, io, iout, ctl, name, layer);
  }

  // The constant comes next in all keyword forms. The format and print code follow only if there
  // are values to read: "CONSTANT 5.0" ends after its number, while "INTERNAL 1.0 (FREE) 3" goes
  // on to both.
  if (free_form) {
    if (type == ArrayType::Real) {
      urword(rules.words, io, ctl.record, icol, istart, istop, kReal, n, r, iout, in);
      ctl.cnstnt = r;
    } else {
      urword(rules.words, io, ctl.record, icol, istart, istop, kInteger, n, r, iout, in);
      ctl.icnstnt = n;
    }
    if (two_d ? ctl.locat != 0 : ctl.locat > 0) {
      urword(rules.words, io, ctl.record, icol, istart, istop, kUpper, n, r, iout, in);
      std::string_view fw = word(ctl.record, istart, istop);
      ctl.fmtin = padded(fw, kFormatChars);
      urword(rules.words, io, ctl.record, icol, istart, istop, kInteger, n, r, iout, in);
      ctl.iprn = n;
    }
  }

  // This view points into ctl.fmtin, which must stay unchanged until the format is parsed below.
  // Trimming is needed because fmtin is padded to 20 characters.
  const std::string_view fmt = rtrim(ctl.fmtin);
  const bool binary = two_d && fmt == "(BINARY)";
  // The sign marks binary: "EXTERNAL 31 1.0 (BINARY)" gives -31. A location that is already
  // negative is left as it is.
  if (two_d && ctl.locat > 0 && binary) ctl.locat = -ctl.locat;
  ctl.free = fmt == "(FREE)";

  // The file is opened here and not where its keyword is recognized, because the choice of stream
  // or text depends on the format word that comes later in the record.
  if (open_close) {
    io.units.set_use(rules.open_close_unit, "FILE OF THE ARRAY " + std::string(trimmed(name)));
    if (!io.units.open(rules.open_close_unit, ctl.fname, OpenStatus::Old, binary ? Form::Stream : Form::Text)) {
      // A refusal by the unit table brings its own two lines; otherwise the system's error text is
      // shown.
      if (const OpenRefusal* why = io.units.refusal()) fail(io, iout, {why->first_line(), why->second_line()});
      std::string msg = " ERROR OPENING FILE ON UNIT";
      fortran::put_i(msg, rules.open_close_unit, 4);
      msg += " FOR ";
      msg += trimmed(name);
      msg += ": ";
      msg += std::strerror(errno);
      fail(io, iout, {msg, " FILE: " + ctl.fname});
    }
    ctl.opened = true;
  }

  const bool reads_values = two_d ? ctl.locat != 0 : ctl.locat > 0;
  if (!reads_values) return;
  // Under this rule a location must equal the input unit or belong to the file just opened. A
  // negated input unit does not match, so binary values on that unit are refused too.
  if (rules.values_on_input_unit_only && ctl.locat != in && !ctl.opened) {
    std::string msg = " UNIT";
    put_unit(msg, ctl.locat);
    msg += " NAMED BY THE ARRAY CONTROL RECORD FOR ";
    msg += rtrim(name);
    msg += " HOLDS NO ARRAYS: VALUES ARE READ FROM UNIT";
    fortran::put_i(msg, in, 4);
    msg += " (INTERNAL) OR FROM AN OPEN/CLOSE FILE";
    fail(io, iout, {msg});
  }
  // Widened before the sign is changed, since the magnitude of the lowest 32-bit integer does not
  // fit in 32 bits.
  check_unit_open(io, iout, ctl.locat < 0 ? -static_cast<int64_t>(ctl.locat) : ctl.locat, name);
  // Parsing the format now stops on a bad one before a value is read. Free and binary input leave
  // ctl.format null.
  if (ctl.locat > 0 && !ctl.free) {
    try {
      ctl.format = std::make_unique<fortran::Format>(fmt);
    } catch (const std::exception&) {
      std::string msg = " INVALID FORMAT ";
      msg += fmt.empty() ? std::string_view("(BLANK)") : fmt;
      msg += " IN ARRAY CONTROL RECORD FOR ";
      msg += trimmed(name);
      fail(io, iout, {msg});
    }
  }
}

// Real constants take their width, digits and scale from the rules, whereas the integer overload
// uses a fixed width of 15. A layer of 0 leaves out the layer text.
void write_constant_line(const ArrayInputRules& rules, Io& io, int32_t iout, std::string_view name, float value,
                         int32_t layer) {
  std::string msg = " ";
  msg += array_name24(name);
  msg += " =";
  fortran::put_g(msg, value, rules.constant_w, rules.constant_d, rules.constant_scale);
  if (layer > 0) {
    msg += " FOR LAYER";
    fortran::put_i(msg, layer, 4);
  }
  listing_line(io, iout, "");
  listing_line(io, iout, msg);
}

void write_constant_line(Io& io, int32_t iout, std::string_view name, int32_t value, int32_t layer) {
  std::string msg = " ";
  msg += array_name24(name);
  msg += " =";
  fortran::put_i(msg, value, 15);
  if (layer > 0) {
    msg += " FOR LAYER";
    fortran::put_i(msg, layer, 4);
  }
  listing_line(io, iout, "");
  listing_line(io, iout, msg);
}

// Meant for text input, where locat is the unit number itself. With full_width_echo the title and
// format keep their trailing blanks; otherwise both are trimmed.
void write_reading_lines(const ArrayInputRules& rules, Io& io, int32_t iout, const ArrayControl& ctl,
                         std::string_view name, std::string_view suffix) {
  std::string title(11, ' ');
  title += array_name24(name);
  title += suffix;
  std::string msg = " ";
  msg += rules.reading_label;
  fortran::put_i(msg, ctl.locat, 4);
  msg += " WITH FORMAT: ";
  msg += rules.full_width_echo ? std::string_view(ctl.fmtin) : rtrim(ctl.fmtin);
  for (int b = 0; b < 3; ++b) listing_line(io, iout, "");
  listing_line(io, iout, rules.full_width_echo ? std::string_view(title) : rtrim(title));
  listing_line(io, iout, msg);
}

void write_binary_reading_lines(Io& io, int32_t iout, const ArrayControl& ctl, std::string_view name,
                                std::string_view suffix, int indent) {
  std::string title(static_cast<size_t>(indent), ' ');
  title += array_name24(name);
  title += suffix;
  std::string msg = " READING BINARY ON UNIT";
  // locat is negative for binary input, so it is negated to show the real unit, in 64 bits so that
  // the lowest value cannot overflow.
  fortran::put_i(msg, -static_cast<int64_t>(ctl.locat), 4);
  for (int b = 0; b < 3; ++b) listing_line(io, iout, "");
  listing_line(io, iout, rtrim(title));
  listing_line(io, iout, msg);
}

namespace {

// Needs ctl as read_array_control leaves it for text: a positive locat, and a parsed format unless
// free is set. The span's size decides how many values are asked for.
template <class T>
void read_text_impl(Io& io, int32_t iout, const ArrayControl& ctl, std::span<T> values, std::string_view name) {
  UnitFile* f = io.units.find(ctl.locat);
  if (!f) check_unit_open(io, iout, ctl.locat, name);
  fortran::UnitLineSource src(*f);
  fortran::ReadStatus st;
  if constexpr (std::is_same_v<T, float>) {
    st = ctl.free ? fortran::read_free_reals(src, values.data(), values.size())
                  : ctl.format->read_reals(src, values.data(), values.size());
  } else {
    st = ctl.free ? fortran::read_free_ints(src, values.data(), values.size())
                  : ctl.format->read_ints(src, values.data(), values.size());
  }
  // The two readers report a ReadStatus, which is mapped here to the IoStatus that
  // array_input_stop expects, keeping end of file apart from other errors.
  if (st != fortran::ReadStatus::Ok)
    array_input_stop(io, iout, name, ctl.locat, st == fortran::ReadStatus::End ? IoStatus::End : IoStatus::Error);
}

// Takes the unit as a positive number, so a caller holding a negative locat must negate it first.
// The layer header is read only to move past it, and the values are then read as raw bytes
// straight into dst.
void read_binary_impl(Io& io, int32_t iout, int32_t unit, void* dst, size_t bytes, std::string_view name) {
  UnitFile* f = io.units.find(unit);
  if (!f) check_unit_open(io, iout, unit, name);
  unsigned char header[kLayerHeaderBytes];
  IoStatus st = f->read_bytes(header, sizeof header);
  if (st == IoStatus::Ok) st = f->read_bytes(dst, bytes);
  if (st != IoStatus::Ok) array_input_stop(io, iout, name, unit, st);
}

}  // namespace

void read_text_values(Io& io, int32_t iout, const ArrayControl& ctl, std::span<float> values,
                      std::string_view name) {
  read_text_impl(io, iout, ctl, values, name);
}

void read_text_values(Io& io, int32_t iout, const ArrayControl& ctl, std::span<int32_t> values,
                      std::string_view name) {
  read_text_impl(io, iout, ctl, values, name);
}

void read_binary_values(Io& io, int32_t iout, int32_t unit, std::span<float> values, std::string_view name) {
  read_binary_impl(io, iout, unit, values.data(), values.size_bytes(), name);
  // The values are in the file's little-endian byte order until this call, so it must come before
  // they are used.
  le_fix(values.data(), values.size());
}

void read_binary_values(Io& io, int32_t iout, int32_t unit, std::span<int32_t> values, std::string_view name) {
  read_binary_impl(io, iout, unit, values.data(), values.size_bytes(), name);
  le_fix(values.data(), values.size());
}

void close_array_file(const ArrayInputRules& rules, Io& io, ArrayControl& ctl) {
  // Leaves units alone that were not opened for this array, such as the input unit. Resetting the
  // flag makes a second call do nothing, and closing frees the one unit number that OPEN/CLOSE
  // arrays share.
  if (!ctl.opened) return;
  io.units.close(rules.open_close_unit);
  ctl.opened = false;
}

void scale_values(std::span<float> values, float cnstnt) {
  // A multiplier of 0 means no scaling, not an array of zeros: 2.5 stays 2.5 with 0 and becomes 10
  // with 4.
  if (cnstnt == 0.0f) return;
  for (float& v : values) v *= cnstnt;
}

void scale_values(Io& io, int32_t iout, std::span<int32_t> values, int32_t icnstnt, std::string_view name) {
  if (icnstnt == 0) return;
  for (int32_t& v : values) {
    // The product of two 32-bit integers fits in 64 bits, so the range can be tested before
    // narrowing. For example, 70000 times 70000 is 4900000000, above 2147483647, and stops the
    // program.
    const int64_t p = static_cast<int64_t>(v) * icnstnt;
    if (p > std::numeric_limits<int32_t>::max() || p < std::numeric_limits<int32_t>::min()) {
      std::string msg = " VALUE ";
      msg += std::to_string(v);
      msg += " OF ";
      msg += trimmed(name);
      msg += " TIMES ";
      msg += std::to_string(icnstnt);
      msg += " DOES NOT FIT IN A 4-BYTE INTEGER";
      fail(io, iout, {msg});
    }
    v = static_cast<int32_t>(p);
  }
}

void print_array_1d(Io& io, int32_t iout, std::span<const float> values, int32_t iprn) {
  if (iprn < 0) return;
  // A code of 0 prints ten values a line, a positive one five, and a negative one nothing. Twelve
  // values with code 0 give lines of ten and two.
  const size_t per = iprn == 0 ? 10 : 5;
  std::string line;
  for (size_t first = 0; first < values.size(); first += per) {
    line.assign(1, ' ');
    const size_t last = std::min(values.size(), first + per);
    for (size_t k = first; k < last; ++k) {
      if (k > first) line += ' ';
      fortran::put_g(line, values[k], 12, 5, 1);
    }
    listing_line(io, iout, line);
  }
}

void read_array_1d(const ArrayInputRules& rules, Io& io, std::span<float> values, std::string_view name, int32_t in,
                   int32_t iout) {
  ArrayControl ctl;
  read_array_control(rules, io, ctl, in, iout, name, 0, ArrayType::Real, false);
  // A negative location in a fixed-column record also means a constant here, because the
  // one-dimensional form has no binary input.
  if (ctl.locat <= 0) {
    for (float& v : values) v = ctl.cnstnt;
    write_constant_line(rules, io, iout, name, ctl.cnstnt, 0);
    close_array_file(rules, io, ctl);
    return;
  }
  // Written before the values are read, so that if reading fails the listing already names the
  // array, unit and format.
  write_reading_lines(rules, io, iout, ctl, name, "");
  read_text_values(io, iout, ctl, values, name);
  close_array_file(rules, io, ctl);
  // Scaling comes before printing, so the listing shows the values the caller receives.
  scale_values(values, ctl.cnstnt);
  print_array_1d(io, iout, values, ctl.iprn);
}

}  // namespace common
