// The data part of a budget term: blocks of values read straight into the caller's arrays, list
// entries read in bounded chunks, and the checks that keep node and layer numbers inside the grid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/io.h"
#include "partrack/flowdata/budget.h"

namespace partrack {

// n values into dst; a short file stops the run with the budget-incomplete message.
void read_floats(common::Io& io, BudgetReader& r, float* dst, size_t n);
void read_ints(common::Io& io, BudgetReader& r, int32_t* dst, size_t n);

// A node number outside 1..ncell / a layer number outside 1..nlay stops the run, naming the term.
void check_node(common::Io& io, const BudgetReader& r, const BudgetTerm& term, int32_t node, size_t ncell);
void check_layer(common::Io& io, const BudgetReader& r, const BudgetTerm& term, int32_t layer, int32_t nlay);

// The entries of a list term (node number and NVAL values each), fetched a chunk at a time into
// the reader's byte buffer. next() gives the node and the entry's values (host order); false once
// NLIST entries have been given. A file that ends inside the list calls `on_short` (the caller's
// message) or, without one, stops with the budget-incomplete message.
class ListEntryReader {
 public:
  using ShortHandler = void (*)(common::Io&, const BudgetReader&, int32_t last_node);
  ListEntryReader(common::Io& io, BudgetReader& r, const BudgetTerm& term, ShortHandler on_short = nullptr);
  bool next(int32_t& node, const float*& values);

 private:
  void refill();
  common::Io& io_;
  BudgetReader& r_;
  common::UnitFile& f_;
  ShortHandler on_short_;
  size_t entry_bytes_;
  size_t nval_;
  int64_t left_;         // entries not yet fetched from the file
  size_t in_buffer_ = 0;  // entries in the buffer
  size_t pos_ = 0;        // next entry in the buffer
  int32_t last_node_ = 0;
};

}  // namespace partrack
