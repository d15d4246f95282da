// Compiling a format text into the flat item list that writing and reading walk, and the
// Format object's construction, copying and destruction.
#include <cctype>
#include <stdexcept>
#include <string>

#include "common/fortran_engine.h"

namespace fortran {

namespace {

// Numbers in a format: repeat counts up to this, widths, decimals and positions up to kMaxWidth.
constexpr int64_t kMaxRepeat = 99999999;
// Both limits fit in int32_t, which is what makes the narrowing casts of parsed numbers below
// lossless.
constexpr int64_t kMaxWidth = 32767;

// Recursive descent in one pass: list() reads the items of one parenthesis level and group() calls
// it again for a nested one. All methods share the cursor p_, and each leaves it just past what it
// consumed. An object serves for one run, since neither p_ nor last_top_group_ is reset.
class Compiler {
 public:
  // Only a view of the text and a reference to impl are kept, so both must outlive the compiler.
  Compiler(std::string_view text, Format::Impl& impl) : s_(text), f_(impl) {}

  void run() {
    skip_blanks();
    if (at_end() || s_[p_] != '(') fail("a format must begin with '('");
    ++p_;
    // The outer parentheses produce no items of their own: (I5,F8.2) becomes just two.
    list(0);
    skip_blanks();
    if (!at_end()) fail("text after the closing ')'");
    finish();
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    // The column is where the cursor stands, counted from 1, so an oversized number is reported at
    // the digit that passed the limit.
    throw std::invalid_argument("INVALID FORMAT " + std::string(s_) + ": " + what + " AT COLUMN " +
                                std::to_string(p_ + 1));
  }

  bool at_end() const { return p_ >= s_.size(); }
  void skip_blanks() {
    while (!at_end() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  // Next significant character, upper-cased; 0 at the end.
  char peek() {
    // Blanks are consumed for good, so after a nonzero result s_[p_] is the raw character just
    // returned and one ++p_ steps over it.
    skip_blanks();
    return at_end() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(s_[p_])));
  }
  bool digit_next() { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }

  // An unsigned number (blanks between digits are allowed, as in Fortran formats).
  int64_t number(int64_t limit, const char* what) {
    if (!digit_next()) fail(std::string("missing ") + what);
    int64_t v = 0;
    while (digit_next()) {
      v = v * 10 + (s_[p_] - '0');
      // Checking after each digit keeps v below 10 * limit + 10, so a digit string of any length
      // is refused before int64_t can overflow.
      if (v > limit) fail(std::string(what) + " too large (at most " + std::to_string(limit) + ")");
      ++p_;
    }
    return v;
  }

  size_t add(Item it) {
    // Callers get an index because a later push_back may move the items.
    f_.items.push_back(it);
    return f_.items.size() - 1;
  }

  // Reads s_ directly instead of through peek(), so blanks and lower case inside the quotes
  // survive. A doubled quote stands for one: 'it''s' stores the four characters it's, and ''
  // stores an empty literal.
  void literal(char quote) {
    ++p_;  // opening quote
    Item it{Op::Lit};
    // Literals share one string and are found by offset, which stays valid while that string
    // grows.
    it.lit_off = static_cast<uint32_t>(f_.lits.size());
    for (;;) {
      if (at_end()) fail("unterminated literal");
      char c = s_[p_++];
      if (c == quote) {
        if (!at_end() && s_[p_] == quote) {
          f_.lits.push_back(quote);
          ++p_;
          continue;
        }
        break;
      }
      f_.lits.push_back(c);
    }
    it.lit_len = static_cast<uint32_t>(f_.lits.size() - it.lit_off);
    add(it);
  }

  void hollerith(int64_t n) {
    ++p_;  // H
    if (n < 1) fail("nH needs n > 0");
    // Must come before substr, which would quietly shorten the text while lit_len still said n.
    // The n characters are taken raw, so quotes, commas and parentheses among them have no
    // meaning.
    if (s_.size() - p_ < static_cast<size_t>(n)) fail("Hollerith text runs past the end of the format");
    Item it{Op::Lit};
    it.lit_off = static_cast<uint32_t>(f_.lits.size());
    f_.lits.append(s_.substr(p_, static_cast<size_t>(n)));
    it.lit_len = static_cast<uint32_t>(n);
    p_ += static_cast<size_t>(n);
    add(it);
  }

