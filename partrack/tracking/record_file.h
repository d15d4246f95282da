// The endpoint, pathline or time-series file as its record writers see it: the file on its unit,
// the run's form and the grid size for node numbers. The caller makes one per file, after the file
// is open and its header written (filhdr), and passes it to each writep, writpl or writts call.
// A text record is formatted straight into the file's write buffer through its layout, compiled
// with the program; a binary record is packed straight into it. Nothing is allocated per record.
// For example:
//   filhdr(io, unit, banner, opt.output_format, opt.reference_time);
//   RecordFile endpoints(io.units, unit, opt.output_format, g.NROW, g.NCOL);
//   writep(endpoints, record);  // once per particle
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/fixed_layout.h"
#include "common/units.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

struct RecordFile {
  common::UnitFile& file;
  int32_t form;        // kFormCompact, kFormBinary, else full text: one form for the whole file
  int32_t nrow, ncol;  // the grid size, for node numbers

  // The file open on `unit` of the table.
  RecordFile(common::UnitTable& units, int32_t unit, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : RecordFile(units.at(unit), form_flag, grid_rows, grid_cols) {}
  RecordFile(common::UnitFile& f, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : file(f), form(form_flag), nrow(grid_rows), ncol(grid_cols) {}

  int32_t node(int32_t j, int32_t i, int32_t k) const { return node_number(j, i, k, nrow, ncol); }

  // One text record of layout L and its line end, the values in the order of the layout's fields.
  template <const fortran::fixed::Layout& L, class... T>
  void write_text(const T&... values) {
    fortran::fixed::write_line<L>(file, values...);
  }
  // One binary record of Bytes bytes, the values packed in order straight into the write buffer.
  template <size_t Bytes, class... T>
  void write_binary(const T&... values) {
    put_words<Bytes>(reinterpret_cast<unsigned char*>(file.reserve(Bytes)), values...);
    file.commit(Bytes);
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
