// Reading back the endpoint, pathline and time-series files in any of their three forms: the form
// is recognised from the first bytes (the text header or an 80-character banner), the kind of
// file from the length of the first text record or, for binary files, from which record layout
// the first records and the file size fit. The layouts are those the writers use (writep, writpl,
// writts) and their records (EndpointRecord, ...); node numbers and cells are both filled,
// whichever of the two the form holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/units.h"
#include "partrack/model/output_records.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

enum class OutputKind { None, Endpoint, Pathline, TimeSeries };

// "endpoint", "pathline", "time-series" (and "none").
std::string_view output_kind_name(OutputKind kind);

struct OutputHeader {
  int32_t form = 0;     // kFormFull, kFormCompact or kFormBinary
  std::string banner;   // without trailing blanks
  float tref = 0.0f;    // reference time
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
  bool cell_ok(int32_t j, int32_t i, int32_t k) const;
  bool node_ok(int32_t node, int32_t& j, int32_t& i, int32_t& k) const;
  ReadResult recognise_binary(OutputKind kind);
  ReadResult recognise_text(OutputKind kind);
  // One record of the layout's kind (EndpointLayout, ...), read and checked.
  template <class Layout>
  ReadResult next_record(typename Layout::Record& r);
  // Whether the first `count` records after the header read as plausible records of the layout's
  // kind (`fit`); Damaged when they cannot be read.
  template <class Layout>
  ReadResult binary_fits(int64_t count, bool& fit);

  common::UnitFile& f_;
  int32_t ncol_, nrow_, nlay_;
  OutputHeader header_;
  OutputKind kind_ = OutputKind::None;
  int64_t first_record_ = 0;  // byte offset of the first record
  int64_t records_ = 0;
  std::string line_;
  unsigned char bytes_[std::max({kEndpointBytes, kPathlineBytes, kTimeSeriesBytes})];  // one binary record
  std::string error_;
};

}  // namespace partrack
