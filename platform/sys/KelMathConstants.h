#pragma once
// Constants of the host's mathematics.
constexpr double KelPI = 3.14159265358979323846;
// The host's infinite distance: larger than any length the modeler meets, and finite.
constexpr double KelMathInfinite = 1.0e30;
