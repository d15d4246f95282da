// The discretization file of the flow model, read in two passes: dis2al reads the dimensions and
// the confining-bed flags before the arrays are sized; dis2rp reads the cell widths, the
// elevations and the stress-period table once they exist. Both echo what they read into the
// listing file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/io.h"
#include "partrack/model/grid_model.h"

namespace partrack {

inline constexpr int32_t kMaxStressPeriods = 1000;
// No flow model has periods of more time steps than these; more would only be a damaged file whose
// time-step summary and every walk over the steps would never end.
inline constexpr int32_t kMaxStepsPerPeriod = 100'000;
inline constexpr int64_t kMaxTimeSteps = 1'000'000;  // over the whole simulation
// No grid larger than the master work array can be run; larger dimensions are refused at once.
inline constexpr int64_t kMaxGridCells = 50'000'000;

// Reads comment lines, the dimensions line and the confining-bed flags (one per layer; the last
// layer's flag is forced to 0) from unit `indis`. NCBD counts the non-zero flags; NCBD2 is set 0.
void dis2al(common::Io& io, int32_t indis, int32_t iout, std::vector<int32_t>& LAYCBD, int32_t& NCBD,
            int32_t& NCBD2, int32_t& NCOL, int32_t& NROW, int32_t& NLAY, int32_t& NPER);

// Reads the rest of the file, on the same, still positioned unit. TOPBOT holds NLAY slabs of
// NCOL x NROW: slab 0 the top of layer 1, slab k the bottom of the confining bed beneath layer k
// (or a copy of that layer's bottom when it has none), so slab k is the top of layer k+1. BOTM
// holds the layer bottoms. CBINDEX numbers the confining beds from the top (0: none). ISS is 1
// when every period is steady state; ISSFLG is 1 for an "SS" period, 0 for a "TR" one.
void dis2rp(common::Io& io, int32_t indis, int32_t iout, std::span<float> DELR, std::span<float> DELC,
            std::span<float> TOPBOT, std::span<float> BOTM, std::span<const int32_t> LAYCBD,
            std::span<int32_t> CBINDEX, std::span<float> PERLEN, std::span<int32_t> NSTP, std::span<float> TSMULT,
            int32_t& ISS, int32_t NCOL, int32_t NROW, int32_t NLAY, int32_t NPER, std::span<int32_t> ISSFLG);

// Both passes into the shared records: dimensions, NCBD, DELR, DELC, XEDGE, YEDGE, TOPELEV,
// BOTELEV, CBINDEX and the stress-period table (STEADY from the steady-state indicator). The
// other fields of the grid (LAYCON, IBOUND, POROSITY, HDRY) are left to the main data file.
void read_dis(common::Io& io, int32_t indis, int32_t iout, GridModel& grid, TimeStepTable& steps,
              std::vector<int32_t>& LAYCBD);

// The second pass alone, on a unit that dis2al has read: the arrays of `grid` and `steps` sized
// to the dimensions they hold (NCOL, NROW, NLAY, NPER), then dis2rp and the face coordinates.
void read_dis_arrays(common::Io& io, int32_t indis, int32_t iout, GridModel& grid, TimeStepTable& steps,
                     const std::vector<int32_t>& LAYCBD);

}  // namespace partrack
