// Reading a starting-locations file: slftyp tells a plain file from an endpoint file of an
// earlier run, read_location_line takes the plain lines and epsloc the endpoint records the
// selection code wants. The words of a line are read with urword into one reused buffer; a
// damaged line stops the run with a message that names the unit and shows the line.
#include "partrack/tracking/start_file.h"

#include <string>
#include <string_view>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/input_error.h"
#include "partrack/input/listing.h"
#include "partrack/input/urword.h"
#include "partrack/model/nd2ijk.h"

namespace partrack {

namespace {

constexpr size_t kFirstLine = 132;     // what slftyp reads of the first line
constexpr size_t kLineLimit = 4096;    // what is kept of a line to tell whether it is over-long
constexpr size_t kShownColumns = 200;  // what a message shows of a line

[[noreturn]] void line_error(common::Io& io, const LocationReader& r, std::string_view what,
                             std::string_view line) {
  std::string msg = " FILE UNIT";
  fortran::put_i(msg, r.unit, 4);
  msg += " : ";
  msg += what;
  listing_line(io, r.listing_unit, "");
  listing_line(io, r.listing_unit, msg);
  std::string shown = " ";
  shown += line.substr(0, kShownColumns);
  listing_line(io, r.listing_unit, shown);
  common::stop(common::kExitError);
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The next line into r.line as an urword buffer of `columns` usable columns. False at the end
// of the file; a read error stops the run, and so does a line with anything but blanks beyond
// the columns that are read (a value cut there would silently be read wrong).
bool next_line(common::Io& io, LocationReader& r, size_t columns) {
  const common::IoStatus st = io.units.at(r.unit).read_line(r.line, kLineLimit);
  if (st == common::IoStatus::End) return false;
  if (st != common::IoStatus::Ok) input_error_stop(io, r.unit, st);
  if (r.line.size() > columns && (r.line.size() >= kLineLimit || !blank(std::string_view(r.line).substr(columns)))) {
    std::string what = "LINE LONGER THAN";
    fortran::put_free(what, static_cast<int64_t>(columns));
    what += " CHARACTERS IN LINE:";
    line_error(io, r, what, r.line);
  }
  r.line.resize(columns + 1, ' ');  // urword's reserved last column
  return true;
}

// Reads the words of r.line in turn; a word that is not there stops the run.
struct Words {
  common::Io& io;
  LocationReader& r;
  int icol = 1, istart = 0, istop = 0, number = 0;

  bool next(int ncode, int32_t& n, float& v) {
    ++number;
    urword(io, r.line, icol, istart, istop, ncode, n, v, r.listing_unit, r.unit);
    return istart < static_cast<int>(r.line.size());
  }
  void need(int ncode, int32_t& n, float& v) {
    if (next(ncode, n, v)) return;
    std::string what = "WORD";
    fortran::put_free(what, static_cast<int64_t>(number));
    what += ncode == kInteger ? " (AN INTEGER)" : ncode == kReal ? " (A REAL NUMBER)" : "";
    what += " MISSING IN LINE:";
    line_error(io, r, what, r.line);
  }
  int32_t integer() {
    int32_t n = 0;
    float v = 0.0f;
    need(kInteger, n, v);
    return n;
  }
  float real() {
    int32_t n = 0;
    float v = 0.0f;
    need(kReal, n, v);
    return v;
  }
  void skip(int count) {
    int32_t n = 0;
    float v = 0.0f;
    for (int m = 0; m < count; ++m) need(kLocate, n, v);
  }
};

bool contains(std::string_view line, std::string_view word) { return line.find(word) != std::string_view::npos; }

}  // namespace

int32_t slftyp(common::Io& io, int32_t unit, int32_t listing_unit, int32_t& code) {
  common::UnitFile& f = io.units.at(unit);
  f.rewind();
  std::string line;
  if (f.read_line(line, kFirstLine) != common::IoStatus::Ok) {
    f.rewind();
    return kPlainLocations;
  }
  if (line.compare(0, 11, "@ [ VELTRAK") != 0) {
    f.rewind();
    return kPlainLocations;
  }
  const size_t end = line.find_last_not_of(' ');
  listing_line(io, listing_unit, std::string_view(line).substr(0, end == std::string::npos ? 0 : end + 1));
  listing_line(io, listing_unit, " STARTING LOCATIONS WILL BE READ FROM ENDPOINT FILE.");
  listing_line(io, listing_unit, "");
  for (char& c : line)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  code = 0;
  if (contains(line, "ACTIVE")) code += 1;
  if (contains(line, "AUTOMATIC")) code += 10;
  if (contains(line, "TERMINATED")) code += 100;
  if (code == 0) code = 1;
  if (contains(line, "(COMPACT)")) code = -code;
  return kEndpointLocations;
}

bool read_location_line(common::Io& io, LocationReader& r, Location& loc) {
  if (!next_line(io, r, kPlainLineColumns) || blank(r.line)) return false;
  Words w{io, r};
  loc.J = w.integer();
  loc.I = w.integer();
  loc.K = w.integer();
  loc.x = w.real();
  loc.y = w.real();
  loc.z = w.real();
  int32_t n = 0;
  float v = 0.0f;
  r.timed = w.next(kInteger, n, v);
  if (!r.timed) {
    loc.mode = {0, 0, 0};
    loc.TR = 0.0f;
    return true;
  }
  loc.mode[0] = n;
  loc.mode[1] = w.integer();
  loc.mode[2] = w.integer();
  loc.TR = w.real();
  return true;
}

bool epsloc(common::Io& io, LocationReader& r, int32_t code, const GridModel& g, Location& loc) {
  const int32_t n = code < 0 ? -code : code;
  const bool want_active = n != 10 && n != 100 && n != 110;
  const bool want_zone = n == 10 || n == 11 || n == 110 || n == 111;
  const bool want_terminated = n >= 100;
  loc.mode = {kModeGlobal, kModeGlobal, kModeLocal};
  loc.TR = 0.0f;
  while (next_line(io, r, kEndpointLineColumns)) {
    // Header lines are passed over, and so are blank lines (a file's trailing empty line).
    if (r.line[0] == '@' || blank(r.line)) continue;
    Words w{io, r};
    int32_t t = 0;
    w.skip(1);
    if (code >= 0) {
      loc.J = w.integer();
      loc.I = w.integer();
      loc.K = w.integer();
      loc.x = w.real();
      loc.y = w.real();
      w.skip(1);
      loc.z = w.real();
      w.skip(9);
      t = w.integer();
    } else {
      const int32_t node = w.integer();
      loc.x = w.real();
      loc.y = w.real();
      loc.z = w.real();
      w.skip(7);
      t = w.integer();
      // A node outside the grid gives no cell: getijk rejects indices of 0.
      if (node < 1 || static_cast<size_t>(node) > g.cells()) {
        loc.J = loc.I = loc.K = 0;
      } else {
        nd2ijk(node, g.NROW, g.NCOL, loc.I, loc.J, loc.K);
      }
    }
    if (t < 0) continue;
    const int32_t kind = t % 10;
    if ((kind == 0 && want_active) || (kind == 1 && want_terminated) || (kind == 2 && want_zone)) return true;
  }
  return false;
}

void write_location_line(common::Io& io, int32_t unit, int32_t J, int32_t I, int32_t K, float xl, float yl, float zl,
                         float TR) {
  static const fortran::Format layout("(3I5,2X,3F12.7,2X,3(I1,1X),1X,E13.5)");
  static std::string line;  // reused record buffer
  line.clear();
  layout(line, J, I, K, xl, yl, zl, 0, 0, 0, TR);
  io.units.at(unit).write_line(line);
}

}  // namespace partrack
