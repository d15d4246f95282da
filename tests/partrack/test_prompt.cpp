// The prompt engine at the keyboard: prompt lines, recording into the response file, the readers'
// validation (illegal lines, range checks, choices) and help requests.
#include "partrack/prompt/prompt.h"

#include "common/stop.h"
#include "partrack/prompt/prompt_switches.h"
#include "tests/partrack/prompt_rig.h"

namespace {

using partrack::geti;
using partrack::getr;
using partrack::getst2;
using partrack::getstr;
using prompttest::Rig;

TEST(PromptText, ChopUpcaseAndSwitches) {
  EXPECT_EQ(partrack::chop("   "), 0);
  EXPECT_EQ(partrack::chop(""), 0);
  // The result is the length up to the last nonblank character, so the leading blank counts: one
  // blank and two letters make 3. A text of blanks alone gives 0, like an empty one.
  EXPECT_EQ(partrack::chop(" ab  "), 3);
  std::string t = "Budget-File 1.e5 z";
  partrack::upcase(t);
  EXPECT_EQ(t, "BUDGET-FILE 1.E5 Z");

  partrack::PromptSwitches sw;
  int32_t v = 42;
  // Switches are numbered from 1 but stored from 0: number 4 is value[3], which holds 85 by
  // default, and number 6 is value[5].
  partrack::gparam(sw, 4, v);
  EXPECT_EQ(v, 85);
  partrack::sparam(sw, 6, 1);
  partrack::gparam(sw, 6, v);
  EXPECT_EQ(v, 1);
  v = 7;
  // A number outside the range leaves the caller's variable alone, so v keeps 7. The write to
  // number 0 is dropped as well, which the comparison of the whole array below confirms.
  partrack::gparam(sw, 9, v);  // outside 1..8: nothing
  partrack::sparam(sw, 0, 5);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(sw.value, (std::array<int32_t, 8>{1, 0, 1, 85, 86, 1, 87, 89}));
}

TEST(PromptDisplay, PromptLinesGoToConsoleAndResponseFile) {
  Rig r;
  r.record();
  partrack::show_prompt(r.s, "ENTER THE NAME FILE:   ");
  partrack::putstr(r.s, "   ");
  partrack::putscr(r.s, "note  ");
  // These indexes are switches 3 and 6. With them set so, show_prompt still records its line but
  // prints nothing, and putscr prints nothing either.
  r.s.prompt.value[2] = 0;  // prompts not displayed
  r.s.prompt.value[5] = 1;  // silent
  partrack::show_prompt(r.s, "HIDDEN");
  partrack::putscr(r.s, "not shown");
  EXPECT_EQ(r.con.out(), " ENTER THE NAME FILE:\n note\n");
  // Recorded prompts get "* " in front and lose their trailing blanks. The blank text given to
  // putstr becomes a line of one blank, and putscr text is never recorded, not even the "note"
  // that was shown.
  EXPECT_EQ(r.recorded(), "* ENTER THE NAME FILE:\n \n* HIDDEN\n");
}

TEST(PromptGetstr, RecordsMarkerAndTrimmedAnswer) {
  {
    Rig r("name.nam   \n");
    r.record();
    std::string a;
    getstr(r.s, a, 80, 0, "4.2.1");
    EXPECT_EQ(a, "name.nam");
    // No help file open: the plain marker, padded to 20 characters.
    EXPECT_EQ(r.recorded(), "@RESPONSE:          \nname.nam\n");
  }
  {
    Rig r("\n");
    r.record();
    // With a help file open, the marker carries the label and the console offers help, unlike in
    // the block above.
    r.help(":4.2.1 1 0\nThe name file.\n");
    std::string a = "old";
    getstr(r.s, a, 80, 0, "4.2.1");
    // An empty answer replaces the old text instead of keeping it as a default, and it is recorded
    // as a line holding one blank.
    EXPECT_EQ(a, "");
    EXPECT_EQ(r.recorded(), "@RESPONSE: HELP LABEL = 4.2.1\n \n");
    EXPECT_EQ(r.con.out(), "  [ ? = Help ]\n");
  }
  {
    // flag < 0: the caller records the answer; the text is cut to its length.
    Rig r("abcdefgh\n");
    r.record();
    std::string a;
    // A flag of -1 still writes the marker; just the answer line is left out, so a caller that
    // records the answer itself must do so after this call.
    getstr(r.s, a, 5, -1, "");
    EXPECT_EQ(a, "abcde");
    EXPECT_EQ(r.recorded(), "@RESPONSE:          \n");
  }
}

// One row is a call of geti: the keyboard text, the arguments in the order geti takes them, then
// the values, console output and recorded lines expected.
struct GetiCase {
  const char* name;
  const char* keyboard;
  int n, check, low, high;
  std::vector<int32_t> values;
  const char* console;
  const char* recorded;  // after the marker line
};

TEST(PromptGeti, ReadsValidatesAndRecords) {
  const std::string illegal = "  Illegal data entry. Enter the last line again:\n\n";
  const std::string full80(80, '1');
  // Check 1 tests the lower bound, 2 the upper and 3 both; the unused bound is ignored, so -4
  // passes check 2 although low is 0. A blank line is skipped without being recorded, but for a
  // single value it is range-checked as 0: with a lower bound of 1 it draws the message, and with
  // check 0 it passes in silence and geti reads on.
  const GetiCase cases[] = {
      {"two values on one line", "3 4\n", 2, 0, 0, 0, {3, 4}, "", "3 4\n"},
      {"two values on two lines", "3\n4\n", 2, 0, 0, 0, {3, 4}, "", "3\n4\n"},
      {"blank line supplies nothing", "\n3,4\n", 2, 0, 0, 0, {3, 4}, "", "3,4\n"},
      {"extra words are ignored", "5 6 7\n", 2, 0, 0, 0, {5, 6}, "", "5 6 7\n"},
      {"blank line for one value waits silently", "\n7\n", 1, 0, 0, 0, {7}, "", "7\n"},
      {"blank line fails a range excluding 0", "\n5\n", 1, 1, 1, 0, {5},
       " Enter a value > or =      1\n", "5\n"},
      {"mode 3 range", "4\n0\n2\n", 1, 3, 1, 3, {2},
       " Enter a value in the range      1 to      3\n Enter a value in the range      1 to      3\n", "2\n"},
      {"mode 2 range", "9\n-4\n", 1, 2, 0, 8, {-4}, " Enter a value < or =      8\n", "-4\n"},
      {"other mode never refuses", "-99\n", 1, 7, 0, 1, {-99}, "", "-99\n"},
      {"check < 0 records nothing", "1 2\n", 2, -1, 0, 0, {1, 2}, "", ""},
  };
  for (const GetiCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rig r(c.keyboard);
    r.record();
    // No row expects -1, so an element that geti failed to fill shows up in the comparison.
    std::vector<int32_t> v(static_cast<size_t>(c.n), -1);
    geti(r.s, c.n, v.data(), c.check, c.low, c.high, "x");
    EXPECT_EQ(v, c.values);
    EXPECT_EQ(r.con.out(), c.console);
    // The marker is written whatever the check, and a negative check suppresses the answer alone.
    // Refused lines are not recorded: typing 4, 0 and 2 for the range 1 to 3 records just "2".
    EXPECT_EQ(r.recorded(), (c.check >= 0 ? std::string("@RESPONSE:          \n") + c.recorded
                                          : std::string("@RESPONSE:          \n")));
  }
  {
    SCOPED_TRACE("illegal lines are entered again");
    // Four lines are refused before the 6 is taken: a word, a leading comma, 80 digits, and a word
    // ahead of a number. Each costs one message, and none reaches the recording.
    Rig r("abc\n,5\n" + full80 + "\nx 1\n6\n");
    r.record();
    int32_t v = -1;
    geti(r.s, 1, &v, 0, 0, 0, "x");
    EXPECT_EQ(v, 6);
    EXPECT_EQ(r.con.out(), illegal + illegal + illegal + illegal);
    EXPECT_EQ(r.recorded(), "@RESPONSE:          \n6\n");
  }
  {
    SCOPED_TRACE("a comma first is refused only while the first value is expected");
    // The first line has already supplied the 1, so ",2" is accepted here and recorded as typed,
    // although ",5" was refused above as the first value.
    Rig r("1\n,2\n");
    r.record();
    int32_t v[2] = {-1, -1};
    geti(r.s, 2, v, 0, 0, 0, "x");
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(r.recorded(), "@RESPONSE:          \n1\n,2\n");
  }
}

TEST(PromptGetr, ReadsRealsAndChecksTheirRange) {
  Rig r("0.5 2E3\n-1\n0.25\n");
  r.record();
  float v[2] = {};
  getr(r.s, 2, v, 0, 0, 0, "x");
  EXPECT_EQ(v[0], 0.5f);
  EXPECT_EQ(v[1], 2000.0f);
  float t = -1;
  // Check 1 looks at the lower bound only: -1 is refused, while 0.25 passes even though the upper
  // bound given is 0.
  getr(r.s, 1, &t, 1, 0.0f, 0.0f, "x");
  EXPECT_EQ(t, 0.25f);
  EXPECT_EQ(r.con.out(), " Enter a value > or =  0.00000    \n");
  // Accepted lines are recorded as typed, "2E3" rather than 2000, and each call writes its own
  // marker.
  EXPECT_EQ(r.recorded(), "@RESPONSE:          \n0.5 2E3\n@RESPONSE:          \n0.25\n");
}

TEST(PromptLimits, RangeMessages) {
  struct Case {
    int mode, value, low, high;
    const char* msg;
  };
  // Both bounds belong to the range: 1 passes a lower bound of 1, and 3 passes an upper bound of
  // 3. Mode 0 accepts -5 although it lies outside 1 to 3.
  const Case cases[] = {
      {1, 0, 1, 9, " Enter a value > or =      1\n"},
      {1, 1, 1, 9, ""},
      {2, 10, 1, 9, " Enter a value < or =      9\n"},
      {3, 4, 1, 3, " Enter a value in the range      1 to      3\n"},
      {3, 3, 1, 3, ""},
      {0, -5, 1, 3, ""},
  };
  for (const Case& c : cases) {
    common::ScriptedConsole con;
    // Starting from -1 shows that limi sets the flag in both cases, to 0 for an accepted value and
    // to 1 for a refused one.
    int32_t err = -1;
    partrack::limi(con, c.mode, c.value, c.low, c.high, err);
    EXPECT_EQ(con.out(), c.msg);
    // An empty message has the terminating zero as its first character, so the flag expected is 1
    // exactly when a message is expected.
    EXPECT_EQ(err, *c.msg ? 1 : 0);
  }
  common::ScriptedConsole con;
  int32_t err = 0;
  partrack::limr(con, 3, 1.5f, 0.0f, 1.0f, err);
  EXPECT_EQ(con.out(), " Enter a value in the range  0.00000     to  1.00000    \n");
  EXPECT_EQ(err, 1);
}

TEST(PromptYesno, AcceptsEitherCaseAndRecordsLowerCase) {
  // "maybe" is refused with a message and the question stays open until the N. The refused word is
  // not recorded.
  Rig r("y\nmaybe\nN\n");
  r.record();
  int32_t a = -1;
  partrack::yesno(r.s, "CONTINUE ?", a, "3.1.4");
  EXPECT_EQ(a, 1);
  partrack::yesno(r.s, "AGAIN ?", a, "3.1.4");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(r.con.out(), " CONTINUE ?\n AGAIN ?\n Enter Y or N :\n");
  EXPECT_EQ(r.recorded(), "* CONTINUE ?\n@RESPONSE:          \ny\n* AGAIN ?\n@RESPONSE:          \nn\n");
}

TEST(PromptGetst2, FlagsDecideMarkerAndRecording) {
  Rig r("a\nb\nA\n");
  r.record();
  std::string a;
  getst2(r.s, a, 0, "", "A", "B");  // marker and answer
  // The typed "a" matches the choice "A", and the choice as the caller spelled it is both returned
  // and recorded.
  EXPECT_EQ(a, "A");
  getst2(r.s, a, -2, "", "A", "B");  // neither
  EXPECT_EQ(a, "B");
  getst2(r.s, a, -1, "", "A", "B");  // marker only
  EXPECT_EQ(r.recorded(), "@RESPONSE:          \nA\n@RESPONSE:          \n");
}

TEST(PromptHelp, RequestsShowHelpAndAskAgainWithoutRecording) {
  {
    // Without a help file each kind of request gets the same reply and the question stays open.
    // The marker is written once, before the first request, so the recording looks as if just the
    // 5 had been typed.
    Rig r("?\n???\n??\n5\n");
    r.record();
    int32_t v = 0;
    geti(r.s, 1, &v, 0, 0, 0, "2.1.8");
    EXPECT_EQ(v, 5);
    EXPECT_EQ(r.con.out(), " No help available.\n No help available.\n No help available.\n");
    EXPECT_EQ(r.recorded(), "@RESPONSE:          \n5\n");
  }
  {
    Rig r("?  \n??\n???\nok\n");
    r.record();
    r.help("junk\n:2.1.8 2 1\nFirst line.\nSecond line.   \nMore.\n", ":2.1.8 1\nShort.\n");
    std::string a;
    getstr(r.s, a, 80, 0, "2.1.8");
    EXPECT_EQ(a, "ok");
    EXPECT_EQ(r.con.out(),
              "  [ ? = Help ]\n"
              " First line.\n Second line.\n  [ ?? = More Help ]\n  --> ENTER A RESPONSE:\n"
              " More.\n  --> ENTER A RESPONSE:\n"
              " Short.\n  [ ?? = More Help ]\n  --> ENTER A RESPONSE:\n");
    EXPECT_EQ(r.recorded(), "@RESPONSE: HELP LABEL = 2.1.8\nok\n");
  }
}

TEST(PromptKeyboard, EndOfInputStopsWithTheReadersMessage) {
  struct Case {
    const char* name;
    std::function<void(partrack::Session&)> ask;
    const char* msg;
  };
  const Case cases[] = {
      {"getstr", [](partrack::Session& s) { std::string a; getstr(s, a, 80, 0, "4.2.1"); },
       " ROUTINE (GETSTR) : ERROR READING RESPONSE FILE. STOP.\n 4.2.1\n"},
      {"geti", [](partrack::Session& s) { int32_t v; geti(s, 1, &v, 0, 0, 0, "4.2.1"); },
       "  ROUTINE (GETI) : ERROR READING RESPONSE FILE. STOP.\n 4.2.1\n"},
      {"getr", [](partrack::Session& s) { float v; getr(s, 1, &v, 0, 0, 0, "4.2.1"); },
       " ROUTINE (GETR) : ERROR READING RESPONSE FILE. STOP.\n 4.2.1\n"},
      {"getst2", [](partrack::Session& s) { std::string a; getst2(s, a, 0, "4.2.1", "Y", "N"); },
       " ROUTINE (GETST2) : ERROR READING RESPONSE FILE. STOP.\n 4.2.1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The keyboard holds nothing, so the first read fails at once and the reader must stop the run
    // instead of asking again. The label on the second line tells which question was open.
    Rig r("");
    EXPECT_THROW(c.ask(r.s), common::RunStopped);
    EXPECT_EQ(r.con.out(), c.msg);
  }
}

}  // namespace
