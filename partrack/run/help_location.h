// Where partrack finds its help files: the folder that "vtsearch" names, else the working folder,
// then the folders the files are installed in with the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace partrack {

// The folders of the installed help files, each ending in "/": the program's own folder (the build
// tree copies them there) and <prefix>/share/partrack of an installation (the program in
// <prefix>/bin). Empty when the program's folder cannot be told.
std::vector<std::string> installed_help_folders();

// The path of help file `name`: with a "vtsearch" prefix, that prefix and the name, as written;
// without one, the name in the working folder when it is there, else in the first installed
// folder that has it, else the bare name (which then fails to open: no help).
std::string help_file_path(std::string_view prefix, std::string_view name);

}  // namespace partrack
