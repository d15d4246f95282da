// The run definition along each question path, on the two recorded flow models and on generated
// ones: every run typed through standard input, its recording replayed to the same listing byte
// for byte, the questions asked (their help labels, in order), the answers kept, the files opened,
// and the particles with their start records against positions computed here from the widths.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/partrack/datin_rig.h"

#include "common/fortran_format.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/writep.h"

namespace {

using namespace datintest;
using partrack::TrackingOptions;

const std::string kRecord1 = "0 1e30 -1e30";

void steady_well_folder(const fs::path& d, const std::string& options, const std::string& extra_names) {
  copy_flowcase(d, "steady_well");
  write_file(d / "main.dat", main_data(steady_well_grid(), kRecord1, options, "1 0 0", ""));
  write_file(d / "model.nam", name_file(extra_names));
}

void transient_folder(const fs::path& d, const std::string& extra_names) {
  copy_flowcase(d, "transient");
  write_file(d / "main.dat", main_data(transient_grid(), kRecord1, "", "1 0", "0.0   TSTART\n1 1 3 4   CBF STEPS\n"));
  write_file(d / "model.nam", name_file(extra_names));
}

// A line of the saved starting-locations file for a particle at local (xl, yl, zl) released at
// a whole-numbered time.
std::string saved_line(int j, int i, int k, double xl, double yl, double zl, int tr) {
  char b[128];
  std::snprintf(b, sizeof b, "%5d%5d%5d  %12.7f%12.7f%12.7f  0 0 0  ", j, i, k, xl, yl, zl);
  std::string e = tr == 0 ? "  0.00000E+00" : "  0." + std::to_string(tr) + std::string(5 - std::to_string(tr).size(), '0') +
                                                 "E+0" + std::to_string(std::to_string(tr).size());
  return b + e;
}

TEST(DatinPaths, SteadyEndpointsStopTimeGeneratedInCellsAndSaved) {
  GWT_REQUIRE_FLOWCASES();
  // The name file's LOCATIONS entry names a file to read: the file for the generated locations
  // is asked for all the same, and written on that entry's unit.
  const Path path{[](const fs::path& d) { steady_well_folder(d, "", "LOCATIONS 50 never.loc\n"); },
                  {"y", "3650 1", "1", "2", "y", "saved.loc", "1", "1", "n",  // groups A and C
                   "n", "1", "10 12 10 12 1 1", "1", "1 1 1", "n",              // one subregion
                   "n", "y", "13 13 2", "n", "n"},                               // one cell inspected
                  {"2.1.41", "2.1.30", "2.1.6", "2.1.9", "2.1.44", "2.1.40", "2.1.10", "2.1.11", "2.1.45",
                   "2.1.46", "2.1.14A", "2.1.14", "2.1.15", "2.1.16", "2.1.53", "3.1.4", "3.1.2", "5.7.2", "5.7.3",
                   "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    const TrackingOptions& o = r.run.options;
    EXPECT_EQ(o.reference_period, 1);
    EXPECT_EQ(o.reference_step, 1);
    EXPECT_EQ(o.reference_time, 0.0f);
    EXPECT_EQ(r.run.steps.TSTART, 0.0f);
    EXPECT_EQ(o.flow_data_option, 1);
    EXPECT_EQ(o.stop_time, 3650.0f);
    EXPECT_EQ(o.output_mode, 0);
    EXPECT_EQ(o.time_points_wanted, 0);
    EXPECT_EQ(o.start_location_option, 2);
    EXPECT_EQ(o.store_locations, 1);
    EXPECT_EQ(o.direction, 0);
    EXPECT_EQ(o.weak_sink_option, 0);
    EXPECT_EQ(o.weak_sink_threshold, 0.99f);
    EXPECT_EQ(o.stop_zone, 0);
    EXPECT_EQ(o.output_format, 0);
    EXPECT_FALSE(r.checks.budgets || r.checks.summary);
    EXPECT_TRUE(r.checks.cell_check);
    EXPECT_NE(r.listing().find("\n DATA FOR CELL: ROW  13, COLUMN  13, LAYER   2\n"), std::string::npos);
    // The particles used so far, shown and recorded after the subregion.
    EXPECT_NE(read_file(r.dir / "run.rsp").find("\n*       9 PARTICLES USED OUT OF 500000 MAXIMUM\n"),
              std::string::npos);
    const Grid g = steady_well_grid();
    std::vector<Expected> want;
    std::vector<std::string> saved;
    for (int i = 10; i <= 12; ++i)
      for (int j = 10; j <= 12; ++j) {
        want.push_back({j, i, 1, 0.5, 0.5, 0.5});
        saved.push_back(saved_line(j, i, 1, 0.5, 0.5, 0.5, 0));
      }
    expect_particles(r, g, want);
    EXPECT_EQ(read_lines(r.dir / "saved.loc"), saved);
    EXPECT_FALSE(fs::exists(r.dir / "never.loc"));
    EXPECT_FALSE(r.units.is_open(50));  // closed once the subregions are done
    EXPECT_TRUE(fs::exists(r.dir / "endpoint"));
    EXPECT_FALSE(fs::exists(r.dir / "pathline"));
    EXPECT_FALSE(fs::exists(r.dir / "timesers"));
  });
}

TEST(DatinPaths, SteadyPathlinesOnFacesWithConstantHeadUppermostCellsAndCopiedReleases) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) {
                    steady_well_folder(d, "compact", "");
                    write_file(d / "times.dat", "2 1.0\n10\n20\n");
                  },
                  {"n", "2", "y", "2", "times.dat", "2", "n", "1", "3", "1.0", "y", "3",         // groups A and C
                   "y", "2", "1 2 1 1 0 0", "2", "1 6 9", "2 1", "2 1", "0 20 10 1", "n",  // faces, 3 releases
                   "y", "1", "3", "5", "n",                                            // layer 3 into zone 5
                   "y", "0.01", "n", "y"},                                             // budgets, summary
                  {"2.1.41", "2.1.6", "2.1.43", "2.1.7", "2.1.38", "2.1.9", "2.1.44", "2.1.10", "2.1.11",
                   "2.1.35", "2.1.45", "2.1.12", "2.1.46", "2.1.14A", "2.1.14", "2.1.15", "2.1.47", "2.1.17",
                   "2.1.22", "2.1.53A", "2.1.53", "2.1.54", "2.1.23", "2.1.24", "2.1.25", "2.1.55", "3.1.4",
                   "3.1.1", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    const TrackingOptions& o = r.run.options;
    EXPECT_EQ(o.stop_time, 1.0e30f);
    EXPECT_EQ(o.output_mode, 1);
    EXPECT_EQ(o.time_points_wanted, 1);
    EXPECT_EQ(o.time_point_source, 1);
    EXPECT_TRUE(r.units.is_open(98));
    EXPECT_NE(read_file(r.dir / "run.rsp").find("\ntimes.dat\n"), std::string::npos);
    EXPECT_EQ(o.store_locations, 0);
    EXPECT_EQ(o.weak_sink_option, 2);
    EXPECT_EQ(o.weak_sink_threshold, 0.99f);  // 1.0 is held at 0.99
    EXPECT_EQ(o.stop_zone, 3);
    EXPECT_EQ(o.endpoint_option, 0);
    EXPECT_EQ(o.output_format, 1);
    EXPECT_TRUE(r.checks.budgets);
    EXPECT_EQ(r.checks.tolerance, 0.01f);
    EXPECT_FALSE(r.checks.cell_check);
    EXPECT_TRUE(r.checks.summary);
    const Grid g = steady_well_grid();
    // Layer 0 takes each column's uppermost wet layer (layer 1 here); the constant-head cell
    // (1, 1, 1) takes particles; faces 1 and 6 (9 is no face); releases 2 and 3 copy release 1.
    std::vector<Expected> want;
    for (float tr : {0.0f, 10.0f, 20.0f})
      for (int j = 1; j <= 2; ++j)
        for (const Expected& e : std::vector<Expected>{{j, 1, 1, 0.0001, 0.25, 0.5, tr},
                                                       {j, 1, 1, 0.0001, 0.75, 0.5, tr},
                                                       {j, 1, 1, 0.25, 0.5, 0.9999, tr},
                                                       {j, 1, 1, 0.75, 0.5, 0.9999, tr}})
          want.push_back(e);
    expect_particles(r, g, want);
    // Layer 3 is zone 5 now but for its inactive cells, which keep zone 0 (a layer of type 0).
    expect_box_zone(r, g, 1, 25, 1, 25, 3, 5);
    EXPECT_EQ(r.run.zone[g.cell(13, 13, 2)], 3);
    EXPECT_EQ(r.run.zone[g.cell(1, 1, 1)], 1);
    EXPECT_TRUE(fs::exists(r.dir / "endpoint"));
    EXPECT_TRUE(fs::exists(r.dir / "pathline"));
    EXPECT_NE(r.listing().find("\n      0 CELLS HAD ERRORS >   0.0100\n"), std::string::npos) << r.listing();
  });
}

