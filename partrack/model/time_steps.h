// Time-step arithmetic of the stress-period table: cumulative step numbers (getstp), step lengths
// (stpsiz), and the conversions between simulation time and (stress period, time step, fraction
// of the step) (getps, getabt).
#pragma once

#include <cstdint>
#include <span>

#include "common/io.h"
#include "partrack/model/grid_model.h"

namespace partrack {

// Cumulative number of step KSTP of period KPER: NSTEP(1) + ... + NSTEP(KPER-1) + KSTP (0 for
// KPER <= 0). A period beyond NPER or a step beyond its period's count writes
// " ERROR COMPUTING TIME STEP NUMBER IN ROUTINE <GETSTP>. STOP." to the console and the listing
// unit iout and stops the run.
int32_t getstp(common::Io& io, int32_t KPER, int32_t KSTP, std::span<const int32_t> NSTEP, int32_t NPER, int32_t iout);
int32_t getstp(common::Io& io, int32_t KPER, int32_t KSTP, const TimeStepTable& t, int32_t iout);

// Length of step KSTP of a period of length PERLEN with NSTP steps growing by TSMULT.
float stpsiz(float PERLEN, int32_t KSTP, int32_t NSTP, float TSMULT);

// The steps of one period in order, with the lengths stpsiz gives them: the first step's length,
// then each step's length the one before times TSMULT. These are the very products stpsiz forms,
// one multiplication a step instead of KSTP-1 for step KSTP, so walking every step of a period
// costs time in proportion to its number of steps.
class PeriodSteps {
 public:
  PeriodSteps(float perlen, int32_t nstp, float tsmult) : perlen_(perlen), nstp_(nstp), tsmult_(tsmult) {}
  // Length of step s; s runs 1, 2, 3 ... without gaps.
  float length(int64_t s);

 private:
  float perlen_;
  int32_t nstp_;
  float tsmult_;
  float delt_ = 0.0f;
};

// Error codes of getps and getabt.
inline constexpr int32_t kTimeOk = 0, kTimeBefore = 1, kTimeAfter = 2;

// Finds the step that contains `time`; on success `time` becomes the fraction of that step (a time
// on a step end belongs to that step with fraction 1). ierr 1: before TSTART (time unchanged);
// 2: after the last step.
void getps(std::span<const float> PERIODLEN, std::span<const int32_t> NSTEP, std::span<const float> TSMULT,
           int32_t NPER, float& time, float TSTART, int32_t& KPER, int32_t& KSTP, int32_t& ierr);

// The simulation time at `fraction` of step KSTP of period KPER. ierr 1 for a fraction outside
// 0..1 or a period or step outside the table (time is then left unchanged).
void getabt(std::span<const float> PERIODLEN, std::span<const int32_t> NSTEP, std::span<const float> TSMULT,
            int32_t NPER, float fraction, float TSTART, float& time, int32_t KPER, int32_t KSTP, int32_t& ierr);

void getps(const TimeStepTable& t, float& time, int32_t& KPER, int32_t& KSTP, int32_t& ierr);
void getabt(const TimeStepTable& t, float fraction, float& time, int32_t KPER, int32_t KSTP, int32_t& ierr);

}  // namespace partrack
