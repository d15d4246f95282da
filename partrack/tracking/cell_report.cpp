// cell_report: the inspector's report of one cell, in the layouts its users read.
#include "partrack/tracking/cell_report.h"

#include <string>

#include "common/fortran_format.h"
#include "partrack/input/listing.h"
#include "partrack/model/discharge_mark.h"
#include "partrack/tracking/cell_budget.h"
#include "partrack/tracking/zcalc.h"

namespace partrack {

// Builds the report line by line in one shared string that the local lambdas write out and empty.
// The cell's box comes from the grid edges and its head; the box and porosity then turn the face
// flows of cell_budget into velocities, and the same budget fills the inflow and outflow table. A
// confining bed below the cell adds its own thickness, porosity and velocity. The cell's indices
// are used unchecked, and zone must cover the same cells as the grid.
void cell_report(common::Io& io, const GridModel& g, const CellFlowSet& f, std::span<const int32_t> zone, int32_t J,
                 int32_t I, int32_t K, const ReportStep& step, int32_t iout, bool echo) {
  std::string line;
  auto out = [&](bool console) {
    listing_line(io, iout, line);
    if (console) io.con.line(line);
    // The formats append to the line, so it has to be empty again before the next one is built.
    line.clear();
  };
  auto both = [&] { out(echo); };
  auto text = [&](std::string_view t) {
    fortran::put_free(line, t);
    both();
  };

  static const fortran::Format cell("(' DATA FOR CELL: ROW',I4,', COLUMN',I4,', LAYER',I4)");
  static const fortran::Format period("(' STRESS PERIOD =',I4,', TIME STEP =',I4,' TIME STEP LENGTH =',E13.5)");
  static const fortran::Format codes("(' IBOUND=',I7,' HEAD=',E15.5,' POROSITY=',F6.3)");
  static const fortran::Format xbox("(' X1=',E15.5,' X2=',E15.5,' (X2-X1)=',E15.5)");
  static const fortran::Format ybox("(' Y1=',E15.5,' Y2=',E15.5,' (Y2-Y1)=',E15.5)");
  static const fortran::Format zbox("(' Z1=',E15.5,' Z2=',E15.5,' (Z2-Z1)=',E15.5)");
  static const fortran::Format xface("(' X(FACES 1&2): Q1=',1P,E13.5,' Q2=',E13.5,' V1=',E11.3,' V2=',E11.3)");
  static const fortran::Format yface("(' Y(FACES 3&4): Q3=',1P,E13.5,' Q4=',E13.5,' V3=',E11.3,' V4=',E11.3)");
  static const fortran::Format zface("(' Z(FACES 5&6): Q5=',1P,E13.5,' Q6=',E13.5,' V5=',E11.3,' V6=',E11.3)");
  static const fortran::Format headings("(1X,'           INFLOW    ',13X,'             OUTFLOW')");
  static const fortran::Format dashes("(1X,'           ------    ',13X,'             -------')");
  static const fortran::Format faces("(1X,' FLOW ACROSS FACES = ',1P,E13.5,' FLOW ACROSS FACES = ',E13.5)");
  static const fortran::Format sources("(1X,'       NET SOURCES = ',1P,E13.5,'         NET SINKS = ',E13.5)");
  static const fortran::Format storage("(1X,'           STORAGE = ',1P,E13.5,'           STORAGE = ',E13.5)");
  static const fortran::Format rule("(1X,' ------------------- ',13X,' --------------------- ')");
  static const fortran::Format totals("(1X,'      TOTAL INFLOW = ',1P,E13.5,'     TOTAL OUTFLOW = ',E13.5)");
  static const fortran::Format difference("(1X,'IN - OUT = ',1P,E13.2)");
  static const fortran::Format percent("(' PERCENT ERROR =',F10.5)");
  static const fortran::Format bed("('  THICKNESS =',1P,E13.5,'  POROSITY =',E13.5,'  VZ =',E13.5)");

  cell(line, I, J, K);
  both();
  if (step.transient) {
    period(line, step.kper, step.kstp, step.delt);
    both();
  }

  // The shown code: the step's cell type without its discharge mark times the zone, formed in
  // 64 bits so that a damaged composite budget file cannot overflow it.
  const size_t c = g.cell(J, I, K);
  // This rejoins the sign and magnitude that read_ibound separated: type -1 in zone 7 shows as -7.
  const int64_t code = static_cast<int64_t>(unmarked(f.IBOUND[c])) * zone[c];
  const float head = f.HEAD[c], P = g.POROSITY[c];
  codes(line, code, head, P);
  both();

  const float X1 = J > 1 ? g.XEDGE[static_cast<size_t>(J - 2)] : 0.0f, X2 = g.XEDGE[static_cast<size_t>(J - 1)];
  const float Y1 = I < g.NROW ? g.YEDGE[static_cast<size_t>(I)] : 0.0f, Y2 = g.YEDGE[static_cast<size_t>(I - 1)];
  // The top depends on the head and the layer type, so DZ, and with it the side-face velocities,
  // refers to the saturated part of the cell.
  const float Z1 = g.BOTELEV[c], Z2 = saturated_top(head, g.LAYCON[static_cast<size_t>(K - 1)], g.TOPELEV[c]);
  const float DX = X2 - X1, DY = Y2 - Y1, DZ = Z2 - Z1;
  xbox(line, X1, X2, g.DELR[static_cast<size_t>(J - 1)]);
  both();
  ybox(line, Y1, Y2, g.DELC[static_cast<size_t>(I - 1)]);
  both();
  zbox(line, Z1, Z2, DZ);
  both();

  // A shown code of 0, from either the type or the zone, leaves Q5 and Q6 at 0, while the side
  // flows are still reported.
  const CellBudget b = cell_budget(f, J, I, K, code != 0);
  const float* Q = b.Q;
  float V[6] = {};
  // With a thickness near zero the side velocities stay 0 instead of being divided by it.
  if (DZ > 1.0e-20f || DZ < -1.0e-20f) {
    // Velocity is flow over face area and porosity: a flow of 12 through a face 3 wide and 2 high
    // at porosity 0.2 gives 10.
    V[0] = Q[0] / DY / DZ / P;
    V[1] = Q[1] / DY / DZ / P;
    V[2] = Q[2] / DX / DZ / P;
    V[3] = Q[3] / DX / DZ / P;
  }
  // The horizontal faces have area DX times DY, which does not involve DZ, so these need no
  // thickness test.
  V[4] = Q[4] / DX / DY / P;
  V[5] = Q[5] / DX / DY / P;
  text("VOLUMETRIC FLOW (Q1-Q6) AND VELOCITY (V1-V6) AT CELL FACES");
  xface(line, Q[0], Q[1], V[0], V[1]);
  both();
  yface(line, Q[2], Q[3], V[2], V[3]);
  both();
  zface(line, Q[4], Q[5], V[4], V[5]);
  both();

  headings(line);
  both();
  dashes(line);
  out(false);
  faces(line, b.FIN, b.FOUT);
  both();
  sources(line, b.SRC, b.SNK);
  both();
  storage(line, b.STIN, b.STOUT);
  both();
  rule(line);
  both();
  totals(line, b.TIN, b.TOUT);
  both();
  const float D = b.TIN - b.TOUT;
  difference(line, D);
  both();
  const float avg = 0.5f * (b.TIN + b.TOUT);
  // The threshold and formula match those of balnce, so an active cell shows the same error here
  // as in the budget check of the same step.
  if (avg > 1.0e-20f) {
    percent(line, 100.0f * D / avg);
    both();
  } else {
    text("NO FLOW INTO OR OUT OF THIS CELL");
    text("  NO MASS BALANCE COMPUTED");
  }

  // The discretization reader puts no bed below the bottom layer; a grid that claims one has no
  // layer K+1 to take the bed's bottom from, so nothing is reported for it.
  const int32_t cb = g.CBINDEX[static_cast<size_t>(K - 1)];
  if (cb > 0 && K < g.NLAY) {
    // The bed fills the gap between this layer's bottom and the next layer's top: elevations 40
    // and 35 give a thickness of 5.
    const float T = g.BOTELEV[c] - g.TOPELEV[g.cell(J, I, K + 1)];
    // Bed porosities are stored as extra layers after the model layers: with NLAY = 3, bed 2 is
    // read as layer 5.
    const float PB = g.POROSITY[g.cell(J, I, g.NLAY + cb)];
    // Q[4] is the flow through the cell's bottom face. The same flow is taken to cross the bed, so
    // just the porosity differs from V5.
    const float VZ = Q[4] / DX / DY / PB;
    line = " CONFINING BED:";
    both();
    bed(line, T, PB, VZ);
    both();
  }

  listing_line(io, iout, "");
  line.clear();
  fortran::put_free(line, kCellReportRule);
  out(false);
}

}  // namespace partrack
