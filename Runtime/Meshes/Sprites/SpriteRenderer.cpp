/*
 * Draws sprites through the device's dynamic buffers and keeps the renderer's property block in
 * step with the sprite's texture. Loading an object or changing its sprite refreshes that block,
 * and both draw paths hand it to the device before drawing. A single draw copies its geometry in
 * Render; runs go through RenderMultiple, which cuts them by index count, and RenderBatch, which
 * submits each piece. InitializeClass hooks up the batched path and the callback that loads the
 * default material, whose id stays 0 until that callback has run.
 */
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"

#include <cmath>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

constexpr int kSpriteMaterialClassID = 21;
// Held as an instance id, not a pointer; 0 means that no default material is loaded.
int32_t s_SpriteDefaultMaterial = 0;

// The sRGB decoding curve: a straight segment near black, which negative values also take, then a
// power curve. 0.5 becomes about 0.214.
float SpriteGammaToLinear(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    if (c < 1.0f) return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

// NaN (a damaged stored colour) gives 0.
uint8_t SpriteColorByte(float c) { return c > 0.0f ? uint8_t(std::min(c, 1.0f) * 255.0f + 0.5f) : 0; }

// Bytes per vertex of the packed layout for the channels (position, normal, colour, uv0, uv1, tangent).
uint32_t SpriteVertexStride(uint32_t mask) {
    // Indexed by channel bit, so the order must match the channel numbering. Position, colour and
    // uv0 give 12 + 4 + 8 = 24 bytes; normal and tangent raise that to 52.
    static const uint32_t kSizes[6] = {12, 12, 4, 8, 8, 16};
    uint32_t stride = 0;
    for (int c = 0; c < 6; ++c)
        if ((mask & (1u << c)) != 0) stride += kSizes[c];
    return stride;
}

// The casts are unchecked, so each instance passed in must belong to a SpriteRenderer. The result
// is null when its sprite can't be resolved.
Morva::Sprite* SpriteOfInstance(const BatchInstance& instance) {
    Morva::SpriteRenderer* renderer =
        static_cast<Morva::SpriteRenderer*>(static_cast<Morva::Renderer*>(instance.renderer));
    return renderer->GetSprite();
}

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::SpriteRenderer)

Morva::SpriteRenderer::SpriteRenderer(MemoryLabel label, int creationMode)
    : Morva::Renderer(kRendererSprite, label, creationMode) {
    m_CastShadows = false;
    m_ReceiveShadows = false;
}

Morva::SpriteRenderer::~SpriteRenderer() = default;

template <class TransferFunction>
void Morva::SpriteRenderer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    // A remapping pass needs only the object reference above; the colour holds none.
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::SpriteRenderer)

void Morva::SpriteRenderer::InitializeClass() {
    // Loading the material waits for this callback, as the builtin resource is fetched only once
    // graphics are up.
    GetGlobalCallbacks()[kGraphicsInitialized].Register(&Morva::SpriteRenderer::LoadDefaultMaterial);
    SetBatchedDrawFunction(kRendererSprite, &Morva::SpriteRenderer::RenderMultiple);
}

void Morva::SpriteRenderer::CleanupClass() {
    s_SpriteDefaultMaterial = 0;
    SetBatchedDrawFunction(kRendererSprite, nullptr);
}

void Morva::SpriteRenderer::LoadDefaultMaterial() {
    Morva::Object* material = GetBuiltinResourceManager().GetResource(kSpriteMaterialClassID, "Sprites-Default.mat");
    s_SpriteDefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
}

PPtr<Morva::Material> Morva::SpriteRenderer::GetDefaultMaterial() {
    PPtr<Morva::Material> material;
    // Only the id is written, so the material isn't looked up here.
    material.GetInstanceIDRef() = s_SpriteDefaultMaterial;
    return material;
}

// The sprite reference may just have been read from storage, so bounds and texture properties are
// both rebuilt from it.
void Morva::SpriteRenderer::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    SetDirty();
    UpdateSpriteProperties();
}

void Morva::SpriteRenderer::ResetInContext() {
    // The slot has to exist before it is filled.
    SetMaterialCount(1);
    SetMaterialRaw(0, GetDefaultMaterial());
}

