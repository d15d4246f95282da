// Reading a starting-locations file: which kind it is (slftyp), its plain lines, and the
// selected final positions of an endpoint file of an earlier run (epsloc). Every line is read
// into one reused buffer; a damaged line (a word that is not a number, a missing word, a line
// longer than the part that is read) stops the run with a message naming the unit and the line.
#pragma once

#include <cstdint>
#include <string>

#include "common/io.h"
#include "partrack/tracking/getijk.h"

namespace partrack {

// File types of slftyp.
inline constexpr int32_t kPlainLocations = 1, kEndpointLocations = 2;

// Identifies the file on `unit`: an endpoint file (its first line begins with "@ [ VELTRAK";
// the line and " STARTING LOCATIONS WILL BE READ FROM ENDPOINT FILE." go to the listing file)
// gets type 2 and a selection code (+1 "ACTIVE", +10 "AUTOMATIC", +100 "TERMINATED", 1 when
// none occurs; negative for a "(COMPACT)" file); any other file is rewound and gets type 1.
int32_t slftyp(common::Io& io, int32_t unit, int32_t listing_unit, int32_t& code);

// The unit and line buffer of one starting-locations file being read.
struct LocationReader {
  int32_t unit = 96;
  int32_t listing_unit = 97;  // conversion and line messages go here
  std::string line;
  bool timed = false;  // the last plain line gave the modes and TR (a seventh word)
};

// Columns of a plain line that are read (the rest must be blank), and of an endpoint line.
inline constexpr size_t kPlainLineColumns = 80;
inline constexpr size_t kEndpointLineColumns = 199;

// The next location of a plain file: words J, I, K, x, y, z, then the modes of x, y, z and TR;
// without a seventh word the modes and TR are 0. False at the end of the file or a blank line.
bool read_location_line(common::Io& io, LocationReader& r, Location& loc);

// epsloc: the next selected final position of an endpoint file (full form for code >= 0, compact
// for code < 0), with modes 1, 1, 0 and TR 0; lines beginning with "@" are passed over, and so
// are records whose termination code the selection does not want. False at the end of the file.
// A compact record's node is turned into J, I, K; a node outside the grid gives indices that
// getijk rejects.
bool epsloc(common::Io& io, LocationReader& r, int32_t code, const GridModel& g, Location& loc);

// The saved line of a generated particle, in the plain file's layout
// (3I5,2X,3F12.7,2X,3(I1,1X),1X,E13.5): J, I, K, local x, y, z, the modes 0 0 0, and TR.
void write_location_line(common::Io& io, int32_t unit, int32_t J, int32_t I, int32_t K, float xl, float yl, float zl,
                         float TR);

}  // namespace partrack
