// flowlog --help, -h and --version: a text on standard output and a normal end, without a question.

#include "tests/support/test_support.h"

namespace {

using testsupport::TempDir;

// All runs share one directory that starts empty, so a file created by any of them would show up
// in the last check.
TEST(FlowlogUsage, HelpAndVersionGoToStandardOutputAndEndNormally) {
  TempDir d;
  for (const char* arg : {"--help", "-h"}) {
    SCOPED_TRACE(arg);
    auto r = testsupport::run_program(testsupport::flowlog_exe(), {arg}, d.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    // rfind with position 0 can match only at the start, so the usage line must be the very first
    // output.
    EXPECT_EQ(r.out.rfind("Usage: flowlog\n", 0), 0u) << r.out;
    for (const char* part : {"\n  results file          t.txt ", "\n  budget file           Output_W4-54-1200.cbc ",
                             "\nExit status: 0 "})
      EXPECT_NE(r.out.find(part), std::string::npos) << part;
  }
  auto r = testsupport::run_program(testsupport::flowlog_exe(), {"--version"}, d.path());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(testsupport::is_version_line(r.out, "flowlog"))
      << r.out;
  EXPECT_TRUE(std::filesystem::is_empty(d.path()));
}

}  // namespace
