// dis2al and dis2rp: the discretization file, with its listing echo and its checks.
#include "partrack/flowdata/dis.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/array_input.h"
#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/input_error.h"
#include "partrack/input/u1drel.h"
#include "partrack/input/u2drel.h"
#include "partrack/input/urdcom.h"
#include "partrack/input/ureadi.h"
#include "partrack/input/urword.h"
#include "partrack/model/edges.h"

namespace partrack {

namespace {

constexpr size_t kLineLength = 200;  // 199 usable characters; urword reserves the last

void out(common::Io& io, int32_t iout, std::string_view text) { common::listing_line(io, iout, text); }

// Writes the lines in order, an empty one included, then stops the run. Because it does not
// return, callers need no error path: dis2rp relies on this to leave ss set on every path that
// goes on.
[[noreturn]] void fatal(common::Io& io, int32_t iout, std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) out(io, iout, l);
  common::stop(common::kExitError);
}

// An unlisted code is not an error; it is echoed as undefined and the run goes on.
const char* time_unit_text(int32_t itmuni) {
  switch (itmuni) {
    case 1: return " MODEL TIME UNIT IS SECONDS";
    case 2: return " MODEL TIME UNIT IS MINUTES";
    case 3: return " MODEL TIME UNIT IS HOURS";
    case 4: return " MODEL TIME UNIT IS DAYS";
    case 5: return " MODEL TIME UNIT IS YEARS";
    default: return " MODEL TIME UNIT IS UNDEFINED";
  }
}

const char* length_unit_text(int32_t lenuni) {
  switch (lenuni) {
    case 1: return " MODEL LENGTH UNIT IS FEET";
    case 2: return " MODEL LENGTH UNIT IS METERS";
    case 3: return " MODEL LENGTH UNIT IS CENTIMETERS";
    default: return " MODEL LENGTH UNIT IS UNDEFINED";
  }
}

// The dimensions must describe a grid at all, and one that could ever be held in memory.
void check_dimensions(common::Io& io, int32_t iout, int32_t ncol, int32_t nrow, int32_t nlay, int32_t nper) {
  // Each factor is at most 2^31, so the product of two fits; the third only when the two are
  // within the limit.
  const bool positive = ncol >= 1 && nrow >= 1 && nlay >= 1;
  // A zero or negative dimension leaves the product at 0, since the sign test alone already
  // rejects the grid. Without that test two negative dimensions would multiply to a plausible
  // positive size.
  const int64_t layer = positive ? static_cast<int64_t>(ncol) * nrow : 0;
  if (!positive || layer > kMaxGridCells || layer * nlay > kMaxGridCells) {
    std::string msg = " INVALID GRID DIMENSIONS IN DISCRETIZATION FILE:";
    fortran::put_i(msg, nlay, 11);
    msg += " LAYERS";
    fortran::put_i(msg, nrow, 11);
    msg += " ROWS";
    fortran::put_i(msg, ncol, 11);
    msg += " COLUMNS";
    fatal(io, iout,
          {"", msg, " EACH MUST BE AT LEAST 1 AND THE GRID MAY HOLD AT MOST 50000000 CELLS -- STOP EXECUTION"});
  }
  if (nper < 0) {
    std::string msg = " INVALID NUMBER OF STRESS PERIODS IN DISCRETIZATION FILE:";
    fortran::put_i(msg, nper, 11);
    fatal(io, iout, {"", msg, " IT MUST NOT BE NEGATIVE -- STOP EXECUTION"});
  }
}

}  // namespace

