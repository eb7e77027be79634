// Pairing the cut lists and making the edge curve of each pair: not built yet, every member
// fails loudly.
#include "KelM2TuvMergerNYI.h"
#include "KelM2TuvThrowError.h"

void KelM2TuvMergerNYI::MergeAllLists() { KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::MergeAllLists"); }

void KelM2TuvMergerNYI::AdjustListPSize(int, KelListPtrKelPCurve&, int, KelListPtrKelPCurve&, int, int&) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::AdjustListPSize");
}

void KelM2TuvMergerNYI::GetLengthAndRemoveSmallEdges(double, KelListPtrKelPCurve&, KelRawColldouble&, int&) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::GetLengthAndRemoveSmallEdges");
}

void KelM2TuvMergerNYI::RemoveSmallRelativePcurve(KelListPtrKelPCurve&, int, KelRawColldouble&, KelListPtrKelPCurve&,
                                                  int, KelRawColldouble&, double) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::RemoveSmallRelativePcurve");
}

void KelM2TuvMergerNYI::RemovePcrvAndLength(int, KelListPtrKelPCurve&, KelRawColldouble&) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::RemovePcrvAndLength");
}

void KelM2TuvMergerNYI::Merge2Lists(KelListPtrKelCurve&, KelRawCollint, KelListPtrKelCurve&, KelRawCollint,
                                    KelListPtrKelEdgeCurve&, KelRawCollint&, int) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::Merge2Lists");
}

void KelM2TuvMergerNYI::AddCurveToSave(KelListPtrKelCurve&, const char*) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::AddCurveToSave");
}

KelEdgeCurve* KelM2TuvMergerNYI::MakeMergedOrSim(KelCurve*, int, KelCurve*, int, int&, int, int, int) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::MakeMergedOrSim");
}

KelEdgeCurve* KelM2TuvMergerNYI::TTM_Private(KelCurve*, int, KelCurve*, int, int&, int, int, int) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::TTM_Private");
}

bool KelM2TuvMergerNYI::UVConfusionTest(KelEdgeCurve*, KelPCurve*, KelPCurve*, KelGeoFactory*,
                                        KelSoftwareConfiguration*) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::UVConfusionTest");
}

int KelM2TuvMergerNYI::AnalyseKelEdgeCurve(KelCurve*, KelCurve*, KelEdgeCurve*, double, bool) {
  KelM2TuvThrowNotBuilt("KelM2TuvMergerNYI::AnalyseKelEdgeCurve");
}
