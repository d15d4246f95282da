// The one writer behind writep, writpl and writts: a record of a file's layouts (EndpointLayout,
// PathlineLayout, TimeSeriesLayout) in the file's form, its node numbers computed from its cells.
// Included by the three writers only.
#pragma once

#include "common/fortran_format.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/record_file.h"

namespace partrack {

template <class Layout>
void write_record(RecordFile& out, const typename Layout::Record& r) {
  static const fortran::Format full(Layout::kFull);
  static const fortran::Format compact(Layout::kCompact);
  out.line.clear();
  if (!holds_nodes(out.form)) {
    Layout::cell_fields(r, [&](const auto&... v) { full(out.line, v...); });
    out.write_text_record();
    return;
  }
  typename Layout::Record n = r;
  Layout::cells(n, [&](int32_t j, int32_t i, int32_t k, int32_t& node) {
    node = out.node(j, i, k);
    return true;
  });
  if (out.form == kFormBinary) {
    Layout::node_fields(n, [&](const auto&... v) { out.write_binary_record(pack_words<Layout::kBytes>(v...)); });
    return;
  }
  Layout::node_fields(n, [&](const auto&... v) { compact(out.line, v...); });
  out.write_text_record();
}

}  // namespace partrack
