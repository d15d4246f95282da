// urdcom: skips the comment lines ("#" in column 1) of a text file, echoing them to the listing
// file, and leaves the first other line in the caller's buffer.
#pragma once

#include <cstdint>
#include <string>

#include "common/io.h"

namespace partrack {

// `line` receives the first line that does not begin with "#", cut or blank-padded to `length`
// characters (the fixed-length record buffer that urword scans). End of file or a read error
// stops the run with a message naming the unit and the file.
void urdcom(common::Io& io, int32_t in, int32_t iout, std::string& line, size_t length = 200);

}  // namespace partrack
