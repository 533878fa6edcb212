/*
 * Expands strips by sliding a window of three indices over them, and builds a strip through
 * Striper. The append functions count first, grow the list by exactly that much and then write, so
 * the counting and writing loops must drop the same triangles.
 */
#include "Runtime/Meshes/TriangleStripUtility.h"

#include "Runtime/Core/Utilities/TriangleStrip.h"

namespace {
template <class Out>
void WriteStripTriangles(const uint16_t* strip, int count, Out* out) {
    // Fewer than three indices give no triangle. The strip 0, 1, 2, 3 gives (0, 1, 2) and (2, 1,
    // 3).
    for (int i = 0; i + 2 < count; ++i) {
        const uint16_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || a == c || b == c) continue;
        // The parity is the position in the strip, so dropped triangles do not flip the next ones.
        if ((i & 1) == 0) {
            *out++ = a;
            *out++ = b;
        } else {
            *out++ = b;
            *out++ = a;
        }
        *out++ = c;
    }
}
}  // namespace

int CountStripTriangles(const uint16_t* strip, int count) {
    int n = 0;
    for (int i = 0; i + 2 < count; ++i) {
        const uint16_t a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a != b && a != c && b != c) ++n;
    }
    return n;
}

void ConvertStripToTriangles(const uint16_t* strip, int count, uint16_t* out) {
    WriteStripTriangles(strip, count, out);
}

void ConvertStripToTriangles32(const uint16_t* strip, int count, uint32_t* out) {
    WriteStripTriangles(strip, count, out);
}

void AppendStripAsTriangles(const uint16_t* strip, int count, std::vector<uint32_t>& indices) {
    const size_t n = size_t(CountStripTriangles(strip, count));
    const size_t old = indices.size();
    indices.resize(old + 3 * n);
    if (n != 0) ConvertStripToTriangles32(strip, count, indices.data() + old);
}

void AppendStripAsTriangles(const uint16_t* strip, int count, DynamicArray<uint32_t>& indices) {
    const size_t n = size_t(CountStripTriangles(strip, count));
    const size_t old = indices.size();
    // If growing fails, nothing is written.
    if (!indices.resize(old + 3 * n)) return;
    if (n != 0) ConvertStripToTriangles32(strip, count, indices.data() + old);
}

bool Stripify(const uint32_t* indices, int indexCount, DynamicArray<uint32_t>& strip) {
    strip.clear();
    if (indexCount <= 0) return false;
    Striper striper;
    StripResult result;
    // Leftover indices beyond a multiple of three are ignored by the division.
    if (!striper.Init(uint32_t(indexCount / 3), indices, nullptr) || !striper.Compute(result)) return false;
    if (result.stripCount != 1) return false;
    const uint32_t length = result.stripLengths[0];
    // Built aside under the caller's memory label, so a failed reserve leaves strip empty.
    DynamicArray<uint32_t> exact(strip.label());
    if (!exact.reserve(length)) return false;
    exact.assign(result.stripIndices, result.stripIndices + length);
    strip = std::move(exact);
    return true;
}
