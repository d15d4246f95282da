// space: the layout of the master work array. The grid dimensions and record 1 of the main data
// file are read, the fixed arrays laid out one after another, and the particle capacity derived
// from the room that is left. The arrays themselves are allocated separately by their owners; the
// layout gives the numbers that the run reports and the particle maximum.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "partrack/rundef/main_data.h"
#include "partrack/rundef/session.h"

namespace partrack {

struct WorkLayout {
  int32_t NCOL = 0, NROW = 0, NLAY = 0, NPER = 0, NCBD = 0;
  std::vector<int32_t> LAYCBD;   // confining-bed flags as the discretization file gives them
  MainDataRecord1 record1;
  // 1-based first index in A of the fixed arrays 1..23 (index 0..22) and of the nine particle
  // arrays x, y, z, local z, column, row, layer, time, starting cell (index 23..31).
  std::array<int64_t, 32> first{};
  int64_t fixed_length = 0;  // words of the fixed arrays
  int32_t max_particles = 0;
  int64_t words_used = 0;    // fixed arrays and the nine particle arrays
};

// Fixed length for the given dimensions (12*NCELL + ... + 4*NPER words).
int64_t fixed_length(int32_t ncol, int32_t nrow, int32_t nlay, int32_t ncbd, int32_t nper);

// Reads the discretization file's dimensions and record 1 of the main data file, lays out the
// work array of at most `lena` words and reports the particle maximum; stops when not even one
// particle fits.
void space(Session& s, int64_t lena, int32_t default_particles, WorkLayout& w);

}  // namespace partrack
