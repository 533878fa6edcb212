#pragma once
// A small polygon tessellator interface: contours in, triangles out. It runs over the GLU
// tessellator (no GL context is needed for it).

struct PolygonTessellator;

enum TessWindingRule { kTessWindingOdd = 0, kTessWindingNonZero = 1, kTessWindingPositive = 2 };
enum TessElementType { kTessPolygons = 0 };

// Null when the tessellator cannot be made.
PolygonTessellator* TessNew();
void TessDelete(PolygonTessellator* tess);
// count points of `size` floats each (2 or 3), `stride` bytes apart.
void TessAddContour(PolygonTessellator* tess, int size, const float* points, int stride, int count);
// Tessellates everything added so far into triangles (polySize 3, vertexSize 2 are the forms
// supported); false on failure. The contours are consumed.
bool TessTesselate(PolygonTessellator* tess, int windingRule, int elementType, int polySize, int vertexSize);
// Triangles as three vertex indices each, counter-clockwise seen from +z.
int TessGetElementCount(const PolygonTessellator* tess);
const int* TessGetElements(const PolygonTessellator* tess);
// Two floats per vertex.
int TessGetVertexCount(const PolygonTessellator* tess);
const float* TessGetVertices(const PolygonTessellator* tess);