// Reads the sizes and the confining bed flags, which the caller needs to allocate the arrays for
// dis2rp. It leaves the unit just behind the flags, where dis2rp goes on reading, so the two calls
// must come in this order with no other read of the unit between them.
void dis2al(common::Io& io, int32_t indis, int32_t iout, std::vector<int32_t>& LAYCBD, int32_t& NCBD,
            int32_t& NCBD2, int32_t& NCOL, int32_t& NROW, int32_t& NLAY, int32_t& NPER) {
  if (indis <= 0) fatal(io, iout, {" DIS file must be specified for AQUIVEX to run"});
  std::string msg = " DISCRETIZATION INPUT DATA READ FROM UNIT";
  fortran::put_i(msg, indis, 3);
  out(io, iout, "");
  out(io, iout, msg);

  std::string line;
  urdcom(io, indis, iout, line, kLineLength);
  int icol = 1, istart = 0, istop = 0;
  int32_t dims[6] = {};
  float r = 0.0f;
  // icol carries the scan position from one call to the next, so the loop order is the order in
  // the file: layers, rows, columns, periods, time unit, length unit. r is only there to fill the
  // argument for real values.
  for (int32_t& v : dims) urword(io, line, icol, istart, istop, kInteger, v, r, iout, indis);
  NLAY = dims[0];
  NROW = dims[1];
  NCOL = dims[2];
  NPER = dims[3];
  const int32_t itmuni = dims[4], lenuni = dims[5];

  // The sizes are echoed before they are checked, so the listing shows the numbers that a stop
  // refers to.
  msg.assign(1, ' ');
  fortran::put_i(msg, NLAY, 4);
  msg += " LAYERS";
  fortran::put_i(msg, NROW, 10);
  msg += " ROWS";
  fortran::put_i(msg, NCOL, 10);
  msg += " COLUMNS";
  out(io, iout, msg);
  msg.assign(1, ' ');
  fortran::put_i(msg, NPER, 3);
  msg += " STRESS PERIOD(S) IN SIMULATION";
  out(io, iout, msg);
  if (NPER > kMaxStressPeriods) {
    msg.assign(" THE MAXIMUM NUMBER OF STRESS PERIODS IS:");
    fortran::put_i(msg, kMaxStressPeriods, 6);
    fatal(io, iout, {msg, " ABORTING BECAUSE THE MAXIMUM IS EXCEEDED"});
  }
  // Must come before LAYCBD is sized: a negative NLAY cast to size_t would ask for a huge vector,
  // and back() below needs at least one layer.
  check_dimensions(io, iout, NCOL, NROW, NLAY, NPER);
  out(io, iout, time_unit_text(itmuni));
  out(io, iout, length_unit_text(lenuni));

  LAYCBD.assign(static_cast<size_t>(NLAY), 0);
  ureadi(io, LAYCBD.data(), NLAY, indis, iout);
  // The flag means a bed below the layer, and nothing follows the last layer. Left set, it would
  // be counted in NCBD and get a number in CBINDEX, although dis2rp reads no elevations for it.
  LAYCBD.back() = 0;
  out(io, iout, " Confining bed flag for each layer:");
  // Twenty flags to a line: 45 layers give lines of 20, 20 and 5.
  for (size_t first = 0; first < LAYCBD.size(); first += 20) {
    msg.clear();
    for (size_t k = first; k < std::min(LAYCBD.size(), first + 20); ++k) fortran::put_i(msg, LAYCBD[k], 4);
    out(io, iout, msg);
  }
  // Counts the layers with a flag rather than adding the flags up, so 2, 0, 1, 0 gives 2 beds.
  NCBD = static_cast<int32_t>(std::count_if(LAYCBD.begin(), LAYCBD.end(), [](int32_t f) { return f != 0; }));
  NCBD2 = 0;
}

