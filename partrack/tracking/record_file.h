// The endpoint, pathline or time-series file as its record writers see it: the file on its unit,
// the run's form and the grid size for node numbers. The caller makes one per file, after the file
// is open and its header written (filhdr), and passes it to each writep, writpl or writts call.
// A text record is formatted straight into the file's write buffer through its compiled layout;
// a binary record is packed and copied there. Nothing is allocated per record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/fixed_layout.h"
#include "common/units.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

struct RecordFile {
  common::UnitFile& file;
  int32_t form;        // kFormFull, kFormCompact or kFormBinary: one form for the whole file
  int32_t nrow, ncol;  // the grid size, for node numbers

  // The file open on `unit` of the table.
  RecordFile(common::UnitTable& units, int32_t unit, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : RecordFile(units.at(unit), form_flag, grid_rows, grid_cols) {}
  RecordFile(common::UnitFile& f, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : file(f), form(form_flag), nrow(grid_rows), ncol(grid_cols) {}

  int32_t node(int32_t j, int32_t i, int32_t k) const { return node_number(j, i, k, nrow, ncol); }

  // One text record of layout L and its line end, the values in the order of the layout's fields.
  template <const fortran::fixed::Layout& L, class... V>
  void write_text_record(V... v) {
    fortran::fixed::write_line<L>(file, v...);
  }
  template <size_t Bytes>
  void write_binary_record(const BinaryRecord<Bytes>& rec) {
    std::memcpy(file.reserve(Bytes), rec.b, Bytes);
    file.commit(Bytes);
  }
};

}  // namespace partrack
