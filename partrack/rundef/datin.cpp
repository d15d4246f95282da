// datin: the run definition in its fixed order: the discretization data, the first part of the
// dialogue, the main data file's records with the output files opened after its options line,
// the reference time, the flow data, the particle work file, the starting locations and the zone
// changes.
#include "partrack/rundef/datin.h"

#include <cstdlib>
#include <string>

#include "common/fortran_format.h"
#include "partrack/flowdata/cbf.h"
#include "partrack/flowdata/dis.h"
#include "partrack/model/defaults.h"
#include "partrack/rundef/main_data.h"
#include "partrack/rundef/tracking_dialogue.h"
#include "partrack/tracking/start_locations.h"

namespace partrack {

namespace {

// The flow data of a release's step, read from the composite budget file for the placement
// checks of the starting locations.
class CbfStepLoader final : public StepLoader {
 public:
  CbfStepLoader(common::Io& io, RunData& run) : io_(io), run_(run) {}
  bool load(int32_t kper, int32_t kstp) override {
    CbfStep step;
    step.kper = kper;
    step.kstp = kstp;
    int32_t first = 0, last = 0;
    return readhq(io_, run_.flow.cbf, run_.cells, run_.steps, 0, kReadhqPeriodStep, step, first, last) ==
           kCbfLoaded;
  }

 private:
  common::Io& io_;
  RunData& run_;
};

// The readers of the flow model's files and the CBF take the settings of record 1 and the units
// of the name file.
void flow_settings(Session& s, RunData& run) {
  const MainDataRecord1& r = run.record1;
  run.grid.HDRY = r.HDRY;
  FlowData& d = run.flow;
  d.head.hdry = r.HDRY;
  d.head.hnoflo = r.HNOFLO;
  d.irchtp = r.IRCHTP;
  d.ievttp = r.IEVTTP;
  d.cbf.maxsiz = r.MAXSIZ;
  d.cbf.unit = s.registry.deferred_unit[UnitRegistry::kCbf];
}

void starting_locations(Session& s, RunData& run, StepLoader* loader) {
  if (run.options.start_location_option == 1) {
    LocationFileSettings set;
    set.unit = s.registry.deferred_unit[UnitRegistry::kLocations];
    set.HNOFLO = run.record1.HNOFLO;
    set.listing_unit = s.listing_unit();
    read_start_locations(s.io, set, run.options, run.grid, run.steps, run.cells, loader, run.particles);
  } else {
    ask_generated_locations(s, run, loader);
  }
}

}  // namespace

void datin(Session& s, RunData& run) {
  GridModel& g = run.grid;
  TimeStepTable& t = run.steps;
  TrackingOptions& opt = run.options;
  const int32_t iout = s.listing_unit();
  const int32_t in = s.registry.main_unit;

  read_dis_arrays(s.io, std::abs(s.registry.unit_of("DIS")), iout, g, t, run.LAYCBD);
  list_grid_size(s, g);
  check_stress_periods(s, t);

  ask_times_and_flow_data(s, t, opt);
  ask_output_and_movement(s, opt);
  if (!s.batch()) {
    std::string line;
    fortran::put_free(line, "READING AND PROCESSING INPUT DATA...");
    s.io.con.line(line);
  }

  MainDataOptions main_options;
  read_main_options(s, in, g.NROW, main_options);
  opt.output_format = main_options.output_format;
  open_output_files(s, opt);
  std::vector<int32_t> laycon_read;
  read_laycon(s, in, g, laycon_read);
  read_ibound(s, in, main_options.xsection, laycon_read, g, run.zone);
  read_porosity(s, in, g);
  if (t.STEADY == 0) {
    read_tstart(s, in, t);
    resolve_reference_time(s, t, opt);
  } else {
    t.TSTART = 0.0f;
  }

  flow_settings(s, run);
  hqdata(s, run.flow, g, t, run.cells, opt.flow_data_option, opt.cbf_name, in, opt.reference_period,
         opt.reference_step);

  check_work_record_length(s, kStartRecordBytes, kRecordLengthUnit);
  open_work_file(s.io, kWorkFileUnit, iout);
  CbfStepLoader loader(s.io, run);
  starting_locations(s, run, t.STEADY == 0 ? &loader : nullptr);
  if (opt.stop_zone > 0) ask_zone_changes(s, g, run.zone);
}

}  // namespace partrack
