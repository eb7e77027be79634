#include "KelExtTopOperator.h"

#include "KelGevOutput.h"
#include "KelNullTrap.h"
#include "KelTopOperator.h"

KEL_IMPLEMENT_CLASS(KelExtTopOperator, KelExtGeoOperator)

KelExtTopOperator::~KelExtTopOperator() = default;

KelTopOperator* KelExtTopOperator::GetTopOperator() const { return dynamic_cast<KelTopOperator*>(GetOperator()); }

KelTopData* KelExtTopOperator::GetOperatorTopData() const {
  KelTopOperator* op = GetTopOperator();
  return op ? op->GetTopData() : nullptr;
}

int KelExtTopOperator::RunOperator() {
  KelFatalErrorSimple("KelExtTopOperator::RunOperator is not built for this operator", __FILE__, __LINE__);
}

KelBody* KelExtTopOperator::GetResult() const {
  KelTopOperator* op = GetTopOperator();
  return op ? op->KelTopOperator::GetResult() : nullptr;
}

void KelExtTopOperator::SetResult(KelBody* body) {
  KelTopOperator* op = GetTopOperator();
  KEL_NULLTRAP(op);
  op->KelTopOperator::SetResult(body);
}

int KelExtTopOperator::CheckInputExt(KelGevOutput&) { return 0; }

int KelExtTopOperator::CheckOutputExt(KelGevOutput& output) {
  KelTopOperator* op = GetTopOperator();
  return op ? op->KelTopOperator::CheckOutput(output) : 2;
}

void KelExtTopOperator::WriteInputExt(KelGevStream& stream) {
  KelTopOperator* op = GetTopOperator();
  KEL_NULLTRAP(op);
  op->KelTopOperator::WriteInput(stream);
}
