// The water budget of one cell: the flows through its six faces with the sense in which each
// counts (in or out), its net source/sink and its storage term. The budget check (balnce) and the
// cell inspector (celdat) both add up a cell this way, so the sums agree to the last bit.
#pragma once

#include <bit>
#include <cstdint>

#include "partrack/model/cell_flow_set.h"

namespace partrack {

struct CellBudget {
  // Face flows as stored: Q[0] = QX(J,I,K), Q[1] = QX(J+1,I,K), Q[2] = QY(J,I+1,K),
  // Q[3] = QY(J,I,K), Q[4] = QZ(J,I,K+1), Q[5] = QZ(J,I,K). Odd faces (1, 3, 5: smaller x,
  // smaller y, bottom) take in water when their flow is positive, even faces when it is negative.
  float Q[6] = {};
  float FIN = 0.0f, FOUT = 0.0f;    // inflow / outflow amounts through the faces, added face 1 to 6
  float SRC = 0.0f, SNK = 0.0f;     // QSS > 0 / -QSS for QSS < 0
  float STIN = 0.0f, STOUT = 0.0f;  // QSTO > 0 (released from storage) / -QSTO for QSTO < 0
  float TIN = 0.0f, TOUT = 0.0f;    // FIN + SRC + STIN, FOUT + SNK + STOUT
};

// The budget of cell (J, I, K), which must lie inside the grid of `f`. vertical = false leaves Q5
// and Q6 at 0 (the inspector shows no vertical flow for a cell of code 0). In line: the budget
// check forms it for every cell of a step.
inline CellBudget cell_budget(const CellFlowSet& f, int32_t J, int32_t I, int32_t K, bool vertical = true) {
  CellBudget b;
  b.Q[0] = f.QX[f.qx(J, I, K)];
  b.Q[1] = f.QX[f.qx(J + 1, I, K)];
  b.Q[2] = f.QY[f.qy(J, I + 1, K)];
  b.Q[3] = f.QY[f.qy(J, I, K)];
  if (vertical) {
    b.Q[4] = f.QZ[f.qz(J, I, K + 1)];
    b.Q[5] = f.QZ[f.qz(J, I, K)];
  }
  // Each amount is added to one side and +0 to the other, which leaves a sum unchanged, so the
  // sums equal those of adding only the positive amounts. The amount is masked rather than
  // chosen, because flows of either sign would make a branch on each one miss half the time.
  auto positive = [](float v) {
    const uint32_t keep = 0u - static_cast<uint32_t>(v > 0.0f);
    return std::bit_cast<float>(std::bit_cast<uint32_t>(v) & keep);
  };
  for (int face = 0; face < 6; ++face) {
    // A positive flow enters through the faces toward smaller x, smaller y and the bottom.
    const float in = face % 2 == 0 ? b.Q[face] : -b.Q[face];
    b.FIN += positive(in);
    b.FOUT += positive(-in);
  }
  const size_t c = f.cell(J, I, K);
  const float qss = f.QSS[c], qsto = f.QSTO[c];
  b.SRC = positive(qss);
  b.SNK = positive(-qss);
  b.STIN = positive(qsto);
  b.STOUT = positive(-qsto);
  b.TIN = b.FIN + b.SRC + b.STIN;
  b.TOUT = b.FOUT + b.SNK + b.STOUT;
  return b;
}

}  // namespace partrack
