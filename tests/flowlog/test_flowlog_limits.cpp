// flowlog end to end on damaged files and out-of-range answers: each case must end with its
// message (the specified one where there is one) and a non-zero exit; the cases with a defined
// result (a depth table larger than the old fixed size, skipped files) must give that result.
#include <functional>
#include <string>
#include <vector>

#include "tests/flowlog/flowlog_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace flowlog_test;
using testsupport::read_file;
using testsupport::read_lines;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::write_file;

// Answers of a run without a measured-flow file.
std::string answers_without_measured(int col, int p) {
  // The answers go out in the order the questions come: results file, column, pump-intake row,
  // budget file, measured-flow file. No test creates none.txt, so a run that gets through the
  // budget file ends after writing its results.
  return "results.txt\n" + std::to_string(col) + "\n" + std::to_string(p) + "\nbudget.cbc\nnone.txt\n";
}

// One row of the failure table: setup damages a directory that already holds a good set of inputs,
// answers becomes the program's standard input, and message must then appear in its output. A
// setup that does nothing leaves the fault to the answers alone.
struct FailCase {
  const char* name;
  std::function<void(const TempDir&)> setup;  // after the standard files are written
  std::string answers;
  std::string message;  // a whole console line (or its start, when it ends in "...")
};

// Compares line by line instead of searching the whole text, so a message with extra words before
// or after it does not count as found. The expected text must be a single line, because the output
// is cut at each newline before comparing.
bool has_line(const std::string& out, const std::string& expected) {
  std::string want = expected;
  // Only text longer than the three dots is taken as a prefix; "..." by itself would otherwise
  // become an empty prefix that matches every line.
  bool prefix = want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0;
  if (prefix) want.resize(want.size() - 3);
  size_t pos = 0;
  // The bound includes out.size(), so empty output still gives one empty line to compare. For
  // "a\n" the loop sees "a" and then an empty line at position 2; the next step to 3 ends it.
  while (pos <= out.size()) {
    size_t end = out.find('\n', pos);
    // A last line without a newline runs to the end of the output and is still compared, which
    // matters when a program stops in the middle of a line.
    if (end == std::string::npos) end = out.size();
    std::string_view line(out.data() + pos, end - pos);
    if (prefix ? line.substr(0, want.size()) == want : line == want) return true;
    pos = end + 1;
  }
  return false;
}

// Writes under the one name that the answers give for the budget file, so a later call in the same
// directory replaces the standard budget.
void save_budget(const TempDir& d, const Budget& b) { b.save(d / "budget.cbc"); }

