// Block, list-entry and range-check helpers shared by the budget term readers.
#include "partrack/flowdata/budget_data.h"

#include <algorithm>
#include <string>

#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "partrack/input/listing.h"

namespace partrack {

namespace {
// A target, not a hard limit. An entry with one value takes 8 bytes, so 8192 entries fit in a
// chunk; an entry longer than the chunk is still read whole, one at a time.
constexpr size_t kChunkBytes = 1 << 16;
}

// Values land in dst as raw file bytes and are then put into host order in place, so dst needs
// room for n floats and must not be used before le_fix has run.
void read_floats(common::Io& io, BudgetReader& r, float* dst, size_t n) {
  if (io.units.at(r.unit).read_bytes(dst, n * 4) != common::IoStatus::Ok) budget_incomplete(io, r);
  common::le_fix(dst, n);
}

void read_ints(common::Io& io, BudgetReader& r, int32_t* dst, size_t n) {
  if (io.units.at(r.unit).read_bytes(dst, n * 4) != common::IoStatus::Ok) budget_incomplete(io, r);
  common::le_fix(dst, n);
}

namespace {
[[noreturn]] void outside_grid(common::Io& io, const BudgetReader& r, const BudgetTerm& term, std::string_view what,
                               int64_t value, int64_t limit) {
  std::string line = " ";
  line += what;
  line += " NUMBER";
  fortran::put_free(line, value);
  line += " OUTSIDE THE GRID (1 TO";
  fortran::put_free(line, limit);
  line += ") IN BUDGET TERM \"";
  line += term.name;
  line += "\" OF PERIOD";
  fortran::put_free(line, static_cast<int64_t>(r.kper));
  line += " STEP";
  fortran::put_free(line, static_cast<int64_t>(r.kstp));
  line += ", UNIT";
  fortran::put_free(line, static_cast<int64_t>(r.unit));
  line += ". STOP.";
  listing_line(io, r.iout, line);
  common::stop(common::kExitError);
}
}  // namespace

void check_node(common::Io& io, const BudgetReader& r, const BudgetTerm& term, int32_t node, size_t ncell) {
  // The test against 1 comes first, so the cast to size_t sees positive numbers alone.
  if (node < 1 || static_cast<size_t>(node) > ncell)
    outside_grid(io, r, term, "NODE", node, static_cast<int64_t>(ncell));
}

void check_layer(common::Io& io, const BudgetReader& r, const BudgetTerm& term, int32_t layer, int32_t nlay) {
  if (layer < 1 || layer > nlay) outside_grid(io, r, term, "LAYER", layer, nlay);
}

ListEntryReader::ListEntryReader(common::Io& io, BudgetReader& r, const BudgetTerm& term, ShortHandler on_short)
    : io_(io), r_(r), f_(io.units.at(r.unit)), on_short_(on_short),
      entry_bytes_(4 + 4 * static_cast<size_t>(term.nval)), nval_(static_cast<size_t>(term.nval)),
      left_(term.nlist) {
  const size_t per_chunk = std::max<size_t>(1, kChunkBytes / entry_bytes_);
  // Both buffers belong to the BudgetReader and grow but do not shrink here, so two entry readers
  // on one BudgetReader would overwrite each other's data.
  if (r_.bytes.size() < per_chunk * entry_bytes_) r_.bytes.resize(per_chunk * entry_bytes_);
  if (r_.values.size() < nval_) r_.values.resize(nval_);
}

void ListEntryReader::refill() {
  // Taken from the buffer's real size, which an earlier term may have left larger than this one
  // needs.
  const size_t per_chunk = r_.bytes.size() / entry_bytes_;
  const size_t n = static_cast<size_t>(std::min<int64_t>(left_, static_cast<int64_t>(per_chunk)));
  size_t got = 0;
  if (f_.read_bytes(r_.bytes.data(), n * entry_bytes_, &got) != common::IoStatus::Ok) {
    // Report the last whole entry that could be read.
    const size_t whole = got / entry_bytes_;
    // With 8-byte entries and 20 bytes read, two are whole and the node comes from offset 8. With
    // none whole, last_node_ keeps the node next() gave last.
    if (whole > 0) last_node_ = common::le_i32(r_.bytes.data() + (whole - 1) * entry_bytes_);
    if (on_short_) on_short_(io_, r_, last_node_);
    budget_incomplete(io_, r_);
  }
  left_ -= static_cast<int64_t>(n);
  in_buffer_ = n;
  pos_ = 0;
}

bool ListEntryReader::next(int32_t& node, const float*& values) {
  // Both counters start at 0, so the first call fetches. left_ drops when entries are fetched, not
  // when they are given out, so it may be tested only once the buffer is used up.
  if (pos_ == in_buffer_) {
    if (left_ <= 0) return false;
    refill();
  }
  const unsigned char* p = r_.bytes.data() + pos_ * entry_bytes_;
  ++pos_;
  node = common::le_i32(p);
  last_node_ = node;
  // The caller gets a pointer into this shared array; the next call overwrites the values.
  float* v = r_.values.data();
  for (size_t m = 0; m < nval_; ++m) v[m] = common::le_f32(p + 4 + 4 * m);
  values = v;
  return true;
}

}  // namespace partrack
