// The record writers of the text forms against the general format engine: a million records of
// every layout (endpoint, pathline, time-series; full and compact), written through writep,
// writpl and writts onto a file and compared byte for byte with what fortran::Format writes for
// the same values (a tenth of that in the sanitizer builds, to stay quick).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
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

constexpr int kBatch = 25000;                  // records written before the file is read back
constexpr int32_t kNrow = 1000, kNcol = 3000;  // node numbers up to the int32 range and beyond

// The record's 4-byte words in hexadecimal, for a failure message.
template <class Rec>
std::string words(const Rec& r) {
  std::string s;
  for (size_t k = 0; k + 4 <= sizeof r; k += 4) {
    float w;
    std::memcpy(&w, reinterpret_cast<const char*>(&r) + k, 4);
    s += testsupport::float_bits(w) + " ";
  }
  return s;
}

// A record whose every field is drawn for its field of the full form: an integer for its width,
// a real for the significant digits of its E field.
template <class Layout>
typename Layout::Record draw(FieldValues& g) {
  typename Layout::Record r;
  size_t k = 0;
  Layout::cell_fields(r, [&](auto&... v) {
    auto one = [&](auto& x) {
      const fortran::fixed::Field& f = Layout::kFullFields.field[k++];
      if constexpr (std::is_same_v<std::remove_reference_t<decltype(x)>, int32_t>)
        x = g.integer(f.w);
      else
        x = g.real(f.d + f.scale);
    };
    (one(v), ...);
  });
  return r;
}

// What the general engine writes for `r` in `out`'s form, node numbers computed from the cells.
template <class Layout>
void general(std::string& s, const RecordFile& out, const typename Layout::Record& r) {
  static const fortran::Format full(Layout::kFull), compact(Layout::kCompact);
  if (out.form == kFormFull) {
    Layout::cell_fields(r, [&](const auto&... v) { full(s, v...); });
    return;
  }
  typename Layout::Record n = r;
  Layout::cells(n, [&](int32_t j, int32_t i, int32_t k, int32_t& node) {
    node = out.node(j, i, k);
    return true;
  });
  Layout::node_fields(n, [&](const auto&... v) { compact(s, v...); });
}

// Draws testsupport::kRandomCount records, writes them with `write` onto a file a batch at a time
// and compares the file's bytes with what the general engine writes for the same records; the
// same records written into memory (RecordFile on RecordBytes, as the tracking threads write
// them) must give the same bytes too.
template <class Layout>
void compare_layout(int32_t form, uint64_t seed, void (*write)(RecordFile&, const typename Layout::Record&)) {
  common::UnitTable units;
  ASSERT_TRUE(units.open(60, "", common::OpenStatus::Scratch, common::Form::Text));
  common::UnitFile& f = units.at(60);
  RecordFile out(f, form, kNrow, kNcol);
  RecordBytes bytes;
  RecordFile memory(bytes, form, kNrow, kNcol);
  FieldValues gen(seed);
  std::vector<typename Layout::Record> batch(kBatch);
  std::string expected, got;
  for (int done = 0; done < testsupport::kRandomCount; done += kBatch) {
    expected.clear();
    f.rewind();
    bytes.clear();
    for (auto& r : batch) {
      r = draw<Layout>(gen);
      write(out, r);
      write(memory, r);
      general<Layout>(expected, out, r);
      expected.push_back('\n');
    }
    f.rewind();
    got.resize(expected.size() + 1);
    size_t n = 0;
    f.read_bytes(got.data(), got.size(), &n);
    got.resize(n);
    ASSERT_TRUE(std::string_view(bytes.data(), bytes.size()) == got)
        << "the records in memory differ from the file's, batch from record " << done + 1;
    if (got == expected) continue;
    size_t at = 0, line = 0;  // the first record that differs
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) line += expected[at++] == '\n';
    const size_t from = line == 0 ? 0 : expected.rfind('\n', at - 1) + 1;
    FAIL() << "record " << done + static_cast<int>(line) + 1 << " (words " << words(batch[line]) << ")\n  general: ["
           << expected.substr(from, expected.find('\n', from) - from) << "]\n  writer:  ["
           << got.substr(from, got.find('\n', from) - from) << "]";
  }
}

TEST(RecordWriters, EndpointFullMatchesTheGeneralEngine) { compare_layout<EndpointLayout>(kFormFull, 1, writep); }
TEST(RecordWriters, EndpointCompactMatchesTheGeneralEngine) {
  compare_layout<EndpointLayout>(kFormCompact, 2, writep);
}
TEST(RecordWriters, PathlineFullMatchesTheGeneralEngine) { compare_layout<PathlineLayout>(kFormFull, 3, writpl); }
TEST(RecordWriters, PathlineCompactMatchesTheGeneralEngine) {
  compare_layout<PathlineLayout>(kFormCompact, 4, writpl);
}
TEST(RecordWriters, TimeSeriesFullMatchesTheGeneralEngine) {
  compare_layout<TimeSeriesLayout>(kFormFull, 5, writts);
}
TEST(RecordWriters, TimeSeriesCompactMatchesTheGeneralEngine) {
  compare_layout<TimeSeriesLayout>(kFormCompact, 6, writts);
}

}  // namespace
