// Budget file reading: header layouts, compact records of every type, the main pass. Each record
// is read once, straight into one reusable buffer; the records flowlog does not use are skipped.
#include "flowlog/budget_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "flowlog/diagnostics.h"
#include "flowlog/flow_table.h"

namespace flowlog {

static_assert(std::endian::native == std::endian::little, "budget files are read as little-endian bytes");

namespace {

constexpr char kFlowRightFace[17] = "FLOW RIGHT FACE ";
constexpr int64_t kChunkValues = 1 << 16;  // 256 KiB pieces of an array stay in the processor's cache

int32_t get_i32(const unsigned char* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

float get_f32(const unsigned char* p) {
  float v;
  std::memcpy(&v, p, 4);
  return v;
}

// The reading position of the main pass, for the diagnostics.
struct Pass {
  common::Io& io;
  common::UnitFile& f;
  int64_t record = 0;  // 1-based number of the record being read
  std::string text;    // its TEXT
};

std::string record_context(const Pass& p, std::string_view what) {
  std::string s = "IN BUDGET RECORD " + std::to_string(p.record) + " (\"" + shown_bytes(p.text) + "\")";
  if (!what.empty()) {
    s += " ";
    s += what;
  }
  return s;
}

[[noreturn]] void record_failed(const Pass& p, common::IoStatus st, std::string_view what) {
  io_failure(p.io, st == common::IoStatus::End ? IoFailure::End : IoFailure::Read, kBudgetUnit, p.f.name(),
             record_context(p, what));
}

void read_exact(const Pass& p, void* dst, size_t n, std::string_view what) {
  common::IoStatus st = p.f.read_bytes(dst, n, nullptr);
  if (st != common::IoStatus::Ok) record_failed(p, st, what);
}

void skip_exact(const Pass& p, int64_t n, std::string_view what) {
  if (n <= 0) return;
  common::IoStatus st = p.f.skip_bytes(n);
  if (st != common::IoStatus::Ok) record_failed(p, st, what);
}

int32_t read_count(const Pass& p, const char* name) {
  int32_t v;
  read_exact(p, &v, 4, name);
  return v;
}

// Bytes of `count` entries of `each` bytes, or -1 when that exceeds any file.
int64_t list_bytes(int64_t count, int64_t each) {
  if (count == 0 || each == 0) return 0;
  if (each > INT64_MAX / count) return -1;
  return count * each;
}

// A count that no budget file holds: `limit` says what it must be.
[[noreturn]] void bad_count(const Pass& p, const char* name, int64_t value, const char* limit) {
  std::string msg = " ";
  msg += name;
  msg += " = ";
  msg += std::to_string(value);
  msg += " ";
  msg += record_context(p, "");
  msg += " OF FILE ";
  msg += p.f.name();
  msg += " ON UNIT ";
  msg += std::to_string(kBudgetUnit);
  msg += " MUST BE ";
  msg += limit;
  msg += "; THE FILE IS DAMAGED";
  fail(p.io, msg);
}

[[noreturn]] void bad_itype(const Pass& p, int32_t itype) {
  std::string msg = " ";
  msg += record_context(p, "");
  msg += " OF BUDGET FILE ";
  msg += p.f.name();
  msg += " ON UNIT ";
  msg += std::to_string(kBudgetUnit);
  msg += ": ITYPE = ";
  msg += std::to_string(itype);
  msg += " IS NOT A KNOWN COMPACT RECORD TYPE (0 TO 5)";
  fail(p.io, msg);
}

// The data of compact records of ITYPE 2 to 5, read past.
void skip_compact_data(const Pass& p, int32_t itype, int64_t nrc) {
  switch (itype) {
    case 2: {
      int32_t nlist = read_count(p, "(NLIST)");
      if (nlist < 0) bad_count(p, "NLIST", nlist, "0 OR MORE");
      skip_exact(p, list_bytes(nlist, 8), "(LIST ENTRIES)");
      return;
    }
    case 3:
      skip_exact(p, 8 * nrc, "(LAYER NUMBERS AND VALUES)");
      return;
    case 4:
      skip_exact(p, 4 * nrc, "(LAYER 1 VALUES)");
      return;
    case 5: {
      int32_t nval = read_count(p, "(NVAL)");
      if (nval < 1) bad_count(p, "NVAL", nval, "1 OR MORE");
      skip_exact(p, 16 * (static_cast<int64_t>(nval) - 1), "(AUXILIARY NAMES)");
      int32_t nlist = read_count(p, "(NLIST)");
      if (nlist < 0) bad_count(p, "NLIST", nlist, "0 OR MORE");
      int64_t bytes = list_bytes(nlist, 4 + 4 * static_cast<int64_t>(nval));
      if (bytes < 0) record_failed(p, common::IoStatus::End, "(LIST ENTRIES)");
      skip_exact(p, bytes, "(LIST ENTRIES)");
      return;
    }
    default:
      return;
  }
}

// Layer 1 of a full array, read in pieces of kChunkValues values into `chunk` (a piece that stays
// in the processor's cache); column[r-1] receives the value of column `col`, row r.
void read_column(const Pass& p, std::vector<float>& chunk, std::vector<float>& column, int64_t nrc, int32_t ncol,
                 int32_t col) {
  int64_t next = col - 1;  // index in the layer of the next value of the column
  size_t r = 0;
  for (int64_t first = 0; first < nrc;) {
    const int64_t n = std::min<int64_t>(nrc - first, static_cast<int64_t>(chunk.size()));
    read_exact(p, chunk.data(), static_cast<size_t>(4 * n), "(ARRAY VALUES)");
    for (; next < first + n; next += ncol) column[r++] = chunk[static_cast<size_t>(next - first)];
    first += n;
  }
}

// NLAY·NROW·NCOL in decimal digits: the dimensions of a damaged layout 1 header may give a product
// beyond 64 bits (it is below 2^94), which the too-small message must still state exactly.
std::string cell_count(int64_t nlay, int32_t nrow, int32_t ncol) {
  const uint64_t a = static_cast<uint64_t>(nlay) * static_cast<uint64_t>(nrow);  // below 2^62
  const uint64_t b = static_cast<uint64_t>(ncol);
  constexpr uint64_t kBase = 1000000000;
  const uint64_t low = (a % kBase) * b;                 // below 2^61
  const uint64_t high = (a / kBase) * b + low / kBase;  // below 2^64
  if (high == 0) return std::to_string(low);
  std::string digits = std::to_string(low % kBase);
  return std::to_string(high) + std::string(9 - digits.size(), '0') + digits;
}

// After a message on the first header: one more line when the file does not look like a budget
// file at all, which starts with binary numbers (a step number of 1 is the bytes 01 00 00 00)
// and names its term in printable characters.
void not_a_budget_file(common::Io& io, const std::string& name, const unsigned char* b, size_t n,
                       const BudgetHeader& h) {
  auto text_byte = [](unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; };
  const char* why = nullptr;
  if (std::all_of(b, b + n, text_byte)) {
    why = "ITS FIRST BYTES ARE TEXT";
  } else if (!std::all_of(h.TEXT, h.TEXT + 16, [](char c) { return c >= 0x20 && c < 0x7F; })) {
    why = "THE NAME OF ITS FIRST TERM IS NOT TEXT";
  }
  if (why) io.con.line(" " + name + " DOES NOT LOOK LIKE A BUDGET FILE: " + why);
}

}  // namespace

BudgetHeader decode_header(const unsigned char* b, int layout) {
  BudgetHeader h;
  h.KSTP = get_i32(b);
  h.KPER = get_i32(b + 4);
  size_t at = 8;
  if (layout == 1) {
    h.PERTIM = get_f32(b + 8);
    h.TOTIM = get_f32(b + 12);
    at = 16;
  }
  std::memcpy(h.TEXT, b + at, 16);
  h.NCOL = get_i32(b + at + 16);
  h.NROW = get_i32(b + at + 20);
  h.NLAY = get_i32(b + at + 24);
  return h;
}

void read_first_header(common::Io& io, FlowlogRun& run) {
  common::UnitFile& f = io.units.at(kBudgetUnit);
  unsigned char b[kHeaderBytes1];
  auto empty = [&](common::IoStatus st) {
    if (st == common::IoStatus::Error)
      io_failure(io, IoFailure::Read, kBudgetUnit, f.name(), "WHILE READING THE FIRST BUDGET HEADER");
    fail(io, "CELL-BY-CELL FLOW TERM FILE WAS EMPTY");
  };
  common::IoStatus st = f.read_bytes(b, kHeaderBytes0, nullptr);
  if (st != common::IoStatus::Ok) empty(st);
  BudgetHeader h = decode_header(b, 0);
  int layout = 0;
  if (!(h.NCOL >= 0 && h.NCOL <= 9999 && h.NROW >= 0 && h.NROW <= 9999 && h.NLAY >= -999 && h.NLAY <= 999)) {
    f.rewind();
    st = f.read_bytes(b, kHeaderBytes1, nullptr);
    if (st != common::IoStatus::Ok) empty(st);
    h = decode_header(b, 1);
    layout = 1;
  }
  f.rewind();
  int64_t nlay = h.NLAY < 0 ? -static_cast<int64_t>(h.NLAY) : h.NLAY;

  std::string line;
  io.con.line("");
  fortran::put_x(line, 1);
  fortran::put_i(line, nlay, 3);
  line += " layers";
  fortran::put_i(line, h.NROW, 10);
  line += " rows";
  fortran::put_i(line, h.NCOL, 10);
  line += " columns";
  io.con.line(line);

  // Layout 1 has no range test: dimensions that no model has are damage, not a size to try. A
  // file that is not a budget file at all is said to be one, after the message.
  const std::string first_header = " THE FIRST HEADER OF BUDGET FILE " + f.name() + " ON UNIT " +
                                   std::to_string(kBudgetUnit) + " GIVES ";
  auto refuse = [&](const std::string& message) {
    io.con.line(message);
    not_a_budget_file(io, f.name(), b, layout == 0 ? kHeaderBytes0 : kHeaderBytes1, h);
    common::stop(common::kExitError);
  };
  if (h.NROW < 0 || h.NCOL < 0)
    refuse(first_header + "NROW = " + std::to_string(h.NROW) + " AND NCOL = " + std::to_string(h.NCOL) +
           "; NEITHER MAY BE NEGATIVE");
  // Records of no layers hold no layer 1 to take the flow log from, records of no rows no flow log.
  if (nlay == 0) refuse(first_header + "NLAY = 0; ITS RECORDS HOLD NO LAYER 1 FOR THE FLOW LOG");
  if (h.NROW == 0) refuse(first_header + "NROW = 0; ITS RECORDS HOLD NO ROWS FOR THE FLOW LOG");
  const std::string cells = cell_count(nlay, h.NROW, h.NCOL);
  if (cells.size() > 7 || std::stoll(cells) > kNODDIM) {
    line.clear();
    fortran::put_free(line, std::string_view("PROGRAM ARRAYS ARE DIMENSIONED TOO SMALL"));
    io.con.line(line);
    line.clear();
    fortran::put_free(line, std::string_view("PARAMETER NODDIM IS CURRENTLY"));
    fortran::put_free(line, static_cast<int64_t>(kNODDIM));
    io.con.line(line);
    line.clear();
    fortran::put_free(line, std::string_view("CHANGE NODDIM TO BE"));
    line += ' ';
    line += cells;
    line += " OR GREATER";
    refuse(line);
  }
  run.dims.layout = layout;
  run.dims.NLAY = static_cast<int32_t>(nlay);
  run.dims.NROW = h.NROW;
  run.dims.NCOL = h.NCOL;
}

void read_budget_records(common::Io& io, FlowlogRun& run) {
  common::UnitFile& f = io.units.at(kBudgetUnit);
  common::UnitFile& results = io.units.at(kResultsUnit);
  const BudgetDims d = run.dims;
  const size_t header_bytes = d.layout == 0 ? kHeaderBytes0 : kHeaderBytes1;
  const int64_t nrc = static_cast<int64_t>(d.NROW) * d.NCOL;
  const int64_t full_bytes = 4 * nrc * d.NLAY;
  static const fortran::Format kCompactLine{"(I5,3G15.7)"};

  // The budget work array: layer 1 streams through `chunk`; the accumulation column is kept.
  std::vector<float> chunk(static_cast<size_t>(std::min<int64_t>(nrc, kChunkValues)));
  std::vector<float> column(static_cast<size_t>(d.NROW));
  std::string line;
  Pass p{io, f, 0, {}};
  unsigned char hb[kHeaderBytes1];
  for (;;) {
    size_t got = 0;
    common::IoStatus st = f.read_bytes(hb, header_bytes, &got);
    ++p.record;
    if (st == common::IoStatus::End && got == 0) break;
    if (st != common::IoStatus::Ok)
      io_failure(io, st == common::IoStatus::End ? IoFailure::End : IoFailure::Read, kBudgetUnit, f.name(),
                 "IN THE HEADER OF BUDGET RECORD " + std::to_string(p.record));
    BudgetHeader h = decode_header(hb, d.layout);
    p.text.assign(h.TEXT, 16);
    bool full = true;
    if (h.NLAY < 0) {
      unsigned char cb[16];
      read_exact(p, cb, 16, "(SECOND HEADER)");
      int32_t itype = get_i32(cb);
      float delt = get_f32(cb + 4), pertim = get_f32(cb + 8), totim = get_f32(cb + 12);
      line.clear();
      kCompactLine(line, itype, delt, pertim, totim);
      results.write_line(line);
      if (itype < 0 || itype > 5) bad_itype(p, itype);
      if (itype >= 2) {
        skip_compact_data(p, itype, nrc);
        full = false;
      }
    }
    if (!full) continue;
    if (std::memcmp(h.TEXT, kFlowRightFace, 16) == 0) {
      read_column(p, chunk, column, nrc, d.NCOL, run.col);
      skip_exact(p, full_bytes - 4 * nrc, "(ARRAY VALUES)");
      accumulate_flow_log(run, column.data());
    } else {
      skip_exact(p, full_bytes, "(ARRAY VALUES)");
    }
  }
}

}  // namespace flowlog
