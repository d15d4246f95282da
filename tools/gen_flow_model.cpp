// gen_flow_model: writes the discretization, head and budget files of a small generated flow model.
//   gen_flow_model DIR BASE [steady|transient] [full|compact]
// The steady model has a pumping well and an injection well on the east edge (IFACE 2); the
// transient one adds two transient stress periods with the pumping well switched on.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/flowmodel/flow_model.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: gen_flow_model DIR BASE [steady|transient] [full|compact]\n");
    return 2;
  }
  flowmodel::ModelRecipe s;
  s.ncol = 12;
  s.nrow = 10;
  s.nlay = 3;
  s.recharge = 0.0005;
  s.ghb = true;
  // Heads above the top of the model (100): every layer stays fully saturated, as the confined
  // solution assumes, so a main data file may also declare the top layer convertible.
  s.ch_head = 120.0;
  s.ghb_stage = 115.0;
  s.inactive = {{{12, 10, 3}}, {{11, 10, 3}}};
  for (int a = 3; a < argc; ++a) {
    const std::string w = argv[a];
    if (w == "compact") s.compact = true;
    if (w == "transient") {
      flowmodel::StressPeriod p2{100.0, 4, 1.2, false, {{6, 5, 2, -800.0, 0}, {12, 3, 3, 150.0, 2}}};
      flowmodel::StressPeriod p3{100.0, 4, 1.2, false, {{6, 5, 2, -400.0, 0}, {12, 3, 3, 150.0, 2}}};
      s.periods = {flowmodel::StressPeriod{1.0, 1, 1.0, true, {}}, p2, p3};
    }
  }
  if (s.periods.size() == 1) s.periods[0].wells = {{6, 5, 2, -800.0, 0}, {12, 3, 3, 150.0, 2}};
  try {
    const flowmodel::Files f = flowmodel::write_model(s, argv[1], argv[2]);
    std::printf("%s\n%s\n%s\n", f.dis.c_str(), f.heads.c_str(), f.budget.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_flow_model: %s\n", e.what());
    return 1;
  }
  return 0;
}
