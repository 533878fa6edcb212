/*
 * Turns an indexed triangle list into a single triangle strip that keeps the triangles' winding.
 * Striper::Init sorts the edges to find which triangles share one and stores the neighbours as
 * packed links. Compute then follows those links greedily from the least connected faces, collects
 * the strips in growing block arrays, and joins them with degenerate triangles. Init must succeed
 * before Compute, and the result points into storage owned by the Striper, so it lasts only until
 * the next Init, Compute or destruction.
 */
#include "Runtime/Core/Utilities/TriangleStrip.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace {
constexpr MemoryLabel kStripLabel = MemoryLabel::Utility;
constexpr uint32_t kNoLink = 0xFFFFFFFFu;
constexpr uint32_t kNoEdge = 0xFFu;

// A count of 0 still allocates one element, so a null result means failure alone. The memory is
// uninitialised.
template <typename T>
T* AllocateArray(size_t count) {
    return static_cast<T*>(MORVA_MALLOC(kStripLabel, (count == 0 ? 1 : count) * sizeof(T)));
}
}  // namespace

// ---- BlockArray

struct BlockArray::Block {
    Block* next;
    size_t capacity;
    size_t used;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

BlockArray::~BlockArray() { Clear(); }

// Also frees the collapsed copy, so pointers handed out by Collapse(nullptr) end here.
void BlockArray::Clear() {
    for (Block* b = m_First; b != nullptr;) {
        Block* next = b->next;
        MORVA_FREE(kStripLabel, b);
        b = next;
    }
    m_First = m_Last = nullptr;
    m_TotalSize = 0;
    MORVA_FREE(kStripLabel, m_Collapsed);
    m_Collapsed = nullptr;
}

bool BlockArray::Store(uint32_t value) { return Store(&value, sizeof(value)); }

// Fills the last block before adding one of twice the capacity: 5000 bytes into an empty array put
// 4096 in the first block and 904 in a second of 8192. Blocks never move, so growing copies
// nothing. When an allocation fails, the bytes already copied stay stored.
bool BlockArray::Store(const void* data, size_t size) {
    const unsigned char* src = static_cast<const unsigned char*>(data);
    while (size > 0) {
        if (m_Last == nullptr || m_Last->used == m_Last->capacity) {
            size_t capacity = m_Last == nullptr ? 4096 : m_Last->capacity * 2;
            Block* block = static_cast<Block*>(MORVA_MALLOC(kStripLabel, sizeof(Block) + capacity));
            if (block == nullptr) return false;
            block->next = nullptr;
            block->capacity = capacity;
            block->used = 0;
            if (m_Last != nullptr)
                m_Last->next = block;
            else
                m_First = block;
            m_Last = block;
        }
        size_t n = m_Last->capacity - m_Last->used;
        if (n > size) n = size;
        std::memcpy(m_Last->Data() + m_Last->used, src, n);
        m_Last->used += n;
        m_TotalSize += n;
        src += n;
        size -= n;
    }
    return true;
}

// Joins the blocks in storing order. With a null buffer the copy belongs to the array and is
// replaced by the next such call; an empty array then returns null, just as a failed allocation
// does. A caller's buffer must hold m_TotalSize bytes.
void* BlockArray::Collapse(void* buffer) {
    if (buffer == nullptr) {
        if (m_TotalSize == 0) return nullptr;
        MORVA_FREE(kStripLabel, m_Collapsed);
        m_Collapsed = MORVA_MALLOC(kStripLabel, m_TotalSize);
        if (m_Collapsed == nullptr) return nullptr;
        buffer = m_Collapsed;
    }
    unsigned char* dst = static_cast<unsigned char*>(buffer);
    for (Block* b = m_First; b != nullptr; b = b->next) {
        std::memcpy(dst, b->Data(), b->used);
        dst += b->used;
    }
    return buffer;
}

// ---- RadixSorter

RadixSorter::~RadixSorter() {
    MORVA_FREE(kStripLabel, m_Ranks);
    MORVA_FREE(kStripLabel, m_Ranks2);
}

// Sorts positions, not keys: afterwards m_Ranks lists key positions in ascending key order. Equal
// keys keep the order left by the previous sort of the same count, so calls can be chained from
// the least to the most important key. Returns false only when memory runs out, and the ranks are
// then gone.
bool RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool isSigned) {
    if (count > m_Capacity) {
        MORVA_FREE(kStripLabel, m_Ranks);
        MORVA_FREE(kStripLabel, m_Ranks2);
        m_Ranks = AllocateArray<uint32_t>(count);
        m_Ranks2 = AllocateArray<uint32_t>(count);
        m_Capacity = (m_Ranks != nullptr && m_Ranks2 != nullptr) ? count : 0;
        if (m_Capacity == 0) {
            MORVA_FREE(kStripLabel, m_Ranks);
            MORVA_FREE(kStripLabel, m_Ranks2);
            m_Ranks = m_Ranks2 = nullptr;
            m_LastCount = 0;
            return false;
        }
        m_LastCount = ~0u;
    }
    // The previous ranks are a starting order only for a sort of the same count; for another
    // count they would name positions outside the keys.
    if (count != m_LastCount) {
        for (uint32_t i = 0; i < count; ++i) m_Ranks[i] = i;
        m_LastCount = count;
    }
    if (count == 0) return true;

    // Byte counts do not depend on the order, so one walk fills the tables of all four passes. It
    // also checks whether the existing ranks already order the new keys, in which case they are
    // kept.
    std::memset(m_Histogram, 0, sizeof(m_Histogram));
    bool sorted = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t k = keys[i];
        ++m_Histogram[0][k & 0xFF];
        ++m_Histogram[1][(k >> 8) & 0xFF];
        ++m_Histogram[2][(k >> 16) & 0xFF];
        ++m_Histogram[3][k >> 24];
        if (sorted && i > 0) {
            uint32_t a = keys[m_Ranks[i - 1]], b = keys[m_Ranks[i]];
            sorted = isSigned ? int32_t(a) <= int32_t(b) : a <= b;
        }
    }
    if (sorted) return true;

    for (int pass = 0; pass < 4; ++pass) {
        const uint32_t* histogram = m_Histogram[pass];
        const int shift = pass * 8;
        // One bucket holding every key: this byte does not change the order.
        if (histogram[(keys[0] >> shift) & 0xFF] == count) continue;
        if (isSigned && pass == 3) {
            // Negative values (top byte 128-255) come first.
            uint32_t offset = 0;
            for (int b = 128; b < 256; ++b) {
                m_Offsets[b] = offset;
                offset += histogram[b];
            }
            for (int b = 0; b < 128; ++b) {
                m_Offsets[b] = offset;
                offset += histogram[b];
            }
        } else {
            uint32_t offset = 0;
            for (int b = 0; b < 256; ++b) {
                m_Offsets[b] = offset;
                offset += histogram[b];
            }
        }
        // Taking ranks in their current order keeps ties stable, which the passes on higher bytes
        // rely on. With keys {5, 2, 5} the offsets are 0 for 2 and 1 for 5, and the ranks become
        // {1, 0, 2}.
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t rank = m_Ranks[i];
            m_Ranks2[m_Offsets[(keys[rank] >> shift) & 0xFF]++] = rank;
        }
        std::swap(m_Ranks, m_Ranks2);
    }
    return true;
}

