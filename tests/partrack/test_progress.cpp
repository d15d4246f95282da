// The tracking's progress line on a console that is taken for a terminal, with a clock the test
// moves: when it is drawn (at the first segment, then at most every tenth of a second), what it
// says, that it fits the terminal, that other output clears it first and that it is cleared at
// the end; and that nothing is written when standard error is no terminal or the run is silent.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/console.h"
#include "partrack/run/progress.h"

namespace {

using partrack::TrackingProgress;

double g_now = 0.0;
double fake_clock() { return g_now; }

// Every standard-error write with the clock's time.
class RecordingConsole final : public common::Console {
 public:
  struct Write {
    double time;
    std::string text;
  };
  std::vector<Write> err;
  std::string out;
  bool terminal = true;
  int columns = 80;

  bool read_line(std::string&) override { return false; }
  void write_out(std::string_view text) override {
    end_status();
    out.append(text);
  }
  void write_err(std::string_view text) override {
    end_status();
    err.push_back({g_now, std::string(text)});
  }
  bool err_is_terminal() const override { return terminal; }
  int err_columns() const override { return columns; }

  std::vector<Write> drawn() const;
};

// The text of a status write, without the carriage return and the blanks over the last one.
std::string text_of(const std::string& w) {
  std::string t = w.substr(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\r')) t.pop_back();
  return t;
}

// The status lines drawn (writes with text after their carriage return), with their times.
std::vector<RecordingConsole::Write> RecordingConsole::drawn() const {
  std::vector<Write> d;
  for (const Write& w : err)
    if (w.text.size() > 1 && w.text[0] == '\r' && !text_of(w.text).empty()) d.push_back(w);
  return d;
}

TEST(TrackingProgress, RefreshesAtMostTenTimesASecondAndSaysWhereTrackingIs) {
  g_now = 100.0;
  RecordingConsole con;
  size_t writes = 0;
  {
    TrackingProgress p(con, false, 10000, fake_clock);
    ASSERT_TRUE(p.shown());
    p.segment(1, 0.0f, 365.0f);
    ASSERT_EQ(con.drawn().size(), 1u);  // at once, before any particle
    EXPECT_EQ(text_of(con.drawn()[0].text), " SEGMENT 1  TIME 0.0000E+00 TO 3.6500E+02  10000 ACTIVE  0 PARTICLES/S");
    // 10 seconds of particles, a millisecond each; every fourth one stops.
    for (int n = 1; n <= 10000; ++n) {
      g_now += 0.001;
      p.tracked(n % 4 == 0);
    }
    const std::vector<RecordingConsole::Write> d = con.drawn();
    EXPECT_LE(d.size(), 1u + 100u);
    EXPECT_GE(d.size(), 50u);  // the clock is looked at every 64 particles: about every 0.128 s
    for (size_t k = 1; k < d.size(); ++k) EXPECT_GE(d[k].time - d[k - 1].time, TrackingProgress::kInterval - 1e-9);
    // The last line: 7500 of the 10000 still active, about 1000 particles a second.
    const std::string last = text_of(d.back().text);
    EXPECT_NE(last.find(" SEGMENT 1  TIME 0.0000E+00 TO 3.6500E+02  75"), std::string::npos) << last;
    EXPECT_NE(last.find(" ACTIVE  1000 PARTICLES/S"), std::string::npos) << last;

    // The next segment starts from the active count the segment ended with.
    p.segment_done(7000);
    g_now += 1.0;
    p.segment(2, 365.0f, 730.0f);
    EXPECT_EQ(text_of(con.drawn().back().text).substr(0, 52), " SEGMENT 2  TIME 3.6500E+02 TO 7.3000E+02  7000 ACTI");
    // A segment that follows within a tenth of a second is not drawn at once.
    const size_t before = con.drawn().size();
    g_now += 0.01;
    p.segment(3, 730.0f, 1095.0f);
    EXPECT_EQ(con.drawn().size(), before);

    // Other output clears the line first.
    con.line(" A MESSAGE");
    EXPECT_FALSE(con.status_shown());
    ASSERT_GE(con.err.size(), 2u);
    EXPECT_EQ(con.err.back().text, "\r" + std::string(text_of(con.drawn().back().text).size(), ' ') + "\r");
    EXPECT_EQ(con.out, " A MESSAGE\n");
    g_now += 1.0;
    p.tracked(false);
    for (int n = 0; n < TrackingProgress::kParticlesPerLook; ++n) p.tracked(false);
    EXPECT_TRUE(con.status_shown());
    p.finish();
    EXPECT_FALSE(con.status_shown());
    EXPECT_EQ(con.err.back().text.front(), '\r');
    EXPECT_EQ(text_of(con.err.back().text), "");
    writes = con.err.size();
  }
  EXPECT_EQ(con.err.size(), writes);  // finished: the destructor writes nothing more
}

TEST(TrackingProgress, FitsTheTerminalAndIsClearedWhenDestroyed) {
  g_now = 0.0;
  RecordingConsole con;
  con.columns = 40;
  {
    TrackingProgress p(con, false, 5, fake_clock);
    p.segment(1, 0.0f, 1.0e29f);
  }
  ASSERT_EQ(con.err.size(), 2u);
  EXPECT_EQ(con.err[0].text, "\r SEGMENT 1  TIME 0.0000E+00 TO 1.0000E+");  // 39 columns
  EXPECT_EQ(con.err[1].text, "\r" + std::string(39, ' ') + "\r");
}

// No terminal, or a silent run: nothing at all.
TEST(TrackingProgress, NothingWithoutATerminalOrWhenSilent) {
  for (bool terminal : {false, true}) {
    RecordingConsole con;
    con.terminal = terminal;
    TrackingProgress p(con, /*silent=*/terminal, 1000, fake_clock);
    EXPECT_FALSE(p.shown());
    p.segment(1, 0.0f, 1.0f);
    for (int n = 0; n < 1000; ++n) {
      g_now += 0.01;
      p.tracked(true);
    }
    p.finish();
    EXPECT_TRUE(con.err.empty());
  }
  // The console of the tests is no terminal unless told so.
  common::ScriptedConsole plain;
  plain.status("TEXT");
  EXPECT_EQ(plain.err(), "");
  plain.set_err_terminal(true);
  plain.status("TEXT");
  plain.line("OUT");
  EXPECT_EQ(plain.err(), "\rTEXT\r    \r");
  EXPECT_EQ(plain.out(), "OUT\n");
}

}  // namespace
