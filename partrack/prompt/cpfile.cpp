// cpfile: copies a response file to the scratch file from which a replay reads its answers.
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

// Prepares a replay: the response file is opened on the source unit, copied line by line to a
// scratch file, and closed again, leaving the scratch file at its start for the answer readers.
// Failure to open either file writes a message and stops the run, so a return means the copy is
// ready.
void cpfile(Dialogue& s, std::string_view name, int32_t source_unit, int32_t scratch_unit) {
  common::UnitTable& units = s.io.units;
  if (!units.open(source_unit, trimmed(name), common::OpenStatus::Old, common::Form::Text)) {
    std::string line;
    fortran::put_free(line, "THE FOLLOWING FILE DOES NOT EXIST:");
    s.io.con.line(line);
    line.assign(1, ' ');
    line += name;
    s.io.con.line(line);
    common::stop(common::kExitError);
  }
  if (!units.open(scratch_unit, "", common::OpenStatus::Scratch, common::Form::Text)) {
    std::string line;
    fortran::put_free(line, "ERROR OPENING A SCRATCH FILE FOR THE RESPONSE FILE. STOP.");
    s.io.con.line(line);
    common::stop(common::kExitError);
  }
  common::UnitFile& src = units.at(source_unit);
  common::UnitFile& dst = units.at(scratch_unit);
  std::string line;
  while (src.read_line(line, 80) == common::IoStatus::Ok) {
    std::string_view t = trimmed(line);
    // A blank line is written as one blank, not dropped, since it may itself be an answer.
    dst.write_line(t.empty() ? std::string_view(" ") : t);
  }
  units.close(source_unit);
  // Replay reads on from the current position, so the copy must be back at its first line.
  dst.rewind();
}

}  // namespace partrack
