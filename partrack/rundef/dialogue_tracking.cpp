// Group C of the tracking dialogue: the output mode and its time points, where the starting
// locations come from, the tracking direction, weak sinks and the stop zone. The time-point and
// starting-locations files are opened as soon as they are named.
#include <cmath>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "partrack/input/opnfil.h"
#include "partrack/prompt/answer.h"
#include "partrack/prompt/prompt.h"
#include "partrack/prompt/questions.h"
#include "partrack/rundef/checked_answer.h"
#include "partrack/rundef/tracking_dialogue.h"

namespace partrack {

namespace {

constexpr size_t kFileNameLength = 80;

// Opens the file of a name-file entry without asking when the name file gives its name; else
// asks for the name (`prompt`, `label`), opens it and records the name finally opened, which the
// open routine may have asked for again at the keyboard.
void open_named(Session& s, size_t entry, std::string_view prompt, std::string_view label, int status) {
  int32_t unit = s.registry.deferred_unit[entry];
  std::string name(trimmed(s.registry.deferred_name[entry]));
  if (!name.empty()) {
    opnfil(s.io, unit, name, status, s.listing_unit(), s.registry.batch);
    return;
  }
  show_prompt(s, prompt);
  getstr(s, name, kFileNameLength, -1, label);
  opnfil(s.io, unit, name, status, s.listing_unit(), s.registry.batch);
  putstr(s, name);
}

// The interval between time points, the product of the two answers. It must be positive and
// finite: a negative one would track backwards in time through records written out of order, and
// 0 or NaN would make up to the maximum number of time points of segments that take no time, and
// an infinite one (a product that overflows) is no interval at all.
// At the keyboard such an interval is refused and asked again (only the accepted answer is
// recorded, as typed); replayed, it stops the run.
float ask_time_interval(Session& s) {
  static constexpr std::string_view kPrompt = "ENTER: TIME INTERVAL & TIME UNITS CONVERSION FACTOR";
  static constexpr std::string_view kLabel = "2.1.34";
  auto refused = [](float interval) -> std::string {
    const bool positive = interval > 0.0f;  // false for NaN too
    if (positive && std::isfinite(interval)) return {};
    std::string line;
    fortran::put_free(line, positive ? "THE TIME INTERVAL MUST BE FINITE:" : "THE TIME INTERVAL MUST BE GREATER THAN 0:");
    fortran::put_free(line, interval);
    line += '.';
    return line;
  };
  float v[2] = {};
  std::vector<std::string> lines;
  show_prompt(s, kPrompt);
  for (;;) {
    {
      PausedRecording paused(s.prompt);
      getr(s, 2, v, kLabel, lines);
    }
    const std::string message = refused(v[0] * v[1]);
    if (message.empty()) break;
    if (!s.prompt.interactive()) stop_replayed_answer(s, message);
    refuse_typed_answer(s, message, kPrompt);
  }
  answer::write_marker(s, kLabel);
  for (const std::string& line : lines) putstr(s, line);
  return v[0] * v[1];
}

void ask_time_points(Session& s, TrackingOptions& opt) {
  if (opt.output_mode == 1) {
    opt.time_points_wanted =
        ask_yes(s, "DO YOU WANT TO COMPUTE LOCATIONS AT SPECIFIC POINTS IN TIME ?", "2.1.43") ? 1 : 0;
  } else {
    opt.time_points_wanted = opt.output_mode == 2 ? 1 : 0;
  }
  if (opt.time_points_wanted == 0) return;
  opt.time_point_source = ask_choice(s,
                                     {"HOW SHOULD POINTS IN TIME BE SPECIFIED ?",
                                      "    1 = WITH A CONSTANT TIME INTERVAL",
                                      "    2 = VALUES OF TIME POINTS ARE READ FROM A FILE"},
                                     1, 2, "2.1.7") -
                          1;
  if (opt.time_point_source == 1) {
    open_named(s, UnitRegistry::kTime, "ENTER THE NAME OF THE DATA FILE:", "2.1.38", kOpenOld);
    return;
  }
  opt.time_interval = ask_time_interval(s);
  opt.max_time_points = ask_at_least(s, {"ENTER THE MAXIMUM NUMBER OF TIME POINTS ALLOWED"}, 0, "2.1.8");
}

void ask_starting_locations(Session& s, TrackingOptions& opt) {
  opt.start_location_option = ask_choice(s,
                                         {"HOW ARE STARTING LOCATIONS TO BE ENTERED?",
                                          "    1 = FROM AN EXISTING DATA FILE",
                                          "    2 = ARRAYS OF PARTICLES WILL BE GENERATED INTERNALLY"},
                                         1, 2, "2.1.9");
  opt.store_locations = 0;
  if (opt.start_location_option == 1) {
    open_named(s, UnitRegistry::kLocations, "ENTER NAME OF DATA FILE CONTAINING STARTING LOCATIONS:", "2.1.39", kOpenOld);
    return;
  }
  if (!ask_yes(s, "DO YOU WANT TO STORE INTERNALLY-GENERATED STARTING LOCATIONS ON DISK ?", "2.1.44")) return;
  opt.store_locations = 1;
  // The name of this file is always asked: a "LOCATIONS" name in the name file is a file to read.
  int32_t unit = s.registry.deferred_unit[UnitRegistry::kLocations];
  std::string name;
  show_prompt(s, "ENTER A FILE NAME:");
  getstr(s, name, kFileNameLength, -1, "2.1.40");
  opnfil(s.io, unit, name, kOpenNew, s.listing_unit(), s.registry.batch);
  putstr(s, name);
}

void ask_weak_sinks(Session& s, TrackingOptions& opt) {
  opt.weak_sink_option =
      ask_choice(s,
                 {"HOW SHOULD PARTICLES BE TREATED WHEN THEY ENTER CELLS WITH INTERNAL SINKS ?",
                  "    1 = PASS THROUGH WEAK SINK CELLS", "    2 = STOP AT WEAK SINK CELLS",
                  "    3 = STOP AT WEAK SINK CELLS THAT EXCEED A SPECIFIED STRENGTH"},
                 1, 3, "2.1.11") -
      1;
  opt.weak_sink_threshold = 0.99f;
  if (opt.weak_sink_option != 2) return;
  const float f = ask_real_in(s,
                              {"ENTER A NUMBER BETWEEN 0 AND 1:",
                               "    (0.0 => NONE OF THE INFLOW TO THE CELL IS DISCHARGED TO INTERNAL SINKS)",
                               "    (1.0 => ALL INFLOW TO THE CELL IS DISCHARGED TO INTERNAL SINKS)"},
                              0.0f, 1.0f, "2.1.35");
  opt.weak_sink_threshold = f >= 0.99f ? 0.99f : f;
}

void ask_stop_zone(Session& s, TrackingOptions& opt) {
  opt.stop_zone = 0;
  opt.endpoint_option = 0;
  if (!ask_yes(s, "DO YOU WANT TO STOP PARTICLES WHENEVER THEY ENTER ONE SPECIFIC ZONE ?", "2.1.45")) return;
  opt.stop_zone = ask_at_least(s, {"ENTER THE ZONE NUMBER (MUST BE > 1):"}, 2, "2.1.12");
  if (opt.output_mode != 0) return;
  std::string last = "        TERMINATING IN ZONE ";
  fortran::put_i(last, opt.stop_zone, 3);
  opt.endpoint_option = ask_choice(s,
                                   {"SPECIFY WHICH ENDPOINTS TO RECORD:",
                                    "   1 = ENDPOINT DATA RECORDED FOR ALL PARTICLES",
                                    "   2 = ENDPOINT DATA RECORDED ONLY FOR PARTICLES", last},
                                   1, 2, "2.1.13") -
                        1;
}

}  // namespace

void ask_output_and_movement(Session& s, TrackingOptions& opt) {
  opt.output_mode =
      ask_choice(s, {"SELECT THE OUTPUT MODE:", "    1 = ENDPOINTS", "    2 = PATHLINE", "    3 = TIME SERIES"}, 1,
                 3, "2.1.6") -
      1;
  ask_time_points(s, opt);
  ask_starting_locations(s, opt);
  opt.direction = ask_choice(s,
                             {"IN WHICH DIRECTION SHOULD PARTICLES BE TRACKED?",
                              "    1 = FORWARD IN THE DIRECTION OF FLOW",
                              "    2 = BACKWARDS TOWARD RECHARGE LOCATIONS"},
                             1, 2, "2.1.10") -
                  1;
  ask_weak_sinks(s, opt);
  ask_stop_zone(s, opt);
}

}  // namespace partrack
