// writep: one endpoint record (a particle's start and end) in the full (167 columns), compact
// (138 columns) or binary (56 bytes) form.
#pragma once

#include <concepts>
#include <type_traits>

#include "partrack/model/output_records.h"
#include "partrack/tracking/record_file.h"

namespace partrack {

// The record layouts of the text forms.
inline constexpr const char* kEndpointFull =
    "(I3,3(1X,I4),1X,1P,E12.5,7(1X,E12.5),3(1X,I4),1X,I3,1X,I5,1X,I6,1X,E12.5)";
inline constexpr const char* kEndpointCompact = "(I3,1X,I6,1X,1P,E12.5,6(1X,E12.5),1X,I6,1X,I3,1X,I5,1X,I6,1X,E12.5)";

// The endpoint file's record layouts, one list of fields per form in file order, for writep and
// the readers: the full form's (cells and z) and the compact and binary forms' (node numbers, no
// z), each handed to `f` as one argument list; `cells` hands over each cell with its node number.
struct EndpointLayout {
  using Record = EndpointRecord;
  static constexpr const char* kFull = kEndpointFull;
  static constexpr const char* kCompact = kEndpointCompact;
  static constexpr size_t kBytes = kEndpointBytes;
  // The text forms compiled with the program, for the writer.
  static constexpr fortran::fixed::Layout kFullFields = fortran::fixed::compile(kFull);
  static constexpr fortran::fixed::Layout kCompactFields = fortran::fixed::compile(kCompact);
  static_assert(kFullFields.length == 167 && kCompactFields.length == 138);
  template <class R, class F>
    requires std::same_as<std::remove_const_t<R>, Record>
  static decltype(auto) cell_fields(R& r, F&& f) {
    return f(r.izone, r.j, r.i, r.k, r.x, r.y, r.z, r.zl, r.t, r.x0, r.y0, r.zl0, r.j0, r.i0, r.k0, r.izone0, r.kstp,
             r.icode, r.tr);
  }
  template <class R, class F>
    requires std::same_as<std::remove_const_t<R>, Record>
  static decltype(auto) node_fields(R& r, F&& f) {
    return f(r.izone, r.node, r.x, r.y, r.zl, r.t, r.x0, r.y0, r.zl0, r.node0, r.izone0, r.kstp, r.icode, r.tr);
  }
  template <class F>
  static bool cells(Record& r, F&& f) {
    return f(r.j, r.i, r.k, r.node) && f(r.j0, r.i0, r.k0, r.node0);
  }
};

// Writes `r` as one record of `out`'s form: final zone, cell, position (x, y, local z, z) and
// tracking time; starting position, cell and zone; time step of release, termination code and
// release time. The node numbers of the compact and binary forms are computed from the cells
// (r.node, r.node0 and r.has_z are not read); the compact and binary forms hold no z.
void writep(RecordFile& out, const EndpointRecord& r);

}  // namespace partrack
