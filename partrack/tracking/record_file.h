// The endpoint, pathline or time-series file as its record writers see it: the file on its unit,
// the run's form, the grid size for node numbers and the line buffer that every text record is
// built in. The caller makes one per file, after the file is open and its header written (filhdr),
// and passes it to each writep, writpl or writts call; nothing is allocated per record once the
// buffer has grown to a record's length.
#pragma once

#include <cstdint>
#include <string>

#include "common/units.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

struct RecordFile {
  common::UnitFile& file;
  int32_t form;      // kFormFull, kFormCompact or kFormBinary: one form for the whole file
  int32_t nrow, ncol;  // the grid size, for node numbers
  std::string line;    // the text record being built, reused from record to record

  // The file open on `unit` of the table.
  RecordFile(common::UnitTable& units, int32_t unit, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : RecordFile(units.at(unit), form_flag, grid_rows, grid_cols) {}
  RecordFile(common::UnitFile& f, int32_t form_flag, int32_t grid_rows, int32_t grid_cols)
      : file(f), form(form_flag), nrow(grid_rows), ncol(grid_cols) {}

  int32_t node(int32_t j, int32_t i, int32_t k) const { return node_number(j, i, k, nrow, ncol); }

  // Writes the text record built in `line`, with its line end, in one write.
  void write_text_record() {
    line.push_back('\n');
    file.write_text(line);
  }
  template <size_t Bytes>
  void write_binary_record(const BinaryRecord<Bytes>& rec) {
    file.write_bytes(rec.b, rec.n);
  }
};

}  // namespace partrack
