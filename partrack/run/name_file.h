// read_name_file: the name-file reader. Asks for the name file, reads it, opens its files on
// their units (the deferred ones are only recorded), opens the listing file and fills the
// UnitRegistry.
#pragma once

#include <string>
#include <string_view>

#include "partrack/rundef/session.h"

namespace partrack {

// Uses s.registry's name-file unit, listing unit, batch flag, slots and reserved units; fills the
// slot units, the main data unit, the listing unit and name, and the deferred file names.
// `banner` is written at the head of the listing file.
void read_name_file(Session& s, std::string_view banner);

// What the file of a name-file type is called in messages ("BUDGET FILE"; "LIST" gives the
// listing file).
std::string file_use(std::string_view type);

}  // namespace partrack
