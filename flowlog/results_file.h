// The layouts of flowlog's results and simulated-flow files, and their readers (for programs that
// show them). Results file: one line per compact budget record, ITYPE, DELT, PERTIM, TOTIM in
// kCompactRecordLine; then NROW table lines, each a TAB and a value in G16.8 per "FLOW RIGHT FACE"
// record, at most kPairsPerLine pairs a line (longer rows go on over further lines). Simulated-flow
// file: one line per measured depth, the depth and the simulated flow, each in G16.8.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/fixed_layout.h"
#include "common/units.h"

namespace flowlog {

inline constexpr const char* kCompactRecordLine = "(I5,3G15.7)";
inline constexpr int kTableWidth = 16, kTableDigits = 8;  // G16.8 of table and simulated values
inline constexpr const char* kSimulatedLine = "(2G16.8)";  // depth, flow

// The lines' layouts compiled for the writers.
inline constexpr fortran::fixed::Layout kCompactRecordFields = fortran::fixed::compile(kCompactRecordLine);
inline constexpr fortran::fixed::Layout kSimulatedFields = fortran::fixed::compile(kSimulatedLine);
static_assert(kSimulatedFields.field[0].w == kTableWidth && kSimulatedFields.field[0].d == kTableDigits);

struct CompactRecordLine {
  int32_t itype = 0;
  float delt = 0, pertim = 0, totim = 0;
};

struct ResultsTable {
  std::vector<CompactRecordLine> compact;
  int32_t nrow = 0;     // table rows
  int32_t records = 0;  // "FLOW RIGHT FACE" records (values per row)
  std::vector<float> values;  // record k (0-based), row r (1-based): values[k * nrow + r - 1]
  float value(int32_t k, int32_t r) const {
    return values[static_cast<size_t>(k) * static_cast<size_t>(nrow) + static_cast<size_t>(r - 1)];
  }
};

// Reads a results file from its start. `nrow` (0 when not known) settles rows of exactly a
// multiple of kPairsPerLine values, which cannot be told from the lines alone. False with the
// reason in `error` for a file that is not a results table.
bool read_results(common::UnitFile& f, int32_t nrow, ResultsTable& t, std::string& error);

// Reads the (depth, flow) pairs of a simulated-flow file.
bool read_simulated(common::UnitFile& f, std::vector<std::pair<float, float>>& points, std::string& error);

}  // namespace flowlog
