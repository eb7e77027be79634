#pragma once
// The iso-parameter of a line of a surface's parameter plane: 1 when U is constant along it
// (it runs along V), 2 when V is constant (it runs along U), 0 for neither.
enum KelIsoParameter : int { KelNoIsoParameter = 0, KelIsoParamU = 1, KelIsoParamV = 2 };
