// Writing a record through a compiled format. A record of exactly one value per data descriptor
// of the format goes straight through its unrolled steps into room reserved once; any other
// record walks the format: values are taken in order, fields are placed at the current column
// (T, TL, TR and X move it; a field written left of the line's end overwrites it), and each '/'
// and each reversion starts a new line.
#include <algorithm>
#include <cstring>

#include "common/fortran_engine.h"
#include "common/fortran_fields.h"

namespace fortran {

namespace {

inline double real(const Value& v) { return v.kind == Value::Kind::Int ? static_cast<double>(v.i) : v.r; }

// Characters one value can take through a data descriptor (w <= 0: A alone, I0[.m], F0.d).
inline size_t room(const Item& it, const Value& v) {
  if (it.op == Op::A && it.w < 0) return v.kind == Value::Kind::Text ? v.s.size() : 1;
  return field_room(it.w, it.op == Op::I ? it.d : -1);
}

// One value through one data descriptor, written at p. G takes integers as Iw and texts as Aw,
// as Fortran does; any other value of the wrong kind shows as a field of asterisks.
inline char* put_value(char* p, Op op, int w, int d, int e, int scale, bool plus, const Value& v) {
  switch (op) {
    case Op::I:
      return v.kind == Value::Kind::Int ? i_raw(p, v.i, w, d, plus) : stars_raw(p, w);
    case Op::F:
      return v.kind == Value::Kind::Text ? stars_raw(p, w) : f_raw(p, real(v), w, d, scale, plus);
    case Op::E:
    case Op::D:
      return v.kind == Value::Kind::Text ? stars_raw(p, w)
                                         : e_raw(p, real(v), w, d, scale, e, op == Op::D ? 'D' : 'E', plus);
    case Op::G:
      if (v.kind == Value::Kind::Int) return i_raw(p, v.i, w, -1, plus);
      if (v.kind == Value::Kind::Text) return a_raw(p, v.s, w);
      return g_raw(p, v.r, v.single, w, d, scale, e, plus);
    default:  // A
      if (v.kind != Value::Kind::Text) return stars_raw(p, w);
      if (w > 0) return a_raw(p, v.s, w);
      std::memcpy(p, v.s.data(), v.s.size());
      return p + v.s.size();
  }
}

class Writer {
 public:
  Writer(std::string& out, const Value* values, const std::string& lits)
      : out_(out), v_(values), lits_(lits), line_start_(out.size()) {}

  bool data(const Item& it) {
    idle_.reset();
    const Value& val = v_[next_++];
    const size_t at = begin_field();
    out_.resize(at + room(it, val) + kRawSlack);
    char* end = put_value(out_.data() + at, it.op, it.w, it.d, it.e, scale_, plus_, val);
    out_.resize(static_cast<size_t>(end - out_.data()));
    end_field(at);
    return true;
  }

  bool other(const Item& it) {
    if (!idle_.spend(it)) return false;  // a damaged format: the record ends here
    if (move_position(it, pos_)) return true;
    switch (it.op) {
      case Op::Slash:
        for (int32_t r = 0; r < it.rep; ++r) new_line();
        break;
      case Op::Lit: {
        const size_t at = begin_field();
        out_.append(lits_.data() + it.lit_off, it.lit_len);
        end_field(at);
        break;
      }
      case Op::Scale:
        scale_ = it.w;
        break;
      case Op::SignPlus:
        plus_ = true;
        break;
      case Op::SignNone:
        plus_ = false;
        break;
      default:  // BN, BZ: input only
        break;
    }
    return true;
  }

  bool new_record() {
    new_line();
    return true;
  }
  void no_data() {}  // values without a descriptor to take them are not written
  bool colon() { return idle_.spend_one(); }

 private:
  void new_line() {
    out_.push_back('\n');
    line_start_ = out_.size();
    pos_ = 0;
  }

  // Pads the line up to the current column; returns where the field's characters will start.
  size_t begin_field() {
    len_ = out_.size() - line_start_;
    if (pos_ > len_) {
      out_.append(pos_ - len_, ' ');
      len_ = pos_;
    }
    return out_.size();
  }

  // A field that starts left of the line's end replaces the characters it covers.
  void end_field(size_t at) {
    const size_t fw = out_.size() - at;
    if (pos_ < len_) {
      std::memmove(&out_[line_start_ + pos_], &out_[at], fw);
      out_.resize(line_start_ + std::max(len_, pos_ + fw));
    }
    pos_ += fw;
  }

  std::string& out_;
  const Value* v_;
  const std::string& lits_;
  size_t next_ = 0;
  size_t line_start_;
  size_t pos_ = 0;
  size_t len_ = 0;
  IdleGuard idle_;
  int scale_ = 0;
  bool plus_ = false;
};

}  // namespace

void Format::write(std::string& out, std::span<const Value> values) const {
  const Impl& f = *impl_;
  if (values.size() == f.step_values) {
    const size_t base = out.size();
    out.resize(base + f.step_bound + kRawSlack);
    char* p = out.data() + base;
    const Value* v = values.data();
    for (const Step& s : f.steps) {
      if (s.pre > 0) {  // blanks: overwritten by what follows, or in the slack at the end
        if (s.pre <= 16)
          std::memcpy(p, "                ", 16);
        else
          std::memset(p, ' ', static_cast<size_t>(s.pre));
        p += s.pre;
      }
      if (s.op == Op::Lit) {
        std::memcpy(p, f.lits.data() + s.lit_off, s.lit_len);
        p += s.lit_len;
      } else if (s.op == Op::Slash) {
        *p++ = '\n';
      } else {
        p = put_value(p, s.op, s.w, s.d, s.e, s.scale, s.plus, *v++);
      }
    }
    out.resize(static_cast<size_t>(p - out.data()));
    return;
  }
  Writer w(out, values.data(), f.lits);
  walk_format(f, values.size(), w);
}

}  // namespace fortran
