// The full, compact and binary files of one partrack run, on the three models, through every verb.
// Pictures are the same to the byte: the text forms hold every real to six significant digits
// (E12.5), and a binary file's values are drawn rounded the same way. Exports of the full and
// compact forms are the same to the byte; the binary form's exports keep its values whole, so
// they hold the same rows, points, cells and arrays with the same integers, and reals that are
// the text forms' values once rounded to six significant digits.
#include <gtest/gtest.h>

#include <map>

#include "tests/gwview/gwview_fixture.h"

namespace {

using namespace gwview_test;
using testsupport::read_file;

// text.csv bin.csv text.vtp bin.vtp ZTOL: the binary export against the text one; prints "ok".
// With ZTOL > 0 the points' elevations are computed from the local z (endpoints) and may differ by
// ZTOL; every other real is the same once rounded to six significant digits.
const char* kCompareForms = R"(import sys, csv, struct
from vtkmodules.vtkIOXML import vtkXMLPolyDataReader
six = lambda v: '%.5e' % struct.unpack('f', struct.pack('f', float(v)))[0]
def same(a, b, what):
    try:
        ia, ib = int(a), int(b)
        assert ia == ib, (what, a, b)
    except ValueError:
        assert six(a) == six(b), (what, a, b)
ta = list(csv.reader(open(sys.argv[1], newline='')))
tb = list(csv.reader(open(sys.argv[2], newline='')))
assert ta[0] == tb[0], (ta[0], tb[0])
assert len(ta) == len(tb), (len(ta), len(tb))
for n, (ra, rb) in enumerate(zip(ta[1:], tb[1:])):
    assert len(ra) == len(rb)
    for name, a, b in zip(ta[0], ra, rb):
        same(a, b, (n, name))
def read(name):
    rd = vtkXMLPolyDataReader(); rd.SetFileName(name); rd.Update(); return rd.GetOutput()
va, vb = read(sys.argv[3]), read(sys.argv[4])
for f in ('GetNumberOfPoints', 'GetNumberOfVerts', 'GetNumberOfLines'):
    assert getattr(va, f)() == getattr(vb, f)(), f
pa, pb = va.GetPointData(), vb.GetPointData()
assert pa.GetNumberOfArrays() == pb.GetNumberOfArrays()
ztol = float(sys.argv[5])
for p in range(va.GetNumberOfPoints()):
    a, b = va.GetPoint(p), vb.GetPoint(p)
    same(repr(a[0]), repr(b[0]), ('x', p))
    same(repr(a[1]), repr(b[1]), ('y', p))
    if ztol > 0:
        assert abs(a[2] - b[2]) <= ztol, ('z', p, a[2], b[2])
    else:
        same(repr(a[2]), repr(b[2]), ('z', p))
for k in range(pa.GetNumberOfArrays()):
    xa, xb = pa.GetArray(k), pb.GetArray(pa.GetArrayName(k))
    assert xb is not None and xa.GetDataType() == xb.GetDataType(), pa.GetArrayName(k)
    for p in range(va.GetNumberOfPoints()):
        same(repr(xa.GetValue(p)), repr(xb.GetValue(p)), (pa.GetArrayName(k), p))
print('ok')
)";

TEST(GwviewForms, ThreeFormsOfOneRunGiveTheSamePicturesAndExports) {
  GWT_REQUIRE_FLOWCASES();
  const std::string py = python_with("vtkmodules.vtkIOXML");
  for (const char* fc : {"steady_well", "transient", "generated"}) {
    SCOPED_TRACE(fc);
    TempDir d;
    std::map<std::string, std::string> full;
    for (int32_t form : {trackrun::kFull, trackrun::kCompact, trackrun::kBinary}) {
      SCOPED_TRACE(trackrun::form_word(form));
      const fs::path dir = d / trackrun::form_word(form);
      fs::create_directory(dir);
      const TrackRun run = make_run(dir, fc, form);
      ASSERT_EQ(run.paths.result.exit_code + run.series.result.exit_code, 0);
      const std::string dis = run.dis.string(), ep = run.endpoint.string(), pl = run.pathline.string(),
                        ts = run.timeseries.string(), main = run.main.string();
      struct Verb {
        std::vector<std::string> args;
        bool picture;
      };
      const std::vector<Verb> verbs = {
          {{"plan", dis, pl, "--main", main, "--endpoints", ep, "-o", "plan.png"}, true},
          {{"plan", dis, pl, "--layer", "2", "--color", "zone", "--main", main, "-o", "plan2.svg"}, true},
          {{"plan", dis, ep, "--color", "code", "--main", main, "-o", "ep.png"}, true},
          {{"plan", dis, ts, "--layer", "1", "--scale", "log", "-o", "ts.svg"}, true},
          {{"section", dis, pl, "--row", "4", "--endpoints", ep, "--main", main, "-o", "row.png"}, true},
          {{"section", dis, ts, "--column", "7", "--color", "particle", "-o", "column.svg"}, true},
          {{"export", "vtk", dis, "--main", main, "-o", "grid.vtu"}, true},  // the grid alone: the same in any case
          {{"export", "csv", dis, pl, "-o", "p.csv"}, false},
          {{"export", "csv", dis, ep, "-o", "e.csv"}, false},
          {{"export", "csv", dis, ts, "-o", "t.csv"}, false},
          {{"export", "vtk", dis, pl, "-o", "p.vtp"}, false},
          {{"export", "vtk", dis, ep, "-o", "e.vtp"}, false},
          {{"export", "vtk", dis, ts, "-o", "t.vtp"}, false},
      };
      for (const Verb& v : verbs) {
        const std::string& out = v.args.back();
        RunResult r = run_gwview(dir, v.args);
        ASSERT_EQ(r.exit_code, 0) << out << ": " << r.err;
        const std::string bytes = read_file(dir / out);
        EXPECT_GT(bytes.size(), 300u) << out;
        if (form == trackrun::kFull) {
          full[out] = bytes;
        } else if (v.picture || form == trackrun::kCompact) {
          EXPECT_TRUE(bytes == full[out]) << out << " differs from the full form's";
        } else {
          EXPECT_FALSE(bytes == full[out]) << out << ": the binary values are exported whole";
        }
      }
      if (form == trackrun::kBinary && !py.empty()) {
        // The endpoints' elevations come from local z, which the text forms hold to 5e-6 of a
        // layer's thickness (at most 100 here).
        const double thickness = 100.0;
        for (const char* kind : {"p", "e", "t"}) {
          const std::string k(kind), ztol = k == "e" ? std::to_string(1e-5 * thickness) : "0";
          RunResult r = python(py, dir, kCompareForms,
                               {(d / "TEXT" / (k + ".csv")).string(), k + ".csv", (d / "TEXT" / (k + ".vtp")).string(),
                                k + ".vtp", ztol});
          EXPECT_EQ(r.out, "ok\n") << kind << ": " << r.err;
        }
      }
    }
  }
}

}  // namespace
