// gwview's exports read back the way users read them: VTK XML through the VTK library (Debian's
// python3-vtk9; skipped where no python3 imports it) and CSV through Python's csv module, both
// compared with the values of the file exported, read from its text with the record layout.
#include <gtest/gtest.h>

#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;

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

const char* kCheckPoints = R"(import sys
from vtkmodules.vtkIOXML import vtkXMLPolyDataReader
rd = vtkXMLPolyDataReader(); rd.SetFileName(sys.argv[1]); rd.Update(); o = rd.GetOutput()
pd = o.GetPointData()
print(o.GetNumberOfPoints(), o.GetNumberOfVerts(), pd.GetNumberOfArrays(), *o.GetPoint(0))
)";

const char* kCheckGrid = R"(import sys
from vtkmodules.vtkIOXML import vtkXMLUnstructuredGridReader
rd = vtkXMLUnstructuredGridReader(); rd.SetFileName(sys.argv[1]); rd.Update(); o = rd.GetOutput()
cd = o.GetCellData()
names = sorted(cd.GetArrayName(a) for a in range(cd.GetNumberOfArrays()))
# The cell of (J, I, K) = (23, 23, 3): layer 3 comes after two layers of 625 cells.
c = 2 * 625 + 22 * 25 + 22
print(o.GetNumberOfPoints(), o.GetNumberOfCells(), ','.join(names), o.GetCellType(0),
      cd.GetArray('ibound').GetValue(c), cd.GetArray('layer').GetValue(c), *o.GetCell(c).GetBounds())
)";

class GwviewVtk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::flowcases_dir().empty()) GTEST_SKIP() << "flowcases folder not found beside the repository";
    py_ = python_with("vtkmodules.vtkIOXML");
    if (py_.empty()) GTEST_SKIP() << "no python3 here imports VTK (Debian: python3-vtk9)";
  }
  std::string py_;
};

TEST_F(GwviewVtk, PathlinesReadBackWithTheirValues) {
  for (const char* flowcase : {"steady_well", "transient"}) {
    SCOPED_TRACE(flowcase);
    TempDir d;
    tracks::Spec spec;
    spec.particles = 6;
    spec.steps = 3;  // interleaved
    const TrackRun run = make_run(d.path(), flowcase, partrack::kFormFull, spec);
    ASSERT_EQ(run_gwview(d.path(), {"export", "csv", run.dis, run.pathline, "-o", "p.csv"}).exit_code, 0);
    ASSERT_EQ(run_gwview(d.path(), {"export", "vtk", run.dis, run.pathline, "-o", "p.vtp"}).exit_code, 0);
    RunResult r = python(py_, d.path(), kCheckPathlines, {run.pathline.string(), "p.csv", "p.vtp"});
    EXPECT_EQ(r.out, "ok\n") << r.err;
  }
}

TEST_F(GwviewVtk, EndpointsAndTimeSeriesAsVertices) {
  TempDir d;
  tracks::Spec spec;
  spec.particles = 6;
  spec.time_points = 3;
  const TrackRun run = make_run(d.path(), "steady_well", partrack::kFormCompact, spec);
  ASSERT_EQ(run_gwview(d.path(), {"export", "vtk", run.dis, run.endpoint, "-o", "e.vtp"}).exit_code, 0);
  RunResult r = python(py_, d.path(), kCheckPoints, {"e.vtp"});
  // Six endpoints, each a vertex with 16 fields; the first at the right edge (x 2610), y 217.5
  // (the middle of the first sixth of the grid's 2,610 m), z at local z 0.5 of layer 3 (0 to 40).
  EXPECT_EQ(r.out, "6 6 16 2610.0 217.5 20.0\n") << r.err;
  ASSERT_EQ(run_gwview(d.path(), {"export", "vtk", run.dis, run.timeseries, "-o", "t.vtp"}).exit_code, 0);
  r = python(py_, d.path(), kCheckPoints, {"t.vtp"});
  EXPECT_EQ(r.out.substr(0, 8), "24 24 8 ") << r.err;  // four time points (0 to 3) of six particles
}

TEST_F(GwviewVtk, GridAsHexahedraWithIbound) {
  TempDir d;
  const TrackRun run = make_run(d.path(), "steady_well", partrack::kFormFull, tracks::Spec{});
  ASSERT_EQ(run_gwview(d.path(), {"export", "vtk", run.dis, "--main", run.main, "-o", "grid.vtu"}).exit_code, 0);
  RunResult r = python(py_, d.path(), kCheckGrid, {"grid.vtu"});
  // 1,875 hexahedra (type 12); cell (23, 23, 3) is inactive, its x from 2010 to 2210 (the widths
  // of columns 1 to 22 add up to 2,010 m), y from 400 to 600 (rows 23 to 25 are 200 m wide), z 0
  // to 40.
  EXPECT_EQ(r.out, "15000 1875 column,confining_bed,ibound,layer,row,zone 12 0 3 2010.0 2210.0 400.0 600.0 0.0 40.0\n")
      << r.err;
}

}  // namespace
