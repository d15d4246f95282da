// Starting-locations files: the file type and selection code (slftyp), plain lines, the
// selected records of full and compact endpoint files written by the endpoint writers (epsloc),
// and the messages of damaged lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "partrack/model/defaults.h"
#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/start_file.h"
#include "partrack/tracking/writep.h"
#include "tests/partrack/particle_rig.h"
#include "tests/partrack/endpoint_fixture.h"

namespace {

using namespace partrack;
using particlerig::Rig;

// The expected messages below spell this number out as "FILE UNIT  96", so changing it means
// changing them too.
constexpr int32_t kUnit = 96;

// The final position and termination code of one endpoint record (the rest is filler).
struct End {
  // Column, row and layer, counted from 1; the rig's grid has 3 columns, 2 rows and 3 layers.
  int32_t J, I, K;
  // x and y are global coordinates, zl is the local height within the cell.
  float x, y, zl;
  int32_t code;
};

// An endpoint file of `ends` in form `form`, written by filhdr and writep, on unit kUnit.
void write_endpoints(Rig& rig, int32_t form, const std::vector<End>& ends) {
  // A failed ASSERT leaves only this helper, not the test that called it.
  ASSERT_TRUE(rig.units.open(kUnit, (rig.tmp / "ends.txt").string(), common::OpenStatus::New, common::Form::Text));
  filhdr(rig.io, kUnit, kBanner, form, 0.0f);
  // The grid size is needed for the compact form, where one node number stands in place of column,
  // row and layer.
  RecordFile out(rig.units, kUnit, form, rig.g.NROW, rig.g.NCOL);
  for (const End& e : ends) writep(out, endpoint(e.J, e.I, e.K, e.x, e.y, e.zl, e.code));
  // Back to the header line, so that the reader under test meets the file from its start.
  rig.units.rewind(kUnit);
}

void open_text(Rig& rig, const std::string& text) { rig.open_text(kUnit, "locations.txt", text); }

// The selection code adds 1 for ACTIVE, 10 for AUTOMATIC and 100 for TERMINATED, with 1 when none
// is named; COMPACT makes it negative. "TERMINATED ACTIVE (compact)" thus gives -(100 + 1) = -101.
// These words match in any case and order, but the "@ [ VELTRAK" start must match exactly, blank
// included.
TEST(Slftyp, FileTypeAndSelectionCode) {
  struct Case {
    const char* first_line;
    // Type 2 is an endpoint file and 1 a plain one; for plain files the code is not compared, so
    // its 0 is filler.
    int32_t type, code;
  };
  const Case kCases[] = {
      {"@ [ VELTRAK Version 4.00 (V4, Release 3, 7-2003) (TREF=   0.000000E+00 ) ]", 2, 1},
      {"@ [ VELTRAK Version 4.00 (V4, Release 3, 7-2003)(COMPACT)(TREF=   0.000000E+00 ) ]", 2, -1},
      {"@ [ VELTRAK ACTIVE", 2, 1},
      {"@ [ VELTRAK automatic", 2, 10},
      {"@ [ VELTRAK ACTIVE Automatic", 2, 11},
      {"@ [ VELTRAK TERMINATED", 2, 100},
      {"@ [ VELTRAK TERMINATED ACTIVE (compact)", 2, -101},
      {"@ [ VELTRAK AUTOMATIC TERMINATED", 2, 110},
      {"@ [ VELTRAK (COMPACT) ACTIVE AUTOMATIC TERMINATED", 2, -111},
      {"@ [ veltrak ACTIVE", 1, 0},
      {"@[ VELTRAK", 1, 0},
      {"    1    1    1   0.5 0.5 0.5", 1, 0},
      {"", 1, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.first_line);
    Rig rig;
    open_text(rig, std::string(c.first_line) + "\nsecond\n");
    std::string line;
    rig.units.read_line(kUnit, line);  // slftyp reads from the start whatever was read before
    int32_t code = 0;
    EXPECT_EQ(slftyp(rig.io, kUnit, 97, code), c.type);
    if (c.type == kEndpointLocations) {
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(rig.listing_lines(), (std::vector<std::string>{c.first_line, " STARTING LOCATIONS WILL BE READ FROM ENDPOINT FILE.", ""}));
      // An endpoint file is left just after its header, whereas a plain file has no header and its
      // first line is already a location.
      ASSERT_EQ(rig.units.read_line(kUnit, line), common::IoStatus::Ok);
      EXPECT_EQ(line, "second");
    } else {
      EXPECT_TRUE(rig.listing_lines().empty());
      ASSERT_EQ(rig.units.read_line(kUnit, line), common::IoStatus::Ok);  // rewound: the first line again
      EXPECT_EQ(line, c.first_line);
    }
  }
  Rig rig;
  // Unlike the empty first line in the table, this file has no line at all; it still counts as
  // plain.
  open_text(rig, "");
  int32_t code = 5;
  EXPECT_EQ(slftyp(rig.io, kUnit, 97, code), kPlainLocations);
}

TEST(PlainLocations, LinesWithAndWithoutModes) {
  Rig rig;
  // Blanks and commas both separate words, in any mix. Six words make a complete line, ten add the
  // three modes and the release time, and what follows the tenth is ignored. The last line is
  // there to show that reading does not go past the blank one.
  open_text(rig, "1 2 3 0.5 0.25 0.75\n  3,1,2, 10.0, 16.5, 0.25, 1, 2, 0, 7.5  extra words\n\n4 4 4 0 0 0\n");
  LocationReader r{kUnit, 97, {}};
  Location loc;
  ASSERT_TRUE(read_location_line(rig.io, r, loc));
  // A line without a release time also leaves TR at 0, so this flag is what tells it from a
  // release at time 0.
  EXPECT_FALSE(r.timed);
  EXPECT_EQ(loc.J, 1);
  EXPECT_EQ(loc.I, 2);
  EXPECT_EQ(loc.K, 3);
  EXPECT_EQ(loc.x, 0.5f);
  EXPECT_EQ(loc.y, 0.25f);
  EXPECT_EQ(loc.z, 0.75f);
  EXPECT_EQ(loc.mode, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(loc.TR, 0.0f);
  ASSERT_TRUE(read_location_line(rig.io, r, loc));
  EXPECT_TRUE(r.timed);
  EXPECT_EQ(loc.J, 3);
  EXPECT_EQ(loc.x, 10.0f);
  EXPECT_EQ(loc.y, 16.5f);
  EXPECT_EQ(loc.mode, (std::array<int32_t, 3>{1, 2, 0}));
  EXPECT_EQ(loc.TR, 7.5f);
  EXPECT_FALSE(read_location_line(rig.io, r, loc));  // a blank line ends the list
  Rig end;
  // The last line has no line end and must still be read; the end of the file then ends the list
  // as a blank line does.
  open_text(end, "1 1 1 .5 .5 .5");
  LocationReader r2{kUnit, 97, {}};
  EXPECT_TRUE(read_location_line(end.io, r2, loc));
  EXPECT_FALSE(read_location_line(end.io, r2, loc));
}

TEST(PlainLocations, DamagedLinesStopWithAMessage) {
  // The first part is 24 characters, then 52 blanks and "1.25" fill columns 25 to 80, so the
  // release time ends exactly in the last column allowed.
  const std::string eighty = "1 1 1 0.5 0.5 0.5 0 0 0 " + std::string(56 - 4, ' ') + "1.25";  // 80 columns
  ASSERT_EQ(eighty.size(), 80u);
  struct Case {
    std::string line;
    std::string message;  // the listing line after the blank one; the line itself follows
  };
  // A seventh word commits the line to all ten, hence the complaints about words 9 and 10. The
  // number cases exceed a 32-bit integer, exceed the largest float (about 3.4E38), or are 23
  // characters long with a value that would fit. The last two put a character beyond column 80,
  // one directly and one after 5000 blanks.
  const std::vector<Case> kCases = {
      {"1 2 x 0.5 0.5 0.5", " FILE UNIT  96 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:"},
      {"1 2 3 0.5 half 0.5", " FILE UNIT  96 : ERROR CONVERTING \"half\" TO A REAL NUMBER IN LINE:"},
      {"1 2 3 0.5 0.5", " FILE UNIT  96 : WORD 6 (A REAL NUMBER) MISSING IN LINE:"},
      {"1", " FILE UNIT  96 : WORD 2 (AN INTEGER) MISSING IN LINE:"},
      {"1 2 3 .5 .5 .5 0 0", " FILE UNIT  96 : WORD 9 (AN INTEGER) MISSING IN LINE:"},
      {"1 2 3 .5 .5 .5 0 0 0", " FILE UNIT  96 : WORD 10 (A REAL NUMBER) MISSING IN LINE:"},
      {"99999999999 1 1 .5 .5 .5", " FILE UNIT  96 : ERROR CONVERTING \"99999999999\" TO AN INTEGER IN LINE:"},
      {"1 1 1 1.0E39 .5 .5", " FILE UNIT  96 : ERROR CONVERTING \"1.0E39\" TO A REAL NUMBER IN LINE:"},
      {"1 1 1 0.123456789012345678901 .5 .5", " FILE UNIT  96 : ERROR CONVERTING \"0.123456789012345678901\" TO A REAL NUMBER IN LINE:"},
      {eighty + "5", " FILE UNIT  96 : LINE LONGER THAN 80 CHARACTERS IN LINE:"},
      {eighty + std::string(5000, ' ') + "x", " FILE UNIT  96 : LINE LONGER THAN 80 CHARACTERS IN LINE:"},
  };
  for (const Case& c : kCases) {
    // Cut to 100 characters because one case is over 5000 long.
    SCOPED_TRACE(c.line.substr(0, 100));
    Rig rig;
    open_text(rig, c.line + "\n");
    LocationReader r{kUnit, 97, {}};
    Location loc;
    rig.expect_stop([&] { read_location_line(rig.io, r, loc); }, {"", c.message});
    const std::vector<std::string> lines = rig.listing_lines();
    ASSERT_EQ(lines.size(), 3u);
    // The damaged line is listed after one blank and cut at 80 characters; append() stops at the
    // end of a shorter line. Only this prefix is compared, so anything listed after it is left
    // open.
    std::string shown(1, ' ');
    shown.append(c.line, 0, 80);
    EXPECT_EQ(lines[2].substr(0, shown.size()), shown);
  }
  // Eighty columns followed by blanks only are read.
  Rig rig;
  // Reading 1.25 back shows that column 80 itself is not lost.
  open_text(rig, eighty + "      \n");
  LocationReader r{kUnit, 97, {}};
  Location loc;
  ASSERT_TRUE(read_location_line(rig.io, r, loc));
  EXPECT_EQ(loc.TR, 1.25f);
}

// Endpoint records of every kind of ending: still active (code 10s), terminated (10s+1), stopped
// in the zone (10s+2), stranded (-1), never released (-2).
const std::vector<End> kEnds = {
    {2, 1, 1, 25.5f, 16.0f, 0.25f, 30}, {3, 2, 2, 40.0f, 7.5f, 0.5f, 31}, {1, 2, 3, 5.0f, 2.5f, 0.75f, 32},
    {1, 1, 1, 1.0f, 19.0f, 0.5f, -1},   {1, 1, 2, 2.0f, 18.0f, 0.5f, -2}, {3, 1, 3, 59.0f, 19.5f, 0.125f, 0},
};

TEST(Epsloc, SelectionCodesOnFullAndCompactFiles) {
  struct Case {
    int32_t n;
    std::vector<int32_t> picked;  // indices into kEnds
  };
  // Units digit 0 answers to 1, units digit 1 to 100 and units digit 2 to 10. Code 101 therefore
  // takes records 0 and 5 (codes 30 and 0) and record 1 (code 31). Records 3 and 4, with negative
  // codes, are picked by none, not even by 111.
  const Case kCases[] = {{1, {0, 5}},        {10, {2}},   {11, {0, 2, 5}},   {100, {1}},
                         {101, {0, 1, 5}},   {110, {1, 2}}, {111, {0, 1, 2, 5}}};
  for (int32_t form : {kFormFull, kFormCompact}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(testing::Message() << "form " << form << " code " << c.n);
      Rig rig;
      write_endpoints(rig, form, kEnds);
      LocationReader r{kUnit, 97, {}};
      Location loc;
      std::vector<int32_t> got;
      // The sign has to agree with the form written, since it tells epsloc which record layout to
      // expect.
      const int32_t code = form == kFormCompact ? -c.n : c.n;
      while (epsloc(rig.io, r, code, rig.g, loc)) {
        // Endpoint positions come back as global x and y with a local z, to be released at time 0.
        EXPECT_EQ(loc.mode, (std::array<int32_t, 3>{1, 1, 0}));
        EXPECT_EQ(loc.TR, 0.0f);
        for (int32_t e = 0; e < static_cast<int32_t>(kEnds.size()); ++e) {
          const End& x = kEnds[static_cast<size_t>(e)];
          // Exact comparison of floats holds because these values have few digits and survive the
          // trip through text. A record read wrongly matches nothing and leaves got too short.
          if (x.J == loc.J && x.I == loc.I && x.K == loc.K && x.x == loc.x && x.y == loc.y && x.zl == loc.z)
            got.push_back(e);
        }
      }
      EXPECT_EQ(got, c.picked);
    }
  }
}

TEST(Epsloc, BadRecordsAndNodesBeyondTheGrid) {
  Rig rig;
  ASSERT_TRUE(rig.units.open(kUnit, (rig.tmp / "ends.txt").string(), common::OpenStatus::New, common::Form::Text));
  filhdr(rig.io, kUnit, kBanner, kFormCompact, 0.0f);
  // Nodes 0, -4 and one beyond the 18 cells give no cell; a blank line and a second header are
  // passed over.
  for (int32_t node : {0, -4, 19, 18}) {
    // The record is put together by hand because writep takes a cell, not an arbitrary node
    // number. Its code 30 is active, so the selection -1 accepts it.
    std::string line = "  1 ";
    fortran::put_i(line, node, 6);
    line += "  1.00000E+00  2.00000E+00  5.00000E-01  1.00000E+00  1.00000E+00  1.00000E+00  5.00000E-01      1   1     1     30  0.00000E+00";
    rig.units.write_line(kUnit, line);
    rig.units.write_line(kUnit, "");
    rig.units.write_line(kUnit, "@ another header");
  }
  rig.units.rewind(kUnit);
  LocationReader r{kUnit, 97, {}};
  Location loc;
  // A bad node is still returned as a record, with a cell of zeros, so it does not end the list
  // and the caller has to reject it.
  for (int32_t n = 0; n < 3; ++n) {
    ASSERT_TRUE(epsloc(rig.io, r, -1, rig.g, loc));
    EXPECT_EQ(loc.J, 0);
    EXPECT_EQ(loc.I, 0);
    EXPECT_EQ(loc.K, 0);
  }
  ASSERT_TRUE(epsloc(rig.io, r, -1, rig.g, loc));
  EXPECT_EQ(loc.J, 3);
  EXPECT_EQ(loc.I, 2);
  EXPECT_EQ(loc.K, 3);
  // The blank line and header after the last record are passed over as well; only the end of the
  // file stops the reading, unlike in a plain file.
  EXPECT_FALSE(epsloc(rig.io, r, -1, rig.g, loc));
}

TEST(Epsloc, DamagedRecordsStopWithAMessage) {
  struct Case {
    int32_t code;
    std::string line, message;
  };
  // The first line has five words and the second twelve, one short of the word named. The 200
  // digits would not convert to an integer either, so the length message shows that the length is
  // checked before conversion.
  const std::vector<Case> kCases = {
      {1, "  1    2    1    1  2.55000E+01", " FILE UNIT  96 : WORD 6 (A REAL NUMBER) MISSING IN LINE:"},
      {-1, "  1      4  1.0E+00  2.0E+00  5.0E-01  1.0  1.0  1.0  0.5  1  1  1", " FILE UNIT  96 : WORD 13 (AN INTEGER) MISSING IN LINE:"},
      {-1, "  1   4.5  1.0E+00  2.0E+00  5.0E-01  1.0  1.0  1.0  0.5  1  1  1  30  0.0", " FILE UNIT  96 : ERROR CONVERTING \"4.5\" TO AN INTEGER IN LINE:"},
      {1, std::string(200, '1'), " FILE UNIT  96 : LINE LONGER THAN 199 CHARACTERS IN LINE:"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    Rig rig;
    open_text(rig, c.line + "\n");
    LocationReader r{kUnit, 97, {}};
    Location loc;
    rig.expect_stop([&] { epsloc(rig.io, r, c.code, rig.g, loc); }, {"", c.message});
  }
}

}  // namespace