// ---- Adjacencies

Adjacencies::~Adjacencies() {
    MORVA_FREE(kStripLabel, m_Faces);
    MORVA_FREE(kStripLabel, m_Edges);
}

namespace {
// Edge 0 joins v[0] and v[1], edge 1 v[0] and v[2], edge 2 v[1] and v[2], in either direction. The
// links array is indexed by the same numbers, so the numbering must stay the same in all the edge
// helpers.
uint32_t FindEdge(const AdjTriangle& t, uint32_t a, uint32_t b) {
    const uint32_t A = t.v[0], B = t.v[1], C = t.v[2];
    if ((A == a && B == b) || (A == b && B == a)) return 0;
    if ((A == a && C == b) || (A == b && C == a)) return 1;
    if ((B == a && C == b) || (B == b && C == a)) return 2;
    return kNoEdge;
}

// Accepts only an edge running a -> b in the face's own winding (A->B, C->A, B->C).
uint32_t FindDirectedEdge(const AdjTriangle& t, uint32_t a, uint32_t b) {
    const uint32_t A = t.v[0], B = t.v[1], C = t.v[2];
    if (A == a && B == b) return 0;
    if (C == a && A == b) return 1;
    if (B == a && C == b) return 2;
    return kNoEdge;
}

uint32_t OppositeVertex(const AdjTriangle& t, uint32_t a, uint32_t b) {
    switch (FindEdge(t, a, b)) {
        case 0:
            return t.v[2];
        case 1:
            return t.v[1];
        case 2:
            return t.v[0];
        default:
            return kNoLink;
    }
}
}  // namespace

