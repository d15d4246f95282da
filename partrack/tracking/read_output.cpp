// Reading the endpoint, pathline and time-series files: header, recognition and records.
#include "partrack/tracking/read_output.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "partrack/model/nd2ijk.h"
#include "partrack/tracking/output_form.h"
#include "partrack/tracking/writep.h"
#include "partrack/tracking/writpl.h"
#include "partrack/tracking/writts.h"

namespace partrack {

namespace {

// The compiled layouts of the text records and their widths in columns: every field has a fixed
// width, so the first line of a record of zeros is as long as any record (a zero in a real field
// writes asterisks of the field's width; values beyond the layout go to later lines).
struct TextLayout {
  fortran::Format format;
  size_t columns;
  explicit TextLayout(const char* text) : format(text) {
    std::string line;
    const std::vector<fortran::Value> zeros(32, fortran::Value(0));
    format.write(line, zeros);
    columns = line.find('\n');
  }
};

const TextLayout& layout(OutputKind kind, bool compact) {
  static const TextLayout ep_full(kEndpointFull), ep_compact(kEndpointCompact);
  static const TextLayout pl_full(kPathlineFull), pl_compact(kPathlineCompact);
  static const TextLayout ts_full(kTimeSeriesFull), ts_compact(kTimeSeriesCompact);
  switch (kind) {
    case OutputKind::Endpoint: return compact ? ep_compact : ep_full;
    case OutputKind::TimeSeries: return compact ? ts_compact : ts_full;
    default: return compact ? pl_compact : pl_full;
  }
}

size_t binary_bytes(OutputKind kind) {
  switch (kind) {
    case OutputKind::Endpoint: return kEndpointBytes;
    case OutputKind::TimeSeries: return kTimeSeriesBytes;
    default: return kPathlineBytes;
  }
}

constexpr OutputKind kKinds[] = {OutputKind::Endpoint, OutputKind::Pathline, OutputKind::TimeSeries};

bool finite_words(const unsigned char* b, std::initializer_list<int> reals) {
  for (int w : reals) {
    float v;
    std::memcpy(&v, b + 4 * w, 4);
    if (!std::isfinite(v)) return false;
  }
  return true;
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

bool OutputReader::cell_ok(int32_t j, int32_t i, int32_t k) {
  return j >= 1 && j <= ncol_ && i >= 1 && i <= nrow_ && k >= 1 && k <= nlay_;
}

bool OutputReader::node_ok(int32_t node, int32_t& j, int32_t& i, int32_t& k) {
  const int64_t cells = static_cast<int64_t>(ncol_) * nrow_ * nlay_;
  if (node < 1 || node > cells) return false;
  nd2ijk(node, nrow_, ncol_, i, j, k);
  return true;
}

ReadResult OutputReader::open(OutputKind kind) {
  f_.rewind();
  records_ = 0;
  kind_ = OutputKind::None;
  size_t got = 0;
  unsigned char head[kBinaryHeaderBytes];
  const common::IoStatus st = f_.read_bytes(head, sizeof head, &got);
  if (st == common::IoStatus::Error) return damaged("the file cannot be read");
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
  header_.banner.erase(header_.banner.find_last_not_of(' ') + 1);
  std::memcpy(&header_.tref, head + kBannerBytes, 4);
  first_record_ = static_cast<int64_t>(kBinaryHeaderBytes);
  return recognise_binary(kind);
}

ReadResult OutputReader::recognise_text(OutputKind kind) {
  if (f_.read_line(line_, 4096) != common::IoStatus::Ok) return damaged("the header line cannot be read");
  const size_t tref = line_.find(kTrefStart);
  if (tref == std::string::npos || line_.size() < tref + kTrefStart.size() + kTrefWidth)
    return damaged("line 1 is not a header: it lacks the reference time \"(TREF=\"");
  std::string_view before(line_.data() + kHeaderStart.size(), tref - kHeaderStart.size());
  const bool compact = before.size() >= kCompactMark.size() && before.ends_with(kCompactMark);
  if (compact) before.remove_suffix(kCompactMark.size());
  while (!before.empty() && before.back() == ' ') before.remove_suffix(1);
  header_.form = compact ? kFormCompact : kFormFull;
  header_.banner.assign(before);
  if (!fortran::parse_real_field(std::string_view(line_).substr(tref + kTrefStart.size(), kTrefWidth), kTrefDecimals,
                                 header_.tref))
    return damaged("line 1: the reference time after \"(TREF=\" is not a number");
  first_record_ = f_.position();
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
    const size_t size = binary_bytes(k);
    const int64_t whole = payload / static_cast<int64_t>(size);
    bool ok = whole > 0;
    f_.rewind();
    f_.skip_bytes(first_record_);
    for (int64_t r = 0; ok && r < std::min<int64_t>(whole, 4); ++r) {
      unsigned char b[kEndpointBytes];
      if (f_.read_bytes(b, size) != common::IoStatus::Ok) return damaged("the file cannot be read");
      BinaryFields w{b};
      int32_t j, i, kk;
      if (k == OutputKind::Endpoint) {
        const int32_t zone = w.i32(), node = w.i32();
        w.n = 36;
        const int32_t node0 = w.i32(), zone0 = w.i32(), kstp = w.i32(), code = w.i32();
        ok = zone >= 0 && node_ok(node, j, i, kk) && node_ok(node0, j, i, kk) && zone0 >= 0 && kstp >= 0 &&
             code >= -2 && finite_words(b, {2, 3, 4, 5, 6, 7, 8, 13});
      } else if (k == OutputKind::Pathline) {
        const int32_t ip = w.i32();
        w.n = 24;
        const int32_t node = w.i32(), kstp = w.i32();
        ok = ip >= 1 && node_ok(node, j, i, kk) && kstp >= 0 && finite_words(b, {1, 2, 3, 4, 5});
      } else {
        const int32_t itp = w.i32(), ip = w.i32(), node = w.i32();
        w.n = 32;
        const int32_t kstp = w.i32();
        ok = itp >= 0 && ip >= 1 && node_ok(node, j, i, kk) && kstp >= 0 && finite_words(b, {3, 4, 5, 6, 7});
      }
    }
    if (!ok) continue;
    fits[nfit++] = k;
    if (payload % static_cast<int64_t>(size) == 0) {
      exact = k;
      ++nexact;
    }
  }
  rewind_records();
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
  const std::string where = "line " + std::to_string(records_ + 2);
  if (st != common::IoStatus::Ok) return damaged(where + " cannot be read");
  size_t len = line_.size();
  while (len > columns && line_[len - 1] == ' ') --len;
  if (len != columns)
    return damaged(where + " holds " + std::to_string(len) + " characters; a " + std::string(output_kind_name(kind_)) +
                   " record of this form has " + std::to_string(columns));
  ++records_;
  return ReadResult::Ok;
}

ReadResult OutputReader::next(EndpointRecord& r) {
  if (header_.form == kFormBinary) {
    if (ReadResult s = next_bytes(kEndpointBytes); s != ReadResult::Ok) return s;
    BinaryFields w{bytes_};
    r.izone = w.i32();
    r.node = w.i32();
    r.x = w.f32();
    r.y = w.f32();
    r.zl = w.f32();
    r.t = w.f32();
    r.x0 = w.f32();
    r.y0 = w.f32();
    r.zl0 = w.f32();
    r.node0 = w.i32();
    r.izone0 = w.i32();
    r.kstp = w.i32();
    r.icode = w.i32();
    r.tr = w.f32();
    r.has_z = false;
  } else {
    const bool compact = header_.form == kFormCompact;
    const TextLayout& lay = layout(OutputKind::Endpoint, compact);
    if (ReadResult s = next_line(lay.columns); s != ReadResult::Ok) return s;
    fortran::StringLineSource src(line_);
    fortran::ReadStatus st;
    if (compact) {
      st = lay.format.read(src, {&r.izone, &r.node, &r.x, &r.y, &r.zl, &r.t, &r.x0, &r.y0, &r.zl0, &r.node0,
                                 &r.izone0, &r.kstp, &r.icode, &r.tr});
    } else {
      st = lay.format.read(src, {&r.izone, &r.j, &r.i, &r.k, &r.x, &r.y, &r.z, &r.zl, &r.t, &r.x0, &r.y0, &r.zl0,
                                 &r.j0, &r.i0, &r.k0, &r.izone0, &r.kstp, &r.icode, &r.tr});
    }
    if (st != fortran::ReadStatus::Ok)
      return damaged("line " + std::to_string(records_ + 1) + " is not an endpoint record: a field is not a number");
    r.has_z = !compact;
    if (!compact) {
      if (!cell_ok(r.j, r.i, r.k)) return outside(false, r.j, r.i, r.k, 0);
      if (!cell_ok(r.j0, r.i0, r.k0)) return outside(false, r.j0, r.i0, r.k0, 0);
      r.node = node_number(r.j, r.i, r.k, nrow_, ncol_);
      r.node0 = node_number(r.j0, r.i0, r.k0, nrow_, ncol_);
      return ReadResult::Ok;
    }
  }
  if (!node_ok(r.node, r.j, r.i, r.k)) return outside(true, 0, 0, 0, r.node);
  if (!node_ok(r.node0, r.j0, r.i0, r.k0)) return outside(true, 0, 0, 0, r.node0);
  return ReadResult::Ok;
}

ReadResult OutputReader::next(PathlineRecord& r) {
  if (header_.form == kFormBinary) {
    if (ReadResult s = next_bytes(kPathlineBytes); s != ReadResult::Ok) return s;
    BinaryFields w{bytes_};
    r.ip = w.i32();
    r.x = w.f32();
    r.y = w.f32();
    r.zl = w.f32();
    r.z = w.f32();
    r.t = w.f32();
    r.node = w.i32();
    r.kstp = w.i32();
  } else {
    const bool compact = header_.form == kFormCompact;
    const TextLayout& lay = layout(OutputKind::Pathline, compact);
    if (ReadResult s = next_line(lay.columns); s != ReadResult::Ok) return s;
    fortran::StringLineSource src(line_);
    fortran::ReadStatus st;
    if (compact) {
      st = lay.format.read(src, {&r.ip, &r.x, &r.y, &r.zl, &r.z, &r.t, &r.node, &r.kstp});
    } else {
      st = lay.format.read(src, {&r.ip, &r.x, &r.y, &r.zl, &r.z, &r.t, &r.j, &r.i, &r.k, &r.kstp});
    }
    if (st != fortran::ReadStatus::Ok)
      return damaged("line " + std::to_string(records_ + 1) + " is not a pathline record: a field is not a number");
    if (!compact) {
      if (!cell_ok(r.j, r.i, r.k)) return outside(false, r.j, r.i, r.k, 0);
      r.node = node_number(r.j, r.i, r.k, nrow_, ncol_);
      return ReadResult::Ok;
    }
  }
  if (!node_ok(r.node, r.j, r.i, r.k)) return outside(true, 0, 0, 0, r.node);
  return ReadResult::Ok;
}

ReadResult OutputReader::next(TimeSeriesRecord& r) {
  if (header_.form == kFormBinary) {
    if (ReadResult s = next_bytes(kTimeSeriesBytes); s != ReadResult::Ok) return s;
    BinaryFields w{bytes_};
    r.itp = w.i32();
    r.ip = w.i32();
    r.node = w.i32();
    r.x = w.f32();
    r.y = w.f32();
    r.z = w.f32();
    r.zl = w.f32();
    r.t = w.f32();
    r.kstp = w.i32();
  } else {
    const bool compact = header_.form == kFormCompact;
    const TextLayout& lay = layout(OutputKind::TimeSeries, compact);
    if (ReadResult s = next_line(lay.columns); s != ReadResult::Ok) return s;
    fortran::StringLineSource src(line_);
    fortran::ReadStatus st;
    if (compact) {
      st = lay.format.read(src, {&r.itp, &r.ip, &r.node, &r.x, &r.y, &r.z, &r.zl, &r.t, &r.kstp});
    } else {
      st = lay.format.read(src, {&r.itp, &r.ip, &r.j, &r.i, &r.k, &r.x, &r.y, &r.z, &r.zl, &r.t, &r.kstp});
    }
    if (st != fortran::ReadStatus::Ok)
      return damaged("line " + std::to_string(records_ + 1) + " is not a time-series record: a field is not a number");
    if (!compact) {
      if (!cell_ok(r.j, r.i, r.k)) return outside(false, r.j, r.i, r.k, 0);
      r.node = node_number(r.j, r.i, r.k, nrow_, ncol_);
      return ReadResult::Ok;
    }
  }
  if (!node_ok(r.node, r.j, r.i, r.k)) return outside(true, 0, 0, 0, r.node);
  return ReadResult::Ok;
}

}  // namespace partrack
