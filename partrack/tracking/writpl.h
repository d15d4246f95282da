// writpl: one pathline record (a point a particle reached) in the full (95 columns), compact
// (88 columns) or binary (32 bytes) form.
#pragma once

#include <cstdint>

#include "common/io.h"

namespace partrack {

inline constexpr const char* kPathlineFull = "(I7,1X,1P,E12.5,4(1X,E12.5),3(1X,I4),1X,I7)";
inline constexpr const char* kPathlineCompact = "(I7,1X,1P,E12.5,4(1X,E12.5),2(1X,I7))";

// Particle number, position (x, y, local z, z), tracking time (negative at a time point), cell
// and cumulative time step.
void writpl(common::Io& io, int32_t iunit, int32_t iform, int32_t ip, float x, float y, float zl, float z, float t,
            int32_t j, int32_t i, int32_t k, int32_t kstp, int32_t nrow, int32_t ncol);

// The same on an already looked-up file (the hot path of long runs).
void writpl(common::UnitFile& f, int32_t iform, int32_t ip, float x, float y, float zl, float z, float t, int32_t j,
            int32_t i, int32_t k, int32_t kstp, int32_t nrow, int32_t ncol);

}  // namespace partrack
