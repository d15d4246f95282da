// The partrack run state of the fuzz targets, the small model read through the real readers, and
// the whole-program run.
#include "fuzz/partrack_rig.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "partrack/flowdata/dis.h"
#include "partrack/model/defaults.h"
#include "partrack/run/entry.h"

namespace fuzz {

// The names are bare, so they are found in the working folder, where run_partrack writes the four
// input files under these same names. model.cbf and model.end are not written beforehand.
const std::string_view kNameFile =
    "@ the small model\n"
    "LIST 97 out.lst\n"
    "DIS 10 model.dis\n"
    "BUDGET 20 model.cbc\n"
    "HEAD(BINARY) 30 model.hds\n"
    "MAIN 40 model.dat\n"
    "CBF 50 model.cbf\n"
    "ENDPOINT 51 model.end\n";

std::string batch_response(std::string_view name_file) {
  return "@[" + std::string(partrack::kBanner) + " BATCH]\n* ENTER THE NAME FILE:\n@RESPONSE: HELP LABEL = 4.2.1\n" +
         std::string(name_file) + "\n";
}

// The listing path is cleared first so that it can be opened as a new file. The working folder
// changes for the whole process. A failure here is one of the setup, not of the input, and aborts.
PartrackRig::PartrackRig() : listing_path(fresh_path("summary.pth")) {
  if (!units.open(kListingUnit, listing_path, common::OpenStatus::New, common::Form::Text)) std::abort();
  if (chdir(scratch_dir().c_str()) != 0) std::abort();  // names in the files are found there
}

// Flushed first, because show_run is given the listing by its path and reads what is on disk.
PartrackRig::~PartrackRig() {
  units.flush_all();
  show_run(con.out(), {listing_path});
}

// The file is written before the open, which expects an existing one.
void PartrackRig::open_text(int32_t unit, std::string_view name, std::string_view bytes) {
  if (!units.open(unit, put_file(name, bytes), common::OpenStatus::Old, common::Form::Text)) std::abort();
}

void PartrackRig::open_stream(int32_t unit, std::string_view name, std::string_view bytes) {
  if (!units.open(unit, put_file(name, bytes), common::OpenStatus::Old, common::Form::Stream)) std::abort();
}

// Both files are read in sequence from their units, so each call starts where the one before
// stopped and the order cannot change. A stop inside a reader passes through to the caller, which
// wraps this in run_reader.
void read_model(PartrackRig& r, ModelState& m, std::string_view dis, std::string_view main) {
  r.open_text(kDisUnit, "model.dis", dis);
  r.open_text(kMainUnit, "model.dat", main);
  r.s.registry.main_unit = kMainUnit;
  partrack::read_dis(r.s.io, kDisUnit, kListingUnit, m.g, m.t, m.laycbd);
  partrack::read_main_record1(r.s, kMainUnit, m.rec1);
  // HDRY comes from the main data file, so the grid gets it only after record 1 is read.
  m.g.HDRY = m.rec1.HDRY;
  partrack::list_grid_size(r.s, m.g);
  partrack::check_stress_periods(r.s, m.t);
  // Records 2 to 6 in the order the run definition reads them.
  std::vector<int32_t> laycon_read;
  partrack::read_main_options(r.s, kMainUnit, m.g.NROW, m.opt);
  partrack::read_laycon(r.s, kMainUnit, m.g, laycon_read);
  partrack::read_ibound(r.s, kMainUnit, m.opt.xsection, laycon_read, m.g, m.zone);
  partrack::read_porosity(r.s, kMainUnit, m.g);
  // Only a transient model has this record.
  if (m.t.STEADY == 0) partrack::read_tstart(r.s, kMainUnit, m.t);
}

namespace {

// The run's folder inside the scratch folder, and the help files beside it.
const std::string& run_folder() {
  // Runs once per process: the help files are copied on first use, and the string is kept until
  // exit.
  static const std::string* dir = [] {
    const std::string help = scratch_dir() + "/help";
    std::filesystem::create_directory(help);
    for (const char* h : {"vtrak.hlp", "vtrak.shp"})
      std::filesystem::copy_file(std::string(GWT_SOURCE_DIR) + "/partrack/help/" + h, help + "/" + h,
                                 std::filesystem::copy_options::overwrite_existing);
    return new std::string(scratch_dir() + "/run");
  }();
  return *dir;
}

}  // namespace

void run_partrack(std::string_view command_tail, std::string console_input, std::initializer_list<NamedFile> files) {
  const std::string& dir = run_folder();
  std::error_code ec;
  // Errors are ignored. The previous run's working folder is deleted here, so the chdir below is
  // needed on every call.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directory(dir);
  if (chdir(dir.c_str()) != 0) std::abort();
  const SmallModelFiles& f = small_model_files();
  // Kept in a local because NamedFile holds only views.
  const std::string rsp = batch_response("model.nam");
  for (NamedFile n : {NamedFile{"model.dis", f.dis}, NamedFile{"model.dat", f.main}, NamedFile{"model.cbc", f.budget_compact},
                      NamedFile{"model.hds", f.heads}, NamedFile{"model.nam", kNameFile}, NamedFile{"run.rsp", rsp}})
    put_file("run/" + std::string(n.name), n.bytes);
  // Written last, so that the fuzzed file replaces the default of the same name.
  for (NamedFile n : files) put_file("run/" + std::string(n.name), n.bytes);

  FuzzConsole con(std::move(console_input));
  partrack::partrack_main(con, command_tail);
  // Shown before the check, which may abort.
  show_run(con.out(), {"out.lst", "summary.pth"});
  con.check_last_defence("partrack");
}

}  // namespace fuzz
