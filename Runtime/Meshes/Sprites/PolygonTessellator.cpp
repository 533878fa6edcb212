/*
 * Turns stored contours into indexed triangles through the GLU tessellator. Contours are copied in
 * as x, y pairs, numbered as vertices when tessellation starts, and fed to GLU, whose callbacks
 * append triangle indices and new crossing vertices to the same object. The callbacks reach that
 * object through the polygon data pointer and report errors through a flag. Results stay readable
 * until the next accepted tessellation or the deletion of the object.
 */
#include "Runtime/Meshes/Sprites/PolygonTessellator.h"

#include <GL/glu.h>

#include <cstring>
#include <deque>
#include <vector>

#ifndef GLAPIENTRY
#define GLAPIENTRY
#endif

struct PolygonTessellator {
    GLUtesselator* glu = nullptr;
    std::vector<std::vector<float>> contours;  // x, y pairs
    // Input and combined vertices; a deque keeps their addresses while GLU holds them.
    struct Vertex {
        double coords[3];
        // Position in the vertices deque; it turns the opaque pointer GLU hands back into an
        // output index.
        int index;
    };
    std::deque<Vertex> vertices;
    std::vector<int> elements;
    std::vector<float> outVertices;
    bool failed = false;
};

namespace {

// Begin and end carry nothing needed: with independent triangles, each run of three vertex
// callbacks is one triangle.
void GLAPIENTRY PolygonTessBegin(GLenum, void*) {}
void GLAPIENTRY PolygonTessEnd(void*) {}
// Registering an edge-flag callback makes GLU emit independent triangles only.
void GLAPIENTRY PolygonTessEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY PolygonTessVertex(void* vertexData, void* userData) {
    auto* tess = static_cast<PolygonTessellator*>(userData);
    tess->elements.push_back(static_cast<PolygonTessellator::Vertex*>(vertexData)->index);
}

// GLU calls this where edges cross or vertices merge and needs a vertex to go on with. The source
// vertices and weights are ignored because a vertex carries nothing but its position.
void GLAPIENTRY PolygonTessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* userData) {
    auto* tess = static_cast<PolygonTessellator*>(userData);
    // The size before the push is the new slot: with 8 input vertices, the first combined one gets
    // index 8.
    PolygonTessellator::Vertex v{{coords[0], coords[1], 0.0}, int(tess->vertices.size())};
    tess->vertices.push_back(v);
    *out = &tess->vertices.back();
}

// A callback cannot return a failure to the caller, so the flag is tested once the polygon has
// ended.
void GLAPIENTRY PolygonTessError(GLenum, void* userData) { static_cast<PolygonTessellator*>(userData)->failed = true; }

typedef void(GLAPIENTRY* PolygonTessCallback)();

}  // namespace

PolygonTessellator* TessNew() {
    GLUtesselator* glu = gluNewTess();
    if (glu == nullptr) return nullptr;
    auto* tess = new PolygonTessellator;
    tess->glu = glu;
    // The _DATA callback kinds pass on the pointer given to gluTessBeginPolygon, here the
    // PolygonTessellator. The cast drops the signature, so each function must match its kind
    // exactly.
    gluTessCallback(glu, GLU_TESS_BEGIN_DATA, reinterpret_cast<PolygonTessCallback>(&PolygonTessBegin));
    gluTessCallback(glu, GLU_TESS_END_DATA, reinterpret_cast<PolygonTessCallback>(&PolygonTessEnd));
    gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<PolygonTessCallback>(&PolygonTessEdgeFlag));
    gluTessCallback(glu, GLU_TESS_VERTEX_DATA, reinterpret_cast<PolygonTessCallback>(&PolygonTessVertex));
    gluTessCallback(glu, GLU_TESS_COMBINE_DATA, reinterpret_cast<PolygonTessCallback>(&PolygonTessCombine));
    gluTessCallback(glu, GLU_TESS_ERROR_DATA, reinterpret_cast<PolygonTessCallback>(&PolygonTessError));
    // Triangles come out counter-clockwise seen from +z.
    gluTessNormal(glu, 0.0, 0.0, 1.0);
    return tess;
}

