// The small model: its recipe for the fixture flow model, the main data file that goes with it,
// and its heads rewritten as a text head file and as cross-sections.
#include "fuzz/small_model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/flowmodel/flow_model.h"

namespace fuzz {

namespace {

// Builds each model by having the fixture flow model write it to scratch files, reading those into
// strings and deriving the other forms from them. generate writes the model twice, with full and
// with compact budgets, and parses the binary heads once into HeadRecords, from which the text and
// cross-section forms are made, so all head forms carry the same values. The recipe also shapes
// the main data file, which keeps its arrays in step with the grid. The two public functions each
// keep one generated set for the life of the process.
flowmodel::ModelRecipe recipe(int32_t nrow, bool compact) {
  flowmodel::ModelRecipe m;
  m.ncol = 4;
  m.nrow = nrow;
  m.nlay = 2;
  m.recharge = 0.0005;
  m.ghb = true;
  m.ghb_stage = 45.0;
  // The inactive cell and the first well follow nrow, so they stay inside the grid when the model
  // is cut to one row.
  m.inactive = {{{4, nrow, 2}}};
  m.compact = compact;
  const std::vector<flowmodel::Well> wells = {{3, nrow, 2, -300.0, 0}, {4, 1, 1, 50.0, 2}};
  m.periods = {flowmodel::StressPeriod{1.0, 1, 1.0, true, wells}, flowmodel::StressPeriod{10.0, 2, 1.5, false, wells}};
  return m;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Record 1 (MAXSIZ, HNOFLO, HDRY, particles, IRCHTP, IEVTTP), options, LAYCON, IBOUND per layer,
// porosity per layer, TSTART.
std::string main_data(const flowmodel::ModelRecipe& m) {
  const std::vector<int32_t> ib = flowmodel::ibound(m);
  std::string t = "0 1e30 -1e30 100 1 0\nCOMPACT\n1 0\n";
  // Runs on through all layers without a reset: with 4 columns and 3 rows, layer 2 starts at index
  // 12.
  size_t a = 0;
  for (int32_t k = 1; k <= m.nlay; ++k) {
    t += "INTERNAL 1 (FREE) 0\n";
    for (int32_t i = 1; i <= m.nrow; ++i) {
      for (int32_t j = 1; j <= m.ncol; ++j) t += " " + std::to_string(ib[a++]);
      t += "\n";
    }
  }
  for (int32_t k = 1; k <= m.nlay; ++k) t += "CONSTANT 0.25\n";
  t += "0.0\n";
  return t;
}

struct HeadRecord {
  int32_t kstp, kper, ncol, nrow, ilay;
  float pertim, totim;
  std::vector<float> v;
};

std::vector<HeadRecord> head_records(const std::string& b) {
  std::vector<HeadRecord> recs;
  // A record starts with 44 bytes: four 4-byte values, a 16-byte label that is skipped, then ncol,
  // nrow and ilay at offset 32. A tail shorter than that ends the loop.
  for (size_t p = 0; p + 44 <= b.size();) {
    HeadRecord r;
    std::memcpy(&r.kstp, &b[p], 4);
    std::memcpy(&r.kper, &b[p + 4], 4);
    std::memcpy(&r.pertim, &b[p + 8], 4);
    std::memcpy(&r.totim, &b[p + 12], 4);
    std::memcpy(&r.ncol, &b[p + 32], 4);
    std::memcpy(&r.nrow, &b[p + 36], 4);
    std::memcpy(&r.ilay, &b[p + 40], 4);
    p += 44;
    r.v.resize(static_cast<size_t>(r.ncol) * static_cast<size_t>(r.nrow));
    std::memcpy(r.v.data(), &b[p], 4 * r.v.size());
    p += 4 * r.v.size();
    recs.push_back(std::move(r));
  }
  return recs;
}

// The header line (free format, format word last), then one line of values per row.
std::string text_heads(const std::vector<HeadRecord>& recs) {
  std::string t;
  char b[64];
  for (const HeadRecord& r : recs) {
    std::snprintf(b, sizeof b, "%d %d %g %g", r.kstp, r.kper, r.pertim, r.totim);
    t += b;
    // The format word is fixed at four values a line, which fits the recipe's 4 columns.
    t += " HEAD " + std::to_string(r.ncol) + " " + std::to_string(r.nrow) + " " + std::to_string(r.ilay) +
         " (4F12.4)\n";
    for (size_t a = 0; a < r.v.size(); ++a) {
      std::snprintf(b, sizeof b, "%12.4f", r.v[a]);
      t += b;
      if ((a + 1) % static_cast<size_t>(r.ncol) == 0) t += "\n";
    }
  }
  return t;
}

void put32(std::string& b, const void* v) { b.append(static_cast<const char*>(v), 4); }

// The layer records of each step joined into one record of every layer, layer number -1.
std::string cross_sections(const std::vector<HeadRecord>& recs, int32_t nlay) {
  std::string b;
  // Steps by nlay records, so with 2 layers and 6 records r is 0, 2 and 4; an incomplete last step
  // is left out.
  for (size_t r = 0; r + static_cast<size_t>(nlay) <= recs.size(); r += static_cast<size_t>(nlay)) {
    const HeadRecord& h = recs[r];
    // The record's row count becomes the layer count, which holds only because each layer has a
    // single row here.
    const int32_t rows = nlay, ilay = -1;
    put32(b, &h.kstp);
    put32(b, &h.kper);
    put32(b, &h.pertim);
    put32(b, &h.totim);
    // Padded to 16 bytes, so that ncol lands at offset 32 as in a layer record.
    b += "            HEAD";
    put32(b, &h.ncol);
    put32(b, &rows);
    put32(b, &ilay);
    for (int32_t k = 0; k < nlay; ++k) b.append(reinterpret_cast<const char*>(recs[r + k].v.data()), 4 * recs[r + k].v.size());
  }
  return b;
}

SmallModelFiles generate(int32_t nrow) {
  const std::string dir = scratch_dir();
  const flowmodel::Files full = flowmodel::write_model(recipe(nrow, false), dir, "small_full");
  const flowmodel::Files compact = flowmodel::write_model(recipe(nrow, true), dir, "small_compact");
  SmallModelFiles f;
  f.dis = slurp(full.dis);
  f.main = main_data(recipe(nrow, false));
  const std::string heads = slurp(full.heads);
  const std::vector<HeadRecord> recs = head_records(heads);
  f.heads = nrow == 1 ? cross_sections(recs, 2) : heads;
  f.heads_text = text_heads(recs);
  f.budget_full = slurp(full.budget);
  f.budget_compact = slurp(compact.budget);
  // The contents are in strings by now, so the files can go; the other grid size then uses the
  // same names again.
  for (const flowmodel::Files& g : {full, compact})
    for (const std::string& p : {g.dis, g.heads, g.budget}) std::remove(p.c_str());
  return f;
}

}  // namespace

const SmallModelFiles& small_model_files() {
  // Never deleted, so the returned reference stays valid even while static objects are destroyed
  // at exit.
  static const SmallModelFiles* f = new SmallModelFiles(generate(3));
  return *f;
}

const SmallModelFiles& cross_section_files() {
  static const SmallModelFiles* f = new SmallModelFiles(generate(1));
  return *f;
}

}  // namespace fuzz
