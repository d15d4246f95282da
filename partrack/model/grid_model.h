// The two records that say where and when a particle can be: the block-centred grid and the
// stress-period / time-step table. Plain data; the readers fill them, the tracking reads them.
// Cells are (J, I, K) = (column, row, layer), 1-based; 3-D arrays are stored J fastest, then I,
// then K. Index helpers keep that convention in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace partrack {

struct GridModel {
  int32_t NCOL = 0, NROW = 0, NLAY = 0;
  int32_t NCBD = 0;             // number of confining beds (layers with a bed below them)
  std::vector<float> DELR;      // NCOL: column widths along x
  std::vector<float> DELC;      // NROW: row widths along y
  std::vector<float> XEDGE;     // NCOL: x of the face between columns J and J+1 (left of 1 is 0)
  std::vector<float> YEDGE;     // NROW: y of the face between rows I-1 and I (outer face of NROW is 0)
  std::vector<float> TOPELEV;   // NCOL*NROW*NLAY
  std::vector<float> BOTELEV;   // NCOL*NROW*NLAY
  std::vector<int32_t> LAYCON;  // NLAY: layer type code
  std::vector<int32_t> CBINDEX; // NLAY: 0 = no bed below layer K, c = bed number c
  std::vector<int32_t> IBOUND;  // NCOL*NROW*NLAY: 0 inactive, < 0 constant head; marks: discharge_mark.h
  std::vector<float> POROSITY;  // NCOL*NROW*(NLAY+NCBD): layers, then bed c at layer NLAY+c
  float HDRY = 0.0f;

  // 0-based offset of cell (J, I, K) in a NCOL x NROW x (any) array.
  size_t cell(int32_t j, int32_t i, int32_t k) const {
    return static_cast<size_t>(j - 1) +
           static_cast<size_t>(NCOL) * (static_cast<size_t>(i - 1) + static_cast<size_t>(NROW) * static_cast<size_t>(k - 1));
  }
  size_t cells() const { return static_cast<size_t>(NCOL) * static_cast<size_t>(NROW) * static_cast<size_t>(NLAY); }
  // 1-based node number of a cell.
  int32_t node(int32_t j, int32_t i, int32_t k) const { return static_cast<int32_t>(cell(j, i, k)) + 1; }
};

struct TimeStepTable {
  int32_t NPER = 0;
  std::vector<float> PERIODLEN;  // NPER
  std::vector<int32_t> NSTEP;    // NPER
  std::vector<float> TSMULT;     // NPER
  std::vector<int32_t> ISSFLG;   // NPER: 1 steady-state period ("SS"), 0 transient ("TR")
  float TSTART = 0.0f;           // simulation time at the start of stress period 1
  int32_t STEADY = 0;            // 1: the run uses one step, number 1, ending at 1.0E+30
};

}  // namespace partrack
