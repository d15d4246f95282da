// partrack's start-up: defaults, the search-path file, kis, the batch and silent flags, the
// file-type slots, the name file and the units of the deferred files.
#include "partrack/run/startup.h"

#include "common/fortran_format.h"
#include "common/stop.h"

#include "partrack/model/defaults.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/prompt.h"
#include "partrack/run/command_line.h"
#include "partrack/run/help_location.h"
#include "partrack/run/name_file.h"

namespace partrack {

void start_up(Session& s, Startup& st) {
  // Defaults.
  UnitRegistry& reg = s.registry;
  reg = UnitRegistry{};
  st.banner.assign(kBanner);
  st.banner.resize(kBannerLength, ' ');
  // What the units of the start-up and the deferred files hold, as messages name them.
  common::UnitTable& units = s.io.units;
  units.set_use(kRecordUnit, "RESPONSE FILE");
  units.set_use(kHelpUnit, "HELP FILE");
  units.set_use(kSearchUnit, "SEARCH-PATH FILE");
  units.set_use(kShortHelpUnit, "SHORT-HELP FILE");
  units.set_use(kNameFileUnit, "NAME FILE");
  units.set_use(kListingUnit, file_use("LIST"));
  for (size_t d = 0; d < reg.deferred_unit.size(); ++d)
    units.set_use(reg.deferred_unit[d], file_use(reg.slot_type[UnitRegistry::kFirstDeferredSlot + d]));

  // Where the help files are.
  std::string path;
  read_search_path(s.io, kSearchUnit, path);
  std::string_view prefix = trimmed(path);
  st.help_path = help_file_path(prefix, kHelpFile);
  st.short_help_path = help_file_path(prefix, kShortHelpFile);

  // The source of answers.
  std::string rsp(kResponseFile);
  const std::string banners[1] = {st.banner};
  kis(s, first_command_argument(s.command_tail), kRecordUnit, kReplayUnit, kHelpUnit, kShortHelpUnit, kListingUnit,
      rsp, st.help_path, st.short_help_path, banners, st.banner);
  s.response.name = rsp;

  // Batch and silent flags.
  reg.batch = s.prompt.interactive() ? 0 : 1;
  reg.silent = s.prompt.silent() ? 1 : 0;

  // The file-type slots are the registry's defaults; no unit is given yet.
  reg.slot_unit.fill(0);

  // The name file.
  read_name_file(s, st.banner);

  // Deferred files take the units that the name file gave them.
  for (size_t d = 0; d < reg.deferred_unit.size(); ++d) {
    int32_t u = reg.slot_unit[UnitRegistry::kFirstDeferredSlot + d];
    if (u != 0) reg.deferred_unit[d] = u;
  }
}

void require_sizing_files(Session& s) {
  const UnitRegistry& reg = s.registry;
  common::UnitFile* listing = s.io.units.find(reg.listing_unit);
  if (listing && listing->scratch()) listing = nullptr;
  bool missing = false;
  for (const char* type : {"DIS", "MAIN"}) {
    if (reg.unit_of(type) != 0) continue;
    std::string msg;
    fortran::put_free(msg, std::string("THE NAME FILE HAS NO ") + type + " ENTRY. STOP.");
    s.io.con.line(msg);
    if (listing) listing->write_line(msg);
    missing = true;
  }
  if (missing) common::stop(common::kExitError);
}

}  // namespace partrack
