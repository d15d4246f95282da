// Fuzz target: partrack's head file reader, binary, text and cross-section files, over every
// step of the small model (or its one-row form), through the building of a composite budget
// file. Input: one byte (bit 0: a text head file; bit 1: the one-row model, whose binary head file
// holds cross-sections; bit 2: heads of both layers wanted), then the head file.
#include <cstddef>
#include <cstdint>

#include "fuzz/flow_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  fuzz::FlowRunChoice c;
  c.cross_section = (data[0] & 2) != 0;
  c.all_layers_heads = (data[0] & 4) != 0;
  const fuzz::FlowFile which = (data[0] & 1) != 0 ? fuzz::FlowFile::TextHeads : fuzz::FlowFile::BinaryHeads;
  fuzz::run_flow_data(which, fuzz::as_text(data + 1, size - 1), c);
  return 0;
}
