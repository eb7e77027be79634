#pragma once

// The host's check-up state of the cells it has checked. This host keeps none: every check
// looks at the cells afresh, so there is nothing to reinitialise before a check of output.
class KelCX_CHECKUP {
 public:
  static void ReInitForbiddenPotDeVinIsKnown() {}
};
