// Generated starting locations: the particles of one rectangular subregion of the grid, placed
// on a regular pattern inside the cells (voldiv) or on chosen cell faces (facdiv), for one or many
// release times (genpar), each with its start record and, when asked, its saved line.
#pragma once

#include <array>
#include <cstdint>

#include "common/io.h"
#include "partrack/model/cell_flow_set.h"
#include "partrack/model/grid_model.h"
#include "partrack/tracking/particle_state.h"
#include "partrack/tracking/release_step.h"

namespace partrack {

// One subregion as the dialogue gives it.
struct Subregion {
  // Cell bounds, inclusive. Cells outside the grid are passed over (never read), so a minimum
  // below 1 acts as 1 and a maximum beyond the grid as the grid's last cell.
  int32_t J1 = 1, J2 = 1, I1 = 1, I2 = 1, K1 = 1, K2 = 1;
  // 1: each (J, I) column takes the first layer from the top whose head is neither the
  // inactive-cell head nor HDRY, instead of K1..K2 (the dialogue sets it for a layer given as 0).
  int32_t uppermost = 0;
  int32_t placement = 0;          // 0 inside the cell volume, otherwise on the selected faces
  int32_t NX = 1, NY = 1, NZ = 1;  // particles along x, y and z inside a cell
  std::array<int32_t, 6> face{};   // face 1..6 selected when non-zero
  // Particles along the two running coordinates of each face: faces 1, 2 (NY, NZ); faces 3, 4
  // (NX, NZ); faces 5, 6 (NX, NY).
  std::array<std::array<int32_t, 2>, 6> face_counts{};
};

// The release times of a subregion: release m = 1 .. additional+1 at first + (m-1)*interval,
// held at `last` when it would pass it (and last >= first); a release at or after `limit` is
// skipped.
struct ReleaseSchedule {
  int32_t additional = 0;  // number of additional releases
  float first = 0.0f;      // first release time (tracking time)
  float last = 0.0f;       // last release time
  float interval = 0.0f;
  float limit = 1.0E+30f;  // no particle is released at or after this tracking time (the stop time)
};

// What genpar needs of the run besides the subregion, the grid and the flow data.
struct GenparSettings {
  float reference_time = 0.0f;  // release time + reference time is the simulation time of a release
  int32_t constant_head = 0;    // 1: particles may be placed in constant-head cells (IBOUND < 0)
  float HNOFLO = 0.0f;          // head of inactive cells
  int32_t save_unit = 0;        // > 0: every particle's starting-locations line goes to this unit
  int32_t work_unit = kWorkFileUnit;
  int32_t listing_unit = 97;
  bool batch = false;           // no console message when the particle maximum is exceeded
};

// The particle maximum exceeded while generating: the console message in interactive mode, the
// listing file always, then the stop.
[[noreturn]] void particle_maximum_exceeded(common::Io& io, int32_t listing_unit, bool batch);

// Appends NX*NY*NZ particles to `ps` in cell (J, I, K) at the local coordinates
// ((a-0.5)/NX, (b-0.5)/NY, (c-0.5)/NZ), c outermost, then b, then a; X and Y hold the local
// values (genpar makes them global). Passing the particle maximum stops the run.
void voldiv(common::Io& io, int32_t J, int32_t I, int32_t K, ParticleState& ps, int32_t NX, int32_t NY, int32_t NZ,
            int32_t listing_unit, bool batch);

// Appends N1*N2 particles on face `face` (1..6) of cell (J, I, K): u = (a-0.5)/N1 (outer),
// v = (b-0.5)/N2 (inner); faces 1/2 at local x 0.0001/0.9999 with (y, z) = (u, v), faces 3/4 at
// local y 0.0001/0.9999 with (x, z) = (u, v), faces 5/6 at local z 0.0001/0.9999 with
// (x, y) = (u, v). Passing the particle maximum stops the run.
void facdiv(common::Io& io, int32_t J, int32_t I, int32_t K, ParticleState& ps, int32_t face, int32_t N1, int32_t N2,
            int32_t listing_unit, bool batch);

// The particles of one subregion for every release of the schedule, appended to `ps` with their
// start records on the work file (and their lines on the save unit). The placement checks read
// f.HEAD and f.IBOUND; in a transient run each release's step is loaded into `f` through
// `loader` when it differs from the previous release's (a release in no time step is skipped).
// In a steady-state run only the first release not skipped (release 1) is placed; the later
// releases copy its particles (cell and position) to new particle numbers.
void genpar(common::Io& io, const Subregion& sub, const ReleaseSchedule& rel, const GenparSettings& set,
            const GridModel& g, const TimeStepTable& t, CellFlowSet& f, StepLoader* loader, ParticleState& ps);

}  // namespace partrack