  // Data edit descriptor starting at the current letter.
  void data(char letter, int32_t rep) {
    ++p_;
    Item it{Op::I};
    it.rep = rep;
    switch (letter) {
      case 'I':
        it.op = Op::I;
        it.w = static_cast<int32_t>(number(kMaxWidth, "field width"));
        // -1 records that no '.m' was given, which keeps I5 distinct from I5.0.
        it.d = -1;
        if (peek() == '.') {
          ++p_;
          it.d = static_cast<int32_t>(number(kMaxWidth, "minimum digits"));
          // I0.m writes m digits; a width of its own must hold them (gfortran refuses it too).
          if (it.w > 0 && it.d > it.w) fail("minimum digits exceed the field width");
        }
        break;
      case 'F':
      case 'E':
      case 'D':
      case 'G':
        it.op = letter == 'F' ? Op::F : letter == 'E' ? Op::E : letter == 'D' ? Op::D : Op::G;
        it.w = static_cast<int32_t>(number(kMaxWidth, "field width"));
        if (peek() != '.') fail(std::string("missing '.d' after ") + letter);
        ++p_;
        it.d = static_cast<int32_t>(number(kMaxWidth, "number of decimals"));
        // An E here is always taken as the exponent part, so E12.4E10.3 without a comma reads E10
        // as exponent digits and then fails at '.3'. After F or D the E starts a new descriptor.
        if ((letter == 'E' || letter == 'G') && peek() == 'E') {
          ++p_;
          it.e = static_cast<int32_t>(number(kMaxWidth, "exponent digits"));
          if (it.e == 0) fail("exponent digits must be above 0");
        }
        if (it.w == 0 && letter != 'F') fail("a zero field width is allowed only for I and F");
        break;
      case 'A':
        it.op = Op::A;
        // -1 marks an A without a width; zero is refused below.
        it.w = -1;
        if (digit_next()) {
          it.w = static_cast<int32_t>(number(kMaxWidth, "field width"));
          if (it.w == 0) fail("A0 is not a field");
        }
        break;
      default:
        // Back onto the letter, so that the message gives its column.
        --p_;
        fail("unknown edit descriptor");
    }
    add(it);
  }

  void position(Op op) {
    Item it{op};
    it.w = static_cast<int32_t>(number(kMaxWidth, "position"));
    // Columns count from 1, while TL0 and TR0 are accepted as moves of zero.
    if (op == Op::T && it.w < 1) fail("T needs a column of 1 or more");
    add(it);
  }

  void group(int32_t rep, int depth) {
    // This also bounds the recursion between group() and list().
    if (depth + 1 >= kMaxGroupDepth) fail("groups nested too deeply");
    ++p_;  // (
    Item b{Op::GroupBegin};
    b.rep = rep;
    size_t begin = add(b);
    list(depth + 1);
    // Nothing was added after the GroupBegin; commas add no items, so (,) counts as empty too.
    if (f_.items.size() == begin + 1) fail("empty group");
    Item e{Op::GroupEnd};
    size_t end = add(e);
    // Each end stores the index of the other, so either can be reached from its partner.
    f_.items[begin].link = static_cast<uint32_t>(end);
    f_.items[end].link = static_cast<uint32_t>(begin);
    // Later groups overwrite earlier ones and nested ones are ignored, which leaves the last group
    // directly inside the outer parentheses.
    if (depth == 0) last_top_group_ = static_cast<int64_t>(begin);
  }

