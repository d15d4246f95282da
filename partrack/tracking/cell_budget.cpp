// cell_budget: one cell's face flows, sources, sinks and storage summed into inflow and outflow.
#include "partrack/tracking/cell_budget.h"

namespace partrack {

CellBudget cell_budget(const CellFlowSet& f, int32_t J, int32_t I, int32_t K, bool vertical) {
  CellBudget b;
  b.Q[0] = f.QX[f.qx(J, I, K)];
  b.Q[1] = f.QX[f.qx(J + 1, I, K)];
  b.Q[2] = f.QY[f.qy(J, I + 1, K)];
  b.Q[3] = f.QY[f.qy(J, I, K)];
  if (vertical) {
    b.Q[4] = f.QZ[f.qz(J, I, K + 1)];
    b.Q[5] = f.QZ[f.qz(J, I, K)];
  }
  for (int face = 0; face < 6; ++face) {
    // A positive flow enters through the faces toward smaller x, smaller y and the bottom.
    const float in = face % 2 == 0 ? b.Q[face] : -b.Q[face];
    if (in > 0.0f) b.FIN += in;
    else if (in < 0.0f) b.FOUT -= in;
  }
  const size_t c = f.cell(J, I, K);
  const float qss = f.QSS[c], qsto = f.QSTO[c];
  if (qss > 0.0f) b.SRC = qss;
  else if (qss < 0.0f) b.SNK = -qss;
  if (qsto > 0.0f) b.STIN = qsto;
  else if (qsto < 0.0f) b.STOUT = -qsto;
  b.TIN = b.FIN + b.SRC + b.STIN;
  b.TOUT = b.FOUT + b.SNK + b.STOUT;
  return b;
}

}  // namespace partrack
