// get_cell_indices: the J, I, K question with its check against the grid.
#include "partrack/rundef/cell_question.h"

#include <string>

#include "common/fortran_format.h"
#include "partrack/prompt/answer.h"
#include "partrack/prompt/prompt.h"
#include "partrack/rundef/checked_answer.h"

namespace partrack {

namespace {

// Asks for a cell's indices by one of two paths that share a range test and the message built
// here. A replayed answer is read once, and a bad one ends the run. A typed answer is read until
// it fits the grid, and only then recorded.
std::string outside_grid(const GridModel& g, const int32_t* v) {
  std::string line;
  fortran::put_free(line, "CELL J I K =");
  for (int n = 0; n < 3; ++n) fortran::put_free(line, v[n]);
  fortran::put_free(line, "IS OUTSIDE THE GRID OF");
  fortran::put_free(line, g.NCOL);
  line += " COLUMNS,";
  fortran::put_free(line, g.NROW);
  line += " ROWS AND";
  fortran::put_free(line, g.NLAY);
  line += " LAYERS.";
  return line;
}

}  // namespace

void get_cell_indices(Session& s, std::string_view prompt, std::string_view label, const GridModel& g, int32_t& J,
                      int32_t& I, int32_t& K) {
  // The order is column, row, layer: with 4 columns and 3 rows, J=4 I=3 passes and J=3 I=4 does
  // not.
  auto inside = [&](const int32_t* v) {
    return v[0] >= 1 && v[0] <= g.NCOL && v[1] >= 1 && v[1] <= g.NROW && v[2] >= 1 && v[2] <= g.NLAY;
  };
  int32_t v[3] = {0, 0, 0};
  show_prompt(s, prompt);
  if (!s.prompt.interactive()) {
    geti(s, 3, v, 0, 0, 0, label);
    if (!inside(v)) stop_replayed_answer(s, outside_grid(g, v));
  } else {
    for (;;) {
      {
        // The inner block ends the pause before the accepted answer is written below.
        PausedRecording paused(s.prompt);
        geti(s, 3, v, 0, 0, 0, label);
      }
      if (inside(v)) break;
      refuse_typed_answer(s, outside_grid(g, v), prompt);
    }
    std::string answer;
    for (int n = 0; n < 3; ++n) fortran::put_free(answer, v[n]);
    answer::write_marker(s, label);
    // Drops the blank put_free sets before the first number: " 5 12 3" becomes "5 12 3".
    putstr(s, std::string_view(answer).substr(1));
  }
  J = v[0];
  I = v[1];
  K = v[2];
}

}  // namespace partrack
