#pragma once
#include "KelMathPoint.h"
#include "KelMathPoint2D.h"
#include "KelUnicodeString.h"

class KelGeometry;
class KelPCurve;

// The toolkit's own text builders. Each appends to text, between an optional prefix and an
// optional suffix (null means none), and answers the number of characters it added.

// printf-style text; outside text goes in through "%s".
int AddStr(KelUnicodeString& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
// "(x,y,z)" with each coordinate in "%g", or in the caller's format for the three values;
// without a caller's format, in the toolkit's 3D-point format when one is set.
int AddStrPoint(const KelMathPoint& point, KelUnicodeString& text, const char* prefix = nullptr,
                const char* suffix = nullptr, const char* format = nullptr);
// The toolkit's 3D-point format for traces: a printf format of three doubles, copied; null
// or empty resets it to the default "(%g,%g,%g)". Whoever sets it resets it when done.
void XlatorSetPoint3DFormat(const char* format);
void XlatorResetPoint3DFormat();
// Null while the default holds.
const char* XlatorGetPoint3DFormat();
// "(u,v)" with each value in "%g", or in the caller's format for the two values.
int AddStrPoint2D(const KelMathPoint2D& point, KelUnicodeString& text, const char* prefix = nullptr,
                  const char* suffix = nullptr, const char* format = nullptr);
// The address as "0x..." ("(nil)" for null); with the NOADR trace flag set, "@" in its place,
// so that traces of two runs compare equal.
int AddStrAddress(const void* address, KelUnicodeString& text, const char* prefix = nullptr,
                  const char* suffix = nullptr);
// The address, then " [<className> DELETED]" when deleted.
int AddStrAddressBool(const void* address, bool deleted, const char* className, KelUnicodeString& text,
                      const char* prefix = nullptr, const char* suffix = nullptr);
// A cell as its tag and its address ("#12 0x..."), the address through AddStrAddress; a null
// cell gives the address text of null alone.
int AddStrCell(const KelGeometry* cell, KelUnicodeString& text, const char* prefix = nullptr,
               const char* suffix = nullptr);
// A migration level as "L<level>".
int AddStrLevel(int level, KelUnicodeString& text, const char* prefix = nullptr, const char* suffix = nullptr);
// A persistent tag as "#<tag>".
int AddStrTag(unsigned int tag, KelUnicodeString& text, const char* prefix = nullptr,
              const char* suffix = nullptr);
// The geometry's class and persistent tag, as "KelLine #12"; "[NULL KelGeometry]" for null.
int AddStrTypTag(const KelGeometry* geometry, KelUnicodeString& text, const char* prefix = nullptr,
                 const char* suffix = nullptr);
// The p-curve's own data: its limits and the parameter-plane points at both, as
// "[0,2] (0,0)->(2,0)"; "[NULL KelPCurve]" for null.
int AddStrPCurveData(const KelPCurve* pcurve, KelUnicodeString& text, const char* prefix = nullptr,
                     const char* suffix = nullptr);
// The p-curve at a chosen detail: 1 or less its type and tag; 2 adds its surface's ("/" first);
// 3 its data (AddStrPCurveData, " : " first); 4 and above also its 3D end points
// (" : xyz " first, "->" between them). "[NULL KelPCurve]" for null.
int AddStrPCurveChoice(const KelPCurve* pcurve, int choice, KelUnicodeString& text, const char* prefix = nullptr,
                       const char* suffix = nullptr);
// The host type name of a geometry or cell (its class name, as "KelFace");
// "[NULL KelGeometry]" for null.
int AddStrTyp(const KelGeometry* object, KelUnicodeString& text, const char* prefix = nullptr,
              const char* suffix = nullptr);
// A row and a column (or the two sizes of a grid) as "<i>x<j>", as "2x3".
int AddStrIJ(int i, int j, KelUnicodeString& text, const char* prefix = nullptr, const char* suffix = nullptr);
// The side of an edge in a loop: "+1" along the loop, "-1" against it, "0" when not known,
// any other value signed ("+2" for an edge that the loop does not hold).
int AddStrKelSide(int side, KelUnicodeString& text, const char* prefix = nullptr, const char* suffix = nullptr);
// The start, middle and end points of a p-curve's current limits in its parameter plane,
// each in pointFormat (two values; "(%g,%g)" when null) and joined by separator; "NULL"
// for null.
int XlatorStrPCurve3Points2D(const KelPCurve* pcurve, KelUnicodeString& text, const char* separator,
                             const char* pointFormat);
