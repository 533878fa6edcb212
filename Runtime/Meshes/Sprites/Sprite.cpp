/*
 * Loads a sprite's mesh and rectangles, derives its texture coordinates and answers geometry
 * queries in local units, pixels or uvs. Reading first waits for the render fence, then fills the
 * fields and checks the indices; the awake step derives the uvs afterwards. A dirty flag in the
 * render data links invalidation with that derivation and stays set while the texture is missing.
 * Destruction waits on the same fence before the geometry is released.
 */
#include "Runtime/Meshes/Sprites/Sprite.h"

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/RendererAnimationBindings.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// In unsigned arithmetic: a stored size of INT_MIN must not overflow the test.
bool SpriteIsPowerOfTwo(int v) {
    // A power of two shares no bit with its predecessor: 16 & 15 is 0, while 12 & 11 is 8. Zero
    // passes too, since 0 & 0xFFFFFFFF is 0.
    const uint32_t bits = static_cast<uint32_t>(v);
    return (bits & (bits - 1u)) == 0;
}

}  // namespace

// --- Render data -----------------------------------------------------------------------------------

template <class TransferFunction>
void SpriteVertex::Transfer(TransferFunction& transfer) {
    transfer.SetVersion(2);
    transfer.Transfer(pos, "pos");
}

template <class TransferFunction>
void SpriteRenderData::Transfer(TransferFunction& transfer) {
    transfer.Transfer(texture, "texture");
    // A remapping pass visits the texture reference alone; the remaining fields hold no object
    // references.
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(vertices, "vertices");
    transfer.Transfer(indices, "indices");
    // The indices are 16 bits wide, so an odd count such as 3 (6 bytes) would leave the next
    // fields misaligned.
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
    transfer.Transfer(uvTransform, "uvTransform");
}

void SpriteRenderData::UpdateUVs() {
    if (m_UVsDirty == 0) return;
    // Without this bit the uvs are left untouched, and clearing the flag ends the work for this
    // sprite.
    if ((settingsRaw & kSpriteUVsFromTransform) == 0) {
        m_UVsDirty = 0;
        return;
    }
    Morva::Texture2D* tex = texture;
    if (tex == nullptr) return;  // a later awake retries
    int width = tex->GetDataWidth(), height = tex->GetDataHeight();
    if (tex->GetDimension() == kTexDim2D && (!SpriteIsPowerOfTwo(width) || !SpriteIsPowerOfTwo(height)) &&
        !tex->SupportsNonPowerOfTwo()) {
        // The uploaded texture was padded to a power of two.
        width = tex->GetGLWidth();
        // The divisor must be the padded size: pixel 50 of a 100-wide texture padded to 128 lies
        // at 50 / 128, about 0.39, not at 0.5.
        height = tex->GetGLHeight();
    }
    const float w = float(width), h = float(height);
    for (SpriteVertex& vertex : vertices) {
        // x and y of the transform are scale and offset in pixels for u, z and w the same for v.
        // Position 0.5 with scale 100 and offset 50 is pixel 100, which on a 256-wide texture
        // gives 0.390625.
        vertex.uv.x = (vertex.pos.x * uvTransform.x + uvTransform.y) / w;
        vertex.uv.y = (vertex.pos.y * uvTransform.z + uvTransform.w) / h;
    }
    m_UVsDirty = 0;
}

// --- Sprite ----------------------------------------------------------------------------------------

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Sprite)

Morva::Sprite::Sprite(MemoryLabel label, int creationMode) : NamedObject(label, creationMode) {}

Morva::Sprite::~Sprite() {
    // The wait comes first because a batch may still be reading the geometry freed below.
    // Listeners are told while the render data is still intact.
    WaitForRenderFence();
    ListenerList::Notify(m_Listeners, kListenerNotifyDestroyed);
    m_Listeners.UnlinkAll();
    std::vector<uint16_t>().swap(m_RD.indices);
    std::vector<SpriteVertex>().swap(m_RD.vertices);
}

void Morva::Sprite::WaitForRenderFence() {
    if (m_RenderFencePending == 0) return;
    // Without a device there is nothing to wait on, and the pending mark is simply dropped.
    if (IsGfxDevice()) GetGfxDevice().WaitOnCPUFence(m_RenderFence);
    m_RenderFencePending = 0;
}

void Morva::Sprite::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    m_RD.UpdateUVs();
}

