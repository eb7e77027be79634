/*
 * Hands the surface, kernel curve and limits on to the p-curve base.
 */
#include "KelPNurbs.h"

KEL_IMPLEMENT_CLASS(KelPNurbs, KelPCurve)

KelPNurbs::KelPNurbs(KelSurface* surface, std::unique_ptr<Rep>&& rep, const KelCrvLimits& limits)
    : KelPCurve(surface, std::move(rep), limits) {}

KelPNurbs::~KelPNurbs() = default;
