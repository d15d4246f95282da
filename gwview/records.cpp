// Reading a record file into the scratch store, its checks against the grid, and the passes.
#include "gwview/records.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "gwview/fail.h"
#include "gwview/output_file.h"
#include "common/fortran_format.h"
#include "partrack/tracking/output_form.h"

namespace gwview {

namespace {

constexpr size_t kStoreBuffer = size_t{1} << 20;

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", v);
  return b;
}

// A point must lie in (or on a face of) the cell its record names, to within what six significant
// digits of the text forms can say; otherwise the file belongs to another grid.
struct CellCheck {
  const ViewModel& m;
  double tol;
  explicit CellCheck(const ViewModel& mm) : m(mm), tol(2e-5 * std::max(mm.width(), mm.height())) {}
  // Empty when the point fits, else what does not fit.
  std::string operator()(int32_t j, int32_t i, float x, float y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return "its position is not a number";
    if (x < m.x_left(j) - tol || x > m.x_right(j) + tol)
      return "x = " + num(x) + " lies outside column " + std::to_string(j) + " (x " + num(m.x_left(j)) + " to " +
             num(m.x_right(j)) + ")";
    if (y < m.y_low(i) - tol || y > m.y_high(i) + tol)
      return "y = " + num(y) + " lies outside row " + std::to_string(i) + " (y " + num(m.y_low(i)) + " to " +
             num(m.y_high(i)) + ")";
    return {};
  }
};

// `v` through the formatter and the reader of the text forms.
float text_digits_exactly(float v) {
  if (!std::isfinite(v)) return v;
  std::string field;
  field.reserve(16);
  fortran::put_e(field, v, 12, 5, 1);
  float r = v;
  return fortran::parse_real_field(field, 5, r) ? r : v;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

// A binary file's every real passes here when it is drawn, so the formatter's way (over 100 ns a
// value) would make drawing a binary file four times slower. In double: the six digits m of |v|
// (|v| / 10^q lies in [1e5, 1e6), with an error below 1e-10 as every power of ten used is exact),
// then m * 10^q to float. Where the exact value decides, the formatter's way is taken: a
// fraction near one half (the formatter rounds half to even on the exact value), and m * 10^q
// near the middle of two floats (the double rounded once more); and outside 1e-15 to 1e27.
float text_digits(float v) {
  const double a = std::fabs(static_cast<double>(v));
  if (!(a >= 1e-15 && a < 1e27)) return text_digits_exactly(v);
  // The decimal exponent from the binary one: 2^b <= a < 2^(b+1) gives floor(b log10 2) or one more.
  uint64_t abits;
  std::memcpy(&abits, &a, sizeof abits);
  const int b = static_cast<int>((abits >> 52) & 0x7ff) - 1023;
  int e = (b * 78913) >> 18;  // floor(b * log10 2) for |b| < 1024
  int q = e - 5;
  double s = q >= 0 ? a / kPow10[q] : a * kPow10[-q];
  if (s >= 1e6) {
    ++e;
    q = e - 5;
    s = q >= 0 ? a / kPow10[q] : a * kPow10[-q];
  }
  if (!(s >= 1e5 && s < 1e6)) return text_digits_exactly(v);
  const double whole = std::floor(s), frac = s - whole;
  if (std::fabs(frac - 0.5) < 1e-6) return text_digits_exactly(v);
  const double m = frac > 0.5 ? whole + 1 : whole;
  const double d = q >= 0 ? m * kPow10[q] : m / kPow10[-q];
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const uint64_t low = bits & ((uint64_t{1} << 29) - 1), half = uint64_t{1} << 28;  // bits below a float's
  if (low + 4 >= half && low <= half + 4) return text_digits_exactly(v);
  const float r = static_cast<float>(d);
  return v < 0 ? -r : r;
}

RecordStore::RecordStore(common::Io& io, const ViewModel& m, const std::string& path, OutputKind kind, Values values,
                         int store_unit)
    : io_(io), m_(m), path_(path), store_unit_(store_unit) {
  if (!io.units.open(kRecordsUnit, path, common::OpenStatus::Old, common::Form::Stream))
    fail(io, "cannot open '" + path + "': " + std::strerror(errno));
  const partrack::GridModel& g = m.grid;
  partrack::OutputReader rd(io.units.at(kRecordsUnit), g.NCOL, g.NROW, g.NLAY);
  if (rd.open(kind) != partrack::ReadResult::Ok) fail(io, "cannot read '" + path + "': " + rd.error());
  sum_.kind = rd.kind() == OutputKind::None ? OutputKind::Pathline : rd.kind();
  sum_.form = rd.header().form;
  round_ = values == Values::TextDigits && sum_.form == partrack::kFormBinary;
  if (!io.units.open(store_unit_, "", common::OpenStatus::Scratch, common::Form::Stream))
    fail(io, std::string("cannot open a scratch file: ") + std::strerror(errno));
  buf_.reserve(kStoreBuffer);
  switch (sum_.kind) {
    case OutputKind::Endpoint: read_all<EndpointRecord>(rd); break;
    case OutputKind::TimeSeries: read_all<TimeSeriesRecord>(rd); break;
    default: read_all<PathlineRecord>(rd); break;
  }
  io.units.close(kRecordsUnit);
}

RecordStore::~RecordStore() { io_.units.close(store_unit_); }

void RecordStore::put(const void* rec, size_t n) {
  if (buf_.size() + n > kStoreBuffer) flush_store();
  const unsigned char* p = static_cast<const unsigned char*>(rec);
  buf_.insert(buf_.end(), p, p + n);
}

void RecordStore::flush_store() {
  if (!buf_.empty()) io_.units.at(store_unit_).write_bytes(buf_.data(), buf_.size());
  buf_.clear();
}

template <class Rec>
void RecordStore::read_all(partrack::OutputReader& rd) {
  record_bytes_ = sizeof(Rec);
  const CellCheck check(m_);
  const bool text = sum_.form != partrack::kFormBinary;
  double tmin = std::numeric_limits<double>::infinity(), tmax = -tmin, zmin = tmin, zmax = -tmin;
  int32_t last_ip = 0;
  Rec r;
  partrack::ReadResult st;
  while ((st = rd.next(r)) == partrack::ReadResult::Ok) {
    const int64_t n = rd.records();
    if (round_) {
      if constexpr (std::is_same_v<Rec, EndpointRecord>) {
        for (float* v : {&r.x, &r.y, &r.zl, &r.t, &r.x0, &r.y0, &r.zl0, &r.tr}) *v = text_digits(*v);
      } else {
        for (float* v : {&r.x, &r.y, &r.zl, &r.z, &r.t}) *v = text_digits(*v);
      }
    }
    std::string bad;
    double t, z;
    if constexpr (std::is_same_v<Rec, EndpointRecord>) {
      bad = check(r.j, r.i, r.x, r.y);
      if (bad.empty()) bad = check(r.j0, r.i0, r.x0, r.y0);
      if (bad.empty() && !(std::isfinite(r.zl) && std::isfinite(r.t) && std::isfinite(r.zl0)))
        bad = "a local z or time is not a number";
      t = r.t;
      z = bad.empty() ? m_.elevation(r.j, r.i, r.k, r.zl) : 0.0;
    } else {
      bad = check(r.j, r.i, r.x, r.y);
      if (bad.empty() && !(std::isfinite(r.z) && std::isfinite(r.zl) && std::isfinite(r.t)))
        bad = "its elevation, local z or time is not a number";
      if (bad.empty() && r.ip < 1) bad = "particle number " + std::to_string(r.ip) + " is not positive";
      t = r.t;
      z = r.z;
    }
    if (!bad.empty()) {
      const std::string where = text ? "line " + std::to_string(n + 1) : "record " + std::to_string(n);
      fail(io_, "'" + path_ + "' does not fit the grid of the discretization file: " + where + ": " + bad,
           {"(is it a file of another model?)"});
    }
    t = std::fabs(t);
    tmin = std::min(tmin, t);
    tmax = std::max(tmax, t);
    zmin = std::min(zmin, z);
    zmax = std::max(zmax, z);
    if constexpr (!std::is_same_v<Rec, EndpointRecord>) sum_.max_particle = std::max(sum_.max_particle, r.ip);
    if constexpr (std::is_same_v<Rec, PathlineRecord>) {
      if (static_cast<size_t>(r.ip) >= sum_.points_of.size()) sum_.points_of.resize(static_cast<size_t>(r.ip) + 1, 0);
      uint32_t& c = sum_.points_of[static_cast<size_t>(r.ip)];
      if (c == 0) ++sum_.particles;
      // Grouped: a particle's points follow each other, and particles come in ascending order.
      if (r.ip != last_ip && (c != 0 || r.ip < last_ip)) sum_.grouped = false;
      if (c == std::numeric_limits<uint32_t>::max()) fail(io_, "'" + path_ + "' holds too many points of one particle");
      ++c;
      last_ip = r.ip;
    }
    put(&r, sizeof r);
  }
  if (st == partrack::ReadResult::Damaged) fail(io_, "cannot read '" + path_ + "': " + rd.error());
  flush_store();
  sum_.count = rd.records();
  if (sum_.count > 0) {
    sum_.tmin = tmin;
    sum_.tmax = tmax;
    sum_.zmin = zmin;
    sum_.zmax = zmax;
  }
}

template <class Rec>
void RecordStore::each_raw(const std::function<void(const Rec&)>& f) const {
  if (record_bytes_ != sizeof(Rec)) return;
  common::UnitFile& s = io_.units.at(store_unit_);
  s.rewind();
  std::vector<Rec> chunk(kStoreBuffer / sizeof(Rec));
  for (int64_t left = sum_.count; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(chunk.size())));
    if (s.read_bytes(chunk.data(), n * sizeof(Rec)) != common::IoStatus::Ok)
      fail(io_, "cannot read the scratch file of '" + path_ + "'");
    for (size_t k = 0; k < n; ++k) f(chunk[k]);
    left -= static_cast<int64_t>(n);
  }
}

