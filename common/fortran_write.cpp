// Writing a record through a compiled format: values are taken in order, fields are placed at the
// current column (T, TL, TR and X move it; a field written left of the line's end overwrites it),
// and each '/' and each reversion starts a new line.
#include <algorithm>
#include <cstring>

#include "common/fortran_engine.h"
#include "common/fortran_fields.h"

namespace fortran {

namespace {

class Writer {
 public:
  Writer(std::string& out, const Value* values) : out_(out), v_(values), line_start_(out.size()) {}

  bool data(const Item& it) {
    const Value& val = v_[next_++];
    const size_t at = begin_field();
    switch (it.op) {
      case Op::I:
        if (val.kind == Value::Kind::Int)
          put_i_field(out_, val.i, it.w, it.d, plus_);
        else
          mismatch(it.w);
        break;
      case Op::F:
        if (val.kind == Value::Kind::Text)
          mismatch(it.w);
        else
          put_f_field(out_, real(val), it.w, it.d, scale_, plus_);
        break;
      case Op::E:
      case Op::D:
        if (val.kind == Value::Kind::Text)
          mismatch(it.w);
        else
          put_e_field(out_, real(val), it.w, it.d, scale_, it.e, it.op == Op::D ? 'D' : 'E', plus_);
        break;
      case Op::G:
        // G takes integers as Iw and texts as Aw, as Fortran does.
        if (val.kind == Value::Kind::Int)
          put_i_field(out_, val.i, it.w, -1, plus_);
        else if (val.kind == Value::Kind::Text)
          put_a(out_, val.s, it.w);
        else
          put_g_field(out_, val.r, val.single, it.w, it.d, scale_, it.e, plus_);
        break;
      default:  // A
        if (val.kind == Value::Kind::Text)
          put_a(out_, val.s, it.w);
        else
          mismatch(it.w);
        break;
    }
    end_field(at);
    return true;
  }

  bool other(const Item& it) {
    switch (it.op) {
      case Op::X:
      case Op::TR:
        pos_ += static_cast<size_t>(it.w);
        break;
      case Op::TL:
        pos_ = pos_ > static_cast<size_t>(it.w) ? pos_ - static_cast<size_t>(it.w) : 0;
        break;
      case Op::T:
        pos_ = static_cast<size_t>(it.w - 1);
        break;
      case Op::Slash:
        for (int32_t r = 0; r < it.rep; ++r) new_line();
        break;
      case Op::Lit: {
        const size_t at = begin_field();
        out_.append(lits_->data() + it.lit_off, it.lit_len);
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

  const std::string* lits_ = nullptr;

 private:
  static double real(const Value& v) { return v.kind == Value::Kind::Int ? static_cast<double>(v.i) : v.r; }

  // A value of the wrong kind for its descriptor shows as a field of asterisks.
  void mismatch(int w) { out_.append(static_cast<size_t>(w > 0 ? w : 1), '*'); }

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
  size_t next_ = 0;
  size_t line_start_;
  size_t pos_ = 0;
  size_t len_ = 0;
  int scale_ = 0;
  bool plus_ = false;
};

}  // namespace

void Format::write(std::string& out, std::span<const Value> values) const {
  Writer w(out, values.data());
  w.lits_ = &impl_->lits;
  walk_format(*impl_, values.size(), w);
}

}  // namespace fortran