void dis2rp(common::Io& io, int32_t indis, int32_t iout, std::span<float> DELR, std::span<float> DELC,
            std::span<float> TOPBOT, std::span<float> BOTM, std::span<const int32_t> LAYCBD,
            std::span<int32_t> CBINDEX, std::span<float> PERLEN, std::span<int32_t> NSTP, std::span<float> TSMULT,
            int32_t& ISS, int32_t NCOL, int32_t NROW, int32_t NLAY, int32_t NPER, std::span<int32_t> ISSFLG) {
  // Negative sizes become 0 here, since a direct cast to size_t would turn them into huge numbers.
  const size_t ncol = static_cast<size_t>(std::max(NCOL, 0)), nrow = static_cast<size_t>(std::max(NROW, 0));
  const size_t nlay = static_cast<size_t>(std::max(NLAY, 0)), nper = static_cast<size_t>(std::max(NPER, 0));
  const size_t slab = ncol * nrow;
  // Short arrays are a mistake of the caller, not of the input file, hence an exception instead of
  // a listing message. The test runs before anything is read, and the first() and subspan() calls
  // below depend on it because they do no checking of their own.
  if (DELR.size() < ncol || DELC.size() < nrow || TOPBOT.size() < slab * nlay || BOTM.size() < slab * nlay ||
      LAYCBD.size() < nlay || CBINDEX.size() < nlay || PERLEN.size() < nper || NSTP.size() < nper ||
      TSMULT.size() < nper || ISSFLG.size() < nper)
    throw std::logic_error("dis2rp: arrays smaller than the grid");

  int32_t bed = 0;
  // Numbers the beds from the top down and gives 0 to layers without one: flags 1, 0, 1, 0 become
  // 1, 0, 2, 0.
  for (size_t k = 0; k < nlay; ++k) CBINDEX[k] = LAYCBD[k] != 0 ? ++bed : 0;

  u1drel(io, DELR.first(ncol), "                    DELR", indis, iout);
  u1drel(io, DELC.first(nrow), "                    DELC", indis, iout);
  u2drel(io, TOPBOT.first(slab), "TOP ELEVATION OF LAYER 1", NROW, NCOL, 0, indis, iout);
  // k is the 1-based layer number, so the bottom of layer k starts at (k - 1) * slab, while k *
  // slab is already the top of layer k + 1. The reads must keep this order, as the file holds the
  // arrays one after another.
  for (size_t k = 1; k <= nlay; ++k) {
    std::span<float> bottom = BOTM.subspan((k - 1) * slab, slab);
    u2drel(io, bottom, "MODEL LAYER BOTTOM EL.", NROW, NCOL, static_cast<int32_t>(k), indis, iout);
    // Leaves before the subspan below, which would start past the top of the last layer.
    if (k == nlay) break;
    std::span<float> below = TOPBOT.subspan(k * slab, slab);
    // With a bed between them, the next layer starts at the bottom of the bed, which is read from
    // the file. Without one the two layers touch, so the top is a copy of the bottom just read and
    // the file holds no array for it.
    if (LAYCBD[k - 1] != 0) {
      u2drel(io, below, "BOT. EL. OF QUASI-3D BED", NROW, NCOL, static_cast<int32_t>(k), indis, iout);
    } else {
      std::copy(bottom.begin(), bottom.end(), below.begin());
    }
  }

  out(io, iout, "");
  out(io, iout, "");
  out(io, iout, " STRESS PERIOD     LENGTH       TIME STEPS     MULTIPLIER FOR DELT    SS FLAG");
  out(io, iout, " " + std::string(76, '-'));
  common::UnitFile& f = io.units.at(indis);
  std::string line, msg;
  int32_t steady = 0, transient = 0;
  int64_t total_steps = 0;
  for (size_t n = 0; n < nper; ++n) {
    common::IoStatus st = f.read_line(line, kLineLength);
    if (st != common::IoStatus::Ok) input_error_stop(io, indis, st);
    line.resize(kLineLength, ' ');
    int icol = 1, istart = 0, istop = 0;
    // ival and rdum take the result of the type not asked for; their values are not used.
    int32_t ival = 0;
    float perlen = 0.0f, tsmult = 0.0f, rdum = 0.0f;
    int32_t nstp = 0;
    urword(io, line, icol, istart, istop, kReal, ival, perlen, iout, indis);
    urword(io, line, icol, istart, istop, kInteger, nstp, rdum, iout, indis);
    urword(io, line, icol, istart, istop, kReal, ival, tsmult, iout, indis);
    urword(io, line, icol, istart, istop, kUpper, ival, rdum, iout, indis);
    // A view, not a copy, so line must stay unchanged until the word has been compared and
    // printed.
    const std::string_view word = word_at(line, istart, istop);
    int32_t ss;
    if (word == "TR") {
      ss = 0;
      ++transient;
    } else if (word == "SS") {
      ss = 1;
      ++steady;
    } else {
      fatal(io, iout, {" SSFLAG MUST BE EITHER \"SS\" OR \"TR\" -- STOP EXECUTION (GLOBALRP)"});
    }
    // The period is stored and echoed before its values are checked, so a stop message follows the
    // listing row it is about.
    PERLEN[n] = perlen;
    NSTP[n] = nstp;
    TSMULT[n] = tsmult;
    ISSFLG[n] = ss;
    msg.assign(1, ' ');
    fortran::put_i(msg, static_cast<int64_t>(n + 1), 8);
    fortran::put_g(msg, perlen, 21, 7, 1);
    fortran::put_i(msg, nstp, 7);
    fortran::put_f(msg, tsmult, 25, 3);
    fortran::put_a(msg, word, 11);
    out(io, iout, msg);
    if (nstp <= 0) fatal(io, iout, {"", " THERE MUST BE AT LEAST ONE TIME STEP IN EVERY STRESS PERIOD"});
    // A steady-state period may have length 0; a transient one may not. Negative lengths are
    // refused for both further down.
    if (perlen == 0.0f && ss == 0) fatal(io, iout, {"", " PERLEN MUST NOT BE 0.0 FOR TRANSIENT STRESS PERIODS"});
    if (tsmult <= 0.0f) fatal(io, iout, {"", " TSMULT MUST BE GREATER THAN 0.0"});
    if (perlen < 0.0f) fatal(io, iout, {"", " PERLEN CANNOT BE LESS THAN 0.0 FOR ANY STRESS PERIOD"});
    // Summed in 64 bits and tested after each period, so the message names the period that passes
    // the limit. Periods of 10, 20 and 5 steps give totals of 10, 30 and 35.
    total_steps += nstp;
    if (nstp > kMaxStepsPerPeriod || total_steps > kMaxTimeSteps) {
      msg = " STRESS PERIOD " + std::to_string(n + 1) + " HAS " + std::to_string(nstp) + " TIME STEPS";
      // When both limits are broken, the one for a single period is reported.
      if (nstp > kMaxStepsPerPeriod) {
        msg += ": AT MOST " + std::to_string(kMaxStepsPerPeriod) + " ARE ACCEPTED IN ONE PERIOD";
      } else {
        msg += ", WHICH BRING THE SIMULATION TO " + std::to_string(total_steps) + ": AT MOST " +
               std::to_string(kMaxTimeSteps) + " ARE ACCEPTED IN ALL";
      }
      fatal(io, iout, {"", msg});
    }
  }

  out(io, iout, "");
  // ISS becomes 1 only if steady periods were read and no transient ones. A mixed run keeps 0, and
  // ISSFLG tells which of its periods are steady.
  ISS = 0;
  if (transient > 0 && steady == 0) {
    out(io, iout, " TRANSIENT SIMULATION");
  } else if (steady > 0 && transient == 0) {
    out(io, iout, " STEADY-STATE SIMULATION");
    ISS = 1;
  } else {
    out(io, iout, " COMBINED STEADY-STATE AND TRANSIENT SIMULATION");
  }
  out(io, iout, "");
  out(io, iout, "");
}