TEST(DatinPaths, SteadyTimeSeriesBackwardFromAPlainFileWithCellAndBoxZoneChanges) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) {
                    steady_well_folder(d, "", "LOCATIONS 50 start.loc\nTIME 60 times.dat\n");
                    write_file(d / "times.dat", "3 1.0\n10\n20\n30\n");
                    write_file(d / "start.loc",
                               "1 1 1 0.5 0.5 0.5\n"
                               "5 5 1 0.0 1.0 0.0 0 0 0 0\n"
                               "0 0 2 1234.5 2345.6 1.0 2 2 0 0\n"
                               "3 3 1 0.5 0.5 0.5 0 0 0 5\n"      // released later: not backward
                               "23 23 3 0.5 0.5 0.5\n"            // inactive, but layer 3 has no heads
                               "2 2 1 0.5 0.5 -0.5\n"             // no bed below layer 1: kept as read
                               "30 1 1 0.5 0.5 0.5\n"             // outside the grid
                               "2,2,1,250,2300,0.25,1,1,0,0\n"
                               "\n"
                               "4 4 1 0.5 0.5 0.5\n");            // after the blank line: not read
                  },
                  {"n", "3", "2", "1", "2", "2", "y", "3",                        // groups A and C
                   "y", "2", "13 13 2", "7", "y", "3", "20 0 20 0 3 3", "4", "n",  // a cell, then a box
                   "n", "n", "n"},
                  {"2.1.41", "2.1.6", "2.1.7", "2.1.9", "2.1.10", "2.1.11", "2.1.45", "2.1.12", "2.1.54", "2.1.23",
                   "2.1.26", "2.1.27", "2.1.55", "2.1.23", "2.1.28", "2.1.29", "2.1.55", "3.1.4", "3.1.2", "3.1.3"},
                  // The particle kept at local z -0.5 where no bed lies below stops the tracking
                  // (an inconsistent bed location), typed and replayed alike.
                  1};
  typed_and_replayed(path, [](InProcessRun& r) {
    const TrackingOptions& o = r.run.options;
    EXPECT_EQ(o.output_mode, 2);
    EXPECT_EQ(o.time_points_wanted, 1);
    EXPECT_EQ(o.time_point_source, 1);
    EXPECT_TRUE(r.units.is_open(60));
    EXPECT_EQ(o.start_location_option, 1);
    EXPECT_EQ(o.direction, 1);
    EXPECT_EQ(o.weak_sink_option, 1);
    EXPECT_EQ(o.weak_sink_threshold, 0.99f);
    EXPECT_EQ(o.stop_zone, 3);
    EXPECT_EQ(o.endpoint_option, 0);
    const Grid g = steady_well_grid();
    expect_particles(r, g,
                     {{1, 1, 1, 0.5, 0.5, 0.5},
                      {5, 5, 1, 0.001, 0.999, 0.001},
                      {10, 2, 2, (1234.5 - 1215.0) / 30.0, (2345.6 - 2210.0) / 200.0, 0.999},
                      {23, 23, 3, 0.5, 0.5, 0.5},
                      {2, 2, 1, 0.5, 0.5, -0.5},
                      {2, 2, 1, 0.25, (2300.0 - 2210.0) / 200.0, 0.25}});
    EXPECT_NE(r.listing().find("\n NUMBER OF VALID PARTICLES =         6\n"), std::string::npos);
    EXPECT_EQ(r.run.zone[g.cell(13, 13, 2)], 7);
    EXPECT_EQ(r.run.zone[g.cell(12, 13, 2)], 1);
    expect_box_zone(r, g, 20, 25, 20, 25, 3, 4);
    EXPECT_EQ(r.run.zone[g.cell(19, 20, 3)], 1);
    EXPECT_EQ(r.run.zone[g.cell(20, 20, 2)], 1);
    EXPECT_TRUE(fs::exists(r.dir / "timesers"));
    EXPECT_FALSE(fs::exists(r.dir / "pathline"));
  });
}

