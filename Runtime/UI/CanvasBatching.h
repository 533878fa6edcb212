#pragma once
// The draw records of one canvas and the steps that turn them into batched geometry: the element
// list in hierarchy order, the overlap sort (elements that share a material and texture become
// neighbours without changing what covers what), the grouping into batches, the cut into meshes
// under the 16-bit index limit and the mesh fill with its colour conversion. Main thread only.

#include <cmath>
#include <cstdint>
#include <map>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/UI/UIVertex.h"

class MaterialPropertyBlock;
namespace Morva {
class Mesh;
}

namespace UI {

class CanvasDrawList;

// A renderer's link to the element that draws it; unlinked: no owner and all indices -1.
struct CanvasDrawSlot {
    CanvasDrawList* owner = nullptr;
    int32_t elementIndex = -1;
    int32_t slotIndex = -1;
    int32_t absoluteDepth = -1;  // draw order across the canvas tree
    bool IsLinked() const { return owner != nullptr; }
    void Reset() {
        owner = nullptr;
        elementIndex = slotIndex = absoluteDepth = -1;
    }
};

enum CanvasElementKind : int32_t { kCanvasElementNormal = 0, kCanvasElementMask = 1, kCanvasElementUnmask = 2 };

// One drawable element, copied by value during the sort.
struct CanvasDrawElement {
    int32_t material = 0;   // instance ID, 0 = none
    int32_t texture = 0;    // instance ID bound as "_MainTex", 0 = none
    int32_t maskIndex = 0;  // own index; for an unmask element its mask's index
    Matrix4x4f matrix;      // element space to canvas space
    Vector3f boundsMin{HUGE_VALF, HUGE_VALF, HUGE_VALF};
    Vector3f boundsMax{-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};
    Rectf canvasRect;  // the local bounds under the matrix, in canvas space
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float alphaMultiplier = 1.0f;
    const UIVertex* vertices = nullptr;  // the renderer's array, not owned
    int32_t vertexCount = 0;
    int32_t kind = kCanvasElementNormal;
    uint8_t placeholder = 0;  // stands for a nested canvas

    bool IsDrawable() const { return placeholder != 0 || (vertexCount != 0 && material != 0); }
};

// The list every canvas keeps: its slots in link order and its elements in hierarchy order.
class CanvasDrawList {
  public:
    CanvasDrawList() = default;
    CanvasDrawList(const CanvasDrawList&) = delete;
    CanvasDrawList& operator=(const CanvasDrawList&) = delete;
    ~CanvasDrawList() { Clear(); }

    // Resets every slot that still names this list, then empties slots and elements.
    void Clear();
    // Appends a new element and links the slot to it.
    void LinkSlot(CanvasDrawSlot& slot);
    // Appends an element without a slot (a nested canvas's placeholder).
    CanvasDrawElement& AppendElement();
    // Clears the slot's entry, resets the slot and sets both rebuild flags.
    void UnlinkSlot(CanvasDrawSlot& slot);
    void SetAllDirty() { rebuildBatches = rebuildElementList = 1; }

    Matrix4x4f worldToLocal;
    DynamicArray<CanvasDrawSlot*> slots{MemoryLabel::DynamicArray};
    DynamicArray<CanvasDrawElement> elements{MemoryLabel::DynamicArray};
    uint8_t rebuildBatches = 1;
    uint8_t rebuildElementList = 1;
};

struct CanvasBatch {
    int32_t vertexSum = 0;
    const CanvasDrawElement* firstElement = nullptr;
    int32_t elementCount = 0;
    uint8_t real = 1;  // 0 for a nested canvas's placeholder
};

// One mesh of a canvas and what each of its batches draws with. The mesh is an engine mesh made from
// code on first need and kept ("BatchedMesh", hidden and never saved); its submeshes are the batches,
// its vertices UI vertices in canvas space (all six channels in the default interleaved layout).
struct BatchedMesh {
    DynamicArray<int32_t> materials{MemoryLabel::DynamicArray};
    DynamicArray<MaterialPropertyBlock*> propertyBlocks{MemoryLabel::DynamicArray};
    PPtr<Morva::Mesh> mesh;
    DynamicArray<uint8_t> placeholderFlags{MemoryLabel::DynamicArray};
    int32_t fillCount = 0;  // how often the mesh was filled (a refused fill leaves it as it was)
    int32_t BatchCount() const { return int32_t(materials.size()); }
};
typedef std::map<int32_t, BatchedMesh> BatchedMeshMap;

// The largest vertex count one mesh may hold (16-bit indices).
constexpr int32_t kMaxCanvasMeshVertices = 65535;

// The overlap sort: writes the kept elements (drawable ones) into out in draw order and returns
// their number. out holds at least count elements.
int32_t SortElements(const CanvasDrawElement* elements, int32_t count, CanvasDrawElement* out);
// The same with the spatial index of the overlap groups switched on or off (the order is the same;
// tests compare the two).
int32_t SortElementsWithIndex(const CanvasDrawElement* elements, int32_t count, CanvasDrawElement* out, bool useIndex);
// Runs of the sorted elements with one material and texture; a placeholder is a batch of its own.
void BuildBatches(const CanvasDrawElement* sorted, int32_t count, DynamicArray<CanvasBatch>& out);
// Sorts, batches and fills the canvas's meshes (record 0 always exists afterwards).
void BuildBatchedMeshes(const CanvasDrawElement* elements, int32_t count, BatchedMeshMap& meshes, float canvasAlpha);
// Fills one record from its batches; a vertex sum above the limit is reported and leaves the
// geometry untouched, while the materials and property blocks are still set.
void FillBatchedMesh(const CanvasBatch* batches, int32_t batchCount, BatchedMesh& record, float canvasAlpha);
// Frees every record's geometry and property blocks and empties its arrays; the entries stay.
void DestroyBatchedMeshes(BatchedMeshMap& meshes);
// The sum of the batch counts of all records.
int32_t CountBatches(const BatchedMeshMap& meshes);

// Gamma to linear for one colour component, as the canvas converts vertex and element colours.
float CanvasGammaToLinear(float value);

// The vertices of a batched mesh as UI vertices, or null when it holds none.
const UIVertex* GetBatchedMeshVertices(const Morva::Mesh& mesh);

}  // namespace UI
