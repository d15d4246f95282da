// The listing-file line writer of partrack's readers: common::listing_line (the named unit when
// it is open, else the console, so that no message is lost before the listing file exists).
#pragma once

#include "common/array_input.h"

namespace partrack {

using common::listing_line;

}  // namespace partrack
