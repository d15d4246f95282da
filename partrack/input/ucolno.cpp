// ucolno: column-number headings of the array printers.
#include "partrack/input/ucolno.h"

#include <algorithm>
#include <string>

#include "common/array_input.h"

namespace partrack {

namespace {
constexpr int32_t kLineWidth = 130;
}

void ucolno(common::Io& io, int32_t nlbl1, int32_t nlbl2, int32_t nspace, int32_t nlbl, int32_t ndig, int32_t iout) {
  common::listing_line(io, iout, "");
  const int64_t nlabels = static_cast<int64_t>(nlbl2) - nlbl1 + 1;
  const int64_t per = std::max<int64_t>(nlbl, 1);
  const int64_t ntot = nspace + std::min(std::max<int64_t>(nlabels, 0), per) * ndig;
  if (ntot <= kLineWidth && nlabels > 0 && ndig > 0 && nspace >= 0) {
    std::string line;
    for (int64_t first = nlbl1; first <= nlbl2; first += per) {
      line.assign(kLineWidth, ' ');
      int64_t nbf = nspace;
      for (int64_t label = first; label <= nlbl2 && label < first + per; ++label) {
        nbf += ndig;
        // The number is right-aligned in its field. Numbers of four or more digits are written
        // whole; like three-digit ones in narrow fields, their leading digits may reach into the
        // field before.
        int64_t v = label < 0 ? -label : label;
        int64_t pos = nbf;
        do {
          if (pos >= 1) line[static_cast<size_t>(pos - 1)] = static_cast<char>('0' + v % 10);
          v /= 10;
          --pos;
        } while (v > 0);
        if (label < 0 && pos >= 1) line[static_cast<size_t>(pos - 1)] = '-';
      }
      std::string out = " ";
      out.append(line, 0, static_cast<size_t>(nbf));
      common::listing_line(io, iout, out);
    }
  }
  std::string dashes = " ";
  dashes.append(static_cast<size_t>(std::clamp<int64_t>(ntot, 0, kLineWidth)), '-');
  common::listing_line(io, iout, dashes);
}

}  // namespace partrack