// Fills the faces and three edge records for each, then lets CreateDatabase pair the records into
// links. The 16-bit indices win when both arrays are given. The array used must hold 3 * faceCount
// indices.
bool Adjacencies::Init(uint32_t faceCount, const uint32_t* indices32, const uint16_t* indices16) {
    MORVA_FREE(kStripLabel, m_Faces);
    MORVA_FREE(kStripLabel, m_Edges);
    m_Faces = nullptr;
    m_Edges = nullptr;
    m_FaceCount = 0;
    if (indices32 == nullptr && indices16 == nullptr) return false;
    // Three edge records per face must stay addressable in 32 bits, and face indices in 30.
    if (faceCount >= (1u << 30)) return false;
    m_Faces = AllocateArray<AdjTriangle>(faceCount);
    m_Edges = AllocateArray<AdjEdge>(size_t(faceCount) * 3);
    if (m_Faces == nullptr || m_Edges == nullptr) return false;
    m_FaceCount = faceCount;
    for (uint32_t f = 0; f < faceCount; ++f) {
        uint32_t a, b, c;
        if (indices16 != nullptr) {
            a = indices16[f * 3];
            b = indices16[f * 3 + 1];
            c = indices16[f * 3 + 2];
        } else {
            a = indices32[f * 3];
            b = indices32[f * 3 + 1];
            c = indices32[f * 3 + 2];
        }
        AdjTriangle& t = m_Faces[f];
        t.v[0] = a;
        t.v[1] = b;
        t.v[2] = c;
        t.links[0] = t.links[1] = t.links[2] = kNoLink;
        const uint32_t pairs[3][2] = {{a, b}, {a, c}, {b, c}};
        for (int e = 0; e < 3; ++e) {
            AdjEdge& edge = m_Edges[f * 3 + e];
            // Smaller vertex first, so both triangles on an edge give the same pair whatever their
            // winding.
            edge.ref0 = pairs[e][0] < pairs[e][1] ? pairs[e][0] : pairs[e][1];
            edge.ref1 = pairs[e][0] < pairs[e][1] ? pairs[e][1] : pairs[e][0];
            edge.face = f;
        }
    }
    bool ok = CreateDatabase();
    MORVA_FREE(kStripLabel, m_Edges);
    m_Edges = nullptr;
    return ok;
}

// Sorting brings equal edges together, so each group of records is one edge of the mesh. One
// record means a border edge, whose link stays kNoLink; two are linked; more make the build fail.
// Triangles (0, 1, 2) and (2, 1, 3) share edge (1, 2), their one group of two.
bool Adjacencies::CreateDatabase() {
    const uint32_t edgeCount = m_FaceCount * 3;
    if (edgeCount == 0) return true;
    uint32_t* faceKeys = AllocateArray<uint32_t>(edgeCount);
    uint32_t* ref0Keys = AllocateArray<uint32_t>(edgeCount);
    uint32_t* ref1Keys = AllocateArray<uint32_t>(edgeCount);
    bool ok = faceKeys != nullptr && ref0Keys != nullptr && ref1Keys != nullptr;
    RadixSorter sorter;
    if (ok) {
        for (uint32_t i = 0; i < edgeCount; ++i) {
            faceKeys[i] = m_Edges[i].face;
            ref0Keys[i] = m_Edges[i].ref0;
            ref1Keys[i] = m_Edges[i].ref1;
        }
        // Stable passes chained: the final order is by larger vertex, then smaller, then face.
        ok = sorter.Sort(faceKeys, edgeCount, false) && sorter.Sort(ref0Keys, edgeCount, false) &&
             sorter.Sort(ref1Keys, edgeCount, false);
    }
    if (ok) {
        const uint32_t* sorted = sorter.GetRanks();
        uint32_t i = 0;
        while (ok && i < edgeCount) {
            const AdjEdge& first = m_Edges[sorted[i]];
            uint32_t j = i + 1;
            while (j < edgeCount && m_Edges[sorted[j]].ref0 == first.ref0 && m_Edges[sorted[j]].ref1 == first.ref1) ++j;
            const uint32_t groupSize = j - i;
            if (groupSize == 2)
                ok = UpdateLink(first.face, m_Edges[sorted[i + 1]].face, first.ref0, first.ref1);
            else if (groupSize > 2)
                ok = false;  // an edge shared by three or more triangles
            i = j;
        }
    }
    MORVA_FREE(kStripLabel, faceKeys);
    MORVA_FREE(kStripLabel, ref0Keys);
    MORVA_FREE(kStripLabel, ref1Keys);
    return ok;
}

