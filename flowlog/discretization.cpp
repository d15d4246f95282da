// Discretization file, depth table and transmissivity of flowlog.
#include "flowlog/discretization.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "common/fortran_format.h"
#include "flowlog/answers.h"
#include "flowlog/diagnostics.h"
#include "flowlog/measured_flow.h"
#include "flowlog/utility_input.h"

namespace flowlog {

namespace {

// The questions asked here, in the order they are asked.
constexpr std::string_view kDepthPrompt = " Specify depth to top of model ";
constexpr std::string_view kMaxKPrompt = "Specify maximum K so null cells are not added to T";
constexpr std::string_view kKArrayPrompt = " Name of K array WithOUT  NX, NY header:";
constexpr std::string_view kTransmissivityPrompt = " Name of TRANSMISSIVITY output file:";

// The lines of the discretization file from its dimension record on: the comment lines that
// begin with "#" before it (the flow model writes them) are passed over.
class DimensionRecordSource final : public fortran::LineSource {
 public:
  explicit DimensionRecordSource(common::UnitFile& f) : f_(f) {}
  bool next(std::string& line) override {
    do {
      status = f_.read_line(line);
      if (status != common::IoStatus::Ok) return false;
    } while (before_record_ && !line.empty() && line[0] == '#');
    before_record_ = false;
    return true;
  }

 private:
  common::UnitFile& f_;
  bool before_record_ = true;
};

[[noreturn]] void read_failed(common::Io& io, fortran::ReadStatus st, int unit, std::string_view file,
                              std::string_view what) {
  io_failure(io, st == fortran::ReadStatus::End ? IoFailure::End : IoFailure::Read, unit, file, what);
}

}  // namespace

void read_discretization(common::Io& io, FlowlogRun& run, const std::string& title,
                         const std::string& simulated_name) {
  common::UnitFile& f = io.units.at(kArrayUnit);
  const std::string dis_name = f.name();
  DimensionRecordSource src(f);
  int32_t d[3] = {0, 0, 0};
  fortran::ReadStatus st = fortran::read_free_ints(src, d, 3);
  if (st != fortran::ReadStatus::Ok)
    read_failed(io, st, kArrayUnit, dis_name, "WHILE READING NLAY, NROW, NCOL OF THE DISCRETIZATION FILE");
  run.dis_NLAY = d[0];
  run.dis_NROW = d[1];
  run.dis_NCOL = d[2];
  // The spacings and the K array must fit the program's work array: the K array shares the
  // budget work array of 1,000,000 values, and no model has fewer than one row or column.
  const int64_t cells = static_cast<int64_t>(run.dis_NROW) * run.dis_NCOL;
  if (run.dis_NROW < 1 || run.dis_NCOL < 1 || run.dis_NROW > kNODDIM || run.dis_NCOL > kNODDIM || cells > kNODDIM)
    fail(io, " DISCRETIZATION FILE " + dis_name + " ON UNIT " + std::to_string(kArrayUnit) + " GIVES NROW = " +
                 std::to_string(run.dis_NROW) + " AND NCOL = " + std::to_string(run.dis_NCOL) +
                 "; EACH MUST BE AT LEAST 1 AND NROW x NCOL AT MOST " + std::to_string(kNODDIM));
  std::string skipped;
  common::IoStatus ls = f.read_line(skipped, 0);
  if (ls != common::IoStatus::Ok)
    io_failure(io, ls == common::IoStatus::End ? IoFailure::End : IoFailure::Read, kArrayUnit, dis_name,
               "WHILE SKIPPING THE SECOND RECORD OF THE DISCRETIZATION FILE");

  // DELR and DELC share one store; only DELC is kept.
  std::vector<float> spacing(static_cast<size_t>(std::max(run.dis_NROW, run.dis_NCOL)));
  read_array_1d(io, std::span<float>(spacing.data(), static_cast<size_t>(run.dis_NCOL)), title, kArrayUnit,
                kSimulatedUnit);
  read_array_1d(io, std::span<float>(spacing.data(), static_cast<size_t>(run.dis_NROW)), title, kArrayUnit,
                kSimulatedUnit);
  spacing.resize(static_cast<size_t>(run.dis_NROW));
  run.DELC = std::move(spacing);
  io.units.close(kArrayUnit);

  // The echo of the arrays is replaced: the simulated flows are written from the file's start.
  io.units.close(kSimulatedUnit);
  if (!io.units.open(kSimulatedUnit, simulated_name, common::OpenStatus::New, common::Form::Text))
    io_failure(io, IoFailure::Open, kSimulatedUnit, simulated_name, "FOR THE SIMULATED FLOWS");

  blank_line(io);
  io.con.line(kDepthPrompt);
  // The depth table has NROW+1 entries, as many as the model needs.
  run.DepthTable.assign(static_cast<size_t>(run.dis_NROW) + 1, 0.0f);
  run.DepthTable[0] = read_real_answer(io, kDepthPrompt);
  for (size_t r = 1; r <= static_cast<size_t>(run.dis_NROW); ++r)
    run.DepthTable[r] = run.DepthTable[r - 1] + run.DELC[r - 1];
  run.dis_read = true;
}

void compute_transmissivity(common::Io& io, FlowlogRun& run) {
  static constexpr const char* kDefaultK = "OUTPUT_Hcond.txt";
  static constexpr std::string_view kKUse = "K ARRAY FILE";
  std::string k_name;
  for (;;) {
    io.con.line(kMaxKPrompt);
    std::string answer = read_name(io, kDefaultK, kMaxKPrompt);
    float number = 0.0f;
    if (parse_reals(answer, 1, &number) == 0) {
      run.Kmax = number;
      if (!open_named(io, kKArrayPrompt, kDefaultK, kArrayUnit, kKUse, common::OpenStatus::Old, common::Form::Text,
                      k_name))
        return;
      break;
    }
    // The answer is the K array file's name itself; a name the unit table refuses asks this
    // question again.
    run.Kmax = 1.0E12f;
    k_name = answer;
    io.units.set_use(kArrayUnit, std::string(kKUse));
    if (io.units.open(kArrayUnit, k_name, common::OpenStatus::Old, common::Form::Text)) break;
    if (!report_refusal(io)) return;
  }

  const size_t nrow = static_cast<size_t>(run.dis_NROW), ncol = static_cast<size_t>(run.dis_NCOL);
  std::vector<float> k(nrow * ncol);
  fortran::UnitLineSource src(io.units.at(kArrayUnit));
  fortran::ReadStatus st = fortran::read_free_reals(src, k.data(), k.size());
  if (st != fortran::ReadStatus::Ok) read_failed(io, st, kArrayUnit, k_name, "WHILE READING THE K ARRAY");
  io.units.close(kArrayUnit);

  run.transmissivity = 0.0f;
  for (size_t m = 1; m <= nrow; ++m) {
    float km = k[m * ncol - 1];
    if (km < run.Kmax) run.transmissivity = run.transmissivity + km * run.DELC[m - 1];
  }

  std::string t_name;
  if (!open_named(io, kTransmissivityPrompt, "OUTPUT_TRANSMISSIVITY.txt", kArrayUnit, "TRANSMISSIVITY FILE",
                  common::OpenStatus::New, common::Form::Text, t_name))
    io_failure(io, IoFailure::Open, kArrayUnit, t_name, "FOR THE TRANSMISSIVITY");
  std::string line;
  fortran::put_g(line, run.transmissivity, 20, 12);
  io.units.write_line(kArrayUnit, line);
  io.units.close(kArrayUnit);
}

}  // namespace flowlog
