// The closed-form motion along one axis of a cell: the velocity varies linearly between the two
// opposite faces, so the exit time (dtcalc) and the position after a time (newxyz) follow from
// one logarithm and one exponential. Single-precision throughout; inline for the tracking loop.
#pragma once

#include <cmath>
#include <cstdint>

namespace partrack {

// Axis status of one cell step.
inline constexpr int32_t kAxisExponential = 0;
inline constexpr int32_t kAxisLinear = 1;   // uniform velocity (face velocities within 1.0E-4)
inline constexpr int32_t kAxisNoFlow = 2;   // both face velocities at most 1.0E-15
inline constexpr int32_t kAxisNoExit = 3;   // flow converges inside the cell

// Result of dtcalc along one axis.
struct AxisExit {
  float Vp = 0.0f;     // velocity at the particle
  float A = 0.0f;      // velocity gradient (not set for a uniform velocity)
  float dt = 1.0e20f;  // time to reach the exit face along this axis; 1.0E+20 when there is none
  int32_t status = kAxisExponential;
};

// Exit time along one axis for face velocities V1 (at X1) and V2 (at X2) and the particle at X.
inline AxisExit dtcalc(float V1, float V2, float X1, float X2, float X) {
  AxisExit r;
  const float a1 = std::fabs(V1), a2 = std::fabs(V2);
  if (a1 <= 1.0e-15f && a2 <= 1.0e-15f) {
    r.status = kAxisNoFlow;
    return r;
  }
  const float vmax = a1 >= a2 ? a1 : a2;
  if (std::fabs(V2 - V1) / vmax <= 1.0e-4f) {
    r.status = kAxisLinear;
    r.Vp = V1;
    if (V1 > 1.0e-15f) r.dt = (X2 - X) / V1;
    if (V1 < -1.0e-15f) r.dt = (X1 - X) / V1;
    return r;
  }
  r.A = (V2 - V1) / (X2 - X1);
  const float xl = (X - X1) / (X2 - X1);
  r.Vp = (1.0f - xl) * V1 + xl * V2;
  if (V1 >= 0.0f && V2 <= 0.0f) {
    r.status = kAxisNoExit;
    return r;
  }
  if (V1 <= 0.0f && V2 >= 0.0f && r.Vp == 0.0f) r.Vp = V2 > 0.0f ? 1.0e-20f : -1.0e-20f;  // on a divide
  float ve = V1 / r.Vp > 0.0f ? V1 : V2;
  if (V1 * V2 > 0.0f) {
    if (r.Vp > 0.0f) ve = V2;
    if (r.Vp < 0.0f) ve = V1;
  }
  r.dt = std::log(ve / r.Vp) / r.A;
  return r;
}

// Position along one axis after dt (exit flag +1: on the high face, -1: on the low face, 0: where
// the motion leads), kept strictly inside the cell unless it is on a face that water crosses.
inline float newxyz(float Vp, float A, float V1, float V2, float dt, float X, float X1, float X2, int32_t status,
                    int32_t exit_flag) {
  float xn;
  if (status == kAxisLinear) {
    xn = X + V1 * dt;
  } else if (status == kAxisNoFlow) {
    xn = X;
  } else {
    xn = X + Vp * (std::exp(A * dt) - 1.0f) / A;
  }
  if (exit_flag == 1) xn = X2;
  if (exit_flag == -1) xn = X1;
  if (status == kAxisNoFlow) return xn;
  if (xn < X1) xn = X1 + 0.001f * (X2 - X1);
  if (xn > X2) xn = X2 - 0.001f * (X2 - X1);
  if (xn == X1 && V1 == 0.0f) xn = X1 + 0.001f * (X2 - X1);
  if (xn == X2 && V2 == 0.0f) xn = X2 - 0.001f * (X2 - X1);
  return xn;
}

}  // namespace partrack
