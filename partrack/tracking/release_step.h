// The time step of a release time in a transient run, and the flow data of that step loaded for
// the placement checks of generated and read starting locations. The loading itself (the
// composite budget file step read) belongs to the flow-data floor above which these routines do
// not reach: the caller hands it in as a StepLoader.
#pragma once

#include <cstdint>

#include "partrack/model/grid_model.h"

namespace partrack {

// Loads the HEAD and IBOUND of stress period kper, time step kstp into the CellFlowSet the
// placement checks read (the one handed to genpar or read_start_locations). Returns false when
// the flow data of the run do not hold that step: the release (or location) is then skipped, as
// one whose time lies in no time step.
class StepLoader {
 public:
  virtual ~StepLoader() = default;
  virtual bool load(int32_t kper, int32_t kstp) = 0;
};

// Follows the step of successive release times: the step is looked up (getps at TR + the
// reference time) only when TR changes, and the loader is called only when the step changes.
// Steady-state runs (STEADY = 1) use the flow data already loaded and never call the loader; so
// does a transient run given no loader.
class ReleaseStep {
 public:
  ReleaseStep(const TimeStepTable& t, float reference_time, StepLoader* loader)
      : t_(t), tref_(reference_time), loader_(loader) {}
  // True when the flow data of TR's step are loaded; false when TR lies in no time step (or the
  // loader cannot load it).
  bool prepare(float TR);

 private:
  const TimeStepTable& t_;
  float tref_;
  StepLoader* loader_;
  float last_tr_ = 0.0f;
  bool last_ok_ = false;
  bool first_ = true;
  int32_t kper_ = 0, kstp_ = 0;  // the step loaded last (0: none)
};

}  // namespace partrack
