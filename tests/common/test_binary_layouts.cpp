// The binary layouts both programs read: little-endian values, the budget-term header of both
// layouts, the compact-form extension, the term data sizes of every method (with the results that
// tell an unknown method and an impossible size), and the 44-byte layer-record header.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/budget_layout.h"
#include "common/layer_record.h"
#include "common/little_endian.h"
#include "tests/support/test_support.h"

namespace {

// The byte table holds the integer 0x12345678 and then 0xBFC00000, the IEEE single for -1.5, each
// with its lowest byte first. Expected values are spelled out as bytes, so a reader and a writer
// that share the same wrong order still fail.
TEST(LittleEndian, ValuesReadAndWrittenLowByteFirst) {
  const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0xc0, 0xbf};
  EXPECT_EQ(common::le_i32(bytes), 0x12345678);
  EXPECT_EQ(common::le_f32(bytes + 4), -1.5f);
  unsigned char out[8];
  common::put_le_i32(out, 0x12345678);
  common::put_le_f32(out + 4, -1.5f);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 8), std::vector<unsigned char>(bytes, bytes + 8));
  // -2 is 0xFFFFFFFE, which checks that the top bit survives both directions as a sign.
  common::put_le_i32(out, -2);
  EXPECT_EQ(common::le_i32(out), -2);
  common::put_le_u64(out, 0x0102030405060708u);
  EXPECT_EQ(std::vector<unsigned char>(out, out + 8), (std::vector<unsigned char>{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(BudgetLayout, HeadersOfBothLayoutsAndTheCompactExtension) {
  testsupport::ByteWriter plain;
  // 4 + 4 + 16 + 3 * 4 makes 36 bytes, which must equal kBudgetHeaderBytes. The layer count -3 has
  // to come back with its sign, and the name with its trailing blank.
  plain.i32(3).i32(2).text("FLOW RIGHT FACE ", 16).i32(25).i32(20).i32(-3);
  const common::BudgetTermHeader h = common::decode_budget_header(plain.bytes().data(), false);
  ASSERT_EQ(plain.bytes().size(), common::kBudgetHeaderBytes);
  EXPECT_EQ(h.kstp, 3);
  EXPECT_EQ(h.kper, 2);
  EXPECT_EQ(h.name(), "FLOW RIGHT FACE ");
  EXPECT_EQ(h.ncol, 25);
  EXPECT_EQ(h.nrow, 20);
  EXPECT_EQ(h.nlay, -3);

  // The true flag selects the layout with two reals between the period number and the name, so the
  // name starts 8 bytes later and the header grows to 44 bytes.
  testsupport::ByteWriter timed;
  timed.i32(1).i32(4).f32(2.5f).f32(102.5f).text("         STORAGE", 16).i32(7).i32(6).i32(5);
  const common::BudgetTermHeader t = common::decode_budget_header(timed.bytes().data(), true);
  ASSERT_EQ(timed.bytes().size(), common::kBudgetTimedHeaderBytes);
  EXPECT_EQ(t.kper, 4);
  EXPECT_EQ(t.pertim, 2.5f);
  EXPECT_EQ(t.totim, 102.5f);
  EXPECT_EQ(t.name(), "         STORAGE");
  EXPECT_EQ(t.nlay, 5);

  // Four different values in a row, so that two fields read in swapped order cannot pass.
  testsupport::ByteWriter ext;
  ext.i32(5).f32(1.0f).f32(2.0f).f32(3.0f);
  const common::CompactExtension e = common::decode_compact_extension(ext.bytes().data());
  EXPECT_EQ(e.method, 5);
  EXPECT_EQ(e.delt, 1.0f);
  EXPECT_EQ(e.pertim, 2.0f);
  EXPECT_EQ(e.totim, 3.0f);
}

TEST(BudgetLayout, DataBytesOfEveryMethod) {
  struct Case {
    int32_t method, ncol, nrow, nlay, nval, nlist;
    int64_t bytes;
  };
  constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
  // Methods 3 and 4 store one layer whatever NLAY says: 4 * 3 cells of 8 or 4 bytes. Method 5
  // stores a 4-byte number and NVAL reals per entry, so 7 entries of 3 values take 7 * 16 = 112
  // bytes. The kBig rows pass the 64-bit range and must give kBeyondAnyFile, except kBig * 4004,
  // which still fits and is returned exactly.
  const Case kCases[] = {
      {0, 4, 3, 2, 1, 0, 4 * 3 * 2 * 4},
      {1, 4, 3, -2, 1, 0, 4 * 3 * 2 * 4},   // the layer count of a compact header is negative
      {2, 4, 3, 2, 9, 7, 7 * 8},            // one value per entry whatever NVAL says
      {3, 4, 3, 2, 1, 0, 4 * 3 * 8},
      {4, 4, 3, 2, 1, 0, 4 * 3 * 4},
      {5, 4, 3, 2, 3, 7, 7 * (4 + 3 * 4)},
      {5, 4, 3, 2, 1, 0, 0},
      {6, 4, 3, 2, 1, 0, common::kUnknownMethod},
      {-1, 4, 3, 2, 1, 0, common::kUnknownMethod},
      {0, kBig, kBig, kBig, 1, 0, common::kBeyondAnyFile},
      {5, 4, 3, 2, 1000, kBig, int64_t{kBig} * 4004},
      {5, 4, 3, 2, kBig, kBig, common::kBeyondAnyFile},
      {3, kBig, kBig, 1, 1, 0, common::kBeyondAnyFile},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "method " << c.method << " dims " << c.ncol << "x" << c.nrow << "x" << c.nlay);
    EXPECT_EQ(common::budget_data_bytes(c.method, c.ncol, c.nrow, c.nlay, c.nval, c.nlist), c.bytes);
  }
  // The count includes the main value, which has no name here: 1 gives no bytes, and 4 gives three
  // names of 16 bytes.
  EXPECT_EQ(common::aux_names_bytes(1), 0);
  EXPECT_EQ(common::aux_names_bytes(4), 48);
}

// The header is 4 * 4 + 16 + 3 * 4 = 44 bytes. The layer number -3 must keep its sign through
// decoding.
TEST(LayerRecord, HeaderOfAHeadRecord) {
  testsupport::ByteWriter w;
  w.i32(2).i32(3).f32(0.5f).f32(10.5f).text("            HEAD", 16).i32(25).i32(1).i32(-3);
  ASSERT_EQ(w.bytes().size(), common::kLayerHeaderBytes);
  const common::LayerHeader h = common::decode_layer_header(w.bytes().data());
  EXPECT_EQ(h.kstp, 2);
  EXPECT_EQ(h.kper, 3);
  EXPECT_EQ(h.pertim, 0.5f);
  EXPECT_EQ(h.totim, 10.5f);
  EXPECT_EQ(h.name(), "            HEAD");
  EXPECT_EQ(h.ncol, 25);
  EXPECT_EQ(h.nrow, 1);
  EXPECT_EQ(h.ilay, -3);
}

}  // namespace
