// gwview's exports of complete partrack runs read back the way users read them: VTK XML through
// the VTK library (Debian's python3-vtk9; skipped where no python3 imports it) and CSV through
// Python's csv module, compared with the records of the file exported (as partrack's reader reads
// them, or as Python reads the full form's text by its columns) and with the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;
using partrack::EndpointRecord;
using partrack::PathlineRecord;
using partrack::TimeSeriesRecord;

// Reads the pathline file (full text form, fields by column) and the exports; prints "ok" or
// what differs.
const char* kCheckPathlines = R"(import sys, csv, struct
from vtkmodules.vtkIOXML import vtkXMLPolyDataReader
f32 = lambda v: struct.unpack('f', struct.pack('f', float(v)))[0]
recs = []
for line in open(sys.argv[1]).read().splitlines()[1:]:
    recs.append(dict(particle=int(line[0:7]), x=f32(line[8:20]), y=f32(line[21:33]), local_z=f32(line[34:46]),
                     z=f32(line[47:59]), time=f32(line[60:72]), column=int(line[73:77]), row=int(line[78:82]),
                     layer=int(line[83:87]), time_step=int(line[88:95])))
rows = list(csv.DictReader(open(sys.argv[2], newline='')))
assert len(rows) == len(recs), (len(rows), len(recs))
for r, c in zip(recs, rows):
    for k, v in r.items():
        got = f32(c[k]) if isinstance(v, float) else int(c[k])
        assert got == v, (k, got, v)
    assert 'e' not in c['x'].lower() and 'e' not in c['time'].lower(), c
rd = vtkXMLPolyDataReader(); rd.SetFileName(sys.argv[3]); rd.Update(); o = rd.GetOutput()
assert o.GetNumberOfPoints() == len(recs), o.GetNumberOfPoints()
particles = sorted(set(r['particle'] for r in recs))
assert o.GetNumberOfLines() == len(particles), o.GetNumberOfLines()
pd = o.GetPointData()
names = sorted(pd.GetArrayName(a) for a in range(pd.GetNumberOfArrays()))
assert names == sorted(['particle', 'time', 'time_point', 'layer', 'column', 'row', 'local_z', 'time_step']), names
# Polyline n holds particle n's points in file order.
lines = o.GetLines(); lines.InitTraversal()
import vtkmodules.vtkCommonCore as cc
ids = cc.vtkIdList()
for p in particles:
    assert lines.GetNextCell(ids)
    mine = [r for r in recs if r['particle'] == p]
    assert ids.GetNumberOfIds() == len(mine)
    for n, r in enumerate(mine):
        pid = ids.GetId(n)
        assert o.GetPoint(pid) == (r['x'], r['y'], r['z']), (o.GetPoint(pid), r)
        assert pd.GetArray('particle').GetValue(pid) == p
        assert pd.GetArray('time').GetValue(pid) == abs(r['time'])
        assert pd.GetArray('time_point').GetValue(pid) == (1 if r['time'] < 0 else 0)
        assert pd.GetArray('layer').GetValue(pid) == r['layer']
        assert pd.GetArray('local_z').GetValue(pid) == r['local_z']
print('ok')
)";

