// urword: word boundaries, quoting, cursor rules, number conversion and the conversion-error
// paths (silent mark, message to a unit or the console, then the stop).
#include "common/words.h"

#include "common/stop.h"
#include "tests/support/test_support.h"

namespace {

using common::kInteger;
using common::kLocate;
using common::kReal;
using common::kUpper;
using common::urword;

// Each test builds its own Scanner, so no console text or open unit carries over from one case to
// the next. con must stay declared first: members are initialised in declaration order, and units
// and io are both built from it.
struct Scanner {
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  common::Io io{con, units};
};

// Successive words of one line: integers past the end of the line read as 0 without error.
TEST(Urword, RunsOfBlanksAndCommasAreOneDelimiter) {
  Scanner s;
  std::string line = "  12,,  7";
  line.resize(20, ' ');
  int icol = 1, istart, istop;
  int32_t n = -1;
  float r;
  const int expect[] = {12, 7, 0, 0};
  // icol is carried from call to call, so each call goes on where the one before ended. The third
  // and fourth calls find only blanks.
  for (int v : expect) {
    urword(common::kPartrackWords, s.io, line, icol, istart, istop, kInteger, n, r, 0, 5);
    EXPECT_EQ(n, v);
  }
  EXPECT_EQ(istart, 20);
  EXPECT_EQ(istop, 20);
}

// Columns count from 1. For a plain word the cursor ends at stop + 2, past the one delimiter that
// ended it: "12" in columns 3 to 4 leaves 6. A closing quote is passed in the same way.
struct WordCase {
  const char* line;
  int length;  // buffer length L
  int icol;
  int start, stop, icol_after;
  const char* word;
};

TEST(Urword, LocatesWordsAndMovesTheCursor) {
  const WordCase cases[] = {
      {"  12,,  7", 12, 1, 3, 4, 6, "12"},
      {"  12,,  7", 12, 6, 9, 9, 11, "7"},
      {"'A B, C' x", 14, 1, 2, 7, 9, "A B, C"},
      {"'' x", 10, 1, 10, 10, 3, " "},  // an empty quoted word is the blank at L
      {"'open", 10, 1, 2, 9, 11, "open    "},
      {"abc", 4, 1, 1, 3, 5, "abc"},  // last usable column ends the word
      {"abcd", 4, 1, 1, 3, 5, "abc"},  // column L is reserved (set to blank)
      {"abc", 10, 0, 10, 10, 0, " "},   // cursor below 1: nothing, cursor unchanged
      {"abc", 10, 10, 10, 10, 10, " "},  // cursor beyond the usable line
      {" ,  ,", 8, 1, 8, 8, 8, " "},     // only delimiters: cursor set to L
      {"a\tb", 6, 1, 1, 3, 5, "a\tb"},   // TAB is no delimiter for partrack
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.line);
    Scanner s;
    std::string line = c.line;
    // Pads the text with blanks to L. "abcd" already fills its 4 columns, so its "d" sits in the
    // reserved column and is lost.
    line.resize(static_cast<size_t>(c.length), ' ');
    // No case expects -1, so a call that left istart or istop unset would fail, even when the
    // cursor is out of range.
    int icol = c.icol, istart = -1, istop = -1;
    int32_t n = 0;
    float r = 0;
    urword(common::kPartrackWords, s.io, line, icol, istart, istop, kLocate, n, r, 0, 1);
    EXPECT_EQ(istart, c.start);
    EXPECT_EQ(istop, c.stop);
    EXPECT_EQ(icol, c.icol_after);
    EXPECT_EQ(common::word_at(line, istart, istop), c.word);
    EXPECT_EQ(line.back(), ' ');
  }
}

// The same kind of text that the partrack rules take as one word, "a\tb", gives two words here.
TEST(Urword, TabDelimitsUnderFlowlogRules) {
  Scanner s;
  std::string line = "a\tb  ";
  int icol = 1, istart, istop;
  int32_t n;
  float r;
  urword(common::kFlowlogWords, s.io, line, icol, istart, istop, kLocate, n, r, 0, 1);
  EXPECT_EQ(common::word_at(line, istart, istop), "a");
  urword(common::kFlowlogWords, s.io, line, icol, istart, istop, kLocate, n, r, 0, 1);
  EXPECT_EQ(common::word_at(line, istart, istop), "b");
}

TEST(Urword, UpperCasesTheWordInPlaceOnly) {
  Scanner s;
  std::string line = "budget  unit9 ";
  int icol = 1, istart, istop;
  int32_t n;
  float r;
  urword(common::kPartrackWords, s.io, line, icol, istart, istop, kUpper, n, r, 0, 1);
  EXPECT_EQ(line, "BUDGET  unit9 ");
}

// i is compared for the integer cases and r for the real ones; a refused word expects 0 there.
struct NumberCase {
  const char* word;
  bool ok;
  int32_t i;
  float r;
};

