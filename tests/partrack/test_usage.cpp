// partrack --help, -h and --version, and where a run finds its help files: the folder that
// "vtsearch" names, else the working folder, beside the program in the build tree, or in the
// share folder of an installed prefix.
#include "tests/partrack/startup_fixture.h"

namespace {

using namespace startuptest;
using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

TEST(Usage, HelpAndVersionGoToStandardOutputAndEndNormally) {
  TempDir d;
  for (const char* arg : {"--help", "-h"}) {
    SCOPED_TRACE(arg);
    auto r = run(d, {arg});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Usage: partrack [--threads N | -t N] [RESPONSE-FILE | i]\n", 0), 0u) << r.out;
    const std::string beside = "\n  " + (testsupport::binary_dir() / "partrack").string() + "/\n";
    for (const std::string& part : {std::string("\n  partrack i "), std::string("\n  vtsearch "),
                                    std::string("\n  vtrak.rsp "), std::string("\nExit status: 0 "), beside})
      EXPECT_NE(r.out.find(part), std::string::npos) << part;
  }
  auto r = run(d, {"--version"});
  EXPECT_EQ(r.exit_code, 0);
  const std::string banner = " " + std::string(kBanner) + "\n";
  EXPECT_EQ(r.out.rfind(banner, 0), 0u) << r.out;
  EXPECT_TRUE(r.out.size() > banner.size() &&
              testsupport::is_version_line(r.out.substr(banner.size() + 1), "partrack") && r.out[banner.size()] == ' ')
      << r.out;
  // Nothing was read or written: the words are not response-file names.
  EXPECT_TRUE(fs::is_empty(d.path()));
}

// The answer "?" to the first question shows its help text when the help file is found.
const char* kFirstHelpLine = " Decide where the answers of this run come from.\n";

TEST(Usage, HelpFilesAreFoundWithoutVtsearchBesideTheProgram) {
  TempDir d;
  auto r = run(d, {}, "?\n\n\n");
  EXPECT_NE(r.out.find(kFirstHelpLine), std::string::npos) << r.out;
  // vtsearch still wins, and so does a help file in the working folder.
  fs::create_directory(d / "mine");
  write_file(d / "mine" / "vtrak.hlp", ":kis 1 0\n My own help.\n");
  write_file(d / "vtsearch", (d / "mine").string() + "/\n");
  r = run(d, {}, "?\n\n\n");
  EXPECT_NE(r.out.find(" My own help.\n"), std::string::npos) << r.out;
  fs::remove(d / "vtsearch");
  fs::rename(d / "mine" / "vtrak.hlp", d / "vtrak.hlp");
  r = run(d, {}, "?\n\n\n");
  EXPECT_NE(r.out.find(" My own help.\n"), std::string::npos) << r.out;
}

TEST(Usage, HelpFilesAreFoundUnderAnInstalledPrefix) {
  TempDir prefix;
  auto install = testsupport::run_program(testsupport::cmake_command(),
                                          {"--install", testsupport::binary_dir().string(), "--prefix",
                                           prefix.path().string()},
                                          prefix.path(), {}, 120);
  ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  ASSERT_TRUE(fs::exists(prefix / "share" / "partrack" / "vtrak.hlp"));
  TempDir d;
  auto r = testsupport::run_program((prefix / "bin" / "partrack").string(), {}, d.path(), "?\n???\n\n\n", 20);
  EXPECT_NE(r.out.find(kFirstHelpLine), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" Response file to replay, or <CR> to answer the questions (recorded).\n"), std::string::npos)
      << r.out;
  r = testsupport::run_program((prefix / "bin" / "partrack").string(), {"--help"}, d.path(), {}, 20);
  EXPECT_NE(r.out.find("\n  " + (prefix / "share" / "partrack").string() + "/\n"), std::string::npos) << r.out;
}

}  // namespace
