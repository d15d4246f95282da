// getstp, stpsiz, getps and getabt: time steps of the stress-period table.
#include "partrack/model/time_steps.h"

#include <algorithm>
#include <stdexcept>

#include "common/stop.h"

namespace partrack {

namespace {

// A real raised to an integer power by repeated squaring, as compiled Fortran code does it.
float powi(float x, int32_t n) {
  // Held in 64 bits so that negating the most negative n does not overflow.
  int64_t u = n;
  if (u < 0) {
    x = 1.0f / x;
    u = -u;
  }
  float p = 1.0f;
  while (u > 0) {
    // Each set bit of the exponent multiplies in the current square: for n = 5 (binary 101) p
    // takes x, then x^4.
    if (u & 1) p *= x;
    u >>= 1;
    // The square after the last bit would go unused, so it is not formed.
    if (u > 0) x *= x;
  }
  return p;
}

// Periods the arrays really hold, so that a wrong NPER cannot index past them.
int32_t periods(int32_t NPER, size_t a, size_t b, size_t c) {
  // The shortest array sets the limit, because callers index all three with the same period.
  const size_t held = std::min({a, b, c});
  if (NPER < 0) return 0;
  if (static_cast<size_t>(NPER) > held) throw std::logic_error("stress-period arrays shorter than NPER");
  return NPER;
}

}  // namespace

// Each call builds on delt_ from the call before, so a skipped or repeated step gives a wrong
// length; s = 1 starts the period afresh.
float PeriodSteps::length(int64_t s) {
  if (s == 1) {
    delt_ = stpsiz(perlen_, 1, nstp_, tsmult_);
  } else if (tsmult_ != 1.0f) {
    delt_ *= tsmult_;
  }
  return delt_;
}

int32_t getstp(common::Io& io, int32_t KPER, int32_t KSTP, std::span<const int32_t> NSTEP, int32_t NPER, int32_t iout) {
  const int32_t nper = NPER < 0 ? 0 : NPER;
  if (static_cast<size_t>(nper) > NSTEP.size()) throw std::logic_error("getstp: NSTEP shorter than NPER");
  bool fail = KPER > nper;
  // Summed in 64 bits so that a total beyond the 4-byte range is seen below instead of wrapping.
  int64_t total = 0;
  for (int32_t n = 1; !fail && n <= KPER; ++n) {
    // Full counts for the earlier periods, KSTP for the last: NSTEP = 3, 5 with KPER = 2 and KSTP
    // = 4 gives 3 + 4 = 7. Only the last period can fail the test that follows.
    const int32_t s = n == KPER ? KSTP : NSTEP[static_cast<size_t>(n - 1)];
    if (s > NSTEP[static_cast<size_t>(n - 1)]) {
      fail = true;
    } else if (s > 0) {
      total += s;
    }
  }
  if (fail || total > INT32_MAX) {
    static constexpr const char* kMsg = " ERROR COMPUTING TIME STEP NUMBER IN ROUTINE <GETSTP>. STOP.";
    io.con.line(kMsg);
    if (common::UnitFile* out = iout > 0 ? io.units.find(iout) : nullptr) out->write_line(kMsg);
    common::stop(common::kExitError);
  }
  return static_cast<int32_t>(total);
}

int32_t getstp(common::Io& io, int32_t KPER, int32_t KSTP, const TimeStepTable& t, int32_t iout) {
  return getstp(io, KPER, KSTP, t.NSTEP, t.NPER, iout);
}

float stpsiz(float PERLEN, int32_t KSTP, int32_t NSTP, float TSMULT) {
  // Equal steps need their own branch, as the formula below would become 0/0 for TSMULT = 1.
  if (TSMULT == 1.0f) return PERLEN / static_cast<float>(NSTP);
  // First term of a geometric series that sums to PERLEN: 70 with 3 steps and TSMULT = 2 gives 70
  // * (-1) / (-7) = 10, and the loop then yields 20 and 40.
  float delt = PERLEN * (1.0f - TSMULT) / (1.0f - powi(TSMULT, NSTP));
  for (int32_t s = 1; s < KSTP; ++s) delt *= TSMULT;
  return delt;
}

// Walks the steps from TSTART, adding up their ends until one reaches `time`. KPER and KSTP are
// set only when a step is found.
void getps(std::span<const float> PERIODLEN, std::span<const int32_t> NSTEP, std::span<const float> TSMULT,
           int32_t NPER, float& time, float TSTART, int32_t& KPER, int32_t& KSTP, int32_t& ierr) {
  ierr = kTimeOk;
  if (time < TSTART) {
    ierr = kTimeBefore;
    return;
  }
  const int32_t nper = periods(NPER, PERIODLEN.size(), NSTEP.size(), TSMULT.size());
  float tc = TSTART;
  for (int32_t n = 1; n <= nper; ++n) {
    const size_t p = static_cast<size_t>(n - 1);
    PeriodSteps steps(PERIODLEN[p], NSTEP[p], TSMULT[p]);
    for (int64_t s = 1; s <= NSTEP[p]; ++s) {
      const float delt = steps.length(s);
      const float tend = tc + delt;
      // A time equal to a step end stops here, before the next step is tried.
      if (time <= tend) {
        KPER = n;
        KSTP = static_cast<int32_t>(s);
        // A step of no length (a steady-state period of length 0) holds only its end.
        float f = delt > 0.0f ? (time - tc) / delt : 1.0f;
        if (f < 0.0f) f = 0.0f;
        // Rounding of tc + delt can let a time at the step end give a quotient slightly above 1.
        if (f > 1.0f) f = 1.0f;
        time = f;
        return;
      }
      tc = tend;
    }
  }
  ierr = kTimeAfter;
}

void getabt(std::span<const float> PERIODLEN, std::span<const int32_t> NSTEP, std::span<const float> TSMULT,
            int32_t NPER, float fraction, float TSTART, float& time, int32_t KPER, int32_t KSTP, int32_t& ierr) {
  ierr = kTimeOk;
  const int32_t nper = periods(NPER, PERIODLEN.size(), NSTEP.size(), TSMULT.size());
  // Periods and steps below 1 name no step either; they are refused with the others.
  if (!(fraction >= 0.0f && fraction <= 1.0f) || KPER > nper || KPER < 1 || KSTP < 1 ||
      KSTP > NSTEP[static_cast<size_t>(KPER - 1)]) {
    // The range test is written as a negation so that a NaN fraction is refused too, and KPER is
    // checked before it indexes NSTEP.
    ierr = kTimeBefore;
    return;
  }
  float t = TSTART, start = TSTART, end = TSTART;
  for (int32_t n = 1; n <= KPER; ++n) {
    const size_t p = static_cast<size_t>(n - 1);
    const int32_t last = n == KPER ? KSTP : NSTEP[p];
    PeriodSteps steps(PERIODLEN[p], NSTEP[p], TSMULT[p]);
    for (int64_t s = 1; s <= last; ++s) {
      // After the loops start and end bound the requested step; the sums are formed as in getps,
      // so both see the same step ends.
      start = t;
      end = t + steps.length(s);
      t = end;
    }
  }
  // Weighting both ends returns exactly start at 0 and end at 1. For a step from 10 to 30,
  // fraction 0.5 gives 20.
  time = fraction * end + (1.0f - fraction) * start;
}

void getps(const TimeStepTable& t, float& time, int32_t& KPER, int32_t& KSTP, int32_t& ierr) {
  getps(t.PERIODLEN, t.NSTEP, t.TSMULT, t.NPER, time, t.TSTART, KPER, KSTP, ierr);
}

void getabt(const TimeStepTable& t, float fraction, float& time, int32_t KPER, int32_t KSTP, int32_t& ierr) {
  getabt(t.PERIODLEN, t.NSTEP, t.TSMULT, t.NPER, fraction, t.TSTART, time, KPER, KSTP, ierr);
}

}  // namespace partrack
