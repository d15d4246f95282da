// rdbudg: one flow-package term of the requested time step into a full cell array, whatever form
// the term is stored in (full array, list, layer-indicator array or layer-1 array).
#include <algorithm>
#include <string>

#include "common/budget_layout.h"
#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "partrack/flowdata/budget.h"
#include "partrack/flowdata/budget_data.h"
#include "partrack/input/listing.h"

namespace partrack {

// Headers are taken from rdbdnm until it yields neither the end marker nor the early marker, and
// an early term's data are passed over before the next header is read. The method of the accepted
// term then decides how its values reach buff, which is sized for the whole grid with the layers
// one after another. The result refers to term.name, so it changes when the caller reuses term.
const std::string& rdbudg(common::Io& io, BudgetReader& r, std::vector<float>& buff, int32_t ncol, int32_t nrow,
                          int32_t nlay, int32_t kper, int32_t kstp, BudgetTerm& term) {
  for (;;) {
    rdbdnm(io, r, kper, kstp, nlay, nrow, ncol, term);
    if (term.name == kEndData) {
      std::string line;
      fortran::put_free(line, std::string_view(" Premature end of file reading budget data"));
      listing_line(io, r.iout, line);
      line.clear();
      fortran::put_free(line, std::string_view(" Trying to read data for (Period, Step)"));
      fortran::put_free(line, static_cast<int64_t>(kper));
      fortran::put_free(line, static_cast<int64_t>(kstp));
      listing_line(io, r.iout, line);
      common::stop(common::kExitError);
    }
    if (term.name == kEarlyData) {
      skip_term_data(io, r, term, ncol, nrow, nlay);
      continue;
    }
    break;
  }
  const size_t layer = static_cast<size_t>(ncol) * static_cast<size_t>(nrow);
  const size_t ncell = layer * static_cast<size_t>(nlay);
  if (term.method == common::kMethodArray || term.method == common::kMethodCompactArray) {
    buff.resize(ncell);  // every value is read: nothing to clear
    read_floats(io, r, buff.data(), ncell);
    return term.name;
  }
  // The remaining forms can leave cells without a value, and the list form adds to what is there,
  // so the old contents must go first.
  buff.assign(ncell, 0.0f);
  switch (term.method) {
    case common::kMethodList:
    case common::kMethodValueList: {
      ListEntryReader list(io, r, term);
      int32_t node;
      const float* v;
      while (list.next(node, v)) {
        check_node(io, r, term, node, ncell);
        // Entries naming the same cell add up: -5 and -3 leave -8.
        buff[static_cast<size_t>(node - 1)] += v[0];
      }
      break;
    }
    case common::kMethodLayer1Array:
      read_floats(io, r, buff.data(), layer);
      break;
    default: {  // method 3, and every code the layout does not know
      r.layers.resize(layer);
      r.values.resize(layer);
      read_ints(io, r, r.layers.data(), layer);
      read_floats(io, r, r.values.data(), layer);
      for (size_t c = 0; c < layer; ++c) {
        const int32_t k = r.layers[c];
        check_layer(io, r, term, k, nlay);
        // Layers count from 1: with 50 cells per layer, c = 7 and k = 3 give index 7 + 50 * 2 =
        // 107. The cell's other layers keep 0.
        buff[c + layer * static_cast<size_t>(k - 1)] = r.values[c];
      }
      break;
    }
  }
  return term.name;
}

}  // namespace partrack
