// What the partrack fuzz targets share: the state of a run for calling partrack's readers
// directly (a scripted console, the unit table with the listing file on unit 97, a Session), the
// small model read by the real readers for the targets that fuzz another file, and a whole run of
// the program in the scratch folder for the start-up files.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/units.h"
#include "fuzz/small_model.h"
#include "partrack/model/grid_model.h"
#include "partrack/rundef/main_data.h"
#include "partrack/rundef/session.h"

namespace fuzz {

inline constexpr int32_t kListingUnit = 97;
inline constexpr int32_t kDisUnit = 10;
inline constexpr int32_t kMainUnit = 40;

struct PartrackRig {
  std::string listing_path;
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  partrack::Session s{common::Io{con, units}};

  PartrackRig();
  ~PartrackRig();  // shows the run with GWT_FUZZ_SHOW
  // Writes `bytes` as the scratch file `name` and opens it on `unit`.
  void open_text(int32_t unit, std::string_view name, std::string_view bytes);
  void open_stream(int32_t unit, std::string_view name, std::string_view bytes);
};

// The grid, time steps and main data options of a model.
struct ModelState {
  partrack::GridModel g;
  partrack::TimeStepTable t;
  std::vector<int32_t> laycbd, zone;
  partrack::MainDataRecord1 rec1;
  partrack::MainDataOptions opt;
};

// The discretization file and the main data file read as a run reads them: both passes of the
// discretization file, record 1, the grid-size lines, the stress-period check and records 2 to 6.
void read_model(PartrackRig& r, ModelState& m, std::string_view dis, std::string_view main);

// A whole partrack run with `command_tail` and the console input, in a folder of its own (the
// working folder, emptied first) holding the small model's files (model.nam, run.rsp replaying it
// in batch, model.dis, model.dat, model.cbc, model.hds) and the help files in ../help/, with `files`
// (name, bytes) written over them. A run that ends on an exception the program only catches as a
// last line of defence aborts.
struct NamedFile {
  std::string_view name, bytes;
};
void run_partrack(std::string_view command_tail, std::string console_input, std::initializer_list<NamedFile> files);

// The name file of the small model's files, and a batch response file that replays it.
extern const std::string_view kNameFile;
std::string batch_response(std::string_view name_file);

}  // namespace fuzz
