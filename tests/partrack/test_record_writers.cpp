// The record writers of the text forms against the general format engine: a million records of
// every layout (endpoint, pathline, time-series; full and compact), written through writep,
// writpl and writts onto a file and compared byte for byte with what fortran::Format writes for
// the same values. The sanitizer builds compare 100,000 records of each layout, to stay quick.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/units.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/record_file.h"
#include "partrack/tracking/writep.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"
#include "tests/support/field_values.h"

namespace {

using namespace partrack;
using testsupport::FieldValues;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRecords = 100000;
#else
constexpr int kRecords = 1000000;
#endif
constexpr int kBatch = 25000;                  // records written before the file is read back
constexpr int32_t kNrow = 1000, kNcol = 3000;  // node numbers up to the int32 range and beyond
constexpr int kSig = 6;                        // 1P,E12.5: six significant digits

// The record's 4-byte words in hexadecimal, for a failure message.
template <class Rec>
std::string words(const Rec& r) {
  std::string s;
  for (size_t k = 0; k + 4 <= sizeof r; k += 4) {
    uint32_t w;
    std::memcpy(&w, reinterpret_cast<const char*>(&r) + k, 4);
    char b[12];
    std::snprintf(b, sizeof b, "%08X ", w);
    s += b;
  }
  return s;
}

// Draws kRecords records with `draw`, writes them with `write` onto a file a batch at a time and
// compares the file's bytes with what `general` appends for the same records.
template <class Rec, class Draw, class Write, class General>
void compare_layout(int32_t form, uint64_t seed, Draw draw, Write write, General general) {
  common::UnitTable units;
  ASSERT_TRUE(units.open(60, "", common::OpenStatus::Scratch, common::Form::Text));
  common::UnitFile& f = units.at(60);
  RecordFile out(f, form, kNrow, kNcol);
  FieldValues gen(seed);
  std::vector<Rec> batch(kBatch);
  std::string expected, got;
  for (int done = 0; done < kRecords; done += kBatch) {
    expected.clear();
    f.rewind();
    for (Rec& r : batch) {
      r = draw(gen);
      write(out, r);
      general(expected, out, r);
      expected.push_back('\n');
    }
    f.rewind();
    got.resize(expected.size() + 1);
    size_t n = 0;
    f.read_bytes(got.data(), got.size(), &n);
    got.resize(n);
    if (got == expected) continue;
    size_t at = 0, line = 0;  // the first record that differs
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) line += expected[at++] == '\n';
    const size_t from = line == 0 ? 0 : expected.rfind('\n', at - 1) + 1;
    FAIL() << "record " << done + static_cast<int>(line) + 1 << " (words " << words(batch[line]) << ")\n  general: ["
           << expected.substr(from, expected.find('\n', from) - from) << "]\n  writer:  ["
           << got.substr(from, got.find('\n', from) - from) << "]";
  }
}

EndpointRecord draw_endpoint(FieldValues& g) {
  EndpointRecord r;
  r.izone = g.integer(3);
  r.j = g.integer(4);
  r.i = g.integer(4);
  r.k = g.integer(3);
  r.x = g.real(kSig);
  r.y = g.real(kSig);
  r.zl = g.real(kSig);
  r.t = g.real(kSig);
  r.z = g.real(kSig);
  r.x0 = g.real(kSig);
  r.y0 = g.real(kSig);
  r.zl0 = g.real(kSig);
  r.j0 = g.integer(4);
  r.i0 = g.integer(4);
  r.k0 = g.integer(3);
  r.izone0 = g.integer(3);
  r.kstp = g.integer(5);
  r.icode = g.integer(6);
  r.tr = g.real(kSig);
  return r;
}

