// Reading values through a compiled format: each record is one line of the source, fields are
// taken by column (a short line reads as if padded with blanks), '/' and reversion move to the
// next line. Also the lines of a string as a line source.
#include <cstring>

#include "common/fortran_engine.h"
#include "common/fortran_numbers.h"

namespace fortran {

bool StringLineSource::next(std::string& line) {
  if (pos_ >= text_.size()) {
    status = common::IoStatus::End;
    return false;
  }
  size_t e = text_.find('\n', pos_);
  if (e == std::string_view::npos) e = text_.size();
  size_t len = e - pos_;
  if (len > 0 && text_[pos_ + len - 1] == '\r') --len;
  line.assign(text_.substr(pos_, len));
  pos_ = e + 1;
  status = common::IoStatus::Ok;
  return true;
}

namespace {

// Where the values go: Target records, or a plain float / int32 array.
struct TargetSink {
  const Target* t;
  Target::Kind kind(size_t k) const { return t[k].kind; }
  void set_int(size_t k, int32_t v) const { *static_cast<int32_t*>(t[k].ptr) = v; }
  void set_real(size_t k, float v) const { *static_cast<float*>(t[k].ptr) = v; }
  void set_text(size_t k, const char* p, size_t n) const { static_cast<std::string*>(t[k].ptr)->assign(p, n); }
};
struct RealSink {
  float* v;
  Target::Kind kind(size_t) const { return Target::Kind::Real; }
  void set_int(size_t, int32_t) const {}
  void set_real(size_t k, float x) const { v[k] = x; }
  void set_text(size_t, const char*, size_t) const {}
};
struct IntSink {
  int32_t* v;
  Target::Kind kind(size_t) const { return Target::Kind::Int; }
  void set_int(size_t k, int32_t x) const { v[k] = x; }
  void set_real(size_t, float) const {}
  void set_text(size_t, const char*, size_t) const {}
};

template <class Sink>
class Reader {
 public:
  Reader(LineSource& src, Sink sink) : src_(src), sink_(sink) {}

  ReadStatus run(const Format::Impl& f, size_t n) {
    if (!next_record()) return status_;
    walk_format(f, n, *this);
    return status_;
  }

  bool data(const Item& it) {
    idle_.reset();
    const size_t k = next_++;
    const Target::Kind kind = sink_.kind(k);
    // The field's characters that the record holds; the rest reads as blanks.
    const size_t w = it.op == Op::A && it.w < 0 ? (line_.size() > pos_ ? line_.size() - pos_ : 0)
                                                : static_cast<size_t>(it.w);
    const char* p = line_.data() + (pos_ < line_.size() ? pos_ : line_.size());
    const size_t avail = pos_ < line_.size() ? std::min(w, line_.size() - pos_) : 0;
    pos_ += w;
    switch (it.op) {
      case Op::I:
        if (kind != Target::Kind::Int) return fail();
        return int_field(k, p, avail);
      case Op::G:
        if (kind == Target::Kind::Int) return int_field(k, p, avail);
        if (kind == Target::Kind::Text) return text_field(k, p, avail, w);
        return real_field(k, p, avail, it.d);
      case Op::A:
        if (kind != Target::Kind::Text) return fail();
        return text_field(k, p, avail, w);
      default:  // F, E, D
        if (kind != Target::Kind::Real) return fail();
        return real_field(k, p, avail, it.d);
    }
  }

  bool other(const Item& it) {
    if (!idle_.spend(it)) return fail();
    if (move_position(it, pos_)) return true;
    switch (it.op) {
      case Op::Slash:
        for (int32_t r = 0; r < it.rep; ++r)
          if (!next_record()) return false;
        break;
      case Op::Lit:  // a literal has no meaning in an input format (gfortran refuses it too)
        return fail();
      case Op::Scale:
        scale_ = it.w;
        break;
      case Op::BN:
        bz_ = false;
        break;
      case Op::BZ:
        bz_ = true;
        break;
      default:  // sign control: output only
        break;
    }
    return true;
  }

  bool new_record() { return next_record(); }
  void no_data() { status_ = ReadStatus::Error; }
  bool colon() { return idle_.spend_one() || fail(); }

 private:
  bool fail() {
    status_ = ReadStatus::Error;
    return false;
  }

  bool next_record() {
    if (!src_.next(line_)) {
      status_ = src_.status == common::IoStatus::Error ? ReadStatus::Error : ReadStatus::End;
      return false;
    }
    pos_ = 0;
    return true;
  }

  bool int_field(size_t k, const char* p, size_t n) {
    int32_t v = 0;
    if (!read_int_chars(p, n, bz_, v)) return fail();
    sink_.set_int(k, v);
    return true;
  }
  bool real_field(size_t k, const char* p, size_t n, int d) {
    float v = 0.0f;
    if (!read_real_chars(p, n, d, scale_, bz_, v)) return fail();
    sink_.set_real(k, v);
    return true;
  }
  // Aw into a text: the w characters of the field, blank-padded past the end of the record.
  bool text_field(size_t k, const char* p, size_t n, size_t w) {
    sink_.set_text(k, p, n);
    if (w > n) {
      if constexpr (std::is_same_v<Sink, TargetSink>)
        static_cast<std::string*>(sink_.t[k].ptr)->append(w - n, ' ');
    }
    return true;
  }

  LineSource& src_;
  Sink sink_;
  std::string line_;
  size_t pos_ = 0;
  size_t next_ = 0;
  IdleGuard idle_;  // a format that cannot make progress fails the read
  int scale_ = 0;
  bool bz_ = false;  // formatted input ignores blanks unless BZ is given (BLANK='NULL')
  ReadStatus status_ = ReadStatus::Ok;
};

}  // namespace

ReadStatus Format::read(LineSource& src, std::span<const Target> targets) const {
  return Reader<TargetSink>(src, TargetSink{targets.data()}).run(*impl_, targets.size());
}

ReadStatus Format::read_reals(LineSource& src, float* values, size_t n) const {
  return Reader<RealSink>(src, RealSink{values}).run(*impl_, n);
}

ReadStatus Format::read_ints(LineSource& src, int32_t* values, size_t n) const {
  return Reader<IntSink>(src, IntSink{values}).run(*impl_, n);
}

}  // namespace fortran
