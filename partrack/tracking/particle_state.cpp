// ParticleState and the start records of the particle work file: six little-endian 4-byte items
// a record, the file opened paged so that records written and read in particle order cost one
// transfer a page.
#include "partrack/tracking/particle_state.h"

#include <string>

#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "partrack/input/listing.h"

namespace partrack {

// All nine arrays are emptied together, so count(), which is the size of X, falls back to 0 and
// the next add() numbers its particle 1 again. An array left out here would no longer line up with
// particle index n-1.
void ParticleState::clear() {
  X.clear();
  Y.clear();
  Z.clear();
  ZL.clear();
  J.clear();
  I.clear();
  K.clear();
  T.clear();
  start_cell.clear();
}

void open_work_file(common::Io& io, int32_t unit, int32_t listing_unit) {
  if (io.units.open(unit, "", common::OpenStatus::Scratch, common::Form::Direct, kStartRecordBytes)) {
    io.units.at(unit).use_pages(common::UnitFile::kPageBytes, kWorkFilePages);
    return;
  }
  std::string msg = " ERROR OPENING FILE TO UNIT ";
  fortran::put_i(msg, unit, 3);
  listing_line(io, listing_unit, msg);
  common::stop(common::kExitError);
}

bool try_read_start_record(common::Io& io, int32_t unit, int32_t particle, StartRecord& r) {
  unsigned char b[kStartRecordBytes];
  if (io.units.at(unit).read_record(particle, b, sizeof b) != common::IoStatus::Ok) return false;
  using common::le_f32;
  using common::le_i32;
  // The byte offsets mirror write_start_record: X0 at 0, Y0 at 4, ZL0 at 8, code at 12, TR at 16
  // and step at 20. The braces fill StartRecord in declaration order, so moving a member there
  // means changing this line too.
  r = StartRecord{le_f32(b), le_f32(b + 4), le_f32(b + 8), le_i32(b + 12), le_f32(b + 16), le_i32(b + 20)};
  return true;
}

StartRecord read_start_record(common::Io& io, int32_t unit, int32_t particle, int32_t listing_unit) {
  StartRecord r;
  if (!try_read_start_record(io, unit, particle, r)) {
    std::string msg = " ERROR READING PARTICLE WORK FILE: PARTICLE";
    fortran::put_free(msg, static_cast<int64_t>(particle));
    msg += ". STOP.";
    listing_line(io, listing_unit, msg);
    common::stop(common::kExitError);
  }
  return r;
}

void write_start_record(common::Io& io, int32_t unit, int32_t particle, const StartRecord& r) {
  using common::put_le_f32;
  using common::put_le_i32;
  unsigned char b[kStartRecordBytes];
  // The six puts cover the 24 bytes exactly, leaving no uninitialised byte of `b` in the record. A
  // seventh item would need kStartRecordBytes raised as well as a matching read in
  // try_read_start_record.
  put_le_f32(b, r.X0);
  put_le_f32(b + 4, r.Y0);
  put_le_f32(b + 8, r.ZL0);
  put_le_i32(b + 12, r.code);
  put_le_f32(b + 16, r.TR);
  put_le_i32(b + 20, r.step);
  io.units.at(unit).write_record(particle, b, sizeof b);
}

}  // namespace partrack
