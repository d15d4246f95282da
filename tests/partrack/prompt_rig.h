// A prompt-engine test rig: a scripted console, a unit table in a temporary folder, and a Session
// whose switches are set for a recording (interactive) or a replaying (batch) run.
#pragma once

#include <string>
#include <string_view>

#include "common/console.h"
#include "common/units.h"
#include "partrack/rundef/session.h"
#include "tests/support/test_support.h"

namespace prompttest {

struct Rig {
  testsupport::TempDir dir;
  common::ScriptedConsole con;
  common::UnitTable units{&con};
  partrack::Session s{common::Io{con, units}, {}, {}, {}, {}};

  explicit Rig(std::string keyboard = {}) : con(std::move(keyboard)) {
    s.prompt.value = {1, 0, 1, 85, 86, 0, -1, -1};  // interactive, not recording, no help files
  }
  // Interactive and recording into rec.rsp.
  void record() {
    units.open(85, (dir / "rec.rsp").string(), common::OpenStatus::New, common::Form::Text);
    s.prompt.value[1] = 1;
  }
  std::string recorded() {
    units.at(85).flush();
    return testsupport::read_file(dir / "rec.rsp");
  }
  // Batch: answers replayed from `text`.
  void replay(std::string_view text) {
    testsupport::write_file(dir / "play.rsp", text);
    units.open(86, (dir / "play.rsp").string(), common::OpenStatus::Old, common::Form::Text);
    s.prompt.value[0] = 0;
    s.prompt.value[2] = 0;
  }
  // A help file (unit 87) and/or short-help file (unit 89) with the given text.
  void help(std::string_view text, std::string_view short_text = {}) {
    testsupport::write_file(dir / "h.hlp", text);
    units.open(87, (dir / "h.hlp").string(), common::OpenStatus::Old, common::Form::Text);
    s.prompt.value[6] = 87;
    if (!short_text.empty()) {
      testsupport::write_file(dir / "h.shp", short_text);
      units.open(89, (dir / "h.shp").string(), common::OpenStatus::Old, common::Form::Text);
      s.prompt.value[7] = 89;
    }
  }
};

}  // namespace prompttest