// An endpoint file of an earlier run, full or compact, with records of every kind of end: still
// active (code 10, 30), terminated (11, 21), in a zone (12) and stranded (-1).
void write_endpoints(const fs::path& file, int32_t form, const std::string& header_words) {
  const Grid g = steady_well_grid();
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  ASSERT_TRUE(units.open(33, file.string(), common::OpenStatus::New, common::Form::Text));
  partrack::filhdr(io, 33, "VELTRAK Version 4.00 (V4, Release 3, 7-2003)", form, 0.0f);
  units.close(33);
  std::string text = read_file(file);
  text.insert(text.size() - 1, header_words);
  write_file(file, text);
  ASSERT_TRUE(units.open(33, file.string(), common::OpenStatus::Old, common::Form::Text));
  units.at(33).read_line(text);  // positioned after the header
  struct End {
    int j, i, k;
    double xl, yl, zl;
    int code;
  };
  const End ends[] = {{3, 4, 1, 0.4, 0.6, 0.3, 10}, {5, 6, 2, 0.2, 0.8, 0.7, 11}, {7, 8, 1, 0.5, 0.5, 0.5, 12},
                      {8, 8, 1, 0.5, 0.5, 0.5, -1}, {9, 9, 3, 0.1, 0.9, 0.2, 21},  {6, 7, 3, 0.3, 0.3, 0.6, 30}};
  partrack::RecordFile out(units, 33, form, 25, 25);
  for (const End& e : ends) {
    partrack::EndpointRecord rec;
    rec.izone = 1;
    rec.j = e.j;
    rec.i = e.i;
    rec.k = e.k;
    rec.x = static_cast<float>(g.x_of(e.j, e.xl));
    rec.y = static_cast<float>(g.y_of(e.i, e.yl));
    rec.zl = static_cast<float>(e.zl);
    rec.z = 50.0f;
    rec.t = 100.0f;
    rec.x0 = 10.0f;
    rec.y0 = 20.0f;
    rec.zl0 = 0.5f;
    rec.j0 = rec.i0 = rec.k0 = rec.izone0 = rec.kstp = 1;
    rec.icode = e.code;
    partrack::writep(out, rec);
  }
}

