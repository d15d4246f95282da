// makehq: one time step's CellFlowSet written as a step block of the composite budget file (after
// the size-limit check), and record 1 with the number of steps stored. The block is assembled in
// one buffer and written with one call; the words beyond each row stay zero.
#include <cstring>
#include <string>

#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/input/listing.h"

namespace partrack {

namespace {

// Copies n 4-byte values into the block at `dst` in file (little-endian) order.
template <class T>
void put_row(unsigned char* dst, const T* src, size_t n) {
  std::memcpy(dst, src, n * 4);
  common::le_fix(reinterpret_cast<T*>(dst), n);
}

void both(common::Io& io, const CbfFile& cbf, std::string_view text) {
  io.con.line(text);
  listing_line(io, cbf.iout, text);
}

}  // namespace

void makehq(common::Io& io, CbfFile& cbf, const CellFlowSet& f, const CbfStep& step) {
  const int64_t n = cbf.stored + 1;
  const int64_t first = (n - 1) * cbf.h + 2;  // the block's header record
  const int64_t last = first + cbf.h - 1;
  if (cbf.record_length * last > cbf.maxsiz) {
    std::string line = " COMPOSITE BUDGET FILE WILL EXCEED SIZE LIMIT OF ";
    fortran::put_i(line, cbf.maxsiz, 10);
    line += " BYTES.";
    both(io, cbf, line);
    both(io, cbf, " SPECIFY A LARGER VALUE FOR <MAXSIZ> IN THE MAIN DATA FILE,");
    both(io, cbf, " OR, INCREASE DEFAULT VALUE OF <MAXSIZ> IN MAIN PROGRAM");
    io.units.close(cbf.unit);
    common::stop(common::kExitError);
  }
  const int32_t ncol = cbf.ncol, nrow = cbf.nrow, nlay = cbf.nlay;
  const size_t rec = static_cast<size_t>(cbf.record_length);
  const size_t nc = static_cast<size_t>(ncol);
  const size_t bytes = static_cast<size_t>(cbf.h - 1) * rec;
  if (cbf.block.size() != bytes) cbf.block.assign(bytes, 0);
  unsigned char* p = cbf.block.data();

  // QX: one record per row holds the row's NCOL+1 face flows.
  const size_t rows = static_cast<size_t>(nrow) * static_cast<size_t>(nlay);
  for (size_t r = 0; r < rows; ++r, p += rec) put_row(p, f.QX.data() + r * (nc + 1), nc + 1);
  // QY: NROW+1 rows per layer.
  for (size_t r = 0; r < static_cast<size_t>(nrow + 1) * static_cast<size_t>(nlay); ++r, p += rec)
    put_row(p, f.QY.data() + r * nc, nc);
  // QZ: NLAY+1 layers of NROW rows.
  for (size_t r = 0; r < static_cast<size_t>(nrow) * static_cast<size_t>(nlay + 1); ++r, p += rec)
    put_row(p, f.QZ.data() + r * nc, nc);
  for (size_t r = 0; r < rows; ++r, p += rec) put_row(p, f.QSS.data() + r * nc, nc);
  for (size_t r = 0; r < rows; ++r, p += rec) put_row(p, f.QSTO.data() + r * nc, nc);
  for (size_t r = 0; r < rows; ++r, p += rec) put_row(p, f.IBOUND.data() + r * nc, nc);
  const size_t layer = nc * static_cast<size_t>(nrow);
  for (int32_t k : cbf.head_layers)
    for (size_t i = 0; i < static_cast<size_t>(nrow); ++i, p += rec) {
      put_row(p, f.HEAD.data() + layer * static_cast<size_t>(k - 1) + i * nc, nc);
      common::put_le_i32(p + nc * 4, k);
    }

  unsigned char head[20];
  common::put_le_i32(head, step.kper);
  common::put_le_i32(head + 4, step.kstp);
  common::put_le_f32(head + 8, step.delt);
  common::put_le_f32(head + 12, step.elapsed);
  common::put_le_i32(head + 16, step.nstp);
  common::UnitFile& file = io.units.at(cbf.unit);
  try {
    file.write_record(first, head, sizeof head);  // the header record positions the block
    file.write_bytes(cbf.block.data(), cbf.block.size());
  } catch (const common::RunStopped&) {
    // The unit table has named the unit and the reason; the listing gets the record counts.
    listing_line(io, cbf.iout, "ERROR IN WRITING COMPOSITE BUDGET FILE. STOP.");
    std::string line = " NREC=";
    fortran::put_i(line, first, 10);
    line += "    NCHECK=";
    fortran::put_i(line, last, 10);
    listing_line(io, cbf.iout, line);
    throw;
  }
  cbf.stored = static_cast<int32_t>(n);
}

void write_cbf_record1(common::Io& io, CbfFile& cbf) {
  unsigned char rec[8];
  common::put_le_i32(rec, cbf.stored);
  common::put_le_i32(rec + 4, cbf.nhl);
  io.units.at(cbf.unit).write_record(1, rec, sizeof rec);
  io.units.at(cbf.unit).flush();
}

}  // namespace partrack
