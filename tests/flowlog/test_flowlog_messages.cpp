// flowlog's messages on damaged input say what is wrong in a readable line: bytes of a term name
// that are not text are shown escaped, a unit number is shown whole, a text file given as the
// budget file is named as such, an error in the discretization file reaches the console, and a
// budget header without rows is refused.
#include <string>

#include "tests/flowlog/flowlog_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace flowlog_test;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempDir;
using testsupport::write_file;

const char* kWithoutMeasured = "results.txt\n2\n0\nbudget.cbc\nnone.txt\n";

TEST(FlowlogMessages, ControlBytesOfATermNameAreShownEscaped) {
  TempDir d;
  Budget b(0, kGrid);
  b.full("FLOW RIGHT FACE ", array_with_column2({1, 2, 3, 4}));
  b.full(std::string("LINE\nNUL\0BEL\a\x7F\xE9 ", 16), {1.0f, 2.0f});  // cut inside its values
  b.save(d / "budget.cbc");
  RunResult r = run_flowlog(d, kWithoutMeasured);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find(" UNEXPECTED END OF FILE ON UNIT 12 (budget.cbc) IN BUDGET RECORD 2 "
                       "(\"LINE\\x0ANUL\\x00BEL\\x07\\x7F\\xE9 \") (ARRAY VALUES)\n"),
            std::string::npos)
      << r.out;
}

TEST(FlowlogMessages, AUnitNumberTooWideForItsFieldIsShownWhole) {
  TempDir d;
  main_budget(0).save(d / "budget.cbc");
  write_inputs(d);
  write_file(d / "dis.txt", "1 4 3\nx\nEXTERNAL 123456 1.0 (FREE) 0\n");
  RunResult r = run_flowlog(d, kMainAnswers);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find(" UNIT 123456 NAMED BY THE ARRAY CONTROL RECORD FOR dis.txt HOLDS NO ARRAYS"), std::string::npos)
      << r.out;
}

TEST(FlowlogMessages, ATextFileGivenAsTheBudgetFileIsNamedAsSuch) {
  TempDir d;
  write_inputs(d);
  write_file(d / "budget.cbc", read_file(d / "measured.txt"));
  RunResult r = run_flowlog(d, kWithoutMeasured);
  EXPECT_NE(r.exit_code, 0);
  // The prescribed message stays; one line follows it.
  const size_t at = r.out.find(" PROGRAM ARRAYS ARE DIMENSIONED TOO SMALL\n PARAMETER NODDIM IS CURRENTLY 1000000\n"
                               " CHANGE NODDIM TO BE ");
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" OR GREATER\n budget.cbc DOES NOT LOOK LIKE A BUDGET FILE: ITS FIRST BYTES ARE TEXT\n", at),
            std::string::npos)
      << r.out;
  // A real budget file too large for the work array gets the message alone.
  testsupport::ByteWriter w;
  w.i32(1).i32(1).text("FLOW RIGHT FACE ", 16).i32(1000).i32(1000).i32(-2);
  w.save(d / "budget.cbc");
  r = run_flowlog(d, kWithoutMeasured);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.out.find("DOES NOT LOOK LIKE"), std::string::npos) << r.out;
}

TEST(FlowlogMessages, ErrorsInTheDiscretizationFileReachTheConsole) {
  struct Case {
    const char* what;
    const char* dis;
    const char* message;
  };
  const Case cases[] = {
      {"a word that is not a number", "1 4 3\nx\nINTERNAL 1.0x (FREE) 0\n1 2 3\n",
       " FILE UNIT    9 : ERROR CONVERTING \"1.0x\" TO A REAL NUMBER IN LINE:\n INTERNAL 1.0x (FREE) 0 "},
      {"a fixed-form record that cannot be read", "1 4 3\nx\n         9      1.0x(FREE)                       0\n1 2 3\n",
       " ERROR READING ARRAY CONTROL RECORD FOR dis.txt                 :\n          9      1.0x(FREE)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    main_budget(0).save(d / "budget.cbc");
    write_inputs(d);
    write_file(d / "dis.txt", c.dis);
    RunResult r = run_flowlog(d, kMainAnswers);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    // The simulated-flow file, where the echo of the arrays goes, still holds it too.
    EXPECT_NE(read_file(d / "sim.txt").find(c.message), std::string::npos);
  }
}

TEST(FlowlogMessages, ABudgetHeaderWithoutRowsIsRefused) {
  TempDir d;
  testsupport::ByteWriter w;
  for (int k = 0; k < 2; ++k) w.i32(1).i32(1).text("FLOW RIGHT FACE ", 16).i32(3).i32(0).i32(1);
  w.save(d / "budget.cbc");
  RunResult r = run_flowlog(d, kWithoutMeasured);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.out.find("\n THE FIRST HEADER OF BUDGET FILE budget.cbc ON UNIT 12 GIVES NROW = 0; ITS RECORDS HOLD "
                       "NO ROWS FOR THE FLOW LOG\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
