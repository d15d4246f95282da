// The flow data of one time step as the tracking uses them: heads, face flows, the net internal
// source/sink and the storage term, with IBOUND as marked for that step. Face flows are positive
// toward larger column number (QX), toward row 1 (QY) and upward (QZ).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace partrack {

struct CellFlowSet {
  int32_t NCOL = 0, NROW = 0, NLAY = 0;
  std::vector<float> HEAD;      // NCOL*NROW*NLAY (0 in layers whose heads were not read)
  std::vector<float> QX;        // (NCOL+1)*NROW*NLAY
  std::vector<float> QY;        // NCOL*(NROW+1)*NLAY
  std::vector<float> QZ;        // NCOL*NROW*(NLAY+1)
  std::vector<float> QSS;       // NCOL*NROW*NLAY, positive into the cell
  std::vector<float> QSTO;      // NCOL*NROW*NLAY, positive into the cell
  std::vector<int32_t> IBOUND;  // NCOL*NROW*NLAY, as marked for this step

  void resize(int32_t ncol, int32_t nrow, int32_t nlay) {
    NCOL = ncol;
    NROW = nrow;
    NLAY = nlay;
    const size_t c = static_cast<size_t>(ncol), r = static_cast<size_t>(nrow), l = static_cast<size_t>(nlay);
    HEAD.assign(c * r * l, 0.0f);
    QX.assign((c + 1) * r * l, 0.0f);
    QY.assign(c * (r + 1) * l, 0.0f);
    QZ.assign(c * r * (l + 1), 0.0f);
    QSS.assign(c * r * l, 0.0f);
    QSTO.assign(c * r * l, 0.0f);
    IBOUND.assign(c * r * l, 0);
  }

  // 0-based offsets, (J, I, K) 1-based. QX(J,I,K) is the face between columns J-1 and J
  // (J = 1..NCOL+1); QY(J,I,K) between rows I-1 and I (I = 1..NROW+1); QZ(J,I,K) between
  // layers K-1 and K (K = 1..NLAY+1).
  size_t cell(int32_t j, int32_t i, int32_t k) const {
    return static_cast<size_t>(j - 1) + static_cast<size_t>(NCOL) * (static_cast<size_t>(i - 1) + static_cast<size_t>(NROW) * static_cast<size_t>(k - 1));
  }
  size_t qx(int32_t j, int32_t i, int32_t k) const {
    return static_cast<size_t>(j - 1) + static_cast<size_t>(NCOL + 1) * (static_cast<size_t>(i - 1) + static_cast<size_t>(NROW) * static_cast<size_t>(k - 1));
  }
  size_t qy(int32_t j, int32_t i, int32_t k) const {
    return static_cast<size_t>(j - 1) + static_cast<size_t>(NCOL) * (static_cast<size_t>(i - 1) + static_cast<size_t>(NROW + 1) * static_cast<size_t>(k - 1));
  }
  size_t qz(int32_t j, int32_t i, int32_t k) const { return cell(j, i, k); }  // K = NLAY+1 fits the extent
};

}  // namespace partrack
