// Releases in different time steps of a transient model are checked against the heads of their
// own step: a generated model whose head file has a dry cell in one step and an inactive one in
// the next, with particles generated for two release times and read from a file with two.
#include <cstring>
#include <string>
#include <vector>

#include "tests/partrack/datin_rig.h"

namespace {

using namespace datintest;

constexpr float kHdry = -1.0e30f, kHnoflo = 1.0e30f;

// Period 1 steady (one step of length 1), period 2 transient (two steps of 10).
flowmodel::ModelRecipe two_steps() {
  flowmodel::ModelRecipe m;
  m.ncol = 5;
  m.nrow = 3;
  m.nlay = 2;
  m.ch_head = 80.0;  // heads inside layer 1 (50 to 100), so that the run can track its particles
  m.periods = {flowmodel::StressPeriod{1.0, 1, 1.0, true, {}},
               flowmodel::StressPeriod{20.0, 2, 1.0, false, {{3, 2, 2, -50.0, 0}}}};
  return m;
}

// Sets the head of cell (j, i) of layer 1 in cumulative step `step` of the head file: one record
// of a 44-byte header and NCOL x NROW values per layer and step.
void set_head(const fs::path& hds, const flowmodel::ModelRecipe& m, int step, int j, int i, float head) {
  std::string bytes = read_file(hds);
  const size_t record = 44 + 4 * static_cast<size_t>(m.ncol * m.nrow);
  const size_t at = record * static_cast<size_t>((step - 1) * m.nlay) + 44 + 4 * static_cast<size_t>(j - 1 + m.ncol * (i - 1));
  ASSERT_LT(at + 4, bytes.size());
  std::memcpy(bytes.data() + at, &head, 4);
  write_file(hds, bytes);
}

// Cell (3, 2, 1) is dry in step 2 (period 2, step 1), cell (4, 2, 1) inactive in step 3.
void folder(const fs::path& d, const std::string& extra_names) {
  const flowmodel::ModelRecipe m = two_steps();
  flowmodel::write_model(m, d.string(), "m");
  set_head(d / "m.hds", m, 2, 3, 2, kHdry);
  set_head(d / "m.hds", m, 3, 4, 2, kHnoflo);
  Grid g;
  g.ncol = m.ncol;
  g.nrow = m.nrow;
  g.nlay = m.nlay;
  const std::vector<int32_t> ib = flowmodel::ibound(m);
  g.ibound.assign(ib.begin(), ib.end());
  write_file(d / "main.dat", main_data(g, "0 1e30 -1e30", "", "1 0", "0.0\n1 1 2 2\n"));
  write_file(d / "model.nam", name_file(extra_names));
}

Grid grid() {
  Grid g;
  g.ncol = 5;
  g.nrow = 3;
  g.nlay = 2;
  g.delr.assign(5, 100.0);
  g.delc.assign(3, 100.0);
  return g;
}

// Reference time 6 (halfway through period 2, step 1): release time 0 lies in step 2, release
// time 10 (simulation time 16) in step 3.
const std::vector<std::string> kGroupB = {"1", "2 1", "0.5", "n", "1", "g.cbf"};
const std::vector<std::string> kLabelsB = {"2.1.2A", "2.1.2", "2.1.32", "2.1.42", "2.1.3", "2.1.36"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(DatinReleaseSteps, GeneratedReleasesUseTheHeadsOfTheirOwnStep) {
  const Path path{[](const fs::path& d) { folder(d, ""); },
                  join(kGroupB, {"1", "2", "n", "1", "1", "n",                                 // group C
                                 "n", "2", "3 4 2 2 1 1", "1", "1 1 1", "0 10 10 1", "n",  // releases 0 and 10
                                 "n", "n", "n"}),
                  join(kLabelsB, {"2.1.6", "2.1.9", "2.1.44", "2.1.10", "2.1.11", "2.1.45", "2.1.46", "2.1.14A",
                                  "2.1.14", "2.1.15", "2.1.16", "2.1.53A", "2.1.53", "3.1.4", "3.1.2", "3.1.3"})};
  typed_and_replayed(path, [](InProcessRun& r) {
    EXPECT_EQ(r.run.options.reference_time, 6.0f);
    // Release 1 finds (3, 2) dry, release 2 finds (4, 2) inactive.
    expect_particles(r, grid(), {{4, 2, 1, 0.5, 0.5, 0.5, 0.0f}, {3, 2, 1, 0.5, 0.5, 0.5, 10.0f}});
  });
}

TEST(DatinReleaseSteps, LocationsReadFromAFileUseTheHeadsOfTheirOwnStep) {
  const Path path{[](const fs::path& d) {
                    folder(d, "LOCATIONS 50 g.loc\n");
                    write_file(d / "g.loc",
                               "3 2 1 .5 .5 .5 0 0 0 0\n"
                               "4 2 1 .5 .5 .5 0 0 0 0\n"
                               "3 2 1 .5 .5 .5 0 0 0 10\n"
                               "4 2 1 .5 .5 .5 0 0 0 10\n"
                               "2 2 1 .5 .5 .5 0 0 0 500\n");  // after the last step: in no step
                  },
                  join(kGroupB, {"1", "1", "1", "1", "n", "n", "n", "n"}),
                  join(kLabelsB, {"2.1.6", "2.1.9", "2.1.10", "2.1.11", "2.1.45", "3.1.4", "3.1.2", "3.1.3"})};
  typed_and_replayed(path, [](InProcessRun& r) {
    expect_particles(r, grid(), {{4, 2, 1, 0.5, 0.5, 0.5, 0.0f}, {3, 2, 1, 0.5, 0.5, 0.5, 10.0f}});
  });
}

}  // namespace
