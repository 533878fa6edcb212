/*
 * Turns a canvas's flat list of draw elements into a few meshes with one submesh per batch.
 * CanvasDrawList gathers the elements and the links back to their renderers; BuildBatchedMeshes
 * then runs the whole path from that list. SortElements gives each element a depth from the groups
 * of elements it overlaps, BuildBatches joins neighbours that share material and texture, and
 * FillBatchedMesh writes their vertices and indices. Batches point into the sorted copy and
 * elements point at vertex arrays they do not own, so both must stay valid until the fill is done.
 * The records live in the caller's map, and their meshes are reused by the next build until
 * DestroyBatchedMeshes frees them.
 */
#include "Runtime/UI/CanvasBatching.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/RectPlacementVersion.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Textures/Texture.h"

namespace UI {

// --- The draw list ------------------------------------------------------------------------------

void CanvasDrawList::Clear() {
    // An entry can be null because UnlinkSlot blanks it in place, and a slot linked to another
    // list since then names that list as owner. Both tests are needed so that only links still
    // held here are reset.
    for (CanvasDrawSlot* slot : slots)
        if (slot != nullptr && slot->owner == this) slot->Reset();
    NoteRectPlacementChange();  // the renderers' depths went with their links
    slots.clear();
    elements.clear();
}

// The indices are the sizes before the append. They can differ, because AppendElement adds
// elements that have no slot: after two linked slots and one placeholder, the next slot gets
// elementIndex 3 and slotIndex 2. The slot's absoluteDepth is not set here, nor are the rebuild
// flags.
void CanvasDrawList::LinkSlot(CanvasDrawSlot& slot) {
    NoteRectPlacementChange();
    slot.owner = this;
    slot.elementIndex = int32_t(elements.size());
    slot.slotIndex = int32_t(slots.size());
    elements.push_back(CanvasDrawElement());
    slots.push_back(&slot);
}

CanvasDrawElement& CanvasDrawList::AppendElement() {
    elements.push_back(CanvasDrawElement());
    return elements.back();
}

// The entry is set to null rather than erased, so the slotIndex of the slots behind it stays
// right. The element itself stays in the list; the rebuild flags tell that the list no longer
// matches its links. A slot owned by another list, or by none, is left alone.
void CanvasDrawList::UnlinkSlot(CanvasDrawSlot& slot) {
    if (slot.owner != this) return;
    // The index is checked against the entry before it is used, so a slot can only blank its own
    // place. This has to come before Reset, which sets slotIndex to -1.
    if (slot.slotIndex >= 0 && size_t(slot.slotIndex) < slots.size() && slots[size_t(slot.slotIndex)] == &slot)
        slots[size_t(slot.slotIndex)] = nullptr;
    slot.Reset();
    NoteRectPlacementChange();
    SetAllDirty();
}

// --- The overlap sort ---------------------------------------------------------------------------

namespace {

// Touching edges overlap; only a rectangle strictly to one side does not.
inline bool CanvasRectsOverlap(const Rectf& a, const Rectf& b) {
    // A rectangle from x 0 with width 10 and one that starts at x 10 overlap, since 10 < 10 is
    // false. A NaN x compares false both ways, so it cannot separate the two on that axis.
    return !(a.x + a.width < b.x || b.x + b.width < a.x || a.y + a.height < b.y || b.y + b.height < a.y);
}

inline Rectf CanvasRectUnion(const Rectf& a, const Rectf& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return Rectf(x0, y0, x1 - x0, y1 - y0);
}

inline bool SameMaterialAndTexture(const CanvasDrawElement& a, const CanvasDrawElement& b) {
    return a.material == b.material && a.texture == b.texture;
}

// A mixed group never holds more than this many members; a run of one material may grow past it.
constexpr size_t kOverlapGroupMixedLimit = 8;

// The part of a group every depth query reads first, kept small and contiguous: most groups are
// ruled out by their key or their rectangle.
struct OverlapGroupHead {
    Rectf rect;
    // The highest maskIndex among the members. A depth query that hits the group answers with key
    // + 1, whichever member was hit.
    int32_t key = 0;
    int32_t firstMember = 0;
    int32_t memberStart = 0;  // into the shared member list
    int32_t memberCount = 0;
    // Set as soon as an element with another material or texture is considered for the group, even
    // if that element turns out not to be drawable and does not join.
    bool mixed = false;
};

struct OverlapGroups {
    std::vector<OverlapGroupHead> heads;
    std::vector<int32_t> members;  // each group's members are contiguous: only the last group grows

