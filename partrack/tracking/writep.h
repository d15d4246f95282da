// writep: one endpoint record (a particle's start and end) in the full (167 columns), compact
// (138 columns) or binary (56 bytes) form.
#pragma once

#include "partrack/model/output_records.h"
#include "partrack/tracking/record_file.h"

namespace partrack {

// The record layouts of the text forms.
inline constexpr const char* kEndpointFull =
    "(I3,3(1X,I4),1X,1P,E12.5,7(1X,E12.5),3(1X,I4),1X,I3,1X,I5,1X,I6,1X,E12.5)";
inline constexpr const char* kEndpointCompact = "(I3,1X,I6,1X,1P,E12.5,6(1X,E12.5),1X,I6,1X,I3,1X,I5,1X,I6,1X,E12.5)";

// Writes `r` as one record of `out`'s form: final zone, cell, position (x, y, local z, z) and
// tracking time; starting position, cell and zone; time step of release, termination code and
// release time. The node numbers of the compact and binary forms are computed from the cells
// (r.node, r.node0 and r.has_z are not read); the compact and binary forms hold no z.
void writep(RecordFile& out, const EndpointRecord& r);

}  // namespace partrack
