// Reading back the endpoint, pathline and time-series files in any of their three forms: the form
// is recognised from the first bytes (the text header or an 80-character banner), the kind of
// file from the length of the first text record or, for binary files, from which record layout
// the first records and the file size fit. The layouts are those the writers use (writep, writpl,
// writts); node numbers and cells are both filled, whichever of the two the form holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/units.h"

namespace partrack {

enum class OutputKind { None, Endpoint, Pathline, TimeSeries };

// "endpoint", "pathline", "time-series" (and "none").
std::string_view output_kind_name(OutputKind kind);

struct OutputHeader {
  int32_t form = 0;     // kFormFull, kFormCompact or kFormBinary
  std::string banner;   // without trailing blanks
  float tref = 0.0f;    // reference time
};

struct EndpointRecord {
  int32_t izone = 0, j = 0, i = 0, k = 0, node = 0;  // final zone and cell
  float x = 0, y = 0, zl = 0, t = 0;                 // final position and tracking time
  float z = 0;                                       // final elevation: full form only
  bool has_z = false;
  float x0 = 0, y0 = 0, zl0 = 0;                     // starting position
  int32_t j0 = 0, i0 = 0, k0 = 0, node0 = 0, izone0 = 0;
  int32_t kstp = 0;   // time step of release
  int32_t icode = 0;  // termination code
  float tr = 0;       // release time
};

struct PathlineRecord {
  int32_t ip = 0;                    // particle number
  float x = 0, y = 0, zl = 0, z = 0;
  float t = 0;                       // tracking time, negative at a time point
  int32_t j = 0, i = 0, k = 0, node = 0;
  int32_t kstp = 0;                  // cumulative time step
};

struct TimeSeriesRecord {
  int32_t itp = 0, ip = 0;           // time-point number, particle number
  int32_t j = 0, i = 0, k = 0, node = 0;
  float x = 0, y = 0, z = 0, zl = 0, t = 0;
  int32_t kstp = 0;
};

// Termination categories of an endpoint's termination code.
enum class Termination { Terminated, StopZone, StillMoving, Stranded, NotReleased, Unknown };
Termination termination_category(int32_t icode);

enum class ReadResult { Ok, End, Damaged };

// Reads one file from its start. Cells are checked against the grid dimensions (a node or cell
// outside NCOL x NROW x NLAY is damage, or a file of another grid). After Damaged, error() says
// what and where, without the file's name.
class OutputReader {
 public:
  OutputReader(common::UnitFile& f, int32_t ncol, int32_t nrow, int32_t nlay) : f_(f), ncol_(ncol), nrow_(nrow), nlay_(nlay) {}

  // Reads the header and recognises the form and, unless `kind` names it, the kind of file.
  // A file without records has kind None unless it was named.
  ReadResult open(OutputKind kind = OutputKind::None);

  const OutputHeader& header() const { return header_; }
  OutputKind kind() const { return kind_; }
  // Records read so far; the line number of the last record in text files is this plus one.
  int64_t records() const { return records_; }
  const std::string& error() const { return error_; }

  // The next record of the file's kind (reading another kind is a logic error).
  ReadResult next(EndpointRecord& r);
  ReadResult next(PathlineRecord& r);
  ReadResult next(TimeSeriesRecord& r);

  // Starts again at the first record.
  void rewind_records();

 private:
  ReadResult damaged(std::string what);
  // A cell (text: line, J, I, K) or node (record, node) outside the grid.
  ReadResult outside(bool node_form, int32_t j, int32_t i, int32_t k, int32_t node);
  ReadResult next_bytes(size_t n);
  ReadResult next_line(size_t columns);
  bool cell_ok(int32_t j, int32_t i, int32_t k);
  bool node_ok(int32_t node, int32_t& j, int32_t& i, int32_t& k);
  ReadResult recognise_binary(OutputKind kind);
  ReadResult recognise_text(OutputKind kind);

  common::UnitFile& f_;
  int32_t ncol_, nrow_, nlay_;
  OutputHeader header_;
  OutputKind kind_ = OutputKind::None;
  int64_t first_record_ = 0;  // byte offset of the first record
  int64_t records_ = 0;
  std::string line_;
  unsigned char bytes_[64];
  std::string error_;
};

}  // namespace partrack
