// Parsing and checking gwview's command line.
#include "gwview/options.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

#include "gwview/canvas.h"
#include "gwview/fail.h"

namespace gwview {

namespace {

// Turns the words of the command line into an Options value that the drawing and export functions
// receive. parse_options settles the verb first, since that decides which options are allowed,
// then walks the remaining words, sorting them into options and files, and checks last what
// depends on several of them together. Parser carries the console and the verb so that the number
// checks and the other complaints end in the same usage error. An error does not return, so code
// after a check may rely on it having passed.
struct Parser {
  common::Io& io;
  std::string verb_name;

  [[noreturn]] void error(const std::string& msg) { usage_error(io, msg, verb_name); }

  int32_t integer(const std::string& opt, const std::string& v, int32_t lo) {
    int32_t n = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // from_chars skips no blanks and takes no plus sign. Stopping short of the end refuses "3x",
    // and a number too large for 32 bits sets ec, so neither is quietly cut down to a value.
    if (ec != std::errc() || p != v.data() + v.size() || n < lo)
      error(opt + " needs a whole number of at least " + std::to_string(lo) + ", not '" + v + "'");
    return n;
  }
  double real(const std::string& opt, const std::string& v, double lo, double hi) {
    double x = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    // from_chars also reads "inf" and "nan". The isfinite test is needed for nan, which is neither
    // below lo nor above hi and would pass the range test.
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(x) || x < lo || x > hi)
      error(opt + " needs a number from " + std::to_string(static_cast<int64_t>(lo)) + " to " +
            std::to_string(static_cast<int64_t>(hi)) + ", not '" + v + "'");
    return x;
  }
};

}  // namespace

