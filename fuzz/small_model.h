// The small flow model of the partrack fuzz targets and of their seeds: 4 columns, 3 rows and 2
// layers, a steady-state stress period of one step and a transient one of two, with a pumping
// well, a well on the east edge entering through face 2, recharge, a head-dependent boundary and
// one inactive cell; its files are written by the fixture flow model (tools/flowmodel).
#pragma once

#include <string>

namespace fuzz {

struct SmallModelFiles {
  std::string dis;             // discretization file (text)
  std::string main;            // main data file for it (text)
  std::string heads;           // binary head file
  std::string heads_text;      // the same heads as a text head file
  std::string budget_full;     // budget file of full arrays
  std::string budget_compact;  // budget file in the compact form (lists with IFACE)
};

// The model's files, generated once per process.
const SmallModelFiles& small_model_files();

// The same model cut to one row, and its head file written as cross-sections (each record holds
// every layer, its layer number -1): the head reader's third form.
const SmallModelFiles& cross_section_files();

}  // namespace fuzz
