// Output files written under a temporary name and renamed when complete.
#include "gwview/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "gwview/fail.h"

namespace gwview {

void open_input(common::Io& io, int unit, const std::string& name, const char* what) {
  if (!io.units.open(unit, name, common::OpenStatus::Old, common::Form::Text))
    fail(io, std::string("cannot open the ") + what + " '" + name + "': " + std::strerror(errno));
}

OutputFile::OutputFile(common::Io& io, const std::string& target) : io_(io), target_(target) {
  namespace fs = std::filesystem;
  const fs::path t(target);
  if (t.filename().empty()) fail(io, "cannot write '" + target + "': no file name");
  std::error_code ec;
  if (fs::is_directory(t, ec)) fail(io, "cannot write '" + target + "': it is a folder");
  // Beside the target, so that the rename stays within one file system.
  std::string name = ".";  // appended piece by piece: "." + a temporary trips GCC 12's false -Wrestrict
  name += t.filename().string();
  name += ".gwview-";
  name += std::to_string(getpid());
  name += ".tmp";
  temp_ = (t.parent_path() / name).string();
  if (!io.units.open(kOutputUnit, temp_, common::OpenStatus::New, common::Form::Stream))
    fail(io, "cannot write '" + target + "': " + std::strerror(errno));
}

OutputFile::~OutputFile() {
  if (done_) return;
  io_.units.close(kOutputUnit);
  std::remove(temp_.c_str());
}

common::UnitFile& OutputFile::file() { return io_.units.at(kOutputUnit); }

void OutputFile::commit() {
  io_.units.at(kOutputUnit).flush();
  io_.units.close(kOutputUnit);
  if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    std::remove(temp_.c_str());
    done_ = true;
    fail(io_, "cannot write '" + target_ + "': " + std::strerror(err));
  }
  done_ = true;
}

}  // namespace gwview
