// TrackingProgress: the refresh timing and the text of the progress line.
#include "partrack/run/progress.h"

#include <chrono>
#include <string>

#include "common/fortran_format.h"

namespace partrack {

namespace {

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TrackingProgress::TrackingProgress(common::Console& con, bool silent, int32_t particles, Clock clock)
    : con_(con), clock_(clock ? clock : steady_seconds), on_(!silent && con.err_is_terminal()), active_(particles) {
  if (on_) began_ = clock_();
}

void TrackingProgress::segment(int32_t number, float start, float end) {
  if (!on_) return;
  segment_ = number;
  start_ = start;
  end_ = end;
  const double now = clock_();
  if (number == 1 || now - last_ >= kInterval) draw(now);
}

void TrackingProgress::tick() {
  countdown_ = kParticlesPerLook;
  const double now = clock_();
  if (now - last_ >= kInterval) draw(now);
}

// The rate is of the whole tracking so far: particles advanced (once a segment each) over the
// seconds since tracking began; 0 until a refresh interval has passed.
void TrackingProgress::draw(double now) {
  last_ = now;
  const double seconds = now - began_;
  const int64_t rate = seconds >= kInterval ? static_cast<int64_t>(static_cast<double>(tracked_) / seconds + 0.5) : 0;
  std::string line = " SEGMENT " + std::to_string(segment_) + "  TIME";
  fortran::put_e(line, start_, 11, 4, 1);
  line += " TO";
  fortran::put_e(line, end_, 11, 4, 1);
  line += "  " + std::to_string(active_) + " ACTIVE  " + std::to_string(rate) + " PARTICLES/S";
  con_.status(line);
}

void TrackingProgress::finish() {
  if (!on_) return;
  on_ = false;
  con_.clear_status();
}

}  // namespace partrack
