// gethlp and ishelp: looking up a help label in a help file and printing its text or the hint
// that there is some. A label line is ":" in column 1 followed by the label and the numbers of
// first-level (n1) and second-level (n2) text lines that follow it.
#include <string>

#include "common/fortran_format.h"
#include "partrack/input/urword.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {

constexpr size_t kLabelLine = 81;
constexpr size_t kTextLine = 78;

void free_line(Dialogue& s, std::string_view text) {
  std::string line;
  fortran::put_free(line, text);
  s.io.con.line(line);
}

// Reads the help file from the start up to the label line of `label`; n1, n2 its line counts
// (a missing or unreadable number counts as 0). False when the file has no such label.
bool find_label(Dialogue& s, common::UnitFile& f, std::string_view label, int32_t& n1, int32_t& n2) {
  const std::string_view want = trimmed(label);
  std::string line;
  f.rewind();
  while (f.read_line(line, kLabelLine) == common::IoStatus::Ok) {
    if (line.empty() || line[0] != ':') continue;
    line.resize(kLabelLine + 1, ' ');  // one more column: urword's reserved last position
    int icol = 2, istart, istop;
    int32_t n = 0;
    float r;
    urword(s.io, line, icol, istart, istop, kLocate, n, r, -1, 0);
    if (word_at(line, istart, istop) != want || want.empty()) continue;
    urword(s.io, line, icol, istart, istop, kInteger, n1, r, -1, 0);
    urword(s.io, line, icol, istart, istop, kInteger, n2, r, -1, 0);
    if (n1 < 0) n1 = 0;
    if (n2 < 0) n2 = 0;
    return true;
  }
  return false;
}

// Skips `skip` text lines and prints the next `count` ones; false when the file ends first.
bool print_text(Dialogue& s, common::UnitFile& f, int32_t skip, int32_t count) {
  std::string line, shown;
  for (int32_t k = 0; k < skip; ++k)
    if (f.read_line(line, kTextLine) != common::IoStatus::Ok) return false;
  for (int32_t k = 0; k < count; ++k) {
    if (f.read_line(line, kTextLine) != common::IoStatus::Ok) return false;
    shown.assign(1, ' ');
    shown += trimmed(line);
    s.io.con.line(shown);
  }
  return true;
}

common::UnitFile* help_unit(Dialogue& s, int32_t unit) { return unit > 0 ? s.io.units.find(unit) : nullptr; }

}  // namespace

void gethlp(Dialogue& s, std::string_view label, int mode, int32_t unit) {
  common::UnitFile* f = help_unit(s, unit);
  if (!f || mode == 0) {
    free_line(s, "No help available.");
    return;
  }
  int32_t n1 = 0, n2 = 0;
  if (mode != 1 && mode != 2) {
    find_label(s, *f, label, n1, n2);
    free_line(s, "No help available for this item.");
    return;
  }
  if (!find_label(s, *f, label, n1, n2)) {
    free_line(s, "No help available for this item.");
    return;
  }
  if (mode == 1) {
    if (n1 == 0) {
      free_line(s, "No help available for this item.");
      return;
    }
    if (!print_text(s, *f, 0, n1)) return;
    ishelp(s, label, s.prompt.help_unit(), 2);
  } else {
    if (n2 == 0) {
      free_line(s, "No help available for this item.");
      return;
    }
    if (!print_text(s, *f, n1, n2)) return;
  }
  free_line(s, " --> ENTER A RESPONSE:");
}

void ishelp(Dialogue& s, std::string_view label, int32_t unit, int mode) {
  common::UnitFile* f = help_unit(s, unit);
  if (!f) return;
  int32_t n1 = 0, n2 = 0;
  if (!find_label(s, *f, label, n1, n2)) {
    f->rewind();
    return;
  }
  if (mode == 1 && n1 > 0) free_line(s, " [ ? = Help ]");
  else if (mode == 2 && n2 > 0) free_line(s, " [ ?? = More Help ]");
}

}  // namespace partrack