PathlineRecord draw_pathline(FieldValues& g) {
  PathlineRecord r;
  r.ip = g.integer(7);
  r.x = g.real(kSig);
  r.y = g.real(kSig);
  r.zl = g.real(kSig);
  r.z = g.real(kSig);
  r.t = g.real(kSig);
  r.j = g.integer(4);
  r.i = g.integer(4);
  r.k = g.integer(3);
  r.kstp = g.integer(7);
  return r;
}

TimeSeriesRecord draw_time_series(FieldValues& g) {
  TimeSeriesRecord r;
  r.itp = g.integer(4);
  r.ip = g.integer(7);
  r.j = g.integer(4);
  r.i = g.integer(4);
  r.k = g.integer(3);
  r.x = g.real(kSig);
  r.y = g.real(kSig);
  r.z = g.real(kSig);
  r.zl = g.real(kSig);
  r.t = g.real(kSig);
  r.kstp = g.integer(7);
  return r;
}

TEST(RecordWriters, EndpointFullMatchesTheGeneralEngine) {
  const fortran::Format f(kEndpointFull);
  compare_layout<EndpointRecord>(kFormFull, 1, draw_endpoint, writep,
                                 [&](std::string& s, const RecordFile&, const EndpointRecord& r) {
                                   f(s, r.izone, r.j, r.i, r.k, r.x, r.y, r.z, r.zl, r.t, r.x0, r.y0, r.zl0, r.j0,
                                     r.i0, r.k0, r.izone0, r.kstp, r.icode, r.tr);
                                 });
}

TEST(RecordWriters, EndpointCompactMatchesTheGeneralEngine) {
  const fortran::Format f(kEndpointCompact);
  compare_layout<EndpointRecord>(kFormCompact, 2, draw_endpoint, writep,
                                 [&](std::string& s, const RecordFile& o, const EndpointRecord& r) {
                                   f(s, r.izone, o.node(r.j, r.i, r.k), r.x, r.y, r.zl, r.t, r.x0, r.y0, r.zl0,
                                     o.node(r.j0, r.i0, r.k0), r.izone0, r.kstp, r.icode, r.tr);
                                 });
}

TEST(RecordWriters, PathlineFullMatchesTheGeneralEngine) {
  const fortran::Format f(kPathlineFull);
  compare_layout<PathlineRecord>(kFormFull, 3, draw_pathline, writpl,
                                 [&](std::string& s, const RecordFile&, const PathlineRecord& r) {
                                   f(s, r.ip, r.x, r.y, r.zl, r.z, r.t, r.j, r.i, r.k, r.kstp);
                                 });
}

TEST(RecordWriters, PathlineCompactMatchesTheGeneralEngine) {
  const fortran::Format f(kPathlineCompact);
  compare_layout<PathlineRecord>(kFormCompact, 4, draw_pathline, writpl,
                                 [&](std::string& s, const RecordFile& o, const PathlineRecord& r) {
                                   f(s, r.ip, r.x, r.y, r.zl, r.z, r.t, o.node(r.j, r.i, r.k), r.kstp);
                                 });
}

TEST(RecordWriters, TimeSeriesFullMatchesTheGeneralEngine) {
  const fortran::Format f(kTimeSeriesFull);
  compare_layout<TimeSeriesRecord>(kFormFull, 5, draw_time_series, writts,
                                   [&](std::string& s, const RecordFile&, const TimeSeriesRecord& r) {
                                     f(s, r.itp, r.ip, r.j, r.i, r.k, r.x, r.y, r.z, r.zl, r.t, r.kstp);
                                   });
}

TEST(RecordWriters, TimeSeriesCompactMatchesTheGeneralEngine) {
  const fortran::Format f(kTimeSeriesCompact);
  compare_layout<TimeSeriesRecord>(kFormCompact, 6, draw_time_series, writts,
                                   [&](std::string& s, const RecordFile& o, const TimeSeriesRecord& r) {
                                     f(s, r.itp, r.ip, o.node(r.j, r.i, r.k), r.x, r.y, r.z, r.zl, r.t, r.kstp);
                                   });
}

}  // namespace