TEST(DatinPaths, SteadyFromAFullEndpointFileWithAStopZoneAndEndpointSelection) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) {
                    steady_well_folder(d, "", "ENDPOINT 70 new.end\n");
                    write_endpoints(d / "prev.end", partrack::kFormFull, " terminated active");
                  },
                  {"n", "1", "1", "prev.end", "1", "1", "y", "3", "2", "n", "n", "n", "n"},
                  {"2.1.41", "2.1.6", "2.1.9", "2.1.39", "2.1.10", "2.1.11", "2.1.45", "2.1.12", "2.1.13", "2.1.54",
                   "3.1.4", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    EXPECT_EQ(r.run.options.stop_zone, 3);
    EXPECT_EQ(r.run.options.endpoint_option, 1);
    EXPECT_TRUE(r.units.is_open(70));
    EXPECT_TRUE(fs::exists(r.dir / "new.end"));
    EXPECT_FALSE(fs::exists(r.dir / "endpoint"));
    EXPECT_NE(read_file(r.dir / "run.rsp").find("\n*         TERMINATING IN ZONE   3\n"), std::string::npos);
    // The header asks for the terminated particles besides the active ones (the words in any case).
    expect_particles(r, steady_well_grid(),
                     {{3, 4, 1, 0.4, 0.6, 0.3}, {5, 6, 2, 0.2, 0.8, 0.7}, {9, 9, 3, 0.1, 0.9, 0.2},
                      {6, 7, 3, 0.3, 0.3, 0.6}});
  });
}

