// Drawing the particles of a record file in a view (plan or section): pathlines as one path per
// particle and run of one colour, time-series points as dots, endpoints and the ends of
// pathlines as start markers (open circles) and end markers (filled circles), coloured as the
// options say. Also the legend entries that explain the colours.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gwview/canvas.h"
#include "gwview/layout.h"
#include "gwview/model.h"
#include "gwview/options.h"
#include "gwview/records.h"
#include "gwview/scales.h"

namespace gwview {

// Where a point of cell layer K at (x, y, z) lands on the page; false when the view leaves it out.
using Project = std::function<bool(int32_t k, double x, double y, double z, double& px, double& py)>;

class ParticlePainter {
 public:
  // Reads --endpoints (termination categories of pathlines) when given.
  ParticlePainter(common::Io& io, const Options& o, const ViewModel& m, const RecordStore& f);

  void draw(const Canvas& c, const Project& project) const;
  // The legend entries of the colours and markers used.
  void legend(std::vector<LegendItem>& items) const;

 private:
  Rgb colour_at(int32_t particle, int32_t j, int32_t i, int32_t k, double t, partrack::Termination cat) const;
  partrack::Termination path_category(int32_t particle) const;
  void draw_pathlines(const Canvas& c, const Project& project) const;

  const Options& o_;
  const ViewModel& m_;
  const RecordStore& f_;
  ClassScale times_;
  std::vector<uint8_t> category_;  // pathlines: termination category by particle number
  std::vector<bool> used_category_;  // categories that occur
};

}  // namespace gwview
