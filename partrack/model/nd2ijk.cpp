// nd2ijk: node number to cell indices.
#include "partrack/model/nd2ijk.h"

namespace partrack {

void nd2ijk(int32_t node, int32_t NROW, int32_t NCOL, int32_t& I, int32_t& J, int32_t& K) {
  // The product is formed in 64 bits, so a large grid cannot overflow it.
  const int64_t layer = static_cast<int64_t>(NCOL) * NROW;
  if (layer <= 0 || NCOL <= 0) {
    I = J = K = 0;
    return;
  }
  // With NCOL = 4 and NROW = 3, node 18 gives k = 17/12 + 1 = 2, r = 6, I = 5/4 + 1 = 2, J = 2.
  const int64_t k = (static_cast<int64_t>(node) - 1) / layer + 1;
  const int64_t r = node - (k - 1) * layer;
  const int64_t i = (r - 1) / NCOL + 1;
  K = static_cast<int32_t>(k);
  I = static_cast<int32_t>(i);
  J = static_cast<int32_t>(r - (i - 1) * NCOL);
}

}  // namespace partrack
