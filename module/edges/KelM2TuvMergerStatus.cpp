/*
 * Turns a merge status into the text of its enumerator. The switch takes a plain int, so a number
 * that is no enumerator, such as 4, is accepted and gets the default text; the result is a string
 * literal, which nobody releases.
 */
#include "KelM2TuvMergerStatus.h"

const char* GetStrM2TuvMergerStatus(int status) {
  switch (status) {
    case M2TuvMergerStatus_TuvMergeNotComputed: return "M2TuvMergerStatus_TuvMergeNotComputed";
    case M2TuvMergerStatus_TuvMergeOK: return "M2TuvMergerStatus_TuvMergeOK";
    case M2TuvMergerStatus_TuvMergeNotInit: return "M2TuvMergerStatus_TuvMergeNotInit";
    case M2TuvMergerStatus_TuvMergeThrow: return "M2TuvMergerStatus_TuvMergeThrow";
    case M2TuvMergerStatus_TuvMergeReturnNULL: return "M2TuvMergerStatus_TuvMergeReturnNULL";
    case M2TuvMergerStatus_VE1WithNoIncidentKelFace: return "M2TuvMergerStatus_VE1WithNoIncidentKelFace";
    case M2TuvMergerStatus_VE2WithNoIncidentKelFace: return "M2TuvMergerStatus_VE2WithNoIncidentKelFace";
    case M2TuvMergerStatus_SameIncidentKelFace: return "M2TuvMergerStatus_SameIncidentKelFace";
    default: return "M2TuvMergerStatus_???";
  }
}
