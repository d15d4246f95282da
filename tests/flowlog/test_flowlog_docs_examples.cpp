// The flowlog examples of docs/ run as the pages say: the dialogue answers, the measured-flow file
// and the K array file on the documentation's example model.
#include <algorithm>
#include <string>

#include "tests/support/doc_examples.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::read_file;
using testsupport::read_lines;
using testsupport::TempDir;

TEST(FlowlogDocsExamples, TheAnswersMeasuredFlowsAndKArrayGiveTheRunThePagesDescribe) {
  TempDir d;
  testsupport::write_doc_model(d.path());
  auto answers = testsupport::write_doc_examples("flowlog-answers.md", d.path());
  testsupport::write_doc_examples("flowlog-measured-flow-file.md", d.path());
  testsupport::write_doc_examples("flowlog-k-array-file.md", d.path());
  auto r = testsupport::run_program(testsupport::flowlog_exe(), {}, d.path(), answers.at("answers.txt"));
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  // One line a model row, one value for each of the model's nine time steps.
  const std::vector<std::string> results = read_lines(d / "results.txt");
  ASSERT_EQ(results.size(), 10u);
  for (const std::string& l : results) EXPECT_EQ(std::count(l.begin(), l.end(), '\t'), 9) << l;
  // One line a measured depth; T as the K array page computes it.
  const std::vector<std::string> simulated = read_lines(d / "simulated.txt");
  ASSERT_EQ(simulated.size(), 4u);
  for (size_t n = 0; n < 4; ++n) EXPECT_EQ(simulated[n].substr(0, 16), "   " + std::to_string(150 + 200 * n) + ".00000    ");
  EXPECT_EQ(read_file(d / "transmissivity.txt"), "   8250.00000000    \n");
}

}  // namespace
