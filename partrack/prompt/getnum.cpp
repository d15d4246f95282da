// geti / getr: n integers or reals read as the successive words of one or more answer lines,
// with the range check for a single value and the choices disabled by a "(?) DISABLED" marker.
#include <string>
#include <vector>

#include "common/fortran_format.h"
#include "partrack/input/urword.h"
#include "partrack/prompt/answer.h"
#include "partrack/prompt/help.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {

// The fatal texts that differ between geti and getr, so that get_numbers can serve both.
// range_error and range_detail are printed as two lines of one stop.
struct Messages {
  std::string_view read_error, range_error, range_detail, invalid_attempt;
};

// Good also covers a line that gave too few values or none, such as a blank one; the caller tells
// by `got`.
enum class Scan { Good, Refused };

// The type of the target picks the overload, and with it whether the integer or the real result of
// urword is stored.
inline void take(int32_t& dst, int32_t n, float) { dst = n; }
inline void take(float& dst, int32_t, float r) { dst = r; }

// Converts the words of `raw` into values[got..n-1]; `got` advances by the values found. A line
// is refused when it fills all 80 columns, when a word is not a number, or when it begins with a
// comma while the first value is expected.
template <class T>
Scan scan(Dialogue& s, std::string_view raw, std::string& buf, T* values, int& got, int n) {
  constexpr int L = static_cast<int>(answer::kLineLength);
  // Input is cut to 80 columns, so a full line may have lost its end. Column 80 must also be blank
  // because the error mark is looked for there.
  if (chop(raw) >= L) return Scan::Refused;
  size_t first = raw.find_first_not_of(' ');
  if (got == 0 && first != std::string_view::npos && raw[first] == ',') return Scan::Refused;
  buf.assign(raw);
  buf.resize(answer::kLineLength, ' ');
  const int code = std::is_same_v<T, int32_t> ? kInteger : kReal;
  int icol = 1;
  // With n = 3 and the line "5 7", two values are stored and got becomes 2; the third search ends
  // at column 80, and the next line supplies values[2]. Words beyond the n-th are not looked at.
  while (got < n) {
    int istart, istop;
    int32_t iv = 0;
    float rv = 0.0f;
    urword(s.io, buf, icol, istart, istop, code, iv, rv, -1, 0);
    if (buf[L - 1] != ' ') return Scan::Refused;  // conversion error mark
    if (istart == L) break;                      // the line is exhausted
    take(values[got++], iv, rv);
  }
  return Scan::Good;
}

// Used for keyboard lines; a refused line in a replay stops the run instead.
void illegal_entry(Dialogue& s) {
  std::string msg;
  fortran::put_free(msg, " Illegal data entry. Enter the last line again:");
  s.io.con.line(msg);
  s.io.con.line("");
}

bool disabled(const Dialogue& s, int32_t v) {
  for (int32_t k = 0; k < s.response.ndisabled; ++k)
    if (s.response.disabled[static_cast<size_t>(k)] == v) return true;
  return false;
}
// Lets get_numbers make the same call for reals, which have no disabled choices.
bool disabled(const Dialogue&, float) { return false; }

void limit(common::Console& con, int mode, int32_t v, int32_t lo, int32_t hi, int32_t& e) { limi(con, mode, v, lo, hi, e); }
void limit(common::Console& con, int mode, float v, float lo, float hi, int32_t& e) { limr(con, mode, v, lo, hi, e); }

