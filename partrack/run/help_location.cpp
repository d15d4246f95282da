// installed_help_folders and help_file_path.
#include "partrack/run/help_location.h"

#include <unistd.h>

#include <filesystem>

#include "common/units.h"

namespace partrack {

namespace {

// The folder of the running program, from the system's link to it.
std::filesystem::path program_folder() {
  std::string exe(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
  // readlink adds no terminator and cuts a long path silently, so a count equal to the 4096-byte
  // buffer may mean a cut path and is refused.
  if (n <= 0 || static_cast<size_t>(n) >= exe.size()) return {};
  exe.resize(static_cast<size_t>(n));
  return std::filesystem::path(exe).parent_path();
}

}  // namespace

std::vector<std::string> installed_help_folders() {
  const std::filesystem::path bin = program_folder();
  if (bin.empty()) return {};
  // The program's folder is replaced, not extended: /opt/x/bin leads to /opt/x/share/partrack.
  const std::filesystem::path share = (bin.parent_path() / "share" / "partrack").lexically_normal();
  return {bin.string() + "/", share.string() + "/"};
}

std::string help_file_path(std::string_view prefix, std::string_view name) {
  // No separator is added and no existence check made, so the prefix "help/" needs its own slash.
  if (!prefix.empty()) return std::string(prefix) + std::string(name);
  if (common::UnitTable::exists(name)) return std::string(name);
  for (const std::string& folder : installed_help_folders()) {
    std::string path = folder + std::string(name);
    if (common::UnitTable::exists(path)) return path;
  }
  return std::string(name);
}

}  // namespace partrack