// Runs the program once for each row of the table, in a directory of its own. The messages quote
// unit numbers, record numbers and file names, so a row also fixes where the fault is noticed.
TEST(FlowlogLimits, EachFailureStopsWithItsMessage) {
  const Grid g = kGrid;
  const std::vector<FailCase> cases = {
      {"empty budget file", [](const TempDir& d) { write_file(d / "budget.cbc", ""); },
       answers_without_measured(2, 0), "CELL-BY-CELL FLOW TERM FILE WAS EMPTY"},
      {"budget file ends inside the first header",
       [](const TempDir& d) { testsupport::write_bytes(d / "budget.cbc", std::vector<uint8_t>(20, 0)); },
       answers_without_measured(2, 0), "CELL-BY-CELL FLOW TERM FILE WAS EMPTY"},
      {"layout 1 header incomplete",
       [](const TempDir& d) {
         // Stops after NCOL: 8 + 8 + 16 + 4 = 36 bytes, exactly the length of a complete layout 0
         // header but 8 short of the 44 that layout 1 needs.
         testsupport::ByteWriter w;
         w.i32(1).i32(1).f32(1.0f).f32(1.0f).text("FLOW RIGHT FACE ", 16).i32(3);
         w.save(d / "budget.cbc");
       },
       answers_without_measured(2, 0), "CELL-BY-CELL FLOW TERM FILE WAS EMPTY"},
      {"first header with NCOL = 0 is of layout 0",
       [](const TempDir& d) {
         // NCOL = 0 makes the permitted range 1 to 0, which holds no column, so even column 1 is
         // refused. The range in the message also shows that the dimensions were taken from their
         // layout 0 positions.
         testsupport::ByteWriter w;
         w.i32(1).i32(1).text("FLOW RIGHT FACE ", 16).i32(0).i32(4).i32(1);
         w.save(d / "budget.cbc");
       },
       answers_without_measured(1, 0), " COLUMN FOR THE FLOW LOG 1 IS OUTSIDE THE COLUMNS 1 TO 0 OF BUDGET FILE budget.cbc"},
      {"first header with NLAY = 0: the records hold no layer 1",
       [](const TempDir& d) {
         testsupport::ByteWriter w;
         // With NLAY = 0 a full record has 3 * 4 * 0 = 0 values, so the second header follows
         // directly on the first and the file is complete as it stands.
         for (int k = 0; k < 2; ++k) w.i32(1).i32(1).text("FLOW RIGHT FACE ", 16).i32(3).i32(4).i32(0);
         w.save(d / "budget.cbc");
       },
       answers_without_measured(2, 0),
       " THE FIRST HEADER OF BUDGET FILE budget.cbc ON UNIT 12 GIVES NLAY = 0; ITS RECORDS HOLD NO LAYER 1 FOR "
       "THE FLOW LOG"},
      {"layout 1 header with NLAY = 0 and two thousand million rows",
       [](const TempDir& d) {
         testsupport::ByteWriter w;
         // The cell count is 0, yet the layer size 5 * 2147483647 = 10737418235 is already too
         // large for 32 bits. The NLAY message must come out all the same.
         w.i32(1).i32(1).f32(1.0f).f32(1.0f).text("FLOW RIGHT FACE ", 16).i32(5).i32(2147483647).i32(0);
         w.save(d / "budget.cbc");
       },
       answers_without_measured(2, 0),
       " THE FIRST HEADER OF BUDGET FILE budget.cbc ON UNIT 12 GIVES NLAY = 0; ITS RECORDS HOLD NO LAYER 1 FOR "
       "THE FLOW LOG"},
      {"layout 1 dimensions whose product passes 64 bits",
       [](const TempDir& d) {
         testsupport::ByteWriter w;
         // The sizes multiply to 2^3 * 2^30 * 2^31 = 2^64, one more than an unsigned 64-bit
         // integer can hold. The negative NLAY marks a compact record, and the magnitude of
         // INT32_MIN does not fit a 32-bit int either.
         w.i32(1).i32(1).f32(1.0f).f32(1.0f).text("FLOW RIGHT FACE ", 16).i32(8).i32(1 << 30).i32(INT32_MIN);
         w.save(d / "budget.cbc");
       },
       answers_without_measured(2, 0), " CHANGE NODDIM TO BE 18446744073709551616 OR GREATER"},
      {"column 0", [](const TempDir&) {}, answers_without_measured(0, 0),
       " COLUMN FOR THE FLOW LOG 0 IS OUTSIDE THE COLUMNS 1 TO 3 OF BUDGET FILE budget.cbc"},
      {"column beyond NCOL", [](const TempDir&) {}, answers_without_measured(4, 0),
       " COLUMN FOR THE FLOW LOG 4 IS OUTSIDE THE COLUMNS 1 TO 3 OF BUDGET FILE budget.cbc"},
      {"pump intake below the last row", [](const TempDir&) {}, answers_without_measured(2, 5),
       " PUMP-INTAKE ROW 5 IS BELOW THE LAST ROW 4 OF BUDGET FILE budget.cbc"},
      {"discretization NROW differs",
       [](const TempDir& d) {
         write_file(d / "dis.txt", "1 5 3\nx\nCONSTANT 2.5\nCONSTANT 1.0\n");
         // The K file is given 5 * 3 = 15 values to suit the changed NROW, so a short K array
         // cannot be the reason for the stop.
         write_file(d / "k.txt", "15*1\n");
       },
       kMainAnswers,
       " THE DISCRETIZATION FILE HAS NROW = 5 BUT BUDGET FILE budget.cbc HAS NROW = 4; THE DEPTHS WOULD NOT MATCH "
       "THE ROWS"},
      {"discretization dimensions beyond the work array",
       [](const TempDir& d) { write_file(d / "dis.txt", "1 2000 1000\nx\n"); }, kMainAnswers,
       " DISCRETIZATION FILE dis.txt ON UNIT 9 GIVES NROW = 2000 AND NCOL = 1000; EACH MUST BE AT LEAST 1 AND NROW x "
       "NCOL AT MOST 1000000"},
      {"no TIME line",
       [](const TempDir& d) { write_file(d / "measured.txt", "MULTIPLY 1\n100.5\n"); }, kMainAnswers,
       " MEASURED-FLOW FILE measured.txt HAS NO TIME LINE; IT MUST SELECT ONE OF THE 3 \"FLOW RIGHT FACE\" RECORDS "
       "(TIME = 1 TO 3)"},
      {"TIME beyond the records",
       [](const TempDir& d) { write_file(d / "measured.txt", "MULTIPLY 1\nTIME 3.6\n100.5\n"); }, kMainAnswers,
       " THE TIME LINE OF MEASURED-FLOW FILE measured.txt SELECTS RECORD 4; THE BUDGET FILE HAS 3 \"FLOW RIGHT FACE\" "
       "RECORDS (TIME = 1 TO 3)"},
      {"no FLOW RIGHT FACE record",
       [g](const TempDir& d) {
         // The record is complete, with all 24 values of the grid, so the only thing wrong with
         // the file is that its one term is not the right-face flow.
         save_budget(d, Budget(0, g).full("FLOW FRONT FACE ", std::vector<float>(static_cast<size_t>(g.cells()), 1.0f)));
       },
       answers_without_measured(2, 0),
       " BUDGET FILE budget.cbc HOLDS NO \"FLOW RIGHT FACE\" RECORD: THERE IS NO FLOW LOG TO WRITE"},
      {"ITYPE outside 0..5",
       [g](const TempDir& d) { save_budget(d, Budget(0, g).compact("FLOW RIGHT FACE ", 7, 1.0f, 1.0f, 1.0f)); },
       answers_without_measured(2, 0),
       " IN BUDGET RECORD 1 (\"FLOW RIGHT FACE \") OF BUDGET FILE budget.cbc ON UNIT 12: ITYPE = 7 IS NOT A KNOWN "
       "COMPACT RECORD TYPE (0 TO 5)"},
      {"budget file ends inside an array",
       [g](const TempDir& d) {
         Budget b = main_budget(0);
         // main_budget holds ten records, which makes this one number 11. Its header promises 3 *
         // 4 * 2 = 24 values and only 5 follow.
         b.full("FLOW RIGHT FACE ", std::vector<float>(5, 1.0f));
         save_budget(d, b);
       },
       answers_without_measured(2, 0),
       " UNEXPECTED END OF FILE ON UNIT 12 (budget.cbc) IN BUDGET RECORD 11 (\"FLOW RIGHT FACE \") (ARRAY VALUES)"},
      {"budget file ends inside a header",
       [g](const TempDir& d) {
         Budget b = main_budget(0);
         // Eight bytes of an eleventh header. An end of file exactly after record 10 would be a
         // normal end; these bytes turn it into a cut-off header.
         b.data().i32(1).i32(1);
         save_budget(d, b);
       },
       answers_without_measured(2, 0), " UNEXPECTED END OF FILE ON UNIT 12 (budget.cbc) IN THE HEADER OF BUDGET RECORD 11"},
      {"list longer than the file",
       [g](const TempDir& d) {
         Budget b(0, g);
         b.compact("           WELLS", 5, 1.0f, 1.0f, 1.0f);
         // The first number is NVAL, which calls for NVAL - 1 names of 16 characters before the
         // list length. Only four bytes remain after it, so the end is reported in the names and
         // the second number is never used as a list length.
         b.data().i32(2000000000).i32(2000000000);
         save_budget(d, b);
       },
       answers_without_measured(2, 0),
       " UNEXPECTED END OF FILE ON UNIT 12 (budget.cbc) IN BUDGET RECORD 1 (\"           WELLS\") (AUXILIARY NAMES)"},
      {"negative NLIST",
       [g](const TempDir& d) {
         Budget b(0, g);
         b.compact("   CONSTANT HEAD", 2, 1.0f, 1.0f, 1.0f);
         // A record of ITYPE 2 begins its data with NLIST, so -3 is read as the number of list
         // entries.
         b.data().i32(-3);
         save_budget(d, b);
       },
       answers_without_measured(2, 0),
       " NLIST = -3 IN BUDGET RECORD 1 (\"   CONSTANT HEAD\") OF FILE budget.cbc ON UNIT 12 MUST BE 0 OR MORE; THE "
       "FILE IS DAMAGED"},
      {"NVAL below 1",
       [g](const TempDir& d) {
         Budget b(0, g);
         b.compact("           WELLS", 5, 1.0f, 1.0f, 1.0f);
         // NVAL counts the flow itself plus the auxiliary values, which is why 1 is the smallest
         // valid number: 0 would mean -1 auxiliary names.
         b.data().i32(0);
         save_budget(d, b);
       },
       answers_without_measured(2, 0),
       " NVAL = 0 IN BUDGET RECORD 1 (\"           WELLS\") OF FILE budget.cbc ON UNIT 12 MUST BE 1 OR MORE; THE FILE "
       "IS DAMAGED"},
      {"empty discretization file", [](const TempDir& d) { write_file(d / "dis.txt", ""); }, kMainAnswers,
       " UNEXPECTED END OF FILE ON UNIT 9 (dis.txt) WHILE READING NLAY, NROW, NCOL OF THE DISCRETIZATION FILE"},
      {"discretization file ends before DELC",
       [](const TempDir& d) { write_file(d / "dis.txt", "1 4 3\nx\nCONSTANT 2.5\nINTERNAL 1.0 (FREE) 0\n1 2\n"); },
       kMainAnswers, " ERROR READING dis.txt ON UNIT   9: END OF FILE"},
      {"K array too short", [](const TempDir& d) { write_file(d / "k.txt", "1 2 3\n"); }, kMainAnswers,
       " UNEXPECTED END OF FILE ON UNIT 9 (k.txt) WHILE READING THE K ARRAY"},
      {"K array with a word", [](const TempDir& d) { write_file(d / "k.txt", "1 2 x 4\n"); }, kMainAnswers,
       " READ ERROR ON UNIT 9 (k.txt) WHILE READING THE K ARRAY"},
      {"end of console input", [](const TempDir&) {}, "results.txt\n",
       " END OF CONSOLE INPUT (STANDARD INPUT) WHILE READING THE ANSWER TO \"Specify column for accumulating "
       "cumulative flow log\""},
      {"end of console input while asking again", [](const TempDir&) {}, "results.txt\n2\n0\nmissing.cbc\n",
       " END OF CONSOLE INPUT (STANDARD INPUT) WHILE READING THE ANSWER TO \"Enter the name of the file with BINARY "
       "info\""},
      {"column not a number", [](const TempDir&) {}, "results.txt\nabc\n",
       " ERROR READING CONSOLE INPUT (STANDARD INPUT) WHILE READING THE ANSWER TO \"Specify column for accumulating "
       "cumulative flow log\""},
      {"simulated-flow file cannot be created", [](const TempDir&) {},
       "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nnodir/sim.txt\n",
       " CANNOT OPEN FILE ON UNIT 8 (nodir/sim.txt) FOR THE SIMULATED FLOWS: No such file or directory"},
      {"transmissivity file cannot be created", [](const TempDir&) {},
       "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nsim.txt\ndis.txt\n100\n9\nk.txt\nnodir/t.txt\n",
       " CANNOT OPEN FILE ON UNIT 9 (nodir/t.txt) FOR THE TRANSMISSIVITY: No such file or directory"},
  };
  // The order inside the loop matters: the standard files are written first and setup runs after
  // them, since most setups replace one of those files. The checks are EXPECTs, so a failing row
  // does not keep the later ones from running.
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    save_budget(d, main_budget(0));
    write_inputs(d);
    c.setup(d);
    RunResult r = run_flowlog(d, c.answers);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_TRUE(has_line(r.out, c.message)) << r.out;
  }
}

