// The messages of the run definition: each fatal one from a replayed or typed run of the real
// program with its exit status, the answers refused at the keyboard and asked again (only the
// accepted ones recorded), and damaged starting-locations files that must end cleanly.
#include <random>
#include <string>
#include <vector>

#include "tests/partrack/datin_rig.h"

#include "partrack/rundef/datin.h"
#include "tests/support/flow_rig.h"

namespace {

using namespace datintest;

const std::string kBannerText = "VELTRAK Version 4.00 (V4, Release 3, 7-2003)";

// A response file that replays `answers` after the name file's.
std::string batch(const std::vector<std::string>& answers) {
  std::string r = "@[" + kBannerText + " BATCH]\n@RESPONSE:\nmodel.nam\n";
  for (const std::string& a : answers) r += "@RESPONSE:\n" + a + "\n";
  return r;
}

// A model of one cell: its discretization (`dis_tail` after the dimensions line), main data file
// (`main` whole), a budget file of one constant-head term and a head file.
void one_cell(const fs::path& d, const std::string& dims, const std::string& dis_tail, const std::string& main) {
  write_file(d / "m.dis", dims + "\n0\nCONSTANT 10\nCONSTANT 10\nCONSTANT 1\nCONSTANT 0\n" + dis_tail);
  write_file(d / "main.dat", main);
  testsupport::ByteWriter b;
  b.i32(1).i32(1).text("   CONSTANT HEAD", 16).i32(1).i32(1).i32(1).f32(0.0f);
  b.save(d / "m.cbc");
  testsupport::ByteWriter h;
  h.i32(1).i32(1).f32(1.0f).f32(1.0f).text("            HEAD", 16).i32(1).i32(1).i32(1).f32(0.5f);
  h.save(d / "m.hds");
  write_file(d / "model.nam", name_file());
}

void steady_well(const fs::path& d, const std::string& record1, const std::string& options,
                 const std::string& extra_names = {}) {
  copy_flowcase(d, "steady_well");
  write_file(d / "main.dat", main_data(steady_well_grid(), record1, options, "1 0 0", ""));
  write_file(d / "model.nam", name_file(extra_names));
}

void transient(const fs::path& d) {
  copy_flowcase(d, "transient");
  write_file(d / "main.dat", main_data(transient_grid(), "0 1e30 -1e30", "", "1 0", "0.0\n1 1 3 4\n"));
  write_file(d / "model.nam", name_file());
}

// Groups A and C of a steady run with generated locations, forward, no stop zone.
const std::vector<std::string> kSteadyAC = {"n", "1", "2", "n", "1", "1", "n"};
// Groups A and C of a steady run reading its locations from the name file's LOCATIONS file.
const std::vector<std::string> kSteadyFromFile = {"n", "1", "1", "1", "1", "n"};
// One subregion of cells 10..12 x 10..12 of layer 1, one particle in each, then no checks.
const std::vector<std::string> kNineCells = {"n", "1", "10 12 10 12 1 1", "1", "1 1 1", "n", "n", "n", "n"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Group B after the reference time, and group C, of a transient run that builds its CBF.
const std::vector<std::string> kTransientRest = {"n", "1", "t.cbf", "1", "2", "n", "1", "1", "n"};

struct MessageCase {
  const char* name;
  std::function<void(const fs::path&)> setup;
  std::vector<std::string> answers;
  bool typed;                           // typed at the keyboard instead of replayed
  std::vector<std::string> console;     // lines the console must show
  std::vector<std::string> listing;     // lines the listing file must hold
  std::vector<std::string> not_console; // lines the console must not show
  bool fatal = true;
};

bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(DatinMessages, EveryMessageFromARunOfTheProgram) {
  GWT_REQUIRE_FLOWCASES();
  const std::string outside = " CELL J I K =";
  const MessageCase cases[] = {
      {"a transient model without stress periods",
       [](const fs::path& d) { one_cell(d, "1 1 1 0 4 2", "", "0 1e30 -1e30\n"); }, {}, false,
       {" NUMBER OF STRESS PERIODS (NPER) SET = 0 IN MAIN DATA FILE. STOP."}, {}, {}},
      {"XSECTION for a model of 25 rows", [](const fs::path& d) { steady_well(d, "0 1e30 -1e30", "xsection"); },
       kSteadyAC, false, {}, {" <XSECTION> WAS SPECIFIED FOR A MODEL WITH MORE THAN 1 ROW. STOP."}, {}},
      {"an IBOUND value of 1000",
       [](const fs::path& d) { one_cell(d, "1 1 1 1 4 2", "1 1 1 SS\n", "0 1e30 -1e30\n\n0\nCONSTANT -1000\n"); },
       kSteadyAC, false, {}, {" VELTRAK requires the absolute value of IBOUND to be < 1000", " Stop."}, {}},
      {"a reference time after the simulation", transient, join({"2", "500 1"}, kTransientRest), false,
       {" SPECIFIED STARTING TIME IS OUT OF RANGE. STOP."}, {" SPECIFIED STARTING TIME IS OUT OF RANGE. STOP."}, {}},
      {"a reference time before its start", transient, join({"2", "-5 1"}, kTransientRest), false,
       {" SPECIFIED STARTING TIME IS OUT OF RANGE. STOP."}, {" SPECIFIED STARTING TIME IS OUT OF RANGE. STOP."}, {}},
      {"a reference period beyond the last", transient, join({"1", "4 1", "0"}, kTransientRest), false,
       {" SPECIFIED STARTING TIME IS OUT OF RANGE. STOP."}, {" SPECIFIED STARTING TIME IS OUT OF RANGE. STOP."}, {}},
      {"a face number that is not a number, replayed",
       [](const fs::path& d) { steady_well(d, "0 1e30 -1e30", ""); },
       join(kSteadyAC, {"n", "1", "1 1 1 1 1 1", "2", "1 x 6"}), false, {},
       {" KEYBOARD INPUT : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:"}, {}},
      {"a face number that is not a number, typed", [](const fs::path& d) { steady_well(d, "0 1e30 -1e30", ""); },
       join(kSteadyAC, {"n", "1", "1 1 1 1 1 1", "2", "1 x 6"}), true,
       {" KEYBOARD INPUT : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:"}, {}, {}},
      {"more particles than the limit, typed", [](const fs::path& d) { steady_well(d, "0 1e30 -1e30 5", ""); },
       join(kSteadyAC, kNineCells), true, {"MAXIMUM NUMBER OF PARTICLES EXCEEDED. RUN STOPPED."}, {}, {}},
      {"more particles than the limit, replayed", [](const fs::path& d) { steady_well(d, "0 1e30 -1e30 5", ""); },
       join(kSteadyAC, kNineCells), false, {}, {}, {"MAXIMUM NUMBER OF PARTICLES EXCEEDED. RUN STOPPED."}},
      {"a starting-locations file without a valid location",
       [](const fs::path& d) {
         steady_well(d, "0 1e30 -1e30", "", "LOCATIONS 50 s.loc\n");
         write_file(d / "s.loc", "0 1 1 .5 .5 .5\n1 1 9 .5 .5 .5\n");
       },
       kSteadyFromFile, false, {}, {"  NUMBER OF VALID PARTICLES = 0. RUN STOPPED."}, {}},
      {"an endpoint file that is the starting-locations file being read",
       [](const fs::path& d) {
         steady_well(d, "0 1e30 -1e30", "", "LOCATIONS 50 prev.end\nENDPOINT 70 prev.end\n");
         write_file(d / "prev.end", "5 5 1 .5 .5 .5\n");
       },
       kSteadyFromFile, false, {},
       {" CANNOT OPEN <prev.end> AS THE ENDPOINT FILE (UNIT 70):",
        " IT IS THE STARTING-LOCATIONS FILE <prev.end> (UNIT 50), WHICH THIS RUN READS."},
       {}},
      {"a missing starting-locations file, replayed", [](const fs::path& d) { steady_well(d, "0 1e30 -1e30", ""); },
       {"n", "1", "1", "gone.loc"}, false, {}, {"FILE DOES NOT EXIST:", " gone.loc"}, {}},
      {"a file for the generated locations that exists, replayed",
       [](const fs::path& d) {
         steady_well(d, "0 1e30 -1e30", "");
         write_file(d / "old.loc", "x\n");
       },
       {"n", "1", "2", "y", "old.loc"}, false, {}, {"FILE ALREADY EXISTS:", " old.loc"}, {}},
      {"a zone-change cell outside the grid, replayed",
       [](const fs::path& d) { steady_well(d, "0 1e30 -1e30", ""); },
       {"n", "1", "2", "n", "1", "1", "y", "3", "2", "n", "1", "10 10 10 10 1 1", "1", "1 1 1", "n", "y", "2",
        "30 1 1"},
       false, {outside + " 30 1 1 IS OUTSIDE THE GRID OF 25 COLUMNS, 25 ROWS AND 3 LAYERS. STOP."},
       {outside + " 30 1 1 IS OUTSIDE THE GRID OF 25 COLUMNS, 25 ROWS AND 3 LAYERS. STOP."}, {}},
      {"the reading message in typed runs only",
       [](const fs::path& d) { steady_well(d, "0 1e30 -1e30", ""); }, join(kSteadyAC, kNineCells), true,
       {" READING AND PROCESSING INPUT DATA...", "       9 PARTICLES USED OUT OF 500000 MAXIMUM"}, {}, {}, false},
      {"and not in replays", [](const fs::path& d) { steady_well(d, "0 1e30 -1e30", ""); },
       join(kSteadyAC, kNineCells), false, {}, {}, {" READING AND PROCESSING INPUT DATA..."}, false},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir d;
    c.setup(d.path());
    testsupport::RunResult r;
    if (c.typed) {
      r = typed(d.path(), c.answers);
    } else {
      write_file(d / "run.rsp", batch(c.answers));
      r = testsupport::run_program(testsupport::partrack_exe(), {"run.rsp"}, d.path(), {}, 30);
    }
    if (c.fatal) {
      EXPECT_NE(r.exit_code, 0) << r.out;
    } else {
      EXPECT_EQ(r.exit_code, 0) << r.out;
    }
    EXPECT_LT(r.exit_code, 128) << "killed by a signal";
    const std::string listing = fs::exists(d / "out.lst") ? read_file(d / "out.lst") : "";
    for (const std::string& l : c.console) EXPECT_TRUE(has_line(r.out, l)) << l << "\n" << r.out;
    for (const std::string& l : c.listing) EXPECT_TRUE(has_line(listing, l)) << l << "\n" << listing;
    for (const std::string& l : c.not_console) EXPECT_FALSE(has_line(r.out, l)) << l;
  }
}

// Refused answers at the keyboard are asked again and never recorded: the recording replays to
// the listing of the typed run.
TEST(DatinMessages, RefusedAnswersAreAskedAgainAndOnlyTheAcceptedOnesRecorded) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) {
                    steady_well(d, "0 1e30 -1e30", "");
                    write_file(d / "start.loc", "5 5 1 .5 .5 .5\n");
                    write_file(d / "old.loc", "x\n");
                  },
                  {"n", "1", "1", "gone.loc", "start.loc",          // a missing file, then the one opened
                   "1", "1", "y", "1", "3", "2",                    // zone 1 is refused
                   "y", "2", "30 1 1", "13 13 2", "9", "n",        // a cell outside the grid
                   "n", "n", "n"},
                  {"2.1.41", "2.1.6", "2.1.9", "2.1.39", "2.1.10", "2.1.11", "2.1.45", "2.1.12", "2.1.13", "2.1.54",
                   "2.1.23", "2.1.26", "2.1.27", "2.1.55", "3.1.4", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    const std::string rsp = read_file(r.dir / "run.rsp");
    EXPECT_NE(rsp.find("\nstart.loc\n"), std::string::npos);
    EXPECT_EQ(rsp.find("gone.loc"), std::string::npos);
    EXPECT_NE(rsp.find("* ENTER THE ZONE NUMBER (MUST BE > 1):\n@RESPONSE: HELP LABEL = 2.1.12\n3\n"),
              std::string::npos)
        << rsp;
    EXPECT_EQ(rsp.find("30 1 1"), std::string::npos);
    EXPECT_EQ(r.run.options.stop_zone, 3);
    EXPECT_EQ(r.run.zone[steady_well_grid().cell(13, 13, 2)], 9);
  });
  // What the keyboard user sees for each refusal.
  testsupport::TempDir d;
  write_search_path(d.path());
  path.setup(d.path());
  const testsupport::RunResult t = typed(d.path(), path.keys);
  EXPECT_NE(t.out.find("THE FOLLOWING FILE DOES NOT EXIST:\n gone.loc\n"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("\n Enter a value > or =      2\n"), std::string::npos) << t.out;
  EXPECT_NE(t.out.find("\n CELL J I K = 30 1 1 IS OUTSIDE THE GRID OF 25 COLUMNS, 25 ROWS AND 3 LAYERS.\n"),
            std::string::npos)
      << t.out;
}

