// writep: endpoint records.
#include "partrack/tracking/writep.h"

namespace partrack {

void writep(RecordFile& out, const EndpointRecord& r) { write_record<EndpointLayout>(out, r); }

}  // namespace partrack
