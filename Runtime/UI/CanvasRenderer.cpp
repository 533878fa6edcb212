/*
 * Keeps one UI graphic's vertices, colour, material and texture, and carries their changes into
 * the draw elements of its canvas. A setter stores the value, sets dirty bits and puts the
 * renderer in the canvas manager's dirty set; SyncElements later copies each marked field into the
 * elements of the main and unmask slots. Changes to the parent, sibling order or mask state flag
 * the draw list for a new element list, and RegisterWithCanvas links a slot again and marks the
 * fields for copying. Elements only borrow the vertex array, so every free goes through
 * FreeVertices, which updates them at once.
 */
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasServices.h"

namespace UI {

namespace {

void CanvasRendererTransformChangedHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<CanvasRenderer*>(receiver)->OnTransformChanged(uint32_t(data.data.intValue));
}

void CanvasRendererGroupChangedHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<CanvasRenderer*>(receiver)->OnCanvasGroupChanged();
}

// The box of the eight corners of a local box under a matrix, as a rectangle in x and y.
Rectf TransformedBoundsRect(const Matrix4x4f& m, const Vector3f& min, const Vector3f& max) {
    // A box with min above max is empty. The bounds step in CopyInto leaves one when there are no
    // vertices, and its infinities must not go through the matrix.
    if (min.x > max.x || min.y > max.y || min.z > max.z) return Rectf();
    float x0 = HUGE_VALF, y0 = HUGE_VALF, x1 = -HUGE_VALF, y1 = -HUGE_VALF;
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number pick max or min for x, y and z: corner 5 is binary
        // 101, so max.x, min.y, max.z. Under a rotation any of the eight can be the outermost.
        Vector3f p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
        Vector3f q = m.MultiplyPoint3(p);
        x0 = q.x < x0 ? q.x : x0;
        y0 = q.y < y0 ? q.y : y0;
        x1 = q.x > x1 ? q.x : x1;
        y1 = q.y > y1 ? q.y : y1;
    }
    return Rectf(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// The mask copy adds one stencil bit to those in use. With stencil 3, n + 1 is 4: the read mask is
// 3, the write mask 4 and the reference 4 | 3 = 7. With stencil 0 they are 0, 1 and 1. The sum is
// a single new bit only when stencil is one less than a power of two.
StencilMaterialSettings ComputeMaskMaterialSettings(bool hasStencilOp, bool hasReadMask, bool hasWriteMask,
                                                    bool hasStencil, float stencil) {
    StencilMaterialSettings s;
    const int n = int(stencil);
    if (hasStencilOp) {
        s.setStencilOp = true;
        s.stencilOp = 2.0f;
    }
    if (hasReadMask && hasStencil) {
        s.setReadMask = true;
        s.readMask = stencil;
    }
    if (hasWriteMask && hasStencil) {
        s.setWriteMask = true;
        s.writeMask = float(n + 1);
    }
    if (hasStencil) {
        s.setStencil = true;
        s.stencil = float((n + 1) | n);
    }
    return s;
}

// The unmask copy writes the same bit as the mask copy but also reads it: with stencil 3 the read
// mask is 7, the write mask 4 and the reference 7. The operation and colour mask are set whether
// or not the material has those properties.
StencilMaterialSettings ComputeUnmaskMaterialSettings(bool hasReadMask, bool hasWriteMask, bool hasStencil,
                                                      float stencil) {
    StencilMaterialSettings s;
    const int n = int(stencil);
    s.setStencilOp = true;
    s.stencilOp = 1.0f;
    s.setColorMask = true;
    s.colorMask = 0.0f;
    if (hasReadMask && hasStencil) {
        s.setReadMask = true;
        s.readMask = float((n + 1) | n);
    }
    if (hasWriteMask && hasStencil) {
        s.setWriteMask = true;
        s.writeMask = float(n + 1);
    }
    if (hasStencil) {
        s.setStencil = true;
        s.stencil = float((n + 1) | n);
    }
    return s;
}

void MarkElementListDirtyUpward(Canvas* canvas) {
    if (canvas == nullptr) return;
    canvas->GetDrawList().rebuildElementList = 1;
    for (Canvas* parent = canvas->GetParentCanvas(); parent != nullptr; parent = parent->GetParentCanvas()) {
        parent->GetDrawList().rebuildElementList = 1;
        if (!parent->GetDrawList().elements.empty()) break;
    }
}

MORVA_IMPLEMENT_OBJECT_CLASS(CanvasRenderer)

CanvasRenderer::CanvasRenderer(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_Color{1.0f, 1.0f, 1.0f, 1.0f},
      m_Vertices(nullptr),
      m_VertexCount(0),
      m_Material(0),
      m_MaskMaterial(0),
      m_UnmaskMaterial(0),
      m_Texture(0),
      m_DirtyBits(0),
      m_IsMask(0),
      m_CanvasID(0),
      m_MovedWithCanvas(0) {}

// The slots are members of this object, so they leave their lists before their memory goes. The
// two stencil copies are owned here and destroyed; m_Material and m_Texture are only IDs and are
// left alone.
CanvasRenderer::~CanvasRenderer() {
    if (m_MainSlot.owner != nullptr) m_MainSlot.owner->UnlinkSlot(m_MainSlot);
    if (m_UnmaskSlot.owner != nullptr) m_UnmaskSlot.owner->UnlinkSlot(m_UnmaskSlot);
    FreeVertices();
    DestroyStencilMaterials();
    // The renderer may sit in the set of a canvas it left without a parent change; leave them all.
    GetCanvasManager().RemoveDirtyRenderer(nullptr, this);
}

void CanvasRenderer::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &CanvasRendererTransformChangedHandler,
                                              kMessageIntParameter);
    Morva::GameObject::RegisterMessageHandler(kClassID, kOnCanvasGroupChanged, &CanvasRendererGroupChangedHandler,
                                              kMessageNoParameter);
}