// A table of expected values: names, their types ('i' integer, 'r' float), rows.
struct Table {
  // Column names, written with spaces between them, so a name must not contain one.
  std::vector<std::string> names;
  // One letter per column, in the order of `names`. `write_table` looks a letter up for every
  // value without checking, so this must be at least as long as the longest row.
  std::string types;
  // Integers and floats alike are held as double, which represents every 32-bit integer and every
  // float exactly.
  std::vector<std::vector<double>> rows;
};
// Writes the layout that `table` in kCheckExport reads: a line of names, a line of type letters
// with no spaces, then one line per row. The space left at the end of a line does no harm, as
// Python's `split` drops it.
void write_table(const fs::path& p, const Table& t) {
  std::string s;
  for (const std::string& n : t.names) s += n + ' ';
  s += '\n';
  s += t.types + '\n';
  // Room enough for the longest value: a 64-bit integer takes at most 20 characters, plus the
  // space and the closing null.
  char b[40];
  for (const auto& row : t.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      // Integers go out without point or exponent because the script parses them with `int`, which
      // refuses a text such as 1e+06. Reals need 9 significant digits: 0.1f is written as
      // 0.100000001, which the script's `f32` turns back into the same float.
      if (t.types[c] == 'i') std::snprintf(b, sizeof b, "%lld ", static_cast<long long>(row[c]));
      else std::snprintf(b, sizeof b, "%.9g ", row[c]);  // every float reads back the same
      s += b;
    }
    s += '\n';
  }
  testsupport::write_file(p, s);
}

// csv.tab vtk.tab export.csv export.vtp LINES VERTS ZTOL: the CSV holds the rows of csv.tab (its
// header the names, every real in plain decimals reading back as the same float); the VTK file
// holds the points of vtk.tab in order, with x, y, z (z within ZTOL) and the other names as point
// arrays of those values, and LINES polylines and VERTS vertices. Prints "ok".
const char* kCheckExport = R"(import sys, csv, struct
from vtkmodules.vtkIOXML import vtkXMLPolyDataReader
f32 = lambda v: struct.unpack('f', struct.pack('f', float(v)))[0]
def table(name):
    lines = open(name).read().splitlines()
    names, types = lines[0].split(), lines[1]
    rows = [[int(v) if t == 'i' else f32(v) for v, t in zip(l.split(), types)] for l in lines[2:]]
    return names, types, rows
names, types, want = table(sys.argv[1])
got = list(csv.reader(open(sys.argv[3], newline='')))
assert got[0] == names, (got[0], names)
assert len(got) - 1 == len(want), (len(got) - 1, len(want))
for n, (g, w) in enumerate(zip(got[1:], want)):
    for name, t, a, b in zip(names, types, g, w):
        if t == 'i':
            assert int(a) == b, (n, name, a, b)
        else:
            assert 'e' not in a.lower() and f32(a) == b, (n, name, a, b)
vnames, vtypes, vwant = table(sys.argv[2])
rd = vtkXMLPolyDataReader(); rd.SetFileName(sys.argv[4]); rd.Update(); o = rd.GetOutput()
assert o.GetNumberOfPoints() == len(vwant), (o.GetNumberOfPoints(), len(vwant))
assert o.GetNumberOfLines() == int(sys.argv[5]), o.GetNumberOfLines()
assert o.GetNumberOfVerts() == int(sys.argv[6]), o.GetNumberOfVerts()
ztol = float(sys.argv[7])
pd = o.GetPointData()
arrays = sorted(pd.GetArrayName(a) for a in range(pd.GetNumberOfArrays()))
assert arrays == sorted(vnames[3:]), (arrays, vnames[3:])
for p, w in enumerate(vwant):
    x, y, z = o.GetPoint(p)
    assert (x, y) == (w[0], w[1]) and abs(z - w[2]) <= ztol, (p, (x, y, z), w[:3])
    for name, v in zip(vnames[3:], w[3:]):
        assert pd.GetArray(name).GetValue(p) == v, (p, name, pd.GetArray(name).GetValue(p), v)
print('ok')
)";

class GwviewVtk : public ::testing::Test {
 protected:
  // A skip raised here keeps the test body from running, so the tests can use the flowcases folder
  // and `py_` without asking again.
  void SetUp() override {
    if (testsupport::flowcases_dir().empty()) GTEST_SKIP() << "flowcases folder not found beside the repository";
    py_ = python_with("vtkmodules.vtkIOXML");
    if (py_.empty()) GTEST_SKIP() << "no python3 here imports VTK (Debian: python3-vtk9)";
  }
  // The Python interpreter found to import VTK; handed to `python` for each check script.
  std::string py_;
};