void Morva::SpriteRenderer::SetSprite(int32_t spriteInstanceID) {
    if (m_Sprite.GetInstanceID() == spriteInstanceID) return;
    // Stored before the refresh, since UpdateSpriteProperties resolves m_Sprite again.
    m_Sprite.GetInstanceIDRef() = spriteInstanceID;
    SetDirty();
    UpdateSpriteProperties();
}

void Morva::SpriteRenderer::UpdateSpriteProperties() {
    Morva::Sprite* sprite = m_Sprite;
    // Without a sprite the property block keeps its previous values.
    if (sprite == nullptr) return;
    static FastPropertyName s_MainTex("_MainTex");
    static FastPropertyName s_MainTexTexelSize("_MainTex_TexelSize");
    MaterialPropertyBlock& block = GetOrCreatePropertyBlock();
    Morva::Texture2D* texture = sprite->GetRenderData().texture;
    float texelSize[4] = {0, 0, 0, 0};
    int textureID = 0;
    // With no texture the zeros are still written, so the previous sprite's texture doesn't linger
    // in the block.
    if (texture != nullptr) {
        textureID = texture->GetUnscaledTextureID();
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = float(texture->GetDataWidth());
        texelSize[3] = float(texture->GetDataHeight());
    }
    block.ReplacePropertyTexture(s_MainTex.index, kTexDim2D, textureID);
    block.ReplacePropertyVector(s_MainTexTexelSize.index, texelSize);
    // Comes after both replacements so that the hash covers the new values.
    ComputePropertyBlockHash();
}

void Morva::SpriteRenderer::UpdateLocalAABB() {
    Morva::Sprite* sprite = m_Sprite;
    // Without a sprite the bounds shrink to a point at the local origin.
    m_TransformInfo.localAABB = sprite != nullptr ? sprite->GetBounds(0, 0) : AABB(Vector3f(), Vector3f());
}

// Refreshes only what is flagged dirty: the matrix for a moved transform, the local box for
// changed bounds. The world box depends on both, so it is recomputed on each call and has to come
// last.
void Morva::SpriteRenderer::UpdateTransformInfo() {
    Morva::Transform* transform = GetTransformForRendering();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty) {
        int type = 0;
        if (transform != nullptr)
            type = transform->GetLocalToWorldMatrixWithType(info.worldMatrix);
        else
            info.worldMatrix.SetIdentity();
        // Sprites never take the uniform-scale path: the matrix is used as it is.
        info.transformType = (type & ~3) | kNonUniformScaleTransformType;
        info.invScale = 1.0f;
    }
    if (m_BoundsDirty) UpdateLocalAABB();
    info.worldAABB = TransformAABBByCorners(info.localAABB, info.worldMatrix);
}

uint32_t Morva::SpriteRenderer::GetVertexColor() const {
    return ComputeVertexColor(m_Color, GetActiveColorSpace() == 1);
}

// Alpha is never linearised. In linear space (1, 0.5, 0, 1) packs as bytes 255, 55, 0, 255;
// otherwise the green byte is 128.
uint32_t Morva::SpriteRenderer::ComputeVertexColor(const ColorRGBAf& color, bool linearSpace) {
    ColorRGBAf c = color;
    if (linearSpace) {
        c.r = SpriteGammaToLinear(c.r);
        c.g = SpriteGammaToLinear(c.g);
        c.b = SpriteGammaToLinear(c.b);
    }
    const uint8_t bytes[4] = {SpriteColorByte(c.r), SpriteColorByte(c.g), SpriteColorByte(c.b), SpriteColorByte(c.a)};
    uint32_t packed;
    // Copying the bytes keeps r, g, b, a in that memory order whatever the machine's endianness.
    std::memcpy(&packed, bytes, 4);
    return packed;
}

// Colour is included even if the pass doesn't ask for it, because the tint travels in the
// vertices.
uint32_t Morva::SpriteRenderer::GetSpriteVertexChannels(const ChannelAssigns& channels) {
    const uint32_t optional = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
    const uint32_t always =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    return (channels.GetSourceMap() & optional) | always;
}

