#pragma once

// Converts an indexed triangle list into one triangle strip (strips joined by degenerate
// triangles), keeping the winding of every triangle for one-sided rendering.

#include <cstddef>
#include <cstdint>

// Linked byte blocks: 4096 bytes first, each new block twice the size of the one before, so a
// growing array never copies until it is collapsed.
class BlockArray {
  public:
    BlockArray() = default;
    ~BlockArray();
    BlockArray(const BlockArray&) = delete;
    BlockArray& operator=(const BlockArray&) = delete;

    bool Store(uint32_t value);
    bool Store(const void* data, size_t size);
    size_t GetSize() const { return m_TotalSize; }
    // A contiguous copy of every stored byte: into `buffer` when given (it must hold GetSize()
    // bytes), else into a block the array owns. Null when nothing was stored and no buffer was given.
    void* Collapse(void* buffer);
    void Clear();

  private:
    struct Block;
    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    size_t m_TotalSize = 0;
    void* m_Collapsed = nullptr;
};

// Least-significant-byte-first radix sort producing a permutation. The ranks of one sort are the
// starting order of the next sort of the same count, so chained sorts order by the last key first.
class RadixSorter {
  public:
    RadixSorter() = default;
    ~RadixSorter();
    RadixSorter(const RadixSorter&) = delete;
    RadixSorter& operator=(const RadixSorter&) = delete;

    // False only when the rank arrays cannot be allocated.
    bool Sort(const uint32_t* keys, uint32_t count, bool isSigned);
    const uint32_t* GetRanks() const { return m_Ranks; }

  private:
    uint32_t m_Histogram[4][256];
    uint32_t m_Offsets[256];
    uint32_t* m_Ranks = nullptr;
    uint32_t* m_Ranks2 = nullptr;
    uint32_t m_Capacity = 0;
    uint32_t m_LastCount = 0;
};

// Triangle with its three edge links: edge 0 is (A, B), edge 1 (A, C), edge 2 (B, C). A link is
// 0xFFFFFFFF without a neighbour, else the neighbour's face index (low 30 bits) and the neighbour's
// own edge number (top 2 bits).
struct AdjTriangle {
    uint32_t v[3];
    uint32_t links[3];
};

struct AdjEdge {
    uint32_t ref0;  // smaller vertex
    uint32_t ref1;  // larger vertex
    uint32_t face;
};

class Adjacencies {
  public:
    Adjacencies() = default;
    ~Adjacencies();
    Adjacencies(const Adjacencies&) = delete;
    Adjacencies& operator=(const Adjacencies&) = delete;

    // False when an edge is shared by three or more triangles (or on allocation failure).
    bool Init(uint32_t faceCount, const uint32_t* indices32, const uint16_t* indices16);

    uint32_t m_FaceCount = 0;
    AdjTriangle* m_Faces = nullptr;
    AdjEdge* m_Edges = nullptr;  // only while Init runs

  private:
    bool CreateDatabase();
    bool UpdateLink(uint32_t firstFace, uint32_t secondFace, uint32_t ref0, uint32_t ref1);
};

struct StripResult {
    uint32_t stripCount = 0;
    const uint32_t* stripLengths = nullptr;
    const uint32_t* stripIndices = nullptr;
};

class Striper {
  public:
    Striper() = default;
    ~Striper();
    Striper(const Striper&) = delete;
    Striper& operator=(const Striper&) = delete;

    // Three indices per triangle, from indices16 when given, else from indices32.
    bool Init(uint32_t triangleCount, const uint32_t* indices32, const uint16_t* indices16);
    // After a success the result holds exactly one strip; its arrays live until the next Init.
    bool Compute(StripResult& result);

  private:
    void FreeUsedRam();
    uint32_t ComputeBestStrip(uint32_t face);
    uint32_t TrackStrip(uint32_t face, uint32_t oldest, uint32_t middle, bool parity, uint8_t* tags, uint32_t* vertices,
                        uint32_t* faces);
    bool ConnectAllStrips(StripResult& result);

    Adjacencies* m_Adj = nullptr;
    uint8_t* m_Tags = nullptr;
    BlockArray* m_StripLengths = nullptr;
    BlockArray* m_StripRuns = nullptr;
    BlockArray* m_SingleStrip = nullptr;
    uint32_t m_TotalLength = 0;
    uint32_t m_StripCount = 0;
    const uint32_t* m_Lengths = nullptr;
    const uint32_t* m_Runs = nullptr;
    bool m_Failed = false;
};
