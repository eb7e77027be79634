#pragma once

// Fault injection for tests of the guarded paths that call the geometric operators: the next
// operator of a kind (its operator identifier) can be made to come out null from its creation
// function, to throw a host error from Run, or to answer a failure (1) from Run without
// computing anything. Each armed fault is used once. Nothing arms a fault but these calls, so
// a transfer that does not ask for one never meets one.
enum class KelGeoOpFault { NullOperator, ThrowOnRun, FailOnRun };

void KelGeoOpInjectFault(const char* operatorId, KelGeoOpFault fault, int passes = 0);
void KelGeoOpClearFaults();
// Consumes the armed fault of that kind and operator, if there is one; creation functions
// ask it for NullOperator, KelGeoOperator::Run for ThrowOnRun and FailOnRun. A fault armed
// with passes lets that many requests of its kind go by before it strikes, so that a test can
// fail the third operator of a loop and not the first.
bool KelGeoOpTakeFault(const char* operatorId, KelGeoOpFault fault);
// The error thrown by an injected ThrowOnRun fault carries this host identifier.
enum { KelGeoOpInjectedFaultId = 9190 };

// The creation of an operator of class Op (which names its identifier as Op::OperatorId):
// null when a NullOperator fault is armed for it.
template <class Op, class... Args>
Op* KelGeoOpNew(Args&&... args) {
  if (KelGeoOpTakeFault(Op::OperatorId, KelGeoOpFault::NullOperator)) return nullptr;
  return new Op(static_cast<Args&&>(args)...);
}
