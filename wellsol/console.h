// The library's two console messages. Each message is written with one stdio call, so lines
// from concurrent calls do not interleave; a host without a console simply does not show them.
#pragma once

namespace wellsol {

// Standard output: the complex Bessel routine was given z = 0.
void report_bessel_argument();

// Standard error: a confined series stopped at its term limit during one evaluation.
void report_series_limit();

}  // namespace wellsol
