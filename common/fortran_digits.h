// Decimal digits of a binary value for the output fields (private to common/), rounded to
// nearest with ties to even on the exact binary value: exact 128-bit integer arithmetic where it
// fits (every float and most doubles in everyday ranges), std::to_chars otherwise.
#pragma once

namespace fortran {

// Largest number of decimals the fixed form handles (a double has at most 309 integer digits).
inline constexpr int kMaxDecimals = 700;
// Room a digit buffer needs for fixed_digits.
inline constexpr int kDigitBuffer = kMaxDecimals + 320;

// a >= 0 finite, 0 <= p <= kMaxDecimals: the digits of a rounded to p decimals, at least p + 1 of
// them (leading zeros added), written to dig; returns their count n (the point goes after n - p).
int fixed_digits(double a, int p, char* dig);

// a > 0 finite, 1 <= sig <= kMaxDecimals: the sig digits of a rounded to sig significant digits;
// returns the decimal exponent x of the result (a ~ d.ddd * 10^x).
int sig_digits(double a, int sig, char* dig);

}  // namespace fortran