TEST(Urword, ConvertsNumbersInAFieldOfTwentyCharacters) {
  const NumberCase ints[] = {
      {"12", true, 12, 0}, {"-7", true, -7, 0}, {"+3", true, 3, 0}, {"2147483647", true, 2147483647, 0},
      {"-2147483648", true, INT32_MIN, 0}, {"2147483648", false, 0, 0}, {"1.5", false, 0, 0},
      {"x", false, 0, 0}, {"-", false, 0, 0}, {"000000000000000000012", false, 0, 0},  // 21 characters
      {"00000000000000000012", true, 12, 0},                                        // 20 characters
  };
  for (const NumberCase& c : ints) {
    SCOPED_TRACE(c.word);
    // The odd start value shows that a failed conversion stores 0 instead of leaving the variable
    // alone.
    int32_t n = -99;
    EXPECT_EQ(common::word_to_int(c.word, 20, n), c.ok);
    EXPECT_EQ(n, c.i);
  }
  // An exponent may use D, or only a sign: "1.0+2" is 1.0 times 10 to the 2, or 100. A value too
  // small for a float becomes 0 and is accepted, while one too large, such as 1E39, is refused.
  const NumberCase reals[] = {
      {"1.5", true, 0, 1.5f},      {"-.25", true, 0, -0.25f},   {"12", true, 0, 12.0f},
      {"1E3", true, 0, 1000.0f},   {"2.5d-1", true, 0, 0.25f},  {"1.0+2", true, 0, 100.0f},
      {"3.e1", true, 0, 30.0f},    {"1e-60", true, 0, 0.0f},    {"1E39", false, 0, 0.0f},
      {"nan", false, 0, 0.0f},     {"1.2.3", false, 0, 0.0f},   {"1.5x", false, 0, 0.0f},
      {"1E", false, 0, 0.0f},      {"0.1", true, 0, 0.1f},      {"123456789012345678901", false, 0, 0.0f},
  };
  for (const NumberCase& c : reals) {
    SCOPED_TRACE(c.word);
    float r = -99.0f;
    EXPECT_EQ(common::word_to_real(c.word, 20, r), c.ok);
    EXPECT_EQ(r, c.r);
  }
}

TEST(Urword, SilentConversionErrorMarksTheLastColumn) {
  Scanner s;
  std::string line = "12 abc 3";
  line.resize(12, ' ');
  int icol = 1, istart, istop;
  int32_t n = 5;
  float r = 5.0f;
  // Output unit -1 asks for the silent form: no message and no stop, only an "E" in the last
  // column. The good word "12" leaves that column blank.
  urword(common::kPartrackWords, s.io, line, icol, istart, istop, kInteger, n, r, -1, 0);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(line.back(), ' ');
  urword(common::kPartrackWords, s.io, line, icol, istart, istop, kReal, n, r, -1, 0);
  // n still held 12 from the first call, so the failed real conversion clears the integer as well.
  EXPECT_EQ(n, 0);
  EXPECT_EQ(r, 0.0f);
  EXPECT_EQ(line.back(), 'E');
  EXPECT_TRUE(s.con.out().empty());
}

TEST(Urword, ConversionErrorMessageThenStop) {
  // To the console, for keyboard input.
  {
    Scanner s;
    std::string line = "  4x ";
    int icol = 1, istart, istop;
    int32_t n;
    float r;
    // Output unit 0 sends the message to the console, and input unit 0 makes it say keyboard
    // input. The line is echoed after one added blank, hence three blanks before "4x".
    EXPECT_THROW(urword(common::kPartrackWords, s.io, line, icol, istart, istop, kReal, n, r, 0, 0),
                 common::RunStopped);
    EXPECT_EQ(s.con.out(), "\n KEYBOARD INPUT : ERROR CONVERTING \"4x\" TO A REAL NUMBER IN LINE:\n   4x \n");
  }
  // To a listing unit, naming the input unit.
  {
    testsupport::TempDir d;
    Scanner s;
    ASSERT_TRUE(s.units.open(8, (d / "list.txt").string(), common::OpenStatus::New, common::Form::Text));
    std::string line = "DIS ten file ";
    // Starting at column 4 passes over "DIS", so "ten" is the word converted.
    int icol = 4, istart, istop;
    int32_t n;
    float r;
    EXPECT_THROW(urword(common::kPartrackWords, s.io, line, icol, istart, istop, kInteger, n, r, 8, 91),
                 common::RunStopped);
    // Lines written to a unit may still be buffered, so the unit is closed before its file is
    // read.
    s.units.close(8);
    EXPECT_EQ(testsupport::read_file(d / "list.txt"),
              "\n FILE UNIT  91 : ERROR CONVERTING \"ten\" TO AN INTEGER IN LINE:\n DIS ten file \n");
    EXPECT_TRUE(s.con.out().empty());
  }
}

// The line grows to L = 1, so the only column is the reserved one and the word found there is
// blank, which converts to 0.
TEST(Urword, EmptyBufferGetsOneBlank) {
  Scanner s;
  std::string line;
  int icol = 1, istart, istop;
  int32_t n = 3;
  float r;
  urword(common::kPartrackWords, s.io, line, icol, istart, istop, kInteger, n, r, 0, 0);
  EXPECT_EQ(line, " ");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(istart, 1);
}

}  // namespace

namespace {

// Compared with the partrack message, the first line holds a blank instead of being empty, and the
// unit number ends five columns after "UNIT", not four.
TEST(Urword, FlowlogMessageLayout) {
  Scanner s;
  std::string line = "x 1.5.2 ";
  int icol = 3, istart, istop;
  int32_t n;
  float r;
  EXPECT_THROW(urword(common::kFlowlogWords, s.io, line, icol, istart, istop, kReal, n, r, 0, 9), common::RunStopped);
  EXPECT_EQ(s.con.out(), " \n FILE UNIT    9 : ERROR CONVERTING \"1.5.2\" TO A REAL NUMBER IN LINE:\n x 1.5.2 \n");
  // A numeric word of up to 30 characters is read under flowlog's rules.
  int32_t v = 0;
  // The second argument is the longest word accepted, so these 30 characters pass here but would
  // be refused with 20.
  EXPECT_TRUE(common::word_to_int("000000000000000000000000000042", 30, v));
  EXPECT_EQ(v, 42);
}

}  // namespace