  // Items up to and including the ')' that closes this level.
  void list(int depth) {
    for (;;) {
      char c = peek();
      if (c == '\0') fail("missing ')'");
      // Commas are plain separators: they may be repeated, or left out where the items are still
      // unambiguous.
      if (c == ',') {
        ++p_;
        continue;
      }
      if (c == ')') {
        ++p_;
        return;
      }
      if (c == '\'' || c == '"') {
        literal(s_[p_]);
        continue;
      }
      if (c == '/') {
        ++p_;
        add(Item{Op::Slash});
        continue;
      }
      if (c == ':') {
        ++p_;
        add(Item{Op::Colon});
        continue;
      }
      if (c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
        bool neg = false;
        bool signed_number = false;
        if (c == '+' || c == '-') {
          neg = c == '-';
          signed_number = true;
          ++p_;
        }
        int64_t n = number(kMaxRepeat, "number");
        char next = peek();
        // P is tested first because it alone accepts a sign or zero, as in -2P or 0P.
        if (next == 'P') {
          ++p_;
          if (n > kMaxWidth) fail("scale factor too large");
          Item it{Op::Scale};
          it.w = static_cast<int32_t>(neg ? -n : n);
          add(it);
          continue;
        }
        if (signed_number) fail("a sign is allowed only before P");
        if (next == 'X') {
          ++p_;
          if (n < 1 || n > kMaxWidth) fail("nX needs 1 <= n <= " + std::to_string(kMaxWidth));
          Item it{Op::X};
          // The count goes into w, so 3X is a single item with w = 3, not a repeated one.
          it.w = static_cast<int32_t>(n);
          add(it);
          continue;
        }
        if (next == 'H') {
          hollerith(n);
          continue;
        }
        // P, X and H have been handled with their own ranges; from here n is a repeat count.
        if (n < 1) fail("a repeat count must be 1 or more");
        if (next == '(') {
          group(static_cast<int32_t>(n), depth);
          continue;
        }
        if (next == '/') {
          ++p_;
          Item it{Op::Slash};
          it.rep = static_cast<int32_t>(n);
          add(it);
          continue;
        }
        if (next == 'I' || next == 'F' || next == 'E' || next == 'D' || next == 'G' || next == 'A') {
          data(next, static_cast<int32_t>(n));
          continue;
        }
        fail("a number must be followed by P, X, H, /, ( or a data edit descriptor");
      }
      if (c == '(') {
        group(1, depth);
        continue;
      }
      if (c == 'X') {  // X alone: one blank
        ++p_;
        Item it{Op::X};
        it.w = 1;
        add(it);
        continue;
      }
      if (c == 'T') {
        ++p_;
        char k = peek();
        if (k == 'L' || k == 'R') {
          ++p_;
          position(k == 'L' ? Op::TL : Op::TR);
        } else {
          position(Op::T);
        }
        continue;
      }
      if (c == 'B') {
        ++p_;
        char k = peek();
        if (k != 'N' && k != 'Z') fail("B must be BN or BZ");
        ++p_;
        add(Item{k == 'N' ? Op::BN : Op::BZ});
        continue;
      }
      if (c == 'S') {
        ++p_;
        char k = peek();
        if (k == 'P') {
          ++p_;
          add(Item{Op::SignPlus});
        } else {
          // S and SS give the same item; any other letter is left for the next round, so SI5 is S
          // followed by I5.
          if (k == 'S') ++p_;
          add(Item{Op::SignNone});
        }
        continue;
      }
      // Unknown characters also end up here and are rejected by data().
      data(c, 1);
    }
  }

  void finish() {
    // In (I5,2(F8.2),A) the items are I, GroupBegin, F, GroupEnd, A, so reversion is 1. Without a
    // group it is 0, the start of the format.
    f_.reversion = last_top_group_ >= 0 ? static_cast<uint32_t>(last_top_group_) : 0;
    f_.reversion_has_data = false;
    // The scan runs to the end of the format, not just of the group. For (I5,('x')) it starts at
    // item 1 and finds no data descriptor, so the flag stays false.
    for (size_t k = f_.reversion; k < f_.items.size(); ++k)
      if (is_data(f_.items[k].op)) f_.reversion_has_data = true;
  }

  std::string_view s_;
  Format::Impl& f_;
  size_t p_ = 0;
  int64_t last_top_group_ = -1;
};

}  // namespace

void compile_format(std::string_view text, Format::Impl& impl) {
  impl.text.assign(text);
  // The compiler only appends, so leftovers would shift every index and offset. If run() throws,
  // impl is left partly filled.
  impl.items.clear();
  impl.lits.clear();
  Compiler(text, impl).run();
  build_steps(impl);
}

Format::Format(std::string_view text) : impl_(new Impl) {
  try {
    compile_format(text, *impl_);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the Impl must be freed here.
    delete impl_;
    throw;
  }
}

Format::~Format() { delete impl_; }

// Each Format owns its own Impl, as the destructor deletes it unconditionally.
Format::Format(const Format& o) : impl_(new Impl(*o.impl_)) {}

Format& Format::operator=(const Format& o) {
  if (this != &o) *impl_ = *o.impl_;
  return *this;
}

}  // namespace fortran
