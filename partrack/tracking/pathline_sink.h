// What the tracking kernel hands its pathline points to. flolin calls the sink once per point
// (the start of a call, each face crossing, each point at a time limit); what the sink does with
// the points (a pathline file, a test's list, a benchmark's count) is the caller's choice.
#pragma once

#include <cstdint>

namespace partrack {

// Receives the pathline points of a tracking call, with the values of one pathline record. A
// point recorded because the particle reached a requested time point carries a negative time.
class PathlineSink {
 public:
  virtual ~PathlineSink() = default;
  virtual void point(int32_t particle, float X, float Y, float ZL, float Z, float time, int32_t J, int32_t I,
                     int32_t K, int32_t step) = 0;
};

}  // namespace partrack
