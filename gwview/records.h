// The records of one endpoint, pathline or time-series file, read once (recognised, checked
// against the grid as they come) into a scratch store of fixed-size records that pictures and
// exports then read as often as they need: in file order, or pathlines grouped by particle. The
// grouping holds at most kGroupPoints points in memory at a time, whatever the file's size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/io.h"
#include "gwview/model.h"
#include "gwview/output_file.h"
#include "partrack/tracking/read_output.h"

namespace gwview {

using partrack::EndpointRecord;
using partrack::OutputKind;
using partrack::PathlineRecord;
using partrack::TimeSeriesRecord;

inline constexpr size_t kGroupPoints = size_t{1} << 18;

struct RecordSummary {
  OutputKind kind = OutputKind::None;
  int32_t form = 0;
  int64_t count = 0;               // records
  double tmin = 0, tmax = 0;       // of |time| (endpoints: final tracking time)
  double zmin = 0, zmax = 0;       // elevations (endpoints: from local z)
  int32_t max_particle = 0;        // pathline and time-series files
  int64_t particles = 0;           // distinct particles (pathlines)
  bool grouped = true;             // pathlines: each particle's points together, particles ascending
  std::vector<uint32_t> points_of; // pathlines: points per particle number
};

// The real values a store holds: as the file holds them, or (pictures) a binary file's values
// rounded to the six significant digits the text forms write, so that the full, compact and
// binary files of one run draw the very same picture. Exports keep the binary values whole.
enum class Values { AsWritten, TextDigits };

// `v` as the text forms write it (E12.5 after 1P: six significant digits) and read it back.
float text_digits(float v);

class RecordStore {
 public:
  // Opens, recognises and reads `path` (the kind named, or recognised when None); stops with a
  // message naming the file on damage or on records that do not fit the model's grid.
  RecordStore(common::Io& io, const ViewModel& m, const std::string& path, OutputKind kind,
              Values values = Values::AsWritten, int store_unit = kStoreUnit);

  // The most points grouping holds in memory at a time (tests make it small).
  void set_group_points(size_t n) { group_points_ = n; }
  ~RecordStore();
  RecordStore(const RecordStore&) = delete;
  RecordStore& operator=(const RecordStore&) = delete;

  const RecordSummary& summary() const { return sum_; }
  OutputKind kind() const { return sum_.kind; }
  const std::string& path() const { return path_; }

  // Every record in file order.
  void each(const std::function<void(const EndpointRecord&)>& f) const;
  void each(const std::function<void(const PathlineRecord&)>& f) const;
  void each(const std::function<void(const TimeSeriesRecord&)>& f) const;

  // Pathlines by particle, ascending particle number, each particle's points in file order:
  // point(record, first) for each point (first: the particle's first point), end(last record)
  // after a particle's last point.
  void each_path(const std::function<void(const PathlineRecord&, bool first)>& point,
                 const std::function<void(const PathlineRecord& last)>& end) const;

 private:
  template <class Rec>
  void read_all(partrack::OutputReader& rd);
  template <class Rec>
  void each_raw(const std::function<void(const Rec&)>& f) const;
  void put(const void* rec, size_t n);
  void flush_store();

  common::Io& io_;
  const ViewModel& m_;
  std::string path_;
  RecordSummary sum_;
  int store_unit_;
  bool round_ = false;
  size_t group_points_ = kGroupPoints;
  size_t record_bytes_ = 0;
  std::vector<unsigned char> buf_;
};

}  // namespace gwview