// The interval between time points (the product of the two answers) must be positive and finite:
// a negative one would track backwards, 0 or NaN would make endless segments of no time.
// Replayed, such an interval stops the run with one line on the console and in the listing file.
TEST(DatinMessages, AReplayedTimeIntervalThatIsNotPositiveStops) {
  GWT_REQUIRE_FLOWCASES();
  struct Case {
    const char* answer;
    std::string line;
  };
  const Case cases[] = {
      {"-10 1", " THE TIME INTERVAL MUST BE GREATER THAN 0: -10.0. STOP."},
      {"5 -2", " THE TIME INTERVAL MUST BE GREATER THAN 0: -10.0. STOP."},
      {"0 5", " THE TIME INTERVAL MUST BE GREATER THAN 0: 0.0. STOP."},
      {"10 0", " THE TIME INTERVAL MUST BE GREATER THAN 0: 0.0. STOP."},
      {"1e30 1e30", " THE TIME INTERVAL MUST BE FINITE: Infinity. STOP."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    testsupport::TempDir d;
    steady_well(d.path(), "0 1e30 -1e30", "");
    write_file(d / "run.rsp", batch(join({"n", "3", "1", c.answer, "20", "2", "n", "1", "1", "n"}, kNineCells)));
    const testsupport::RunResult r =
        testsupport::run_program(testsupport::partrack_exe(), {"run.rsp"}, d.path(), {}, 30);
    EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
    EXPECT_TRUE(r.out.ends_with("\n" + c.line + "\n")) << r.out;
    const std::string listing = read_file(d / "out.lst");
    EXPECT_TRUE(listing.ends_with("\n" + c.line + "\n")) << listing;
    // The run stops at the answer: no later question is read, no particle is made.
    EXPECT_FALSE(has_line(listing, "  STARTING LOCATIONS WILL BE GENERATED FOR 3-D SUBREGIONS.")) << listing;
  }
}

// At the keyboard the interval is asked again until it is positive; only the accepted answer is
// recorded, line for line as it was typed (here over two lines; help requests and blank lines
// are never recorded), and the recording replays to the listing of the typed run.
TEST(DatinMessages, ATypedTimeIntervalThatIsNotPositiveIsAskedAgain) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) { steady_well(d, "0 1e30 -1e30", ""); },
                  join({"n", "3", "1", "-10 1", "?", "0,3", "1e30 1e30", "", "5", "2", "20", "2", "n", "1", "1", "n"},
                       kNineCells),
                  {"2.1.41", "2.1.6", "2.1.7", "2.1.34", "2.1.8", "2.1.9", "2.1.44", "2.1.10", "2.1.11", "2.1.45",
                   "2.1.46", "2.1.14A", "2.1.14", "2.1.15", "2.1.16", "2.1.53", "3.1.4", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    const std::string rsp = read_file(r.dir / "run.rsp");
    EXPECT_NE(rsp.find("\n* ENTER: TIME INTERVAL & TIME UNITS CONVERSION FACTOR\n@RESPONSE: HELP LABEL = 2.1.34\n5\n2\n"
                       "* ENTER THE MAXIMUM NUMBER OF TIME POINTS ALLOWED\n"),
              std::string::npos)
        << rsp;
    for (const char* refused : {"-10 1", "0,3", "1e30"}) EXPECT_EQ(rsp.find(refused), std::string::npos) << refused;
    EXPECT_EQ(r.run.options.time_interval, 10.0f);
    EXPECT_EQ(r.run.options.max_time_points, 20);
  });
  // What the keyboard user sees: each refusal, then the question again.
  testsupport::TempDir d;
  write_search_path(d.path());
  path.setup(d.path());
  const testsupport::RunResult t = typed(d.path(), path.keys);
  EXPECT_EQ(t.exit_code, 0) << t.out;
  const std::string again = "\n ENTER: TIME INTERVAL & TIME UNITS CONVERSION FACTOR\n";
  for (const char* refusal : {" THE TIME INTERVAL MUST BE GREATER THAN 0: -10.0.",
                                     " THE TIME INTERVAL MUST BE GREATER THAN 0: 0.0.",
                                     " THE TIME INTERVAL MUST BE FINITE: Infinity."})
    EXPECT_NE(t.out.find("\n" + std::string(refusal) + again), std::string::npos) << refusal << "\n" << t.out;
}

