// Budget file reading: header layouts, compact records of every type, the main pass. Each record
// is read once, straight into one reusable buffer; the records flowlog does not use are skipped.
#include "flowlog/budget_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/budget_layout.h"
#include "common/fixed_layout.h"
#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "flowlog/diagnostics.h"
#include "flowlog/flow_table.h"
#include "flowlog/results_file.h"

namespace flowlog {

namespace {

constexpr std::string_view kFlowRightFace = "FLOW RIGHT FACE ";
// Layer 1 of a full array is read in pieces of this many values (256 KiB), each read straight
// into the piece: a few large reads for a layer of the largest size the program takes. The
// piece stays within a core's second-level cache, where the kernel's copy into it is quickest (a
// piece of 1 MiB made the whole run some 6% slower).
constexpr int64_t kPieceValues = int64_t{1} << 16;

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
  unsigned char b[4];
  read_exact(p, b, 4, name);
  return common::le_i32(b);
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
void skip_compact_data(const Pass& p, int32_t itype, const BudgetDims& d) {
  int32_t nval = 1, nlist = 0;
  if (common::method_has_nval(itype)) {
    nval = read_count(p, "(NVAL)");
    if (nval < 1) bad_count(p, "NVAL", nval, "1 OR MORE");
    skip_exact(p, common::aux_names_bytes(nval), "(AUXILIARY NAMES)");
  }
  if (common::method_has_nlist(itype)) {
    nlist = read_count(p, "(NLIST)");
    if (nlist < 0) bad_count(p, "NLIST", nlist, "0 OR MORE");
  }
  const char* what = common::method_has_nlist(itype)            ? "(LIST ENTRIES)"
                     : itype == common::kMethodLayerArray ? "(LAYER NUMBERS AND VALUES)"
                                                                : "(LAYER 1 VALUES)";
  const int64_t bytes = common::budget_data_bytes(itype, d.NCOL, d.NROW, d.NLAY, nval, nlist);
  // More list bytes than any file holds: the file ends inside the list.
  if (bytes == common::kBeyondAnyFile) record_failed(p, common::IoStatus::End, what);
  skip_exact(p, bytes, what);
}

// Layer 1 of a full array (nrc values), read in pieces into `piece`, a part of the budget work
// array; column[r-1] receives the value of column `col`, row r.
void read_column(const Pass& p, std::vector<float>& piece, std::vector<float>& column, int64_t nrc, int32_t ncol,
                 int32_t col) {
  int64_t next = col - 1;  // index in the layer of the next value of the column
  size_t r = 0;
  for (int64_t first = 0; first < nrc;) {
    const int64_t n = std::min<int64_t>(nrc - first, static_cast<int64_t>(piece.size()));
    read_exact(p, piece.data(), static_cast<size_t>(4 * n), "(ARRAY VALUES)");
    for (; next < first + n; next += ncol) column[r++] = piece[static_cast<size_t>(next - first)];
    first += n;
  }
  common::le_fix(column.data(), column.size());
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
                       const common::BudgetTermHeader& h) {
  auto text_byte = [](unsigned char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; };
  const char* why = nullptr;
  if (std::all_of(b, b + n, text_byte)) {
    why = "ITS FIRST BYTES ARE TEXT";
  } else if (!std::all_of(h.text, h.text + common::kBudgetTextBytes, [](char c) { return c >= 0x20 && c < 0x7F; })) {
    why = "THE NAME OF ITS FIRST TERM IS NOT TEXT";
  }
  if (why) io.con.line(" " + name + " DOES NOT LOOK LIKE A BUDGET FILE: " + why);
}

}  // namespace

void read_first_header(common::Io& io, FlowlogRun& run) {
  common::UnitFile& f = io.units.at(kBudgetUnit);
  unsigned char b[common::kBudgetTimedHeaderBytes];
  auto empty = [&](common::IoStatus st) {
    if (st == common::IoStatus::Error)
      io_failure(io, IoFailure::Read, kBudgetUnit, f.name(), "WHILE READING THE FIRST BUDGET HEADER");
    fail(io, "CELL-BY-CELL FLOW TERM FILE WAS EMPTY");
  };
  common::IoStatus st = f.read_bytes(b, common::kBudgetHeaderBytes, nullptr);
  if (st != common::IoStatus::Ok) empty(st);
  common::BudgetTermHeader h = common::decode_budget_header(b, false);
  int layout = 0;
  if (!(h.ncol >= 0 && h.ncol <= 9999 && h.nrow >= 0 && h.nrow <= 9999 && h.nlay >= -999 && h.nlay <= 999)) {
    f.rewind();
    st = f.read_bytes(b, common::kBudgetTimedHeaderBytes, nullptr);
    if (st != common::IoStatus::Ok) empty(st);
    h = common::decode_budget_header(b, true);
    layout = 1;
  }
  f.rewind();
  int64_t nlay = h.nlay < 0 ? -static_cast<int64_t>(h.nlay) : h.nlay;

  std::string line;
  io.con.line("");
  fortran::put_x(line, 1);
  fortran::put_i(line, nlay, 3);
  line += " layers";
  fortran::put_i(line, h.nrow, 10);
  line += " rows";
  fortran::put_i(line, h.ncol, 10);
  line += " columns";
  io.con.line(line);

  // Layout 1 has no range test: dimensions that no model has are damage, not a size to try. A
  // file that is not a budget file at all is said to be one, after the message.
  const std::string first_header = " THE FIRST HEADER OF BUDGET FILE " + f.name() + " ON UNIT " +
                                   std::to_string(kBudgetUnit) + " GIVES ";
  auto refuse = [&](const std::string& message) {
    io.con.line(message);
    not_a_budget_file(io, f.name(), b, layout == 0 ? common::kBudgetHeaderBytes : common::kBudgetTimedHeaderBytes, h);
    common::stop(common::kExitError);
  };
  if (h.nrow < 0 || h.ncol < 0)
    refuse(first_header + "NROW = " + std::to_string(h.nrow) + " AND NCOL = " + std::to_string(h.ncol) +
           "; NEITHER MAY BE NEGATIVE");
  // Records of no layers hold no layer 1 to take the flow log from, records of no rows no flow log.
  if (nlay == 0) refuse(first_header + "NLAY = 0; ITS RECORDS HOLD NO LAYER 1 FOR THE FLOW LOG");
  if (h.nrow == 0) refuse(first_header + "NROW = 0; ITS RECORDS HOLD NO ROWS FOR THE FLOW LOG");
  const std::string cells = cell_count(nlay, h.nrow, h.ncol);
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
  run.dims.NROW = h.nrow;
  run.dims.NCOL = h.ncol;
}

void read_budget_records(common::Io& io, FlowlogRun& run) {
  common::UnitFile& f = io.units.at(kBudgetUnit);
  common::UnitFile& results = io.units.at(kResultsUnit);
  const BudgetDims d = run.dims;
  const size_t header_bytes = d.layout == 0 ? common::kBudgetHeaderBytes : common::kBudgetTimedHeaderBytes;
  const int64_t nrc = static_cast<int64_t>(d.NROW) * d.NCOL;
  const int64_t full_bytes = common::budget_data_bytes(common::kMethodArray, d.NCOL, d.NROW, d.NLAY, 1, 0);

  // The budget work array: layer 1 of each record passes through `piece`; the accumulation column
  // is kept of it.
  std::vector<float> piece(static_cast<size_t>(std::min<int64_t>(nrc, kPieceValues)));
  std::vector<float> column(static_cast<size_t>(d.NROW));
  Pass p{io, f, 0, {}};
  unsigned char hb[common::kBudgetTimedHeaderBytes];
  for (;;) {
    size_t got = 0;
    common::IoStatus st = f.read_bytes(hb, header_bytes, &got);
    ++p.record;
    if (st == common::IoStatus::End && got == 0) break;
    if (st != common::IoStatus::Ok)
      io_failure(io, st == common::IoStatus::End ? IoFailure::End : IoFailure::Read, kBudgetUnit, f.name(),
                 "IN THE HEADER OF BUDGET RECORD " + std::to_string(p.record));
    const common::BudgetTermHeader h = common::decode_budget_header(hb, d.layout == 1);
    p.text.assign(h.name());
    bool full = true;
    if (h.nlay < 0) {
      unsigned char cb[common::kCompactExtensionBytes];
      read_exact(p, cb, sizeof cb, "(SECOND HEADER)");
      const common::CompactExtension ext = common::decode_compact_extension(cb);
      const int32_t itype = ext.method;
      fortran::fixed::write_line<kCompactRecordFields>(results, itype, ext.delt, ext.pertim, ext.totim);
      // An unknown type is damage here; the types after the full arrays are read past.
      if (!common::budget_method_known(itype)) bad_itype(p, itype);
      if (itype > common::kMethodCompactArray) {
        skip_compact_data(p, itype, d);
        full = false;
      }
    }
    if (!full) continue;
    if (h.name() == kFlowRightFace) {
      read_column(p, piece, column, nrc, d.NCOL, run.col);
      skip_exact(p, full_bytes - 4 * nrc, "(ARRAY VALUES)");
      accumulate_flow_log(run, column.data());
    } else {
      skip_exact(p, full_bytes, "(ARRAY VALUES)");
    }
  }
}

}  // namespace flowlog
