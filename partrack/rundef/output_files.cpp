// The files datin opens for the tracking: the endpoint, pathline and time-series files with
// their default names and units, and the record-length check of the particle work file.
#include <string>

#include "common/fortran_format.h"
#include "common/stop.h"
#include "partrack/input/listing.h"
#include "partrack/input/opnfil.h"
#include "partrack/prompt/prompt.h"
#include "partrack/rundef/datin.h"
#include "partrack/tracking/output_form.h"

namespace partrack {

namespace {

// The name-file entries and the default names of the three output files.
struct OutputFile {
  size_t entry;
  const char* text_name;
  const char* binary_name;
};
constexpr OutputFile kEndpoint{UnitRegistry::kEndpoint, "endpoint", "endpoint.bin"};
constexpr OutputFile kPathline{UnitRegistry::kPathline, "pathline", "pathline.bin"};
constexpr OutputFile kTimeSeries{UnitRegistry::kTimeSeries, "timesers", "timesers.bin"};

void open_output(Session& s, const OutputFile& file, int32_t form) {
  std::string name(trimmed(s.registry.deferred_name[file.entry]));
  if (name.empty()) name = form == kFormBinary ? file.binary_name : file.text_name;
  int32_t unit = s.registry.deferred_unit[file.entry];
  if (form == kFormBinary) unit = -unit;
  opnfil(s.io, unit, name, kOpenOldOrNew, s.listing_unit(), s.registry.batch);
}

}  // namespace

void open_output_files(Session& s, const TrackingOptions& opt) {
  open_output(s, kEndpoint, opt.output_format);
  if (opt.output_mode == 1) open_output(s, kPathline, opt.output_format);
  if (opt.output_mode == 2) open_output(s, kTimeSeries, opt.output_format);
}

void check_work_record_length(Session& s, int64_t bytes, int32_t unit) {
  if (unit != 1 && (unit < 1 || bytes % unit != 0)) {
    std::string line;
    fortran::put_free(line, "RECORD LENGTH NOT EQUAL TO EVEN MULTIPLE OF 2. STOP.");
    listing_line(s.io, s.listing_unit(), line);
    common::stop(common::kExitError);
  }
}

}  // namespace partrack