// The file for generated locations must be new: at the keyboard an existing one is refused and
// another name asked for, and the name finally opened is the one recorded.
TEST(DatinMessages, AnExistingFileForGeneratedLocationsIsAskedAgain) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) {
                    steady_well(d, "0 1e30 -1e30", "");
                    write_file(d / "old.loc", "kept\n");
                  },
                  join({"n", "1", "2", "y", "old.loc", "new.loc", "1", "1", "n"}, kNineCells),
                  {"2.1.41", "2.1.6", "2.1.9", "2.1.44", "2.1.40", "2.1.10", "2.1.11", "2.1.45", "2.1.46", "2.1.14A",
                   "2.1.14", "2.1.15", "2.1.16", "2.1.53", "3.1.4", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    const std::string rsp = read_file(r.dir / "run.rsp");
    EXPECT_NE(rsp.find("@RESPONSE: HELP LABEL = 2.1.40\nnew.loc\n"), std::string::npos) << rsp;
    EXPECT_EQ(read_file(r.dir / "old.loc"), "kept\n");
    EXPECT_EQ(read_lines(r.dir / "new.loc").size(), 9u);
  });
}

// Starting-locations files damaged in every way end the run with a message or read what is
// sound; none crashes, hangs or reads outside the grid (the sanitizer build checks the last).
TEST(DatinMessages, DamagedStartingLocationFilesEndCleanly) {
  GWT_REQUIRE_FLOWCASES();
  std::mt19937 rng(12);
  std::string random_bytes;
  for (int n = 0; n < 4000; ++n) random_bytes += static_cast<char>(rng() & 0xff);
  const std::string header = "@ [ VELTRAK Version 4.00 (V4, Release 3, 7-2003)(COMPACT)(TREF=   0.000000E+00 ) ] ACTIVE\n";
  const std::string files[] = {
      random_bytes,
      "5 5\n",
      "5 5 1 .5 .5 .5 0 0\n",
      "5 5 1 1e39 .5 .5\n",
      "99999999999 5 1 .5 .5 .5\n",
      "-3 -4 -5 .5 .5 .5\n5 5 -1 .5 .5 .5 0 0 0 0\n",
      "5 5 1 .5 .5 .5 7 7 7 0\n",
      "5 5 1 .5 .5 .5 2 2 2 0\n",
      std::string(300, '1') + "\n",
      "5 5 1 .5 .5 .5 0 0 0 nan\n",
      header + "  1  999999 1. 1. .5 1 1 1 1 1 1 1 10\n",
      header + "  1  -7 1. 1. .5 1 1 1 1 1 1 1 10\n",
      header + "  1  40\n",
      header + std::string(500, 'x') + "\n",
      "@ [ VELTRAK ] \n  1 30 30 9 1e30 -1e30 0 .5 0 0 0 0 0 0 0 0 0 10\n",
  };
  for (const std::string& text : files) {
    SCOPED_TRACE(text.substr(0, 60));
    testsupport::TempDir d;
    steady_well(d.path(), "0 1e30 -1e30", "", "LOCATIONS 50 s.loc\n");
    write_file(d / "s.loc", text);
    write_file(d / "run.rsp", batch(join(kSteadyFromFile, {"n", "n", "n"})));
    const testsupport::RunResult r =
        testsupport::run_program(testsupport::partrack_exe(), {"run.rsp"}, d.path(), {}, 30);
    EXPECT_LT(r.exit_code, 128) << "killed by a signal\n" << r.out << r.err;
    // Standard error holds at most the one line of a stopped run.
    EXPECT_TRUE(r.err.empty() || r.err.rfind(" RUN STOPPED", 0) == 0) << r.err;
  }
}

