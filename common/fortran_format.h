// Fortran-style formatted fields, written and read by one implementation.
//
// A format text such as "(I3,3(1X,I4),1X,1P,E12.5)" is compiled once into a Format and then
// applied many times; applying it only appends to a caller-owned buffer (no allocation once the
// buffer has grown). Edit descriptors: Iw[.m], Fw.d, Ew.d[Ee], Dw.d, Gw.d[Ee], kP, Aw / A, nX,
// Tn / TLn / TRn, /, :, BN / BZ, SP / SS / S, 'text', "text" and nH literals, repeat counts and
// nested groups; letters in either case, blanks insignificant outside literals. When values
// remain after the last descriptor, the format reverts to the last top-level group (or the whole
// format) on a new line, as Fortran does. Output equals gfortran's (the golden table in the tests):
//  - digits are the exact binary value rounded to nearest, ties to even (0.125 in F5.2 is " 0.12");
//  - a kP scale factor stays in force for the later fields of the same record (also across
//    reversion); like Fortran it multiplies F fields by 10^k, moves the point of E fields, and
//    applies to G fields only when they take the exponent form;
//  - a field too narrow for its value is filled with asterisks; an exponent of three digits is
//    written +xxx / -xxx without the E; -0.0 and negatives that round to zero keep their sign;
//  - Gw.d picks the fixed or the exponent form as gfortran does, in the value's own precision
//    (a float's Value remembers that it was a float);
//  - G takes integers as Iw and texts as Aw; any other value of the wrong kind for its
//    descriptor (a real in I, a text in F) is written as a field of asterisks, and so is a real
//    field that asks for more than 700 digits after the point (a scale factor included), which
//    no binary value has;
//  - nX, TRn and trailing positioning write nothing until a later field or literal follows.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/units.h"

namespace fortran {

// One value handed to a format for writing.
struct Value {
  enum class Kind { Int, Real, Text };
  Kind kind;
  int64_t i = 0;
  double r = 0.0;  // a float is converted exactly, so it is written as the float value it is
  std::string_view s;
  bool single = false;  // r came from a float (G chooses its form in the value's own precision)

  Value(int v) : kind(Kind::Int), i(v) {}
  Value(long v) : kind(Kind::Int), i(v) {}
  Value(long long v) : kind(Kind::Int), i(v) {}
  Value(unsigned v) : kind(Kind::Int), i(v) {}
  Value(unsigned long v) : kind(Kind::Int), i(static_cast<int64_t>(v)) {}
  Value(float v) : kind(Kind::Real), r(v), single(true) {}
  Value(double v) : kind(Kind::Real), r(v) {}
  Value(std::string_view v) : kind(Kind::Text), s(v) {}
  Value(const char* v) : kind(Kind::Text), s(v) {}
  Value(const std::string& v) : kind(Kind::Text), s(v) {}
};

// One place a read stores a value.
struct Target {
  enum class Kind { Int, Real, Text };
  Kind kind;
  void* ptr;
  Target(int32_t* p) : kind(Kind::Int), ptr(p) {}
  Target(float* p) : kind(Kind::Real), ptr(p) {}
  Target(std::string* p) : kind(Kind::Text), ptr(p) {}  // receives the field's characters (Aw)
};

// Where a formatted read takes its lines from.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Next record; false at end of file (`status` then tells End or Error).
  virtual bool next(std::string& line) = 0;
  common::IoStatus status = common::IoStatus::Ok;
};

// Lines of an open text unit.
class UnitLineSource final : public LineSource {
 public:
  explicit UnitLineSource(common::UnitFile& f) : f_(f) {}
  bool next(std::string& line) override {
    status = f_.read_line(line);
    return status == common::IoStatus::Ok;
  }

 private:
  common::UnitFile& f_;
};

// Lines of a string (tests, internal reads).
class StringLineSource final : public LineSource {
 public:
  explicit StringLineSource(std::string_view text) : text_(text) {}
  bool next(std::string& line) override;

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

enum class ReadStatus { Ok, End, Error };

class Format {
 public:
  // Throws std::invalid_argument for a format text it cannot compile; what() reads
  // "INVALID FORMAT <text>: <fault> AT COLUMN <n>". Widths, decimals and positions are limited
  // to 32767, repeat counts to 99999999, group nesting to 31 levels, the minimum digits of Iw.m
  // to w (of I0.m to 32767); empty groups are refused. Between two values a record may walk
  // at most about a million descriptors, blanks, literal characters and line ends (each repeat
  // of a repeated '/' counts): a write stops there, a read fails with Error. Only a damaged
  // format such as 99999999/ or 99999(99999(1X)) gets that far; so what a record writes is
  // bounded by its values.
  explicit Format(std::string_view text);
  ~Format();
  Format(const Format&);
  Format& operator=(const Format&);

