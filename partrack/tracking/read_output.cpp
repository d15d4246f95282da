// Reading the endpoint, pathline and time-series files: header, recognition and records.
#include "partrack/tracking/read_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>

#include "common/fortran_format.h"
#include "partrack/model/nd2ijk.h"
#include "partrack/tracking/writep.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"

namespace partrack {

namespace {

// A text layout compiled once for reading, and its width in columns: every field has a fixed
// width, so the width is that of the layout the writer compiles with the program.
struct TextLayout {
  fortran::Format format;
  size_t columns = 0;
  TextLayout(const char* text, const fortran::fixed::Layout& fields)
      : format(text), columns(static_cast<size_t>(fields.length)) {}
};

// Each Layout type gets its own pair of statics, compiled on the first call and kept to the end of
// the program, so the returned reference stays valid and reading a record never recompiles a
// format.
template <class Layout>
const TextLayout& text_layout(bool compact) {
  static const TextLayout full(Layout::kFull, Layout::kFullFields), nodes(Layout::kCompact, Layout::kCompactFields);
  return compact ? nodes : full;
}

// fn called with the layouts of `kind` (EndpointLayout, PathlineLayout or TimeSeriesLayout).
template <class Fn>
decltype(auto) with_layout(OutputKind kind, Fn&& fn) {
  switch (kind) {
    case OutputKind::Endpoint: return fn(EndpointLayout{});
    case OutputKind::TimeSeries: return fn(TimeSeriesLayout{});
    default: return fn(PathlineLayout{});
  }
}

// Turns a kind known only at run time into the layout type text_layout needs. The lambda's
// explicit reference return type matters: a plain deduced return would copy the TextLayout on each
// call and hand back a dangling reference.
const TextLayout& layout(OutputKind kind, bool compact) {
  return with_layout(kind, [&](auto l) -> const TextLayout& { return text_layout<decltype(l)>(compact); });
}

constexpr OutputKind kKinds[] = {OutputKind::Endpoint, OutputKind::Pathline, OutputKind::TimeSeries};

bool finite(std::initializer_list<float> reals) {
  return std::all_of(reals.begin(), reals.end(), [](float v) { return std::isfinite(v); });
}

// Whether a binary record read as each kind holds what such a record holds: counts and codes in
// range, reals that are numbers (node numbers are checked against the grid apart).
bool plausible(const EndpointRecord& r) {
  return r.izone >= 0 && r.izone0 >= 0 && r.kstp >= 0 && r.icode >= -2 &&
         finite({r.x, r.y, r.zl, r.t, r.x0, r.y0, r.zl0, r.tr});
}
// The time is only required to be finite, not 0 or more, because a pathline point recorded at a
// requested time point carries a negative time.
bool plausible(const PathlineRecord& r) { return r.ip >= 1 && r.kstp >= 0 && finite({r.x, r.y, r.zl, r.z, r.t}); }
bool plausible(const TimeSeriesRecord& r) {
  return r.itp >= 0 && r.ip >= 1 && r.kstp >= 0 && finite({r.x, r.y, r.z, r.zl, r.t});
}

}  // namespace

std::string_view output_kind_name(OutputKind kind) {
  switch (kind) {
    case OutputKind::Endpoint: return "endpoint";
    case OutputKind::Pathline: return "pathline";
    case OutputKind::TimeSeries: return "time-series";
    default: return "none";
  }
}

// For codes of 0 or more only the last digit decides: 32 % 10 is 2, giving StopZone, and 21 gives
// Terminated. The negative codes are settled first, by exact value.
Termination termination_category(int32_t icode) {
  if (icode == -1) return Termination::Stranded;
  if (icode == -2) return Termination::NotReleased;
  if (icode < 0) return Termination::Unknown;
  switch (icode % 10) {
    case 0: return Termination::StillMoving;
    case 1: return Termination::Terminated;
    case 2: return Termination::StopZone;
    default: return Termination::Unknown;
  }
}

ReadResult OutputReader::outside(bool node_form, int32_t j, int32_t i, int32_t k, int32_t node) {
  if (node_form)
    return damaged("record " + std::to_string(records_) + ": node " + std::to_string(node) +
                   " lies outside the grid of " + std::to_string(static_cast<int64_t>(ncol_) * nrow_ * nlay_) + " cells");
  return damaged("line " + std::to_string(records_ + 1) + ": cell (" + std::to_string(j) + ", " + std::to_string(i) +
                 ", " + std::to_string(k) + ") lies outside the grid of " + std::to_string(ncol_) + " columns, " +
                 std::to_string(nrow_) + " rows and " + std::to_string(nlay_) + " layers");
}

ReadResult OutputReader::damaged(std::string what) {
  error_ = std::move(what);
  return ReadResult::Damaged;
}

bool OutputReader::cell_ok(int32_t j, int32_t i, int32_t k) const {
  return j >= 1 && j <= ncol_ && i >= 1 && i <= nrow_ && k >= 1 && k <= nlay_;
}

// The product is taken in 64 bits so that a large grid cannot overflow the limit. By node_number's
// formula, a grid of 10 columns, 5 rows and 2 layers has nodes 1 to 100, and node 57 is J 7, I 1,
// K 2. On false the three indices are left as they were.
bool OutputReader::node_ok(int32_t node, int32_t& j, int32_t& i, int32_t& k) const {
  const int64_t cells = static_cast<int64_t>(ncol_) * nrow_ * nlay_;
  if (node < 1 || node > cells) return false;
  nd2ijk(node, nrow_, ncol_, i, j, k);
  return true;
}

// The text marker is looked for first and the binary banner second, and the recogniser for that
// form then settles the kind. Ok with kind_ still None means that no kind was given and the file
// has a header but no records.
ReadResult OutputReader::open(OutputKind kind) {
  f_.rewind();
  records_ = 0;
  kind_ = OutputKind::None;
  size_t got = 0;
  unsigned char head[kBinaryHeaderBytes];
  const common::IoStatus st = f_.read_bytes(head, sizeof head, &got);
  if (st == common::IoStatus::Error) return damaged("the file cannot be read");
  // This test comes before the length check because a text file with a short banner and no records
  // can be smaller than the 84 bytes asked for; only a binary file must supply them all.
  if (got >= kHeaderStart.size() && std::memcmp(head, kHeaderStart.data(), kHeaderStart.size()) == 0) {
    f_.rewind();
    return recognise_text(kind);
  }
  if (got < kBinaryHeaderBytes)
    return damaged(got == 0 ? "the file is empty"
                            : "the file is too short for a header: it starts neither with the text header \"@ [ \" "
                              "nor with the 84-byte header of the binary form");
  for (size_t c = 0; c < kBannerBytes; ++c)
    if (head[c] < 0x20 || head[c] > 0x7e)
      return damaged("not an endpoint, pathline or time-series file: it starts neither with the text header \"@ [ \" "
                     "nor with the 80-character banner of the binary form");
  header_.form = kFormBinary;
  header_.banner.assign(reinterpret_cast<const char*>(head), kBannerBytes);
  // For an all-blank banner find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // banner is erased as intended.
  header_.banner.erase(header_.banner.find_last_not_of(' ') + 1);
  header_.tref = common::le_f32(head + kBannerBytes);
  first_record_ = static_cast<int64_t>(kBinaryHeaderBytes);
  return recognise_binary(kind);
}

ReadResult OutputReader::recognise_text(OutputKind kind) {
  if (f_.read_line(line_, 4096) != common::IoStatus::Ok) return damaged("the header line cannot be read");
  const size_t tref = line_.find(kTrefStart);
  if (tref == std::string::npos || line_.size() < tref + kTrefStart.size() + kTrefWidth)
    return damaged("line 1 is not a header: it lacks the reference time \"(TREF=\"");
  // The subtraction cannot wrap: open() has seen the line begin with "@ [ ", which contains no
  // parenthesis, so "(TREF=" is found at column index 4 or later.
  std::string_view before(line_.data() + kHeaderStart.size(), tref - kHeaderStart.size());
  // The mark counts only directly before "(TREF=", so a banner with the same word elsewhere still
  // reads as full text. It has to come off before the trailing blanks, which would otherwise stay
  // in front of it.
  const bool compact = before.size() >= kCompactMark.size() && before.ends_with(kCompactMark);
  if (compact) before.remove_suffix(kCompactMark.size());
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  header_.form = compact ? kFormCompact : kFormFull;
  // The banner is copied here because `before` is a view into line_, which the read of the first
  // record overwrites.
  header_.banner.assign(before);
  if (!fortran::parse_real_field(std::string_view(line_).substr(tref + kTrefStart.size(), kTrefWidth), kTrefDecimals,
                                 header_.tref))
    return damaged("line 1: the reference time after \"(TREF=\" is not a number");
  first_record_ = f_.position();
  // A kind named by the caller is taken without looking at the records; a wrong one shows up in
  // next_line as a line of the wrong length.
  if (kind != OutputKind::None) {
    kind_ = kind;
    return ReadResult::Ok;
  }
  // The first record's length tells the kind; an empty file has none.
  const common::IoStatus st = f_.read_line(line_, 4096);
  if (st == common::IoStatus::End) return ReadResult::Ok;
  if (st != common::IoStatus::Ok) return damaged("line 2 cannot be read");
  size_t len = line_.size();
  while (len > 0 && line_[len - 1] == ' ') --len;
  for (OutputKind k : kKinds)
    if (layout(k, compact).columns == len) kind_ = k;
  rewind_records();
  if (kind_ == OutputKind::None) {
    std::string msg = "line 2 holds " + std::to_string(len) + " characters; in the " +
                      (compact ? "compact" : "full") + " form an endpoint record has ";
    msg += std::to_string(layout(OutputKind::Endpoint, compact).columns) + ", a pathline record " +
           std::to_string(layout(OutputKind::Pathline, compact).columns) + " and a time-series record " +
           std::to_string(layout(OutputKind::TimeSeries, compact).columns);
    return damaged(msg);
  }
  return ReadResult::Ok;
}

// Binary records carry no mark of their kind, and the length alone may not tell. With records of
// 56, 32 and 36 bytes, a payload of 288 bytes is exactly 9 pathline or 8 time-series records. The
// contents are therefore tested first, and the length serves only to break a tie.
ReadResult OutputReader::recognise_binary(OutputKind kind) {
  if (kind != OutputKind::None) {
    kind_ = kind;
    return ReadResult::Ok;
  }
  const int64_t payload = f_.size_bytes() - first_record_;
  if (payload <= 0) return ReadResult::Ok;
  // A layout fits when its first records (up to four) hold plausible values: counts and node
  // numbers in range, reals that are numbers. Among those that fit, the one whose records fill
  // the file exactly wins.
  OutputKind fits[3];
  int nfit = 0, nexact = 0;
  OutputKind exact = OutputKind::None;
  for (OutputKind k : kKinds) {
    int64_t size = 0;
    bool fit = false;
    const ReadResult st = with_layout(k, [&](auto l) {
      size = static_cast<int64_t>(decltype(l)::kBytes);
      // A payload shorter than one record gives a count of 0, which binary_fits reports as no fit.
      return binary_fits<decltype(l)>(std::min<int64_t>(payload / size, 4), fit);
    });
    if (st != ReadResult::Ok) return st;
    if (!fit) continue;
    fits[nfit++] = k;
    if (payload % size == 0) {
      exact = k;
      ++nexact;
    }
  }
  rewind_records();
  // A single fit is accepted even when its records do not fill the file, so a file cut off in its
  // last record is still recognised and next_bytes reports the cut when it gets there.
  if (nfit == 1) {
    kind_ = fits[0];
  } else if (nfit > 1 && nexact == 1) {
    kind_ = exact;
  } else if (nfit == 0) {
    return damaged("its first record fits none of the endpoint, pathline and time-series layouts of this grid (a "
                   "file of another grid, or damaged)");
  } else {
    return damaged("its records fit more than one of the endpoint, pathline and time-series layouts; name the kind");
  }
  return ReadResult::Ok;
}

void OutputReader::rewind_records() {
  f_.rewind();
  f_.skip_bytes(first_record_);
  records_ = 0;
}

// End with no bytes read is the normal end, between two records. End after some bytes is damage:
// 20 bytes left of a 56-byte record are reported as "20 bytes into its 56". records_ grows only on
// a full read, hence the + 1 in the messages.
ReadResult OutputReader::next_bytes(size_t n) {
  size_t got = 0;
  const common::IoStatus st = f_.read_bytes(bytes_, n, &got);
  if (st == common::IoStatus::Ok) {
    ++records_;
    return ReadResult::Ok;
  }
  if (st == common::IoStatus::End && got == 0) return ReadResult::End;
  if (st == common::IoStatus::End)
    return damaged("record " + std::to_string(records_ + 1) + " is cut short: the file ends " + std::to_string(got) +
                   " bytes into its " + std::to_string(n));
  return damaged("record " + std::to_string(records_ + 1) + " cannot be read");
}

ReadResult OutputReader::next_line(size_t columns) {
  const common::IoStatus st = f_.read_line(line_, 4096);
  if (st == common::IoStatus::End) return ReadResult::End;
  const auto where = [&] { return "line " + std::to_string(records_ + 2); };
  if (st != common::IoStatus::Ok) return damaged(where() + " cannot be read");
  // Trimming stops at the layout's width, so blanks padding the line beyond the record are dropped
  // while blanks belonging to its last columns stay. A line that is too short is rejected as it
  // stands.
  size_t len = line_.size();
  while (len > columns && line_[len - 1] == ' ') --len;
  if (len != columns)
    return damaged(where() + " holds " + std::to_string(len) + " characters; " +
                   (kind_ == OutputKind::Endpoint ? "an " : "a ") + std::string(output_kind_name(kind_)) +
                   " record of this form has " + std::to_string(columns));
  ++records_;
  return ReadResult::Ok;
}

// Two outcomes are kept apart: a record that does not suit the layout only clears `fit` and still
// returns Ok, while a failed read returns Damaged and ends the recognition. The file is left
// somewhere among the records, so the caller must rewind before reading.
template <class Layout>
ReadResult OutputReader::binary_fits(int64_t count, bool& fit) {
  fit = count > 0;
  f_.rewind();
  f_.skip_bytes(first_record_);
  for (int64_t n = 0; fit && n < count; ++n) {
    if (f_.read_bytes(bytes_, Layout::kBytes) != common::IoStatus::Ok) return damaged("the file cannot be read");
    typename Layout::Record r;
    Layout::node_fields(r, [&](auto&... v) { unpack_words<Layout::kBytes>(bytes_, v...); });
    fit = plausible(r) && Layout::cells(r, [&](int32_t& j, int32_t& i, int32_t& k, int32_t& node) {
            return node_ok(node, j, i, k);
          });
  }
  return ReadResult::Ok;
}

// Reads one record in the file's form, then completes it so that the caller finds both cells and
// node numbers whichever the file holds. On any result but Ok, `r` may be partly filled and must
// not be used.
template <class Layout>
ReadResult OutputReader::next_record(typename Layout::Record& r) {
  const bool nodes = holds_nodes(header_.form);
  if (header_.form == kFormBinary) {
    if (ReadResult s = next_bytes(Layout::kBytes); s != ReadResult::Ok) return s;
    Layout::node_fields(r, [&](auto&... v) { unpack_words<Layout::kBytes>(bytes_, v...); });
  } else {
    const TextLayout& lay = text_layout<Layout>(nodes);
    if (ReadResult s = next_line(lay.columns); s != ReadResult::Ok) return s;
    fortran::StringLineSource src(line_);
    const auto read = [&](auto&... v) { return lay.format.read(src, {&v...}); };
    // The same `read` serves both text forms; the layout hands it the fields in file order, with
    // node numbers for compact and J, I, K for full, which must agree with the format chosen
    // above.
    if ((nodes ? Layout::node_fields(r, read) : Layout::cell_fields(r, read)) != fortran::ReadStatus::Ok)
      return damaged("line " + std::to_string(records_ + 1) + " is not " +
                     (kind_ == OutputKind::Endpoint ? "an " : "a ") + std::string(output_kind_name(kind_)) +
                     " record: a field is not a number");
  }
  if constexpr (std::is_same_v<typename Layout::Record, EndpointRecord>) r.has_z = !nodes;
  // The cells from the node numbers, or the node numbers from the cells.
  ReadResult res = ReadResult::Ok;
  Layout::cells(r, [&](int32_t& j, int32_t& i, int32_t& k, int32_t& node) {
    // The range check comes before any conversion, so node_number is applied only to cells of the
    // grid. In the node forms node_ok checks and converts in one call.
    if (nodes ? !node_ok(node, j, i, k) : !cell_ok(j, i, k)) {
      res = outside(nodes, j, i, k, node);
      return false;
    }
    if (!nodes) node = node_number(j, i, k, nrow_, ncol_);
    return true;
  });
  return res;
}

// The type of the argument picks the layout, while kind_ only words the messages, so callers must
// pass the record type that matches the kind settled by open().
ReadResult OutputReader::next(EndpointRecord& r) { return next_record<EndpointLayout>(r); }
ReadResult OutputReader::next(PathlineRecord& r) { return next_record<PathlineLayout>(r); }
ReadResult OutputReader::next(TimeSeriesRecord& r) { return next_record<TimeSeriesLayout>(r); }

}  // namespace partrack
