// The command-line options, first_command_argument and read_search_path.
#include "partrack/run/command_line.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <thread>
#include <vector>

#include "partrack/model/defaults.h"

namespace partrack {

namespace {

// The words are views into the text behind `tail`, so they must not outlive it. Only the blank
// separates words; a tab stays inside one.
std::vector<std::string_view> blank_separated(std::string_view tail) {
  std::vector<std::string_view> w;
  size_t at = 0;
  while (at < tail.size()) {
    if (tail[at] == ' ') {
      ++at;
      continue;
    }
    // For the last word find returns npos, which min turns into the end of the text: "-t 4" gives
    // the ranges 0..2 and 3..4.
    const size_t end = std::min(tail.find(' ', at), tail.size());
    w.push_back(tail.substr(at, end - at));
    at = end;
  }
  return w;
}

bool thread_count(std::string_view text, int32_t& n) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  // Requiring ptr == end refuses "8x", and an empty text already fails in ec. On such a refusal n
  // may still hold the parsed 8, so the caller must reset it.
  return ec == std::errc() && ptr == end && n >= 1 && n <= kMaxThreads;
}

}  // namespace

CommandOptions command_options(std::string_view tail) {
  CommandOptions o;
  const std::vector<std::string_view> w = blank_separated(tail);
  std::string rest;
  bool found = false;
  for (size_t n = 0; n < w.size(); ++n) {
    std::string_view value;
    if (w[n] == "--threads" || w[n] == "-t") {
      found = true;
      // Stepping n consumes the number, keeping it out of `rest`. An option that ends the line
      // leaves `value` empty, which thread_count refuses.
      if (n + 1 < w.size()) value = w[++n];
    } else if (w[n].starts_with("--threads=")) {
      found = true;
      value = w[n].substr(10);
    } else {
      if (!rest.empty()) rest += ' ';
      rest += w[n];
      continue;
    }
    if (!thread_count(value, o.threads)) {
      o.error = "partrack: --threads (-t) takes a whole number of threads from 1 to " + std::to_string(kMaxThreads) +
                "; see partrack --help";
      o.threads = 0;
      return o;
    }
  }
  // Rebuilding joins the words with single blanks and drops leading ones. Without an option the
  // original spacing must survive, because first_command_argument returns empty for a leading
  // blank.
  o.tail = found ? rest : std::string(tail);
  return o;
}

int32_t usable_processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n >= 1) return std::min<int32_t>(n, kMaxThreads);
  }
  // Reached when the affinity call fails or reports no processor. hardware_concurrency may return
  // 0 for unknown, hence the fallback to 1.
  const unsigned h = std::thread::hardware_concurrency();
  return h >= 1 ? static_cast<int32_t>(std::min<unsigned>(h, kMaxThreads)) : 1;
}

std::string first_command_argument(std::string_view tail) {
  std::string t(tail.substr(0, 80));
  // Padding gives a short tail such as "a.rsp" the blank that ends its word.
  t.resize(80, ' ');
  size_t blank = t.find(' ');
  if (blank == std::string::npos || blank == 0) return {};
  return t.substr(0, blank);
}

void read_search_path(common::Io& io, int32_t unit, std::string& path) {
  path.clear();
  if (!io.units.open(unit, kSearchPathFile, common::OpenStatus::Old, common::Form::Text)) return;
  if (io.units.at(unit).read_line(path, kSearchPathLength) != common::IoStatus::Ok) path.clear();
  io.units.close(unit);
}

}  // namespace partrack
