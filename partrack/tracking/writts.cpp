// writts: time-series records.
#include "partrack/tracking/writts.h"

namespace partrack {

void writts(RecordFile& out, const TimeSeriesRecord& r) { write_record<TimeSeriesLayout>(out, r); }

}  // namespace partrack