Options parse_options(common::Io& io, std::span<const std::string> args) {
  Options o;
  if (args.empty()) usage_error(io, "no verb given");
  const std::string& first = args[0];
  if (first == "--help" || first == "-h" || first == "help") {
    o.verb = Verb::Help;
    // Only the plain word "help" takes a verb after it. The verb is not checked here; gwview_main
    // reports an unknown one when help_text returns nothing.
    if (first == "help" && args.size() > 1) o.help_verb = args[1];
    return o;
  }
  if (first == "--version") {
    o.verb = Verb::Version;
    return o;
  }
  Parser ps{io, first};
  size_t a = 1;
  if (first == "plan") {
    o.verb = Verb::Plan;
  } else if (first == "section") {
    o.verb = Verb::Section;
  } else if (first == "flowlog") {
    o.verb = Verb::Flowlog;
  } else if (first == "export") {
    // Help has to be looked for before the format check below, which would refuse these words as
    // neither vtk nor csv.
    if (args.size() > 1 && (args[1] == "--help" || args[1] == "-h")) {
      o.help_verb = "export";
      return o;
    }
    // The size is tested first, so args[1] is read only when it exists.
    if (args.size() < 2 || (args[1] != "vtk" && args[1] != "csv")) ps.error("export needs 'vtk' or 'csv'");
    o.verb = args[1] == "vtk" ? Verb::ExportVtk : Verb::ExportCsv;
    // The format word is used up as well, so the option loop starts one word later than for the
    // other verbs.
    a = 2;
  } else {
    usage_error(io, "unknown verb '" + first + "'");
  }

  // These four suit the exports as they are. Plan and section add to them, while flowlog replaces
  // the set, dropping --kind and --main. A name added here also needs a branch in the chain below,
  // or its value would be read and then ignored.
  std::set<std::string> allowed = {"-o", "--output", "--kind", "--main"};
  if (o.verb == Verb::Plan || o.verb == Verb::Section)
    allowed.insert({"--color", "--colour", "--scale", "--endpoints", "--width"});
  if (o.verb == Verb::Plan) allowed.insert("--layer");
  if (o.verb == Verb::Section) allowed.insert({"--row", "--column", "--vexag"});
  if (o.verb == Verb::Flowlog) allowed = {"-o", "--output", "--dis", "--top", "--measured", "--simulated", "--width"};

  std::vector<std::string> pos;
  for (; a < args.size(); ++a) {
    std::string w = args[a];
    // Help wins at any place where a word is expected, even when files are missing, since those
    // checks come after the loop. Directly after an option that needs a value, --help is taken as
    // that value instead.
    if (w == "--help" || w == "-h") {
      o.verb = Verb::Help;
      o.help_verb = first;
      return o;
    }
    // A lone "-" and an empty word count as files; anything longer that begins with a dash must be
    // a known option.
    if (w.size() < 2 || w[0] != '-') {
      pos.push_back(w);
      continue;
    }
    std::string value;
    bool inline_value = false;
    // Only long options are split at the first equals sign: "--row=5" becomes "--row" and "5",
    // while "-o=x.png" stays whole and is refused as unknown. w is a copy, so shortening it leaves
    // args as they were.
    if (const size_t eq = w.find('='); w.starts_with("--") && eq != std::string::npos) {
      value = w.substr(eq + 1);
      w.resize(eq);
      inline_value = true;
    }
    if (!allowed.count(w)) ps.error("unknown option '" + w + "' for " + first);
    if (!inline_value) {
      if (a + 1 >= args.size()) ps.error(w + " needs a value");
      // The next word is taken whatever it looks like, which lets "--top -5" give a negative
      // depth. The increment keeps the loop from reading it again as an option.
      value = args[++a];
    }
    // An option given twice keeps its last value, as each branch simply assigns.
    if (w == "-o" || w == "--output") o.out = value;
    else if (w == "--main") o.main = value;
    else if (w == "--endpoints") o.endpoints = value;
    else if (w == "--dis") o.dis = value;
    else if (w == "--measured") o.measured = value;
    else if (w == "--simulated") o.simulated = value;
    else if (w == "--layer") o.layer = ps.integer(w, value, 1);
    else if (w == "--row") o.row = ps.integer(w, value, 1);
    else if (w == "--column") o.column = ps.integer(w, value, 1);
    else if (w == "--width") o.width = ps.real(w, value, 200, 10000);
    else if (w == "--vexag") o.vexag = ps.real(w, value, 0.001, 1e6);
    else if (w == "--top") o.top = ps.real(w, value, -1e9, 1e9);
    else if (w == "--scale") {
      if (value != "linear" && value != "log") ps.error("--scale is 'linear' or 'log', not '" + value + "'");
      o.log_time = value == "log";
    } else if (w == "--color" || w == "--colour") {
      if (value == "time") o.colour = ColourBy::Time;
      else if (value == "particle") o.colour = ColourBy::Particle;
      else if (value == "zone") o.colour = ColourBy::Zone;
      else if (value == "code") o.colour = ColourBy::Code;
      else ps.error("--color is time, particle, zone or code, not '" + value + "'");
    } else if (w == "--kind") {
      if (value == "endpoint") o.kind = partrack::OutputKind::Endpoint;
      else if (value == "pathline") o.kind = partrack::OutputKind::Pathline;
      else if (value == "time-series") o.kind = partrack::OutputKind::TimeSeries;
      else ps.error("--kind is endpoint, pathline or time-series, not '" + value + "'");
    }
  }

  // The positional files of each verb.
  const size_t want_min = o.verb == Verb::Flowlog ? 1 : o.verb == Verb::ExportVtk ? 1 : 2;
  // With the minimum above, flowlog takes exactly one file, the vtk export one or two, and the
  // other verbs exactly two.
  const size_t want_max = o.verb == Verb::Flowlog ? 1 : 2;
  if (pos.size() < want_min || pos.size() > want_max) {
    const char* what = o.verb == Verb::Flowlog    ? "the results file"
                       : o.verb == Verb::ExportVtk ? "the discretization file and, for particles, FILE"
                                                   : "the discretization file and FILE";
    ps.error(std::string(pos.size() < want_min ? "missing " : "too many files: give ") + what);
  }
  if (o.verb == Verb::Flowlog) {
    o.results = pos[0];
  } else {
    // No clash with --dis is possible here, because only flowlog allows that option.
    o.dis = pos[0];
    if (pos.size() > 1) o.file = pos[1];
  }
  // Catches a missing -o as well as an empty value such as "--output=".
  if (o.out.empty()) ps.error("no output file given (-o OUT)");
  // An accepted row or column is at least 1, so a positive value means it was given. The two tests
  // agree when both or neither were given, and both cases are refused.
  if (o.verb == Verb::Section && (o.row > 0) == (o.column > 0)) ps.error("section needs one of --row I or --column J");
  PictureFormat pf;
  const bool picture = o.verb == Verb::Plan || o.verb == Verb::Section || o.verb == Verb::Flowlog;
  // Only the yes or no is used and pf is dropped; testing now stops a wrong extension before an
  // input file is opened.
  if (picture && !picture_format(o.out, pf)) ps.error("the output file's extension must be .png, .svg or .pdf");
  auto ext_is = [&](const char* e) {
    const std::string x(e);
    // The length test keeps the subtraction from wrapping below zero and refuses a name that is
    // nothing but the extension. Case matters, so "a.CSV" does not match ".csv".
    return o.out.size() > x.size() && o.out.compare(o.out.size() - x.size(), x.size(), x) == 0;
  };
  // Whether a particle file was named decides between grid and particle export, and so which
  // extension is required.
  if (o.verb == Verb::ExportVtk && o.file.empty() && !ext_is(".vtu")) ps.error("the grid is exported to a .vtu file");
  if (o.verb == Verb::ExportVtk && !o.file.empty() && !ext_is(".vtp"))
    ps.error("particles are exported to a .vtp file");
  if (o.verb == Verb::ExportCsv && !ext_is(".csv")) ps.error("the output file's extension must be .csv");
  return o;
}

}  // namespace gwview
