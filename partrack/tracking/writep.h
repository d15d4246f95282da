// writep: one endpoint record (a particle's start and end) in the full (167 columns), compact
// (138 columns) or binary (56 bytes) form.
#pragma once

#include <cstdint>

#include "common/io.h"

namespace partrack {

// The record layouts of the text forms.
inline constexpr const char* kEndpointFull =
    "(I3,3(1X,I4),1X,1P,E12.5,7(1X,E12.5),3(1X,I4),1X,I3,1X,I5,1X,I6,1X,E12.5)";
inline constexpr const char* kEndpointCompact = "(I3,1X,I6,1X,1P,E12.5,6(1X,E12.5),1X,I6,1X,I3,1X,I5,1X,I6,1X,E12.5)";

// Final zone, cell, position (x, y, local z, z) and tracking time; starting position, cell and
// zone; time step of release, termination code and release time. Node numbers are computed from
// the cells with NROW and NCOL.
void writep(common::Io& io, int32_t iunit, int32_t iform, int32_t izone, int32_t j, int32_t i, int32_t k, float x,
            float y, float zl, float z, float t, float x0, float y0, float zl0, int32_t j0, int32_t i0, int32_t k0,
            int32_t izone0, int32_t kstp, int32_t icode, float tr, int32_t nrow, int32_t ncol);

}  // namespace partrack
