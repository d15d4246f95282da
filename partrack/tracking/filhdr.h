// filhdr: the header record that starts every endpoint, pathline and time-series file.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/io.h"

namespace partrack {

// Rewinds the file on `iunit` and writes the header. Text forms: "@ [ ", the banner without
// trailing blanks, "(COMPACT)" (compact form) or one blank, "(TREF=", the reference time (E15.6),
// " )" and " ]". Binary form: the banner blank-padded to 80 characters and the reference time
// (84 bytes).
void filhdr(common::Io& io, int32_t iunit, std::string_view banner, int32_t iform, float tref);

}  // namespace partrack
