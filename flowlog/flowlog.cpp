// flowlog's program entry: the dialogue in its order, then the budget file, the results table and
// the simulated flows. Every early end unwinds to here through common::stop.
#include "flowlog/flowlog.h"

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/io.h"
#include "common/stop.h"
#include "flowlog/answers.h"
#include "flowlog/budget_file.h"
#include "flowlog/diagnostics.h"
#include "flowlog/discretization.h"
#include "flowlog/flow_table.h"
#include "flowlog/interpolation.h"
#include "flowlog/measured_flow.h"
#include "flowlog/run_state.h"

namespace flowlog {

namespace {

using common::Form;
using common::OpenStatus;

// The questions of the dialogue, in the order they are asked.
constexpr std::string_view kResultsPrompt = " Enter the name of an ASCII FILE for results:";
constexpr std::string_view kColumnPrompt = " Specify column for accumulating cumulative flow log";
constexpr std::string_view kPumpRowPrompt = " Specify row for pump intake ";
constexpr std::string_view kBudgetPrompt = " Enter the name of the file with BINARY info";
constexpr std::string_view kMeasuredPrompt = " Specify name of measured Q file:";
constexpr std::string_view kSimulatedPrompt = " Specify file name for simulated Q:";
constexpr std::string_view kDisPrompt = " Enter AQVX DIS file name:";

// Limits of the answers against the budget file, checked before its main pass.
void check_against_budget(common::Io& io, const FlowlogRun& run) {
  const BudgetDims& d = run.dims;
  const std::string& file = io.units.at(kBudgetUnit).name();
  if (run.col < 1 || run.col > d.NCOL)
    fail(io, " COLUMN FOR THE FLOW LOG " + std::to_string(run.col) + " IS OUTSIDE THE COLUMNS 1 TO " +
                 std::to_string(d.NCOL) + " OF BUDGET FILE " + file);
  if (run.pump_row > d.NROW)
    fail(io, " PUMP-INTAKE ROW " + std::to_string(run.pump_row) + " IS BELOW THE LAST ROW " + std::to_string(d.NROW) +
                 " OF BUDGET FILE " + file);
  if (run.dis_read && run.dis_NROW != d.NROW)
    fail(io, " THE DISCRETIZATION FILE HAS NROW = " + std::to_string(run.dis_NROW) + " BUT BUDGET FILE " + file +
                 " HAS NROW = " + std::to_string(d.NROW) + "; THE DEPTHS WOULD NOT MATCH THE ROWS");
}

void run_flowlog(common::Io& io) {
  FlowlogRun run;

  // Results file, accumulation column, pump intake, budget file, measured-flow file.
  blank_line(io);
  open_asking_again(io, kResultsPrompt, "t.txt", kResultsUnit, "RESULTS FILE", OpenStatus::New, Form::Text);
  blank_line(io);
  io.con.line(kColumnPrompt);
  run.col = read_int_answer(io, kColumnPrompt);
  blank_line(io);
  io.con.line(kPumpRowPrompt);
  run.pump_row = read_int_answer(io, kPumpRowPrompt);
  blank_line(io);
  open_asking_again(io, kBudgetPrompt, "Output_W4-54-1200.cbc", kBudgetUnit, "BUDGET FILE", OpenStatus::Old,
                    Form::Stream);
  blank_line(io);
  if (open_named(io, kMeasuredPrompt, "Pcomp_W4-54-1200.Qmeasured.txt", kMeasuredUnit, "MEASURED-FLOW FILE",
                 OpenStatus::Old, Form::Text, run.measured_name)) {
    // Simulated-flow file, discretization file, depth of the model top.
    blank_line(io);
    std::string simulated_name;
    if (!open_named(io, kSimulatedPrompt, "Q.txt", kSimulatedUnit, "SIMULATED-FLOW FILE", OpenStatus::New,
                    Form::Text, simulated_name))
      io_failure(io, IoFailure::Open, kSimulatedUnit, simulated_name, "FOR THE SIMULATED FLOWS");
    blank_line(io);
    std::string dis_name;
    if (open_named(io, kDisPrompt, "INPUT_W4-54-1200.DIS.txt", kArrayUnit, "DISCRETIZATION FILE", OpenStatus::Old,
                   Form::Text, dis_name)) {
      read_discretization(io, run, dis_name, simulated_name);
      // Transmissivity, then the measured-flow file itself.
      compute_transmissivity(io, run);
      read_measured_flow(io, run);
    }
  }

  // The budget file: its first header, then the main pass.
  read_first_header(io, run);
  check_against_budget(io, run);
  blank_line(io);
  read_budget_records(io, run);
  if (run.flow_records == 0)
    fail(io, " BUDGET FILE " + io.units.at(kBudgetUnit).name() +
                 " HOLDS NO \"FLOW RIGHT FACE\" RECORD: THERE IS NO FLOW LOG TO WRITE");

  // The results table and the simulated flows.
  write_flow_log_table(io, run);
  write_simulated_flows(io, run);
}

}  // namespace

int flowlog_main(common::Console& con) {
  common::UnitTable units(&con);
  common::Io io{con, units};
  try {
    run_flowlog(io);
  } catch (const common::RunStopped& s) {
    units.close_all();
    return s.exit_code;
  } catch (const std::bad_alloc&) {
    // Sizes are checked before anything is allocated; this is the last line of defence.
    con.line(" NOT ENOUGH MEMORY. STOP.");
    units.close_all();
    return common::kExitError;
  } catch (const std::exception& e) {
    con.line(std::string(" INTERNAL ERROR: ") + e.what() + ". STOP.");
    units.close_all();
    return common::kExitError;
  }
  // The files' last buffered bytes are written here: a file that does not take them fails the run.
  return units.close_all() ? common::kExitNormal : common::kExitError;
}

}  // namespace flowlog