// The grid test picks cells by these names. A model added here also needs its own cell there,
// since a name that test does not know gets the cell of the generated model.
const char* const kModels[] = {"steady_well", "transient", "generated"};

// Compares the exports with the text itself, cut into fields by Python at fixed columns, so a
// mistake in partrack's own reader cannot hide one in the export.
TEST_F(GwviewVtk, FullFormPathlinesReadBackAsTheFileHoldsThem) {
  for (const char* flowcase : kModels) {
    SCOPED_TRACE(flowcase);
    TempDir d;
    // Must be the full form: kCheckPathlines takes the particle from the first 7 characters of a
    // line, x from characters 8 to 19 counted from 0, and so on.
    const TrackRun run = make_run(d.path(), flowcase, trackrun::kFull);
    ASSERT_EQ(run.paths.result.exit_code, 0);
    ASSERT_EQ(run_gwview(d.path(), {"export", "csv", run.dis, run.pathline, "-o", "p.csv"}).exit_code, 0);
    ASSERT_EQ(run_gwview(d.path(), {"export", "vtk", run.dis, run.pathline, "-o", "p.vtp"}).exit_code, 0);
    // The three files are the script's arguments in this order. A failed assertion in Python ends
    // the script before it prints "ok" and puts the reason on standard error, which the message
    // here shows.
    RunResult r = python(py_, d.path(), kCheckPathlines, {run.pathline.string(), "p.csv", "p.vtp"});
    EXPECT_EQ(r.out, "ok\n") << r.err;
  }
}