TEST(DatinPaths, SteadyFromACompactEndpointFileWithUnformattedOutput) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) {
                    steady_well_folder(d, "Compact, binary", "LOCATIONS 50 prev.end\n");
                    write_endpoints(d / "prev.end", partrack::kFormCompact, " ACTIVE");
                  },
                  {"n", "1", "1", "1", "1", "n", "n", "n", "n"},
                  {"2.1.41", "2.1.6", "2.1.9", "2.1.10", "2.1.11", "2.1.45", "3.1.4", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    EXPECT_EQ(r.run.options.output_format, 2);
    EXPECT_TRUE(fs::exists(r.dir / "endpoint.bin"));
    EXPECT_FALSE(fs::exists(r.dir / "endpoint"));
    expect_particles(r, steady_well_grid(), {{3, 4, 1, 0.4, 0.6, 0.3}, {6, 7, 3, 0.3, 0.3, 0.6}});
  });
}

// The step lengths of a period of the recorded transient model (length 100, 4 steps, 1.2).
double transient_step(int kstp) { return 100.0 * 0.2 / (std::pow(1.2, 4) - 1.0) * std::pow(1.2, kstp - 1); }

const std::vector<std::string> kTransientBuild = {
    "1", "2 1", "0.5", "y", "100 1", "1", "tr.cbf",          // group B: period 2, step 1, halfway
    "1", "2", "y", "gen.loc", "1", "1", "n",                   // group C
    "n", "2", "5 6 5 6 1 1", "1", "1 1 1", "0 30 10 1", "n",  // four releases
    "y", "0.01", "n", "n"};

TEST(DatinPaths, TransientReferenceStepBuildsTheCbfReleasesFourTimesAndChecksEveryStep) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) { transient_folder(d, ""); },
                  kTransientBuild,
                  {"2.1.2A", "2.1.2", "2.1.32", "2.1.42", "2.1.33", "2.1.3", "2.1.36", "2.1.6", "2.1.9", "2.1.44",
                   "2.1.40", "2.1.10", "2.1.11", "2.1.45", "2.1.46", "2.1.14A", "2.1.14", "2.1.15", "2.1.16",
                   "2.1.53A", "2.1.53", "3.1.4", "3.1.1", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    const TrackingOptions& o = r.run.options;
    const double tref = 1.0 + 0.5 * transient_step(1);
    EXPECT_EQ(o.reference_period, 2);
    EXPECT_EQ(o.reference_step, 1);
    EXPECT_EQ(o.relative_time, 0.5f);
    EXPECT_NEAR(o.reference_time, tref, 1e-4);
    EXPECT_EQ(o.stop_time, 100.0f);
    EXPECT_EQ(o.flow_data_option, 3);
    EXPECT_EQ(o.cbf_name, "tr.cbf");
    EXPECT_TRUE(fs::exists(r.dir / "tr.cbf"));
    const std::string listing = r.listing();
    EXPECT_NE(listing.find("\n\n REFERENCE TIME DATA:\n     STRESS PERIOD =   2\n     TIME STEP =   1\n"
                           "     RELATIVE TIME WITHIN TIME STEP = 0.50000\n"
                           "     ABSOLUTE REFERENCE TIME =   0.10314E+02\n\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("\n\n COMPUTE BUDGETS FOR AQUIVEX CUMULATIVE TIME STEPS      1 THROUGH      9\n"),
              std::string::npos);
    // Every step balances within 0.01 % in every cell.
    size_t budgets = 0, balanced = 0;
    for (size_t p = 0; (p = listing.find(" CELLS HAD ERRORS >", p)) != std::string::npos; ++p) ++budgets;
    for (size_t p = 0; (p = listing.find(":     0 CELLS HAD ERRORS >   0.0100%\n", p)) != std::string::npos; ++p)
      ++balanced;
    EXPECT_EQ(budgets, 9u);
    EXPECT_EQ(balanced, 9u);
    EXPECT_NE(listing.find("\n PERIOD  3, STEP  4:     0 CELLS HAD ERRORS >   0.0100%\n"), std::string::npos);
    std::vector<Expected> want;
    std::vector<std::string> saved;
    for (int tr : {0, 10, 20, 30})
      for (int i = 5; i <= 6; ++i)
        for (int j = 5; j <= 6; ++j) {
          want.push_back({j, i, 1, 0.5, 0.5, 0.5, static_cast<float>(tr)});
          saved.push_back(saved_line(j, i, 1, 0.5, 0.5, 0.5, tr));
        }
    expect_particles(r, transient_grid(), want);
    EXPECT_EQ(read_lines(r.dir / "gen.loc"), saved);
  });
}

