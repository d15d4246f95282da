// The generated starting locations of the tracking dialogue: whether constant-head cells take
// particles, single or multiple releases, then for each subregion its extent, the placement in
// the cells or on their faces, the release times, and the particles made by genpar.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/fortran_format.h"
#include "partrack/input/urword.h"
#include "partrack/prompt/prompt.h"
#include "partrack/prompt/questions.h"
#include "partrack/rundef/tracking_dialogue.h"
#include "partrack/tracking/genpar.h"

namespace partrack {

namespace {

constexpr size_t kFaceLineLength = 78;

// The faces named on one answer line: its words read as integers up to the first blank word;
// each of 1 to 6 selects that face, other numbers are passed over. A word that is not a number
// stops the run with the word reader's message (on the console at the keyboard, else in the
// listing file).
void read_faces(Session& s, std::string line, Subregion& sub) {
  line.resize(kFaceLineLength + 1, ' ');  // the word reader keeps the last column blank
  const int blank = static_cast<int>(line.size());
  const int iout = s.batch() ? s.listing_unit() : 0;
  int icol = 1, istart = 0, istop = 0;
  for (;;) {
    int32_t n = 0;
    float r = 0.0f;
    urword(s.io, line, icol, istart, istop, kInteger, n, r, iout, 0);
    if (istart == blank) break;
    if (n >= 1 && n <= 6) sub.face[static_cast<size_t>(n - 1)] = 1;
  }
}

void ask_placement(Session& s, Subregion& sub) {
  sub.placement = ask_choice(s,
                             {"WHERE SHOULD THE PARTICLES BE LOCATED ?", "  1 = WITHIN A CELL",
                              "  2 = ON ONE OR MORE OF THE CELL FACES"},
                             1, 2, "2.1.15") == 1
                      ? 0
                      : 1;
  if (sub.placement == 0) {
    int32_t n[3] = {};
    ask_integers(s, {"ENTER A 3-D ARRAY OF PARTICLES: NX  NY  NZ"}, 3, n, "2.1.16");
    sub.NX = n[0] == 0 ? 1 : n[0];
    sub.NY = n[1] == 0 ? 1 : n[1];
    sub.NZ = n[2] == 0 ? 1 : n[2];
    return;
  }
  show_prompts(s, {"WHAT CELL FACES DO YOU WANT TO PLACE PARTICLES ON ?",
                   "  (ENTER ALL THE FACE NUMBERS ON A SINGLE LINE)"});
  std::string line;
  getstr(s, line, kFaceLineLength, 0, "2.1.47");
  read_faces(s, line, sub);
  static constexpr std::string_view kFacePrompt[6] = {
      "ENTER A 2-D ARRAY OF PARTICLES FOR FACE 1:  NY  NZ", "ENTER A 2-D ARRAY OF PARTICLES FOR FACE 2:  NY  NZ",
      "ENTER A 2-D ARRAY OF PARTICLES FOR FACE 3:  NX  NZ", "ENTER A 2-D ARRAY OF PARTICLES FOR FACE 4:  NX  NZ",
      "ENTER A 2-D ARRAY OF PARTICLES FOR FACE 5:  NX  NY", "ENTER A 2-D ARRAY OF PARTICLES FOR FACE 6:  NX  NY"};
  static constexpr std::string_view kFaceLabel[6] = {"2.1.17", "2.1.18", "2.1.19", "2.1.20", "2.1.21", "2.1.22"};
  for (size_t f = 0; f < 6; ++f)
    if (sub.face[f] != 0) ask_integers(s, {kFacePrompt[f]}, 2, sub.face_counts[f].data(), kFaceLabel[f]);
}

// The release period of a subregion with multiple releases. The number of additional releases is
// the whole number of intervals between the first and the last release time (the fraction is
// dropped). A count beyond what an integer holds is held one below the largest integer, so that
// the number of releases still fits one.
void ask_release_period(Session& s, ReleaseSchedule& rel) {
  float v[4] = {};
  ask_reals(s,
            {"SPECIFY THE TIME PERIOD FOR RELEASING PARTICLES:",
             "  INITIAL TIME, FINAL TIME, RELEASE INTERVAL, & TIME CONVERSION FACTOR"},
            4, v, "2.1.53A");
  rel.first = v[0] * v[3];
  rel.last = v[1] * v[3];
  rel.interval = v[2] * v[3];
  rel.additional = 0;
  if (rel.last < rel.first) {
    rel.first = rel.last = rel.interval = 0.0f;
    return;
  }
  if (!(rel.interval > 0.0f)) {
    rel.interval = 0.0f;
    return;
  }
  const float n = std::floor((rel.last - rel.first) / rel.interval);
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max() - 1;
  if (std::isnan(n)) return;
  rel.additional = n <= 2147483520.0f ? static_cast<int32_t>(n) : kMost;  // the largest float below 2^31
}

}  // namespace

void ask_generated_locations(Session& s, RunData& run, StepLoader* loader) {
  const TrackingOptions& opt = run.options;
  show_prompt(s, " STARTING LOCATIONS WILL BE GENERATED FOR 3-D SUBREGIONS.");
  show_prompt(s, "");
  GenparSettings set;
  set.constant_head = ask_yes(s, "SHOULD PARTICLES BE PLACED IN CONSTANT HEAD CELLS ?", "2.1.46") ? 1 : 0;
  int32_t multiple = 0;
  if (opt.direction == 0)
    multiple = ask_choice(s,
                          {"SELECT AN OPTION FOR RELEASING PARTICLES:", "  1 = SINGLE, INSTANTANEOUS RELEASE",
                           "  2 = MULTIPLE RELEASE TIMES"},
                          1, 2, "2.1.14A") -
               1;
  set.reference_time = opt.reference_time;
  set.HNOFLO = run.record1.HNOFLO;
  const int32_t save_unit = s.registry.deferred_unit[UnitRegistry::kLocations];
  set.save_unit = opt.store_locations != 0 ? save_unit : 0;
  set.listing_unit = s.listing_unit();
  set.batch = s.batch();
  for (int32_t n = 1;; ++n) {
    std::string head = " ENTER DATA FOR SUBREGION ";
    fortran::put_i(head, n, 2);
    head += " :";
    show_prompts(s, {head, ""});
    Subregion sub;
    int32_t b[6] = {};
    ask_subregion_bounds(s, run.grid, "2.1.14", b);
    if (b[4] == 0) {
      // Layer 0: each column of cells starts in its uppermost active layer.
      b[4] = b[5] = 1;
      sub.uppermost = 1;
    }
    sub.J1 = b[0];
    sub.J2 = b[1];
    sub.I1 = b[2];
    sub.I2 = b[3];
    sub.K1 = b[4];
    sub.K2 = b[5];
    ask_placement(s, sub);
    ReleaseSchedule rel;
    rel.limit = opt.stop_time;
    if (multiple != 0) ask_release_period(s, rel);
    genpar(s.io, sub, rel, set, run.grid, run.steps, run.cells, loader, run.particles);
    std::string used = " ";
    fortran::put_i(used, run.particles.count(), 6);
    used += " PARTICLES USED OUT OF ";
    fortran::put_i(used, run.particles.maximum, 6);
    used += " MAXIMUM";
    show_prompt(s, used);
    if (!ask_yes(s, "DO YOU WANT TO SPECIFY ANOTHER SUBREGION ?", "2.1.53")) break;
  }
  if (set.save_unit != 0) s.io.units.close(set.save_unit);
}

}  // namespace partrack
