// partrack's program entry: the start-up, then (as they are added) the sizing of the master work
// array and the simulation driver. Every fatal stop unwinds to here and becomes the exit status.
#include "partrack/run/entry.h"

#include <exception>
#include <new>
#include <string>

#include "common/build_info.h"
#include "common/stop.h"
#include "common/units.h"
#include "partrack/model/defaults.h"
#include "partrack/run/command_line.h"
#include "partrack/run/driver.h"
#include "partrack/run/space.h"
#include "partrack/run/startup.h"
#include "partrack/run/usage.h"
#include "partrack/rundef/session.h"

namespace partrack {

namespace {

void run(Session& s) {
  Startup st;
  start_up(s, st);
  require_sizing_files(s);
  // The layout of the master work array and the particle maximum. Nothing is allocated for the
  // whole array at once: each array is allocated by the record that owns it, to the layout's sizes.
  WorkLayout layout;
  space(s, kLENA, kMaxParticles, layout);
  driver(s, layout);
}

// The standard-error line of a run that stopped: the listing file that holds the reason when the
// last message went there and not to the console; or that no listing file was opened, so that one
// left by an earlier run is not read as this run's.
void report_stop(const Session& s) {
  common::UnitFile* listing = s.io.units.find(s.registry.listing_unit);
  if (!listing || listing->scratch()) {
    s.io.con.err_line(" RUN STOPPED BEFORE ITS LISTING FILE WAS OPENED (A LISTING FILE IN THIS FOLDER IS FROM AN "
                      "EARLIER RUN).");
    return;
  }
  if (listing->written_since_console_line() && listing->last_line() != s.io.con.last_line())
    s.io.con.err_line(" RUN STOPPED: THE REASON IS IN THE LISTING FILE " + listing->name() + ".");
}

}  // namespace

int partrack_main(common::Console& con, std::string_view command_tail) {
  const CommandOptions options = command_options(command_tail);
  if (!options.error.empty()) {
    con.err_line(options.error);
    con.flush();
    return common::kExitError;
  }
  const std::string word = first_command_argument(options.tail);
  if (common::asks_for_usage(word) || common::asks_for_version(word)) {
    if (common::asks_for_usage(word)) write_usage(con);
    else write_version(con);
    con.flush();
    return common::kExitNormal;
  }
  common::UnitTable units(&con);
  Session s{common::Io{con, units}, {}, {}, {}, options.tail};
  s.threads = options.threads > 0 ? options.threads : usable_processors();
  int code = common::kExitNormal;
  try {
    run(s);
  } catch (const common::RunStopped& e) {
    code = e.exit_code == common::kExitNormal ? common::kExitError : e.exit_code;
  } catch (const std::bad_alloc&) {
    con.line(" NOT ENOUGH MEMORY. STOP.");
    code = common::kExitError;
  } catch (const std::exception& e) {
    con.line(std::string(" INTERNAL ERROR: ") + e.what() + ". STOP.");
    code = common::kExitError;
  }
  if (code != common::kExitNormal) report_stop(s);
  // The files' last buffered bytes are written here: a file that does not take them fails the run.
  if (!units.close_all()) code = common::kExitError;
  con.flush();
  return code;
}

}  // namespace partrack