void read_dis(common::Io& io, int32_t indis, int32_t iout, GridModel& g, TimeStepTable& t,
              std::vector<int32_t>& LAYCBD) {
  int32_t ncbd2 = 0;
  // Fills in the sizes in g and t, from which read_dis_arrays allocates, so it has to run first.
  dis2al(io, indis, iout, LAYCBD, g.NCBD, ncbd2, g.NCOL, g.NROW, g.NLAY, t.NPER);
  read_dis_arrays(io, indis, iout, g, t, LAYCBD);
}

// Expects g's dimensions, t.NPER and LAYCBD as dis2al leaves them, and the unit placed behind the
// flags. Split from read_dis, it lets a caller act between the sizes and the arrays.
void read_dis_arrays(common::Io& io, int32_t indis, int32_t iout, GridModel& g, TimeStepTable& t,
                     const std::vector<int32_t>& LAYCBD) {
  const size_t cells = g.cells(), nlay = static_cast<size_t>(g.NLAY), nper = static_cast<size_t>(t.NPER);
  // Each array gets exactly the size that dis2rp checks for, and values from an earlier grid are
  // dropped.
  g.DELR.assign(static_cast<size_t>(g.NCOL), 0.0f);
  g.DELC.assign(static_cast<size_t>(g.NROW), 0.0f);
  g.TOPELEV.assign(cells, 0.0f);
  g.BOTELEV.assign(cells, 0.0f);
  g.CBINDEX.assign(nlay, 0);
  t.PERIODLEN.assign(nper, 0.0f);
  t.NSTEP.assign(nper, 0);
  t.TSMULT.assign(nper, 0.0f);
  t.ISSFLG.assign(nper, 0);
  dis2rp(io, indis, iout, g.DELR, g.DELC, g.TOPELEV, g.BOTELEV, LAYCBD, g.CBINDEX, t.PERIODLEN, t.NSTEP, t.TSMULT,
         t.STEADY, g.NCOL, g.NROW, g.NLAY, t.NPER, t.ISSFLG);
  // Comes last because the spacings and elevations in g are zeros until dis2rp has filled them.
  edges(g);
}

}  // namespace partrack
