// opnfil: opening a file by name on a unit, with existence checks, re-prompting in interactive
// runs and the choice between text and binary-stream access.
#include "partrack/input/opnfil.h"

#include <string_view>

#include "common/fortran_format.h"
#include "common/stop.h"

namespace partrack {

namespace {

constexpr size_t kNameLength = 80;

std::string_view trim_right(std::string_view s) {
  size_t n = s.find_last_not_of(' ');
  return n == std::string_view::npos ? std::string_view() : s.substr(0, n + 1);
}

// The listing file, when a real one is open on `iout` (not the scratch file that stands in for
// it before the name file has named one).
common::UnitFile* listing_file(common::Io& io, int32_t iout) {
  if (iout <= 0) return nullptr;
  common::UnitFile* f = io.units.find(iout);
  return f && !f->scratch() ? f : nullptr;
}

// Writes lines to the listing file; when none is open there they would be lost, so the console
// shows them instead.
void report(common::Io& io, int32_t iout, std::initializer_list<std::string_view> lines) {
  common::UnitFile* f = listing_file(io, iout);
  for (std::string_view l : lines) {
    if (f) f->write_line(l);
    else io.con.line(l);
  }
}

// Asks for another name at the keyboard; an empty answer (or the end of the input) stops the run.
// An empty `problem` shows neither it nor the name (the caller has said what is wrong).
void ask_again(common::Io& io, std::string& name, std::string_view problem, std::string_view question) {
  if (!problem.empty()) {
    io.con.line(problem);
    std::string shown = " ";
    shown += trim_right(name);
    io.con.line(shown);
  }
  io.con.write_out(question);
  io.con.line("");
  std::string answer;
  if (!io.con.read_line(answer)) common::stop(common::kExitError);
  if (answer.size() > kNameLength) answer.resize(kNameLength);
  answer = std::string(trim_right(answer));
  if (answer.find_first_not_of(' ') == std::string::npos) common::stop(common::kExitError);
  name = answer;
}

}  // namespace

void opnfil(common::Io& io, int32_t& unit, std::string& name, int status, int32_t iout, int32_t ibatch) {
  bool binary = unit < 0;
  if (unit < 0) unit = -unit;
  name = std::string(trim_right(name));
  for (;;) {
    common::OpenStatus open_status = common::OpenStatus::OldOrNew;
    switch (status) {
      case kOpenOld:
        while (!common::UnitTable::exists(name)) {
          if (ibatch == 0) {
            ask_again(io, name, "THE FOLLOWING FILE DOES NOT EXIST:", "ENTER THE NAME OF AN EXISTING FILE (<CR>=QUIT): ");
          } else {
            report(io, iout, {"FILE DOES NOT EXIST:", " " + name});
            common::stop(common::kExitError);
          }
        }
        open_status = common::OpenStatus::Old;
        break;
      case kOpenNew:
        while (common::UnitTable::exists(name)) {
          if (ibatch == 0) {
            ask_again(io, name, "THE FOLLOWING FILE ALREADY EXISTS:", "ENTER THE NAME OF A NEW FILE (<CR>=QUIT):");
          } else {
            report(io, iout, {"FILE ALREADY EXISTS:", " " + name});
            common::stop(common::kExitError);
          }
        }
        open_status = common::OpenStatus::New;
        break;
      case kOpenScratch:
        open_status = common::OpenStatus::Scratch;
        break;
      default:
        // Status 4, and any other code: the file is used if present, else created.
        open_status = common::OpenStatus::OldOrNew;
        break;
    }
    // Whether a file not yet open is unformatted cannot be known beforehand: binary access
    // follows from a negative unit number only.
    common::Form form = binary ? common::Form::Stream : common::Form::Text;
    if (io.units.open(unit, name, open_status, form)) return;
    // The unit table refuses an output over a file the run reads and an input on a file it
    // writes: a typed run names another file, a batch run stops.
    if (const common::OpenRefusal* why = io.units.refusal()) {
      if (ibatch == 0) {
        io.con.line(why->first_line());
        io.con.line(why->second_line());
        ask_again(io, name, {}, "ENTER THE NAME OF ANOTHER FILE (<CR>=QUIT): ");
        continue;
      }
      report(io, iout, {why->first_line(), why->second_line()});
      common::stop(common::kExitError);
    }
    std::string msg = " ERROR OPENING FILE TO UNIT ";
    fortran::put_i(msg, unit, 3);
    common::UnitFile* f = listing_file(io, iout);
    if (ibatch == 0 || !f) io.con.line(msg);
    if (f && iout != unit) f->write_line(msg);
    common::stop(common::kExitError);
  }
}

}  // namespace partrack
