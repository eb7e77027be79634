#include "KelExtTopOperator.h"

#include "KelGevOutput.h"
#include "KelNullTrap.h"
#include "KelTopOperator.h"

KEL_IMPLEMENT_CLASS(KelExtTopOperator, KelGevVirtual)

KelExtTopOperator::~KelExtTopOperator() = default;

KelTopData* KelExtTopOperator::GetOperatorTopData() const { return _operator ? _operator->GetTopData() : nullptr; }

int KelExtTopOperator::RunOperator() {
  KelFatalErrorSimple("KelExtTopOperator::RunOperator is not built for this operator", __FILE__, __LINE__);
}

KelBody* KelExtTopOperator::GetResult() const { return _operator ? _operator->KelTopOperator::GetResult() : nullptr; }

void KelExtTopOperator::SetResult(KelBody* body) {
  KEL_NULLTRAP(_operator);
  _operator->KelTopOperator::SetResult(body);
}

int KelExtTopOperator::CheckInputExt(KelGevOutput&) { return 0; }

int KelExtTopOperator::CheckOutputExt(KelGevOutput& output) {
  return _operator ? _operator->KelTopOperator::CheckOutput(output) : 2;
}

void KelExtTopOperator::WriteInputExt(KelGevStream& stream) {
  KEL_NULLTRAP(_operator);
  _operator->WriteInput(stream);
}
