// The console dialogue of flowlog: name and number answers, and opens that ask again.
#include "flowlog/answers.h"

#include "common/fortran_format.h"
#include "flowlog/diagnostics.h"
#include "flowlog/run_state.h"

namespace flowlog {

namespace {

// Console lines as the records of a free-format read.
class ConsoleLineSource final : public fortran::LineSource {
 public:
  explicit ConsoleLineSource(common::Console& con) : con_(con) {}
  // Running out of console input is recorded as End in `status` before returning false;
  // answer_failed later tells that case from a bad value.
  bool next(std::string& line) override {
    if (con_.read_line(line)) return true;
    status = common::IoStatus::End;
    return false;
  }

 private:
  common::Console& con_;
};

// Any status other than End is reported as a read failure, a malformed number included.
[[noreturn]] void answer_failed(common::Io& io, fortran::ReadStatus st, std::string_view answer) {
  console_failure(io, st == fortran::ReadStatus::End ? IoFailure::End : IoFailure::Read, answer);
}

}  // namespace

void blank_line(common::Io& io) { io.con.line(""); }

std::string read_name(common::Io& io, std::string_view def, std::string_view answer) {
  std::string line;
  if (!io.con.read_line(line)) console_failure(io, IoFailure::End, answer);
  // The cut comes before the blanks are trimmed, so blanks left at the end of the kept part are
  // dropped too.
  if (line.size() > kNameLength) line.resize(kNameLength);
  // Only the first character decides: " abc" gives the default just as an empty line does. Past
  // this test the line holds a non-blank, so the search below cannot return npos.
  if (line.empty() || line[0] == ' ') return std::string(def);
  size_t last = line.find_last_not_of(' ');
  line.resize(last + 1);
  return line;
}

int32_t read_int_answer(common::Io& io, std::string_view answer) {
  ConsoleLineSource src(io.con);
  int32_t v = 0;
  fortran::ReadStatus st = fortran::read_free_ints(src, &v, 1);
  if (st != fortran::ReadStatus::Ok) answer_failed(io, st, answer);
  return v;
}

float read_real_answer(common::Io& io, std::string_view answer) {
  ConsoleLineSource src(io.con);
  float v = 0.0f;
  fortran::ReadStatus st = fortran::read_free_reals(src, &v, 1);
  if (st != fortran::ReadStatus::Ok) answer_failed(io, st, answer);
  return v;
}

bool report_refusal(common::Io& io) {
  const common::OpenRefusal* why = io.units.refusal();
  if (!why) return false;
  io.con.line(why->first_line());
  io.con.line(why->second_line());
  return true;
}

bool open_named(common::Io& io, std::string_view prompt, std::string_view def, int unit, std::string_view use,
                common::OpenStatus status, common::Form form, std::string& name) {
  // Set before the open, because the unit table takes the file's use from here for its refusal
  // messages.
  io.units.set_use(unit, std::string(use));
  for (;;) {
    io.con.line(prompt);
    name = read_name(io, def, prompt);
    if (io.units.open(unit, name, status, form)) return true;
    // Only a refusal asks again. For other failures report_refusal returns before writing
    // anything, leaving errno from the open for the caller.
    if (!report_refusal(io)) return false;
  }
}

std::string open_asking_again(common::Io& io, std::string_view prompt, std::string_view def, int unit,
                              std::string_view use, common::OpenStatus status, common::Form form) {
  std::string name;
  // Refusals are already retried inside open_named, so this loop repeats for failures such as a
  // missing file. It cannot spin on exhausted input, since read_name then stops the run.
  while (!open_named(io, prompt, def, unit, use, status, form, name)) {
  }
  return name;
}

}  // namespace flowlog
