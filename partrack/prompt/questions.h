// Whole questions built from the prompt routines: the prompt lines of a question followed by its
// reader, so that a dialogue can be written as a list of questions with their labels.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "partrack/prompt/dialogue.h"

namespace partrack {

// Shows every line of `prompt` (show_prompt), one after the other.
void show_prompts(Dialogue& s, std::initializer_list<std::string_view> prompt);

// The prompt lines, then one integer in low..high (geti, range mode 3).
int32_t ask_choice(Dialogue& s, std::initializer_list<std::string_view> prompt, int32_t low, int32_t high,
                   std::string_view label);

// The prompt lines, then one integer of at least `low` (geti, range mode 1).
int32_t ask_at_least(Dialogue& s, std::initializer_list<std::string_view> prompt, int32_t low,
                     std::string_view label);

// The prompt lines, then n integers / reals without a range check (answers recorded).
void ask_integers(Dialogue& s, std::initializer_list<std::string_view> prompt, int n, int32_t* values,
                  std::string_view label);
void ask_reals(Dialogue& s, std::initializer_list<std::string_view> prompt, int n, float* values,
               std::string_view label);

// The prompt lines, then one real in low..high (getr, range mode 3).
float ask_real_in(Dialogue& s, std::initializer_list<std::string_view> prompt, float low, float high,
                  std::string_view label);

// A yes-or-no question: true for yes.
bool ask_yes(Dialogue& s, std::string_view prompt, std::string_view label);

}  // namespace partrack
