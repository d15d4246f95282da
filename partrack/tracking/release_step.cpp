// ReleaseStep: the step of each release time, found with getps and loaded through the caller's
// StepLoader only when it changes, so that every placement check reads that step's heads.
#include "partrack/tracking/release_step.h"

#include "partrack/model/time_steps.h"

namespace partrack {

bool ReleaseStep::prepare(float TR) {
  if (t_.STEADY != 0) return true;
  if (!first_ && TR == last_tr_) return last_ok_;
  first_ = false;
  last_tr_ = TR;
  last_ok_ = false;
  float time = TR + tref_;
  int32_t kper = 0, kstp = 0, ierr = 0;
  getps(t_, time, kper, kstp, ierr);
  if (ierr != kTimeOk) return false;
  if (kper != kper_ || kstp != kstp_) {
    // A step the loader could not load is not the step in hand: the next request tries again.
    kper_ = 0;
    kstp_ = 0;
    if (loader_ && !loader_->load(kper, kstp)) return false;
    kper_ = kper;
    kstp_ = kstp;
  }
  last_ok_ = true;
  return true;
}

}  // namespace partrack