TEST(DatinPaths, TransientReferenceTimeReusesTheNamedCbfForTimeSeries) {
  GWT_REQUIRE_FLOWCASES();
  const Path path{[](const fs::path& d) {
                    // An earlier run builds the CBF that the name file names.
                    transient_folder(d, "");
                    ASSERT_EQ(typed(d, kTransientBuild).exit_code, 0);
                    for (const char* f : {"out.lst", "vtrak.rsp", "gen.loc", "endpoint"}) fs::remove(d / f);
                    write_file(d / "model.nam", name_file("CBF 50 tr.cbf\n"));
                  },
                  {"2", "50 1", "n", "2",                          // group B: time 50, the CBF of the name file
                   "3", "1", "5 2", "20", "2", "n", "1", "1", "n",  // group C
                   "n", "1", "1 0 1 0 0 0", "1", "1 1 1", "n",
                   "n", "y", "2 3", "11 10 2", "n", "n"},         // one cell of step 3 of period 2
                  {"2.1.2A", "2.1.31", "2.1.42", "2.1.3", "2.1.6", "2.1.7", "2.1.34", "2.1.8", "2.1.9", "2.1.44",
                   "2.1.10", "2.1.11", "2.1.45", "2.1.46", "2.1.14A", "2.1.14", "2.1.15", "2.1.16", "2.1.53", "3.1.4",
                   "3.1.2", "5.7.1", "5.7.2", "5.7.3", "3.1.3"}};
  typed_and_replayed(path, [](InProcessRun& r) {
    const TrackingOptions& o = r.run.options;
    // Time 50 lies in step 3 of period 2, which starts at 1 + the first two step lengths.
    const double start = 1.0 + transient_step(1) + transient_step(2);
    EXPECT_EQ(o.reference_period, 2);
    EXPECT_EQ(o.reference_step, 3);
    EXPECT_NEAR(o.relative_time, (50.0 - start) / transient_step(3), 1e-5);
    EXPECT_EQ(o.reference_time, 50.0f);
    EXPECT_EQ(o.flow_data_option, 2);
    EXPECT_EQ(o.cbf_name, "tr.cbf");
    EXPECT_EQ(o.time_interval, 10.0f);
    EXPECT_EQ(o.max_time_points, 20);
    const std::string listing = r.listing();
    EXPECT_NE(listing.find("\nFLOW AND HEAD DATA WILL BE READ FROM COMPOSITE BUDGET FILE...\n"), std::string::npos);
    EXPECT_NE(listing.find("\n     ABSOLUTE REFERENCE TIME =   0.50000E+02\n"), std::string::npos);
    EXPECT_NE(listing.find("\n DATA FOR CELL: ROW  10, COLUMN  11, LAYER   2\n STRESS PERIOD =   2, TIME STEP =   3"),
              std::string::npos);
    // All rows and columns of layer 1 but the constant-head column 1.
    std::vector<Expected> want;
    for (int i = 1; i <= 20; ++i)
      for (int j = 2; j <= 20; ++j) want.push_back({j, i, 1, 0.5, 0.5, 0.5});
    expect_particles(r, transient_grid(), want);
    EXPECT_TRUE(fs::exists(r.dir / "timesers"));
  });
}

