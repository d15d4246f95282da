// first_command_argument and read_search_path.
#include "partrack/run/command_line.h"

#include "partrack/model/defaults.h"

namespace partrack {

std::string first_command_argument(std::string_view tail) {
  std::string t(tail.substr(0, 80));
  t.resize(80, ' ');
  size_t blank = t.find(' ');
  if (blank == std::string::npos || blank == 0) return {};
  return t.substr(0, blank);
}

void read_search_path(common::Io& io, int32_t unit, std::string& path) {
  path.clear();
  if (!io.units.open(unit, kSearchPathFile, common::OpenStatus::Old, common::Form::Text)) return;
  if (io.units.at(unit).read_line(path, kSearchPathLength) != common::IoStatus::Ok) path.clear();
  io.units.close(unit);
}

}  // namespace partrack
