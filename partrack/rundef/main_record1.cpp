// Record 1 of the main data file: MAXSIZ, the inactive-cell and dry-cell heads, the particle
// limit and the recharge / ET top-face options, with their defaults.
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/free_record.h"
#include "partrack/input/listing.h"
#include "partrack/input/urword.h"
#include "partrack/model/defaults.h"
#include "partrack/rundef/main_data.h"

namespace partrack {

namespace {
// 132 characters of the record plus the blank last column that the word reader needs.
constexpr size_t kRecord1Length = 133;
}

void read_main_record1(Session& s, int32_t in, MainDataRecord1& rec) {
  const int32_t iout = s.listing_unit();
  std::string line;
  read_free_record(s.io, in, kRecord1Length, line);
  // Each urword call moves icol past the word it took, so the order of the calls below is the
  // order of the fields in the record.
  int icol = 1, istart = 0, istop = 0;
  int32_t n = 0;
  float r = 0.0f;
  const int blank = static_cast<int>(kRecord1Length);
  urword(s.io, line, icol, istart, istop, kInteger, n, r, iout, in);
  // Zero or a negative number selects the default. The word passes through the 32-bit n, so a
  // limit given here cannot exceed 2147483647 although MAXSIZ is 64-bit.
  rec.MAXSIZ = n > 0 ? n : kMAXSIZ;
  urword(s.io, line, icol, istart, istop, kReal, n, r, iout, in);
  rec.HNOFLO = r;
  urword(s.io, line, icol, istart, istop, kReal, n, r, iout, in);
  // A start column of 133 means no word was left. The position is tested, not the value, since 0.0
  // is a valid HDRY, and before the next call changes istart.
  if (istart == blank) {
    std::string msg;
    fortran::put_free(msg, std::string_view("You must enter a value for HDRY in the main data file. Stop."));
    s.io.con.line(msg);
    common::stop(common::kExitError);
  }
  rec.HDRY = r;
  urword(s.io, line, icol, istart, istop, kInteger, n, r, iout, in);
  rec.max_particles = n > 0 ? n : kMaxParticles;
  urword(s.io, line, icol, istart, istop, kInteger, n, r, iout, in);
  // Every non-zero code counts as 1, so 3 or -2 is listed below as 1.
  rec.IRCHTP = n != 0 ? 1 : 0;
  urword(s.io, line, icol, istart, istop, kInteger, n, r, iout, in);
  rec.IEVTTP = n != 0 ? 1 : 0;

  std::string msg;
  fortran::put_free(msg, std::string_view(" IRCHTP= "));
  fortran::put_free(msg, static_cast<int64_t>(rec.IRCHTP));
  fortran::put_free(msg, std::string_view("     IEVTTP= "));
  fortran::put_free(msg, static_cast<int64_t>(rec.IEVTTP));
  listing_line(s.io, iout, msg);
}

}  // namespace partrack
