#pragma once

// The outcome of a merge of two host cells, as the v-edge merger and the cell merger report it.
enum KelM2TuvMergerStatus {
  M2TuvMergerStatus_TuvMergeNotComputed = -1,
  M2TuvMergerStatus_TuvMergeOK = 0,
  M2TuvMergerStatus_TuvMergeNotInit = 1,
  M2TuvMergerStatus_TuvMergeThrow = 2,
  M2TuvMergerStatus_TuvMergeReturnNULL = 3,
  M2TuvMergerStatus_VE1WithNoIncidentKelFace = 10,
  M2TuvMergerStatus_VE2WithNoIncidentKelFace = 11,
  M2TuvMergerStatus_SameIncidentKelFace = 12
};

// The status's name, "M2TuvMergerStatus_???" for a value that is none of the above.
const char* GetStrM2TuvMergerStatus(int status);
