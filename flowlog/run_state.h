// The scalars and tables of one flowlog run: the dialogue answers, the measured depths, the depth
// table of the discretization file, the budget file's dimensions and the cumulative flow log.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace flowlog {

// Fixed units of the program's files.
inline constexpr int kResultsUnit = 13;
inline constexpr int kBudgetUnit = 12;
inline constexpr int kMeasuredUnit = 7;
inline constexpr int kSimulatedUnit = 8;
inline constexpr int kArrayUnit = 9;  // discretization file, K array file, transmissivity file

inline constexpr int64_t kNODDIM = 1000000;  // values of one budget record the program accepts
inline constexpr int kMaxDepths = 999;       // measured depths read from the measured-flow file
inline constexpr size_t kNameLength = 80;    // file-name answers

// Dimensions and layout of the budget file, from its first header.
struct BudgetDims {
  int layout = 0;  // 0: KSTP KPER TEXT NCOL NROW NLAY; 1: with PERTIM TOTIM after KPER
  int32_t NLAY = 0, NROW = 0, NCOL = 0;
};

struct FlowlogRun {
  int32_t col = 0;       // column whose right-face flows are accumulated
  int32_t pump_row = 0;  // pump-intake row; rows 1..pump_row are summed from the top down

  // Measured-flow file.
  std::string measured_name;
  float flow_factor = 0.0f;  // factor of the simulated flows (MULTIPLY line)
  int32_t TIME = 0;          // selected "FLOW RIGHT FACE" record (TIME line), 1-based
  bool time_given = false;
  int32_t depth_count = 0;   // measured depths read
  std::array<float, kMaxDepths> depth{};

  // Discretization file.
  bool dis_read = false;
  int32_t dis_NLAY = 0, dis_NROW = 0, dis_NCOL = 0;
  std::vector<float> DELC;        // row thicknesses, NROW values
  std::vector<float> DepthTable;  // depth of the top of row r at r-1; NROW+1 values

  // Transmissivity.
  float Kmax = 0.0f;            // conductivities at or above it are not added
  float transmissivity = 0.0f;  // sum of K times the row thickness over the rows

  // Budget file.
  BudgetDims dims;
  int32_t flow_records = 0;         // "FLOW RIGHT FACE" records found
  std::vector<float> FlowLogTable;  // NROW values per "FLOW RIGHT FACE" record, record after record
};

}  // namespace flowlog