    void Open(int32_t index, const CanvasDrawElement& first) {
        OverlapGroupHead head;
        head.rect = first.canvasRect;
        head.key = first.maskIndex;
        head.firstMember = index;
        head.memberStart = int32_t(members.size());
        heads.push_back(head);
        AddToLast(index);
    }
    void AddToLast(int32_t index) {
        members.push_back(index);
        ++heads.back().memberCount;
    }
};

// Returns the key of the group if element t has to be drawn after it, or -1 if the group puts no
// bound on t. The tests run from cheap to dear: key, group rectangle, material, then the members
// one by one. The group rectangle is a union and may cover gaps, so only a hit on a member's own
// rectangle counts.
int32_t GroupDepthValue(const OverlapGroups& groups, const OverlapGroupHead& group, const CanvasDrawElement* elements,
                        int32_t t) {
    const CanvasDrawElement& element = elements[t];
    if (group.key > t) return -1;
    if (!CanvasRectsOverlap(element.canvasRect, group.rect)) return -1;
    // While a group holds a single material and texture, an element that shares them gets no bound
    // from it. The scan moves on to earlier groups, and the element can end up at the depth of
    // those members and in one batch with them.
    if (!group.mixed && group.firstMember != t && element.placeholder == 0 &&
        SameMaterialAndTexture(element, elements[group.firstMember]))
        return -1;
    const int32_t* member = &groups.members[size_t(group.memberStart)];
    for (int32_t i = 0; i < group.memberCount; ++i)
        if (CanvasRectsOverlap(elements[member[i]].canvasRect, element.canvasRect)) return group.key;
    return -1;
}

inline bool CanvasRectIsFinite(const Rectf& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.x + r.width) && std::isfinite(r.y + r.height);
}

// A uniform grid over the elements' rectangles that lists, per cell, the finished groups whose
// rectangle touches it. Two rectangles that overlap (touching included) share a cell, so the
// backward scan needs to visit only the groups of the cells an element covers, in descending
// order, plus those without a finite rectangle (placeholders). The answer is the plain scan's.
struct OverlapGrid {
    bool enabled = false;
    float minX = 0, minY = 0, inverseCellW = 1, inverseCellH = 1;
    int32_t side = 1;
    std::vector<std::vector<int32_t>> cells;
    std::vector<int32_t> everywhere;
    int32_t registered = 0;  // groups below this index are in the grid
    std::vector<int32_t> candidates;