void TessDelete(PolygonTessellator* tess) {
    if (tess == nullptr) return;
    gluDeleteTess(tess->glu);
    delete tess;
}

void TessAddContour(PolygonTessellator* tess, int size, const float* points, int stride, int count) {
    if (tess == nullptr || points == nullptr || count <= 0 || size < 2) return;
    std::vector<float> contour;
    contour.reserve(size_t(count) * 2);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(points);
    // The stride counts bytes, so the walk uses a byte pointer; tightly packed pairs need 8. A
    // third float is skipped, and memcpy makes no demand on alignment.
    for (int i = 0; i < count; ++i, p += stride) {
        float xy[2];
        std::memcpy(xy, p, sizeof(xy));
        contour.push_back(xy[0]);
        contour.push_back(xy[1]);
    }
    tess->contours.push_back(std::move(contour));
}

bool TessTesselate(PolygonTessellator* tess, int windingRule, int elementType, int polySize, int vertexSize) {
    // An unsupported request returns before anything is cleared, so contours and earlier results
    // remain.
    if (tess == nullptr || elementType != kTessPolygons || polySize != 3 || vertexSize != 2) return false;
    tess->vertices.clear();
    tess->elements.clear();
    tess->outVertices.clear();
    tess->failed = false;
    // A rule value other than odd or positive falls back to non-zero.
    const GLdouble rule = windingRule == kTessWindingOdd        ? GLU_TESS_WINDING_ODD
                          : windingRule == kTessWindingPositive ? GLU_TESS_WINDING_POSITIVE
                                                                : GLU_TESS_WINDING_NONZERO;
    gluTessProperty(tess->glu, GLU_TESS_WINDING_RULE, rule);
    // Numbers run on across contours: a square followed by a triangle gets 0-3 and 4-6. The
    // feeding loop below walks the same order with a single counter.
    for (const std::vector<float>& contour : tess->contours)
        for (size_t i = 0; i < contour.size(); i += 2)
            tess->vertices.push_back({{contour[i], contour[i + 1], 0.0}, int(tess->vertices.size())});
    gluTessBeginPolygon(tess->glu, tess);
    size_t next = 0;
    for (const std::vector<float>& contour : tess->contours) {
        gluTessBeginContour(tess->glu);
        for (size_t i = 0; i < contour.size(); i += 2, ++next)
            gluTessVertex(tess->glu, tess->vertices[next].coords, &tess->vertices[next]);
        gluTessEndContour(tess->glu);
    }
    gluTessEndPolygon(tess->glu);
    tess->contours.clear();
    // Contours are already consumed at this point, even on failure. A failed run leaves no
    // elements and no output vertices, so both counts read 0.
    if (tess->failed || tess->elements.size() % 3 != 0) {
        tess->elements.clear();
        return false;
    }
    // Every input vertex is copied, used by a triangle or not, followed by the combined ones,
    // which keeps the indices valid without renumbering.
    tess->outVertices.reserve(tess->vertices.size() * 2);
    for (const PolygonTessellator::Vertex& v : tess->vertices) {
        tess->outVertices.push_back(float(v.coords[0]));
        tess->outVertices.push_back(float(v.coords[1]));
    }
    return true;
}

int TessGetElementCount(const PolygonTessellator* tess) { return tess ? int(tess->elements.size() / 3) : 0; }
const int* TessGetElements(const PolygonTessellator* tess) { return tess ? tess->elements.data() : nullptr; }
int TessGetVertexCount(const PolygonTessellator* tess) { return tess ? int(tess->outVertices.size() / 2) : 0; }
const float* TessGetVertices(const PolygonTessellator* tess) { return tess ? tess->outVertices.data() : nullptr; }
