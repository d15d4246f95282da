// gwview's entry: the command line, the verb, and the stop path.
#include "gwview/gwview.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <exception>
#include <new>

#include "common/stop.h"
#include "common/units.h"
#include "gwview/exports.h"
#include "gwview/fail.h"
#include "gwview/help.h"
#include "gwview/options.h"
#include "gwview/views.h"

namespace gwview {

int gwview_main(common::Console& con, std::span<const std::string> args) {
  common::UnitTable units(&con);
  common::Io io{con, units};
  int code = common::kExitNormal;
  try {
    const Options o = parse_options(io, args);
    switch (o.verb) {
      case Verb::Help: {
        const std::string_view text = help_text(o.help_verb);
        if (text.empty()) usage_error(io, "no help for '" + o.help_verb + "': there is no such verb");
        con.write_out(text);
        break;
      }
      case Verb::Version: con.line(std::string("gwview ") + kVersion); break;
      case Verb::Plan: draw_plan(io, o); break;
      case Verb::Section: draw_section(io, o); break;
      case Verb::Flowlog: draw_flowlog(io, o); break;
      case Verb::ExportVtk: export_vtk(io, o); break;
      case Verb::ExportCsv: export_csv(io, o); break;
    }
  } catch (const common::RunStopped& e) {
    code = e.exit_code == common::kExitNormal ? common::kExitError : e.exit_code;
  } catch (const std::bad_alloc&) {
    con.err_line("gwview: not enough memory");
    code = common::kExitError;
  } catch (const std::exception& e) {
    con.err_line(std::string("gwview: ") + e.what());
    code = common::kExitError;
  }
  units.close_all();
  // Cairo's and fontconfig's caches live until they are let go; a program that ends is the place
  // (and the leak checker of the sanitizer builds sees no memory left behind).
  cairo_debug_reset_static_data();
  FcFini();
  con.flush();
  return code;
}

}  // namespace gwview
