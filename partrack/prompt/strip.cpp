// strip: the replay scanner. Reads the replayed response file up to the next answer marker,
// collects the prompt lines before it, and tells whether the marker asks for the question to be
// answered at the keyboard ("(?)", optionally with "DISABLED" choices).
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/urword.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {

bool is_marker(const std::string& line) {
  static constexpr std::string_view kWord = "RESPONSE";
  if (line.size() < 1 + kWord.size() || line[0] != '@') return false;
  for (size_t k = 0; k < kWord.size(); ++k) {
    char c = line[1 + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kWord[k]) return false;
  }
  return true;
}

// The integers after the word "DISABLED" of the marker (at most ResponseFile::kMaxDisabled; the
// list ends at the first word that is not an integer).
void read_disabled(Dialogue& s) {
  ResponseFile& rf = s.response;
  rf.ndisabled = 0;
  std::string upper = rf.marker;
  upcase(upper);
  size_t at = upper.find("DISABLED");
  if (at == std::string::npos) return;
  std::string rest = upper.substr(at + 8);
  rest.push_back(' ');  // urword's reserved last column
  int icol = 1;
  while (rf.ndisabled < ResponseFile::kMaxDisabled) {
    int istart, istop;
    int32_t n = 0;
    float r;
    urword(s.io, rest, icol, istart, istop, kInteger, n, r, -1, 0);
    if (rest.back() == 'E' || istart == static_cast<int>(rest.size())) break;
    rf.disabled[static_cast<size_t>(rf.ndisabled++)] = n;
  }
}

}  // namespace

void strip(Dialogue& s, int32_t& status, int32_t& nprompt, int limit) {
  ResponseFile& rf = s.response;
  status = 0;
  nprompt = 0;
  rf.nprompt = 0;
  rf.ndisabled = 0;
  common::UnitFile* f = s.io.units.find(s.prompt.replay_unit());
  bool found = false;
  for (int k = 0; f && k < limit; ++k) {
    if (f->read_line(rf.line, 80) != common::IoStatus::Ok) break;
    if (!rf.line.empty() && rf.line[0] == '*') {
      if (static_cast<size_t>(rf.nprompt) >= rf.prompts.size()) rf.prompts.emplace_back();
      rf.prompts[static_cast<size_t>(rf.nprompt++)].assign(rf.line, 1);
      continue;
    }
    if (is_marker(rf.line)) {
      found = true;
      break;
    }
  }
  if (!found) {
    std::string msg;
    fortran::put_free(msg, "ROUTINE <STRIP> : ERROR READING RESPONSE FILE. STOP.");
    s.io.con.line(msg);
    common::stop(common::kExitError);
  }
  rf.marker = rf.line;
  nprompt = rf.nprompt;
  if (rf.marker.find("(?)") == std::string::npos || rf.nprompt == 0) return;
  status = 1;
  read_disabled(s);
  std::string shown;
  for (int32_t p = 0; p < rf.nprompt; ++p) {
    std::string_view text = rf.prompts[static_cast<size_t>(p)];
    text = text.substr(0, text.find('@'));
    shown.assign(1, ' ');
    shown += trimmed(text);
    s.io.con.line(shown);
  }
}

}  // namespace partrack
