// The flow-data set-up shared by the partrack fuzz targets of the flow model's files and the
// composite budget file: the small model (or its one-row form) read once by the real readers, and
// hqdata run on it with one of its files replaced by the fuzzed bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "fuzz/partrack_rig.h"
#include "partrack/model/cell_flow_set.h"

namespace fuzz {

enum class FlowFile { Budget, BinaryHeads, TextHeads, Cbf };

struct FlowRunChoice {
  bool cross_section = false;  // the one-row model with a cross-section head file
  bool all_layers_heads = false;  // LAYCON 3 in both layers (heads of every layer are read)
  int32_t irchtp = 0, ievttp = 0;
  int32_t ref_kper = 0, ref_kstp = 0;  // step loaded from the CBF (0: the first stored)
};

// The small model as the real readers read it, and the flow data of its first step (read straight
// from its budget and head files, as a run without a CBF does), both read once.
const ModelState& small_model_state();
const partrack::CellFlowSet& small_model_first_step();

// Builds the CBF of every step from the budget and head files (or, for FlowFile::Cbf, reuses the
// fuzzed CBF), loads the reference step and then reads every stored step back.
void run_flow_data(FlowFile which, std::string_view bytes, const FlowRunChoice& choice);

}  // namespace fuzz
