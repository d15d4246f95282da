// The head reader: binary and text head files, the layers that are read, dry and no-flow cells,
// cross-section files, and every message for faulty and damaged files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "partrack/flowdata/heads.h"
#include "tests/support/flow_rig.h"

namespace {

using partrack::CellFlowSet;
using testsupport::ByteWriter;
using testsupport::FlowRig;

constexpr float kDry = -999.0f, kNoFlow = 1.0e30f;

// Appends one binary head record: step, period, two reals, a 16-character label, the dimensions
// and the layer, then the values. The values are written as given, not checked against nc * nr,
// which lets the fault cases build records that are too short.
void record(ByteWriter& w, int32_t kstp, int32_t kper, const char* text, int32_t nc, int32_t nr, int32_t ilay,
            const std::vector<float>& v) {
  w.i32(kstp).i32(kper).f32(1.0f).f32(1.0f).text(text, 16).i32(nc).i32(nr).i32(ilay).f32s(v);
}

struct Heads {
  FlowRig rig;
  partrack::HeadReader r;
  CellFlowSet f;
  std::vector<int32_t> laycon;

  // IBOUND starts at 1 everywhere so that a 0 found later was set by the reader. lc holds one
  // LAYCON code per layer.
  Heads(int32_t nc, int32_t nr, int32_t nl, std::vector<int32_t> lc) : laycon(std::move(lc)) {
    r.iout = 97;
    r.hdry = kDry;
    r.hnoflo = kNoFlow;
    f.resize(nc, nr, nl);
    std::fill(f.IBOUND.begin(), f.IBOUND.end(), 1);
  }
  // Setting the unit is what selects the binary path; a test that calls both this and text gets
  // the fault for two head files.
  void binary(const ByteWriter& w) {
    rig.open_bytes(51, "model.hds", w.bytes());
    r.binary_unit = 51;
  }
  void text(const std::string& t) {
    rig.open_text(52, "model.hed", t);
    r.text_unit = 52;
  }
  // The period comes before the step here, the reverse of record().
  void read(int32_t kper, int32_t kstp) { partrack::heads(rig.io, r, f, laycon, kper, kstp); }
};

TEST(Heads, BinaryFileReadsTheLayersWithNonZeroLaycon) {
  ByteWriter w;
  for (int32_t kstp = 1; kstp <= 2; ++kstp)
    for (int32_t k = 1; k <= 3; ++k)
      record(w, kstp, 1, "            HEAD", 2, 1, k, {10.0f * k + kstp, kDry});
  Heads h(2, 1, 3, {0, 3, 3});
  h.binary(w);
  h.read(1, 2);
  // Layer 1 has code 0 and keeps head 0 and IBOUND 1. Layer 2 at step 2 was written as 10 * 2 + 2
  // = 22, and the dry second cell of layers 2 and 3 turns IBOUND to 0.
  EXPECT_EQ(h.f.HEAD, (std::vector<float>{0, 0, 22, kDry, 32, kDry}));
  EXPECT_EQ(h.f.IBOUND, (std::vector<int32_t>{1, 1, 1, 0, 1, 0}));
  const auto lines = h.rig.listing_lines();
  const std::vector<std::string> expected = {"", " ---------------", " HEADS WERE READ FOR LAYER   2, STRESS PERIOD   1 TIME STEP    2",
                                             " HEADS WERE READ FOR LAYER   3, STRESS PERIOD   1 TIME STEP    2", "HEADS HAVE BEEN READ"};
  EXPECT_EQ(lines, expected);
  // A step that is not in the file leaves HEAD at 0 once the file is exhausted.
  h.read(1, 3);
  // Zeros here also show that the 22 and 32 of the previous call were cleared rather than left
  // standing.
  for (float x : h.f.HEAD) EXPECT_EQ(x, 0.0f);
}

// Codes 1 and 3 both mark inactive cells, as the 3s in the previous test show; the -1 here does
// not, so layer 1 keeps its three ones although its heads hold both special values.
TEST(Heads, DryAndNoFlowCellsBecomeInactiveOnlyInLayersWithLayconOne) {
  ByteWriter w;
  record(w, 1, 1, "            HEAD", 3, 1, 1, {kDry, kNoFlow, 5.0f});
  record(w, 1, 1, "            HEAD", 3, 1, 2, {kDry, kNoFlow, 5.0f});
  Heads h(3, 1, 2, {-1, 1});  // a negative code is read but not marked
  h.binary(w);
  h.read(1, 1);
  EXPECT_EQ(h.f.IBOUND, (std::vector<int32_t>{1, 1, 1, 0, 0, 1}));
}

TEST(Heads, AllLayersConfinedReadsNothing) {
  ByteWriter w;
  record(w, 1, 1, "        DRAWDOWN", 2, 1, 1, {1, 2});  // would stop the run if it were read
  Heads h(2, 1, 2, {0, 0});
  h.binary(w);
  h.read(1, 1);
  EXPECT_EQ(h.rig.listing_lines().back(), "HEADS HAVE BEEN READ");
  for (float x : h.f.HEAD) EXPECT_EQ(x, 0.0f);
}

TEST(Heads, TextFilesFreeAndFormattedWithHeadersOverSeveralLines) {
  struct Case {
    const char* what;
    std::string file;
  };
  // The word after the layer number chooses how values are read. Blank or FREE lets them run over
  // lines, parted by spaces or commas; a parenthesised format fixes their width. With (2F5.1) a
  // row of three needs two lines, and the next row starts on a new one.
  const Case cases[] = {
      {"blank format word: free format", "2 1 1.0 1.0 HEAD 3 2 1\n1.5 2.5\n3.5\n4 5,6\n"},
      {"FREE", " 2, 1, 1.0, 1.0, 'HEAD', 3, 2, 1, free\n1.5 2.5 3.5\n4 5 6\n"},
      {"a read format", "2 1 1.0 1.0 HEAD 3 2 1 (3F5.1)\n  1.5  2.5  3.5\n  4.0  5.0  6.0\n"},
      {"a format with reversion", "2 1 1.0 1.0 HEAD 3 2 1 (2F5.1)\n  1.5  2.5\n  3.5\n  4.0  5.0\n  6.0\n"},
      {"header over two lines", "2 1 1.0 1.0 HEAD\n 3 2 1 (3F5.1)\n  1.5  2.5  3.5\n  4.0  5.0  6.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Heads h(3, 2, 1, {1});
    // The nines of step 1 would appear in HEAD if its values were not skipped along with its
    // header.
    h.text("1 1 1.0 1.0 HEAD 3 2 1\n9 9 9\n9 9 9\n" + c.file);
    h.read(1, 2);  // the record of step 1 is skipped
    EXPECT_EQ(h.f.HEAD, (std::vector<float>{1.5f, 2.5f, 3.5f, 4, 5, 6}));
  }
}

// Layer -1 marks a cross-section, where the header's row count is the number of layers: 2 columns
// by 3 here, against a grid of 1 row and 3 layers. The layer with code 0 is filled as well, since
// the one record covers them all.
TEST(Heads, CrossSectionFileFillsEveryLayerFromOneRecordPerStep) {
  for (bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    Heads h(2, 1, 3, {3, 0, 3});
    if (text) {
      h.text("1 1 1.0 1.0 HEAD 2 3 -1\n1 2\n3 4\n5 -999\n2 1 1.0 1.0 HEAD 2 3 -1\n7 8\n9 10\n11 12\n");
    } else {
      ByteWriter w;
      record(w, 1, 1, "            HEAD", 2, 3, -1, {1, 2, 3, 4, 5, kDry});
      record(w, 2, 1, "            HEAD", 2, 3, -1, {7, 8, 9, 10, 11, 12});
      h.binary(w);
    }
    h.read(1, 1);
    EXPECT_EQ(h.f.HEAD, (std::vector<float>{1, 2, 3, 4, 5, kDry}));
    EXPECT_EQ(h.f.IBOUND, (std::vector<int32_t>{1, 1, 1, 1, 1, 0}));
    std::fill(h.f.IBOUND.begin(), h.f.IBOUND.end(), 1);
    h.read(1, 2);
    EXPECT_EQ(h.f.HEAD, (std::vector<float>{7, 8, 9, 10, 11, 12}));
  }
}

struct FaultCase {
  const char* what;
  std::function<void(Heads&)> setup;
  std::vector<std::string> lines;
};

TEST(Heads, FaultyFilesStopWithTheirMessage) {
  const FaultCase cases[] = {
      {"both head files named",
       [](Heads& h) {
         h.binary(ByteWriter());
         h.text("");
       },
       {"CANNOT SPECIFIY BOTH FORMATTED AND UNFORMATTED HEAD FILES. STOP"}},
      {"binary record of another quantity",
       [](Heads& h) {
         ByteWriter w;
         record(w, 1, 1, "        DRAWDOWN", 2, 2, 1, {1, 2, 3, 4});
         h.binary(w);
       },
       {" HEAD FILE DOES NOT HAVE VALID HEADER RECORD. STOP."}},
      {"binary record shorter than its header says",
       [](Heads& h) {
         ByteWriter w;
         // Three values under a header that promises four. Running out inside a record stops the
         // run, unlike reaching the end between records, which leaves the heads at 0.
         record(w, 1, 1, "            HEAD", 2, 2, 1, {1, 2, 3});
         h.binary(w);
       },
       {" END-OF-FILE ON UNIT  51. STOP."}},
      {"binary header cut short",
       [](Heads& h) {
         ByteWriter w;
         w.i32(1).i32(1).f32(1.0f);
         h.binary(w);
       },
       {" END-OF-FILE ON UNIT  51. STOP."}},
      {"binary record with absurd dimensions",
       [](Heads& h) {
         ByteWriter w;
         // The product of the dimensions overflows 32 bits. Only four values follow, so getting
         // the dimension message instead of end-of-file shows that the header is checked before
         // its values are read.
         record(w, 1, 1, "            HEAD", 2000000000, 2000000000, 1, {1, 2, 3, 4});
         h.binary(w);
       },
       {"INCONSISTENT DIMENSIONS IN HEAD FILE. STOP.",
        " 1 1 1.0 1.0             HEAD 2000000000 2000000000 1"}},
      {"text header that is not numbers",
       [](Heads& h) { h.text("1 one 1.0 1.0 HEAD 2 2 1\n"); },
       {" ERROR READING HEADER RECORD IN FORMATTED HEAD FILE. STOP."}},
      {"text header cut short", [](Heads& h) { h.text("1 1 1.0 1.0 HEAD 2\n"); },
       {" ERROR READING HEADER RECORD IN FORMATTED HEAD FILE. STOP."}},
      {"text record of another quantity", [](Heads& h) { h.text("1 1 1.0 1.0 DRAWDOWN 2 2 1\n1 2\n3 4\n"); },
       {" HEAD FILE DOES NOT HAVE VALID HEADER RECORD. STOP."}},
      {"text record of other dimensions", [](Heads& h) { h.text("1 1 1.0 1.0 HEAD 3 2 1\n1 2 3\n4 5 6\n"); },
       {"INCONSISTENT DIMENSIONS IN HEAD FILE. STOP.", "1 1 1.0 1.0 HEAD 3 2 1"}},
      {"text values missing", [](Heads& h) { h.text("1 1 1.0 1.0 HEAD 2 2 1\n1 2\n"); },
       {" END-OF-FILE ON UNIT  52. STOP."}},
      {"text values that are not numbers", [](Heads& h) { h.text("1 1 1.0 1.0 HEAD 2 2 1 (2F5.1)\n  1.0  abc\n"); },
       {" ERROR READING HEAD VALUES ON UNIT  52. STOP."}},
      {"a format that is no format", [](Heads& h) { h.text("1 1 1.0 1.0 HEAD 2 2 1 (2Q5.1)\n"); },
       {" INVALID FORMAT (2Q5.1) IN HEAD FILE ON UNIT  52. STOP."}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    Heads h(2, 2, 1, {1});
    c.setup(h);
    h.rig.expect_stop([&] { h.read(1, 1); }, c.lines);
  }
}

}  // namespace

namespace {

// Head files damaged at random places, binary and text: each step is read or the run stops.
TEST(HeadsDamaged, RandomlyDamagedFilesReadOrStop) {
  ByteWriter w;
  for (int32_t kstp = 1; kstp <= 3; ++kstp)
    for (int32_t k = 1; k <= 2; ++k) record(w, kstp, 1, "            HEAD", 3, 2, k, {1, 2, 3, 4, 5, 6});
  const std::string binary(w.bytes().begin(), w.bytes().end());
  std::string text;
  for (int kstp = 1; kstp <= 3; ++kstp)
    for (int k = 1; k <= 2; ++k)
      text += std::to_string(kstp) + " 1 1.0 1.0 HEAD 3 2 " + std::to_string(k) + " (3F4.1)\n 1.0 2.0 3.0\n 4.0 5.0 6.0\n";
  uint32_t seed = 99;
  auto next = [&] {
    // Unsigned arithmetic wraps, and the fixed seed repeats the same damage on every run. The
    // shift drops the low bits, which cycle quickly in a generator of this kind.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int variant = 0; variant < 300; ++variant) {
    const bool is_text = variant % 2 == 1;
    std::string b = is_text ? text : binary;
    // Below the size, so that cutting, overwriting and inserting each stay in range.
    const size_t at = next() % b.size();
    switch (next() % 3) {
      case 0: b.resize(at); break;
      case 1: b[at] = static_cast<char>(next()); break;
      // Pushes in 1 to 300 bytes: nines can lengthen a number in text, and 0x7f bytes read as a
      // huge integer when they fill a binary field.
      default: b.insert(at, 1 + next() % 300, is_text ? '9' : '\x7f'); break;
    }
    Heads h(3, 2, 2, {3, 1});
    if (is_text) {
      h.text(b);
    } else {
      h.rig.open_bytes(51, "model.hds", std::vector<uint8_t>(b.begin(), b.end()));
      h.r.binary_unit = 51;
    }
    // A stop ends the remaining steps of this file. Any other exception escapes and fails the
    // test.
    try {
      for (int32_t kstp = 1; kstp <= 3; ++kstp) h.read(1, kstp);
    } catch (const common::RunStopped& e) {
      EXPECT_NE(e.exit_code, 0);
    }
  }
}

}  // namespace