TEST(FlowlogLimits, BudgetRecordLargerThanTheWorkArray) {
  TempDir d;
  testsupport::ByteWriter w;
  // NLAY = -2 marks a compact record of two layers: 1000 * 1000 * 2 = 2000000 cells against a
  // limit of 1000000. No data follows the header, so the size has to be refused before any values
  // are read.
  w.i32(1).i32(1).text("FLOW RIGHT FACE ", 16).i32(1000).i32(1000).i32(-2);
  w.save(d / "budget.cbc");
  RunResult r = run_flowlog(d, answers_without_measured(2, 0));
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("\n   2 layers      1000 rows      1000 columns\n"
                       " PROGRAM ARRAYS ARE DIMENSIONED TOO SMALL\n"
                       " PARAMETER NODDIM IS CURRENTLY 1000000\n"
                       " CHANGE NODDIM TO BE 2000000 OR GREATER\n"),
            std::string::npos)
      << r.out;
}

TEST(FlowlogLimits, NegativeDimensionsOfALayout1Header) {
  TempDir d;
  testsupport::ByteWriter w;
  // The product -4 * -4 * 1 = 16 looks like an ordinary cell count, so a check of the product
  // alone would let this header through; each dimension has to be tested by itself.
  w.i32(1).i32(1).f32(1.0f).f32(1.0f).text("FLOW RIGHT FACE ", 16).i32(-4).i32(-4).i32(1);
  w.save(d / "budget.cbc");
  RunResult r = run_flowlog(d, answers_without_measured(2, 0));
  EXPECT_NE(r.exit_code, 0);
  EXPECT_TRUE(has_line(r.out, " THE FIRST HEADER OF BUDGET FILE budget.cbc ON UNIT 12 GIVES NROW = -4 AND NCOL = -4; "
                              "NEITHER MAY BE NEGATIVE"))
      << r.out;
}

