// filhdr: header of the output files.
#include "partrack/tracking/filhdr.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/fortran_format.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

// Starts an output file over with one header record: the binary form packs fixed-width fields into
// a byte buffer, while every other form code builds a text line.
void filhdr(common::Io& io, int32_t iunit, std::string_view banner, int32_t iform, float tref) {
  common::UnitFile& f = io.units.at(iunit);
  f.rewind();
  if (iform == kFormBinary) {
    char text[kBannerBytes];
    std::fill(std::begin(text), std::end(text), ' ');
    // A banner longer than the buffer is cut; a shorter one keeps the blanks filled in above.
    std::copy_n(banner.data(), std::min(banner.size(), sizeof text), text);
    BinaryRecord<kBinaryHeaderBytes> rec;
    std::memcpy(rec.b, text, sizeof text);
    rec.n = sizeof text;
    rec.word(tref);
    f.write_bytes(rec.b, rec.n);
    return;
  }
  // An empty or all-blank banner gives npos, and no banner text is appended.
  const size_t len = banner.find_last_not_of(' ');
  std::string line(kHeaderStart);
  if (len != std::string_view::npos) line.append(banner.substr(0, len + 1));
  line += iform == kFormCompact ? kCompactMark : std::string_view(" ");
  line += kTrefStart;
  fortran::put_e(line, tref, kTrefWidth, kTrefDecimals);
  line += kHeaderEnd;
  f.write_line(line);
}

}  // namespace partrack
