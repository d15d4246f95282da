// Reading back the endpoint, pathline and time-series files that the writers wrote, in all three
// forms: recognition of form and kind, the values of every field, and damaged or foreign files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "partrack/tracking/filhdr.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/read_output.h"
#include "partrack/tracking/writep.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"
#include "tests/support/dis_fixture.h"

namespace {

using namespace partrack;
using testsupport::UnitHarness;

// Goes into the header through filhdr and must come back unchanged from the reader's header in
// every form.
constexpr const char* kBanner = "VELTRAK Version 4.00 (V4, Release 3, 7-2003)";
// A layer has 200 cells and the grid 600. A node number is (k - 1) * 200 + (i - 1) * 20 + j, so
// the expected nodes below change with these sizes.
constexpr int32_t kNcol = 20, kNrow = 10, kNlay = 3;
constexpr int32_t kForms[] = {kFormFull, kFormCompact, kFormBinary};

const char* form_name(int32_t form) { return form == kFormFull ? "full" : form == kFormCompact ? "compact" : "binary"; }

// Writes a file of `kind` in `form` with `n` records and opens it again for reading on unit 50.
void write_file(UnitHarness& h, OutputKind kind, int32_t form, int n, const std::string& name) {
  // Only the binary form is written as a stream; full and compact are text files.
  h.open_new(60, name, form == kFormBinary ? common::Form::Stream : common::Form::Text);
  // The header has to be written before the first record. Its reference time, 12.5, is checked
  // again after reading.
  filhdr(h.io, 60, kBanner, form, 12.5f);
  // RecordFile takes the rows before the columns, whereas OutputReader takes columns, rows,
  // layers. Swapping them would number the nodes with the wrong row length.
  RecordFile out(h.units, 60, form, kNrow, kNcol);
  // Records count from 1, so the tests can rebuild the varying values from their own count of
  // records read. With n = 0 the file holds nothing but its header.
  for (int r = 1; r <= n; ++r) {
    const float f = static_cast<float>(r);
    // The records leave node numbers unset, giving only cells. The reals have few significant
    // digits, so they survive the trip through decimal text and the tests can compare them
    // exactly.
    if (kind == OutputKind::Endpoint)
      writep(out, {.izone = 3, .j = 12, .i = 5, .k = 2, .x = 1234.5f + f, .y = -0.0015f, .zl = -0.25f, .t = 36500.0f * f,
                   .z = 45.5f, .x0 = 100.0f, .y0 = 200.0f, .zl0 = 0.5f, .j0 = 1, .i0 = 2, .k0 = 1, .izone0 = 1,
                   .kstp = 7, .icode = 10 * r + 1, .tr = 2.5f});
    else if (kind == OutputKind::Pathline)
      writpl(out, {.ip = r, .x = 150.0f * f, .y = 2.0e-7f, .zl = 1.0f, .z = 99.5f, .t = r % 2 ? 12.25f : -12.25f,
                   .j = 4, .i = 9, .k = 3, .kstp = r});
    else
      writts(out, {.itp = r, .ip = 345, .j = 7, .i = 3, .k = 2, .x = 655.0f, .y = 1.25f * f, .z = -3.5f, .zl = -0.75f,
                   .t = 365.25f, .kstp = 9});
  }
  h.units.close(60);
  // Every form is reopened as a stream, text included, so the way the file is opened tells the
  // reader nothing about its form.
  ASSERT_TRUE(h.units.open(50, h.path(name).string(), common::OpenStatus::Old, common::Form::Stream));
}

TEST(ReadOutput, RecognisesEveryKindInEveryForm) {
  for (OutputKind kind : {OutputKind::Endpoint, OutputKind::Pathline, OutputKind::TimeSeries}) {
    for (int32_t form : kForms) {
      SCOPED_TRACE(std::string(output_kind_name(kind)) + " " + form_name(form));
      UnitHarness h;
      write_file(h, kind, form, 3, "f");
      // The reader gets only the unit and the grid size; form and kind have to come from the file
      // itself.
      OutputReader rd(h.units.at(50), kNcol, kNrow, kNlay);
      ASSERT_EQ(rd.open(), ReadResult::Ok) << rd.error();
      EXPECT_EQ(rd.kind(), kind);
      EXPECT_EQ(rd.header().form, form);
      EXPECT_EQ(rd.header().banner, kBanner);
      EXPECT_EQ(rd.header().tref, 12.5f);
      int n = 0;
      ReadResult st;
      if (kind == OutputKind::Endpoint) {
        EndpointRecord r;
        // The count goes up before the checks, so n is the number of the record just read: the
        // first has x = 1235.5 and t = 36500.
        while ((st = rd.next(r)) == ReadResult::Ok) {
          ++n;
          EXPECT_EQ(r.x, 1234.5f + static_cast<float>(n));
          EXPECT_EQ(r.t, 36500.0f * static_cast<float>(n));
          EXPECT_EQ(r.y, -0.0015f);
          EXPECT_EQ(r.zl, -0.25f);
          // Only the full form of an endpoint record carries the global z, so its value is
          // compared only there.
          EXPECT_EQ(r.has_z, form == kFormFull);
          if (r.has_z) {
            EXPECT_EQ(r.z, 45.5f);
          }
          // Node 292 is 200 for the layer above, 80 for the four rows before row 5, and column 12.
          // Cell and node are both expected in every form, whichever of them the file stores.
          EXPECT_EQ((std::vector<int32_t>{r.izone, r.j, r.i, r.k, r.node}), (std::vector<int32_t>{3, 12, 5, 2, 292}));
          // The start cell (1, 2, 1) is node 20 + 1 = 21, and the codes run 11, 21, 31.
          EXPECT_EQ((std::vector<int32_t>{r.j0, r.i0, r.k0, r.node0, r.izone0, r.kstp, r.icode}),
                    (std::vector<int32_t>{1, 2, 1, 21, 1, 7, 10 * n + 1}));
          EXPECT_EQ(r.x0, 100.0f);
          EXPECT_EQ(r.y0, 200.0f);
          EXPECT_EQ(r.zl0, 0.5f);
          EXPECT_EQ(r.tr, 2.5f);
        }
      } else if (kind == OutputKind::Pathline) {
        PathlineRecord r;
        while ((st = rd.next(r)) == ReadResult::Ok) {
          ++n;
          EXPECT_EQ(r.ip, n);
          EXPECT_EQ(r.x, 150.0f * static_cast<float>(n));
          EXPECT_EQ(r.y, 2.0e-7f);
          EXPECT_EQ(r.zl, 1.0f);
          EXPECT_EQ(r.z, 99.5f);
          EXPECT_EQ(r.t, n % 2 ? 12.25f : -12.25f);
          // Eight full rows and two full layers precede the cell: 4 + 160 + 400 = 564.
          EXPECT_EQ((std::vector<int32_t>{r.j, r.i, r.k, r.node, r.kstp}),
                    (std::vector<int32_t>{4, 9, 3, 4 + 20 * 8 + 400, n}));
        }
      } else {
        TimeSeriesRecord r;
        while ((st = rd.next(r)) == ReadResult::Ok) {
          ++n;
          // Node 247 is 200 for layer 1, 40 for two rows, and column 7.
          EXPECT_EQ((std::vector<int32_t>{r.itp, r.ip, r.j, r.i, r.k, r.node, r.kstp}),
                    (std::vector<int32_t>{n, 345, 7, 3, 2, 247, 9}));
          EXPECT_EQ(r.x, 655.0f);
          EXPECT_EQ(r.y, 1.25f * static_cast<float>(n));
          EXPECT_EQ(r.z, -3.5f);
          EXPECT_EQ(r.zl, -0.75f);
          EXPECT_EQ(r.t, 365.25f);
        }
      }
      // The loops stop on any result other than Ok, so this tells a proper end of file from a
      // damaged record.
      EXPECT_EQ(st, ReadResult::End) << rd.error();
      EXPECT_EQ(n, 3);
      // Again from the first record.
      rd.rewind_records();
      EXPECT_EQ(rd.records(), 0);
    }
  }
}

// With no record there is neither a line length nor a value to tell the kind by, so open()
// succeeds but reports None.
TEST(ReadOutput, HeaderOnlyFileHasNoKindUnlessNamed) {
  for (int32_t form : kForms) {
    SCOPED_TRACE(form_name(form));
    UnitHarness h;
    write_file(h, OutputKind::Pathline, form, 0, "f");
    OutputReader rd(h.units.at(50), kNcol, kNrow, kNlay);
    ASSERT_EQ(rd.open(), ReadResult::Ok) << rd.error();
    EXPECT_EQ(rd.kind(), OutputKind::None);
    // A second open() on the same reader names the kind. Endpoint is accepted although the file
    // was made as a pathline file, since its header does not say which it is.
    ASSERT_EQ(rd.open(OutputKind::Endpoint), ReadResult::Ok);
    EXPECT_EQ(rd.kind(), OutputKind::Endpoint);
    EndpointRecord r;
    EXPECT_EQ(rd.next(r), ReadResult::End);
  }
}

// Binary files of 224 payload bytes are 7 pathline or 4 endpoint records: the values decide.
TEST(ReadOutput, BinaryKindFromValuesWhenTheSizeFitsTwoLayouts) {
  for (OutputKind kind : {OutputKind::Endpoint, OutputKind::Pathline}) {
    UnitHarness h;
    // An endpoint record takes 56 bytes and a pathline record 32, so 4 * 56 = 7 * 32 = 224. Other
    // counts may not give this tie: three records make 168 or 96 bytes, and each fits only one of
    // the two sizes.
    write_file(h, kind, kFormBinary, kind == OutputKind::Endpoint ? 4 : 7, "f");
    OutputReader rd(h.units.at(50), kNcol, kNrow, kNlay);
    ASSERT_EQ(rd.open(), ReadResult::Ok) << rd.error();
    EXPECT_EQ(rd.kind(), kind);
  }
}

// One way to spoil a good file of three records, with the message it must cause. The edit is a
// plain function pointer, so its lambda cannot capture anything.
struct DamageCase {
  const char* name;
  int32_t form;
  OutputKind kind;
  // Edits the file's bytes.
  void (*edit)(std::string&);
  const char* error;  // the start of the reader's message
  bool at_open;       // the damage shows when the file is opened (else on a record)
};

const DamageCase kDamage[] = {
    {"binary file cut inside its last record", kFormBinary, OutputKind::Pathline,
     [](std::string& b) { b.resize(b.size() - 5); }, "record 3 is cut short: the file ends 27 bytes into its 32",
     false},
    {"text line cut short", kFormFull, OutputKind::Pathline, [](std::string& b) { b.resize(b.size() - 10); },
     "line 4 holds 86 characters; a pathline record of this form has 95", false},
    {"endpoint line cut short", kFormCompact, OutputKind::Endpoint, [](std::string& b) { b.resize(b.size() - 10); },
     "line 4 holds 129 characters; an endpoint record of this form has 138", false},
    {"letter in a number field", kFormCompact, OutputKind::TimeSeries,
     [](std::string& b) { b[b.find('\n') + 1 + 30] = 'x'; }, "line 2 is not a time-series record", false},
    {"node outside the grid", kFormCompact, OutputKind::Pathline,
     [](std::string& b) {
       const size_t l = b.find('\n') + 1;  // node field, columns 74-80 of the first record
       // The replacement is as wide as the field, so the line keeps its length and only the value,
       // 99999 against 600 cells, is wrong.
       b.replace(l + 73, 7, "  99999");
     },
     "record 1: node 99999 lies outside the grid of 600 cells", false},
    {"cell outside the grid", kFormFull, OutputKind::Pathline,
     [](std::string& b) { b.replace(b.find('\n') + 1 + 73, 4, "  21"); },
     "line 2: cell (21, 9, 3) lies outside the grid", false},
    {"not a file of the toolkit", kFormFull, OutputKind::Pathline, [](std::string& b) { b[0] = '#'; },
     "not an endpoint, pathline or time-series file", true},
    {"header without reference time", kFormFull, OutputKind::Pathline,
     [](std::string& b) { b.replace(b.find("(TREF="), 6, "(XXXX="); }, "line 1 is not a header", true},
    {"record of unknown length", kFormFull, OutputKind::Pathline,
     [](std::string& b) { b.insert(b.find('\n') + 1, "   "); },
     "line 2 holds 98 characters; in the full form an endpoint record has 167", true},
    {"binary values of no layout", kFormBinary, OutputKind::Pathline,
     [](std::string& b) { b.replace(84, 4, std::string(4, '\xff')); }, "its first record fits none", true},
    {"empty file", kFormBinary, OutputKind::Pathline, [](std::string& b) { b.clear(); }, "the file is empty", true},
};

TEST(ReadOutput, DamagedFiles) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    UnitHarness h;
    write_file(h, c.kind, c.form, 3, "f");
    // write_file leaves the file open on unit 50; it is closed before its bytes are replaced and
    // then opened again.
    h.units.close(50);
    std::string bytes = h.contents("f");
    c.edit(bytes);
    testsupport::write_file(h.path("f"), bytes);
    ASSERT_TRUE(h.units.open(50, h.path("f").string(), common::OpenStatus::Old, common::Form::Stream));
    OutputReader rd(h.units.at(50), kNcol, kNrow, kNlay);
    ReadResult st = rd.open();
    // Damage inside a record must not disturb recognition: open() still succeeds and finds the
    // right kind.
    if (!c.at_open) {
      ASSERT_EQ(st, ReadResult::Ok) << rd.error();
      EXPECT_EQ(rd.kind(), c.kind);
      EndpointRecord e;
      PathlineRecord p;
      TimeSeriesRecord t;
      // Sound records before the damaged one are read and passed over. A cut in record 3, for
      // example, shows on the third call.
      do {
        st = c.kind == OutputKind::Pathline ? rd.next(p) : c.kind == OutputKind::Endpoint ? rd.next(e) : rd.next(t);
      } while (st == ReadResult::Ok);
    }
    // Reaching End here would mean that the damage went unnoticed.
    ASSERT_EQ(st, ReadResult::Damaged);
    // Only as much of the message as the table gives is compared, so a row may leave out the rest.
    EXPECT_EQ(rd.error().substr(0, std::string(c.error).size()), c.error) << rd.error();
  }
}

TEST(ReadOutput, TerminationCategories) {
  struct Case {
    int32_t code;
    Termination cat;
  };
  // The codes 11, 72 and 90 end in 1, 2 and 0, matching the icode of 10 * r + 1 written above. A
  // bare 5 and an unlisted negative code must give Unknown, not the nearest category.
  const Case cases[] = {{11, Termination::Terminated}, {72, Termination::StopZone},  {90, Termination::StillMoving},
                        {-1, Termination::Stranded},   {-2, Termination::NotReleased}, {5, Termination::Unknown},
                        {-7, Termination::Unknown}};
  for (const Case& c : cases) EXPECT_EQ(termination_category(c.code), c.cat) << c.code;
}

}  // namespace
