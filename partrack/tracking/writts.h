// writts: one time-series record (a particle's position at a time point) in the full (100
// columns), compact (93 columns) or binary (36 bytes) form.
#pragma once

#include <concepts>
#include <type_traits>

#include "partrack/model/output_records.h"
#include "partrack/tracking/record_file.h"

namespace partrack {

// The record layouts of the text forms.
inline constexpr const char* kTimeSeriesFull = "(I4,1X,I7,3(1X,I4),1X,1P,E12.5,4(1X,E12.5),1X,I7)";
inline constexpr const char* kTimeSeriesCompact = "(I4,2(1X,I7),1X,1P,E12.5,4(1X,E12.5),1X,I7)";

// The time-series file's record layouts, one list of fields per form in file order, for writts
// and the readers: the full form's (the cell) and the compact and binary forms' (the node
// number), each handed to `f` as one argument list; `cells` hands over the cell with its node.
struct TimeSeriesLayout {
  using Record = TimeSeriesRecord;
  static constexpr const char* kFull = kTimeSeriesFull;
  static constexpr const char* kCompact = kTimeSeriesCompact;
  static constexpr size_t kBytes = kTimeSeriesBytes;
  // The text forms compiled with the program, for the writer.
  static constexpr fortran::fixed::Layout kFullFields = fortran::fixed::compile(kFull);
  static constexpr fortran::fixed::Layout kCompactFields = fortran::fixed::compile(kCompact);
  static_assert(kFullFields.length == 100 && kCompactFields.length == 93);
  template <class R, class F>
    requires std::same_as<std::remove_const_t<R>, Record>
  static decltype(auto) cell_fields(R& r, F&& f) {
    return f(r.itp, r.ip, r.j, r.i, r.k, r.x, r.y, r.z, r.zl, r.t, r.kstp);
  }
  template <class R, class F>
    requires std::same_as<std::remove_const_t<R>, Record>
  static decltype(auto) node_fields(R& r, F&& f) {
    return f(r.itp, r.ip, r.node, r.x, r.y, r.z, r.zl, r.t, r.kstp);
  }
  template <class F>
  static bool cells(Record& r, F&& f) {
    return f(r.j, r.i, r.k, r.node);
  }
};

// Writes `r` as one record of `out`'s form: time-point number, particle number, cell, position
// (x, y, z, local z), time and cumulative time step. The node number of the compact and binary
// forms is computed from the cell (r.node is not read).
void writts(RecordFile& out, const TimeSeriesRecord& r);

}  // namespace partrack
