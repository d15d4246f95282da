// The head file reader: the heads of one time step into HEAD (heads), one layer record of a binary
// or text head file (getlay), whether the file holds whole cross-sections (hedfmt), and the
// dry / no-flow cells of a layer turned inactive for the step (modibn).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"

namespace fortran {
class Format;
}

namespace partrack {

// The reader's settings and buffers for one run.
struct HeadReader {
  int32_t binary_unit = 0;  // unit of "HEAD(BINARY)" (positive), 0 when not named
  int32_t text_unit = 0;    // unit of "HEAD", 0 when not named
  int32_t iout = 0;         // listing unit
  float hdry = 0.0f;        // head of a dry cell
  float hnoflo = 0.0f;      // head of a no-flow (inactive) cell
  // Take every layer record of the step in file order instead of the layers with LAYCON != 0.
  // Nothing in the main data file sets it; it stays off.
  bool all_layers = false;

  // Buffers reused from record to record.
  std::vector<float> values;
  std::string line;
  std::string format_text;  // format of the last text record, compiled once into `format`
  std::shared_ptr<fortran::Format> format;
};

// One layer record's header as getlay reads it.
struct HeadRecord {
  int32_t kstp = 0, kper = 0;
  float pertim = 0.0f, totim = 0.0f;
  std::string text;
  int32_t ncol = 0, nrow = 0, ilay = 0;
};

// Reads the next record of `unit` (negative = binary) into r.values (ncol x nrow values, which
// must be the record's dimensions); eof is set when the file has no further record. `wanted` must
// occur within the record's text unless it is blank.
void getlay(common::Io& io, HeadReader& r, int32_t unit, std::string_view wanted, int32_t ncol, int32_t nrow,
            HeadRecord& rec, bool& eof);

// Reads the first record header of `unit` (negative = binary), then rewinds the file; true when its
// layer number is negative (a cross-section file).
bool hedfmt(common::Io& io, HeadReader& r, int32_t unit);

// IBOUND 0 in every cell of layer k whose head equals hdry or hnoflo exactly.
void modibn(const std::vector<float>& head, float hdry, float hnoflo, std::vector<int32_t>& ibound, int32_t k,
            int32_t ncol, int32_t nrow);

// Reads the heads of (kper, kstp) into f.HEAD and applies modibn to f.IBOUND.
void heads(common::Io& io, HeadReader& r, CellFlowSet& f, const std::vector<int32_t>& laycon, int32_t kper,
           int32_t kstp);

}  // namespace partrack