void Morva::SpriteRenderer::Render(int, const ChannelAssigns& channels) {
    Morva::Sprite* sprite = m_Sprite;
    if (sprite == nullptr) return;
    const SpriteRenderData& rd = sprite->GetRenderData();
    const uint32_t indexCount = uint32_t(rd.indices.size()), vertexCount = uint32_t(rd.vertices.size());
    if (indexCount == 0) return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const uint32_t channelMask = GetSpriteVertexChannels(channels);
    void* vertices = nullptr;
    void* indices = nullptr;
    // The two pointers are to be written only between GetChunk and ReleaseChunk. If no chunk is
    // available, this draw is skipped.
    if (!vbo.GetChunk(channelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices)) return;
    // Vertices stay in the sprite's local space here, whereas a batch passes along each instance's
    // matrix.
    Matrix4x4f identity;
    CopySpriteVerticesAndIndices(static_cast<uint8_t*>(vertices), static_cast<uint16_t*>(indices), channelMask,
                                 identity, reinterpret_cast<const uint8_t*>(rd.vertices.data()), vertexCount,
                                 rd.indices.data(), indexCount, GetVertexColor(), 0);
    vbo.ReleaseChunk(vertexCount, indexCount);
    if (m_CustomProperties != nullptr) device.SetMaterialProperties(*m_CustomProperties);
    vbo.DrawChunk(channels);
}

// Packs instances greedily in their given order. With 1200, 600 and 900 indices the first two fit
// (1800), the third would make 2700, so the pair is drawn and the third starts a new batch.
void Morva::SpriteRenderer::RenderMultiple(const BatchInstance* instances, size_t count,
                                           const ChannelAssigns& channels) {
    size_t first = 0;
    uint32_t indexTotal = 0, vertexTotal = 0;
    size_t i = 0;
    while (i < count) {
        Morva::Sprite* sprite = SpriteOfInstance(instances[i]);
        if (sprite == nullptr) {
            // Stays inside the batch being built; the batch draw skips it.
            ++i;
            continue;
        }
        const uint32_t indices = uint32_t(sprite->GetRenderData().indices.size());
        const uint32_t vertices = uint32_t(sprite->GetRenderData().vertices.size());
        if (indexTotal + indices <= kMaxBatchIndices) {
            indexTotal += indices;
            vertexTotal += vertices;
            ++i;
            continue;
        }
        // A 3000-index sprite that follows others first forces a flush below, then gets here on
        // the retry. Instances passed over since first have no indices, so moving first beyond
        // them loses nothing.
        if (indexTotal == 0) {
            // Too large for any batch: drawn alone.
            RenderBatch(instances + i, 1, indices, vertices, channels);
            ++i;
            first = i;
            continue;
        }
        RenderBatch(instances + first, i - first, indexTotal, vertexTotal, channels);
        // The index i is not advanced, so the sprite that didn't fit is tested again against an
        // empty batch.
        first = i;
        indexTotal = vertexTotal = 0;
    }
    if (indexTotal > 0) RenderBatch(instances + first, count - first, indexTotal, vertexTotal, channels);
}

// The totals must equal the sums over the instances, because the device is told them before any
// sprite is submitted.
void Morva::SpriteRenderer::RenderBatch(const BatchInstance* instances, size_t count, uint32_t indexTotal,
                                        uint32_t vertexTotal, const ChannelAssigns& channels) {
    GfxDevice& device = GetGfxDevice();
    // The first instance's properties serve the whole batch, so a run must not mix renderers whose
    // properties differ.
    if (count > 0 && instances[0].renderer->GetCustomProperties() != nullptr)
        device.SetMaterialProperties(*instances[0].renderer->GetCustomProperties());
    const uint32_t channelMask = GetSpriteVertexChannels(channels);
    // Taken before the draw and inserted after it; every sprite submitted in between is stamped
    // with this fence.
    const GfxCPUFence fence = device.GetNextCPUFence();
    device.BeginDynamicBatching(channels, channelMask, SpriteVertexStride(channelMask), vertexTotal, indexTotal,
                                kPrimitiveTriangles);
    for (size_t i = 0; i < count; ++i) {
        Morva::Sprite* sprite = SpriteOfInstance(instances[i]);
        if (sprite == nullptr) continue;
        const SpriteRenderData& rd = sprite->GetRenderData();
        if (rd.indices.empty()) continue;
        sprite->SetRenderFence(fence);
        Morva::SpriteRenderer* renderer =
            static_cast<Morva::SpriteRenderer*>(static_cast<Morva::Renderer*>(instances[i].renderer));
        device.DynamicBatchSprite(&instances[i].xform, &rd, uint32_t(rd.vertices.size()), rd.indices.data(),
                                  uint32_t(rd.indices.size()), renderer->GetVertexColor());
    }
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
    device.InsertCPUFence();
}