  // Appends the formatted record to `out`. Each '/' and each reversion writes '\n' between
  // lines; no '\n' follows the last line.
  void write(std::string& out, std::span<const Value> values) const;
  void write(std::string& out, std::initializer_list<Value> values) const {
    write(out, std::span<const Value>(values.begin(), values.size()));
  }
  template <class... T>
  void operator()(std::string& out, const T&... v) const {
    write(out, {Value(v)...});
  }

  // Reads the targets in order, taking a new line at the start, at each '/' and at reversion
  // (a read of no targets still takes one line). A field is the w columns at the current
  // position; the part past the end of a short line reads as blanks (and an all-blank field as
  // 0), blanks inside numeric fields are ignored (BN, the default of a file opened without
  // BLANK=) or read as zeros after BZ. A real field without a decimal point takes d implied
  // decimals, and an exponent may be written 1.0E5, 1.0D5 or 1.0+05; reals are rounded once,
  // directly to float. I needs an int32 target, F/E/D a float, A a text (A alone: the rest of
  // the line); G takes any of the three. Ends with End when the lines run out, and with Error
  // for a field that is not a number, a value beyond the int32 or float range, a target of the
  // wrong kind, or a format that cannot take the values (no data descriptor to revert to, a
  // literal in the format, or a run of positioning descriptors that never reaches a field);
  // targets after the failing one are left unchanged.
  ReadStatus read(LineSource& src, std::span<const Target> targets) const;
  ReadStatus read(LineSource& src, std::initializer_list<Target> targets) const {
    return read(src, std::span<const Target>(targets.begin(), targets.size()));
  }
  ReadStatus read_reals(LineSource& src, float* values, size_t n) const;
  ReadStatus read_ints(LineSource& src, int32_t* values, size_t n) const;

  struct Impl;

 private:
  Impl* impl_;
};

// Single fields, appended to `out` (the building blocks of Format; also used directly).
void put_i(std::string& out, int64_t v, int w);
void put_f(std::string& out, double v, int w, int d, int scale = 0);
void put_e(std::string& out, double v, int w, int d, int scale = 0);
void put_g(std::string& out, double v, int w, int d, int scale = 0);
void put_g(std::string& out, float v, int w, int d, int scale = 0);
void put_a(std::string& out, std::string_view s, int w = -1);  // w < 0: the text's own length
void put_x(std::string& out, int n);

// Free-format (list-directed) output: each value written as one blank followed by its text.
// Integers as their decimal digits; texts as they are; reals (the one representation used
// everywhere): the shortest digits that read back as the same float (or double), in fixed
// notation when the decimal exponent is -4 to 6 ("123.5", "0.00025", "5.0"), otherwise as
// d.dddE+xx ("1.0E-05", "3.4028235E+38", "1.0E+100"); zero is "0.0" (or "-0.0"), then "NaN",
// "Infinity", "-Infinity". Every real carries a decimal point, so it reads back as a real.
void put_free(std::string& out, int64_t v);
void put_free(std::string& out, float v);
void put_free(std::string& out, double v);
void put_free(std::string& out, std::string_view s);
inline void put_free(std::string& out, int v) { put_free(out, static_cast<int64_t>(v)); }
inline void put_free(std::string& out, long long v) { put_free(out, static_cast<int64_t>(v)); }
inline void put_free(std::string& out, unsigned v) { put_free(out, static_cast<int64_t>(v)); }
inline void put_free(std::string& out, unsigned long v) { put_free(out, static_cast<int64_t>(v)); }
inline void put_free(std::string& out, const char* s) { put_free(out, std::string_view(s)); }
inline void put_free(std::string& out, const std::string& s) { put_free(out, std::string_view(s)); }

// Free-format (list-directed) input: n values separated by blanks, tabs or a comma, continued
// over as many lines as needed (blank lines are passed over); "r*v" repeats v r times, "r*" and
// an empty place between two commas are null values that leave their element unchanged, "/" ends
// the read leaving the rest unchanged. Numbers are read as Iw / Fw.0 fields read them. End when
// the lines run out first, Error for a value that is not a number of the asked kind.
ReadStatus read_free_reals(LineSource& src, float* values, size_t n);
ReadStatus read_free_ints(LineSource& src, int32_t* values, size_t n);
// The same for values of mixed kinds, one target each (a text target takes the word as written).
ReadStatus read_free(LineSource& src, std::span<const Target> targets);
inline ReadStatus read_free(LineSource& src, std::initializer_list<Target> targets) {
  return read_free(src, std::span<const Target>(targets.begin(), targets.size()));
}

// One numeric field read as an Iw / Fw.d field is read (blanks ignored, an all-blank field is 0;
// without a decimal point a real takes d implied decimals; exponents 1.0E5, 1.0D5 and 1.0+05).
// False for a character that does not belong to a number, or a value beyond int32 / float range
// (the value is then left unchanged).
bool parse_int_field(std::string_view field, int32_t& v);
bool parse_real_field(std::string_view field, int d, float& v);

}  // namespace fortran
