// rdbdnm: the header of the next budget term (with its compact-form extension, auxiliary names
// and list length), the held header of a later time step, and the skipping of a term's data.
#include <cstdlib>
#include <string>

#include "common/budget_layout.h"
#include "common/fortran_format.h"
#include "common/little_endian.h"
#include "common/stop.h"
#include "partrack/flowdata/budget.h"
#include "partrack/input/listing.h"

namespace partrack {

void budget_incomplete(common::Io& io, const BudgetReader& r) {
  std::string line = " UNIT ";
  fortran::put_i(line, r.unit, 3);
  line += ": END OF FILE ON AQUIVEX BUDGET FILE.";
  listing_line(io, r.iout, line);
  listing_line(io, r.iout, "BUDGET DATA INCOMPLETE. STOP");
  common::stop(common::kExitError);
}

namespace {

// The next term header: false at the end of the file. The end of the data lies exactly between two
// terms; a file that ends inside a header is damaged, and the run stops naming the file and where
// the header starts, as it stops for a file that ends inside a term's data.
bool read_header(common::Io& io, common::UnitFile& f, BudgetReader& r) {
  unsigned char b[common::kBudgetHeaderBytes];
  size_t got = 0;
  if (f.read_bytes(b, sizeof b, &got) != common::IoStatus::Ok) {
    if (got == 0) return false;
    std::string line = " UNIT ";
    fortran::put_i(line, r.unit, 3);
    line += ": END OF FILE INSIDE A TERM HEADER OF AQUIVEX BUDGET FILE ";
    line += f.name();
    line += ", AT BYTE OFFSET ";
    line += std::to_string(f.position() - static_cast<int64_t>(got));
    line += " (";
    line += std::to_string(got);
    line += " OF ";
    line += std::to_string(sizeof b);
    line += " BYTES).";
    listing_line(io, r.iout, line);
    listing_line(io, r.iout, "BUDGET DATA INCOMPLETE. STOP");
    common::stop(common::kExitError);
  }
  const common::BudgetTermHeader h = common::decode_budget_header(b, false);
  r.kstp = h.kstp;
  r.kper = h.kper;
  r.text.assign(h.name());
  r.ncol = h.ncol;
  r.nrow = h.nrow;
  r.nlay = h.nlay;
  return true;
}

// A header field that cannot be right for any file: named, then the run stops.
[[noreturn]] void bad_header_value(common::Io& io, const BudgetReader& r, std::string_view what, int64_t value) {
  std::string line;
  fortran::put_free(line, std::string_view("Budget term"));
  fortran::put_free(line, std::string_view(r.text));
  fortran::put_free(line, std::string_view("of period"));
  fortran::put_free(line, static_cast<int64_t>(r.kper));
  fortran::put_free(line, std::string_view("step"));
  fortran::put_free(line, static_cast<int64_t>(r.kstp));
  fortran::put_free(line, std::string_view("has an invalid"));
  fortran::put_free(line, what);
  fortran::put_free(line, value);
  listing_line(io, r.iout, line);
  budget_incomplete(io, r);
}

}  // namespace

void rdbdnm(common::Io& io, BudgetReader& r, int32_t kper, int32_t kstp, int32_t nlay, int32_t nrow, int32_t ncol,
            BudgetTerm& term) {
  common::UnitFile& f = io.units.at(r.unit);
  if (!r.held && !read_header(io, f, r)) {
    term.name = kEndData;
    return;
  }
  if (r.kper > kper || (r.kper == kper && r.kstp > kstp)) {
    // A later time step: keep the header for the next call; its extension is read when it is used.
    r.held = true;
    term.name = kEndData;
    return;
  }
  r.held = false;
  if (r.ncol != ncol || r.nrow != nrow || std::llabs(static_cast<long long>(r.nlay)) != nlay) {
    std::string line;
    fortran::put_free(line, std::string_view("Budget file does not match the grid dimensions"));
    fortran::put_free(line, static_cast<int64_t>(r.kstp));
    fortran::put_free(line, static_cast<int64_t>(r.kper));
    fortran::put_free(line, std::string_view(r.text));
    fortran::put_free(line, static_cast<int64_t>(r.ncol));
    fortran::put_free(line, static_cast<int64_t>(r.nrow));
    fortran::put_free(line, static_cast<int64_t>(r.nlay));
    listing_line(io, r.iout, line);
    common::stop(common::kExitError);
  }
  term.method = 0;
  term.nval = 1;
  term.iface = 0;
  term.nlist = 0;
  r.naux = 0;
  if (r.nlay < 0) {
    // Compact form: method code, then three times that are not used.
    unsigned char b[common::kCompactExtensionBytes];
    if (f.read_bytes(b, sizeof b) != common::IoStatus::Ok) budget_incomplete(io, r);
    term.method = common::decode_compact_extension(b).method;
    if (common::method_has_nval(term.method)) {
      unsigned char v[4];
      if (f.read_bytes(v, 4) != common::IoStatus::Ok) budget_incomplete(io, r);
      term.nval = common::le_i32(v);
      if (term.nval < 1) bad_header_value(io, r, "NVAL", term.nval);
      // The names must fit in what is left of the file before any room is made for them.
      const int64_t left = f.size_bytes() - f.position();
      if (common::aux_names_bytes(term.nval) > left) bad_header_value(io, r, "NVAL", term.nval);
      char name[common::kBudgetTextBytes];
      // The table only grows: names of earlier terms keep their room for the next ones.
      if (r.aux_names.size() < static_cast<size_t>(term.nval - 1)) r.aux_names.resize(static_cast<size_t>(term.nval - 1));
      for (int32_t n = 1; n < term.nval; ++n) {
        if (f.read_bytes(name, sizeof name) != common::IoStatus::Ok) budget_incomplete(io, r);
        std::string& aux = r.aux_names[static_cast<size_t>(n - 1)];
        aux.assign(name, sizeof name);
        r.naux = n;
        // The value names IFACE when its name is that word followed by blanks only.
        std::string_view s(aux);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        if (s == "IFACE") term.iface = n + 1;
      }
    }
    if (common::method_has_nlist(term.method)) {
      unsigned char v[4];
      if (f.read_bytes(v, 4) != common::IoStatus::Ok) budget_incomplete(io, r);
      term.nlist = common::le_i32(v);
      if (term.nlist < 0) bad_header_value(io, r, "NLIST", term.nlist);
    }
  }
  if (r.kper < kper || (r.kper == kper && r.kstp < kstp)) {
    term.name = kEarlyData;
  } else {
    term.name = r.text;
  }
}

void skip_term_data(common::Io& io, BudgetReader& r, const BudgetTerm& term, int32_t ncol, int32_t nrow,
                    int32_t nlay) {
  int64_t n = common::budget_data_bytes(term.method, ncol, nrow, nlay, term.nval, term.nlist);
  // A method code the layout does not know is read as method 3.
  if (n == common::kUnknownMethod)
    n = common::budget_data_bytes(common::kMethodLayerArray, ncol, nrow, nlay, term.nval, term.nlist);
  if (n == common::kBeyondAnyFile || io.units.at(r.unit).skip_bytes(n) != common::IoStatus::Ok)
    budget_incomplete(io, r);
}

}  // namespace partrack