void RecordStore::each(const std::function<void(const EndpointRecord&)>& f) const { each_raw(f); }
void RecordStore::each(const std::function<void(const PathlineRecord&)>& f) const { each_raw(f); }
void RecordStore::each(const std::function<void(const TimeSeriesRecord&)>& f) const { each_raw(f); }

void RecordStore::each_path(const std::function<void(const PathlineRecord&, bool first)>& point,
                           const std::function<void(const PathlineRecord& last)>& end) const {
  if (sum_.kind != OutputKind::Pathline || sum_.count == 0) return;
  if (sum_.grouped) {
    int32_t ip = 0;
    PathlineRecord last;
    each_raw<PathlineRecord>([&](const PathlineRecord& r) {
      if (r.ip != ip && ip != 0) end(last);
      point(r, r.ip != ip);
      ip = r.ip;
      last = r;
    });
    end(last);
    return;
  }
  // Particles in chunks of consecutive numbers whose points fit the buffer; one pass over the
  // store per chunk puts each point at its particle's place. A particle with more points than the
  // buffer holds is a chunk of its own, passed through in file order.
  const std::vector<uint32_t>& cnt = sum_.points_of;
  std::vector<PathlineRecord> buf;
  std::vector<size_t> at;
  size_t p = 1;
  while (p < cnt.size()) {
    size_t q = p, total = 0;
    while (q < cnt.size() && (q == p || total + cnt[q] <= group_points_)) total += cnt[q++];
    const size_t pa = p, pb = q;  // particles pa .. pb-1
    p = q;
    if (total == 0) continue;
    if (pb - pa == 1 && total > group_points_) {
      bool first = true;
      PathlineRecord last;
      each_raw<PathlineRecord>([&](const PathlineRecord& r) {
        if (static_cast<size_t>(r.ip) != pa) return;
        point(r, first);
        first = false;
        last = r;
      });
      end(last);
      continue;
    }
    buf.resize(total);
    at.assign(pb - pa + 1, 0);
    for (size_t k = pa; k < pb; ++k) at[k - pa + 1] = at[k - pa] + cnt[k];
    std::vector<size_t> fill(at.begin(), at.end() - 1);
    each_raw<PathlineRecord>([&](const PathlineRecord& r) {
      const size_t ip = static_cast<size_t>(r.ip);
      if (ip >= pa && ip < pb) buf[fill[ip - pa]++] = r;
    });
    for (size_t k = pa; k < pb; ++k) {
      if (cnt[k] == 0) continue;
      for (size_t n = at[k - pa]; n < at[k - pa + 1]; ++n) point(buf[n], n == at[k - pa]);
      end(buf[at[k - pa + 1] - 1]);
    }
  }
}

}  // namespace gwview