    // Prepares the grid for one sort. The cells keep their storage between sorts, so they are
    // emptied first, also when the grid then stays off. A count of 0, which is how the caller
    // switches the index off, leaves the bounds inverted and the grid disabled.
    void Reset(const CanvasDrawElement* elements, int32_t count) {
        for (auto& cell : cells) cell.clear();
        everywhere.clear();
        registered = 0;
        float x0 = HUGE_VALF, y0 = HUGE_VALF, x1 = -HUGE_VALF, y1 = -HUGE_VALF;
        for (int32_t i = 0; i < count; ++i) {
            const Rectf& r = elements[i].canvasRect;
            if (!CanvasRectIsFinite(r)) continue;
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        }
        // Small lists scan faster than they index.
        enabled = count >= 32 && x0 <= x1 && y0 <= y1;
        if (!enabled) return;
        // Aims at about four elements per cell: 400 elements give sqrt(100) = 10, so a 10 by 10
        // grid. The upper clamp is reached at 16384 elements.
        side = std::clamp(int32_t(std::sqrt(float(count) / 4.0f)), 2, 64);
        cells.resize(size_t(side) * size_t(side));
        minX = x0;
        minY = y0;
        const float w = x1 - x0, h = y1 - y0;
        // An extent of zero, or one so small that the quotient overflows, gets the factor 0. All
        // positions then fall into cell 0 on that axis, which costs speed but loses no overlap.
        inverseCellW = w > 0.0f && std::isfinite(float(side) / w) ? float(side) / w : 0.0f;
        inverseCellH = h > 0.0f && std::isfinite(float(side) / h) ? float(side) / h : 0.0f;
    }
    // Positions outside the grid clamp to its border cells; the right edge of the bounds would
    // give cell number side and lands in side - 1. The mapping never decreases as x grows, which
    // is why two ranges that overlap in x also share a column.
    int32_t CellX(float x) const {
        float c = (x - minX) * inverseCellW;
        return c <= 0.0f ? 0 : (c >= float(side - 1) ? side - 1 : int32_t(c));
    }
    int32_t CellY(float y) const {
        float c = (y - minY) * inverseCellH;
        return c <= 0.0f ? 0 : (c >= float(side - 1) ? side - 1 : int32_t(c));
    }
    // Adds the groups from registered up to, but not including, upTo. Only finished groups may go
    // in, since a rectangle that still grew could later touch cells it was not listed in. Groups
    // are added in rising order, so each cell's list is sorted, and the single-cell path of
    // ElementDepth relies on that.
    void Register(const OverlapGroups& groups, int32_t upTo) {
        for (; registered < upTo; ++registered) {
            const Rectf& r = groups.heads[size_t(registered)].rect;
            if (!CanvasRectIsFinite(r)) {
                everywhere.push_back(registered);
                continue;
            }
            for (int32_t cy = CellY(r.y); cy <= CellY(r.y + r.height); ++cy)
                for (int32_t cx = CellX(r.x); cx <= CellX(r.x + r.width); ++cx)
                    cells[size_t(cy) * size_t(side) + size_t(cx)].push_back(registered);
        }
    }
};

// Returns -1 for an element that is not drawable, 0 if no visited group bounds it, and otherwise
// the key of the first group that does, plus 1. Groups are visited from the newest to the oldest
// and the first hit ends the search. The grid only narrows down which groups are visited; a
// disabled grid or a rectangle that is not finite takes the plain scan instead.
int32_t ElementDepth(const OverlapGroups& groups, OverlapGrid& grid, const CanvasDrawElement* elements, int32_t t) {
    if (!elements[t].IsDrawable()) return -1;
    int32_t start = int32_t(groups.heads.size()) - 1;
    if (start >= 0 && !groups.heads[size_t(start)].mixed) --start;
    const Rectf& rect = elements[t].canvasRect;
    if (!grid.enabled || !CanvasRectIsFinite(rect)) {
        for (int32_t g = start; g >= 0; --g) {
            int32_t value = GroupDepthValue(groups, groups.heads[size_t(g)], elements, t);
            if (value >= 0) return value + 1;
        }
        return 0;
    }
    // The groups before the last one are all in the grid; the last is looked at on its own.
    const int32_t last = int32_t(groups.heads.size()) - 1;
    // With no groups yet, last is -1, and the max turns that into an empty range.
    grid.Register(groups, std::max(last, 0));
    if (start == last && last >= 0) {
        int32_t value = GroupDepthValue(groups, groups.heads[size_t(last)], elements, t);
        if (value >= 0) return value + 1;
    }
    const int32_t cx0 = grid.CellX(rect.x), cx1 = grid.CellX(rect.x + rect.width);
    const int32_t cy0 = grid.CellY(rect.y), cy1 = grid.CellY(rect.y + rect.height);
    if (cx0 == cx1 && cy0 == cy1 && grid.everywhere.empty()) {
        // One cell: its list is already in registration order.
        const std::vector<int32_t>& cell = grid.cells[size_t(cy0) * size_t(grid.side) + size_t(cx0)];
        for (auto it = cell.rbegin(); it != cell.rend(); ++it) {
            if (*it >= last) continue;
            int32_t value = GroupDepthValue(groups, groups.heads[size_t(*it)], elements, t);
            if (value >= 0) return value + 1;
        }
        return 0;
    }
    std::vector<int32_t>& candidates = grid.candidates;
    candidates.assign(grid.everywhere.begin(), grid.everywhere.end());
    for (int32_t cy = cy0; cy <= cy1; ++cy)
        for (int32_t cx = cx0; cx <= cx1; ++cx) {
            const std::vector<int32_t>& cell = grid.cells[size_t(cy) * size_t(grid.side) + size_t(cx)];
            candidates.insert(candidates.end(), cell.begin(), cell.end());
        }
    // A group that touches several of the covered cells is collected once for each. Sorting in
    // descending order restores the newest-first visit and puts duplicates side by side: cells {0,
    // 3} and {3, 5} give 5, 3, 3, 0, and the second 3 is skipped by the comparison with previous.
    std::sort(candidates.begin(), candidates.end(), std::greater<int32_t>());
    int32_t previous = -1;
    for (int32_t g : candidates) {
        if (g == previous || g >= last) continue;
        previous = g;
        int32_t value = GroupDepthValue(groups, groups.heads[size_t(g)], elements, t);
        if (value >= 0) return value + 1;
    }
    return 0;
}

}  // namespace

int32_t SortElements(const CanvasDrawElement* elements, int32_t count, CanvasDrawElement* out) {
    return SortElementsWithIndex(elements, count, out, true);
}

