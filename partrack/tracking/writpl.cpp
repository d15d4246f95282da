// writpl: pathline records.
#include "partrack/tracking/writpl.h"

namespace partrack {

void writpl(RecordFile& out, const PathlineRecord& r) { write_record<PathlineLayout>(out, r); }

}  // namespace partrack
