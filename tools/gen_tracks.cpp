// gen_tracks DIS DIR BASE [full|compact|binary] [particles] [min points] [steps]: writes
// synthetic endpoint, pathline and time-series files on the grid of DIS with partrack's writers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "partrack/tracking/output_form.h"
#include "tools/tracks/tracks.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: gen_tracks DIS DIR BASE [full|compact|binary] [particles] [min points] [steps]\n");
    return 2;
  }
  partrack::GridModel g;
  std::string error;
  if (!tracks::read_grid(argv[1], g, error)) {
    std::fprintf(stderr, "gen_tracks: %s\n", error.c_str());
    return 1;
  }
  const std::string form = argc > 4 ? argv[4] : "full";
  tracks::TrackRecipe s;
  if (argc > 5) s.particles = std::atoi(argv[5]);
  if (argc > 6) s.min_points = std::atoi(argv[6]);
  if (argc > 7) s.steps = std::atoi(argv[7]);
  const int32_t f = form == "compact" ? partrack::kFormCompact : form == "binary" ? partrack::kFormBinary : partrack::kFormFull;
  tracks::write_tracks(g, s, f, argv[2], argv[3]);
  return 0;
}
