// The usage and version texts of flowlog.
#include "flowlog/usage.h"

#include "common/build_info.h"

namespace flowlog {

// Prints fixed texts on the console it is given, without reading a file or ending the run. The
// usage text goes out in one write_out call and carries its own line ends, while the version is
// handed to con.line as a single line. The default names, the order of the files and the exit
// status are plain words here, so a change to the dialogue has to be repeated in this text by
// hand.
void write_usage(common::Console& con) {
  con.write_out(
      "Usage: flowlog\n"
      "       flowlog --help | -h | --version\n"
      "\n"
      "Simulated flow log of a pumped well from the cell-by-cell budget file of a radial (r-z)\n"
      "model, optionally interpolated at measured depths, with the transmissivity from a\n"
      "hydraulic-conductivity array.\n"
      "\n"
      "flowlog asks its questions on the console, one answer a line; the answers may be typed or\n"
      "piped in (flowlog < answers.txt). An empty answer, or one that begins with a blank, takes\n"
      "the default name. Files, in the order they are asked for (names relative to the working\n"
      "folder):\n"
      "  results file          t.txt                           written\n"
      "  budget file           Output_W4-54-1200.cbc           read (binary)\n"
      "  measured-flow file    Pcomp_W4-54-1200.Qmeasured.txt  read; when it cannot be opened,\n"
      "                                                        the files below are not asked for\n"
      "  simulated-flow file   Q.txt                           written\n"
      "  discretization file   INPUT_W4-54-1200.DIS.txt        read\n"
      "  K array file          OUTPUT_Hcond.txt                read\n"
      "  transmissivity file   OUTPUT_TRANSMISSIVITY.txt       written\n"
      "A file the run reads is never written: an output named like one is refused and asked again.\n"
      "\n"
      "Exit status: 0 after a normal end; 1 when the run stopped on an error (the console says why).\n"
      "\n"
      "The input formats are described in docs/ (installed in <prefix>/share/doc/groundwater-toolkit).\n");
}

// The text is built by common::version_line from the program name alone, so no version number has
// to be kept up here.
void write_version(common::Console& con) { con.line(common::version_line("flowlog")); }

}  // namespace flowlog
