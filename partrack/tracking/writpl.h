// writpl: one pathline record (a point a particle reached) in the full (95 columns), compact
// (88 columns) or binary (32 bytes) form, and PathlineFile, the sink that turns the tracking
// kernel's points into these records.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "common/units.h"
#include "partrack/model/output_records.h"
#include "partrack/tracking/pathline_sink.h"
#include "partrack/tracking/record_file.h"

namespace partrack {

// The record layouts of the text forms.
inline constexpr const char* kPathlineFull = "(I7,1X,1P,E12.5,4(1X,E12.5),3(1X,I4),1X,I7)";
inline constexpr const char* kPathlineCompact = "(I7,1X,1P,E12.5,4(1X,E12.5),2(1X,I7))";

// The pathline file's record layouts, one list of fields per form in file order, for writpl and
// the readers: the full form's (the cell) and the compact and binary forms' (the node number),
// each handed to `f` as one argument list; `cells` hands over the cell with its node number.
struct PathlineLayout {
  using Record = PathlineRecord;
  static constexpr const char* kFull = kPathlineFull;
  static constexpr const char* kCompact = kPathlineCompact;
  static constexpr size_t kBytes = kPathlineBytes;
  // The text forms compiled with the program, for the writer.
  static constexpr fortran::fixed::Layout kFullFields = fortran::fixed::compile(kFull);
  static constexpr fortran::fixed::Layout kCompactFields = fortran::fixed::compile(kCompact);
  static_assert(kFullFields.length == 95 && kCompactFields.length == 88);
  template <class R, class F>
    requires std::same_as<std::remove_const_t<R>, Record>
  static decltype(auto) cell_fields(R& r, F&& f) {
    return f(r.ip, r.x, r.y, r.zl, r.z, r.t, r.j, r.i, r.k, r.kstp);
  }
  template <class R, class F>
    requires std::same_as<std::remove_const_t<R>, Record>
  static decltype(auto) node_fields(R& r, F&& f) {
    return f(r.ip, r.x, r.y, r.zl, r.z, r.t, r.node, r.kstp);
  }
  template <class F>
  static bool cells(Record& r, F&& f) {
    return f(r.j, r.i, r.k, r.node);
  }
};

// Writes `r` as one record of `out`'s form: particle number, position (x, y, local z, z),
// tracking time (negative at a time point), cell and cumulative time step. The node number of the
// compact and binary forms is computed from the cell (r.node is not read).
void writpl(RecordFile& out, const PathlineRecord& r);

// The sink of a run in pathline mode: each point becomes one pathline record (writpl) on the
// pathline file, in the run's form (full, compact or binary).
class PathlineFile final : public PathlineSink {
 public:
  PathlineFile(common::UnitFile& file, int32_t form, int32_t nrow, int32_t ncol) : out_(file, form, nrow, ncol) {}
  void point(int32_t particle, float X, float Y, float ZL, float Z, float time, int32_t J, int32_t I, int32_t K,
             int32_t step) override {
    PathlineRecord r;
    r.ip = particle;
    r.x = X;
    r.y = Y;
    r.zl = ZL;
    r.z = Z;
    r.t = time;
    r.j = J;
    r.i = I;
    r.k = K;
    r.kstp = step;
    writpl(out_, r);
  }
  RecordFile& records() { return out_; }

 private:
  RecordFile out_;
};

}  // namespace partrack
