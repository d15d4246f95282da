// An output file that appears under its name only when it is complete: it is written under a
// temporary name in the same folder and renamed over the target by commit(). A run that stops
// before (an error, a damaged input) leaves the target as it was and removes the temporary file.
#pragma once

#include <string>

#include "common/io.h"

namespace gwview {

// Units of the files gwview opens.
inline constexpr int kDisUnit = 10, kMainUnit = 11, kRecordsUnit = 12, kEndpointsUnit = 13, kResultsUnit = 14,
                     kMeasuredUnit = 15, kSimulatedUnit = 16, kOutputUnit = 20, kStoreUnit = 30, kStoreUnit2 = 31;

// Opens the existing text file `name` (the `what` of the messages) on `unit`; stops with a
// message when that fails.
void open_input(common::Io& io, int unit, const std::string& name, const char* what);

class OutputFile {
 public:
  // Opens the temporary file on kOutputUnit; stops with a message when that fails.
  OutputFile(common::Io& io, const std::string& target);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  common::UnitFile& file();
  const std::string& target() const { return target_; }
  common::Io& io() const { return io_; }
  // Closes the file and renames it to the target; stops with a message when that fails.
  void commit();

 private:
  common::Io& io_;
  std::string target_, temp_;
  bool done_ = false;
};

}  // namespace gwview
