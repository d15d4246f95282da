// One record of the endpoint, pathline and time-series files as plain values: what the writers
// (writep, writpl, writts) write and what a reader of those files fills. A record holds both the
// cell (J, I, K) and its node number; the writers compute the node from the cell, readers fill
// whichever the file's form does not hold from the other.
#pragma once

#include <cstdint>

namespace partrack {

// A particle's end and start (endpoint file).
struct EndpointRecord {
  int32_t izone = 0, j = 0, i = 0, k = 0, node = 0;  // final zone and cell
  float x = 0, y = 0, zl = 0, t = 0;                 // final position and tracking time
  float z = 0;                                       // final elevation: full form only
  bool has_z = false;                                // a reader found z in the file
  float x0 = 0, y0 = 0, zl0 = 0;                     // starting position
  int32_t j0 = 0, i0 = 0, k0 = 0, node0 = 0, izone0 = 0;
  int32_t kstp = 0;   // time step of release
  int32_t icode = 0;  // termination code
  float tr = 0;       // release time
};

// A point a particle reached (pathline file).
struct PathlineRecord {
  int32_t ip = 0;                    // particle number
  float x = 0, y = 0, zl = 0, z = 0;
  float t = 0;                       // tracking time, negative at a time point
  int32_t j = 0, i = 0, k = 0, node = 0;
  int32_t kstp = 0;                  // cumulative time step
};

// A particle's position at a time point (time-series file).
struct TimeSeriesRecord {
  int32_t itp = 0, ip = 0;           // time-point number, particle number
  int32_t j = 0, i = 0, k = 0, node = 0;
  float x = 0, y = 0, z = 0, zl = 0, t = 0;
  int32_t kstp = 0;                  // cumulative time step
};

}  // namespace partrack
