// An endpoint record for the starting-location tests: the final cell, position and termination
// code given, the rest fixed filler.
#pragma once

#include <cstdint>

#include "partrack/model/output_records.h"

namespace partrack {

inline EndpointRecord endpoint(int32_t j, int32_t i, int32_t k, float x, float y, float zl, int32_t code) {
  EndpointRecord r;
  r.izone = 1;
  r.j = j;
  r.i = i;
  r.k = k;
  r.x = x;
  r.y = y;
  r.zl = zl;
  r.z = 12.0f;
  r.t = 100.0f;
  r.x0 = 1.0f;
  r.y0 = 2.0f;
  r.zl0 = 0.5f;
  r.j0 = r.i0 = r.k0 = 1;
  r.izone0 = 1;
  r.kstp = 1;
  r.icode = code;
  return r;
}

}  // namespace partrack