bool Adjacencies::UpdateLink(uint32_t firstFace, uint32_t secondFace, uint32_t ref0, uint32_t ref1) {
    AdjTriangle& t0 = m_Faces[firstFace];
    AdjTriangle& t1 = m_Faces[secondFace];
    uint32_t e0 = FindEdge(t0, ref0, ref1);
    uint32_t e1 = FindEdge(t1, ref0, ref1);
    if (e0 == kNoEdge || e1 == kNoEdge) return false;
    // The neighbour's face takes the low 30 bits and its edge number the top two. Edge numbers end
    // at 2, so a packed link never equals kNoLink. For faces 0 and 1 being (0, 1, 2) and (2, 1,
    // 3), e0 is 2 and e1 is 0, which gives the links 1 and 0x80000000.
    t0.links[e0] = secondFace | (e1 << 30);
    t1.links[e1] = firstFace | (e0 << 30);
    return true;
}

// ---- Striper

Striper::~Striper() { FreeUsedRam(); }

// Drops the adjacency too, so Compute returns false until Init succeeds again.
void Striper::FreeUsedRam() {
    MORVA_DELETE(m_SingleStrip, kStripLabel);
    MORVA_DELETE(m_StripRuns, kStripLabel);
    MORVA_DELETE(m_StripLengths, kStripLabel);
    MORVA_DELETE(m_Adj, kStripLabel);
    MORVA_FREE(kStripLabel, m_Tags);
    m_SingleStrip = m_StripRuns = m_StripLengths = nullptr;
    m_Adj = nullptr;
    m_Tags = nullptr;
    m_TotalLength = 0;
    m_StripCount = 0;
    m_Lengths = m_Runs = nullptr;
}

bool Striper::Init(uint32_t triangleCount, const uint32_t* indices32, const uint16_t* indices16) {
    FreeUsedRam();
    m_Adj = MORVA_NEW(Adjacencies, kStripLabel)();
    if (m_Adj == nullptr) return false;
    if (!m_Adj->Init(triangleCount, indices32, indices16)) {
        MORVA_DELETE(m_Adj, kStripLabel);
        m_Adj = nullptr;
        return false;
    }
    return true;
}

// Walks from face to face across the edge of the two newest vertices and returns the vertex count,
// two more than the faces visited. parity is true when the current face sits at an odd place. With
// faces (0, 1, 2) and (2, 1, 3), starting at face 0 from vertices 0 and 1 gives 0, 1, 2, 3.
uint32_t Striper::TrackStrip(uint32_t face, uint32_t oldest, uint32_t middle, bool parity, uint8_t* tags,
                             uint32_t* vertices, uint32_t* faces) {
    uint32_t length = 2;
    vertices[0] = oldest;
    vertices[1] = middle;
    for (;;) {
        const AdjTriangle& t = m_Adj->m_Faces[face];
        uint32_t newest = OppositeVertex(t, oldest, middle);
        faces[length - 2] = face;
        vertices[length++] = newest;
        tags[face] = 1;
        uint32_t edge = FindEdge(t, middle, newest);
        if (edge == kNoEdge) break;
        uint32_t link = t.links[edge];
        if (link == kNoLink) break;
        uint32_t candidate = link & 0x3FFFFFFF;
        // Stops at a face used by this or an earlier strip, so the walk cannot circle.
        if (tags[candidate]) break;
        // The next triangle must wind the shared edge the way its place in the strip needs.
        const AdjTriangle& next = m_Adj->m_Faces[candidate];
        // In a strip v0 v1 v2 v3 the first triangle winds v0 v1 v2 and the second v2 v1 v3. After
        // an even place the neighbour must therefore run newest -> middle, after an odd one middle
        // -> newest.
        uint32_t directed = parity ? FindDirectedEdge(next, middle, newest) : FindDirectedEdge(next, newest, middle);
        if (directed == kNoEdge) break;
        oldest = middle;
        middle = newest;
        parity = !parity;
        face = candidate;
    }
    return length;
}

