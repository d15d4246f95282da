// flowlog end to end: the real program in a temporary directory, driven through standard input,
// on budget files of both header layouts with full and compact records of every type, a
// measured-flow file, a discretization file and a K array; the output files are compared whole.
#include <string>
#include <vector>

#include "tests/flowlog/flowlog_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace flowlog_test;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::write_file;

TEST(FlowlogRun, Layout0WholeRunWritesResultsSimulatedFlowsAndTransmissivity) {
  TempDir d;
  main_budget(0).save(d / "budget.cbc");
  write_inputs(d);
  RunResult r = run_flowlog(d, kMainAnswers);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "\n Enter the name of an ASCII FILE for results:\n"
            "\n Specify column for accumulating cumulative flow log\n"
            "\n Specify row for pump intake \n"
            "\n Enter the name of the file with BINARY info\n"
            "\n Specify name of measured Q file:\n"
            "\n Specify file name for simulated Q:\n"
            "\n Enter AQVX DIS file name:\n"
            "\n Specify depth to top of model \n"
            "Specify maximum K so null cells are not added to T\n"
            " Name of K array WithOUT  NX, NY header:\n"
            " Name of TRANSMISSIVITY output file:\n"
            "\n   2 layers         4 rows         3 columns\n"
            "\n");
  EXPECT_EQ(read_file(d / "results.txt"),
            compact_lines() +
                "\t   10.000000    \t   100.00000    \t  0.93750000    \n"
                "\t   9.0000000    \t   90.000000    \t  0.43750000    \n"
                "\t   7.0000000    \t   70.000000    \t  0.18750000    \n"
                "\t   4.0000000    \t   40.000000    \t  0.62500000E-01\n");
  // TIME 2 selects the second record; F = 2.5. The depth 103 lies on a row boundary; 99 (above
  // the model) and 108 (in the last row) take the entry of the nearest row.
  EXPECT_EQ(read_file(d / "sim.txt"),
            "   100.50000       237.50000    \n"
            "   103.00000       175.00000    \n"
            "   99.000000       250.00000    \n"
            "   108.00000       100.00000    \n");
  EXPECT_EQ(read_file(d / "trans.txt"), "   27.0000000000    \n");
}

TEST(FlowlogRun, Layout1PumpIntakeAndRetriedOpensWithoutMeasuredFile) {
  TempDir d;
  main_budget(1).save(d / "budget.cbc");
  // The results name first names a folder that does not exist, the budget name a missing file:
  // both are asked again (without the blank line).
  RunResult r = run_flowlog(d, "nodir/results.txt\nresults.txt\n2\n2\nmissing.cbc\nbudget.cbc\nnone.txt\n");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "\n Enter the name of an ASCII FILE for results:\n"
            " Enter the name of an ASCII FILE for results:\n"
            "\n Specify column for accumulating cumulative flow log\n"
            "\n Specify row for pump intake \n"
            "\n Enter the name of the file with BINARY info\n"
            " Enter the name of the file with BINARY info\n"
            "\n Specify name of measured Q file:\n"
            "\n   2 layers         4 rows         3 columns\n"
            "\n");
  // Rows 1 and 2 (P = 2) are summed from the top down: 0 for row 1, the flow of row 1 for row 2.
  EXPECT_EQ(read_file(d / "results.txt"),
            compact_lines() +
                "\t   0.0000000    \t   0.0000000    \t   0.0000000    \n"
                "\t   1.0000000    \t   10.000000    \t  0.50000000    \n"
                "\t   7.0000000    \t   70.000000    \t  0.18750000    \n"
                "\t   4.0000000    \t   40.000000    \t  0.62500000E-01\n");
  EXPECT_FALSE(testsupport::fs::exists(d / "Q.txt"));
}

TEST(FlowlogRun, EmptyAnswersTakeTheDefaultNames) {
  TempDir d;
  main_budget(0).save(d / "Output_W4-54-1200.cbc");
  write_inputs(d);
  testsupport::fs::rename(d / "dis.txt", d / "INPUT_W4-54-1200.DIS.txt");
  testsupport::fs::rename(d / "measured.txt", d / "Pcomp_W4-54-1200.Qmeasured.txt");
  write_file(d / "OUTPUT_Hcond.txt", "1 1 5 1 1 7 1 1 9 1 1 2\n");
  // A name typed behind a blank is lost too; the Kmax question answered with a name skips the K-array question and keeps
  // every K (Kmax 1.0E12), so T = 5 + 14 + 27 + 8.
  RunResult r = run_flowlog(d, "\n2\n0\n\n  measured.txt\n\n\n100\n\n\n");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("WithOUT"), std::string::npos);
  EXPECT_TRUE(testsupport::fs::exists(d / "t.txt"));
  EXPECT_EQ(read_file(d / "Q.txt").substr(0, 32), "   100.50000       237.50000    ");
  EXPECT_EQ(read_file(d / "OUTPUT_TRANSMISSIVITY.txt"), "   54.0000000000    \n");
}

}  // namespace
