// Fixture writers for discretization files and binary arrays.
#include "tests/support/dis_fixture.h"

#include <charconv>
#include <cstdio>

namespace testsupport {

// std::to_chars without a format picks the fewest digits that parse back to v, so 1.0f comes out
// as "1" and leaves here as "1.", while "0.5" and "1e+20" pass unchanged. The letters n and i in
// the search set keep "inf" and "nan" from getting a point.
std::string real_text(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the end must come from r.ptr.
  std::string s(buf, r.ptr);
  // Keep a decimal point or exponent so that the word reads as a real everywhere.
  if (s.find_first_of(".eEni") == std::string::npos) s += '.';
  return s;
}

DisFile& DisFile::comment(std::string_view text) {
  text_ += '#';
  text_ += text;
  text_ += '\n';
  return *this;
}

DisFile& DisFile::dims(int nlay, int nrow, int ncol, int nper, int itmuni, int lenuni) {
  for (int v : {nlay, nrow, ncol, nper, itmuni}) {
    text_ += std::to_string(v);
    text_ += ' ';
  }
  text_ += std::to_string(lenuni);
  text_ += '\n';
  return *this;
}

// An empty list still writes its newline, leaving a blank record.
DisFile& DisFile::flags(const std::vector<int>& laycbd) {
  for (size_t k = 0; k < laycbd.size(); ++k) {
    if (k) text_ += ' ';
    text_ += std::to_string(laycbd[k]);
  }
  text_ += '\n';
  return *this;
}

DisFile& DisFile::constant(float value) { return line("CONSTANT " + real_text(value)); }
DisFile& DisFile::constant_int(int value) { return line("CONSTANT " + std::to_string(value)); }

// Breaks the line after each per_line values and after the last one: 12 values at 10 per line give
// lines of 10 and 2. An empty vector writes nothing, not even a newline. per_line must not be
// zero, since it is the divisor.
DisFile& DisFile::values(const std::vector<float>& v, int per_line) {
  for (size_t k = 0; k < v.size(); ++k) {
    text_ += real_text(v[k]);
    text_ += (k + 1) % static_cast<size_t>(per_line) == 0 || k + 1 == v.size() ? '\n' : ' ';
  }
  return *this;
}

DisFile& DisFile::internal(const std::vector<float>& v, float cnstnt, int iprn, int per_line) {
  line("INTERNAL " + real_text(cnstnt) + " (FREE) " + std::to_string(iprn));
  return values(v, per_line);
}

DisFile& DisFile::internal_ints(const std::vector<int>& v, int cnstnt, int iprn, int per_line) {
  line("INTERNAL " + std::to_string(cnstnt) + " (FREE) " + std::to_string(iprn));
  for (size_t k = 0; k < v.size(); ++k) {
    text_ += std::to_string(v[k]);
    text_ += (k + 1) % static_cast<size_t>(per_line) == 0 || k + 1 == v.size() ? '\n' : ' ';
  }
  return *this;
}

// fmt is only copied into the control record; w, d and per_line alone shape the values, so the
// caller must keep them in agreement with fmt.
DisFile& DisFile::internal_fixed(const std::vector<float>& v, std::string_view fmt, int per_line, int w, int d,
                                 float cnstnt, int iprn) {
  line("INTERNAL " + real_text(cnstnt) + ' ' + std::string(fmt) + ' ' + std::to_string(iprn));
  char buf[64];
  for (size_t k = 0; k < v.size(); ++k) {
    // Fields are written with no separator. With w = 8 and d = 2, 1.5 becomes four blanks and
    // "1.50". A value needing more than w characters widens its field and shifts the rest of the
    // line.
    std::snprintf(buf, sizeof buf, "%*.*f", w, d, static_cast<double>(v[k]));
    text_ += buf;
    if ((k + 1) % static_cast<size_t>(per_line) == 0 || k + 1 == v.size()) text_ += '\n';
  }
  return *this;
}

DisFile& DisFile::external(int unit, float cnstnt, std::string_view fmt, int iprn) {
  return line("EXTERNAL " + std::to_string(unit) + ' ' + real_text(cnstnt) + ' ' + std::string(fmt) + ' ' +
              std::to_string(iprn));
}

DisFile& DisFile::open_close(std::string_view name, float cnstnt, std::string_view fmt, int iprn) {
  return line("OPEN/CLOSE '" + std::string(name) + "' " + real_text(cnstnt) + ' ' + std::string(fmt) + ' ' +
              std::to_string(iprn));
}

// The record is 10 + 10 + 20 + 10 = 50 columns. fmt is padded or cut to exactly 20 characters, but
// the numbers are only padded, so a constant whose real_text exceeds 10 characters pushes later
// fields out of their columns.
DisFile& DisFile::fixed(int locat, float cnstnt, std::string_view fmt, int iprn) {
  char buf[128];
  std::string c = real_text(cnstnt);
  std::snprintf(buf, sizeof buf, "%10d%10s%-20.20s%10d", locat, c.c_str(), std::string(fmt).c_str(), iprn);
  return line(buf);
}

// Adds the newline itself, so raw should come without one.
DisFile& DisFile::line(std::string_view raw) {
  text_ += raw;
  text_ += '\n';
  return *this;
}

DisFile& DisFile::period(float perlen, int nstp, float tsmult, std::string_view flag) {
  return line(real_text(perlen) + ' ' + std::to_string(nstp) + ' ' + real_text(tsmult) + ' ' + std::string(flag));
}

namespace {
// Four 4-byte words, 16 characters and three more words make the 44 bytes. Step, period and both
// times are fixed at 1; the order of the calls is the file layout.
void array_header(ByteWriter& w, int ncol, int nrow, int layer, std::string_view text) {
  w.i32(1).i32(1).f32(1.0f).f32(1.0f).text(text, 16).i32(ncol).i32(nrow).i32(layer);
}
}  // namespace

ByteWriter binary_array(const std::vector<float>& values, int ncol, int nrow, int layer, std::string_view text) {
  ByteWriter w;
  add_binary_array(w, values, ncol, nrow, layer, text);
  return w;
}

// The number of values is not compared with ncol * nrow; the caller must pass a matching vector.
void add_binary_array(ByteWriter& w, const std::vector<float>& values, int ncol, int nrow, int layer,
                      std::string_view text) {
  array_header(w, ncol, nrow, layer, text);
  w.f32s(values);
}

ByteWriter binary_int_array(const std::vector<int32_t>& values, int ncol, int nrow, int layer, std::string_view text) {
  ByteWriter w;
  array_header(w, ncol, nrow, layer, text);
  w.i32s(values);
  return w;
}

// The call order is the record order: dimensions, one zero flag per layer, delr, delc, top, layer
// bottoms, periods. The period count in the first record comes from periods.size(), so the two
// always agree.
std::string simple_dis(int nlay, int nrow, int ncol, float delr, float delc, float top, float thick,
                       const std::vector<PeriodLine>& periods) {
  DisFile d;
  d.dims(nlay, nrow, ncol, static_cast<int>(periods.size()));
  d.flags(std::vector<int>(static_cast<size_t>(nlay), 0));
  d.constant(delr).constant(delc).constant(top);
  // Bottoms are measured from top, not from the layer above: top 100 and thick 10 give 90, 80, 70
  // for three layers.
  for (int k = 1; k <= nlay; ++k) d.constant(top - thick * static_cast<float>(k));
  for (const PeriodLine& p : periods) d.period(p.perlen, p.nstp, p.tsmult, p.flag);
  return d.text();
}

// The file is written first because OpenStatus::Old expects it to exist. A failed open is recorded
// without ending the test.
void UnitHarness::open_text(int unit, std::string_view name, std::string_view text) {
  write_file(dir / name, text);
  if (!units.open(unit, (dir / name).string(), common::OpenStatus::Old, common::Form::Text))
    ADD_FAILURE() << "cannot open " << name;
}

void UnitHarness::open_bytes(int unit, std::string_view name, const ByteWriter& bytes) {
  bytes.save(dir / name);
  if (!units.open(unit, (dir / name).string(), common::OpenStatus::Old, common::Form::Stream))
    ADD_FAILURE() << "cannot open " << name;
}

void UnitHarness::open_new(int unit, std::string_view name, common::Form form) {
  if (!units.open(unit, (dir / name).string(), common::OpenStatus::New, form)) ADD_FAILURE() << "cannot open " << name;
}

// Reads through the file system rather than the unit, so buffered output must be flushed first.
std::vector<std::string> UnitHarness::lines(std::string_view name) {
  units.flush_all();
  return read_lines(dir / name);
}

std::string UnitHarness::contents(std::string_view name) {
  units.flush_all();
  return read_file(dir / name);
}

}  // namespace testsupport