// Tries the seed face from each of its three edges, grows each try in both directions and stores
// the longest strip, the earliest on a tie. Returns the number of faces it covers, or 0 with
// m_Failed set when memory runs out.
uint32_t Striper::ComputeBestStrip(uint32_t face) {
    const uint32_t faceCount = m_Adj->m_FaceCount;
    const AdjTriangle& seed = m_Adj->m_Faces[face];
    const uint32_t starts[3][2] = {{seed.v[0], seed.v[1]}, {seed.v[2], seed.v[0]}, {seed.v[1], seed.v[2]}};
    // A strip holds at most faceCount + 2 vertices; the second pass restarts three vertices back.
    const size_t capacity = size_t(faceCount) + 8;
    uint32_t* vertices[3];
    uint32_t* faces[3];
    uint32_t length[3] = {0, 0, 0}, firstLength[3] = {0, 0, 0};
    uint8_t* workTags = AllocateArray<uint8_t>(faceCount);
    bool ok = workTags != nullptr;
    for (int j = 0; j < 3; ++j) {
        vertices[j] = AllocateArray<uint32_t>(capacity);
        faces[j] = AllocateArray<uint32_t>(capacity);
        ok = ok && vertices[j] != nullptr && faces[j] != nullptr;
    }
    uint32_t best = 0;
    if (ok) {
        for (int j = 0; j < 3; ++j) {
            // Each try sees the faces of stored strips as used, but not those taken by the other
            // tries.
            std::memcpy(workTags, m_Tags, faceCount);
            uint32_t* v = vertices[j];
            uint32_t* f = faces[j];
            uint32_t l1 = TrackStrip(face, starts[j][0], starts[j][1], false, workTags, v, f);
            const uint32_t faces1 = l1 - 2;
            // Reversing puts the seed at the end, so the second walk can append on the old front
            // side.
            for (uint32_t a = 0, b = l1 - 1; a < b; ++a, --b) std::swap(v[a], v[b]);
            for (uint32_t a = 0, b = faces1 - 1; a < b; ++a, --b) std::swap(f[a], f[b]);
            // Continue from the old start: its three vertices (now last) and the seed face are tracked again.
            uint32_t l2 = TrackStrip(f[faces1 - 1], v[l1 - 3], v[l1 - 2], true, workTags, v + l1 - 3, f + faces1 - 1);
            firstLength[j] = l1;
            // The second walk rewrites the seed's three vertices with the same values, so they
            // count once: walks of 4 and 3 vertices make a strip of 4.
            length[j] = l1 + l2 - 3;
            if (length[j] > length[best]) best = j;
        }
        uint32_t* v = vertices[best];
        const uint32_t total = length[best];
        const uint32_t stripFaces = total - 2;
        for (uint32_t i = 0; i < stripFaces; ++i) m_Tags[faces[best][i]] = 1;
        uint32_t* out = v;
        uint32_t outLength = total;
        // The reversed strip winds correctly when the first walk's length is even. Otherwise 3 or
        // 4 vertices are mended by swapping the second and third: 0 1 2 3 becomes 0 2 1 3, which
        // flips both triangles. Longer strips are reversed again, which is enough for an odd
        // total; an even total also needs an extra front vertex, so 6 vertices become 7.
        if (firstLength[best] & 1) {
            if (total == 3 || total == 4) {
                std::swap(v[1], v[2]);
            } else {
                for (uint32_t a = 0, b = total - 1; a < b; ++a, --b) std::swap(v[a], v[b]);
                if ((total - firstLength[best]) & 1) {
                    // One vertex in front shifts every triangle to the other parity.
                    std::memmove(v + 1, v, total * sizeof(uint32_t));
                    ++outLength;
                }
            }
        }
        // Lengths and runs are appended in the same order; ConnectAllStrips depends on it to cut
        // the runs apart.
        ok = m_StripLengths->Store(outLength) && m_StripRuns->Store(out, outLength * sizeof(uint32_t));
        best = ok ? stripFaces : 0;
        if (!ok) m_Failed = true;
    } else {
        m_Failed = true;
    }
    MORVA_FREE(kStripLabel, workTags);
    for (int j = 0; j < 3; ++j) {
        MORVA_FREE(kStripLabel, vertices[j]);
        MORVA_FREE(kStripLabel, faces[j]);
    }
    return ok ? best : 0;
}

