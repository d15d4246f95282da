// Help files: label lookup (exact labels, first and second level, the hints), the messages when
// there is no help, and the help files shipped with the program (every label a question uses).
#include "partrack/prompt/help.h"

#include "partrack/prompt/prompt.h"
#include "tests/partrack/prompt_rig.h"

namespace {

using prompttest::Rig;

constexpr const char* kHelp =
    "A title line that is not a label\n"
    ":2.1.41 2 3\n"
    "Stop paths after some time?\n"
    "   Answer Y or N.   \n"
    "Second level one.\n"
    "Second level two.\n"
    "Second level three.\n"
    ":2.1.4 3\n"
    "One.\n"
    ":not a label inside a text\n"
    "Three.\n"
    ": only2 0 2\n"
    "Only the second level.\n"
    "And more.\n"
    ":cut 1 5\n"
    "First.\n"
    "Second, then the file ends.\n";

struct Case {
    const char* label;
    int mode;
    const char* out;
};

TEST(HelpFile, PrintsTheTextOfTheExactLabel) {
  const Case cases[] = {
      {"2.1.41", 1, " Stop paths after some time?\n    Answer Y or N.\n  [ ?? = More Help ]\n  --> ENTER A RESPONSE:\n"},
      {"2.1.41", 2, " Second level one.\n Second level two.\n Second level three.\n  --> ENTER A RESPONSE:\n"},
      // 2.1.4 does not match the label line of 2.1.41; its text lines are printed as they are.
      {"2.1.4", 1, " One.\n :not a label inside a text\n Three.\n  --> ENTER A RESPONSE:\n"},
      {"2.1.4", 2, " No help available for this item.\n"},
      {"only2", 1, " No help available for this item.\n"},
      {"only2", 2, " Only the second level.\n And more.\n  --> ENTER A RESPONSE:\n"},
      {"2.1", 1, " No help available for this item.\n"},
      {"2.1.41", 3, " No help available for this item.\n"},
      {"2.1.41", 0, " No help available.\n"},
      {"cut", 2, " Second, then the file ends.\n"},  // the file ends while printing: silence
      {"ONLY2", 2, " No help available for this item.\n"},  // case matters
  };
  Rig r;
  r.help(kHelp);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " mode " + std::to_string(c.mode));
    common::ScriptedConsole con;
    partrack::Session s{common::Io{con, r.units}, r.s.prompt, {}, {}, {}};
    partrack::gethlp(s, c.label, c.mode, 87);
    EXPECT_EQ(con.out(), c.out);
  }
}

TEST(HelpFile, HintsShowOnlyWhereThereIsText) {
  const Case cases[] = {
      {"2.1.41", 1, "  [ ? = Help ]\n"}, {"2.1.41", 2, "  [ ?? = More Help ]\n"},
      {"2.1.4", 2, ""},  {"only2", 1, ""}, {"only2", 2, "  [ ?? = More Help ]\n"}, {"missing", 1, ""},
  };
  Rig r;
  r.help(kHelp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    common::ScriptedConsole con;
    partrack::Session s{common::Io{con, r.units}, r.s.prompt, {}, {}, {}};
    partrack::ishelp(s, c.label, 87, c.mode);
    EXPECT_EQ(con.out(), c.out);
  }
  // No help file: no hint, and a request says so.
  Rig none;
  partrack::ishelp(none.s, "2.1.41", -1, 1);
  partrack::gethlp(none.s, "2.1.41", 1, -1);
  EXPECT_EQ(none.con.out(), " No help available.\n");
}

// The labels of every question the program asks.
const char* const kLabels[] = {
    "kis",     "4.2.1",   "2.1.2A", "2.1.2",  "2.1.3",  "2.1.6",   "2.1.7",  "2.1.8",  "2.1.9",  "2.1.10",
    "2.1.11",  "2.1.12",  "2.1.13", "2.1.14A", "2.1.14", "2.1.15", "2.1.16", "2.1.17", "2.1.18", "2.1.19",
    "2.1.20",  "2.1.21",  "2.1.22", "2.1.23", "2.1.24", "2.1.25",  "2.1.26", "2.1.27", "2.1.28", "2.1.29",
    "2.1.30",  "2.1.31",  "2.1.32", "2.1.33", "2.1.34", "2.1.35",  "2.1.36", "2.1.38", "2.1.39", "2.1.40",
    "2.1.41",  "2.1.42",  "2.1.43", "2.1.44", "2.1.45", "2.1.46",  "2.1.47", "2.1.53A", "2.1.53", "2.1.54",
    "2.1.55",  "3.1.1",   "3.1.2",  "3.1.3",  "3.1.4",  "5.7.1",   "5.7.2",  "5.7.3",
};

TEST(HelpFile, ShippedFilesHelpWithEveryQuestion) {
  const auto dir = testsupport::binary_dir() / "partrack";
  for (const char* file : {"vtrak.hlp", "vtrak.shp"}) {
    SCOPED_TRACE(file);
    common::ScriptedConsole con;
    common::UnitTable units(&con);
    ASSERT_TRUE(units.open(87, (dir / file).string(), common::OpenStatus::Old, common::Form::Text));
    partrack::Session s{common::Io{con, units}, {}, {}, {}, {}};
    s.prompt.value[6] = 87;
    for (const char* label : kLabels) {
      SCOPED_TRACE(label);
      con = common::ScriptedConsole();
      partrack::gethlp(s, label, 1, 87);
      const std::string& out = con.out();
      EXPECT_EQ(out.find("No help available"), std::string::npos) << out;
      EXPECT_NE(out.find("--> ENTER A RESPONSE:"), std::string::npos) << out;
    }
    // Every label of the file is one of the questions' labels, given once, with lines that fit.
    std::vector<std::string> seen;
    for (const std::string& line : testsupport::read_lines(dir / file)) {
      EXPECT_LE(line.size(), 78u) << line;
      if (line.empty() || line[0] != ':') continue;
      std::string label = line.substr(1, line.find(' ') - 1);
      EXPECT_NE(std::find(std::begin(kLabels), std::end(kLabels), label), std::end(kLabels)) << label;
      EXPECT_EQ(std::find(seen.begin(), seen.end(), label), seen.end()) << label;
      seen.push_back(label);
    }
  }
}

}  // namespace
