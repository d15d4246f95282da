// getlay and hedfmt: one layer record of a binary or text head file (header and values), and the
// look at the first record that tells whether the file holds whole cross-sections.
#include <stdexcept>
#include <string>

#include "common/fortran_format.h"
#include "common/layer_record.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "common/words.h"
#include "partrack/flowdata/heads.h"
#include "partrack/input/listing.h"

namespace partrack {

namespace {

constexpr size_t kHeaderLine = 133;  // 132 usable characters and the one urword reserves
// A header whose words run over several lines is continued on at most this many further lines.
constexpr int kMaxHeaderLines = 8;

[[noreturn]] void end_of_file(common::Io& io, const HeadReader& r, int32_t unit) {
  std::string line = " END-OF-FILE ON UNIT ";
  fortran::put_i(line, unit, 3);
  line += ". STOP.";
  listing_line(io, r.iout, line);
  common::stop(common::kExitError);
}

[[noreturn]] void bad_dimensions(common::Io& io, const HeadReader& r, std::string_view header) {
  listing_line(io, r.iout, "INCONSISTENT DIMENSIONS IN HEAD FILE. STOP.");
  listing_line(io, r.iout, header);
  common::stop(common::kExitError);
}

[[noreturn]] void bad_text_header(common::Io& io, const HeadReader& r, std::string_view wanted) {
  std::string line = " ERROR READING HEADER RECORD IN FORMATTED ";
  line += wanted;
  line += " FILE. STOP.";
  listing_line(io, r.iout, line);
  common::stop(common::kExitError);
}

void check_text(common::Io& io, const HeadReader& r, std::string_view text, std::string_view wanted) {
  std::string_view w = wanted;
  while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
  if (w.empty() || text.find(w) != std::string_view::npos) return;
  std::string line = " ";
  line += wanted;
  line += " FILE DOES NOT HAVE VALID HEADER RECORD. STOP.";
  listing_line(io, r.iout, line);
  common::stop(common::kExitError);
}

// The header fields as one text, for the dimension message.
std::string describe(const HeadRecord& rec) {
  std::string s;
  fortran::put_free(s, static_cast<int64_t>(rec.kstp));
  fortran::put_free(s, static_cast<int64_t>(rec.kper));
  fortran::put_free(s, rec.pertim);
  fortran::put_free(s, rec.totim);
  fortran::put_free(s, std::string_view(rec.text));
  fortran::put_free(s, static_cast<int64_t>(rec.ncol));
  fortran::put_free(s, static_cast<int64_t>(rec.nrow));
  fortran::put_free(s, static_cast<int64_t>(rec.ilay));
  return s;
}

// Binary header: false at the end of the file.
bool read_binary_header(common::Io& io, const HeadReader& r, common::UnitFile& f, HeadRecord& rec) {
  unsigned char b[common::kLayerHeaderBytes];
  size_t got = 0;
  if (f.read_bytes(b, sizeof b, &got) != common::IoStatus::Ok) {
    if (got == 0) return false;
    end_of_file(io, r, f.unit());
  }
  const common::LayerHeader h = common::decode_layer_header(b);
  rec = HeadRecord{h.kstp, h.kper, h.pertim, h.totim, std::string(h.name()), h.ncol, h.nrow, h.ilay};
  return true;
}

// The words of a text header: kstp, kper, pertim, totim, text, ncol, nrow, ilay and the format.
// When a line ends before the layer number the header goes on on the next line (up to
// kMaxHeaderLines lines in all); the format word is taken only from the line of the layer number.
// False at the end of the file before the header begins.
bool read_text_header(common::Io& io, HeadReader& r, common::UnitFile& f, std::string_view wanted, HeadRecord& rec,
                      std::string& format, std::string& header_text) {
  common::IoStatus st = f.read_line(r.line, kHeaderLine - 1);
  if (st == common::IoStatus::End) return false;
  if (st != common::IoStatus::Ok) bad_text_header(io, r, wanted);
  header_text = r.line;
  int lines = 1;
  auto prepare = [&] {
    if (r.line.size() > kHeaderLine - 1) r.line.resize(kHeaderLine - 1);
    r.line.resize(kHeaderLine, ' ');
  };
  prepare();
  int icol = 1, istart = 0, istop = 0;
  int32_t n = 0;
  float x = 0.0f;
  // Next word of the header, over continuation lines when needed; the word's text is
  // r.line[istart-1, istop).
  auto word = [&](int ncode) {
    for (;;) {
      common::urword(common::kPartrackWords, io, r.line, icol, istart, istop, ncode, n, x, -1, 0);
      if (r.line[kHeaderLine - 1] == 'E') bad_text_header(io, r, wanted);
      if (istart != static_cast<int>(kHeaderLine) || icol < static_cast<int>(kHeaderLine)) return;
      // The line is exhausted: the header goes on on the next line.
      if (++lines > kMaxHeaderLines || f.read_line(r.line, kHeaderLine - 1) != common::IoStatus::Ok)
        bad_text_header(io, r, wanted);
      prepare();
      icol = 1;
    }
  };
  word(common::kInteger);
  rec.kstp = n;
  word(common::kInteger);
  rec.kper = n;
  word(common::kReal);
  rec.pertim = x;
  word(common::kReal);
  rec.totim = x;
  word(common::kLocate);
  rec.text.assign(r.line, static_cast<size_t>(istart - 1), static_cast<size_t>(istop - istart + 1));
  word(common::kInteger);
  rec.ncol = n;
  word(common::kInteger);
  rec.nrow = n;
  word(common::kInteger);
  rec.ilay = n;
  common::urword(common::kPartrackWords, io, r.line, icol, istart, istop, common::kUpper, n, x, -1, 0);
  format.clear();
  if (istart < static_cast<int>(kHeaderLine)) format.assign(r.line, static_cast<size_t>(istart - 1), static_cast<size_t>(istop - istart + 1));
  if (format.size() > 20) format.resize(20);
  return true;
}

}  // namespace

void getlay(common::Io& io, HeadReader& r, int32_t unit, std::string_view wanted, int32_t ncol, int32_t nrow,
            HeadRecord& rec, bool& eof) {
  eof = false;
  const bool binary = unit < 0;
  common::UnitFile& f = io.units.at(binary ? -unit : unit);
  const size_t n = static_cast<size_t>(ncol) * static_cast<size_t>(nrow);
  if (binary) {
    if (!read_binary_header(io, r, f, rec)) {
      eof = true;
      return;
    }
    check_text(io, r, rec.text, wanted);
    // The values are placed by the grid's dimensions, so the record must have them.
    if (rec.ncol != ncol || rec.nrow != nrow) bad_dimensions(io, r, describe(rec));
    r.values.resize(n);
    if (f.read_bytes(r.values.data(), n * 4) != common::IoStatus::Ok) end_of_file(io, r, f.unit());
    common::le_fix(r.values.data(), n);
    return;
  }
  std::string format, header_text;
  if (!read_text_header(io, r, f, wanted, rec, format, header_text)) {
    eof = true;
    return;
  }
  check_text(io, r, rec.text, wanted);
  if (rec.ncol != ncol || rec.nrow != nrow) bad_dimensions(io, r, header_text);
  r.values.resize(n);
  fortran::UnitLineSource src(f);
  const bool free_form = format.empty() || format == "FREE" || format == "(FREE)";
  if (!free_form && format != r.format_text) {
    try {
      r.format = std::make_shared<fortran::Format>(format);
    } catch (const std::invalid_argument&) {
      std::string line = " INVALID FORMAT ";
      line += format;
      line += " IN HEAD FILE ON UNIT ";
      fortran::put_i(line, f.unit(), 3);
      line += ". STOP.";
      listing_line(io, r.iout, line);
      common::stop(common::kExitError);
    }
    r.format_text = format;
  }
  for (int32_t i = 0; i < nrow; ++i) {
    float* row = r.values.data() + static_cast<size_t>(i) * static_cast<size_t>(ncol);
    const fortran::ReadStatus st = free_form ? fortran::read_free_reals(src, row, static_cast<size_t>(ncol))
                                             : r.format->read_reals(src, row, static_cast<size_t>(ncol));
    if (st == fortran::ReadStatus::End) end_of_file(io, r, f.unit());
    if (st != fortran::ReadStatus::Ok) {
      std::string line = " ERROR READING HEAD VALUES ON UNIT ";
      fortran::put_i(line, f.unit(), 3);
      line += ". STOP.";
      listing_line(io, r.iout, line);
      common::stop(common::kExitError);
    }
  }
}

bool hedfmt(common::Io& io, HeadReader& r, int32_t unit) {
  const bool binary = unit < 0;
  common::UnitFile& f = io.units.at(binary ? -unit : unit);
  f.rewind();
  HeadRecord rec;
  bool found = false;
  if (binary) {
    found = read_binary_header(io, r, f, rec);
  } else {
    std::string format, header_text;
    found = read_text_header(io, r, f, "HEAD", rec, format, header_text);
  }
  f.rewind();
  return found && rec.ilay < 0;
}

}  // namespace partrack