// Only the base class's data is stored. Vertices, colour, material and mask state are not, so they
// have to be set again after a load.
template <class TransferFunction>
void CanvasRenderer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(CanvasRenderer)

Morva::Transform* CanvasRenderer::GetTransformPtr() const {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

Canvas* CanvasRenderer::GetCanvas() const {
    if (m_CanvasID == 0) return nullptr;
    return dynamic_object_cast<Canvas>(FindObjectFromInstanceID(m_CanvasID));
}

void CanvasRenderer::SetCanvasInternal(Canvas* canvas) { m_CanvasID = canvas != nullptr ? canvas->GetInstanceID() : 0; }

// The bits gather until SyncElements clears them, so several changes before one sync cost one copy
// per field and slot.
void CanvasRenderer::MarkDirty(uint16_t bits) {
    m_DirtyBits = uint16_t(m_DirtyBits | bits);
    GetCanvasManager().AddDirtyRenderer(GetCanvas(), this);
}

void CanvasRenderer::FreeVertices() {
    if (m_Vertices != nullptr) FreeWithLabel(m_Vertices, GetMemoryLabel());
    m_Vertices = nullptr;
    m_VertexCount = 0;
    RefreshElementVertexPointers();
}

// The elements borrow the vertex array. When it is freed or replaced they follow at once: the
// copy that would do it waits while the game object is inactive, and a batch rebuilt meanwhile
// (another renderer changed) would read the freed array.
void CanvasRenderer::RefreshElementVertexPointers() {
    for (CanvasDrawSlot* slot : {&m_MainSlot, &m_UnmaskSlot}) {
        if (!slot->IsLinked() || slot->elementIndex < 0 || size_t(slot->elementIndex) >= slot->owner->elements.size())
            continue;
        CanvasDrawElement& element = slot->owner->elements[size_t(slot->elementIndex)];
        element.vertices = m_Vertices;
        element.vertexCount = m_VertexCount;
        slot->owner->rebuildBatches = 1;
    }
}

bool CanvasRenderer::SetVertices(const UIVertex* vertices, int64_t count) {
    if (count < 0) count = 0;
    // The byte size is worked out in 64 bits: a count that cannot be allocated is refused whole.
    const uint64_t bytes = uint64_t(count) * sizeof(UIVertex);
    if (count > int64_t(std::numeric_limits<int32_t>::max()) || bytes / sizeof(UIVertex) != uint64_t(count)) {
        ReportLogFormat(kLogModeError, "CanvasRenderer vertex count %lld is too large", static_cast<long long>(count));
        return false;
    }
    if (count > 0 && vertices == nullptr) return false;
    // With an equal count the array is reused and the elements' pointers stay valid. Otherwise the
    // old array is freed before the new one is allocated: if that fails, the renderer is left with
    // no vertices, and the input must not be the renderer's own array.
    if (int32_t(count) != m_VertexCount) {
        FreeVertices();
        if (count > 0) {
            m_Vertices = static_cast<UIVertex*>(
                AllocateLabeled(size_t(bytes), 16, GetMemoryLabel(), kAllocateOptionNone, __FILE__, __LINE__));
            if (m_Vertices == nullptr) return false;
        }
        m_VertexCount = int32_t(count);
        RefreshElementVertexPointers();
    }
    if (count > 0) std::memcpy(m_Vertices, vertices, size_t(bytes));
    MarkDirty(kDirtyNeedsBatchRebuild | kDirtyVertices | kDirtyLocalBounds | kDirtyCanvasRect);
    return true;
}

void CanvasRenderer::SetColor(const float color[4]) {
    if (std::memcmp(color, m_Color, sizeof(m_Color)) != 0) std::memcpy(m_Color, color, sizeof(m_Color));
    MarkDirty(kDirtyNeedsBatchRebuild | kDirtyColor);
}

void CanvasRenderer::GetColor(float color[4]) const { std::memcpy(color, m_Color, sizeof(m_Color)); }

void CanvasRenderer::SetMaterial(int32_t material, int32_t texture) {
    bool materialChanged = material != m_Material;
    bool textureChanged = texture != m_Texture;
    m_Material = material;
    m_Texture = texture;
    if (materialChanged) {
        // The stencil copies are made from m_Material, which already holds the new ID. The old
        // copies go first because CreateStencilMaterials overwrites their IDs without destroying
        // them. A change of texture alone keeps them.
        DestroyStencilMaterials();
        if (m_IsMask != 0) CreateStencilMaterials();
    }
    if (materialChanged || textureChanged) MarkDirty(kDirtyNeedsBatchRebuild | kDirtyMaterial);
}

void CanvasRenderer::SetIsMask(bool isMask) {
    if ((m_IsMask != 0) == isMask) return;
    m_IsMask = isMask ? 1 : 0;
    if (isMask)
        CreateStencilMaterials();
    else
        DestroyStencilMaterials();
    // The sibling-order bit makes a linked renderer ask for a new element list. The bits marked
    // below do not include the element's kind; that is refreshed when RegisterWithCanvas marks the
    // fields again.
    OnTransformChanged(kSiblingOrderChanged);
    MarkDirty(kDirtyNeedsBatchRebuild | kDirtyMaterial);
}

// The mask state and the slots are kept. With m_Material at 0 a mask gets no new stencil copies,
// so both of their IDs stay 0.
void CanvasRenderer::Clear() {
    FreeVertices();
    m_Color[0] = m_Color[1] = m_Color[2] = m_Color[3] = 1.0f;
    if (m_Material != 0) {
        DestroyStencilMaterials();
        m_Material = 0;
        if (m_IsMask != 0) CreateStencilMaterials();
    }
    m_Texture = 0;
    // kDirtyApplyWhileInactive lets the next sync run on an inactive game object; without it the
    // elements would keep the old colour and material until activation.
    MarkDirty(kDirtyNeedsBatchRebuild | kDirtyApplyWhileInactive | kDirtyColor | kDirtyVertices | kDirtyMaterial |
              kDirtyLocalBounds | kDirtyCanvasRect);
}

// Expects both copy IDs to be 0. Without a material, installed services or a valid material ID
// they stay 0, and mask and unmask elements then get material 0.
void CanvasRenderer::CreateStencilMaterials() {
    if (m_Material == 0) return;
    const CanvasMaterialServices* services = GetCanvasMaterialServices();
    if (services == nullptr || !services->isMaterial(m_Material)) return;
    const bool hasStencil = services->hasProperty(m_Material, "_Stencil");
    const bool hasOp = services->hasProperty(m_Material, "_StencilOp");
    const bool hasRead = services->hasProperty(m_Material, "_StencilReadMask");
    const bool hasWrite = services->hasProperty(m_Material, "_StencilWriteMask");
    const float stencil = services->getFloat(m_Material, "_Stencil");
    auto apply = [services](int32_t material, const StencilMaterialSettings& s) {
        if (s.setStencilOp) services->setFloat(material, "_StencilOp", s.stencilOp);
        if (s.setColorMask) services->setFloat(material, "_ColorMask", s.colorMask);
        if (s.setReadMask) services->setFloat(material, "_StencilReadMask", s.readMask);
        if (s.setWriteMask) services->setFloat(material, "_StencilWriteMask", s.writeMask);
        if (s.setStencil) services->setFloat(material, "_Stencil", s.stencil);
    };
    m_MaskMaterial = services->createMaterialFromMaterial(m_Material, kHideAndDontSave);
    if (m_MaskMaterial != 0)
        apply(m_MaskMaterial, ComputeMaskMaterialSettings(hasOp, hasRead, hasWrite, hasStencil, stencil));
    m_UnmaskMaterial = services->createMaterialFromMaterial(m_Material, kHideAndDontSave);
    if (m_UnmaskMaterial != 0)
        apply(m_UnmaskMaterial, ComputeUnmaskMaterialSettings(hasRead, hasWrite, hasStencil, stencil));
}

void CanvasRenderer::DestroyStencilMaterials() {
    const CanvasMaterialServices* services = GetCanvasMaterialServices();
    if (services != nullptr) {
        if (m_MaskMaterial != 0 && services->isMaterial(m_MaskMaterial)) services->destroyMaterial(m_MaskMaterial);
        if (m_UnmaskMaterial != 0 && services->isMaterial(m_UnmaskMaterial))
            services->destroyMaterial(m_UnmaskMaterial);
    }
    m_MaskMaterial = 0;
    m_UnmaskMaterial = 0;
}

// The canvas is looked up afresh, and the renderer leaves the previous canvas's dirty set before
// the stored ID changes. If the canvas found is not owner, no slot is linked but the new ID is
// still kept.
Canvas* CanvasRenderer::RegisterWithCanvas(Canvas* owner, bool unmaskSlot) {
    Canvas* canvas = FindCanvasInParents(GetTransformPtr());
    Canvas* previous = GetCanvas();
    if (canvas != previous && previous != nullptr) GetCanvasManager().RemoveDirtyRenderer(previous, this);
    SetCanvasInternal(canvas);
    if (canvas != owner || owner == nullptr) return canvas;
    CanvasDrawSlot& slot = unmaskSlot ? m_UnmaskSlot : m_MainSlot;
    owner->GetDrawList().LinkSlot(slot);
    // 0x5FF is every dirty bit except kDirtyApplyWhileInactive (0x200). The slot's element may
    // hold none of this renderer's values yet, so all nine fields are copied and the batches
    // rebuilt.
    m_DirtyBits = uint16_t(m_DirtyBits | 0x5FF);
    GetCanvasManager().AddDirtyRenderer(GetCanvas(), this);
    return canvas;
}

// The slot must be linked, since its owner is used without a check. A slot whose index matches no
// element is skipped.
void CanvasRenderer::CopyInto(CanvasDrawSlot& slot, uint16_t bit) {
    CanvasDrawList& list = *slot.owner;
    if (slot.elementIndex < 0 || size_t(slot.elementIndex) >= list.elements.size()) return;
    CanvasDrawElement& element = list.elements[size_t(slot.elementIndex)];
    const bool isUnmask = &slot == &m_UnmaskSlot;
    switch (bit) {
        case kDirtyMaskIndex:
            // Both elements of a mask carry the main element's index: with main at 4 and unmask at
            // 9, both get 4. Without a linked main slot the unmask element gets -1.
            element.maskIndex = !isUnmask ? slot.elementIndex : (m_MainSlot.IsLinked() ? m_MainSlot.elementIndex : -1);
            break;
        case kDirtyMatrix: {
            Morva::Transform* transform = GetTransformPtr();
            Matrix4x4f localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f();
            element.matrix = list.worldToLocal * localToWorld;
            break;
        }
        case kDirtyVertices:
            element.vertices = m_Vertices;
            element.vertexCount = m_VertexCount;
            break;
        case kDirtyLocalBounds: {
            Vector3f lo(HUGE_VALF, HUGE_VALF, HUGE_VALF), hi(-HUGE_VALF, -HUGE_VALF, -HUGE_VALF);
            for (int32_t v = 0; v < m_VertexCount; ++v) {
                const float* p = m_Vertices[v].position;
                for (int k = 0; k < 3; ++k) {
                    lo[k] = p[k] < lo[k] ? p[k] : lo[k];
                    hi[k] = p[k] > hi[k] ? p[k] : hi[k];
                }
            }
            element.boundsMin = lo;
            element.boundsMax = hi;
            break;
        }
        case kDirtyCanvasRect:
            // Works from the matrix and bounds stored in the element, so a plain move gets its new
            // rectangle without reading the vertices again.
            element.canvasRect = TransformedBoundsRect(element.matrix, element.boundsMin, element.boundsMax);
            break;
        case kDirtyKind:
            element.kind =
                isUnmask ? kCanvasElementUnmask : (m_IsMask != 0 ? kCanvasElementMask : kCanvasElementNormal);
            break;
        case kDirtyColor:
            std::memcpy(element.color, m_Color, sizeof(m_Color));
            break;
        case kDirtyAlphaMultiplier: {
            Morva::Transform* stop = nullptr;
            Canvas* canvas = GetCanvas();
            if (canvas != nullptr && canvas->GetGameObjectPtr() != nullptr)
                stop = canvas->GetGameObjectPtr()->GetTransform();
            element.alphaMultiplier = GetGroupAlpha(GetTransformPtr(), stop, 1.0f);
            break;
        }
        case kDirtyMaterial:
            element.material = element.kind == kCanvasElementMask     ? m_MaskMaterial
                               : element.kind == kCanvasElementUnmask ? m_UnmaskMaterial
                                                                      : m_Material;
            element.texture = m_Texture;
            break;
        default:
            break;
    }
    // A move rebuilds batches only when marked to. The ancestor shortcut in OnTransformChanged
    // sets 0x003 and leaves them alone; the ordinary path sets 0x403 and rebuilds them. A change
    // to one of the other fields rebuilds them in either case.
    const bool positional = bit == kDirtyMatrix || bit == kDirtyCanvasRect;
    if (!positional || (m_DirtyBits & kDirtyNeedsBatchRebuild) != 0) list.rebuildBatches = 1;
}

// An early return keeps the bits, so the changes are still there for a later sync, once a slot is
// linked or the game object is active.
void CanvasRenderer::SyncElements() {
    if (m_DirtyBits == 0 || (!m_MainSlot.IsLinked() && !m_UnmaskSlot.IsLinked())) return;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if ((gameObject == nullptr || !gameObject->IsActiveInHierarchy()) && (m_DirtyBits & kDirtyApplyWhileInactive) == 0)
        return;
    // The order matters: the matrix and local bounds come before the canvas rectangle made from
    // them, and the kind before the material chosen by it.
    static const uint16_t kCopyOrder[] = {kDirtyMaskIndex,   kDirtyMatrix,          kDirtyVertices,
                                          kDirtyLocalBounds, kDirtyCanvasRect,      kDirtyKind,
                                          kDirtyColor,       kDirtyAlphaMultiplier, kDirtyMaterial};
    for (uint16_t bit : kCopyOrder) {
        if ((m_DirtyBits & bit) == 0) continue;
        if (m_MainSlot.IsLinked()) CopyInto(m_MainSlot, bit);
        if (m_UnmaskSlot.IsLinked()) CopyInto(m_UnmaskSlot, bit);
    }
    m_DirtyBits = 0;
}

void CanvasRenderer::OnTransformChanged(uint32_t mask) {
    // The flag serves one message and is cleared even if the shortcut is not taken. A renderer
    // carried along by an ancestor refreshes its matrix and rectangle but keeps its batches; under
    // a pixel-perfect canvas outside world space it takes the full path below.
    if (m_MovedWithCanvas != 0) {
        m_MovedWithCanvas = 0;
        Canvas* canvas = GetCanvas();
        bool snap = canvas != nullptr && canvas->GetRenderMode() != kWorldSpace && canvas->GetPixelPerfect();
        if ((mask & kChangedByAncestor) != 0 && !snap) {
            m_DirtyBits = uint16_t(m_DirtyBits | kDirtyMatrix | kDirtyCanvasRect);
            GetCanvasManager().AddDirtyRenderer(GetCanvas(), this);
            return;
        }
    }
    if ((mask & kParentingChanged) != 0) {
        // This has to come first: GetCanvas gives the old canvas only until the ID is replaced on
        // the next line.
        GetCanvasManager().RemoveDirtyRenderer(GetCanvas(), this);
        SetCanvasInternal(FindCanvasInParents(GetTransformPtr()));
        Canvas* canvas = GetCanvas();
        if (canvas == nullptr) {
            // With no canvas above there is no new list to flag. The old one still links the main
            // slot and is flagged so that the renderer can drop out of it.
            if (m_MainSlot.IsLinked()) m_MainSlot.owner->rebuildElementList = 1;
        } else {
            canvas->GetDrawList().rebuildElementList = 1;
            if (m_MainSlot.IsLinked() && m_MainSlot.owner != &canvas->GetDrawList())
                m_MainSlot.owner->rebuildElementList = 1;
            MarkElementListDirtyUpward(canvas);
        }
    }
    if ((mask & kSiblingOrderChanged) != 0 && m_MainSlot.IsLinked()) m_MainSlot.owner->rebuildElementList = 1;
    Canvas* current = GetCanvas();
    if ((mask & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0 && current != nullptr &&
        current->GetRenderMode() != kWorldSpace && current->GetPixelPerfect()) {
        MessageData data;
        SendMessageToGameObject(kOnRectTransformDimensionsChange, data);
    }
    // When the list is rebuilt, RegisterWithCanvas marks the fields as it links the renderer, so
    // marking the move now would be wasted work.
    if (m_MainSlot.IsLinked() && m_MainSlot.owner->rebuildElementList != 0) return;
    MarkDirty(kDirtyNeedsBatchRebuild | kDirtyMatrix | kDirtyCanvasRect);
}

void CanvasRenderer::OnCanvasGroupChanged() { MarkDirty(kDirtyNeedsBatchRebuild | kDirtyAlphaMultiplier); }

// Only asks for a new element list; linking is left to RegisterWithCanvas. A renderer that is
// inactive or already linked has nothing to ask for.
void CanvasRenderer::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy() || m_MainSlot.IsLinked() || (awakeMode & 1) != 0)
        return;
    SetCanvasInternal(FindCanvasInParents(GetTransformPtr()));
    MarkElementListDirtyUpward(GetCanvas());
}

void CanvasRenderer::CheckConsistency() {
    Super::CheckConsistency();
    if (m_MainSlot.IsLinked()) m_MainSlot.owner->rebuildElementList = 1;
}

}  // namespace UI
