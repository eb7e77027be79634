#pragma once
#include <memory>

// Removes a host operator, geometric or topological, through its own Remove.
struct KelM2TuvOperatorRemove {
  template <class Op>
  void operator()(Op* op) const {
    op->Remove();
  }
};

// The one owner of a host operator the module made: the operator is removed when its hold
// goes, however the code leaves; an operator that could not be made is held as null.
template <class Op>
using KelM2TuvOperatorHold = std::unique_ptr<Op, KelM2TuvOperatorRemove>;
