// opnfil: opens a file by name on a unit, with the existence checks of the four open statuses,
// re-prompting for another name in interactive runs, and text or binary-stream access.
#pragma once

#include <cstdint>
#include <string>

#include "common/io.h"

namespace partrack {

inline constexpr int kOpenOld = 1, kOpenNew = 2, kOpenScratch = 3, kOpenOldOrNew = 4;

// unit < 0 asks for binary-stream access; on return it is the positive unit. `name` (in/out) is
// the file name, replaced by the name finally opened when the user typed another one. ibatch 0:
// interactive (ask again for a name); non-zero: stop at once. Messages of a batch run go to the
// listing unit `iout` (the console too when no real listing file is open there). An open that the
// unit table refuses (an output over a file the run reads, an input on a file it writes) is
// reported with both uses, then asked again or stopped in the same way.
void opnfil(common::Io& io, int32_t& unit, std::string& name, int status, int32_t iout, int32_t ibatch);

}  // namespace partrack
