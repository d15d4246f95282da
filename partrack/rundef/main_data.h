// The records of the main data file: record 1 (read at start-up sizing: size limit, inactive and
// dry heads, particle limit, recharge and ET top-face options), the options line, LAYCON, IBOUND
// with the zone codes, the porosities and TSTART with the time-step summary, each with its checks
// and listing lines.
#pragma once

#include <cstdint>
#include <vector>

#include "partrack/model/grid_model.h"
#include "partrack/rundef/session.h"

namespace partrack {

struct MainDataRecord1 {
  int64_t MAXSIZ = 15'000'000;    // size limit of the composite budget file in bytes
  float HNOFLO = 0.0f;            // head the flow model writes for inactive cells
  float HDRY = 0.0f;              // head the flow model writes for dry cells
  int32_t max_particles = 500'000;
  int32_t IRCHTP = 0, IEVTTP = 0; // recharge / ET top-face options, 0 or 1
};

// Record 1 from unit `in`; its IRCHTP / IEVTTP line goes to the listing. HDRY must be given.
void read_main_record1(Session& s, int32_t in, MainDataRecord1& rec);

struct MainDataOptions {
  bool xsection = false;     // IBOUND is one NLAY x NCOL cross-section array
  int32_t output_format = 0; // 0 full, 1 compact ("COMPACT"), 2 unformatted ("BINARY", which wins)
};

// Record 2, the options line; "XSECTION" needs a one-row grid.
void read_main_options(Session& s, int32_t in, int32_t nrow, MainDataOptions& opt);

// Record 3: LAYCON, listed as read, then every non-zero code made 3. `laycon_read` keeps the
// codes as read (the zone rule of record 4 uses them).
void read_laycon(Session& s, int32_t in, GridModel& g, std::vector<int32_t>& laycon_read);

// Record 4: IBOUND (per layer, or one cross-section array), checked (every code below the
// discharge mark), normalized to -1 / 0 / 1, and the zone codes (-v, v, or for v = 0 the zone 1
// in layers whose LAYCON as read is non-zero, else 0).
void read_ibound(Session& s, int32_t in, bool xsection, const std::vector<int32_t>& laycon_read, GridModel& g,
                 std::vector<int32_t>& zone);

// Record 5: the porosity of every layer, each followed by that of the confining bed below it.
void read_porosity(Session& s, int32_t in, GridModel& g);

// Record 6 (transient models): TSTART, listed, then the time-step summary.
void read_tstart(Session& s, int32_t in, TimeStepTable& t);

// The grid-size lines of the listing (columns, rows, layers, confining beds, grid type code 0).
void list_grid_size(Session& s, const GridModel& g);

// A steady-state model runs one stress period; a transient model without stress periods stops.
void check_stress_periods(Session& s, TimeStepTable& t);

}  // namespace partrack
