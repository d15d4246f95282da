// hqdata on the small model with one file fuzzed, then every stored step read back.
#include "fuzz/flow_files.h"

#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/rundef/flow_data.h"

namespace fuzz {

namespace {

// Runs hqdata on small models that are read once and kept for the whole process, with one input
// file replaced by the caller's bytes. open_flow_files puts the budget and head files on their
// units and enters them in the registry, and both kinds of run go through it: the plain first step
// without a CBF, and the fuzzed run that builds or reuses one and reads its steps back. A failure
// on the unchanged files aborts, while the reader's result on fuzzed bytes is ignored.
constexpr int32_t kBudgetUnit = 20, kBinaryHeadUnit = 30, kTextHeadUnit = 31;

const ModelState& model(bool cross_section) {
  auto read = [](const SmallModelFiles& f) {
    PartrackRig r;
    ModelState* m = new ModelState;
    if (run_reader([&] { read_model(r, *m, f.dis, f.main); }) != 0) std::abort();
    return m;
  };
  // The first call reads both models, whichever one it asks for; they are never freed, so the
  // references handed out stay valid.
  static const ModelState* full = read(small_model_files());
  static const ModelState* xsec = read(cross_section_files());
  return cross_section ? *xsec : *full;
}

// The units of the flow model's files, the step range of a transient CBF and the readers' settings.
void open_flow_files(PartrackRig& r, partrack::FlowData& d, const ModelState& m, FlowFile which,
                     std::string_view bytes, const SmallModelFiles& files) {
  d.head.hdry = m.rec1.HDRY;
  d.head.hnoflo = m.rec1.HNOFLO;
  d.cbf.maxsiz = m.rec1.MAXSIZ;
  r.open_stream(kBudgetUnit, "model.cbc", which == FlowFile::Budget ? bytes : std::string_view(files.budget_compact));
  // The slot holds the negated unit for a file opened as a stream and the plain unit for the text
  // head file.
  r.s.registry.slot_unit[6] = -kBudgetUnit;  // BUDGET
  if (which == FlowFile::TextHeads) {
    r.open_text(kTextHeadUnit, "model.hed", bytes);
    r.s.registry.slot_unit[10] = kTextHeadUnit;  // HEAD
  } else {
    r.open_stream(kBinaryHeadUnit, "model.hds", which == FlowFile::BinaryHeads ? bytes : std::string_view(files.heads));
    r.s.registry.slot_unit[7] = -kBinaryHeadUnit;  // HEAD(BINARY)
  }
  r.open_text(kMainUnit, "range.dat", "1 1 2 2\n");  // the step range of a CBF built from a transient model
}

}  // namespace

const ModelState& small_model_state() { return model(false); }

const partrack::CellFlowSet& small_model_first_step() {
  static const partrack::CellFlowSet* f = [] {
    const ModelState& m = model(false);
    PartrackRig r;
    partrack::FlowData d;
    open_flow_files(r, d, m, FlowFile::Budget, small_model_files().budget_compact, small_model_files());
    auto* step = new partrack::CellFlowSet;
    if (run_reader([&] { partrack::hqdata(r.s, d, m.g, m.t, *step, partrack::kCbfNone, "", kMainUnit); }) != 0)
      std::abort();
    return step;
  }();
  return *f;
}

void run_flow_data(FlowFile which, std::string_view bytes, const FlowRunChoice& c) {
  const SmallModelFiles& files = c.cross_section ? cross_section_files() : small_model_files();
  // A copy, because the shared model must stay unchanged for later runs when LAYCON is overwritten
  // below.
  ModelState m = model(c.cross_section);
  if (c.all_layers_heads) m.g.LAYCON.assign(m.g.LAYCON.size(), 3);
  PartrackRig r;
  partrack::FlowData d;
  d.irchtp = c.irchtp;
  d.ievttp = c.ievttp;
  open_flow_files(r, d, m, which, bytes, files);
  std::string cbf_name;
  int32_t mode = partrack::kCbfBuild;
  if (which == FlowFile::Cbf) {
    cbf_name = put_file("model.cbf", bytes);
    mode = partrack::kCbfReuse;
  } else {
    // Removes a CBF left by an earlier run, so that the build starts without one.
    cbf_name = fresh_path("model.cbf");
  }
  partrack::CellFlowSet f;
  run_reader([&] {
    partrack::hqdata(r.s, d, m.g, m.t, f, mode, cbf_name, kMainUnit, c.ref_kper, c.ref_kstp);
    int32_t first = 0, last = 0;
    partrack::CbfStep step;
    // This call has to come first: it supplies the first and last step that bound the loop.
    partrack::readhq(r.s.io, d.cbf, f, m.t, 0, partrack::kReadhqRange, step, first, last);
    // At most 16 steps are read back, so a fuzzed CBF that claims a huge range cannot make the run
    // endless: 1 to 1000 stops after step 16.
    for (int32_t n = first; n <= last && n - first < 16; ++n)
      partrack::readhq(r.s.io, d.cbf, f, m.t, n, partrack::kReadhqCumulativeStep, step, first, last);
  });
}

}  // namespace fuzz