// Walks the elements once, opens groups, gives each element a depth, then writes the drawable ones
// ordered by depth and, within a depth, by index. Take A at 0, B at 1 over it, and another A at 2
// apart from both: the depths are 0, 1, 0, the output is 0, 2, 1, and the two As become
// neighbours. If element 2 touched element 0 or 1, the group's key 1 would give it depth 2 and it
// would stay last. The array out must not overlap elements, which is still read while out is
// written.
int32_t SortElementsWithIndex(const CanvasDrawElement* elements, int32_t count, CanvasDrawElement* out, bool useIndex) {
    struct DepthPair {
        int32_t depth;
        int32_t index;
    };
    // Kept for the thread between calls, so a canvas that prepares again allocates nothing.
    static thread_local std::vector<DepthPair> t_Pairs;
    static thread_local OverlapGroups t_Groups;
    static thread_local OverlapGrid t_Grid;
    std::vector<DepthPair>& pairs = t_Pairs;
    OverlapGroups& groups = t_Groups;
    OverlapGrid& grid = t_Grid;
    // The grid, the pairs and the groups still hold the last sort's contents, so all of them are
    // emptied before the first depth query.
    grid.Reset(elements, useIndex ? count : 0);
    pairs.clear();
    groups.heads.clear();
    groups.members.clear();
    int32_t i = 0;
    while (i < count) {
        int32_t depth = ElementDepth(groups, grid, elements, i);
        pairs.push_back({depth, i});
        if (depth < 0) {
            ++i;
            continue;
        }
        const CanvasDrawElement& first = elements[i];
        groups.Open(i, first);
        if (first.placeholder != 0) {
            // Everything after a nested canvas overlaps it, and it takes no company.
            groups.heads.back().rect = Rectf(-1.7014117e38f, -1.7014117e38f, FLT_MAX, FLT_MAX);
            ++i;
            continue;
        }
        int32_t j = i + 1;
        for (; j < count; ++j) {
            OverlapGroupHead& growing = groups.heads.back();
            if (growing.mixed && size_t(growing.memberCount) == kOverlapGroupMixedLimit) break;
            const CanvasDrawElement& next = elements[j];
            if (!SameMaterialAndTexture(next, first) || next.placeholder != 0) {
                // Seven elements of one material can still take a different one as the eighth
                // member, and the limit test above then closes the group. With eight or more of
                // one material, a different element ends the group before it is marked mixed, and
                // the outer loop takes that element up again.
                if (size_t(growing.memberCount) > kOverlapGroupMixedLimit - 1) break;
                growing.mixed = true;
            }
            // The query comes after mixed is set, because ElementDepth looks into the last group
            // only when it is mixed. It comes before AddToLast, because an element that was
            // already a member would overlap itself and be bounded by its own group.
            int32_t nextDepth = ElementDepth(groups, grid, elements, j);
            pairs.push_back({nextDepth, j});
            // An element that is not drawable keeps its pair, with depth -1, but does not join the
            // group and does not end it.
            if (nextDepth < 0) continue;
            groups.AddToLast(j);
            OverlapGroupHead& target = groups.heads.back();
            target.key = std::max(target.key, next.maskIndex);
            target.rect = CanvasRectUnion(target.rect, next.canvasRect);
        }
        i = j;
    }
    // Pairs were made in index order and depths are small: a counting sort by depth keeps the
    // index order within each depth. Depth -1 (left out) is bucket 0.
    static thread_local std::vector<int32_t> t_DepthStarts;
    std::vector<int32_t>& starts = t_DepthStarts;
    int32_t maxDepth = -1;
    for (const DepthPair& pair : pairs) maxDepth = std::max(maxDepth, pair.depth);
    // Depth d is counted at d + 2, so after the running sum starts[d + 1] is the number of pairs
    // below depth d, which is where depth d begins. Depths 0, 1, 0, -1 give the sums 0, 1, 3, 4;
    // less the one dropped pair, depth 0 starts at position 0 and depth 1 at position 2. If all
    // pairs have depth -1 there are still two entries, so starts[1] exists.
    starts.assign(size_t(maxDepth + 3), 0);
    for (const DepthPair& pair : pairs) ++starts[size_t(pair.depth + 2)];
    for (size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    // Read before the loop below, which uses starts[1] as the moving cursor for depth 0.
    const int32_t dropped = starts[1];
    int32_t kept = 0;
    for (const DepthPair& pair : pairs) {
        if (pair.depth < 0) continue;
        const int32_t position = starts[size_t(pair.depth + 1)]++ - dropped;
        std::memcpy(static_cast<void*>(&out[position]), &elements[pair.index], sizeof(CanvasDrawElement));
        ++kept;
    }
    return kept;
}

// --- Batches ------------------------------------------------------------------------------------

void BuildBatches(const CanvasDrawElement* sorted, int32_t count, DynamicArray<CanvasBatch>& out) {
    out.clear();
    int32_t i = 0;
    while (i < count) {
        CanvasBatch batch;
        batch.firstElement = &sorted[i];
        if (sorted[i].placeholder != 0) {
            batch.real = 0;
            batch.elementCount = 1;
            out.push_back(batch);
            ++i;
            continue;
        }
        int32_t j = i;
        // Summed in 64 bits, so that a long run cannot wrap to a small or negative total and slip
        // past the vertex limit.
        int64_t sum = 0;
        while (j < count && sorted[j].placeholder == 0 && SameMaterialAndTexture(sorted[j], sorted[i])) {
            sum += sorted[j].vertexCount;
            ++j;
        }
        // A sum that does not fit is kept past the limit so the fill refuses it.
        batch.vertexSum = int32_t(std::min<int64_t>(sum, INT32_MAX));
        batch.elementCount = j - i;
        out.push_back(batch);
        i = j;
    }
}

// --- Meshes -------------------------------------------------------------------------------------

float CanvasGammaToLinear(float value) {
    if (value <= 0.04045f) return value / 12.92f;
    float x = value < 1.0f ? (value + 0.055f) / 1.055f : value;
    return std::pow(x, 2.4f);
}

namespace {

inline uint8_t CanvasColorToByte(float value) {
    float clamped = std::min(std::max(value, 0.0f), 1.0f);
    return uint8_t(clamped * 255.0f + 0.5f);
}

constexpr uint32_t kBatchedMeshChannels = 63;  // position, normal, colour, uv, uv2, tangent

// The batched mesh's vertex layout is the UI vertex's: each vertex is written as one record.
bool BatchedMeshHoldsUIVertices(const VertexData& data) {
    return data.GetChannelStride(kVertexChannelPosition) == sizeof(UIVertex) &&
           data.GetChannelOffset(kVertexChannelPosition) == offsetof(UIVertex, position) &&
           data.GetChannelOffset(kVertexChannelNormal) == offsetof(UIVertex, normal) &&
           data.GetChannelOffset(kVertexChannelColor) == offsetof(UIVertex, color) &&
           data.GetChannelOffset(kVertexChannelUV) == offsetof(UIVertex, uv0) &&
           data.GetChannelOffset(kVertexChannelUV2) == offsetof(UIVertex, uv1) &&
           data.GetChannelOffset(kVertexChannelTangent) == offsetof(UIVertex, tangent);
}

void ReleaseBatchedMeshGeometry(BatchedMesh& record) {
    if (Morva::Mesh* mesh = record.mesh.Get()) DestroySingleObject(mesh);
    record.mesh = PPtr<Morva::Mesh>();
}

// Creates the mesh whenever the link resolves to none, so the first build and a build after
// DestroyBatchedMeshes take the same path.
Morva::Mesh& EnsureBatchedMeshGeometry(BatchedMesh& record) {
    Morva::Mesh* mesh = record.mesh.Get();
    if (mesh == nullptr) {
        mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        mesh->SetHideFlags(kHideAndDontSave);
        mesh->SetName("BatchedMesh");
        record.mesh = PPtr<Morva::Mesh>(mesh);
    }
    return *mesh;
}

// The blocks were built with placement new in labelled memory by MakeMainTextureBlock, so they
// need an explicit destructor call and a free under the same label rather than delete. Null
// entries are normal: placeholders and batches without a texture have no block.
void FreePropertyBlocks(BatchedMesh& record) {
    for (MaterialPropertyBlock* block : record.propertyBlocks) {
        if (block == nullptr) continue;
        block->~MaterialPropertyBlock();
        FreeWithLabel(block, MemoryLabel::DynamicArray);
    }
    record.propertyBlocks.clear();
}

// Returns a new block that the caller owns, or null when the ID is 0, names no object, or names
// one that is not a texture.
MaterialPropertyBlock* MakeMainTextureBlock(int32_t textureInstanceID) {
    if (textureInstanceID == 0) return nullptr;
    Morva::Texture* texture = dynamic_object_cast<Morva::Texture>(FindObjectFromInstanceID(textureInstanceID));
    if (texture == nullptr) return nullptr;
    void* memory = AllocateLabeled(sizeof(MaterialPropertyBlock), alignof(MaterialPropertyBlock),
                                   MemoryLabel::DynamicArray, kAllocateOptionNone, __FILE__, __LINE__);
    MaterialPropertyBlock* block = new (memory) MaterialPropertyBlock();
    static FastPropertyName s_MainTex("_MainTex");
    block->AddPropertyTexture(s_MainTex.index, texture->GetDimension(), texture->GetTextureID());
    return block;
}

// Writes one element's vertices into the mesh, transformed into canvas space with its colours.
void WriteElementVertices(const CanvasDrawElement& element, float canvasAlphaQuantised, bool linear, UIVertex* out,
                          Vector3f& boxMin, Vector3f& boxMax) {
    float c[4] = {element.color[0], element.color[1], element.color[2], element.color[3]};
    if (linear)
        for (int k = 0; k < 3; ++k) c[k] = CanvasGammaToLinear(c[k]);
    // Alpha is not a gamma-coded value, so only the three colour components above are converted.
    // The three alpha sources are multiplied once per element instead of once per vertex.
    const float alphaFactor = element.alphaMultiplier * canvasAlphaQuantised * c[3];
    // White at full alpha in gamma space leaves the colour bytes as they are.
    const bool copyColor = !linear && c[0] == 1.0f && c[1] == 1.0f && c[2] == 1.0f && alphaFactor == 1.0f;
    const float* m = element.matrix.m_Data;
    // The length of the matrix's first column serves as its scale and is divided out of normals
    // and tangents. Under a uniform scale of 2 the factor is 0.5 and a unit normal stays a unit
    // normal. A column of almost no length uses the factor 1 to avoid dividing by zero.
    float columnLength = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    float inverseLength = columnLength > 1e-6f ? 1.0f / columnLength : 1.0f;
    // Joins the element factor with the step from byte to 0..1. A vertex alpha of 200 under an
    // alphaFactor of 0.5 becomes 200 * 0.5 / 255, which is written back as 100.
    const float scale[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, alphaFactor / 255.0f};
    for (int32_t v = 0; v < element.vertexCount; ++v) {
        const UIVertex& in = element.vertices[v];
        UIVertex& o = out[v];
        const float px = in.position[0], py = in.position[1], pz = in.position[2];
        o.position[0] = m[0] * px + m[4] * py + m[8] * pz + m[12];
        o.position[1] = m[1] * px + m[5] * py + m[9] * pz + m[13];
        o.position[2] = m[2] * px + m[6] * py + m[10] * pz + m[14];
        for (int k = 0; k < 3; ++k) {
            boxMin[k] = o.position[k] < boxMin[k] ? o.position[k] : boxMin[k];
            boxMax[k] = o.position[k] > boxMax[k] ? o.position[k] : boxMax[k];
        }
        const float nx = in.normal[0], ny = in.normal[1], nz = in.normal[2];
        // Normals and tangents are directions, so the translation in m[12] to m[14] is left out.
        // The fourth tangent component is not part of the direction and is copied as it is.
        o.normal[0] = (m[0] * nx + m[4] * ny + m[8] * nz) * inverseLength;
        o.normal[1] = (m[1] * nx + m[5] * ny + m[9] * nz) * inverseLength;
        o.normal[2] = (m[2] * nx + m[6] * ny + m[10] * nz) * inverseLength;
        const float tx = in.tangent[0], ty = in.tangent[1], tz = in.tangent[2];
        o.tangent[0] = (m[0] * tx + m[4] * ty + m[8] * tz) * inverseLength;
        o.tangent[1] = (m[1] * tx + m[5] * ty + m[9] * tz) * inverseLength;
        o.tangent[2] = (m[2] * tx + m[6] * ty + m[10] * tz) * inverseLength;
        o.tangent[3] = in.tangent[3];
        // Copies both UV sets in one go, which depends on uv1 directly following uv0 in UIVertex.
        std::memcpy(o.uv0, in.uv0, sizeof(o.uv0) + sizeof(o.uv1));
        if (copyColor) {
            o.color = in.color;
        } else if (!linear) {
            o.color.r = CanvasColorToByte(float(in.color.r) * scale[0]);
            o.color.g = CanvasColorToByte(float(in.color.g) * scale[1]);
            o.color.b = CanvasColorToByte(float(in.color.b) * scale[2]);
            o.color.a = CanvasColorToByte(float(in.color.a) * scale[3]);
        } else {
            // The vertex colour has to be converted before it is multiplied by the element colour,
            // which is already linear here, so the combined gamma factors in scale cannot be used.
            float rgba[4] = {in.color.r / 255.0f, in.color.g / 255.0f, in.color.b / 255.0f, in.color.a / 255.0f};
            for (int k = 0; k < 3; ++k) rgba[k] = CanvasGammaToLinear(rgba[k]);
            o.color.r = CanvasColorToByte(rgba[0] * c[0]);
            o.color.g = CanvasColorToByte(rgba[1] * c[1]);
            o.color.b = CanvasColorToByte(rgba[2] * c[2]);
            o.color.a = CanvasColorToByte(rgba[3] * alphaFactor);
        }
    }
}

// Frees the property blocks and empties the arrays; the meshes stay for the refill (a record left
// without batches has its mesh emptied afterwards).
void ResetBatchedMeshes(BatchedMeshMap& meshes) {
    for (auto& entry : meshes) {
        BatchedMesh& record = entry.second;
        FreePropertyBlocks(record);
        record.materials.clear();
        record.placeholderFlags.clear();
    }
}

// A mesh that is already empty is not cleared again.
void EmptyBatchedMesh(BatchedMesh& record) {
    Morva::Mesh* mesh = record.mesh.Get();
    if (mesh != nullptr && (mesh->GetVertexCount() != 0 || mesh->GetTotalIndexCount() != 0)) mesh->Clear(true);
}

}  // namespace

// Makes submesh k, materials[k], placeholderFlags[k] and propertyBlocks[k] all describe batch k.
// Placeholders therefore keep a submesh too, one without indices. Above the vertex limit the
// geometry is dropped and fillCount does not rise, but the per-batch arrays are still set.
void FillBatchedMesh(const CanvasBatch* batches, int32_t batchCount, BatchedMesh& record, float canvasAlpha) {
    int64_t sum = 0;
    for (int32_t k = 0; k < batchCount; ++k) sum += batches[k].vertexSum;
    Morva::Mesh& mesh = EnsureBatchedMeshGeometry(record);
    if (sum > kMaxCanvasMeshVertices) {
        ReportLogFormat(kLogModeError, "Canvas element contains more than %d vertices. This is not supported",
                        kMaxCanvasMeshVertices);
        EmptyBatchedMesh(record);  // no geometry from an earlier build stays under the new batches
    } else {
        const int32_t vertexTotal = int32_t(sum);
        // The render thread may still read the vertices of the last fill.
        mesh.WaitForRenderFence();
        mesh.ResizeVertices(uint32_t(vertexTotal), kBatchedMeshChannels, VertexData::SingleStreamLayout,
                            VertexData::FloatChannelLayout);
        mesh.UpdateColorOrder();
        VertexData& data = mesh.GetVertexData();
        UIVertex* vertices = reinterpret_cast<UIVertex*>(data.GetDataPtr());
        if (vertexTotal != 0 && (vertices == nullptr || !BatchedMeshHoldsUIVertices(data))) {
            ErrorStringObject("Canvas mesh could not take the UI vertex layout", mesh.GetInstanceID());
            // A null pointer switches off both loops below, so the submeshes are reserved without
            // indices and no vertex is written.
            vertices = nullptr;
        }
        // Quantised to what a byte of alpha can hold.
        const float a = float(uint32_t(std::floor(canvasAlpha * 255.0f + 0.5f)) & 0xFFu) / 255.0f;
        const bool linear = GetActiveColorSpace() == 1;
        // Whole quads only, so no index leaves its batch's own vertices.
        std::vector<uint32_t> indexCounts(size_t(batchCount), 0);
        for (int32_t k = 0; k < batchCount && vertices != nullptr; ++k) {
            const CanvasBatch& batch = batches[k];
            uint32_t written = 0;
            for (int32_t e = 0; batch.real != 0 && e < batch.elementCount; ++e)
                if (batch.firstElement[e].vertexCount > 0 && batch.firstElement[e].vertices != nullptr)
                    written += uint32_t(batch.firstElement[e].vertexCount);
            // Quads are counted over the joined vertices of the batch, not per element: 10
            // vertices give 2 quads and 12 indices, and the last two stay unused. Elements
            // therefore need vertex counts that are multiples of four for their quads to line up.
            indexCounts[size_t(k)] = written / 4 * 6;
        }
        mesh.ReserveSubMeshTriangles(indexCounts.data(), uint32_t(batchCount));
        MinMaxAABB meshBox;
        uint32_t vertexCursor = 0;
        for (int32_t k = 0; k < batchCount && vertices != nullptr; ++k) {
            const CanvasBatch& batch = batches[k];
            // The cursor runs on through all batches of the mesh, so this is the base that the
            // batch's indices start from.
            const uint32_t firstVertex = vertexCursor;
            MinMaxAABB box;
            if (batch.real != 0) {
                for (int32_t e = 0; e < batch.elementCount; ++e) {
                    const CanvasDrawElement& element = batch.firstElement[e];
                    if (element.vertexCount <= 0 || element.vertices == nullptr) continue;
                    WriteElementVertices(element, a, linear, &vertices[vertexCursor], box.m_Min, box.m_Max);
                    vertexCursor += uint32_t(element.vertexCount);
                }
            }
            const uint32_t quads = indexCounts[size_t(k)] / 6;
            if (uint16_t* idx = quads != 0 ? mesh.GetSubMeshBuffer16(uint32_t(k)) : nullptr) {
                for (uint32_t q = 0; q < quads; ++q, idx += 6) {
                    // The limit of 65535 vertices per mesh keeps these values within 16 bits. In a
                    // batch that starts at vertex 8, the second quad starts at 12 and gets the
                    // indices 12, 13, 14 and 14, 15, 12.
                    const uint16_t v = uint16_t(firstVertex + q * 4);
                    idx[0] = v;
                    idx[1] = uint16_t(v + 1);
                    idx[2] = uint16_t(v + 2);
                    idx[3] = uint16_t(v + 2);
                    idx[4] = uint16_t(v + 3);
                    idx[5] = v;
                }
            }
            mesh.RecalculateSubMeshVertexRange(uint32_t(k));
            // A batch without vertices has a zero box.
            mesh.GetSubMesh(uint32_t(k)).localAABB =
                box.IsEmpty() ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)) : box.ToAABB();
            if (!box.IsEmpty()) meshBox.Encapsulate(box);
        }
        mesh.SetBounds(meshBox.IsEmpty() ? AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)) : meshBox.ToAABB());
        mesh.SetChannelsDirty(kBatchedMeshChannels, true);
        ++record.fillCount;
    }
    record.materials.resize(size_t(batchCount));
    record.placeholderFlags.resize(size_t(batchCount));
    // The old blocks are freed before the array is resized, because overwriting the pointers below
    // would lose them.
    FreePropertyBlocks(record);
    record.propertyBlocks.resize(size_t(batchCount));
    for (int32_t k = 0; k < batchCount; ++k) {
        const CanvasBatch& batch = batches[k];
        record.materials[size_t(k)] = batch.real != 0 ? batch.firstElement->material : 0;
        record.placeholderFlags[size_t(k)] = uint8_t(1 - batch.real);
        record.propertyBlocks[size_t(k)] =
            batch.real != 0 ? MakeMainTextureBlock(batch.firstElement->texture) : nullptr;
    }
}

