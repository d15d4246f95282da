// The command line of gwview: a verb, its files and its options, checked before anything is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/io.h"
#include "partrack/tracking/read_output.h"

namespace gwview {

enum class Verb { Help, Version, Plan, Section, Flowlog, ExportVtk, ExportCsv };
enum class ColourBy { Time, Particle, Zone, Code };

struct Options {
  Verb verb = Verb::Help;
  std::string help_verb;  // the verb whose help is asked for ("" the program's)
  std::string dis, file, out, main, endpoints;
  partrack::OutputKind kind = partrack::OutputKind::None;  // --kind
  int32_t layer = 0;                                       // plan: 0 all layers
  int32_t row = 0, column = 0;                             // section
  ColourBy colour = ColourBy::Time;
  bool log_time = false;  // --scale log
  double width = 900;     // page width, pixels or points
  double vexag = 0;       // section: vertical exaggeration, 0 chosen
  // flowlog
  std::string results, measured, simulated;
  double top = 0;  // depth of the top of the model
};

// Parses the words after the program name; a usage error stops with exit status 2.
Options parse_options(common::Io& io, std::span<const std::string> args);

}  // namespace gwview
