// A navigation source mesh as a map bundle carries it, through the pathfinding kit's graph builder: the
// vertex count (2 bytes), the vertices (three floats each, as many as the bytes hold) and the rest as
// 32-bit indices; what builds is searched between points of the mesh and just off it, and its funnel is
// asked for corners along the answer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/pathfinding/NavMeshGraphBuilder.h"

using Pathfinding::Float3;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    uint16_t declared = 0;
    std::memcpy(&declared, data, 2);
    size_t at = 2;
    const size_t count = std::min<size_t>(declared, (size - at) / 12);
    std::vector<Float3> vertices(count);
    for (size_t i = 0; i < count; ++i, at += 12) std::memcpy(&vertices[i], data + at, 12);
    std::vector<int32_t> indices((size - at) / 4);
    if (!indices.empty()) std::memcpy(indices.data(), data + at, indices.size() * 4);
    Pathfinding::NavMeshGraphData graph;
    std::string error;
    if (!graph.Build(vertices, indices, &error)) return 0;
    const Float3 a = vertices.front(), b = vertices.back();
    const Float3 points[3] = {a, b, Float3{b.x + 3, b.y, b.z - 3}};
    for (const Float3& from : points) {
        for (const Float3& to : points) {
            Pathfinding::GraphPath path;
            if (!graph.FindPath(from, to, &path, &error)) continue;
            size_t index = 0;
            std::vector<Float3> corners;
            Float3 onMesh;
            for (const Float3& c : path.corners)
                graph.CornersFrom(c, path.corridor, &index, path.end, &corners, &onMesh);
        }
    }
    return 0;
}