void DestroyBatchedMeshes(BatchedMeshMap& meshes) {
    for (auto& entry : meshes) {
        BatchedMesh& record = entry.second;
        ReleaseBatchedMeshGeometry(record);
        FreePropertyBlocks(record);
        record.materials.clear();
        record.placeholderFlags.clear();
    }
}

// Placeholders are included, since they have an entry in materials like the other batches.
int32_t CountBatches(const BatchedMeshMap& meshes) {
    int32_t total = 0;
    for (const auto& entry : meshes) total += entry.second.BatchCount();
    return total;
}

// Sorts, batches and then cuts the batches into runs that fit one mesh each; record n gets run n.
// The scratch copy is shared by all builds on a thread, so the batches that point into it are used
// only within this call.
void BuildBatchedMeshes(const CanvasDrawElement* elements, int32_t count, BatchedMeshMap& meshes, float canvasAlpha) {
    ResetBatchedMeshes(meshes);
    // The sorted copy lives in storage kept for the thread (the sort runs on the main thread only,
    // but a test or tool thread gets its own); elements are plain records copied by bytes.
    static thread_local std::vector<unsigned char> t_ScratchBytes;
    const size_t bytes = sizeof(CanvasDrawElement) * size_t(std::max(count, 0));
    // The extra alignment bytes leave room for std::align to move the start forward, and keep the
    // pointer valid when there are no elements.
    if (t_ScratchBytes.size() < bytes + alignof(CanvasDrawElement))
        t_ScratchBytes.resize(bytes + alignof(CanvasDrawElement));
    void* raw = t_ScratchBytes.data();
    size_t space = t_ScratchBytes.size();
    auto* scratch = static_cast<CanvasDrawElement*>(std::align(alignof(CanvasDrawElement), bytes, raw, space));
    int32_t kept = count > 0 ? SortElements(elements, count, scratch) : 0;
    DynamicArray<CanvasBatch> batches(MemoryLabel::DynamicArray);
    BuildBatches(scratch, kept, batches);

    int32_t meshIndex = 0;
    int32_t runStart = 0;
    int64_t runningSum = 0;
    const int32_t batchCount = int32_t(batches.size());
    for (int32_t k = 0; k < batchCount; ++k) {
        int64_t next = runningSum + batches[size_t(k)].vertexSum;
        // Batches are not split. Sums of 40000, 20000 and 10000 would reach 70000, so the third
        // batch opens the next mesh. Without k > runStart, a batch that is too large by itself
        // would first flush an empty run; as it is, it goes alone into a record, where
        // FillBatchedMesh refuses it.
        if (next > kMaxCanvasMeshVertices && k > runStart) {
            FillBatchedMesh(&batches[size_t(runStart)], k - runStart, meshes[meshIndex], canvasAlpha);
            ++meshIndex;
            runStart = k;
            runningSum = batches[size_t(k)].vertexSum;
        } else {
            runningSum = next;
        }
    }
    // The map lookup creates the record if it is new, so record 0 exists even for a canvas without
    // batches, and the line after the last fill gives it a mesh.
    BatchedMesh& last = meshes[meshIndex];
    if (batchCount > runStart) FillBatchedMesh(&batches[size_t(runStart)], batchCount - runStart, last, canvasAlpha);
    EnsureBatchedMeshGeometry(meshes[0]);
    // Records left over from a build that needed more meshes lost their batches in
    // ResetBatchedMeshes. Their meshes are emptied but kept for reuse. This has to follow the
    // fills, which set the batch counts again.
    for (auto& entry : meshes)
        if (entry.second.BatchCount() == 0) EmptyBatchedMesh(entry.second);
}

// The pointer leads into the mesh's own storage, so it must not be kept across the next fill,
// which resizes and rewrites it.
const UIVertex* GetBatchedMeshVertices(const Morva::Mesh& mesh) {
    const VertexData& data = mesh.GetVertexData();
    if (data.GetDataPtr() == nullptr || !BatchedMeshHoldsUIVertices(data)) return nullptr;
    return reinterpret_cast<const UIVertex*>(data.GetDataPtr());
}

}  // namespace UI
