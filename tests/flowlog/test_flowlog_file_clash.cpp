// flowlog never writes over a file it reads: a results, simulated-flow or transmissivity file
// named like one of its inputs (by any spelling or link) is refused with both uses named, and the
// question is asked again; at the end of the answers the run stops with the input intact.
#include <string>
#include <vector>

#include "tests/flowlog/flowlog_fixture.h"
#include "tests/support/test_support.h"

namespace {

using namespace flowlog_test;
using testsupport::read_file;
using testsupport::RunResult;
using testsupport::TempDir;
namespace fs = std::filesystem;

TEST(FlowlogFileClash, ResultsNamedLikeTheBudgetFileLeaveTheBudgetFileWhole) {
  struct Case {
    const char* how;
    const char* results;  // the results answer; the budget answer is budget.cbc
  };
  const Case cases[] = {{"the same name", "budget.cbc"},
                        {"another spelling", "./sub/../budget.cbc"},
                        {"a symbolic link", "link.cbc"},
                        {"a hard link", "hard.cbc"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir d;
    main_budget(0).save(d / "budget.cbc");
    const std::string bytes = read_file(d / "budget.cbc");
    fs::create_directory(d / "sub");
    fs::create_symlink("budget.cbc", d / "link.cbc");
    fs::create_hard_link(d / "budget.cbc", d / "hard.cbc");
    RunResult r = run_flowlog(d, std::string(c.results) + "\n2\n0\nbudget.cbc\n");
    EXPECT_NE(r.exit_code, 0);
    const std::string refused = std::string(" CANNOT OPEN <budget.cbc> AS THE BUDGET FILE (UNIT 12):\n") +
                                " IT IS THE RESULTS FILE <" + c.results + "> (UNIT 13), WHICH THIS RUN WRITES.\n" +
                                " Enter the name of the file with BINARY info\n";
    EXPECT_NE(r.out.find("\n Enter the name of the file with BINARY info\n" + refused), std::string::npos) << r.out;
    EXPECT_EQ(read_file(d / "budget.cbc"), bytes);
  }
}

TEST(FlowlogFileClash, OutputsNamedLikeAnInputAreAskedAgain) {
  TempDir d;
  main_budget(0).save(d / "budget.cbc");
  write_inputs(d);
  const std::string measured = read_file(d / "measured.txt"), k = read_file(d / "k.txt");
  // The simulated-flow file named like the measured-flow file, the transmissivity file like the K
  // array file (read and closed by then) and like the budget file: each is asked again.
  RunResult r = run_flowlog(d,
                            "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nmeasured.txt\nsim.txt\ndis.txt\n100\n9\n"
                            "k.txt\nk.txt\nbudget.cbc\ntrans.txt\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("\n Specify file name for simulated Q:\n"
                       " CANNOT OPEN <measured.txt> AS THE SIMULATED-FLOW FILE (UNIT 8):\n"
                       " IT IS THE MEASURED-FLOW FILE <measured.txt> (UNIT 7), WHICH THIS RUN READS.\n"
                       " Specify file name for simulated Q:\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" Name of TRANSMISSIVITY output file:\n"
                       " CANNOT OPEN <k.txt> AS THE TRANSMISSIVITY FILE (UNIT 9):\n"
                       " IT IS THE K ARRAY FILE <k.txt> (UNIT 9), WHICH THIS RUN READS.\n"
                       " Name of TRANSMISSIVITY output file:\n"
                       " CANNOT OPEN <budget.cbc> AS THE TRANSMISSIVITY FILE (UNIT 9):\n"
                       " IT IS THE BUDGET FILE <budget.cbc> (UNIT 12), WHICH THIS RUN READS.\n"
                       " Name of TRANSMISSIVITY output file:\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(read_file(d / "measured.txt"), measured);
  EXPECT_EQ(read_file(d / "k.txt"), k);
  EXPECT_EQ(read_file(d / "trans.txt"), "   27.0000000000    \n");
  EXPECT_EQ(read_file(d / "sim.txt").substr(0, 32), "   100.50000       237.50000    ");
  // The K array file named in the answer to the Kmax question, and named like the results file:
  // that question is asked again.
  r = run_flowlog(d, "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nsim.txt\ndis.txt\n100\nresults.txt\n9\nk.txt\n"
                     "trans.txt\n");
  ASSERT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("Specify maximum K so null cells are not added to T\n"
                       " CANNOT OPEN <results.txt> AS THE K ARRAY FILE (UNIT 9):\n"
                       " IT IS THE RESULTS FILE <results.txt> (UNIT 13), WHICH THIS RUN WRITES.\n"
                       "Specify maximum K so null cells are not added to T\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(read_file(d / "trans.txt"), "   27.0000000000    \n");
  // Without a further answer the run stops and the measured-flow file is whole.
  r = run_flowlog(d, "results.txt\n2\n0\nbudget.cbc\nmeasured.txt\nmeasured.txt\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(read_file(d / "measured.txt"), measured);
}

}  // namespace
