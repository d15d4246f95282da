// Fixtures of partrack's start-up: a working folder with a name file, the files it names and a
// response file, and the run of the real program in that folder.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace startuptest {

namespace fs = std::filesystem;

inline const std::string kBanner = "VELTRAK Version 4.00 (V4, Release 3, 7-2003)";
// The banner as the listing file holds it: an 80-character field.
inline std::string banner_field() { return kBanner + std::string(80 - kBanner.size(), ' '); }

// The smallest model that runs: one cell of one steady-state stress period, its discretization
// and main data files, and the flow model's budget (one constant-head term) and head files.
inline const std::string kDisText = "1 1 1 1 4 2\n0\nCONSTANT 10\nCONSTANT 10\nCONSTANT 1\nCONSTANT 0\n1 1 1 SS\n";
inline const std::string kMainText = "0 1e30 -1e30\n\n0\nCONSTANT 1\nCONSTANT 0.25\n";
inline void write_flow_files(const testsupport::TempDir& d, const std::string& cbc, const std::string& hds = {}) {
  testsupport::ByteWriter b;
  b.i32(1).i32(1).text("   CONSTANT HEAD", 16).i32(1).i32(1).i32(1).f32(0.0f);
  b.save(d / cbc);
  if (hds.empty()) return;
  testsupport::ByteWriter h;
  h.i32(1).i32(1).f32(1.0f).f32(1.0f).text("            HEAD", 16).i32(1).i32(1).i32(1).f32(0.5f);
  h.save(d / hds);
}

// The answers of the tracking dialogue for that model (one particle generated in the cell, no
// checks), as typed lines and as the answer lines of a response file.
inline const std::vector<std::string> kDialogueAnswers = {"n", "1",     "2", "n", "1", "1", "n", "n",
                                                          "1", "1 1 1 1 1 1", "1", "1 1 1", "n", "n", "n", "n"};
inline std::string dialogue_keys() {
  std::string k;
  for (const std::string& a : kDialogueAnswers) k += a + "\n";
  return k;
}
inline std::string dialogue_rsp() {
  std::string r;
  for (const std::string& a : kDialogueAnswers) r += "@RESPONSE:\n" + a + "\n";
  return r;
}

// The run summary that such a run shows on the console after a replay: the one particle stops at
// once in its cell (a constant-head term and no face flow).
inline const std::string kOneCellSummary =
    "\n"
    " TRAVEL TIME SUMMARY FOR ALL PARTICLES:\n"
    " MINIMUM TRAVEL TIME =   0.00000E+00\n"
    " MAXIMUM TRAVEL TIME =   0.00000E+00\n"
    " AVERAGE TRAVEL TIME =   0.00000E+00\n"
    "  100.0% OF THE PARTICLES HAD TRAVEL TIMES LESS THAN THE AVERAGE TRAVEL TIME\n"
    "\n"
    "       0 PARTICLES REMAIN ACTIVE\n"
    "       1 PARTICLES STOPPED AT INTERNAL SINKS/SOURCES OR BOUNDARIES\n"
    "       0 PARTICLES STOPPED IN AN AUTOMATIC TERMINATION ZONE\n"
    "       0 PARTICLES WERE STRANDED IN INACTIVE CELLS\n"
    "       0 PARTICLES WERE NOT RELEASED\n"
    " -----\n"
    "       1 PARTICLES ACCOUNTED FOR OUT OF A TOTAL OF       1\n";

// `text` begins with `head` (runs go on after the start-up, which is what these tests look at).
inline bool starts_with(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }
inline std::vector<std::string> head_of(std::vector<std::string> lines, size_t n) {
  if (lines.size() > n) lines.resize(n);
  return lines;
}

