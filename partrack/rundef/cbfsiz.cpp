// cbfsiz: the size of the composite budget file a step range will make, and the question whether
// to go on when it exceeds the size limit.
#include <string>

#include "common/fortran_format.h"
#include "partrack/prompt/help_labels.h"
#include "partrack/prompt/prompt.h"
#include "partrack/rundef/flow_data.h"

namespace partrack {

bool cbfsiz(Session& s, int32_t s1, int32_t s2, const std::vector<int32_t>& laycon, int32_t nrow, int32_t ncol,
            int32_t nlay, int64_t& limit) {
  int32_t nhl = 0;
  for (int32_t k = 0; k < nlay; ++k) nhl += laycon[static_cast<size_t>(k)] > 0;
  const int64_t size = cbf_size(s1, s2, ncol, nrow, nlay, nhl);
  if (size <= limit) return false;
  common::Console& con = s.io.con;
  con.line("THIS RUN WILL GENERATE A COMPOSITE BUDGET FILE THAT CONTAINS:");
  std::string line;
  fortran::put_i(line, size, 10);
  line += " BYTES  (";
  const float kb = static_cast<float>(size) / 1024.0f;
  if (kb < 500.0f) {
    fortran::put_f(line, kb, 8, 2);
    line += " Kb)";
  } else {
    fortran::put_f(line, static_cast<float>(size) / (1024.0f * 1024.0f), 8, 2);
    line += " Mb)";
  }
  con.line(line);
  con.line("");
  con.line(" YOU CAN CONTINUE OR STOP NOW.");
  con.line(" SELECT AN OPTION:");
  con.line("      1 = CONTINUE");
  con.line("      2 = STOP NOW, DO NOT GENERATE THE FILE");
  int32_t answer = 0;
  geti(s, 1, &answer, 0, 0, 0, kNoHelpLabel);
  if (answer != 1) return true;
  limit = size;
  return false;
}

}  // namespace partrack