// The box comes from the full rectangle, not from the mesh vertices. A 200 x 100 rectangle with
// offset (50, 0) at 100 pixels per unit spans x -1.5 to 0.5 and y -0.5 to 0.5.
AABB Morva::Sprite::GetBounds(float pivotX, float pivotY) const {
    const float p = m_PixelsToUnits;
    const float hw = (m_Rect.width / p) * 0.5f, hh = (m_Rect.height / p) * 0.5f;
    const float ox = m_Offset.x / p, oy = m_Offset.y / p;
    MinMaxAABB box;
    box.Encapsulate(Vector3f(-hw - ox + pivotX, -hh - oy + pivotY, -0.1f));
    box.Encapsulate(Vector3f(hw - ox + pivotX, hh - oy + pivotY, 0.1f));
    return box.ToAABB();
}

Vector4f Morva::Sprite::GetPadding() const {
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    // For a 64 x 64 rectangle whose 50 x 40 texture part starts at (4, 6), the margins are 4, 6,
    // 10 and 18.
    return Vector4f(to.x, to.y, m_Rect.width - (to.x + tr.width), m_Rect.height - (to.y + tr.height));
}

Vector4f Morva::Sprite::GetOuterUV() const {
    const Morva::Texture2D* tex = m_RD.texture;
    if (tex == nullptr) return Vector4f(0, 0, 1, 1);
    // The scale uses the uploaded size, padding included: x 32 and width 64 on a 128-wide upload
    // give u 0.25 to 0.75.
    const float sx = 1.0f / float(tex->GetGLWidth()), sy = 1.0f / float(tex->GetGLHeight());
    const Rectf& tr = m_RD.textureRect;
    return Vector4f(sx * tr.x, sy * tr.y, sx * (tr.x + tr.width), sy * (tr.y + tr.height));
}

Vector4f Morva::Sprite::GetInnerUV() const {
    const Morva::Texture2D* tex = m_RD.texture;
    if (tex == nullptr) return Vector4f(0, 0, 1, 1);
    const float sx = 1.0f / float(tex->GetGLWidth()), sy = 1.0f / float(tex->GetGLHeight());
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    const Vector4f& b = m_Border;
    const Vector4f padding = GetPadding();
    // Borders are measured from the untrimmed rectangle, so the trimmed margin is taken off each.
    // With textureRect x 32 and width 50, left border 10 and margin 4 give pixel 38; right border
    // 12 and margin 10 give pixel 80.
    return Vector4f(sx * (tr.x + b.x - to.x), sy * (tr.y + b.y - to.y), sx * (tr.x + tr.width - (b.z - padding.z)),
                    sy * (tr.y + tr.height - (b.w - padding.w)));
}

void Morva::Sprite::InvalidateAllSpriteRenderData() {
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(kClassID, &ids, true);
    // This only marks the sprites; the uvs change at the next UpdateUVs call. Ids that do not
    // resolve to a sprite are skipped.
    for (int32_t id : ids)
        if (Morva::Sprite* sprite = dynamic_object_cast<Morva::Sprite>(FindObjectFromInstanceID(id)))
            sprite->m_RD.m_UVsDirty = 1;
}

void Morva::Sprite::ValidateAfterRead() {
    const size_t vertexCount = m_RD.vertices.size();
    for (uint16_t index : m_RD.indices) {
        // With 4 vertices, index 3 passes and 4 fails. One bad index empties both arrays, so no
        // partial mesh is kept.
        if (index < vertexCount) continue;
        ErrorStringObject("Sprite '" + std::string(GetName()) + "' has a triangle index past its " +
                              std::to_string(vertexCount) + " vertices; it loads empty.",
                          GetInstanceID());
        std::vector<uint16_t>().swap(m_RD.indices);
        std::vector<SpriteVertex>().swap(m_RD.vertices);
        return;
    }
}

template <class TransferFunction>
void Morva::Sprite::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping) {
        transfer.Transfer(m_RD, "m_RD");
        return;
    }
    // Reading overwrites the vertex and index arrays, so a batch still using them must finish
    // first. Other passes leave them unchanged and need no wait.
    if constexpr (TransferFunction::kIsReading) WaitForRenderFence();
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    // The check compares two arrays, so it has to follow the complete read of the render data.
    if constexpr (TransferFunction::kIsReading) ValidateAfterRead();
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Sprite)

void RegisterSpriteClasses() {
    // Sprite needs no hooks beyond its class registration, whereas the renderer also supplies
    // set-up, animation binding and clean-up functions.
    AddClassLifecycleCallbacks(Morva::Sprite::kClassID, &Morva::Sprite::RegisterClass, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(Morva::SpriteRenderer::kClassID, &Morva::SpriteRenderer::RegisterClass,
                               &Morva::SpriteRenderer::InitializeClass, &RegisterSpriteRendererAnimationBindings,
                               &Morva::SpriteRenderer::CleanupClass);
}
