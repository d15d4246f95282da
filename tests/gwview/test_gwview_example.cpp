// The picture of the README: the bundled example's forward run replayed by partrack in a copy of
// examples/basic, drawn by the README's own command, gives the committed examples/basic/plan.png
// (pixel for pixel, bar a few antialiased pixels where another cairo build rounds otherwise).
#include <gtest/gtest.h>

#include <sstream>

#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;

// The words of the README's command that draws the example's picture, "gwview plan ... -o
// examples/basic/plan.png", its line continuations joined.
std::vector<std::string> readme_command() {
  const std::string readme = testsupport::read_file(testsupport::source_dir() / "README.md");
  const size_t at = readme.find("    gwview plan examples/basic/");
  const size_t end = readme.find("-o examples/basic/plan.png", at);
  if (at == std::string::npos || end == std::string::npos) return {};
  std::istringstream in(readme.substr(at, end - at) + "-o examples/basic/plan.png");
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    if (w != "\\") words.push_back(w);
  return words;
}

TEST(GwviewExample, ReadmePictureIsTheForwardRunDrawnByItsCommand) {
  std::vector<std::string> words = readme_command();
  ASSERT_GE(words.size(), 6u) << "no picture command in the README";
  ASSERT_EQ(words[0], "gwview");
  TempDir d;
  fs::copy(testsupport::source_dir() / "examples" / "basic", d.path(), fs::copy_options::recursive);
  const RunResult run = testsupport::run_program(testsupport::partrack_exe(), {"forward.rsp"}, d.path(), {}, 60);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  // The command's files, from the example folder and the run folder, all in the copy here.
  std::vector<std::string> args;
  for (size_t n = 1; n < words.size(); ++n) {
    std::string w = words[n];
    for (const std::string from : {"examples/basic/", "build/example/"})
      if (w.rfind(from, 0) == 0) w = w.substr(from.size());
    args.push_back(w);
  }
  ASSERT_EQ(args.back(), "plan.png");
  args.back() = "redrawn.png";
  const RunResult r = run_gwview(d.path(), args);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Png made(d / "redrawn.png"), committed(testsupport::source_dir() / "examples" / "basic" / "plan.png");
  ASSERT_TRUE(made.ok());
  ASSERT_TRUE(committed.ok());
  ASSERT_EQ(made.width(), committed.width());
  ASSERT_EQ(made.height(), committed.height());
  int differ = 0;
  for (int y = 0; y < made.height(); ++y)
    for (int x = 0; x < made.width(); ++x) differ += made.pixel(x, y) != committed.pixel(x, y);
  EXPECT_LE(differ, made.width() * made.height() / 200)
      << differ << " pixels differ: regenerate the picture with bash examples/run.sh";
}

}  // namespace
