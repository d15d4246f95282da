// Colours and scales of the pictures: the colour classes of a value (linear steps of 1, 2, 2.5 or
// 5 times a power of ten, or decades), the palettes of particles, zones and termination
// categories, the shades of cells, and the "nice" tick steps of axes and scale bars.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gwview/canvas.h"
#include "partrack/tracking/read_output.h"

namespace gwview {

// Shades and lines.
inline constexpr Rgb kInactiveShade = rgb(0xbdbdbd);      // IBOUND 0
inline constexpr Rgb kConstantHeadShade = rgb(0xa6cee3);  // IBOUND < 0
inline constexpr Rgb kBedShade = rgb(0xe6d8b5);           // confining beds in sections
inline constexpr Rgb kGridLine = rgb(0xd0d0d0);
inline constexpr Rgb kLayerLine = rgb(0x707070);
inline constexpr Rgb kFrameLine = rgb(0x303030);
inline constexpr Rgb kInk = rgb(0x202020);

// Ten distinct colours (particles by number, zones by code), in this order.
inline constexpr Rgb kCategorical[10] = {rgb(0x4e79a7), rgb(0xf28e2b), rgb(0xe15759), rgb(0x76b7b2), rgb(0x59a14f),
                                         rgb(0xedc948), rgb(0xb07aa1), rgb(0xff9da7), rgb(0x9c755f), rgb(0x79706e)};
Rgb particle_colour(int64_t particle);  // particle 1 is the first colour; colours repeat every ten
Rgb zone_colour(int32_t zone);          // zone 1 is the first colour

// Termination categories (colour-blind safe).
Rgb termination_colour(partrack::Termination t);
const char* termination_label(partrack::Termination t);

// Sequential colours (viridis) at u in [0, 1].
Rgb sequential(double u);

// Colour classes of a value: class c holds edges[c] <= v < edges[c+1] (the last class includes its
// upper edge). Values below the first edge fall in class 0, above the last in the last class.
struct ClassScale {
  std::vector<double> edges;
  bool log = false;
  int classes() const { return static_cast<int>(edges.size()) - 1; }
  int class_of(double v) const;
  Rgb colour(int c) const;
  std::string label(int c) const;  // "0 - 100"; log: "1e+02 - 1e+03", the first "< 1e+01" below
};

// About `target` classes of nice linear steps over [lo, hi], or decades when `log` (hi > 0).
ClassScale make_scale(double lo, double hi, bool log, int target = 8);

// A nice step (1, 2, 2.5 or 5 times a power of ten) near range / target.
double nice_step(double range, int target);
// A number as short as it can be written for an axis label.
std::string axis_number(double v);

}  // namespace gwview
