#include "KelMMMSurfConverter.h"

// The surface built is the first of the grid held (a converter holds a grid of one).
void KelMMMSurfConverter::BuildSurface(KelSurface*& surface, short& orientation) {
  surface = GetSurfaces().Size() > 0 ? GetSurfaces()[1] : nullptr;
  orientation = GetOrientation();
}
