// getijk: a starting location checked against the grid and converted. x and y are handled alike
// (x along the columns, y along the rows from row NROW up), each by one Axis, then z; the cell's
// head must not be a dry or inactive mark, with a second chance for a found value that lies
// exactly on a face shared with a neighbouring cell.
#include "partrack/tracking/getijk.h"

namespace partrack {

namespace {

// One horizontal axis of the grid: cell n (1-based) spans low(n) .. high(n).
struct Axis {
  const std::vector<float>& edge;
  int32_t n;
  bool rows;  // y: edges fall toward row n, and the low edge of row i is YEDGE(i+1)
  float low(int32_t c) const {
    if (rows) return c < n ? edge[static_cast<size_t>(c)] : 0.0f;
    return c > 1 ? edge[static_cast<size_t>(c - 2)] : 0.0f;
  }
  float high(int32_t c) const { return edge[static_cast<size_t>(c - 1)]; }
  float outer() const { return rows ? edge[0] : edge[static_cast<size_t>(n - 1)]; }
  // The cell a global value falls in: the first column with v <= XEDGE(J); for rows the first
  // from row NROW toward row 1 with v <= YEDGE(I).
  int32_t find(float v) const {
    if (rows) {
      for (int32_t c = n; c >= 1; --c)
        if (v <= high(c)) return c;
    } else {
      for (int32_t c = 1; c <= n; ++c)
        if (v <= high(c)) return c;
    }
    return 0;
  }
  // A global value moved just inside cell c when it lies on or beyond an edge.
  float inside(float v, int32_t c) const {
    const float L = low(c), R = high(c);
    if (v <= L) return 0.999f * L + 0.001f * R;
    if (v >= R) return 0.001f * L + 0.999f * R;
    return v;
  }
};

// Converts one horizontal value. Modes 0 and 1 check and convert at once; mode 2 finds the
// cell and leaves the value to be moved inside the cell finally taken. False rejects.
bool convert(const Axis& a, int32_t mode, int32_t& c, float& v) {
  if (mode == kModeLocal || mode == kModeGlobal) {
    if (c < 1 || c > a.n) return false;
    const float L = a.low(c), R = a.high(c);
    if (mode == kModeLocal) {
      if (v != v) return false;
      if (v <= 0.0f) {
        v = 0.999f * L + 0.001f * R;
      } else if (v >= 1.0f) {
        v = 0.001f * L + 0.999f * R;
      } else {
        v = (1.0f - v) * L + v * R;
      }
      return true;
    }
    if (!(v >= 0.99999f * L && v <= 1.00001f * R)) return false;
    v = a.inside(v, c);
    return true;
  }
  if (mode == kModeFind) {
    if (!(v >= 0.0f && v <= a.outer())) return false;
    c = a.find(v);
    return c != 0;
  }
  return false;
}

}  // namespace

bool getijk(Location& loc, const GridModel& g, const std::vector<float>& HEAD, float HNOFLO) {
  if (g.NCOL < 1 || g.NROW < 1 || g.NLAY < 1 || HEAD.size() < g.cells() ||
      g.XEDGE.size() < static_cast<size_t>(g.NCOL) || g.YEDGE.size() < static_cast<size_t>(g.NROW))
    return false;
  const Axis ax{g.XEDGE, g.NCOL, false}, ay{g.YEDGE, g.NROW, true};
  if (!convert(ax, loc.mode[0], loc.J, loc.x) || !convert(ay, loc.mode[1], loc.I, loc.y)) return false;

  if (loc.mode[2] != kModeLocal || loc.K < 1 || loc.K > g.NLAY || loc.z != loc.z) return false;
  if (loc.z >= 1.0f) {
    loc.z = 0.999f;
  } else if (loc.z == 0.0f) {
    loc.z = 0.001f;
  } else if (loc.z <= -1.0f) {
    loc.z = -0.999f;
  }

  auto head = [&](int32_t j, int32_t i) { return HEAD[g.cell(j, i, loc.K)]; };
  auto wet = [&](float h) { return h != g.HDRY && h != HNOFLO; };
  if (!wet(head(loc.J, loc.I))) {
    // A found value exactly on a face shared with the neighbour beyond it may belong to that
    // neighbour: the first of the four cells around the face that is active (head neither the
    // inactive mark nor 0) is taken, and must then be wet.
    const bool x_face = loc.mode[0] == kModeFind && loc.J < g.NCOL && loc.x == ax.high(loc.J);
    const bool y_face = loc.mode[1] == kModeFind && loc.I > 1 && loc.y == ay.high(loc.I);
    if (!x_face && !y_face) return false;
    const int32_t tries[4][2] = {{0, 0}, {0, -1}, {1, 0}, {1, -1}};
    bool taken = false;
    for (const auto& d : tries) {
      if ((d[0] != 0 && !x_face) || (d[1] != 0 && !y_face)) continue;
      const float h = head(loc.J + d[0], loc.I + d[1]);
      if (h != HNOFLO && h != 0.0f) {
        loc.J += d[0];
        loc.I += d[1];
        taken = true;
        break;
      }
    }
    if (!taken || !wet(head(loc.J, loc.I))) return false;
  }
  if (loc.mode[0] == kModeFind) loc.x = ax.inside(loc.x, loc.J);
  if (loc.mode[1] == kModeFind) loc.y = ay.inside(loc.y, loc.I);
  return true;
}

}  // namespace partrack
