// The measured-flow file and its number scanner parse_reals.
#include "flowlog/measured_flow.h"

#include <array>
#include <cmath>
#include <string>

#include "common/fortran_format.h"
#include "flowlog/diagnostics.h"

namespace flowlog {

namespace {

constexpr size_t kMeasuredLine = 80;  // characters of a measured-flow line that are looked at

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '='; }

// A token read as an Fw.0 field, w its own width.
bool read_token(std::string_view token, float& value) {
  std::string fmt = "(F" + std::to_string(token.size()) + ".0)";
  fortran::StringLineSource src(token);
  return fortran::Format(fmt).read_reals(src, &value, 1) == fortran::ReadStatus::Ok;
}

// The number on a TIME line, rounded: truncation of (number + 0.5). Values beyond the integer
// range are kept at its ends, so they stay outside every valid record number.
int32_t round_time(float number) {
  float v = number + 0.5f;
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return INT32_MAX;
  if (v <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

void upcase_text(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

int parse_reals(std::string_view text, int count, float* values) {
  if (text.size() > kParseWidth) text = text.substr(0, kParseWidth);
  int found = 0;
  size_t pos = 0;
  const size_t len = text.size();  // the blanks that pad it to 2048 characters hold no token
  while (found < count) {
    while (pos < len && is_separator(text[pos])) ++pos;
    if (pos >= len) break;
    size_t end = pos;
    while (end < len && !is_separator(text[end])) ++end;
    float v = 0.0f;
    if (read_token(text.substr(pos, end - pos), v)) values[found++] = v;
    pos = end;
  }
  return count - found;
}

void read_measured_flow(common::Io& io, FlowlogRun& run) {
  run.flow_factor = 0.0f;
  run.TIME = 0;
  run.time_given = false;
  run.depth_count = 0;
  common::UnitFile& f = io.units.at(kMeasuredUnit);
  std::string line;
  for (;;) {
    common::IoStatus st = f.read_line(line, kMeasuredLine);
    if (st == common::IoStatus::End) break;
    if (st == common::IoStatus::Error)
      io_failure(io, IoFailure::Read, kMeasuredUnit, f.name(), "WHILE READING THE MEASURED-FLOW FILE");
    upcase_text(line);
    float number = 0.0f;
    if (parse_reals(line, 1, &number) == 0) {
      if (line.find("MULTIPLY") != std::string::npos) {
        run.flow_factor = number;
      } else if (line.find("TIME") != std::string::npos) {
        run.TIME = round_time(number);
        run.time_given = true;
      } else {
        run.depth[static_cast<size_t>(run.depth_count)] = number;
        ++run.depth_count;
      }
    }
    if (run.depth_count >= kMaxDepths) break;
  }
  io.units.close(kMeasuredUnit);
}

}  // namespace flowlog
