// The cell-by-cell budget file reader: term headers (rdbdnm), flow-package terms (rdbudg), one
// time step into the face flows, QSS and QSTO of a CellFlowSet (flows), list and array source/sink
// terms (addqls, addqar) and the boundary-face rules for flows that name a cell face (factyp, fluxbc).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"

namespace partrack {

// Term names the reader recognises (16 characters exactly).
inline constexpr std::string_view kTermStorage = "         STORAGE";
inline constexpr std::string_view kTermConstantHead = "   CONSTANT HEAD";
inline constexpr std::string_view kTermRightFace = "FLOW RIGHT FACE ";
inline constexpr std::string_view kTermFrontFace = "FLOW FRONT FACE ";
inline constexpr std::string_view kTermLowerFace = "FLOW LOWER FACE ";
inline constexpr std::string_view kTermRecharge = "        RECHARGE";
inline constexpr std::string_view kTermEt = "              ET";
// What rdbdnm reports instead of a term name.
inline constexpr std::string_view kEndData = "END DATA";
inline constexpr std::string_view kEarlyData = "EARLY DATA";

// What rdbdnm tells about the term in hand.
struct BudgetTerm {
  std::string name;     // the term name, or kEndData / kEarlyData
  int32_t method = 0;   // 0 full form; 1..5 compact-form method codes (others are read as 3)
  int32_t nval = 1;     // values per list entry
  int32_t iface = 0;    // 1-based position of the IFACE value among the NVAL values, 0 if none
  int32_t nlist = 0;    // list entries (methods 2 and 5)
};

// The reader's state for one budget file, kept between calls: the last header read and whether it
// is held for the next time step, plus buffers reused from term to term (nothing is allocated per
// term once they have grown).
struct BudgetReader {
  int32_t unit = 0;  // positive unit of the budget file
  int32_t iout = 0;  // listing unit

  // The last header read.
  int32_t kstp = 0, kper = 0;
  std::string text;  // 16 characters
  int32_t ncol = 0, nrow = 0, nlay = 0;
  bool held = false;  // the header belongs to a later time step and is used by the next call

  // Auxiliary names of the last method-5 header: all NVAL-1 of them, the first `naux` entries
  // (the table grows with NVAL, so a term with more than five auxiliary values keeps every name
  // it gives).
  std::vector<std::string> aux_names;
  int32_t naux = 0;

  std::vector<float> cells;           // one flow-package term (NCOL x NROW x NLAY)
  std::vector<float> values;          // one layer slab of values / one list entry's values
  std::vector<int32_t> layers;        // method-3 layer numbers
  std::vector<unsigned char> bytes;   // raw list entries, read in bounded chunks
  BudgetTerm term;                    // the term in hand while flows reads a step
};

// Reads the next header for (kper, kstp); see BudgetTerm::name for the outcome.
void rdbdnm(common::Io& io, BudgetReader& r, int32_t kper, int32_t kstp, int32_t nlay, int32_t nrow, int32_t ncol,
            BudgetTerm& term);

// Skips the data of the term whose header was just read.
void skip_term_data(common::Io& io, BudgetReader& r, const BudgetTerm& term, int32_t ncol, int32_t nrow,
                    int32_t nlay);

// Reads the next flow-package term of (kper, kstp) into `buff` (NCOL x NROW x NLAY), skipping terms
// of earlier steps; returns the term name.
const std::string& rdbudg(common::Io& io, BudgetReader& r, std::vector<float>& buff, int32_t ncol, int32_t nrow,
                          int32_t nlay, int32_t kper, int32_t kstp, BudgetTerm& term);

// Reads every term of (kper, kstp) into f.QX, QY, QZ, QSS and QSTO and marks f.IBOUND (x1000 for
// cells that discharge inside the cell). `steady` is the period's steady-state flag; irchtp and
// ievttp the recharge and ET top-face options.
void flows(common::Io& io, BudgetReader& r, CellFlowSet& f, const std::vector<float>& delr,
           const std::vector<float>& delc, int32_t kper, int32_t kstp, int32_t irchtp, int32_t ievttp,
           int32_t steady);

// Adds one list-form term (methods 2 and 5) whose header has just been read.
void addqls(common::Io& io, BudgetReader& r, const BudgetTerm& term, CellFlowSet& f, const std::vector<float>& delr,
            const std::vector<float>& delc);

// Adds one array-form term whose header has just been read; `topopt` non-zero puts the flow on the
// top face of cells whose top face is a boundary face.
void addqar(common::Io& io, BudgetReader& r, const BudgetTerm& term, CellFlowSet& f, int32_t topopt);

// 1 when face `face` (1..6) of cell (j, i, k) lies on the grid edge or borders an inactive cell;
// otherwise the listing receives the "IS NOT A BOUNDARY FACE" line and the result is 0.
int32_t factyp(common::Io& io, int32_t iout, const CellFlowSet& f, int32_t face, int32_t j, int32_t i, int32_t k,
               std::string_view name);

// Spreads flow q over the lateral boundary faces of cell (j, i, k) in proportion to their widths;
// into QSS when the cell has none.
void fluxbc(float q, CellFlowSet& f, const std::vector<float>& delr, const std::vector<float>& delc, int32_t j,
            int32_t i, int32_t k);

// The stop for a budget file that ends (or fails) inside a term's data.
[[noreturn]] void budget_incomplete(common::Io& io, const BudgetReader& r);

}  // namespace partrack
