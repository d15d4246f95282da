// Palettes, colour classes and nice numbers.
#include "gwview/scales.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gwview {

Rgb particle_colour(int64_t particle) {
  // The second remainder keeps the index in 0 to 9 for zero and negative numbers, where C++'s %
  // gives a negative result: particles 1 and 11 give 0, particle 0 gives 9.
  const int64_t n = ((particle - 1) % 10 + 10) % 10;
  return kCategorical[n];
}

Rgb zone_colour(int32_t zone) { return particle_colour(zone); }

Rgb termination_colour(partrack::Termination t) {
  using partrack::Termination;
  switch (t) {
    case Termination::Terminated: return rgb(0x0072b2);
    case Termination::StopZone: return rgb(0xd55e00);
    case Termination::StillMoving: return rgb(0xe69f00);
    case Termination::Stranded: return rgb(0xcc79a7);
    case Termination::NotReleased: return rgb(0x999999);
    default: return rgb(0x000000);
  }
}

const char* termination_label(partrack::Termination t) {
  using partrack::Termination;
  switch (t) {
    case Termination::Terminated: return "terminated";
    case Termination::StopZone: return "stopped in the stop zone";
    case Termination::StillMoving: return "still moving at the end";
    case Termination::Stranded: return "in an inactive or dry cell";
    case Termination::NotReleased: return "never released";
    default: return "termination not known";
  }
}

Rgb sequential(double u) {
  // Viridis at nine stops.
  static const Rgb kStops[] = {rgb(0x440154), rgb(0x472d7b), rgb(0x3b528b), rgb(0x2c728e), rgb(0x21918c),
                               rgb(0x28ae80), rgb(0x5ec962), rgb(0xaddc30), rgb(0xfde725)};
  u = std::clamp(u, 0.0, 1.0) * 8.0;
  // Capped at 7 so that u = 1 blends stops 7 and 8 with f = 1 and a + 1 stays inside the table.
  const int a = std::min(7, static_cast<int>(u));
  const double f = u - a;
  const Rgb& p = kStops[a];
  const Rgb& q = kStops[a + 1];
  return {p.r + (q.r - p.r) * f, p.g + (q.g - p.g) * f, p.b + (q.b - p.b) * f};
}

int ClassScale::class_of(double v) const {
  const int n = classes();
  if (n <= 1) return 0;
  // upper_bound finds the first edge above v, so a value on an edge belongs to the class that
  // starts there. With edges 0, 10, 20, v = 10 gives class 1; v = 20 gives 2, which the clamp
  // brings back to 1.
  const auto it = std::upper_bound(edges.begin(), edges.end(), v);
  const int c = static_cast<int>(it - edges.begin()) - 1;
  return std::clamp(c, 0, n - 1);
}

Rgb ClassScale::colour(int c) const {
  const int n = classes();
  return sequential(n <= 1 ? 0.5 : static_cast<double>(c) / (n - 1));
}

std::string ClassScale::label(int c) const {
  if (log) {
    char b[64];
    // make_scale puts a 0 before the decades when the data reach zero or below; class 0 then also
    // takes the negative values, hence "<".
    if (c == 0 && edges[0] <= 0.0) {
      std::snprintf(b, sizeof b, "< %g", edges[1]);
    } else {
      std::snprintf(b, sizeof b, "%g - %g", edges[static_cast<size_t>(c)], edges[static_cast<size_t>(c) + 1]);
    }
    return b;
  }
  return axis_number(edges[static_cast<size_t>(c)]) + " - " + axis_number(edges[static_cast<size_t>(c) + 1]);
}

double nice_step(double range, int target) {
  // Written as a negation so that NaN also ends here, before the logarithm.
  if (!(range > 0.0) || !std::isfinite(range)) return 1.0;
  const double raw = range / std::max(1, target);
  const double p = std::pow(10.0, std::floor(std::log10(raw)));
  // The tolerance keeps rounding in raw from skipping to the next multiple. Range 100 with target
  // 8 gives raw 12.5 and p 10, so the step is 20.
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (raw <= m * p * 1.0000001) return m * p;
  return 10.0 * p;
}

ClassScale make_scale(double lo, double hi, bool log, int target) {
  ClassScale s;
  s.log = log && hi > 0.0;
  if (s.log) {
    // Without a positive lower end the decades start three below hi: lo 0 and hi 500 give edges 0,
    // 0.1, 1, 10, 100, 1000.
    const double pos_lo = lo > 0.0 ? lo : hi / 1e3;
    int a = static_cast<int>(std::floor(std::log10(pos_lo) + 1e-9));
    int b = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
    if (b <= a) b = a + 1;
    if (lo <= 0.0) s.edges.push_back(0.0);
    for (int e = a; e <= b; ++e) s.edges.push_back(std::pow(10.0, e));
    return s;
  }
  if (!(hi > lo)) {
    const double w = lo == 0.0 ? 1.0 : std::fabs(lo) * 0.1;
    s.edges = {lo - w, lo + w};
    return s;
  }
  const double step = nice_step(hi - lo, target);
  // Starting on a multiple of the step keeps the edges round: 3 to 97 with target 8 has step 20
  // and edges 0 to 100.
  const double a = std::floor(lo / step + 1e-9) * step;
  for (double e = a; ; e += step) {
    // Repeated addition can leave a tiny residue where zero is meant, which would show in the
    // label.
    s.edges.push_back(std::fabs(e) < step * 1e-9 ? 0.0 : e);
    // Tested after the push, so the last edge reaches hi.
    if (e >= hi - step * 1e-9) break;
  }
  if (s.edges.size() < 2) s.edges.push_back(a + step);
  return s;
}

std::string axis_number(double v) {
  char b[64];
  if (v != 0.0 && (std::fabs(v) >= 1e7 || std::fabs(v) < 1e-4)) {
    std::snprintf(b, sizeof b, "%.3g", v);
  } else {
    std::snprintf(b, sizeof b, "%.6g", v);
  }
  return b;
}

}  // namespace gwview
