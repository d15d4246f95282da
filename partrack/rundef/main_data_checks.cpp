// The grid-size lines that open the main data file's listing, and the stress-period check that
// comes before its records are read.
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/listing.h"
#include "partrack/rundef/main_data.h"

namespace partrack {

void list_grid_size(Session& s, const GridModel& g) {
  const int32_t iout = s.listing_unit();
  listing_line(s.io, iout, "  ");
  std::string line;
  fortran::put_i(line, g.NCOL, 5);
  line += " COLUMNS";
  fortran::put_i(line, g.NROW, 5);
  line += " ROWS";
  fortran::put_i(line, g.NLAY, 5);
  line += " LAYERS";
  fortran::put_i(line, g.NCBD, 5);
  line += " CONFINING LAYERS";
  listing_line(s.io, iout, line);
  line = " IGRID (GRID TYPE CODE) IS";
  fortran::put_i(line, 0, 2);
  listing_line(s.io, iout, line);
}

void check_stress_periods(Session& s, TimeStepTable& t) {
  if (t.STEADY != 0) {
    t.NPER = 1;
    return;
  }
  if (t.NPER == 0) {
    std::string msg;
    fortran::put_free(msg, std::string_view("NUMBER OF STRESS PERIODS (NPER) SET = 0 IN MAIN DATA FILE. STOP."));
    s.io.con.line(msg);
    common::stop(common::kExitError);
  }
}

}  // namespace partrack
