// The usage and version texts of partrack.
#include "partrack/run/usage.h"

#include <string>

#include "common/build_info.h"
#include "partrack/model/defaults.h"
#include "partrack/run/help_location.h"

namespace partrack {

// Writes the help and version texts to the console and changes nothing else. The help is a fixed
// text in two halves, with the folders from installed_help_folders() listed between them, one per
// line, so that part follows what the function returns at run time. The version text is two lines
// built in one reused string, the banner first.
void write_usage(common::Console& con) {
  // Everything in this literal is typed by hand, the thread range 1 to 1024 and the file names
  // included, so a change to those elsewhere has to be repeated here.
  static constexpr std::string_view kText =
      "Usage: partrack [--threads N | -t N] [RESPONSE-FILE | i]\n"
      "       partrack --help | -h | --version\n"
      "\n"
      "Particle tracking through the grid of a flow model: reads the model's discretization, head\n"
      "and cell-by-cell budget files, asks its questions (typed, or replayed from a response file)\n"
      "and writes endpoint, pathline, time-series and listing files.\n"
      "\n"
      "Three ways to start:\n"
      "  partrack          asks whether to replay a response file; a blank answer starts a typed\n"
      "                    run, recorded into vtrak.rsp. A vtrak.rsp whose first line starts with\n"
      "                    \"@\" and holds BATCH is replayed at once, without the question.\n"
      "  partrack i        a typed run, recorded into vtrak.rsp, without that question.\n"
      "  partrack FILE     replays the response file FILE, BATCH or not (SILENT on its first line\n"
      "                    keeps the console quiet).\n"
      "\n"
      "Options:\n"
      "  --threads N, -t N, --threads=N\n"
      "                    track the particles on N threads (1 to 1024); the output files are the\n"
      "                    same for every N. Default: the number of processors the program may\n"
      "                    run on. --threads 1 tracks on the program's own thread alone.\n"
      "\n"
      "Files in the working folder:\n"
      "  vtsearch          optional: its first line is the folder of the help files, ending in \"/\".\n"
      "  vtrak.rsp         the response file that typed runs record.\n"
      "  the name file     asked for first; it names every file of the run (DIS, BUDGET,\n"
      "                    HEAD(BINARY), MAIN, ...).\n"
      "  summary.pth       the listing file, unless the name file's first line is LIST unit name.\n"
      "\n"
      "Help: answer ?, ?? or ??? to any question. The help files vtrak.hlp and vtrak.shp are\n"
      "looked up in the folder that vtsearch names; without vtsearch in the working folder, then in\n";
  // The first half breaks off at "then in", and the folders below finish that sentence.
  con.write_out(kText);
  for (const std::string& folder : installed_help_folders()) con.line("  " + folder);
  // The leading newline leaves a blank line between the last folder and the exit status.
  con.write_out(
      "\n"
      "Exit status: 0 after a normal end; 1 when the run stopped on an error. The console or the\n"
      "listing file says why; when only the listing file does, standard error names it.\n"
      "\n"
      "The input formats are described in docs/ (installed in <prefix>/share/doc/groundwater-toolkit).\n");
}

void write_version(common::Console& con) {
  // Each line is built in place: GCC 12 misreads " " + std::string(...) as an overlapping copy.
  std::string line(1, ' ');
  // track_particles passes the same banner to filhdr for the output file headers, so changing it
  // changes those too.
  line += kBanner;
  con.line(line);
  // Cuts the string back to its leading blank, which indents the second line like the first.
  line.resize(1);
  line += common::version_line("partrack");
  con.line(line);
}

}  // namespace partrack
