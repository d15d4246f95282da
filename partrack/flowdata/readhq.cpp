// readhq and cbfhed: the stored range of the composite budget file (record 1 and the first and last
// step headers, checked against the file and the stress-period table), and any stored step read
// back into a CellFlowSet with one read of its block.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/input/listing.h"
#include "partrack/model/time_steps.h"

namespace partrack {

namespace {

[[noreturn]] void read_error(common::Io& io, const CbfFile& cbf, std::string_view detail = {}) {
  if (!detail.empty()) listing_line(io, cbf.iout, detail);
  listing_line(io, cbf.iout, "ERROR READING COMPOSITE BUDGET FILE. STOP.");
  common::stop(common::kExitError);
}

// Reads the whole header record, so that the file is left at the block's first data record.
// False when it cannot be read.
bool try_step_header(common::Io& io, CbfFile& cbf, int64_t record, CbfStep& step) {
  cbf.header.resize(static_cast<size_t>(cbf.record_length));
  unsigned char* b = cbf.header.data();
  if (io.units.at(cbf.unit).read_record(record, b, cbf.header.size()) != common::IoStatus::Ok) return false;
  step = CbfStep{common::le_i32(b), common::le_i32(b + 4), common::le_f32(b + 8), common::le_f32(b + 12), common::le_i32(b + 16)};
  return true;
}

CbfStep read_step_header(common::Io& io, CbfFile& cbf, int64_t record) {
  CbfStep step;
  if (!try_step_header(io, cbf, record, step)) read_error(io, cbf);
  return step;
}

// The cumulative number of a stored header's step; a header outside the table is damage.
int32_t stored_step(common::Io& io, const CbfFile& cbf, const TimeStepTable& t, const CbfStep& s) {
  if (s.kper < 1 || s.kper > t.NPER || s.kstp < 1 || s.kstp > t.NSTEP[static_cast<size_t>(s.kper - 1)]) {
    std::string line = " COMPOSITE BUDGET FILE STEP HEADER NAMES STRESS PERIOD";
    fortran::put_free(line, static_cast<int64_t>(s.kper));
    line += ", TIME STEP";
    fortran::put_free(line, static_cast<int64_t>(s.kstp));
    line += ", WHICH THE FLOW MODEL DOES NOT HAVE";
    read_error(io, cbf, line);
  }
  return getstp(io, s.kper, s.kstp, t, cbf.iout);
}

}  // namespace

CbfRange cbfhed(common::Io& io, CbfFile& cbf, const TimeStepTable& t) {
  common::UnitFile& f = io.units.at(cbf.unit);
  unsigned char b[8];
  if (f.read_record(1, b, sizeof b) != common::IoStatus::Ok) read_error(io, cbf);
  CbfRange r;
  r.nsteps = common::le_i32(b);
  r.nhl = common::le_i32(b + 4);
  if (r.nsteps < 1 || r.nhl != cbf.nhl) {
    std::string line = " COMPOSITE BUDGET FILE RECORD 1 GIVES";
    fortran::put_free(line, static_cast<int64_t>(r.nsteps));
    line += " TIME STEPS AND";
    fortran::put_free(line, static_cast<int64_t>(r.nhl));
    line += " HEAD LAYERS; THIS MODEL HAS";
    fortran::put_free(line, static_cast<int64_t>(cbf.nhl));
    line += " HEAD LAYERS";
    read_error(io, cbf, line);
  }
  // The last block must be in the file: its header record, then every record up to the start of
  // the last one, plus that record's row (a product too large for 64 bits is refused as such).
  const int64_t size = f.size_bytes();
  int64_t needed = 0;
  const bool fits = !__builtin_mul_overflow(static_cast<int64_t>(r.nsteps), cbf.h * cbf.record_length, &needed);
  needed += 4 * static_cast<int64_t>(cbf.ncol);
  if (!fits || size < needed) {
    std::string line = " COMPOSITE BUDGET FILE HOLDS";
    fortran::put_free(line, size);
    line += " BYTES; ITS RECORD 1 GIVES";
    fortran::put_free(line, static_cast<int64_t>(r.nsteps));
    line += " TIME STEPS, WHICH NEED";
    if (fits) {
      fortran::put_free(line, needed);
    } else {
      line += " MORE";
    }
    read_error(io, cbf, line);
  }
  r.first = stored_step(io, cbf, t, read_step_header(io, cbf, 2));
  r.last = stored_step(io, cbf, t, read_step_header(io, cbf, (static_cast<int64_t>(r.nsteps) - 1) * cbf.h + 2));
  if (r.last - r.first + 1 != r.nsteps) {
    std::string line = " COMPOSITE BUDGET FILE STEPS";
    fortran::put_free(line, static_cast<int64_t>(r.first));
    line += " TO";
    fortran::put_free(line, static_cast<int64_t>(r.last));
    line += " DO NOT MATCH THE";
    fortran::put_free(line, static_cast<int64_t>(r.nsteps));
    line += " TIME STEPS OF RECORD 1";
    read_error(io, cbf, line);
  }
  return r;
}

int32_t readhq(common::Io& io, CbfFile& cbf, CellFlowSet& f, const TimeStepTable& t, int32_t request, int32_t mode,
               CbfStep& step, int32_t& first, int32_t& last, CbfDamage damage) {
  const bool stops = damage == CbfDamage::Stops;
  const CbfRange range = cbfhed(io, cbf, t);
  first = range.first;
  last = range.last;
  if (mode == kReadhqRange) return kCbfLoaded;
  int32_t n = request;
  const int32_t kper = step.kper, kstp = step.kstp;
  if (mode == kReadhqPeriodStep) n = getstp(io, kper, kstp, t, cbf.iout);
  if (n < first || n > last) return kCbfNotPresent;
  const int64_t record = static_cast<int64_t>(n - first) * cbf.h + 2;
  if (!try_step_header(io, cbf, record, step)) {
    if (!stops) return kCbfUnreadable;
    read_error(io, cbf);
  }
  if (mode == kReadhqPeriodStep && (step.kper != kper || step.kstp != kstp)) return kCbfMismatch;

  common::UnitFile& file = io.units.at(cbf.unit);
  const size_t rec = static_cast<size_t>(cbf.record_length);
  const size_t bytes = static_cast<size_t>(cbf.h - 1) * rec;
  if (cbf.block.size() != bytes) cbf.block.assign(bytes, 0);
  // The header read has positioned the file at the block's first data record. The last record of
  // the file may lack the words beyond its row: what is missing there is not needed.
  size_t got = 0;
  const common::IoStatus st = file.read_bytes(cbf.block.data(), bytes, &got);
  if (st != common::IoStatus::Ok && (st == common::IoStatus::Error || got + rec - 4 * static_cast<size_t>(cbf.ncol) < bytes)) {
    if (!stops) return kCbfUnreadable;
    read_error(io, cbf);
  }

  const int32_t ncol = cbf.ncol, nrow = cbf.nrow, nlay = cbf.nlay;
  const size_t nc = static_cast<size_t>(ncol);
  const size_t rows = static_cast<size_t>(nrow) * static_cast<size_t>(nlay);
  const unsigned char* p = cbf.block.data();
  auto get = [&](auto* dst, size_t count) {
    std::memcpy(dst, p, count * 4);
    common::le_fix(dst, count);
    p += rec;
  };
  for (size_t r = 0; r < rows; ++r) get(f.QX.data() + r * (nc + 1), nc + 1);
  for (size_t r = 0; r < static_cast<size_t>(nrow + 1) * static_cast<size_t>(nlay); ++r) get(f.QY.data() + r * nc, nc);
  for (size_t r = 0; r < static_cast<size_t>(nrow) * static_cast<size_t>(nlay + 1); ++r) get(f.QZ.data() + r * nc, nc);
  for (size_t r = 0; r < rows; ++r) get(f.QSS.data() + r * nc, nc);
  for (size_t r = 0; r < rows; ++r) get(f.QSTO.data() + r * nc, nc);
  for (size_t r = 0; r < rows; ++r) get(f.IBOUND.data() + r * nc, nc);
  std::fill(f.HEAD.begin(), f.HEAD.end(), 0.0f);
  const size_t layer = nc * static_cast<size_t>(nrow);
  for (int64_t m = 0; m < static_cast<int64_t>(nrow) * cbf.nhl; ++m, p += rec) {
    const int32_t k = common::le_i32(p + nc * 4);
    if (k < 1 || k > nlay) {
      if (!stops) return kCbfUnreadable;
      std::string line = " COMPOSITE BUDGET FILE HEAD RECORD NAMES LAYER";
      fortran::put_free(line, static_cast<int64_t>(k));
      read_error(io, cbf, line);
    }
    const size_t i = static_cast<size_t>(m % nrow);
    float* dst = f.HEAD.data() + layer * static_cast<size_t>(k - 1) + i * nc;
    std::memcpy(dst, p, nc * 4);
    common::le_fix(dst, nc);
  }
  return kCbfLoaded;
}

}  // namespace partrack
