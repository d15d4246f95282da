// A team of threads that run one job at a time beside the thread that owns the team: the tracking
// threads of a run. The threads are started at the first job and wait, without spinning, between
// jobs; the owner does its own share of each job and then waits until every thread has returned
// from it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace partrack {

// The part of a job every team thread runs (the owner runs its own part itself).
class TeamJob {
 public:
  virtual ~TeamJob() = default;
  // Must not throw; returns when the thread has nothing left to do in the job.
  virtual void work() noexcept = 0;
};

class WorkerTeam {
 public:
  // A team of `threads` in all, the owner included: threads - 1 extra threads (none for 1).
  explicit WorkerTeam(int32_t threads);
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  // The threads of the team, the owner included.
  int32_t size() const { return size_; }
  // Hands `job` to every extra thread (starting them at the first job). A thread that cannot be
  // started leaves the team smaller; the job must not depend on how many threads run it.
  void start(TeamJob& job);
  // Waits until every extra thread has returned from the job given to start().
  void finish();

 private:
  void loop();

  int32_t size_;
  std::vector<std::thread> threads_;
  TeamJob* job_ = nullptr;
  std::atomic<uint64_t> generation_{0};  // one more for every job (and for the end of the team)
  std::atomic<int32_t> finished_{0};     // threads that have returned from the current job
  std::atomic<bool> quit_{false};
};

}  // namespace partrack
