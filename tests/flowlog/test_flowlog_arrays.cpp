// flowlog's reading of the discretization arrays: the echo that goes to the simulated-flow file
// (kept there when the run stops), TAB-separated control words, the 30-character numeric field,
// "OPEN/CLOSE" files and the units an array may come from.
#include <string>

#include "tests/flowlog/flowlog_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace flowlog_test;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::write_file;

const char* kUpToDis = "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nsim.txt\ndis.txt\n";

RunResult run_with_dis(const TempDir& d, const std::string& dis) {
  main_budget(0).save(d / "budget.cbc");
  write_inputs(d);
  write_file(d / "dis.txt", dis);
  return run_flowlog(d, kUpToDis);
}

TEST(FlowlogArrays, EchoStaysInTheSimulatedFlowFileWhenAConversionFails) {
  TempDir d;
  // 30 digits still convert; 31 do not.
  RunResult r = run_with_dis(d,
                             "1 4 3\nx\nINTERNAL\t1.0\t(FREE)\t0\n1 2 3\n"
                             "CONSTANT 1234567890123456789012345678901\n");
  EXPECT_NE(r.exit_code, 0);
  std::string record = "CONSTANT 1234567890123456789012345678901";
  record.resize(199, ' ');
  EXPECT_EQ(read_file(d / "sim.txt"),
            "\n\n\n"
            "           dis.txt                 \n"  // the 24-character title
            " READING ON UNIT    9 WITH FORMAT: (FREE)              \n"
            "   1.0000       2.0000       3.0000    \n"
            " \n"
            " FILE UNIT    9 : ERROR CONVERTING \"1234567890123456789012345678901\" TO A REAL NUMBER IN LINE:\n"
            " " + record + " \n");
}

// The constant line (1P,G14.6, here in its exponent form) and the lines of an "OPEN/CLOSE" file
// (unit 99, the 200-character name) stay in the simulated-flow file when that file ends early.
TEST(FlowlogArrays, ConstantLineAndOpenCloseLinesOfTheEcho) {
  TempDir d;
  write_file(d / "row spacing.txt", "1.0 2.0 3.0\n");
  RunResult r = run_with_dis(d, "1 4 3\nx\nCONSTANT 1.0E10\nOPEN/CLOSE 'row spacing.txt' 1.0 (FREE) 0\n");
  EXPECT_NE(r.exit_code, 0);
  std::string name = "row spacing.txt";
  name.resize(200, ' ');
  EXPECT_EQ(read_file(d / "sim.txt"),
            "\n"
            " dis.txt                  =  1.000000E+10\n"
            "\n"
            " OPENING FILE ON UNIT   99:\n"
            " " + name + "\n"
            "\n\n\n"
            "           dis.txt                 \n"
            " READING ON UNIT   99 WITH FORMAT: (FREE)              \n"
            " ERROR READING dis.txt ON UNIT  99: END OF FILE\n"
            " FILE: row spacing.txt\n");
}

TEST(FlowlogArrays, ThirtyDigitConstantAndOpenCloseFileWithABlankInItsName) {
  TempDir d;
  main_budget(0).save(d / "budget.cbc");
  write_inputs(d);
  write_file(d / "row spacing.txt", "1.0 2.0 3.0 4.0\n");
  write_file(d / "dis.txt",
             "1 4 3\nx\nCONSTANT 0000000000000000000000000002.5\n"
             "OPEN/CLOSE 'row spacing.txt' 1.0 (FREE) -1\n");
  RunResult r = run_flowlog(d, kMainAnswers);
  ASSERT_EQ(r.exit_code, 0) << r.out;
  // The depths follow from DELC 1, 2, 3, 4 as in the standard run; the echo has been replaced.
  EXPECT_EQ(read_file(d / "sim.txt").substr(0, 33), "   100.50000       237.50000    \n");
}

TEST(FlowlogArrays, ExternalUnitsOtherThanTheFileItselfAreRefused) {
  for (const char* unit : {"7", "12", "50"}) {
    SCOPED_TRACE(unit);
    TempDir d;
    RunResult r = run_with_dis(d, std::string("1 4 3\nx\nEXTERNAL ") + unit + " 1.0 (FREE) 0\n1 2 3\n");
    EXPECT_NE(r.exit_code, 0);
    std::string u = std::string(4 - std::string(unit).size(), ' ') + unit;
    EXPECT_NE(r.out.find(" UNIT" + u + " NAMED BY THE ARRAY CONTROL RECORD FOR dis.txt HOLDS NO ARRAYS: VALUES ARE READ "
                         "FROM UNIT   9 (INTERNAL) OR FROM AN OPEN/CLOSE FILE"),
              std::string::npos)
        << r.out;
  }
  TempDir d;
  main_budget(0).save(d / "budget.cbc");
  write_inputs(d);
  write_file(d / "dis.txt", "1 4 3\nx\nEXTERNAL 9 1.0 (FREE) -1\n1 2 3\nEXTERNAL 9 1.0 (FREE) -1\n1 2 3 4\n");
  RunResult r = run_flowlog(d, kMainAnswers);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(read_file(d / "trans.txt"), "   27.0000000000    \n");
}

}  // namespace