// Endpoint, pathline and time-series files of the compact and binary forms: both exports against
// the records as partrack's reader reads them; the endpoints' elevations from their local z in
// their cells.
TEST_F(GwviewVtk, EveryKindInTheNodeFormsReadsBackWithItsRecords) {
  for (const char* flowcase : kModels) {
    // The full form is left to the test above; these two forms are checked through the records
    // instead of by columns of text.
    for (int32_t form : {trackrun::kCompact, trackrun::kBinary}) {
      SCOPED_TRACE(std::string(flowcase) + " " + trackrun::form_word(form));
      TempDir d;
      const TrackRun run = make_run(d.path(), flowcase, form);
      ASSERT_EQ(run.paths.result.exit_code + run.series.result.exit_code, 0);
      partrack::GridModel g;
      std::string error;
      // The grid is needed for the elevations of the endpoints, which are worked out from cell
      // bottoms and tops.
      ASSERT_TRUE(tracks::read_grid(run.dis.string(), g, error)) << error;

      // Pathlines: the CSV in file order, the polylines by particle.
      Table pc{{"particle", "x", "y", "local_z", "z", "time", "column", "row", "layer", "node", "time_step"}, "irrrrriiiii", {}};
      // In each VTK table x, y and z must come first: kCheckExport takes the first three columns
      // as the point and the names after them as the point arrays. The order of those arrays is
      // free, as it looks them up by name.
      Table pv{{"x", "y", "z", "particle", "time", "time_point", "layer", "column", "row", "local_z", "time_step"},
               "rrriririiri", {}};
      // The time keeps its sign here, as the CSV gives it; only the VTK rows below take it apart.
      for (const PathlineRecord& p : run.paths.pathlines)
        pc.rows.push_back({double(p.ip), p.x, p.y, p.zl, p.z, p.t, double(p.j), double(p.i), double(p.k), double(p.node),
                           double(p.kstp)});
      // Sorted as a copy, because the CSV rows follow the file and the records may be wanted in
      // that order again.
      std::vector<PathlineRecord> grouped = run.paths.pathlines;
      // The sort must be stable: points of one particle have equal keys, and any other sort could
      // shuffle them along their line. The script compares point by point, so the order matters.
      std::stable_sort(grouped.begin(), grouped.end(), [](const auto& a, const auto& b) { return a.ip < b.ip; });
      // The sign of a pathline time is a flag, which the VTK export splits off: a time of -250
      // becomes time 250 with time_point 1, and 250 stays 250 with time_point 0.
      for (const PathlineRecord& p : grouped)
        pv.rows.push_back({p.x, p.y, p.z, double(p.ip), std::fabs(p.t), p.t < 0 ? 1.0 : 0.0, double(p.k), double(p.j),
                           double(p.i), p.zl, double(p.kstp)});
      size_t particles = 0;
      // Counts where a new particle number begins, which works only on the sorted copy: 1, 1, 2,
      // 5, 5 gives 3. The test for n == 0 comes first so that the element before the first is not
      // read. The result is the number of polylines expected.
      for (size_t n = 0; n < grouped.size(); ++n) particles += n == 0 || grouped[n].ip != grouped[n - 1].ip;

      // Endpoints: one vertex each, at the elevation of its local z between its cell's bottom and top.
      Table ec{{"record", "final_zone", "final_column", "final_row", "final_layer", "final_node", "final_x", "final_y",
                "final_local_z", "final_time", "start_x", "start_y", "start_local_z", "start_column", "start_row",
                "start_layer", "start_node", "start_zone", "release_step", "termination_code", "release_time"},
               "iiiiiirrrrrrriiiiiiir", {}};
      Table ev{{"x", "y", "z", "local_z", "time", "start_x", "start_y", "start_local_z", "release_time", "final_zone", "layer",
                "column", "row", "start_layer", "start_column", "start_row", "start_zone", "release_step", "termination_code"},
               "rrrrrrrrriiiiiiiiii", {}};
      // Endpoint records are numbered by their place in the file, starting from 1; the number is
      // the CSV's first column.
      int n = 0;
      for (const EndpointRecord& e : run.paths.endpoints) {
        ec.rows.push_back({double(++n), double(e.izone), double(e.j), double(e.i), double(e.k), double(e.node), e.x, e.y,
                           e.zl, e.t, e.x0, e.y0, e.zl0, double(e.j0), double(e.i0), double(e.k0), double(e.node0),
                           double(e.izone0), double(e.kstp), double(e.icode), e.tr});
        const size_t c = g.cell(e.j, e.i, e.k);
        // Local z runs from 0 at the cell's bottom to 1 at its top: with a bottom of 100, a top of
        // 200 and a local z of 0.25 the elevation is 125. The cell is the final one, to match the
        // final position.
        const double z = g.BOTELEV[c] + e.zl * (g.TOPELEV[c] - g.BOTELEV[c]);
        // The point is the final position, while the starting position goes into point arrays. The
        // node numbers and the record number are in the CSV only.
        ev.rows.push_back({e.x, e.y, z, e.zl, e.t, e.x0, e.y0, e.zl0, e.tr, double(e.izone), double(e.k), double(e.j),
                           double(e.i), double(e.k0), double(e.j0), double(e.i0), double(e.izone0), double(e.kstp),
                           double(e.icode)});
      }

      // Time series: one vertex each, in file order.
      Table tc{{"time_point", "particle", "column", "row", "layer", "node", "x", "y", "z", "local_z", "time", "time_step"},
               "iiiiiirrrrri", {}};
      Table tv{{"x", "y", "z", "time_point", "particle", "time", "layer", "column", "row", "local_z", "time_step"},
               "rrriiriiiri", {}};
      for (const TimeSeriesRecord& t : run.series.series) {
        // These records carry an elevation of their own, so unlike the endpoints nothing has to be
        // computed from the grid.
        tc.rows.push_back({double(t.itp), double(t.ip), double(t.j), double(t.i), double(t.k), double(t.node), t.x, t.y, t.z,
                           t.zl, t.t, double(t.kstp)});
        tv.rows.push_back({t.x, t.y, t.z, double(t.itp), double(t.ip), t.t, double(t.k), double(t.j), double(t.i), t.zl,
                           double(t.kstp)});
      }
      // Guards against a hollow success: with hardly any records the comparisons below would pass
      // while checking next to nothing.
      ASSERT_GT(run.paths.pathlines.size(), 50u);
      ASSERT_GT(run.series.series.size(), 20u);

      // What kCheckExport needs for one kind of file. The members are references, so the tables
      // and the run must outlive the array; all of them live to the end of this pass of the loop.
      struct Kind {
        // Also the stem of the files written for this kind, which keeps the three kinds apart in
        // one folder.
        const char* name;
        const fs::path& file;
        const Table &csv, &vtk;
        size_t lines, verts;
        // Kept as text because it is passed on as an argument of the script.
        const char* ztol;
      };
      const std::string n_ep = std::to_string(ec.rows.size()), n_ts = std::to_string(tc.rows.size());
      // Pathlines make polylines and no vertices, the other two one vertex per record and no
      // lines. Only the endpoints get a tolerance in z, because their elevation is computed both
      // here and in gwview and may round differently; the other elevations come straight from the
      // records and must agree exactly.
      const Kind kinds[] = {{"p", run.pathline, pc, pv, particles, 0, "0"},
                            {"e", run.endpoint, ec, ev, 0, ec.rows.size(), "1e-4"},
                            {"t", run.timeseries, tc, tv, 0, tc.rows.size(), "0"}};
      for (const Kind& k : kinds) {
        const std::string b(k.name);
        write_table(d / (b + "_csv.tab"), k.csv);
        write_table(d / (b + "_vtk.tab"), k.vtk);
        ASSERT_EQ(run_gwview(d.path(), {"export", "csv", run.dis, k.file, "-o", b + ".csv"}).exit_code, 0);
        ASSERT_EQ(run_gwview(d.path(), {"export", "vtk", run.dis, k.file, "-o", b + ".vtp"}).exit_code, 0);
        // The arguments must keep the order the script expects: the two tables, the two exports,
        // the numbers of lines and vertices, then the tolerance.
        RunResult r = python(py_, d.path(), kCheckExport,
                             {b + "_csv.tab", b + "_vtk.tab", b + ".csv", b + ".vtp", std::to_string(k.lines),
                              std::to_string(k.verts), k.ztol});
        EXPECT_EQ(r.out, "ok\n") << k.name << ": " << r.err;
      }
    }
  }
}