// Covers the mesh with one strip per seed that is still untagged, then joins the strips. The
// adjacency is only read, so this can run again after one Init. On failure result stays in its
// reset state.
bool Striper::Compute(StripResult& result) {
    result = StripResult();
    if (m_Adj == nullptr) return false;
    const uint32_t faceCount = m_Adj->m_FaceCount;
    MORVA_DELETE(m_StripLengths, kStripLabel);
    MORVA_DELETE(m_StripRuns, kStripLabel);
    MORVA_DELETE(m_SingleStrip, kStripLabel);
    MORVA_FREE(kStripLabel, m_Tags);
    m_StripLengths = MORVA_NEW(BlockArray, kStripLabel)();
    m_StripRuns = MORVA_NEW(BlockArray, kStripLabel)();
    m_SingleStrip = MORVA_NEW(BlockArray, kStripLabel)();
    m_Tags = AllocateArray<uint8_t>(faceCount);
    uint32_t* connectivity = AllocateArray<uint32_t>(faceCount);
    m_Failed = m_StripLengths == nullptr || m_StripRuns == nullptr || m_SingleStrip == nullptr || m_Tags == nullptr ||
               connectivity == nullptr;
    if (!m_Failed) {
        std::memset(m_Tags, 0, faceCount);
        for (uint32_t f = 0; f < faceCount; ++f) {
            uint32_t n = 0;
            for (uint32_t link : m_Adj->m_Faces[f].links) n += link != kNoLink;
            connectivity[f] = n;
        }
        // Least connected faces first, so isolated faces do not cut long strips later.
        RadixSorter sorter;
        m_Failed = !sorter.Sort(connectivity, faceCount, false);
        uint32_t covered = 0;
        m_StripCount = 0;
        for (uint32_t i = 0; !m_Failed && i < faceCount && covered < faceCount; ++i) {
            uint32_t seed = sorter.GetRanks()[i];
            if (m_Tags[seed]) continue;
            covered += ComputeBestStrip(seed);
            ++m_StripCount;
        }
    }
    MORVA_FREE(kStripLabel, connectivity);
    MORVA_FREE(kStripLabel, m_Tags);
    m_Tags = nullptr;
    if (m_Failed) return false;
    // With no faces both arrays are null, and m_StripCount of 0 keeps ConnectAllStrips from
    // reading them.
    m_Lengths = static_cast<const uint32_t*>(m_StripLengths->Collapse(nullptr));
    m_Runs = static_cast<const uint32_t*>(m_StripRuns->Collapse(nullptr));
    return ConnectAllStrips(result);
}

// Appends the strips to m_SingleStrip with a bridge between neighbours: 0 1 2 3 and 4 5 6 become 0
// 1 2 3 3 4 4 5 6.
bool Striper::ConnectAllStrips(StripResult& result) {
    m_TotalLength = 0;
    const uint32_t* run = m_Runs;
    for (uint32_t s = 0; s < m_StripCount; ++s) {
        uint32_t length = m_Lengths[s];
        const uint32_t* strip = run;
        run += length;
        if (s > 0) {
            // Bridge with the previous strip's last vertex and this strip's first; the degenerate
            // triangles they make draw nothing.
            const uint32_t previousLast = strip[-1];
            const bool oddBefore = (m_TotalLength & 1) != 0;
            uint32_t pair[2] = {previousLast, strip[0]};
            if (!m_SingleStrip->Store(pair, sizeof(pair))) return false;
            m_TotalLength += 2;
            // Each strip was wound for an even starting place, so an odd total needs a shift by
            // one. A strip that begins with a doubled vertex gives up the copy; another gets its
            // first vertex once more. So 0 1 2 and 4 5 6 become 0 1 2 2 4 4 4 5 6, with the second
            // strip starting at place 6.
            if (oddBefore) {
                if (length >= 2 && strip[0] == strip[1]) {
                    ++strip;
                    --length;
                } else {
                    if (!m_SingleStrip->Store(strip[0])) return false;
                    ++m_TotalLength;
                }
            }
        }
        if (length > 0 && !m_SingleStrip->Store(strip, length * sizeof(uint32_t))) return false;
        m_TotalLength += length;
    }
    result.stripCount = 1;
    result.stripLengths = &m_TotalLength;
    result.stripIndices = static_cast<const uint32_t*>(m_SingleStrip->Collapse(nullptr));
    if (result.stripIndices == nullptr) result.stripIndices = &m_TotalLength;  // empty strip: any valid pointer
    return true;
}
