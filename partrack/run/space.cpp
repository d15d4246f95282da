// space: the master work array's layout, the particle maximum and its messages.
#include "partrack/run/space.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/flowdata/dis.h"
#include "partrack/input/listing.h"

namespace partrack {

// Closed form of the sum that space builds term by term from its 23 sizes, so a change to one
// needs the same change in the other. The dimensions are widened first so that the products are
// formed in 64 bits. For a grid of 1 x 1 x 1 with no confining bed and one period both give 26.
int64_t fixed_length(int32_t ncol, int32_t nrow, int32_t nlay, int32_t ncbd, int32_t nper) {
  const int64_t c = ncol, r = nrow, l = nlay;
  const int64_t ncell = c * r * l;
  return 12 * ncell + r * l + c * l + r * c * (1 + l + ncbd) + 2 * (c + r + l) + 4 * static_cast<int64_t>(nper);
}

void space(Session& s, int64_t lena, int32_t default_particles, WorkLayout& w) {
  const int32_t iout = s.listing_unit();
  const int32_t indis = std::abs(s.registry.unit_of("DIS"));
  int32_t ncbd2 = 0;
  dis2al(s.io, indis, iout, w.LAYCBD, w.NCBD, ncbd2, w.NCOL, w.NROW, w.NLAY, w.NPER);

  const int32_t in = s.registry.main_unit;
  if (in <= 0 || !s.io.units.is_open(in)) {
    const char* msg = " A MAIN DATA FILE MUST BE NAMED IN THE NAME FILE (TYPE \"MAIN\"). STOP.";
    s.io.con.line(msg);
    listing_line(s.io, iout, msg);
    common::stop(common::kExitError);
  }
  w.record1.max_particles = default_particles;
  read_main_record1(s, in, w.record1);

  // The fixed arrays, in the order of the layout.
  const int64_t c = w.NCOL, r = w.NROW, l = w.NLAY, ncell = c * r * l;
  // Position n here fills first[n], so the order is part of the layout. The face arrays come
  // first, each with one extra plane along its own direction.
  const int64_t sizes[23] = {(c + 1) * r * l, c * (r + 1) * l, c * r * (l + 1), r * c * (l + w.NCBD), ncell, ncell,
                             c, c, r, r, ncell, ncell, ncell, ncell, l, l, ncell, ncell, ncell,
                             w.NPER, w.NPER, w.NPER, w.NPER};
  // Indices are 1-based: next is the first free word, hence the words used so far are next - 1.
  int64_t next = 1;
  for (int a = 0; a < 23; ++a) {
    w.first[static_cast<size_t>(a)] = next;
    next += sizes[a];
  }
  w.fixed_length = next - 1;

  // A particle takes one word in each of nine arrays. With lena 1000 and 26 fixed words, 974 / 9
  // gives 108 particles and 998 words used. Fixed arrays longer than lena give zero or less, which
  // the test below stops.
  const int64_t room = (lena - w.fixed_length) / 9;
  // A maximum of zero or less in record 1 means the default.
  const int64_t limit = w.record1.max_particles > 0 ? w.record1.max_particles : default_particles;
  const int64_t maxp = std::min(room, limit);
  if (maxp < 1) {
    std::string lines[3];
    fortran::put_free(lines[0], std::string_view("THE MAXIMUM SIZE OF THE MASTER ARRAY MUST BE INCREASED."));
    fortran::put_free(lines[1], std::string_view("REDIMENSION THE MASTER ARRAY:  A(LENA)"));
    lines[2] = " WITH   LENA =";
    fortran::put_i(lines[2], w.fixed_length, 8);
    lines[2] += " + 9 X (NUMBER OF PARTICLES)";
    for (const std::string& line : lines) {
      // The silent flag holds back only the console copy.
      if (s.registry.silent == 0) s.io.con.line(line);
      listing_line(s.io, iout, line);
    }
    common::stop(common::kExitError);
  }
  w.max_particles = static_cast<int32_t>(maxp);
  // The count of nine must agree with the divisor used for room, or the layout could run past
  // lena.
  for (int a = 0; a < 9; ++a) {
    w.first[static_cast<size_t>(23 + a)] = next;
    next += maxp;
  }
  w.words_used = next - 1;

  if (s.registry.batch == 0) {
    std::string line = " THE MAXIMUM NUMBER OF PARTICLES FOR THIS RUN IS ";
    fortran::put_i(line, w.max_particles, 8);
    s.io.con.line(line);
  }
  std::string line = " MAXIMUM NUMBER OF PARTICLES IS ";
  fortran::put_i(line, w.max_particles, 8);
  listing_line(s.io, iout, line);
  line.clear();
  fortran::put_i(line, w.words_used, 8);
  line += " ELEMENTS OUT OF ";
  fortran::put_i(line, lena, 8);
  line += " USED IN THE \"A\" ARRAY";
  listing_line(s.io, iout, line);
}

}  // namespace partrack
