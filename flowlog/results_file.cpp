// Reading flowlog's results and simulated-flow files.
#include "flowlog/results_file.h"

#include "common/fortran_format.h"
#include "flowlog/flow_table.h"

namespace flowlog {

// Both readers rewind the file and go through it line by line, counting lines so that the error
// text can name the one at fault. read_results tells lines apart by their first character: a TAB
// opens a table line, anything else must be a compact-record line ahead of the table. It gathers
// the table lines first, then settles how many of them make a row, and last copies them into one
// array ordered by record. read_simulated takes two free-form numbers from each line that is not
// blank. Results gathered before a failure stay in the output.
bool read_results(common::UnitFile& f, int32_t nrow, ResultsTable& t, std::string& error) {
  static const fortran::Format kCompact(kCompactRecordLine);
  t = ResultsTable{};
  f.rewind();
  std::string line;
  int64_t n = 0;
  std::vector<std::vector<float>> lines;  // values of each table line
  common::IoStatus st;
  while ((st = f.read_line(line)) == common::IoStatus::Ok) {
    ++n;
    // An empty line takes this branch too, so one after the start of the table is an error, even
    // at the end of the file.
    if (line.empty() || line[0] != '\t') {
      if (!lines.empty()) {
        error = "line " + std::to_string(n) + " is not a line of the flow-log table";
        return false;
      }
      CompactRecordLine c;
      fortran::StringLineSource src(line);
      if (kCompact.read(src, {&c.itype, &c.delt, &c.pertim, &c.totim}) != fortran::ReadStatus::Ok) {
        error = "line " + std::to_string(n) + " is neither a compact-record line nor a table line";
        return false;
      }
      t.compact.push_back(c);
      continue;
    }
    std::vector<float> v;
    for (size_t p = 0; p < line.size();) {
      if (line[p] != '\t') {
        error = "line " + std::to_string(n) + ": the values are not TAB-separated fields of 16 characters";
        return false;
      }
      // A field runs from behind its TAB to the next TAB or the line end: in a line of TAB, 1.5,
      // TAB, 2.5 the fields start at p = 0 and p = 4.
      const size_t e = std::min(line.find('\t', p + 1), line.size());
      float x = 0;
      if (!fortran::parse_real_field(std::string_view(line).substr(p + 1, e - p - 1), 0, x)) {
        error = "line " + std::to_string(n) + ": value " + std::to_string(v.size() + 1) + " is not a number";
        return false;
      }
      v.push_back(x);
      p = e;
    }
    lines.push_back(std::move(v));
  }
  if (st == common::IoStatus::Error) {
    error = "the file cannot be read";
    return false;
  }
  if (lines.empty()) {
    error = "the file holds no flow-log table";
    return false;
  }
  // A row ends with its first line of fewer than kPairsPerLine values; rows of full lines only are
  // as long as nrow says, else one line each.
  size_t per_row = 0, lines_per_row = 0;
  // With two full lines and then one of 3 values, this stops at the third: 3 lines a row and 2 *
  // kPairsPerLine + 3 values.
  for (const auto& l : lines) {
    per_row += l.size();
    ++lines_per_row;
    if (l.size() < static_cast<size_t>(kPairsPerLine)) break;
  }
  // No short line ended a row here. Six full lines with nrow 3 give 2 lines a row; with nrow 0 or
  // 4 they give 1 line a row and six rows.
  if (lines_per_row == lines.size() && lines.back().size() == static_cast<size_t>(kPairsPerLine)) {
    lines_per_row = nrow > 0 && lines.size() % static_cast<size_t>(nrow) == 0 ? lines.size() / static_cast<size_t>(nrow) : 1;
    per_row = lines_per_row * static_cast<size_t>(kPairsPerLine);
  }
  if (lines.size() % lines_per_row != 0) {
    error = "the table's rows do not all hold " + std::to_string(per_row) + " values";
    return false;
  }
  t.nrow = static_cast<int32_t>(lines.size() / lines_per_row);
  t.records = static_cast<int32_t>(per_row);
  t.values.assign(per_row * static_cast<size_t>(t.nrow), 0.0f);
  for (int32_t r = 0; r < t.nrow; ++r) {
    size_t k = 0;
    for (size_t l = 0; l < lines_per_row; ++l) {
      const auto& vals = lines[static_cast<size_t>(r) * lines_per_row + l];
      for (float x : vals) {
        // The test keeps an overlong row inside the array, while k counts on so that the check
        // below reports the row's true length. With 4 rows, k = 2 and r = 1 go to element 9.
        if (k < per_row) t.values[k * static_cast<size_t>(t.nrow) + static_cast<size_t>(r)] = x;
        ++k;
      }
    }
    if (k != per_row) {
      error = "row " + std::to_string(r + 1) + " of the table holds " + std::to_string(k) + " values, not " +
              std::to_string(per_row);
      return false;
    }
  }
  return true;
}

bool read_simulated(common::UnitFile& f, std::vector<std::pair<float, float>>& points, std::string& error) {
  points.clear();
  f.rewind();
  std::string line;
  int64_t n = 0;
  common::IoStatus st;
  while ((st = f.read_line(line)) == common::IoStatus::Ok) {
    ++n;
    // Blank lines are skipped but still counted, so the line numbers in errors match the file.
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    float v[2] = {0, 0};
    fortran::StringLineSource src(line);
    if (fortran::read_free_reals(src, v, 2) != fortran::ReadStatus::Ok) {
      error = "line " + std::to_string(n) + " does not hold a depth and a flow";
      return false;
    }
    points.emplace_back(v[0], v[1]);
  }
  if (st == common::IoStatus::Error) {
    error = "the file cannot be read";
    return false;
  }
  return true;
}

}  // namespace flowlog
