// The endpoint, pathline or time-series file as its record writers see it: the file on its unit,
// the run's form and the grid size for node numbers. The caller makes one per file, after the file
// is open and its header written (filhdr), and passes it to each writep, writpl or writts call.
// A text record is formatted straight into the file's write buffer through its layout, compiled
// with the program; a binary record is packed straight into it. Nothing is allocated per record.
// For example:
//   filhdr(io, unit, banner, opt.output_format, opt.reference_time);
//   RecordFile endpoints(io.units, unit, opt.output_format, g.NROW, g.NCOL);
//   writep(endpoints, record);  // once per particle
// A RecordFile on a RecordBytes instead formats the same records into memory, for a thread that
// must not touch the file: whoever owns the file later writes those bytes to it in their order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/fixed_layout.h"
#include "common/units.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

// Records formatted into memory: a byte buffer that grows (by doubling) as records are added and
// keeps its room when cleared, so that refilling it allocates nothing. reserve / commit as on a
// unit file.
class RecordBytes {
 public:
  char* reserve(size_t n) {
    if (cap_ - size_ < n) grow(n);
    return data_.get() + size_;
  }
  void commit(size_t m) { size_ += m; }
  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  void clear() { size_ = 0; }
  // Drops the bytes from `n` on (n <= size()).
  void truncate(size_t n) { size_ = n; }

 private:
  void grow(size_t n) {
    const size_t cap = std::max(2 * cap_, std::max(size_ + n, size_t{4096}));
    std::unique_ptr<char[]> d(new char[cap]);
    if (size_ > 0) std::copy(data_.get(), data_.get() + size_, d.get());
    data_ = std::move(d);
    cap_ = cap;
  }
  std::unique_ptr<char[]> data_;
  size_t size_ = 0, cap_ = 0;
};

struct RecordFile {
  common::UnitFile* file;  // the file, or
  RecordBytes* bytes;      // the memory its records go to
  int32_t form;            // kFormCompact, kFormBinary, else full text: one form for the whole file
  int32_t nrow, ncol;      // the grid size, for node numbers

  // The file open on `unit` of the table.
  RecordFile(common::UnitTable& units, int32_t unit, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : RecordFile(units.at(unit), form_flag, grid_rows, grid_cols) {}
  RecordFile(common::UnitFile& f, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : file(&f), bytes(nullptr), form(form_flag), nrow(grid_rows), ncol(grid_cols) {}
  // The records of a file of that form, into memory.
  RecordFile(RecordBytes& b, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : file(nullptr), bytes(&b), form(form_flag), nrow(grid_rows), ncol(grid_cols) {}

  int32_t node(int32_t j, int32_t i, int32_t k) const { return node_number(j, i, k, nrow, ncol); }

  char* reserve(size_t n) { return bytes ? bytes->reserve(n) : file->reserve(n); }
  void commit(size_t m) {
    if (bytes)
      bytes->commit(m);
    else
      file->commit(m);
  }

  // One text record of layout L and its line end, the values in the order of the layout's fields.
  template <const fortran::fixed::Layout& L, class... T>
  void write_text(const T&... values) {
    fortran::fixed::write_line<L>(*this, values...);
  }
  // One binary record of Bytes bytes, the values packed in order straight into the write buffer.
  template <size_t Bytes, class... T>
  void write_binary(const T&... values) {
    put_words<Bytes>(reinterpret_cast<unsigned char*>(reserve(Bytes)), values...);
    commit(Bytes);
  }
};

// The writer behind writep, writpl and writts: `r` in `out`'s form, through the file's layouts
// (EndpointLayout, PathlineLayout or TimeSeriesLayout), the node numbers of the compact and binary
// forms computed from the cells.
template <class Layout>
void write_record(RecordFile& out, const typename Layout::Record& r) {
  if (!holds_nodes(out.form)) {
    Layout::cell_fields(r, [&](const auto&... v) { out.write_text<Layout::kFullFields>(v...); });
    return;
  }
  typename Layout::Record n = r;
  Layout::cells(n, [&](int32_t j, int32_t i, int32_t k, int32_t& node) {
    node = out.node(j, i, k);
    return true;
  });
  if (out.form == kFormBinary)
    Layout::node_fields(n, [&](const auto&... v) { out.write_binary<Layout::kBytes>(v...); });
  else
    Layout::node_fields(n, [&](const auto&... v) { out.write_text<Layout::kCompactFields>(v...); });
}

}  // namespace partrack