// The release period of a subregion: the number of additional releases is the whole number of
// intervals from the first to the last time (the fraction dropped); a last time before the first
// or an interval that is not positive leaves one release. One cell, one particle per release.
TEST(DatinPaths, ReleasePeriodsGiveTheirReleaseTimes) {
  GWT_REQUIRE_FLOWCASES();
  struct Case {
    const char* period;
    std::vector<float> times;
  };
  const Case cases[] = {{"0 100 30 1", {0, 30, 60, 90}}, {"100 0 30 1", {0}},          {"0 100 0 1", {0}},
                        {"5 100 -2 1", {5}},             {"10 25 10 1", {10, 20}},     {"1 2 1 60", {60, 120}},
                        {"0 1e30 1e-30 1", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    testsupport::TempDir d;
    copy_flowcase(d.path(), "steady_well");
    write_file(d / "main.dat", main_data(steady_well_grid(), "0 1e30 -1e30 10", "", "1 0 0", ""));
    write_file(d / "model.nam", name_file());
    std::string rsp = "@[VELTRAK BATCH]\n@RESPONSE:\nmodel.nam\n";
    for (const char* a : {"n", "1", "2", "n", "1", "1", "n", "n", "2", "10 10 10 10 1 1", "1", "1 1 1", c.period, "n",
                          "n", "n", "n"})
      rsp += std::string("@RESPONSE:\n") + a + "\n";
    write_file(d / "run.rsp", rsp);
    InProcessRun r(d.path(), "run.rsp");
    if (c.times.empty()) {
      // A count beyond all measure ends at the particle limit of the run (10).
      EXPECT_NE(r.exit_code, 0);
      EXPECT_NE(r.listing().find("MAXIMUM NUMBER OF PARTICLES EXCEEDED. RUN STOPPED."), std::string::npos);
      continue;
    }
    ASSERT_EQ(r.exit_code, 0) << r.listing();
    std::vector<Expected> want;
    for (float tr : c.times) want.push_back({10, 10, 1, 0.5, 0.5, 0.5, tr});
    expect_particles(r, steady_well_grid(), want);
  }
}

// ---- Generated models ----------------------------------------------------------------------

Grid grid_of(const flowmodel::ModelRecipe& s) {
  Grid g;
  g.ncol = s.ncol;
  g.nrow = s.nrow;
  g.nlay = s.nlay;
  g.delr.assign(static_cast<size_t>(s.ncol), s.cell_size);
  g.delc.assign(static_cast<size_t>(s.nrow), s.cell_size);
  const std::vector<int32_t> ib = flowmodel::ibound(s);
  g.ibound.assign(ib.begin(), ib.end());
  return g;
}

// A steady model whose cells (2, 2) and (3, 2) are inactive from layer 1 down to layer 1 and 2.
flowmodel::ModelRecipe stepped_top() {
  flowmodel::ModelRecipe s;
  s.ncol = 4;
  s.nrow = 3;
  s.nlay = 3;
  s.inactive = {{{2, 2, 1}}, {{3, 2, 1}}, {{3, 2, 2}}};
  return s;
}

TEST(DatinPaths, GeneratedModelUppermostWetLayerOfEachColumn) {
  const flowmodel::ModelRecipe recipe = stepped_top();
  const Path path{[&](const fs::path& d) {
                    flowmodel::write_model(recipe, d.string(), "m");
                    write_file(d / "main.dat", main_data(grid_of(recipe), kRecord1, "", "1 1 1", ""));
                    write_file(d / "model.nam", name_file());
                  },
                  // Backward tracking: no question about the releases.
                  {"n", "1", "2", "n", "2", "1", "n", "n", "2 3 2 2 0 0", "1", "2 0 1", "n", "n", "n", "n"},
                  {"2.1.41", "2.1.6", "2.1.9", "2.1.44", "2.1.10", "2.1.11", "2.1.45", "2.1.46", "2.1.14", "2.1.15",
                   "2.1.16", "2.1.53", "3.1.4", "3.1.2", "3.1.3"}};
  typed_and_replayed(path, [&](InProcessRun& r) {
    expect_particles(r, grid_of(recipe),
                     {{2, 2, 2, 0.25, 0.5, 0.5}, {2, 2, 2, 0.75, 0.5, 0.5}, {3, 2, 3, 0.25, 0.5, 0.5},
                      {3, 2, 3, 0.75, 0.5, 0.5}});
  });
}

}  // namespace
