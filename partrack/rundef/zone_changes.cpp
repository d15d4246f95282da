// The zone changes of the tracking dialogue: a whole layer, one cell or a box of cells gets a new
// zone code (cells of zone 0, inactive in layers of type 0, keep theirs), as often as the user
// wants.
#include <algorithm>

#include "partrack/prompt/questions.h"
#include "partrack/rundef/cell_question.h"
#include "partrack/rundef/tracking_dialogue.h"

namespace partrack {

namespace {

int32_t ask_new_zone(Session& s, std::string_view label) {
  return ask_at_least(s, {"ENTER THE NEW ZONE CODE:"}, 1, label);
}

// Every cell of the box J1..J2, I1..I2, K1..K2 whose zone is not 0 gets `code`. The box is cut
// to the grid: a minimum below 1 starts at the first cell, so no index outside the zone array is
// ever formed.
void change_box(const GridModel& g, std::vector<int32_t>& zone, const int32_t b[6], int32_t code) {
  for (int32_t k = std::max(b[4], 1); k <= std::min(b[5], g.NLAY); ++k)
    for (int32_t i = std::max(b[2], 1); i <= std::min(b[3], g.NROW); ++i)
      for (int32_t j = std::max(b[0], 1); j <= std::min(b[1], g.NCOL); ++j) {
        int32_t& z = zone[g.cell(j, i, k)];
        if (z != 0) z = code;
      }
}

}  // namespace

void ask_subregion_bounds(Session& s, const GridModel& g, std::string_view label, int32_t b[6]) {
  ask_integers(s,
               {"DEFINE THE SUBREGION BY ENTERING THE MINIMUM AND MAXIMUM J,I,K COORDINATES.",
                "  ENTER:  MINIMUM J, MAXIMUM J, MINIMUM I, MAXIMUM I, MINIMUM K, MAXIMUM K"},
               6, b, label);
  const int32_t size[3] = {g.NCOL, g.NROW, g.NLAY};
  for (int a = 0; a < 3; ++a) {
    int32_t& hi = b[2 * a + 1];
    if (hi < 1 || hi > size[a]) hi = size[a];
  }
}

void ask_zone_changes(Session& s, const GridModel& g, std::vector<int32_t>& zone) {
  if (!ask_yes(s, "DO YOU WANT TO CHANGE ANY OF THE ZONE CODES IN THE IBOUND ARRAY ?", "2.1.54")) return;
  do {
    const int32_t kind = ask_choice(s,
                                    {"WHAT TYPE OF CHANGE DO YOU WANT TO MAKE ?", "   1 = CHANGE AN ENTIRE LAYER",
                                     "   2 = CHANGE AN INDIVIDUAL CELL",
                                     "   3 = CHANGE ALL CELLS IN A SUBREGION OF THE GRID"},
                                    1, 3, "2.1.23");
    int32_t b[6] = {};
    int32_t code = 0;
    if (kind == 1) {
      const int32_t k = ask_choice(s, {"ENTER THE LAYER NUMBER:"}, 1, g.NLAY, "2.1.24");
      code = ask_new_zone(s, "2.1.25");
      const int32_t layer[6] = {1, g.NCOL, 1, g.NROW, k, k};
      std::copy(layer, layer + 6, b);
    } else if (kind == 2) {
      int32_t j = 0, i = 0, k = 0;
      get_cell_indices(s, "ENTER THE CELL INDICES:  J  I  K", "2.1.26", g, j, i, k);
      code = ask_new_zone(s, "2.1.27");
      const int32_t cell[6] = {j, j, i, i, k, k};
      std::copy(cell, cell + 6, b);
    } else {
      ask_subregion_bounds(s, g, "2.1.28", b);
      code = ask_new_zone(s, "2.1.29");
    }
    change_box(g, zone, b, code);
  } while (ask_yes(s, "DO YOU WANT TO CHANGE SOME MORE ZONE CODES ?", "2.1.55"));
}

}  // namespace partrack
