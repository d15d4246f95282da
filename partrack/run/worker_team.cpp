// WorkerTeam: the threads wait on the job generation (an atomic wait, no lock), run the job and
// count themselves out; the owner waits on that count.
#include "partrack/run/worker_team.h"

#include <system_error>

namespace partrack {

WorkerTeam::WorkerTeam(int32_t threads) : size_(threads < 1 ? 1 : threads) {}

WorkerTeam::~WorkerTeam() {
  quit_.store(true, std::memory_order_release);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerTeam::start(TeamJob& job) {
  job_ = &job;
  finished_.store(0, std::memory_order_relaxed);
  if (threads_.empty() && size_ > 1) {
    try {
      threads_.reserve(static_cast<size_t>(size_ - 1));
      for (int32_t n = 1; n < size_; ++n) threads_.emplace_back([this] { loop(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked: the jobs run on those that started.
    }
    size_ = static_cast<int32_t>(threads_.size()) + 1;
  }
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
}

void WorkerTeam::finish() {
  const int32_t n = static_cast<int32_t>(threads_.size());
  for (int32_t f = finished_.load(std::memory_order_acquire); f != n; f = finished_.load(std::memory_order_acquire))
    finished_.wait(f, std::memory_order_acquire);
  job_ = nullptr;
}

void WorkerTeam::loop() {
  uint64_t seen = 0;
  for (;;) {
    generation_.wait(seen, std::memory_order_acquire);
    seen = generation_.load(std::memory_order_acquire);
    if (quit_.load(std::memory_order_acquire)) return;
    job_->work();
    finished_.fetch_add(1, std::memory_order_acq_rel);
    finished_.notify_all();
  }
}

}  // namespace partrack
