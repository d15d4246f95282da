// heads and modibn: the heads of one time step, layer by layer (or one cross-section record), into
// HEAD, with the dry and no-flow cells of the layers whose heads matter made inactive for the step.
#include <algorithm>
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/flowdata/heads.h"
#include "partrack/input/listing.h"

namespace partrack {

void modibn(const std::vector<float>& head, float hdry, float hnoflo, std::vector<int32_t>& ibound, int32_t k,
            int32_t ncol, int32_t nrow) {
  const size_t layer = static_cast<size_t>(ncol) * static_cast<size_t>(nrow);
  const size_t first = layer * static_cast<size_t>(k - 1);
  // Written without a branch so that the loop runs over whole vectors of cells.
  for (size_t c = first; c < first + layer; ++c) {
    const int off = static_cast<int>(head[c] == hdry) | static_cast<int>(head[c] == hnoflo);
    ibound[c] = off ? 0 : ibound[c];
  }
}

namespace {

void copy_layer(const HeadReader& r, CellFlowSet& f, int32_t k) {
  const size_t layer = static_cast<size_t>(f.NCOL) * static_cast<size_t>(f.NROW);
  std::copy(r.values.begin(), r.values.begin() + static_cast<std::ptrdiff_t>(layer),
            f.HEAD.begin() + static_cast<std::ptrdiff_t>(layer * static_cast<size_t>(k - 1)));
}

void report_layer(common::Io& io, const HeadReader& r, int32_t k, int32_t kper, int32_t kstp) {
  std::string line = " HEADS WERE READ FOR LAYER";
  fortran::put_i(line, k, 4);
  line += ", STRESS PERIOD";
  fortran::put_i(line, kper, 4);
  line += " TIME STEP";
  fortran::put_i(line, kstp, 5);
  listing_line(io, r.iout, line);
}

}  // namespace

void heads(common::Io& io, HeadReader& r, CellFlowSet& f, const std::vector<int32_t>& laycon, int32_t kper,
           int32_t kstp) {
  std::fill(f.HEAD.begin(), f.HEAD.end(), 0.0f);
  if (r.binary_unit != 0 && r.text_unit != 0) {
    listing_line(io, r.iout, "CANNOT SPECIFIY BOTH FORMATTED AND UNFORMATTED HEAD FILES. STOP");
    common::stop(common::kExitError);
  }
  if (r.binary_unit == 0 && r.text_unit == 0) return;
  const int32_t unit = r.binary_unit != 0 ? -r.binary_unit : r.text_unit;
  const int32_t ncol = f.NCOL, nrow = f.NROW, nlay = f.NLAY;
  listing_line(io, r.iout, "");
  listing_line(io, r.iout, " ---------------");
  const bool xsection = nrow == 1 && hedfmt(io, r, unit);

  HeadRecord rec;
  bool eof = false;
  if (xsection) {
    // One record holds every layer: its "rows" are the layers. hedfmt has rewound the file, so
    // the record of this step is looked for (taking the next record would give every step the
    // heads of the first).
    for (;;) {
      getlay(io, r, unit, "HEAD", ncol, nlay, rec, eof);
      if (eof || (rec.kper == kper && rec.kstp == kstp)) break;
    }
    if (!eof) {
      std::copy(r.values.begin(), r.values.end(), f.HEAD.begin());
      for (int32_t k = 1; k <= nlay; ++k)
        if (laycon[static_cast<size_t>(k - 1)] >= 1) modibn(f.HEAD, r.hdry, r.hnoflo, f.IBOUND, k, ncol, nrow);
    }
    listing_line(io, r.iout, "HEADS HAVE BEEN READ");
    return;
  }

  // The layers wanted, in increasing order.
  int32_t wanted = 0, taken = 0;
  auto next_wanted = [&](int32_t after) {
    for (int32_t k = after + 1; k <= nlay; ++k)
      if (laycon[static_cast<size_t>(k - 1)] != 0) return k;
    return 0;
  };
  if (!r.all_layers) {
    wanted = next_wanted(0);
    if (wanted == 0) {
      listing_line(io, r.iout, "HEADS HAVE BEEN READ");
      return;
    }
  }
  for (;;) {
    getlay(io, r, unit, "HEAD", ncol, nrow, rec, eof);
    if (eof) break;
    if (rec.kper != kper || rec.kstp != kstp) continue;
    int32_t k = wanted;
    if (r.all_layers) {
      if (rec.ilay < 1 || rec.ilay > nlay) continue;
      k = rec.ilay;
    } else if (rec.ilay != wanted) {
      continue;
    }
    report_layer(io, r, k, kper, kstp);
    copy_layer(r, f, k);
    if (laycon[static_cast<size_t>(k - 1)] >= 1) modibn(f.HEAD, r.hdry, r.hnoflo, f.IBOUND, k, ncol, nrow);
    if (r.all_layers) {
      if (++taken == nlay) break;
    } else {
      wanted = next_wanted(wanted);
      if (wanted == 0) break;
    }
  }
  listing_line(io, r.iout, "HEADS HAVE BEEN READ");
}

}  // namespace partrack
