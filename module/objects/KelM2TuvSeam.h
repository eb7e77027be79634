#pragma once
#include "KelNullTrap.h"

// The installed implementation of an interface through which a floor calls the floors above
// it. The interface is declared on the lower floor and derives from this; the floor that
// implements it installs its implementation when the module's library is loaded, before any
// object is made, and Get() before that is the null trap.
template <class Interface>
class KelM2TuvSeam {
 public:
  static Interface& Get() {
    KEL_NULLTRAP(Installed());
    return *Installed();
  }
  static void Install(Interface* implementation) { Installed() = implementation; }

 private:
  static Interface*& Installed() {
    static Interface* installed = nullptr;
    return installed;
  }
};