// More rows than the old depth table held (1,087): the depth table has NROW+1 entries.
TEST(FlowlogLimits, DepthTableOfMoreThan1087Rows) {
  TempDir d;
  const Grid g{1, 1100, 1};
  Budget b(0, g);
  // Each row carries a flow of 1 and the log adds from the bottom row upwards, so row 1100 has 1,
  // row 1099 has 2 and row 1 has 1100. TIME 2 in the measured-flow file needs the second record.
  for (int k = 0; k < 2; ++k) b.full("FLOW RIGHT FACE ", std::vector<float>(1100, 1.0f));
  b.save(d / "budget.cbc");
  write_file(d / "dis.txt", "1 1100 1\nx\nCONSTANT 1.0\nCONSTANT 1.0\n");
  write_file(d / "k.txt", "1100*1\n");
  write_file(d / "measured.txt", "MULTIPLY 1\nTIME 2\n1198.5\n");
  // The K file is named straight at the question for the maximum K, so no limit is given. The
  // empty last answer selects the default transmissivity file name, which is read back below.
  RunResult r = run_flowlog(d, "results.txt\n1\n0\nbudget.cbc\nmeasured.txt\nsim.txt\ndis.txt\n100\nk.txt\n\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(read_lines(d / "results.txt").size(), 1100u);
  // Depth 1198.5 lies in row 1099 (tops at 1198 and 1199): halfway between 2 and 1.
  EXPECT_EQ(read_file(d / "sim.txt"), "   1198.5000       1.5000000    \n");
  // Transmissivity is the sum of K times DELC over the rows: 1100 * 1 * 1.
  EXPECT_EQ(read_file(d / "OUTPUT_TRANSMISSIVITY.txt"), "   1100.00000000    \n");
}

// 501 records: every results row spans two lines, 500 pairs and then 1.
TEST(FlowlogLimits, LongRowsContinueOnTheNextLine) {
  TempDir d;
  const Grid g{1, 2, 1};
  Budget b(0, g);
  // Two rows with flows 1 and 2: row 1 accumulates 3 and row 2 keeps 2, so the value on a line
  // tells which row it belongs to.
  for (int k = 0; k < 501; ++k) b.full("FLOW RIGHT FACE ", {1.0f, 2.0f});
  b.save(d / "budget.cbc");
  RunResult r = run_flowlog(d, "results.txt\n1\n0\nbudget.cbc\nnone.txt\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> lines = read_lines(d / "results.txt");
  ASSERT_EQ(lines.size(), 4u);
  std::string first;
  for (int k = 0; k < 500; ++k) first += "\t   3.0000000    ";
  // The line is 500 * 17 = 8500 characters long; comparing inside EXPECT_TRUE keeps a failure
  // report down to the first 40 of them.
  EXPECT_TRUE(lines[0] == first) << lines[0].substr(0, 40);
  EXPECT_EQ(lines[1], "\t   3.0000000    ");
  EXPECT_EQ(lines[3], "\t   2.0000000    ");
}

// Files that may be missing: the dependent steps are skipped and the run ends normally.
TEST(FlowlogLimits, MissingOptionalFilesSkipTheirSteps) {
  {
    SCOPED_TRACE("discretization file missing: the simulated-flow file stays empty");
    TempDir d;
    save_budget(d, main_budget(0));
    write_inputs(d);
    // The input ends with the missing file's name. A further question would meet the end of
    // console input and give a non-zero exit, so the zero exit below also shows that nothing more
    // was asked.
    RunResult r = run_flowlog(d, "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nsim.txt\nnone.txt\n");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.find("depth to top"), std::string::npos);
    EXPECT_EQ(read_file(d / "sim.txt"), "");
    // Eight lines for the compact records plus one for each of the four rows: the results file is
    // complete although the later steps were skipped.
    EXPECT_EQ(read_lines(d / "results.txt").size(), 12u);
  }
  {
    SCOPED_TRACE("K array missing: no transmissivity, the flows are still interpolated");
    TempDir d;
    save_budget(d, main_budget(0));
    write_inputs(d);
    RunResult r = run_flowlog(d, "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nsim.txt\ndis.txt\n100\nnok.txt\n");
    ASSERT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out.find("TRANSMISSIVITY"), std::string::npos);
    // No file may appear under the default name either, which an empty answer would have selected.
    EXPECT_FALSE(testsupport::fs::exists(d / "OUTPUT_TRANSMISSIVITY.txt"));
    // One line for each of the four depths in measured.txt, including 99, which lies above the top
    // at 100.
    EXPECT_EQ(read_lines(d / "sim.txt").size(), 4u);
  }
}

}  // namespace