// The grid: points, hexahedra, cell arrays, and three cells by their values and bounds: one of
// the inactive block, one constant-head cell, one of zone 2 (zone 1 in the generated model).
const char* kCheckGrid = R"(import sys
from vtkmodules.vtkIOXML import vtkXMLUnstructuredGridReader
rd = vtkXMLUnstructuredGridReader(); rd.SetFileName(sys.argv[1]); rd.Update(); o = rd.GetOutput()
cd = o.GetCellData()
names = sorted(cd.GetArrayName(a) for a in range(cd.GetNumberOfArrays()))
types = set(o.GetCellType(c) for c in range(o.GetNumberOfCells()))
print(o.GetNumberOfPoints(), o.GetNumberOfCells(), ','.join(names), *types)
for c in map(int, sys.argv[2:]):
    print(cd.GetArray('ibound').GetValue(c), cd.GetArray('zone').GetValue(c), cd.GetArray('layer').GetValue(c),
          cd.GetArray('column').GetValue(c), cd.GetArray('row').GetValue(c), *['%g' % v for v in o.GetCell(c).GetBounds()])
)";

TEST_F(GwviewVtk, GridAsHexahedraWithCellTypesAndZones) {
  for (const char* flowcase : kModels) {
    SCOPED_TRACE(flowcase);
    TempDir d;
    // The run is made for its input files; of its results only the exit code is used. The form
    // therefore makes no difference here.
    const TrackRun run = make_run(d.path(), flowcase, trackrun::kFull);
    ASSERT_EQ(run.paths.result.exit_code, 0);
    // With no result file named, the export is of the grid alone. The main data file supplies the
    // cell types and zones.
    ASSERT_EQ(run_gwview(d.path(), {"export", "vtk", run.dis, "--main", run.main, "-o", "grid.vtu"}).exit_code, 0);
    partrack::GridModel g;
    std::string error;
    ASSERT_TRUE(tracks::read_grid(run.dis.string(), g, error)) << error;
    const trackrun::Model& m = run.model;
    const Block b = inactive_block(flowcase);
    const std::string name = flowcase;
    // Column, row and layer of the cell, counted from 1, the same order as in `cells` below.
    const std::array<int32_t, 3> zone_cell = name == "steady_well" ? std::array<int32_t, 3>{5, 20, 1}
                                             : name == "transient" ? std::array<int32_t, 3>{5, 15, 1}
                                                                   : std::array<int32_t, 3>{5, 2, 2};
    // The second cell lies in column 1, so it also covers the case where the left edge is 0 and
    // not an entry of XEDGE.
    const std::vector<std::array<int32_t, 3>> cells = {{b.j0, b.i0, b.k}, {1, 2, 1}, zone_cell};
    std::vector<std::string> args{"grid.vtu"};
    // Eight points for each cell, so neighbouring cells do not share corners. The names are in
    // alphabetical order because the script sorts them, and 12 is VTK's number for a hexahedron;
    // the script prints every type it finds, so a second one would lengthen the line.
    std::string want = std::to_string(g.cells() * 8) + " " + std::to_string(g.cells()) +
                       " column,confining_bed,ibound,layer,row,zone 12\n";
    // Formats as the script's '%g' does, six significant digits, so that the two texts can be
    // compared directly.
    auto num = [](double v) {
      char s[32];
      std::snprintf(s, sizeof s, "%g", v);
      return std::string(s);
    };
    for (const auto& [j, i, k] : cells) {
      const size_t c = g.cell(j, i, k);
      // The index in the grid arrays is used as the VTK cell number, so the check also holds the
      // export to the grid's own order of cells.
      args.push_back(std::to_string(c));
      // XEDGE holds the right edge of each column: column 3 runs from XEDGE[1] to XEDGE[2], and
      // column 1 starts at 0.
      const double xl = j == 1 ? 0 : g.XEDGE[j - 2], xr = g.XEDGE[j - 1];
      // Rows are numbered against y: YEDGE[i - 1] is the upper edge of row i and YEDGE[i] its
      // lower one, with 0 below the last row.
      const double yl = i == g.NROW ? 0 : g.YEDGE[i], yh = g.YEDGE[i - 1];
      // Builds the line the script prints for this cell: type, zone, layer, column, row, then the
      // bounds as low and high of x, y and z. The type is reduced to its sign, so an ibound of -2
      // is expected as -1, and 3 as 1. The model's arrays are indexed by its own `cell`, the
      // elevations by the grid's.
      want += std::to_string(m.ibound[m.cell(j, i, k)] < 0 ? -1 : m.ibound[m.cell(j, i, k)] == 0 ? 0 : 1) + " " +
              std::to_string(trackrun::zone_in(m, j, i, k)) + " " + std::to_string(k) + " " + std::to_string(j) + " " +
              std::to_string(i) + " " + num(xl) + " " + num(xr) + " " + num(yl) + " " + num(yh) + " " +
              num(g.BOTELEV[c]) + " " + num(g.TOPELEV[c]) + "\n";
    }
    RunResult r = python(py_, d.path(), kCheckGrid, args);
    // The whole output is compared as one text, so a failure shows both versions with the
    // differing cell in place.
    EXPECT_EQ(r.out, want) << r.err;
  }
}

}  // namespace
