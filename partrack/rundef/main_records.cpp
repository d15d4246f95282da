// Records 2 to 6 of the main data file: the options line, LAYCON, IBOUND with the zone codes, the
// porosities, and TSTART with the time-step summary.
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/free_record.h"
#include "partrack/input/listing.h"
#include "partrack/input/u2dint.h"
#include "partrack/input/u2drel.h"
#include "partrack/input/ureadi.h"
#include "partrack/input/urword.h"
#include "partrack/model/discharge_mark.h"
#include "partrack/model/time_steps.h"
#include "partrack/prompt/prompt.h"
#include "partrack/rundef/main_data.h"

namespace partrack {

namespace {

// Reads consecutive records from one input unit into the grid, the zone array and the time-step
// table, echoing part of what it reads to the listing. The layer codes must be read before IBOUND,
// because read_ibound uses them, as they were read, to choose the zone of cells whose code is 0.
// The array readers size their targets from the grid dimensions, and read_tstart loops over the
// stress-period table, so both must be filled beforehand. Input that fails a check here is
// reported on the listing and ends the run through common::stop.
constexpr size_t kLineLength = 132;

void free_line(Session& s, std::string_view text) {
  std::string msg;
  fortran::put_free(msg, text);
  listing_line(s.io, s.listing_unit(), msg);
}

}  // namespace

// Keywords are searched for anywhere in the upper-cased line, so their order, case and separators
// do not matter, and other words are ignored.
void read_main_options(Session& s, int32_t in, int32_t nrow, MainDataOptions& opt) {
  std::string line;
  read_free_record(s.io, in, kLineLength, line);
  upcase(line);
  opt.xsection = line.find("XSECTION") != std::string::npos;
  opt.output_format = 0;
  if (line.find("COMPACT") != std::string::npos) opt.output_format = 1;
  // Tested after COMPACT so that BINARY wins when both are given: "COMPACT BINARY" yields 2, and
  // neither word leaves 0.
  if (line.find("BINARY") != std::string::npos) opt.output_format = 2;
  // Cross-section input supplies one NLAY by NCOL array in read_ibound, which has no room for a
  // second row.
  if (opt.xsection && nrow > 1) {
    free_line(s, "<XSECTION> WAS SPECIFIED FOR A MODEL WITH MORE THAN 1 ROW. STOP.");
    common::stop(common::kExitError);
  }
}

// Keeps two versions of the codes: laycon_read holds them as read, while g.LAYCON holds just 0 or
// 3. Both agree on which layers are 0.
void read_laycon(Session& s, int32_t in, GridModel& g, std::vector<int32_t>& laycon_read) {
  const int32_t iout = s.listing_unit();
  laycon_read.assign(static_cast<size_t>(g.NLAY), 0);
  ureadi(s.io, laycon_read.data(), g.NLAY, in, iout);
  listing_line(s.io, iout, "  ");
  free_line(s, "LAYCON (LAYER TYPE CODES):");
  std::string line;
  for (size_t k = 0; k < laycon_read.size(); ++k) {
    fortran::put_i(line, laycon_read[k], 3);
    // A line is written after 25 codes, and the second test writes the remainder: 30 layers give
    // lines of 25 and 5 codes, and 50 layers give two full lines with no empty one after them.
    if (k % 25 == 24 || k + 1 == laycon_read.size()) {
      listing_line(s.io, iout, line);
      line.clear();
    }
  }
  g.LAYCON.resize(laycon_read.size());
  // Codes 1, 0, 2 become 3, 0, 3.
  for (size_t k = 0; k < laycon_read.size(); ++k) g.LAYCON[k] = laycon_read[k] != 0 ? 3 : 0;
}

// Splits each code read into its sign, kept in IBOUND as -1, 0 or 1, and its magnitude, kept in
// zone.
void read_ibound(Session& s, int32_t in, bool xsection, const std::vector<int32_t>& laycon_read, GridModel& g,
                 std::vector<int32_t>& zone) {
  const int32_t iout = s.listing_unit();
  const size_t layer = static_cast<size_t>(g.NCOL) * static_cast<size_t>(g.NROW);
  g.IBOUND.assign(g.cells(), 0);
  zone.assign(g.cells(), 0);
  if (xsection) {
    // One NLAY x NCOL array: with a single row it is the whole grid in storage order.
    u2dint(s.io, std::span<int32_t>(g.IBOUND).first(static_cast<size_t>(g.NCOL) * static_cast<size_t>(g.NLAY)),
           "IBOUND", g.NLAY, g.NCOL, -1, in, iout);
  } else {
    // Layers lie one after another, so with 10 columns and 5 rows layer 3 starts at index 100.
    for (int32_t k = 1; k <= g.NLAY; ++k)
      u2dint(s.io, std::span<int32_t>(g.IBOUND).subspan(layer * static_cast<size_t>(k - 1), layer), "IBOUND", g.NROW,
             g.NCOL, k, in, iout);
  }
  // This check has to run before the split below, which reduces IBOUND to its sign and so loses
  // the magnitude.
  for (int32_t v : g.IBOUND) {
    // A code at or above the mark in magnitude could not be told from a marked one.
    if (discharge_marked(v)) {
      free_line(s, "VELTRAK requires the absolute value of IBOUND to be < 1000");
      free_line(s, "Stop.");
      common::stop(common::kExitError);
    }
  }
  // A code of -7 becomes IBOUND -1 with zone 7, and 12 becomes IBOUND 1 with zone 12.
  for (size_t c = 0; c < g.IBOUND.size(); ++c) {
    const int32_t v = g.IBOUND[c];
    if (v < 0) {
      g.IBOUND[c] = -1;
      zone[c] = -v;
    } else if (v > 0) {
      g.IBOUND[c] = 1;
      zone[c] = v;
    } else {
      // c / layer is the zero-based layer index. An inactive cell gets zone 1 in a layer of
      // nonzero type, which lets the dialogue's zone changes reach it; zone 0 shuts them out.
      zone[c] = laycon_read[c / layer] != 0 ? 1 : 0;
    }
  }
}

void read_porosity(Session& s, int32_t in, GridModel& g) {
  const int32_t iout = s.listing_unit();
  const size_t layer = static_cast<size_t>(g.NCOL) * static_cast<size_t>(g.NROW);
  // The confining beds' porosities follow those of all layers: with NLAY = 3, bed 1 occupies the
  // fourth block.
  g.POROSITY.assign(layer * static_cast<size_t>(g.NLAY + g.NCBD), 0.0f);
  std::span<float> por(g.POROSITY);
  for (int32_t k = 1; k <= g.NLAY; ++k) {
    u2drel(s.io, por.subspan(layer * static_cast<size_t>(k - 1), layer), "POROSITY", g.NROW, g.NCOL, k, in, iout);
    // An empty CBINDEX means no beds. A bed's array is read directly after that of the layer above
    // it, so the input must alternate in the same way.
    const int32_t c = g.CBINDEX.empty() ? 0 : g.CBINDEX[static_cast<size_t>(k - 1)];
    if (c > 0 && c <= g.NCBD)
      u2drel(s.io, por.subspan(layer * static_cast<size_t>(g.NLAY + c - 1), layer), "CONFINING BED POROSITY", g.NROW,
             g.NCOL, k, in, iout);
  }
}

void read_tstart(Session& s, int32_t in, TimeStepTable& t) {
  const int32_t iout = s.listing_unit();
  std::string line;
  read_free_record(s.io, in, kLineLength, line);
  int icol = 1, istart = 0, istop = 0;
  int32_t n = 0;
  float r = 0.0f;
  urword(s.io, line, icol, istart, istop, kReal, n, r, iout, in);
  t.TSTART = r;
  listing_line(s.io, iout, "");
  std::string msg = " TIME AT BEGINNING OF SIMULATION = ";
  fortran::put_e(msg, t.TSTART, 14, 6);
  listing_line(s.io, iout, msg);
  free_line(s, "TIME STEP SUMMARY:");
  // The sum runs on across stress periods: from TSTART 0, steps of 10 and 20 end at 10 and 30.
  float time = t.TSTART;
  for (int32_t p = 1; p <= t.NPER; ++p) {
    const size_t q = static_cast<size_t>(p - 1);
    PeriodSteps steps(t.PERIODLEN[q], t.NSTEP[q], t.TSMULT[q]);
    for (int64_t step = 1; step <= t.NSTEP[q]; ++step) {  // 64 bits: NSTEP may be INT32_MAX
      const float delt = steps.length(step);
      time += delt;
      msg = " PERIOD";
      fortran::put_i(msg, p, 4);
      msg += " STEP";
      fortran::put_i(msg, step, 4);
      msg += ": DELT =";
      fortran::put_e(msg, delt, 14, 6);
      msg += " TIME AT END OF STEP =";
      fortran::put_e(msg, time, 14, 6);
      listing_line(s.io, iout, msg);
    }
  }
  listing_line(s.io, iout, "");
}

}  // namespace partrack