// What the sizing of such a run writes after the name file's lines: the listing lines, and the
// console line of an interactive run.
inline std::vector<std::string> sizing_listing(int dis_unit) {
  return {"",
          " DISCRETIZATION INPUT DATA READ FROM UNIT " + std::to_string(dis_unit),
          "    1 LAYERS         1 ROWS         1 COLUMNS",
          "   1 STRESS PERIOD(S) IN SIMULATION",
          " MODEL TIME UNIT IS DAYS",
          " MODEL LENGTH UNIT IS METERS",
          " Confining bed flag for each layer:",
          "   0",
          "  IRCHTP=  0      IEVTTP=  0",
          " MAXIMUM NUMBER OF PARTICLES IS   500000",
          " 4500026 ELEMENTS OUT OF 50000000 USED IN THE \"A\" ARRAY"};
}
inline const std::string kParticlesLine = " THE MAXIMUM NUMBER OF PARTICLES FOR THIS RUN IS   500000\n";

// A name file naming every kind of entry, with the files of the types opened at start-up.
inline void write_model(const testsupport::TempDir& d) {
  testsupport::write_file(d / "model.nam",
                          "@ name file of the test\n"
                          "LIST 97 out.lst\n"
                          "DIS 10 model.dis\n"
                          "budget -20 model.cbc\n"
                          "\n"
                          "Head(Binary) 30 model.hds\n"
                          "MAIN,40,Main.Dat\n"
                          "@DIS 11 skipped.dis\n"
                          "CBF 50 model.cbf\n"
                          "ENDPOINT -51 run.end\n"
                          "data 60 'extra file.txt'\n"
                          "WELLS 12 x.wel\n"
                          "LIST 13 other.lst\n");
  testsupport::write_file(d / "extra file.txt", "x\n");
  write_flow_files(d, "model.cbc", "model.hds");
  testsupport::write_file(d / "model.dis", kDisText);
  testsupport::write_file(d / "Main.Dat", kMainText);
}

inline std::vector<std::string> model_listing() {
  std::vector<std::string> lines = {banner_field(),
          "",
          " FILE UNIT NUMBER  10 HAS BEEN CONNECTED TO <model.dis>",
          " FILE UNIT NUMBER -20 HAS BEEN CONNECTED TO <model.cbc>",
          " FILE UNIT NUMBER -30 HAS BEEN CONNECTED TO <model.hds>",
          " FILE UNIT NUMBER  40 HAS BEEN CONNECTED TO <Main.Dat>",
          " FILE UNIT NUMBER  50 WILL BE CONNECTED TO <model.cbf>",
          " FILE UNIT NUMBER  51 WILL BE CONNECTED TO <run.end>",
          " FILE UNIT NUMBER  60 HAS BEEN CONNECTED TO <extra file.txt>",
          " SKIPPING UNRECOGNIZED FILE TYPE: WELLS",
          " SKIPPING UNRECOGNIZED FILE TYPE: LIST",
          ""};
  for (const std::string& l : sizing_listing(10)) lines.push_back(l);
  return lines;
}

// A batch response file answering the name-file question with `name`, then the dialogue.
inline std::string batch_rsp(const std::string& name, const std::string& words = "BATCH") {
  return "@[" + kBanner + " " + words + "]\n* ENTER THE NAME FILE:\n@RESPONSE: HELP LABEL = 4.2.1\n" + name + "\n" +
         dialogue_rsp();
}

inline testsupport::RunResult run(const testsupport::TempDir& d, const std::vector<std::string>& args,
                                  const std::string& input = {}) {
  return testsupport::run_program(testsupport::partrack_exe(), args, d.path(), input, 20);
}

// Lets the run find no help file at all (without "vtsearch" it would find the ones installed with
// the program): a "vtsearch" naming a folder that does not exist.
inline void write_no_help_path(const testsupport::TempDir& d) {
  testsupport::write_file(d / "vtsearch", (d / "nowhere").string() + "/\n");
}

// Lets the run find the shipped help files.
inline void write_search_path(const testsupport::TempDir& d) {
  testsupport::write_file(d / "vtsearch", (testsupport::binary_dir() / "partrack").string() + "/\n");
}

}  // namespace startuptest
