// writts: one time-series record (a particle's position at a time point) in the full (100
// columns), compact (93 columns) or binary (36 bytes) form.
#pragma once

#include <cstdint>

#include "common/io.h"

namespace partrack {

inline constexpr const char* kTimeSeriesFull = "(I4,1X,I7,3(1X,I4),1X,1P,E12.5,4(1X,E12.5),1X,I7)";
inline constexpr const char* kTimeSeriesCompact = "(I4,2(1X,I7),1X,1P,E12.5,4(1X,E12.5),1X,I7)";

// Time-point number, particle number, cell, position (x, y, z, local z), time and cumulative
// time step.
void writts(common::Io& io, int32_t iunit, int32_t iform, int32_t itp, int32_t ip, int32_t j, int32_t i, int32_t k,
            float x, float y, float z, float zl, float t, int32_t kstp, int32_t nrow, int32_t ncol);

}  // namespace partrack