// A replay takes its values from the scratch file and treats each error as fatal. Typed answers,
// or a replay whose marker asks for the keyboard, go through the loop below, where errors lead to
// another line. Values may be spread over several lines, with `got` counting those accepted so
// far.
template <class T>
void get_numbers(Dialogue& s, int n, T* values, int check, T low, T high, std::string_view label, const Messages& m,
                 std::vector<std::string>* typed_lines = nullptr) {
  if (n <= 0) return;
  const bool range = check > 0 && n == 1;
  std::string raw, buf;
  int got = 0;
  int32_t ierr = 0;
  if (!s.prompt.interactive()) {
    int32_t status = 0, nprompt = 0;
    // strip has to run first: it moves the replay file past the answer marker, so that replay_line
    // finds the answer and not a prompt line.
    strip(s, status, nprompt);
    if (status == 0) {
      while (got < n) {
        if (!answer::replay_line(s, raw)) answer::fail(s, {m.read_error}, label);
        if (scan(s, raw, buf, values, got, n) == Scan::Refused) answer::fail(s, {m.read_error}, label);
      }
      if (range) {
        limit(s.io.con, check, values[0], low, high, ierr);
        if (ierr) answer::fail(s, {m.range_error, m.range_detail}, label);
      }
      return;
    }
    // Status 1 means this question is to be typed in the middle of a replay, which is not allowed
    // while recording.
    if (s.prompt.recording()) answer::fail(s, {m.invalid_attempt}, label);
  }
  answer::write_marker(s, label);
  for (int attempt = 0;; ++attempt) {
    // The hint is shown once per question, not again after a help request or a refused line.
    if (attempt == 0) ishelp(s, label, s.prompt.help_unit(), 1);
    if (!answer::keyboard_line(s, raw)) answer::fail(s, {m.read_error}, label);
    if (answer::help_request(s, raw, label)) continue;
    const int before = got;
    if (scan(s, raw, buf, values, got, n) == Scan::Refused) {
      // scan may have stored leading values before it met the bad word. For "3 x" it leaves got at
      // 1; going back to the earlier count drops the 3 but keeps values from previous lines.
      got = before;
      illegal_entry(s);
      continue;
    }
    if (n == 1) {
      // A blank line counts as 0 for the checks; when 0 passes them another line is awaited.
      if (got == 0) values[0] = T(0);
      if (disabled(s, values[0])) {
        std::string msg = " Choice";
        fortran::put_i(msg, static_cast<int64_t>(values[0]), 3);
        msg += " is not available. Choose again.";
        s.io.con.line(msg);
        got = 0;
        continue;
      }
      if (range) {
        limit(s.io.con, check, values[0], low, high, ierr);
        if (ierr) {
          // Without this reset the refused value would count as found, and the next line would not
          // be scanned.
          got = 0;
          continue;
        }
      }
      if (got == 0) continue;
    }
    // Lines are kept as typed and only once accepted, so a replay finds the same values spread
    // over the same lines.
    if (got > before) {
      if (check >= 0) putstr(s, raw);
      if (typed_lines) typed_lines->push_back(raw);
    }
    if (got == n) break;
  }
}

}  // namespace

void geti(Dialogue& s, int n, int32_t* values, int check, int32_t low, int32_t high, std::string_view label) {
  static constexpr Messages m{" ROUTINE (GETI) : ERROR READING RESPONSE FILE. STOP.",
                              " ROUTINE (GETI) : ERROR READING RESPONSE FILE. ",
                              "                  VALUE OUT OF SPECIFIED RANGE. STOP.",
                              " ROUTINE <GETI> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP."};
  get_numbers(s, n, values, check, low, high, label, m);
}

namespace {
// Outside the function because both getr overloads use it.
constexpr Messages kGetrMessages{"ROUTINE (GETR) : ERROR READING RESPONSE FILE. STOP.",
                                 " ROUTINE (GETR) : ERROR READING RESPONSE FILE. STOP.",
                                 "                  VALUE OUT OF SPECIFIED RANGE. STOP.",
                                 " ROUTINE <GETR> : INVALID ATTEMPT TO WRITE RESPONSE FILE. STOP."};
}  // namespace

void getr(Dialogue& s, int n, float* values, int check, float low, float high, std::string_view label) {
  get_numbers(s, n, values, check, low, high, label, kGetrMessages);
}

void getr(Dialogue& s, int n, float* values, std::string_view label, std::vector<std::string>& typed_lines) {
  typed_lines.clear();
  // A check of -1 turns off both the range check and the recording, so the two zero bounds are not
  // used.
  get_numbers(s, n, values, -1, 0.0f, 0.0f, label, kGetrMessages, &typed_lines);
}

}  // namespace partrack
