// Unrolling a compiled format into straight-line steps for the common record write: one value per
// data descriptor of a single pass, fields of fixed width, blanks and literals in between.
#include "common/fortran_engine.h"

namespace fortran {

namespace {

constexpr size_t kMaxSteps = 512;

class StepRecorder {
 public:
  explicit StepRecorder(Format::Impl& f) : f_(f) {}

  bool data(const Item& it) {
    if (it.w <= 0) return give_up();  // A alone, I0, F0.d: width depends on the value
    Step s{it.op};
    s.plus = plus_;
    s.pre = pending_;
    s.scale = scale_;
    s.w = it.w;
    s.d = it.d;
    s.e = it.e;
    bound_ += static_cast<size_t>(pending_) + static_cast<size_t>(it.w);
    pending_ = 0;
    ++values_;
    cut_ = SIZE_MAX;
    idle_.reset();
    return push(s);
  }

  bool other(const Item& it) {
    // Where the general write would stop (such as 9999(9999(BN))), the steps cannot stand in for it.
    if (!idle_.spend(it)) return give_up();
    switch (it.op) {
      case Op::X:
      case Op::TR:
        pending_ += it.w;  // at most kMaxIdle: the guard counts the blanks
        return true;
      case Op::T:
      case Op::TL:
        return give_up();
      case Op::Slash:
        pending_ = 0;
        for (int32_t r = 0; r < it.rep; ++r) {
          bound_ += 1;
          if (!push(Step{Op::Slash})) return false;
        }
        return true;
      case Op::Lit: {
        Step s{Op::Lit};
        s.pre = pending_;
        s.lit_off = it.lit_off;
        s.lit_len = it.lit_len;
        bound_ += static_cast<size_t>(pending_) + it.lit_len;
        pending_ = 0;
        return push(s);
      }
      case Op::Scale:
        scale_ = it.w;
        return true;
      case Op::SignPlus:
        plus_ = true;
        return true;
      case Op::SignNone:
        plus_ = false;
        return true;
      default:
        return true;
    }
  }

  bool new_record() { return false; }  // one pass only
  void no_data() {}
  // Output stops at a ':' once the values are used up: what follows the first ':' after the
  // last data descriptor is never written.
  bool colon() {
    if (!idle_.spend_one()) return give_up();
    if (cut_ == SIZE_MAX) cut_ = steps_.size();
    return true;
  }

  void finish() {
    if (failed_) return;
    if (cut_ != SIZE_MAX) steps_.resize(cut_);
    f_.steps = std::move(steps_);
    f_.step_values = values_;
    f_.step_bound = bound_;
  }

 private:
  bool give_up() {
    failed_ = true;
    return false;
  }
  bool push(const Step& s) {
    if (steps_.size() >= kMaxSteps) return give_up();
    steps_.push_back(s);
    return true;
  }

  Format::Impl& f_;
  std::vector<Step> steps_;
  size_t values_ = 0;
  size_t bound_ = 0;
  size_t cut_ = SIZE_MAX;
  IdleGuard idle_;
  int32_t pending_ = 0;
  int32_t scale_ = 0;
  bool plus_ = false;
  bool failed_ = false;
};

}  // namespace

void build_steps(Format::Impl& impl) {
  impl.steps.clear();
  impl.step_values = SIZE_MAX;
  impl.step_bound = 0;
  StepRecorder rec(impl);
  walk_format(impl, SIZE_MAX, rec);
  rec.finish();
}

}  // namespace fortran
