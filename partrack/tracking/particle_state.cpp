// ParticleState and the start records of the particle work file.
#include "partrack/tracking/particle_state.h"

#include <stdexcept>

namespace partrack {

void ParticleState::clear() {
  throw std::logic_error("clear: not built yet");
}

void open_work_file(common::Io&, int32_t, int32_t) {
  throw std::logic_error("open_work_file: not built yet");
}

StartRecord read_start_record(common::Io&, int32_t, int32_t, int32_t) {
  throw std::logic_error("read_start_record: not built yet");
}

void write_start_record(common::Io&, int32_t, int32_t, const StartRecord&) {
  throw std::logic_error("write_start_record: not built yet");
}

}  // namespace partrack
