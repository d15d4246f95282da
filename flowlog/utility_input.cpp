// flowlog's configurations of the common word scanner and array reader, and its orderly stop.
#include "flowlog/utility_input.h"

#include "common/array_input.h"
#include "common/stop.h"
#include "common/words.h"

namespace flowlog {

// Binds the common input routines to flowlog's own settings, kFlowlogWords and kFlowlogArrays, so
// that callers need not pass them; the stop prints its message and ends the run.
void parse_word(common::Io& io, std::string& line, int& icol, int& istart, int& istop, int ncode, int32_t& n,
                float& r, int iout, int in) {
  common::urword(common::kFlowlogWords, io, line, icol, istart, istop, ncode, n, r, iout, in);
}

void read_array_1d(common::Io& io, std::span<float> values, std::string_view title, int32_t in, int32_t iout) {
  common::read_array_1d(common::kFlowlogArrays, io, values, common::array_name24(title), in, iout);
}

void stop_with_message(common::Io& io, std::string_view message) {
  // An empty or all-blank message prints nothing, not even an empty line; the run ends either way.
  if (message.find_first_not_of(' ') != std::string_view::npos) {
    std::string line = " ";
    line += message;
    io.con.line(line);
  }
  common::stop(common::kExitError);
}

}  // namespace flowlog
