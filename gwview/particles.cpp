// Pathlines, time-series points and endpoints in a view, and their legend.
#include "gwview/particles.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "gwview/fail.h"

namespace gwview {

using partrack::Termination;

namespace {

// Length of used_category_, which is indexed by termination category without a check, so each
// category value must stay below it.
constexpr size_t kCategories = 6;

// A pathline's start and end position, bit for bit: the endpoint record of the same particle
// holds the same start (x0, y0, local z0) and end (x, y, local z).
std::string ends_key(float x0, float y0, float zl0, float x, float y, float zl) {
  // The key is 24 raw bytes and may hold zero bytes, hence the explicit length. Equality is by
  // bits, so 0.0 and -0.0 give different keys.
  const float v[6] = {x0, y0, zl0, x, y, zl};
  return std::string(reinterpret_cast<const char*>(v), sizeof v);
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// A marker's page position, kept until the lines are stroked so that it can be drawn above them.
struct Marker {
  double x, y;
  Rgb colour;
};

}  // namespace

// Settles what draw() and legend() need later: the time classes, the termination category of each
// pathline and the set of categories that occur. The options, model and store are kept by
// reference and must outlive the painter.
ParticlePainter::ParticlePainter(common::Io& io, const Options& o, const ViewModel& m, const RecordStore& f)
    : o_(o), m_(m), f_(f), used_category_(kCategories, false) {
  const RecordSummary& s = f.summary();
  times_ = make_scale(s.tmin, s.tmax, o.log_time);
  // colour_at() indexes m.zone without a check, so an empty zone array has to stop the run here.
  // Endpoint records carry their own zone and need no main file.
  if (o.colour == ColourBy::Zone && f.kind() != OutputKind::Endpoint && m.zone.empty())
    usage_error(io, "--color zone needs the main data file (--main) for pathlines and time-series points", "plan");
  if (f.kind() == OutputKind::Endpoint)
    f.each([&](const EndpointRecord& r) { used_category_[static_cast<size_t>(partrack::termination_category(r.icode))] = true; });
  if (f.kind() != OutputKind::Pathline) return;
  if (o.endpoints.empty()) {
    // category_ stays empty here, so path_category() answers Unknown for every particle; the
    // legend lists that category only if there are points.
    used_category_[static_cast<size_t>(Termination::Unknown)] = s.count > 0;
    return;
  }
  // Read with TextDigits, so a binary endpoint file is rounded to the digits of the text forms and
  // its keys can match those of a pathline file read the same way. It has its own store unit
  // because f's scratch store is still read below.
  const RecordStore ep(io, m, o.endpoints, OutputKind::None, Values::TextDigits, kStoreUnit2);
  if (ep.kind() != OutputKind::Endpoint)
    fail(io, "'" + o.endpoints + "' is a " + std::string(partrack::output_kind_name(ep.kind())) +
                 " file, not an endpoint file");
  // Records are matched by their positions, not by a particle number. If two records share both
  // ends, the later one wins.
  std::unordered_map<std::string, uint8_t> by_ends;
  ep.each([&](const EndpointRecord& r) {
    by_ends[ends_key(r.x0, r.y0, r.zl0, r.x, r.y, r.zl)] =
        static_cast<uint8_t>(partrack::termination_category(r.icode));
  });
  // Indexed directly by particle number, hence the extra element; slot 0 stays unused because the
  // store rejects numbers below 1.
  category_.assign(static_cast<size_t>(s.max_particle) + 1, static_cast<uint8_t>(Termination::Unknown));
  PathlineRecord first;
  // each_path() reports a particle's first point before its end, so `first` still holds that
  // particle's start when the second callback builds the key.
  f.each_path([&](const PathlineRecord& r, bool is_first) { if (is_first) first = r; },
              [&](const PathlineRecord& last) {
                const auto it = by_ends.find(ends_key(first.x, first.y, first.zl, last.x, last.y, last.zl));
                if (it != by_ends.end()) category_[static_cast<size_t>(last.ip)] = it->second;
                // Runs for unmatched paths too: they keep Unknown, which then appears in the
                // legend.
                used_category_[category_[static_cast<size_t>(last.ip)]] = true;
              });
}

Termination ParticlePainter::path_category(int32_t particle) const {
  if (particle < 0 || static_cast<size_t>(particle) >= category_.size()) return Termination::Unknown;
  return static_cast<Termination>(category_[static_cast<size_t>(particle)]);
}

// t must be an absolute time, because the classes were made from the store's absolute range. For
// endpoints, `particle` is the record number.
Rgb ParticlePainter::colour_at(int32_t particle, int32_t j, int32_t i, int32_t k, double t, Termination cat) const {
  switch (o_.colour) {
    case ColourBy::Time: return times_.colour(times_.class_of(t));
    case ColourBy::Particle: return particle_colour(particle);
    case ColourBy::Zone: return zone_colour(m_.zone[m_.grid.cell(j, i, k)]);
    default: return termination_colour(cat);
  }
}

void ParticlePainter::draw(const Canvas& c, const Project& project) const {
  cairo_t* cr = c.cr();
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (f_.kind() == OutputKind::Pathline) {
    draw_pathlines(c, project);
    return;
  }
  double px, py;
  if (f_.kind() == OutputKind::TimeSeries) {
    f_.each([&](const TimeSeriesRecord& r) {
      // Time-series points have no termination, so colouring by code gives them all the Unknown
      // colour.
      if (project(r.k, r.x, r.y, r.z, px, py)) dot(c, px, py, colour_at(r.ip, r.j, r.i, r.k, std::fabs(r.t), Termination::Unknown));
    });
    return;
  }
  // Endpoints: every start marker, then every end marker above them. In zone colours the zone is
  // the record's own; particles are numbered by record.
  for (int pass = 0; pass < 2; ++pass) {
    // Restarts in each pass, so that the start and end markers of one record get the same number
    // and thus the same colour.
    int64_t n = 0;
    f_.each([&](const EndpointRecord& r) {
      ++n;
      const Termination cat = partrack::termination_category(r.icode);
      Rgb col = o_.colour == ColourBy::Zone ? zone_colour(r.izone)
                                             : colour_at(static_cast<int32_t>(n), r.j, r.i, r.k, std::fabs(r.t), cat);
      if (pass == 0) {
        // Endpoint records hold only local z, so the elevation is worked out from the start cell
        // here and from the end cell in the other pass.
        if (project(r.k0, r.x0, r.y0, m_.elevation(r.j0, r.i0, r.k0, r.zl0), px, py)) open_marker(c, px, py, col);
      } else if (project(r.k, r.x, r.y, m_.elevation(r.j, r.i, r.k, r.zl), px, py)) {
        filled_marker(c, px, py, col);
      }
    });
  }
}

// Builds one cairo path for as long as colour and position carry on, and strokes it when either
// changes. Markers are collected on the way and drawn last, so no line covers them.
void ParticlePainter::draw_pathlines(const Canvas& c, const Project& project) const {
  cairo_t* cr = c.cr();
  c.line_width(kPathWidth);
  bool open = false;
  Rgb run{};
  double lx = 0, ly = 0;
  auto flush = [&] {
    if (!open) return;
    c.colour(run);
    cairo_stroke(cr);
    open = false;
  };
  // A piece of a segment from page (ax, ay) to (bx, by) in colour col.
  auto piece = [&](double ax, double ay, double bx, double by, Rgb col) {
    // The comparison of positions is exact: a piece that does not begin at the very point where
    // the last one ended starts a new path.
    if (!(open && same(col, run) && ax == lx && ay == ly)) {
      flush();
      cairo_move_to(cr, ax, ay);
      open = true;
      run = col;
    }
    cairo_line_to(cr, bx, by);
    lx = bx;
    ly = by;
  };
  std::vector<Marker> starts, ends;
  PathlineRecord prev;
  double px, py;
  f_.each_path(
      [&](const PathlineRecord& r, bool first) {
        if (first) {
          flush();
          prev = r;
          const Termination cat = path_category(r.ip);
          if (project(r.k, r.x, r.y, r.z, px, py)) starts.push_back({px, py, termination_colour(cat)});
          return;
        }
        // The segment lies in the cell of its first point (a face crossing names the cell entered).
        const double t0 = std::fabs(prev.t), t1 = std::fabs(r.t);
        const Termination cat = path_category(r.ip);
        double u0 = 0.0;
        int cls = times_.class_of(t0);
        // Draws the part of the segment between fractions ua and ub, interpolated in model
        // coordinates before projection. Both ends use the layer of the first point. If the view
        // leaves out either end, the open path is stroked and the piece dropped.
        auto emit = [&](double ua, double ub, Rgb col) {
          double ax, ay, bx, by;
          const double xa = prev.x + (r.x - prev.x) * ua, ya = prev.y + (r.y - prev.y) * ua,
                       za = prev.z + (r.z - prev.z) * ua;
          const double xb = prev.x + (r.x - prev.x) * ub, yb = prev.y + (r.y - prev.y) * ub,
                       zb = prev.z + (r.z - prev.z) * ub;
          if (project(prev.k, xa, ya, za, ax, ay) && project(prev.k, xb, yb, zb, bx, by)) {
            piece(ax, ay, bx, by, col);
          } else {
            flush();
          }
        };
        // Equal times would divide by zero below; such a segment takes the single colour of its
        // first point.
        if (o_.colour == ColourBy::Time && t1 != t0) {
          // Split where the time crosses a class edge, so that the colours change at the times
          // they stand for.
          const int c1 = times_.class_of(t1);
          while (cls != c1) {
            const int next = t1 > t0 ? cls + 1 : cls - 1;
            // edges[k] is the lower edge of class k: rising time crosses the edge of the next
            // class, falling time that of the current one. With edges 0, 10, 20, 30 and time going
            // from 5 to 25, the cuts fall at u = 0.25 and 0.75, giving three pieces in classes 0,
            // 1 and 2.
            const double edge = times_.edges[static_cast<size_t>(t1 > t0 ? next : cls)];
            const double u1 = std::clamp((edge - t0) / (t1 - t0), 0.0, 1.0);
            emit(u0, u1, times_.colour(cls));
            u0 = u1;
            cls = next;
          }
          emit(u0, 1.0, times_.colour(cls));
        } else {
          emit(0.0, 1.0, colour_at(r.ip, prev.j, prev.i, prev.k, t0, cat));
        }
        prev = r;
      },
      [&](const PathlineRecord& last) {
        // Strokes this particle's line before the next begins. A path of one point has no line but
        // still gets both markers.
        flush();
        const Termination cat = path_category(last.ip);
        if (project(last.k, last.x, last.y, last.z, px, py)) ends.push_back({px, py, termination_colour(cat)});
      });
  flush();
  for (const Marker& mk : starts) open_marker(c, mk.x, mk.y, mk.colour);
  for (const Marker& mk : ends) filled_marker(c, mk.x, mk.y, mk.colour);
}

void ParticlePainter::legend(std::vector<LegendItem>& items) const {
  const RecordSummary& s = f_.summary();
  const OutputKind kind = f_.kind();
  const std::string n = std::to_string(s.count);
  if (kind == OutputKind::Pathline) {
    items.push_back({LegendItem::Heading, kInk, "Pathlines"});
    items.push_back({LegendItem::Note, kInk, std::to_string(s.particles) + " particles, " + n + " points"});
  } else if (kind == OutputKind::Endpoint) {
    items.push_back({LegendItem::Heading, kInk, "Endpoints"});
    items.push_back({LegendItem::Note, kInk, n + " particles"});
  } else {
    items.push_back({LegendItem::Heading, kInk, "Time-series points"});
    items.push_back({LegendItem::Note, kInk, n + " points"});
  }
  const LegendItem::Kind swatch = kind == OutputKind::Pathline ? LegendItem::Line
                                  : kind == OutputKind::Endpoint ? LegendItem::FilledMarker
                                                                 : LegendItem::Dot;
  switch (o_.colour) {
    case ColourBy::Time:
      items.push_back({LegendItem::Heading, kInk, with_unit("Tracking time", m_.time_unit)});
      for (int k = 0; k < times_.classes(); ++k) items.push_back({swatch, times_.colour(k), times_.label(k)});
      break;
    case ColourBy::Particle: {
      items.push_back({LegendItem::Heading, kInk, kind == OutputKind::Endpoint ? "Record number" : "Particle number"});
      // The labels take the colours to repeat every ten numbers: with 25 particles the first entry
      // reads "1, 11, ...", with 7 there are seven plain numbers.
      const int64_t top = kind == OutputKind::Endpoint ? s.count : s.max_particle;
      for (int64_t p = 1; p <= std::min<int64_t>(10, top); ++p)
        items.push_back({swatch, particle_colour(p), top > 10 ? std::to_string(p) + ", " + std::to_string(p + 10) + ", ..."
                                                              : std::to_string(p)});
      break;
    }
    case ColourBy::Zone:
      items.push_back({LegendItem::Heading, kInk, "Zone"});
      for (int32_t z = 1; z <= 10; ++z)
        items.push_back({swatch, zone_colour(z), std::to_string(z) + (z < 10 ? ", " + std::to_string(z + 10) + ", ..." : ", 20, ...")});
      break;
    // The entries for codes come from the termination list below, which pathlines show under any
    // colouring because their markers use those colours.
    case ColourBy::Code: break;
  }
  if (kind == OutputKind::TimeSeries) return;
  items.push_back({LegendItem::Heading, kInk, o_.colour == ColourBy::Code || kind == OutputKind::Pathline ? "Termination" : "Markers"});
  if (kind == OutputKind::Pathline || o_.colour == ColourBy::Code) {
    for (size_t k = 0; k < kCategories; ++k)
      if (used_category_[k])
        items.push_back({LegendItem::FilledMarker, termination_colour(static_cast<Termination>(k)),
                         termination_label(static_cast<Termination>(k))});
  }
  // These two entries explain the marker shapes, so their colours stand for no class or category.
  items.push_back({LegendItem::OpenMarker, kInk, "start"});
  items.push_back({LegendItem::FilledMarker, rgb(0x808080), "end"});
}

}  // namespace gwview
