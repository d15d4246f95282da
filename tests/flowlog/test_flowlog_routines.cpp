// flowlog's routines with sharp contracts: parse_reals, the measured-flow file rules,
// locate_interval and interpolate_linear.
#include <string>
#include <vector>

#include "common/console.h"
#include "common/units.h"
#include "flowlog/flow_table.h"
#include "flowlog/interpolation.h"
#include "flowlog/measured_flow.h"
#include "flowlog/utility_input.h"
#include "common/stop.h"
#include "common/words.h"
#include "tests/support/test_support.h"

namespace {

using flowlog::FlowlogRun;

// Each case asks parse_reals for count numbers, and its return value must be how many of them it
// could not find. "Q 1.5" asked for three gives 2 and leaves 1.5 in the first slot.
TEST(ParseReals, FindsNumbersBehindWordsAndSeparators) {
  struct Case {
    const char* text;
    int count;
    int missing;
    float first, second;
  };
  const Case kCases[] = {
      {"MULTIPLY 2.5", 1, 0, 2.5f, 0},      {"TIME = 3", 1, 0, 3.0f, 0},
      {"2.5 MULTIPLY", 1, 0, 2.5f, 0},      {"  2.5E1", 1, 0, 25.0f, 0},
      {"DEPTH:12,7", 2, 0, 12.0f, 7.0f},     {"\t-4.5\t8", 2, 0, -4.5f, 8.0f},
      {"DEPTH(FT) FLOW(GPM)", 1, 1, 0, 0},  {"", 1, 1, 0, 0},
      {"Q 1.5", 3, 2, 1.5f, 0},             {"X=.5", 1, 0, 0.5f, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // Zeroed for each case, because slots for which no number is found or asked are expected to
    // read 0.
    float v[3] = {0, 0, 0};
    EXPECT_EQ(flowlog::parse_reals(c.text, c.count, v), c.missing);
    EXPECT_EQ(v[0], c.first);
    EXPECT_EQ(v[1], c.second);
  }
}

// Runs read_measured_flow on text by way of a real file, since the routine reads from a unit that
// must already be open. The routine has to close that unit itself, which is checked on each call.
// The locals are destroyed in reverse order, so the unit table goes before the console whose
// address it was given and before the temporary directory.
FlowlogRun read_measured(const std::string& text) {
  testsupport::TempDir d;
  testsupport::write_file(d / "m.txt", text);
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  EXPECT_TRUE(units.open(flowlog::kMeasuredUnit, (d / "m.txt").string(), common::OpenStatus::Old, common::Form::Text));
  FlowlogRun run;
  flowlog::read_measured_flow(io, run);
  EXPECT_FALSE(units.is_open(flowlog::kMeasuredUnit));
  return run;
}

TEST(MeasuredFlowFile, LinesAreMultipliersRecordSelectorsOrDepths) {
  FlowlogRun run = read_measured(
      "Measured flow log\n"
      "depth  flow\n"
      "time multiply 4 2\n"    // both words: a multiplier, the first number
      "Time: 1.5\n"            // 1.5 + 0.5 truncated
      "12.5 300\n"
      "14,310\n");
  EXPECT_EQ(run.flow_factor, 4.0f);
  EXPECT_EQ(run.TIME, 2);
  EXPECT_TRUE(run.time_given);
  // The title and the heading line hold no number and add no depth, so only the last two lines
  // count.
  ASSERT_EQ(run.depth_count, 2);
  EXPECT_EQ(run.depth[0], 12.5f);
  EXPECT_EQ(run.depth[1], 14.0f);

  // -0.7 + 0.5 is -0.2, which truncates toward zero to 0; rounding down would give -1.
  EXPECT_EQ(read_measured("TIME -0.7\n").TIME, 0);
  EXPECT_FALSE(read_measured("1\n").time_given);
}

// 999 depths are as many as the reader takes. The MULTIPLY 3 and TIME 4 lines behind the 999th
// must have no effect, so the factor stays 2 and TIME stays 0, and the depth 1000 is not stored.
TEST(MeasuredFlowFile, TheLastDepthEndsTheReading) {
  std::string text = "MULTIPLY 2\n";
  for (int k = 1; k <= 999; ++k) text += std::to_string(k) + "\n";
  text += "MULTIPLY 3\nTIME 4\n1000\n";
  FlowlogRun run = read_measured(text);
  EXPECT_EQ(run.depth_count, 999);
  EXPECT_EQ(run.depth[998], 999.0f);
  EXPECT_EQ(run.flow_factor, 2.0f);
  EXPECT_EQ(run.TIME, 0);
}

// flowlog's word scanner: TAB separates words, and numeric words may have 30 characters.
TEST(ParseWord, TabsSeparateAndThirtyCharacterNumbersConvert) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  // 27 zeros and "2.5" make exactly 30 characters while the value stays 2.5.
  const std::string thirty = std::string(27, '0') + "2.5";
  std::string line = "INTERNAL\t" + thirty + "\t(FREE)  ";
  // Columns count from 1 and istop is inclusive, hence the istart - 1 in the substr calls below.
  // icol carries the scan position from one call to the next, so it must go back to 1 for a new
  // line.
  int icol = 1, istart = 0, istop = 0;
  int32_t n = 0;
  float r = 0.0f;
  flowlog::parse_word(io, line, icol, istart, istop, common::kUpper, n, r, 0, 9);
  EXPECT_EQ(line.substr(static_cast<size_t>(istart - 1), static_cast<size_t>(istop - istart + 1)), "INTERNAL");
  flowlog::parse_word(io, line, icol, istart, istop, common::kReal, n, r, 0, 9);
  EXPECT_EQ(istop - istart + 1, 30);
  EXPECT_EQ(r, 2.5f);
  flowlog::parse_word(io, line, icol, istart, istop, common::kLocate, n, r, 0, 9);
  EXPECT_EQ(line.substr(static_cast<size_t>(istart - 1), static_cast<size_t>(istop - istart + 1)), "(FREE)");

  std::string longer = thirty + " ";
  icol = 1;
  flowlog::parse_word(io, longer, icol, istart, istop, common::kReal, n, r, -1, 9);
  EXPECT_EQ(r, 2.5f);
  // With 31 characters the word is one too long: the value comes back as 0 and the last character
  // of the line, a blank before the call, is turned into 'E'. The call still returns normally.
  longer = "0" + thirty + " ";
  icol = 1;
  flowlog::parse_word(io, longer, icol, istart, istop, common::kReal, n, r, -1, 9);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(longer.back(), 'E');
}

// A blank message stops the run as well but prints nothing, so the console holds just the one
// line.
TEST(StopWithMessage, WritesTheMessageBehindOneBlankThenStops) {
  common::ScriptedConsole con;
  common::UnitTable units(&con);
  common::Io io{con, units};
  EXPECT_THROW(flowlog::stop_with_message(io, "RUN ENDED"), common::RunStopped);
  EXPECT_THROW(flowlog::stop_with_message(io, "   "), common::RunStopped);
  EXPECT_EQ(con.out(), " RUN ENDED\n");
}

// Interval k covers dt[k-1] up to but not including dt[k], so 101 falls in 2 and 105.9 in 3. The
// result is 0 outside the first NROW values, and also exactly on the first one: 100 gives 0, not
// 1.
TEST(Interpolation, IntervalsAndLinearValues) {
  const float dt[] = {100.0f, 101.0f, 103.0f, 106.0f, 110.0f};  // NROW = 4
  struct Case {
    float depth;
    int32_t k;
  };
  const Case kCases[] = {{99.0f, 0}, {100.0f, 0}, {100.5f, 1}, {101.0f, 2}, {103.0f, 3},
                         {105.9f, 3}, {106.0f, 0}, {120.0f, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.depth);
    EXPECT_EQ(flowlog::locate_interval(c.depth, dt, 4), c.k);
  }
  EXPECT_EQ(flowlog::interpolate_linear(100.5f, 100.0f, 101.0f, 100.0f, 90.0f), 95.0f);
  EXPECT_EQ(flowlog::interpolate_linear(103.0f, 103.0f, 106.0f, 70.0f, 40.0f), 70.0f);
  // An interval too thin to divide by gives the average of its two values.
  EXPECT_EQ(flowlog::interpolate_linear(5.0f, 5.0f, 5.0f, 2.0f, 4.0f), 3.0f);
  // 5.00000001f rounds to 5.0f in single precision, so this interval has zero width too.
  EXPECT_EQ(flowlog::interpolate_linear(5.0f, 5.0f, 5.00000001f, 2.0f, 4.0f), 3.0f);
}

// The table grows past the 1,000,000 entries it once had: 2,000 rows of 501 records.
TEST(FlowLogTable, GrowsPastAMillionEntries) {
  FlowlogRun run;
  run.dims.NROW = 2000;
  run.col = 1;
  run.pump_row = 1;
  std::vector<float> q(2000, 1.0f);
  // Each call appends one record of NROW entries, giving 501 * 2000 = 1,002,000 in the end.
  for (int k = 0; k < 501; ++k) flowlog::accumulate_flow_log(run, q.data());
  ASSERT_EQ(run.flow_records, 501);
  ASSERT_EQ(run.FlowLogTable.size(), 1002000u);
  EXPECT_EQ(run.FlowLogTable[500u * 2000u], 0.0f);  // row 1 of the last record, above the intake
  // Rows are summed from the bottom up to this one: rows 2 to 2000 with a flow of 1 each make
  // 1999, and the last row holds only its own 1.
  EXPECT_EQ(run.FlowLogTable[500u * 2000u + 1], 1999.0f);
  EXPECT_EQ(run.FlowLogTable.back(), 1.0f);
}

}  // namespace
