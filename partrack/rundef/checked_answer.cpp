// refuse_typed_answer / stop_replayed_answer: the ends of an answer that its question refuses.
#include "partrack/rundef/checked_answer.h"

#include <string>

#include "common/stop.h"
#include "partrack/input/listing.h"
#include "partrack/prompt/prompt.h"

namespace partrack {

// Ends a refused answer: the typed case returns so that the caller can read again, the replayed
// case never returns.
void refuse_typed_answer(Session& s, std::string_view message, std::string_view prompt) {
  s.io.con.line(message);
  if (!s.prompt.show_prompts()) return;
  std::string again(1, ' ');
  again += trimmed(prompt);
  s.io.con.line(again);
}

void stop_replayed_answer(Session& s, std::string_view message) {
  std::string line(message);
  line += " STOP.";
  s.io.con.line(line);
  // The console has the message already, so the reason is shown even before a listing file is
  // open.
  if (s.io.units.is_open(s.listing_unit())) listing_line(s.io, s.listing_unit(), line);
  common::stop(common::kExitError);
}

}  // namespace partrack
