/*
 * Names the typed pointer lists over classes that are only forward-declared here, so including
 * this header does not pull in their definitions. The incomplete types suffice because KelListPtr
 * stores untyped pointers and casts them back to T*. Code that dereferences a member, or converts
 * it to a base class, must include that class's own header.
 */
#pragma once
#include "KelListPtr.h"

// The host's typed pointer lists.
class KelCurve;
class KelPCurve;
class KelEdgeCurve;
class KelSurface;
class KelError;
class KelGeometry;
class KelPoint;
class KelBody;
class KelLump;
class KelVolume;
class KelShell;
class KelFace;
class KelLoop;
class KelEdge;
class KelVertex;
class KelWire;
class KelCell;
class KelDomain;

using KelListPtrKelCurve = KelListPtr<KelCurve>;
using KelListPtrKelPCurve = KelListPtr<KelPCurve>;
using KelListPtrKelEdgeCurve = KelListPtr<KelEdgeCurve>;
using KelListPtrKelSurface = KelListPtr<KelSurface>;
using KelListPtrKelError = KelListPtr<KelError>;
using KelListPtrKelGeometry = KelListPtr<KelGeometry>;
using KelListPtrKelPoint = KelListPtr<KelPoint>;
using KelListPtrKelBody = KelListPtr<KelBody>;
using KelListPtrKelLump = KelListPtr<KelLump>;
using KelListPtrKelVolume = KelListPtr<KelVolume>;
using KelListPtrKelShell = KelListPtr<KelShell>;
using KelListPtrKelFace = KelListPtr<KelFace>;
using KelListPtrKelLoop = KelListPtr<KelLoop>;
using KelListPtrKelEdge = KelListPtr<KelEdge>;
using KelListPtrKelVertex = KelListPtr<KelVertex>;
using KelListPtrKelWire = KelListPtr<KelWire>;
using KelListPtrKelCell = KelListPtr<KelCell>;
using KelListPtrKelDomain = KelListPtr<KelDomain>;
