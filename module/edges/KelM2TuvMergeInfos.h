#pragma once

// A merge of two host edges as its caller asks for it and as the cell merger completes it:
// what the host is given, then which of the two edges and of their four end vertices are dead
// after the merge (0 or 1 each).
struct KelM2TuvMergeInfos {
  double tolerance = 0.0;
  int mode = 0;
  unsigned char edge1Deleted = 0;
  unsigned char edge2Deleted = 0;
  unsigned char vertex11Deleted = 0;  // start, then end vertex of the first edge
  unsigned char vertex12Deleted = 0;
  unsigned char vertex21Deleted = 0;  // start, then end vertex of the second edge
  unsigned char vertex22Deleted = 0;
  // 1: the end vertices of both edges are held during the merge, and tested afterwards when
  // the merge broke off; other values: they are not touched.
  int trackVertices = 0;
};