// Particle counts of which one is not positive place no particle, however large the others: the
// generator returns at once instead of counting through billions of empty patterns.
TEST(DatinMessages, CountsThatPlaceNoParticleEndAtOnce) {
  GWT_REQUIRE_FLOWCASES();
  testsupport::TempDir d;
  steady_well(d.path(), "0 1e30 -1e30", "");
  const testsupport::RunResult r =
      typed(d.path(), join(kSteadyAC, {"n", "1", "5 5 5 5 1 1", "1", "-1 2000000000 2000000000", "y",  // in a cell
                                       "1 25 1 25 1 3", "2", "6", "2000000000 -1", "n",              // on faces
                                       "n", "n", "n"}));
  // With no particle at all the run stops before tracking.
  EXPECT_NE(r.exit_code, 0) << r.out;
  EXPECT_TRUE(r.out.ends_with("\n NUMBER OF PARTICLES = 0. RUN STOPPED.\n")) << r.out;
  const std::string none = "\n       0 PARTICLES USED OUT OF 500000 MAXIMUM\n";
  const size_t first = r.out.find(none);
  ASSERT_NE(first, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(none, first + 1), std::string::npos) << r.out;
}

TEST(DatinMessages, WorkFileRecordLengthOnAPlatformOfOtherUnits) {
  testsupport::FlowRig rig;
  partrack::Session s{rig.io, {}, {}, {}, {}};
  partrack::check_work_record_length(s, 24, 1);
  partrack::check_work_record_length(s, 24, 4);
  EXPECT_EQ(rig.listing(), "");
  rig.expect_stop([&] { partrack::check_work_record_length(s, 24, 5); },
                  {" RECORD LENGTH NOT EQUAL TO EVEN MULTIPLE OF 2. STOP."});
}

}  // namespace
