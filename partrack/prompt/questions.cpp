// Whole questions: prompt lines shown with show_prompt, then the one reader of the question.
#include "partrack/prompt/questions.h"

#include "partrack/prompt/prompt.h"

namespace partrack {

namespace {
// Range modes that geti and getr take as their fourth argument. The numbers belong to those
// readers, so they cannot be renumbered here alone.
constexpr int kNoCheck = 0, kAtLeast = 1, kInRange = 3;
}

void show_prompts(Dialogue& s, std::initializer_list<std::string_view> prompt) {
  for (std::string_view line : prompt) show_prompt(s, line);
}

int32_t ask_choice(Dialogue& s, std::initializer_list<std::string_view> prompt, int32_t low, int32_t high,
                   std::string_view label) {
  show_prompts(s, prompt);
  int32_t v = 0;
  // The count of 1 matches the single local behind the pointer; a larger count would need an
  // array, as in ask_integers.
  geti(s, 1, &v, kInRange, low, high, label);
  return v;
}

int32_t ask_at_least(Dialogue& s, std::initializer_list<std::string_view> prompt, int32_t low,
                     std::string_view label) {
  show_prompts(s, prompt);
  int32_t v = 0;
  // The 0 only fills the upper-limit argument, which this mode does not use: low = 5 passes the
  // pair 5 and 0.
  geti(s, 1, &v, kAtLeast, low, 0, label);
  return v;
}

void ask_integers(Dialogue& s, std::initializer_list<std::string_view> prompt, int n, int32_t* values,
                  std::string_view label) {
  show_prompts(s, prompt);
  // The caller owns `values` and must provide room for n integers, since n is passed on unchecked.
  geti(s, n, values, kNoCheck, 0, 0, label);
}

void ask_reals(Dialogue& s, std::initializer_list<std::string_view> prompt, int n, float* values,
               std::string_view label) {
  show_prompts(s, prompt);
  getr(s, n, values, kNoCheck, 0.0f, 0.0f, label);
}

float ask_real_in(Dialogue& s, std::initializer_list<std::string_view> prompt, float low, float high,
                  std::string_view label) {
  show_prompts(s, prompt);
  float v = 0.0f;
  getr(s, 1, &v, kInRange, low, high, label);
  return v;
}

bool ask_yes(Dialogue& s, std::string_view prompt, std::string_view label) {
  // Starting from 0 makes the result false unless yesno stores exactly 1.
  int32_t a = 0;
  yesno(s, prompt, a, label);
  return a == 1;
}

}  // namespace partrack
