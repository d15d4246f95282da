// Loading the grid, IBOUND and zones through partrack's readers.
#include "gwview/model.h"

#include <deque>

#include "common/stop.h"
#include "gwview/fail.h"
#include "gwview/output_file.h"
#include "partrack/flowdata/dis.h"
#include "partrack/rundef/main_data.h"
#include "partrack/tracking/zcalc.h"

namespace gwview {

namespace {

// The console the readers write to (their listing goes there too): keeps the last lines, for the
// message of a reader that stops, and notes the unit lines of the discretization file.
class ReaderConsole final : public common::Console {
 public:
  explicit ReaderConsole(ViewModel& m) : m_(m) {}
  bool read_line(std::string& line) override {
    line.clear();
    return false;
  }
  void write_out(std::string_view text) override {
    for (char c : text) {
      if (c != '\n') {
        pending_.push_back(c);
        continue;
      }
      take(pending_);
      pending_.clear();
    }
  }
  void write_err(std::string_view text) override { write_out(text); }

  // The last few lines that say something, for the message of a stop.
  std::vector<std::string> last_lines(size_t n) {
    if (!pending_.empty()) take(pending_);
    pending_.clear();
    std::vector<std::string> out;
    for (auto it = lines_.rbegin(); it != lines_.rend() && out.size() < n; ++it) out.insert(out.begin(), *it);
    return out;
  }

 private:
  void take(const std::string& line) {
    const size_t a = line.find_first_not_of(' ');
    if (a == std::string::npos || line.find_first_not_of("- ") == std::string::npos) return;  // blank, rules
    std::string l = line.substr(a, line.find_last_not_of(' ') - a + 1);
    unit_line(l);
    lines_.push_back(std::move(l));
    if (lines_.size() > 8) lines_.pop_front();
  }
  void unit_line(const std::string& l) {
    static const std::pair<const char*, const char*> kUnits[] = {
        {"MODEL LENGTH UNIT IS FEET", "ft"},        {"MODEL LENGTH UNIT IS METERS", "m"},
        {"MODEL LENGTH UNIT IS CENTIMETERS", "cm"}, {"MODEL TIME UNIT IS SECONDS", "seconds"},
        {"MODEL TIME UNIT IS MINUTES", "minutes"},  {"MODEL TIME UNIT IS HOURS", "hours"},
        {"MODEL TIME UNIT IS DAYS", "days"},        {"MODEL TIME UNIT IS YEARS", "years"}};
    for (const auto& [text, unit] : kUnits) {
      if (l != text) continue;
      (l.find("LENGTH") != std::string::npos ? m_.length_unit : m_.time_unit) = unit;
    }
  }

  ViewModel& m_;
  std::string pending_;
  std::deque<std::string> lines_;
};

// Runs a partrack reader; when it stops, its message goes out under a line naming the file.
template <class F>
void run_reader(common::Io& io, ReaderConsole& con, const char* what, const std::string& name, F&& f) {
  try {
    f();
  } catch (const common::RunStopped&) {
    // The message is the last line, or the last two when the first of them introduces the second
    // (an error naming the file or the line that follows); earlier lines are the listing's.
    std::vector<std::string> last = con.last_lines(2);
    if (last.size() == 2 && last[0].find("ERROR") == std::string::npos && last[0].find(':') == std::string::npos)
      last.erase(last.begin());
    fail(io, "cannot read the " + std::string(what) + " '" + name + "':", last);
  }
}

}  // namespace

double ViewModel::elevation(int32_t j, int32_t i, int32_t k, float zl) const {
  const size_t c = grid.cell(j, i, k);
  return partrack::zcalc_elevation(zl, j, i, k, grid.TOPELEV[c], grid);
}

void load_model(common::Io& io, const std::string& dis, const std::string& main, ViewModel& m) {
  ReaderConsole rcon(m);
  common::Io rio{rcon, io.units};
  // Listing unit 0: the readers' listing lines go to their console.
  constexpr int32_t kNoListing = 0;
  open_input(io, kDisUnit, dis, "discretization file");
  std::vector<int32_t> laycbd;
  run_reader(io, rcon, "discretization file", dis,
             [&] { partrack::read_dis(rio, kDisUnit, kNoListing, m.grid, m.steps, laycbd); });
  io.units.close(kDisUnit);
  m.grid.LAYCON.assign(static_cast<size_t>(m.grid.NLAY), 0);
  if (main.empty()) return;

  open_input(io, kMainUnit, main, "main data file");
  partrack::Session s{rio, {}, {}, {}, {}};
  s.registry.listing_unit = kNoListing;
  run_reader(io, rcon, "main data file", main, [&] {
    partrack::MainDataRecord1 rec1;
    partrack::read_main_record1(s, kMainUnit, rec1);
    partrack::MainDataOptions opt;
    partrack::read_main_options(s, kMainUnit, m.grid.NROW, opt);
    std::vector<int32_t> laycon_read;
    partrack::read_laycon(s, kMainUnit, m.grid, laycon_read);
    partrack::read_ibound(s, kMainUnit, opt.xsection, laycon_read, m.grid, m.zone);
  });
  io.units.close(kMainUnit);
}

}  // namespace gwview
