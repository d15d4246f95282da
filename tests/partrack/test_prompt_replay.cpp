// The prompt engine in batch mode: answers replayed from a response file, comments, the "(?)"
// marker that hands one question to the keyboard (with "DISABLED" choices), and the fatal stops.
#include "common/stop.h"
#include "partrack/prompt/prompt.h"
#include "tests/partrack/prompt_rig.h"

namespace {

using partrack::geti;
using partrack::getr;
using partrack::getst2;
using partrack::getstr;
using prompttest::Rig;

TEST(PromptReplay, AnswersComeFromTheReplayFileSilently) {
  Rig r;
  // The marker is recognised in either case, text from an "@" after an answer is dropped, and a
  // comment line between two values is skipped, so getr collects 1.5 and 2 across it.
  r.replay(
      "@[VELTRAK BATCH]\n"
      "* ENTER THE NAME FILE:\n"
      "@RESPONSE: HELP LABEL = 4.2.1\n"
      "my.nam   @ the name file\n"
      "* SELECT THE OUTPUT MODE:\n"
      "@response:\n"
      "10  @ comment\n"
      "@RESPONSE:\n"
      "1.5\n"
      "@ a note between the values\n"
      "2\n"
      "@RESPONSE:\n"
      "y\n");
  std::string a;
  getstr(r.s, a, 80, 0, "4.2.1");
  EXPECT_EQ(a, "my.nam");
  int32_t i = 0;
  geti(r.s, 1, &i, 3, 1, 20, "2.1.6");
  EXPECT_EQ(i, 10);
  float v[2] = {};
  getr(r.s, 2, v, 0, 0, 0, "2.1.30");
  EXPECT_EQ(v[0], 1.5f);
  EXPECT_EQ(v[1], 2.0f);
  int32_t yes = -1;
  partrack::yesno(r.s, "AGAIN ?", yes, "3.1.4");
  EXPECT_EQ(yes, 1);
  // Neither the prompts in the file nor the one passed to yesno are shown while answers are
  // replayed.
  EXPECT_EQ(r.con.out(), "");
  EXPECT_EQ(r.s.response.nprompt, 0);
}

TEST(PromptReplay, QuestionMarkerAsksThatQuestionAtTheKeyboard) {
  // 2 and 3 lie within the range 1 to 3 but are disabled by the marker, so each is refused and
  // asked again until the 1 is typed.
  Rig r("2\n3\n1\n");
  r.replay(
      "* SELECT AN OPTION:\n"
      "*   1 = ONE   @ a remark\n"
      "*   2 = TWO\n"
      "@RESPONSE: HELP LABEL = 2.1.9 (?) DISABLED 2 3\n"
      "2\n"
      "@RESPONSE:\n"
      "5\n");
  int32_t v = 0;
  geti(r.s, 1, &v, 3, 1, 3, "2.1.9");
  EXPECT_EQ(v, 1);
  // The prompt lines ahead of the marker are held back and shown now, with a blank in place of the
  // "*" and the remark cut off.
  EXPECT_EQ(r.con.out(),
            "  SELECT AN OPTION:\n"
            "    1 = ONE\n"
            "    2 = TWO\n"
            " Choice  2 is not available. Choose again.\n"
            " Choice  3 is not available. Choose again.\n");
  // The recorded answer after the marker is passed over; the next question is batch again.
  geti(r.s, 1, &v, 0, 0, 0, "2.1.8");
  EXPECT_EQ(v, 5);
}

TEST(PromptReplay, QuestionMarkerWithoutPromptLinesHasNoEffect) {
  // The 9 stays unread: with no prompt lines to show, the marker counts as a plain one and the 4
  // comes from the file.
  Rig r("9\n");
  r.replay("@RESPONSE: (?)\n4\n");
  int32_t v = 0;
  geti(r.s, 1, &v, 0, 0, 0, "x");
  EXPECT_EQ(v, 4);
  EXPECT_EQ(r.con.out(), "");
}

struct FailCase {
  const char* name;
  const char* replay;
  std::function<void(partrack::Session&)> ask;
  const char* console;
};

TEST(PromptReplay, BadResponseFilesStopTheRun) {
  auto ask_i = [](partrack::Session& s) {
    int32_t v;
    geti(s, 1, &v, 3, 1, 3, "2.1.6");
  };
  auto ask_r = [](partrack::Session& s) {
    float v;
    getr(s, 1, &v, 3, 0.0f, 1.0f, "2.1.32");
  };
  auto ask_s = [](partrack::Session& s) {
    std::string a;
    getstr(s, a, 80, 0, "4.2.1");
  };
  auto ask_yn = [](partrack::Session& s) {
    int32_t a;
    partrack::yesno(s, "Q ?", a, "2.1.41");
  };
  // A bad answer that would be asked again at the keyboard ends the run here. For a value out of
  // range the usual message comes first: 4 against 1 to 3 prints the range, then the reader's
  // error and the label. The last row fails while the marker is still being sought, before any
  // answer is read, so its message names STRIP and has no label.
  const FailCase cases[] = {
      {"geti at end of file", "@RESPONSE:\n", ask_i, "  ROUTINE (GETI) : ERROR READING RESPONSE FILE. STOP.\n 2.1.6\n"},
      {"geti on a word that is not a number", "@RESPONSE:\nabc\n", ask_i,
       "  ROUTINE (GETI) : ERROR READING RESPONSE FILE. STOP.\n 2.1.6\n"},
      {"geti out of range", "@RESPONSE:\n4\n", ask_i,
       " Enter a value in the range      1 to      3\n"
       "  ROUTINE (GETI) : ERROR READING RESPONSE FILE. \n"
       "                   VALUE OUT OF SPECIFIED RANGE. STOP.\n 2.1.6\n"},
      {"getr out of range", "@RESPONSE:\n1.5\n", ask_r,
       " Enter a value in the range  0.00000     to  1.00000    \n"
       "  ROUTINE (GETR) : ERROR READING RESPONSE FILE. STOP.\n"
       "                   VALUE OUT OF SPECIFIED RANGE. STOP.\n 2.1.32\n"},
      {"getr at end of file", "@RESPONSE:\n", ask_r, " ROUTINE (GETR) : ERROR READING RESPONSE FILE. STOP.\n 2.1.32\n"},
      {"getstr at end of file", "@RESPONSE:\n", ask_s, " ROUTINE (GETSTR) : ERROR READING RESPONSE FILE. STOP.\n 4.2.1\n"},
      {"yes/no neither", "@RESPONSE:\nmaybe\n", ask_yn,
       "  ROUTINE (GETST2) : INVALID CHARACTER RESPONSE. STOP.\n 2.1.41\n"},
      {"no marker at all", "* A PROMPT\nanswer\n", ask_s, " ROUTINE <STRIP> : ERROR READING RESPONSE FILE. STOP.\n"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r;
    r.replay(c.replay);
    // The exception is caught by hand because its exit code is checked too: a bad response file
    // must end the run with a nonzero code.
    try {
      c.ask(r.s);
      ADD_FAILURE() << "the run did not stop";
    } catch (const common::RunStopped& e) {
      EXPECT_NE(e.exit_code, 0);
    }
    EXPECT_EQ(r.con.out(), c.console);
  }
}

TEST(PromptReplay, MarkerFarBeyondTheScanLimitStops) {
  std::string text;
  // The file is well formed, with a marker and an answer after the 150 prompt lines, but the
  // search gives up before it gets there and reports the same error as for a file without a
  // marker.
  for (int k = 0; k < 150; ++k) text += "* prompt line\n";
  text += "@RESPONSE:\n1\n";
  Rig r;
  r.replay(text);
  int32_t v;
  EXPECT_THROW(geti(r.s, 1, &v, 0, 0, 0, "x"), common::RunStopped);
  EXPECT_EQ(r.con.out(), " ROUTINE <STRIP> : ERROR READING RESPONSE FILE. STOP.\n");
}

TEST(PromptReplay, QuestionMarkerWhileRecordingIsRefused) {
  struct Case {
    std::function<void(partrack::Session&)> ask;
    const char* msg;
  };
  const Case cases[] = {
      {[](partrack::Session& s) { std::string a; getstr(s, a, 80, 0, "k"); },
       "  ROUTINE <GETSTR> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP\n k\n"},
      {[](partrack::Session& s) { int32_t v; geti(s, 1, &v, 0, 0, 0, "k"); },
       "  ROUTINE <GETI> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP.\n k\n"},
      {[](partrack::Session& s) { float v; getr(s, 1, &v, 0, 0, 0, "k"); },
       "  ROUTINE <GETR> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP.\n k\n"},
      {[](partrack::Session& s) { std::string a; getst2(s, a, 0, "k", "Y", "N"); },
       "  ROUTINE <GETST2> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP\n k\n"},
  };
  for (const Case& c : cases) {
    Rig r;
    // Recording and replay are both on, and the marker then asks for a keyboard answer, which the
    // readers refuse.
    r.record();
    r.replay("* Q\n@RESPONSE: (?)\n1\n");
    EXPECT_THROW(c.ask(r.s), common::RunStopped);
    // The held prompt is shown before the refusal. The keyboard is empty, yet the message is not
    // the one for end of input, so the run stops before an answer is read.
    EXPECT_EQ(r.con.out(), std::string("  Q\n") + c.msg);
  }
}

}  // namespace
