// partrack's start-up run end to end: batch replay of a name file, the typed run that records
// "vtrak.rsp" and its byte-identical replay, the choice of the answer source, and help.
#include "tests/partrack/startup_fixture.h"

namespace {

using namespace startuptest;
using testsupport::read_file;
using testsupport::read_lines;
using testsupport::TempDir;
using testsupport::write_file;

// All answers come from the response file and nothing is typed, so the console holds just the
// banner and the summary. A replay must not leave a recording of its own behind.
TEST(Startup, BatchReplayAsksNothingAndWritesTheListing) {
  TempDir d;
  write_model(d);
  write_file(d / "run.rsp", batch_rsp("model.nam"));
  auto r = run(d, {"run.rsp"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, " " + kBanner + "\n" + kOneCellSummary);
  // Only as many lines as the model listing has are compared; what the run lists after them is not
  // checked here.
  EXPECT_EQ(head_of(read_lines(d / "out.lst"), model_listing().size()), model_listing());
  EXPECT_FALSE(fs::exists(d / "summary.pth"));
  EXPECT_FALSE(fs::exists(d / "vtrak.rsp"));
}

TEST(Startup, TypedRunIsRecordedAndReplaysToTheSameListing) {
  TempDir d;
  write_model(d);
  write_no_help_path(d);
  // The empty first line declines a response file, the second names a file that does not exist and
  // brings the repeated question, and the third answers that. The remaining keys carry the run
  // through the dialogue.
  auto typed = run(d, {}, "\nmissing.nam\nmodel.nam\n" + dialogue_keys());
  EXPECT_EQ(typed.exit_code, 0) << typed.out;
  // A prefix is compared because the prompts of the dialogue follow.
  EXPECT_PRED2(starts_with, typed.out,
            " " + kBanner +
                "\n"
                " TO READ INPUT FROM AN EXISTING RESPONSE FILE, ENTER FILE NAME:\n"
                " ( <CR> = ENTER DATA INTERACTIVELY )\n"
                " ENTER THE NAME FILE:\n"
                "THE FOLLOWING FILE DOES NOT EXIST:\n"
                " missing.nam\n"
                "ENTER THE NAME OF AN EXISTING FILE (<CR>=QUIT): \n" +
                kParticlesLine);
  // The name finally opened is recorded, not the one typed first.
  EXPECT_PRED2(starts_with, read_file(d / "vtrak.rsp"), "@[" + kBanner +
                                                           "]\n"
                                                           "* ENTER THE NAME FILE:\n"
                                                           "@RESPONSE:          \n"
                                                           "model.nam\n*");
  // The listing is kept in memory before the file is removed for the replay.
  const std::string listing = read_file(d / "out.lst");
  EXPECT_EQ(head_of(read_lines(d / "out.lst"), model_listing().size()), model_listing());
  // Without this, a replay that wrote nothing would pass on the listing left by the typed run.
  fs::remove(d / "out.lst");
  auto replay = run(d, {"vtrak.rsp"});
  EXPECT_EQ(replay.exit_code, 0) << replay.out;
  EXPECT_EQ(replay.out, " " + kBanner + "\n" + kOneCellSummary);
  EXPECT_EQ(read_file(d / "out.lst"), listing);
}

TEST(Startup, RecordingWithHelpFilesNamesTheHelpLabel) {
  TempDir d;
  write_model(d);
  write_search_path(d);
  // The argument "i" goes straight to recording, so the first key line already answers the name
  // file question. With help files found, the prompt gains its hint and the recorded line a label.
  auto r = run(d, {"i"}, "model.nam\n" + dialogue_keys());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_PRED2(starts_with, r.out, " " + kBanner + "\n ENTER THE NAME FILE:\n  [ ? = Help ]\n" + kParticlesLine);
  EXPECT_PRED2(starts_with, read_file(d / "vtrak.rsp"),
               "@[" + kBanner + "]\n* ENTER THE NAME FILE:\n@RESPONSE: HELP LABEL = 4.2.1\nmodel.nam\n*");
}

struct SourceCase {
  const char* name;
  const char* default_rsp;  // first lines of a "vtrak.rsp" present in the folder (nullptr: none)
  std::vector<std::string> args;
  // Lines typed before the dialogue, without the last line end; an empty string means that nothing
  // is typed at all.
  const char* keyboard;
  bool asks;            // the response-file question is shown
  bool banner;          // the banner is shown
  bool records;         // vtrak.rsp is a new recording afterwards
};

// Without arguments, "vtrak.rsp" is replayed unasked only when its first line starts with "@" and
// contains BATCH in any case; otherwise the question is asked. A file named as argument is
// replayed whatever its first line says. SILENT hides the banner of a named file by itself, but
// does nothing in the default file unless BATCH is there too. The argument "i" or "I" overrides
// the default file.
TEST(Startup, CommandLineAndDefaultResponseFileChooseTheAnswerSource) {
  const std::string rsp_tail = "* ENTER THE NAME FILE:\n@RESPONSE:\nmodel.nam\n" + dialogue_rsp();
  const SourceCase cases[] = {
      {"no response file: asked, then recorded", nullptr, {}, "\nmodel.nam", true, true, true},
      {"default file with BATCH is replayed", "@[VT BATCH]\n", {}, "", false, true, false},
      {"default file with batch silent, any case", "@[vt Batch Silent]\n", {}, "", false, false, false},
      {"default file without BATCH is asked and recorded over", "@[VT]\n", {}, "\nmodel.nam", true, true, true},
      {"default file with SILENT only stays normal", "@[VT SILENT]\n", {}, "\nmodel.nam", true, true, true},
      {"default file not starting with @ is asked", "[VT BATCH]\n", {}, "\nmodel.nam", true, true, true},
      {"i starts a recording without the question", "@[VT BATCH]\n", {"i"}, "model.nam", false, true, true},
      {"I as well", nullptr, {"I"}, "model.nam", false, true, true},
      {"a named file is replayed without BATCH", "@[VT]\n", {"vtrak.rsp"}, "", false, true, false},
      {"silently when it says so", "@ silent\n", {"vtrak.rsp"}, "", false, false, false},
      {"a named file without the @ line is still replayed", "no header\n", {"vtrak.rsp"}, "", false, true, false},
      {"the answer to the question names the file", nullptr, {}, "vtrak.bak", true, true, false},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    write_model(d);
    write_no_help_path(d);
    // Kept so that a replay can be shown to leave the default file untouched.
    std::string original;
    if (c.default_rsp) {
      original = c.default_rsp + rsp_tail;
      write_file(d / "vtrak.rsp", original);
    }
    // Written in each case, though only the last one names it as the answer to the question.
    write_file(d / "vtrak.bak", "@[copy]\n" + rsp_tail);
    // Recording runs need the dialogue keys after the first answers, while replays find those
    // answers in the response file. For "\nmodel.nam" the input is an empty line, the name file
    // and then the dialogue.
    const std::string keys = *c.keyboard ? c.keyboard + std::string("\n") + (c.records ? dialogue_keys() : "") : "";
    auto r = run(d, c.args, keys);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    // Built in the order in which the run prints: banner, response file question, then the name
    // file prompt.
    std::string expect;
    if (c.banner) expect += " " + kBanner + "\n";
    if (c.asks)
      expect +=
          " TO READ INPUT FROM AN EXISTING RESPONSE FILE, ENTER FILE NAME:\n"
          " ( <CR> = ENTER DATA INTERACTIVELY )\n";
    if (c.records) expect += " ENTER THE NAME FILE:\n" + kParticlesLine;  // interactive runs only
    EXPECT_PRED2(starts_with, r.out, expect);
    if (!c.records) {
      EXPECT_EQ(r.out.find("SELECT THE OUTPUT MODE"), std::string::npos) << "a replay shows no prompt";
    }
    EXPECT_EQ(head_of(read_lines(d / "out.lst"), model_listing().size()), model_listing());
    // A recording replaces whatever default file was there. In the other branch the file must
    // still be byte for byte what was written above.
    if (c.records) {
      EXPECT_PRED2(starts_with, read_file(d / "vtrak.rsp"),
                   "@[" + kBanner + "]\n* ENTER THE NAME FILE:\n@RESPONSE:          \nmodel.nam\n*");
    } else if (c.default_rsp) {
      EXPECT_EQ(read_file(d / "vtrak.rsp"), original);
    }
  }
}

struct FailCase {
  const char* name;
  std::vector<std::string> args;
  const char* keyboard;
  // The whole expected console output, or nullptr when only the exit code is checked in the loop.
  const char* out;
};

TEST(Startup, ResponseFilesThatCannotBeReadStopTheRun) {
  const FailCase cases[] = {
      {"named file missing", {"nothere.rsp"}, "", " ERROR OPENING RESPONSE FILE. STOP.\n"},
      {"answered file missing", {}, "nothere.rsp\n", nullptr},
      {"keyboard ends at the first question", {}, "", nullptr},
      {"a replay without any answer", {"empty.rsp"}, "", nullptr},
      {"a binary file as response file", {"binary.rsp"}, "", nullptr},
      {"the recorded answer names a missing name file", {"bad.rsp"}, "", nullptr},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir d;
    write_model(d);
    write_file(d / "empty.rsp", "");
    // The length 7 is needed because of the zero byte: without it the string would end after "@".
    // The 100000 bytes that follow hold no line end, so they also make one extremely long line.
    write_file(d / "binary.rsp", std::string("@\0\xff\x01\n\x80\x90", 7) + std::string(100000, '\x07'));
    write_file(d / "bad.rsp", batch_rsp("gone.nam"));
    auto r = run(d, c.args, c.keyboard);
    EXPECT_NE(r.exit_code, 0) << r.out;
    // Codes from 128 up are how a death by signal is commonly reported; the run has to stop by its
    // own decision.
    EXPECT_LT(r.exit_code, 128) << "killed by a signal";
    if (c.out) {
      EXPECT_EQ(r.out, c.out);
    }
  }
  // The messages that say why.
  TempDir d;
  // This folder has no model files, which is enough because these runs stop before a name file is
  // needed.
  auto r = run(d, {}, "nothere.rsp\n");
  EXPECT_NE(r.out.find("\n THE FOLLOWING FILE DOES NOT EXIST:\n nothere.rsp\n"), std::string::npos) << r.out;
  r = run(d, {}, "");
  // An exhausted keyboard and an exhausted response file (below) stop in different routines, so
  // each has its own message.
  EXPECT_NE(r.out.find(" ROUTINE (GETSTR) : ERROR READING RESPONSE FILE. STOP.\n kis\n"), std::string::npos) << r.out;
  write_file(d / "empty.rsp", "");
  r = run(d, {"empty.rsp"});
  EXPECT_NE(r.out.find(" ROUTINE <STRIP> : ERROR READING RESPONSE FILE. STOP.\n"), std::string::npos) << r.out;
}

TEST(Startup, HelpRequestsShowTheTextsOfTheQuestion) {
  TempDir d;
  write_model(d);
  write_search_path(d);
  // One, two and three question marks ask for the first, the further and the short help of the
  // same question. The empty line then answers it, and the run goes on as a normal recording.
  auto r = run(d, {}, "?\n??\n???\n\nmodel.nam\n" + dialogue_keys());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  const std::string& out = r.out;
  const size_t hint = out.find("  [ ? = Help ]\n");
  const size_t first = out.find(" Decide where the answers of this run come from.\n");
  const size_t more = out.find("  [ ?? = More Help ]\n");
  const size_t second = out.find(" A response file is plain text.");
  const size_t short_help = out.find(" Response file to replay, or <CR> to answer the questions (recorded).\n");
  EXPECT_NE(hint, std::string::npos) << out;
  // The positions must rise strictly up to short_help. Since npos is the largest size_t, checking
  // that the last one was found proves that all before it were found too.
  EXPECT_LT(hint, first);
  EXPECT_LT(first, more);
  EXPECT_LT(more, second);
  EXPECT_LT(second, short_help);
  EXPECT_NE(short_help, std::string::npos) << out;
  // Help requests are never recorded.
  EXPECT_PRED2(starts_with, read_file(d / "vtrak.rsp"),
               "@[" + kBanner + "]\n* ENTER THE NAME FILE:\n@RESPONSE: HELP LABEL = 4.2.1\nmodel.nam\n*");
}

TEST(Startup, WithoutHelpFilesHelpSaysSo) {
  TempDir d;
  write_model(d);
  // The search path leads to a folder that does not exist, so no help file can be found there.
  write_file(d / "vtsearch", (d / "nowhere").string() + "/\n");
  auto r = run(d, {}, "?\n???\n\nmodel.nam\n" + dialogue_keys());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Each request gets the same reply, the prompts carry no help hint, and the question is not
  // printed again before the next answer is read.
  EXPECT_PRED2(starts_with, r.out, " " + kBanner +
                       "\n"
                       " TO READ INPUT FROM AN EXISTING RESPONSE FILE, ENTER FILE NAME:\n"
                       " ( <CR> = ENTER DATA INTERACTIVELY )\n"
                       " No help available.\n"
                       " No help available.\n"
                       " ENTER THE NAME FILE:\n" +
                       kParticlesLine);
}

}  // namespace

namespace {

TEST(Startup, DefaultResponseFileThatCannotBeUsedStops) {
  {
    TempDir d;
    // The link points to itself, so looking the file up fails with an error rather than with "not
    // there". The run must stop instead of taking it for missing and recording over it.
    fs::create_symlink("vtrak.rsp", d / "vtrak.rsp");  // a loop: the system cannot tell
    auto r = run(d, {});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_EQ(r.out, " THERE MAY BE A PROBLEM WITH FILE vtrak.rsp\n DELETE THIS FILE AND TRY AGAIN.\n");
  }
  {
    TempDir d;
    // A directory does exist under the name, so the run gets further and fails on opening it, with
    // the other message.
    fs::create_directory(d / "vtrak.rsp");
    auto r = run(d, {});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_EQ(r.out, " ERROR OPENING RESPONSE FILE. STOP.\n");
  }
}

TEST(Startup, BlankSearchPathFindsHelpFilesInTheWorkingFolder) {
  TempDir d;
  write_model(d);
  // An empty search path file stands for the working folder, where the help file is copied next.
  write_file(d / "vtsearch", "");
  fs::copy_file(testsupport::binary_dir() / "partrack" / "vtrak.hlp", d / "vtrak.hlp");
  // The first key line asks for help on the name file question, the second answers it.
  auto r = run(d, {"i"}, "?\nmodel.nam\n" + dialogue_keys());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find(" Enter the name of the name file."), std::string::npos) << r.out;
}

}  // namespace

namespace {

TEST(Startup, QuestionMarkerInAReplayAsksThatQuestionAtTheKeyboard) {
  TempDir d;
  write_model(d);
  write_search_path(d);
  // The "(?)" at the end of the response line hands this one question to the keyboard, and the
  // recorded "other.nam" below it is skipped in favour of what is typed. The dialogue answers
  // after it are again taken from the file.
  write_file(d / "run.rsp",
             "@[VT BATCH]\n* ENTER THE NAME FILE:\n@RESPONSE: HELP LABEL = 4.2.1 (?)\nother.nam\n" + dialogue_rsp());
  auto r = run(d, {"run.rsp"}, "model.nam\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // Although this is a batch replay, the marked question is shown with its help hint, and with one
  // more leading blank than in an interactive run.
  EXPECT_EQ(r.out, " " + kBanner + "\n  ENTER THE NAME FILE:\n  [ ? = Help ]\n" + kOneCellSummary);
  EXPECT_EQ(head_of(read_lines(d / "out.lst"), model_listing().size()), model_listing());
}

}  // namespace
