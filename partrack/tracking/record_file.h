// The endpoint, pathline or time-series file as its record writers see it: the file on its unit,
// the run's form, the grid size for node numbers and the line buffer that every text record is
// built in. The caller makes one per file, after the file is open and its header written (filhdr),
// and passes it to each writep, writpl or writts call; nothing is allocated per record once the
// buffer has grown to a record's length. For example:
//   filhdr(io, unit, banner, opt.output_format, opt.reference_time);
//   RecordFile endpoints(io.units, unit, opt.output_format, g.NROW, g.NCOL);
//   writep(endpoints, record);  // once per particle
#pragma once

#include <cstdint>
#include <string>

#include "common/fortran_format.h"
#include "common/units.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

struct RecordFile {
  common::UnitFile& file;
  int32_t form;        // kFormCompact, kFormBinary, else full text: one form for the whole file
  int32_t nrow, ncol;  // the grid size, for node numbers
  std::string line;    // the text record being built, reused from record to record

  // The file open on `unit` of the table.
  RecordFile(common::UnitTable& units, int32_t unit, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : RecordFile(units.at(unit), form_flag, grid_rows, grid_cols) {}
  RecordFile(common::UnitFile& f, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : file(f), form(form_flag), nrow(grid_rows), ncol(grid_cols) {}

  int32_t node(int32_t j, int32_t i, int32_t k) const { return node_number(j, i, k, nrow, ncol); }

  // One text record in `format` with its line end, built in `line` and written in one write.
  template <class... T>
  void write_text(const fortran::Format& format, const T&... values) {
    line.clear();
    format(line, values...);
    line.push_back('\n');
    file.write_text(line);
  }
  template <size_t Bytes>
  void write_binary(const BinaryRecord<Bytes>& rec) {
    file.write_bytes(rec.b, rec.n);
  }
};

// The writer behind writep, writpl and writts: `r` in `out`'s form, through the file's layouts
// (EndpointLayout, PathlineLayout or TimeSeriesLayout), the node numbers of the compact and binary
// forms computed from the cells.
template <class Layout>
void write_record(RecordFile& out, const typename Layout::Record& r) {
  static const fortran::Format full(Layout::kFull), compact(Layout::kCompact);
  if (!holds_nodes(out.form)) {
    Layout::cell_fields(r, [&](const auto&... v) { out.write_text(full, v...); });
    return;
  }
  typename Layout::Record n = r;
  Layout::cells(n, [&](int32_t j, int32_t i, int32_t k, int32_t& node) {
    node = out.node(j, i, k);
    return true;
  });
  if (out.form == kFormBinary)
    Layout::node_fields(n, [&](const auto&... v) { out.write_binary(pack_words<Layout::kBytes>(v...)); });
  else
    Layout::node_fields(n, [&](const auto&... v) { out.write_text(compact, v...); });
}

}  // namespace partrack
