/*
 * Draws an interactive cloth from the arrays it shares with the simulation, through one vertex
 * buffer that the renderer owns. Each draw compares the channels the shader asks for, the kit's
 * written vertex count and the state of the buffer, and refills the buffer only when one of them
 * calls for it. Bounds are taken from the same render positions, either on demand from the
 * transform update or just before a refill. Visibility changes add or remove one pause request on
 * the cloth, with a flag keeping the two paired.
 */
#include "Runtime/Physics/ClothRenderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// The cloth's vertex channels in buffer order: bit, size, format, dimension.
struct ClothRendererChannel {
    // Bit position rather than a mask, so users shift 1u by it; size is in bytes.
    int channel;
    uint32_t size;
    uint8_t format, dimension;
};
// Table order fixes the offsets in the buffer. With every channel present they are 0, 12, 24, 28,
// 36 and 44 and the stride is 60, which fits the uint8_t fields; a larger layout must stay within
// 255.
constexpr ClothRendererChannel kClothRendererChannels[] = {
    {kVertexChannelPosition, 12, kChannelFormatFloat, 3}, {kVertexChannelNormal, 12, kChannelFormatFloat, 3},
    {kVertexChannelColor, 4, kChannelFormatColor, 1},     {kVertexChannelUV, 8, kChannelFormatFloat, 2},
    {kVertexChannelUV2, 8, kChannelFormatFloat, 2},       {kVertexChannelTangent, 16, kChannelFormatFloat, 4},
};

}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::ClothRenderer)

Morva::ClothRenderer::ClothRenderer(MemoryLabel label, int creationMode)
    : Renderer(kRendererCloth, label, creationMode), m_PauseWhenNotVisible(true) {}

Morva::ClothRenderer::~ClothRenderer() {
    // The buffer can only be given back while a graphics device exists, so the device is checked
    // before it is used.
    if (m_VBO != nullptr && IsGfxDevice()) GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

void Morva::ClothRenderer::Reset() {
    Super::Reset();
    m_PauseWhenNotVisible = true;
}

template <class TransferFunction>
void Morva::ClothRenderer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::ClothRenderer)

void Morva::ClothRenderer::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Awake can run again on a live object; the existing buffer is then kept.
    if (m_VBO != nullptr || !IsGfxDevice()) return;
    m_VBO = GetGfxDevice().CreateVBO();
    if (m_VBO == nullptr) return;
    m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
    m_VBO->SetIndicesDynamic(true);
    // No channel is held yet, so the first draw that requests an available one counts as missing
    // and fills the buffer.
    m_ChannelMask = 0;
}

// Looked up on every call and not cached; null without a game object or without a cloth on it, so
// callers must test the result.
Morva::InteractiveCloth* Morva::ClothRenderer::FindCloth() const {
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<InteractiveCloth>() : nullptr;
}

void Morva::ClothRenderer::RendererBecameVisible() {
    Super::RendererBecameVisible();
    InteractiveCloth* cloth = FindCloth();
    // Only a pause made by this renderer is lifted. m_PauseWhenNotVisible is not tested here, so a
    // cloth paused before the option was switched off still resumes.
    if (cloth == nullptr || !m_PausedByVisibility) return;
    m_PausedByVisibility = false;
    cloth->SetPauseRequest(false);
}

void Morva::ClothRenderer::RendererBecameInvisible() {
    Super::RendererBecameInvisible();
    InteractiveCloth* cloth = FindCloth();
    // The flag stops a second request, which would need a second release to balance the cloth's
    // count.
    if (cloth == nullptr || !m_PauseWhenNotVisible || m_PausedByVisibility) return;
    m_PausedByVisibility = true;
    cloth->SetPauseRequest(true);
}

void Morva::ClothRenderer::UpdateClothBounds() {
    InteractiveCloth* cloth = FindCloth();
    if (cloth == nullptr) return;
    // Must come before the count and positions are read, because tearing can add render vertices.
    cloth->ProcessMeshForRenderer();
    cloth->ClearWrittenVertexCount();
    const uint32_t count = cloth->GetRenderVertexCount();
    const Vector3f* positions = cloth->GetRenderPositions();
    if (count == 0 || positions == nullptr) {
        m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    } else {
        Vector3f low = positions[0], high = positions[0];
        for (uint32_t i = 1; i < count; ++i) {
            low = Min(low, positions[i]);
            high = Max(high, positions[i]);
        }
        // Centre and half size: x from -1 to 3 gives centre 1 and extent 2.
        m_ClothBounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }
    SetDirty();
    m_ClothBoundsDirty = false;
}

void Morva::ClothRenderer::UpdateTransformInfo() {
    TransformInfo& info = m_TransformInfo;
    // The render positions serve directly as world positions, so the matrix stays identity and the
    // bounds become the world box unchanged.
    info.worldMatrix.SetIdentity();
    info.invScale = 1.0f;
    info.transformType = 0;
    if (m_ClothBoundsDirty) UpdateClothBounds();
    info.worldAABB = m_ClothBounds;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    info.localAABB =
        transform != nullptr ? TransformAABB(m_ClothBounds, transform->GetWorldToLocalMatrixNoScale()) : m_ClothBounds;
}

// Position, normal and colour always; the others when the cloth has one per vertex.
static uint32_t ClothRendererAvailableChannels(Morva::InteractiveCloth& cloth) {
    const uint32_t count = cloth.GetRenderVertexCount();
    uint32_t available = kVertexChannelMaskPosition | kVertexChannelMaskNormal | kVertexChannelMaskColor;
    // An array of any other length is left out, since Refill reads one element per render vertex.
    if (cloth.GetUV().size() == count) available |= kVertexChannelMaskUV;
    if (cloth.GetUV2().size() == count) available |= kVertexChannelMaskUV2;
    if (cloth.GetTangents().size() == count) available |= kVertexChannelMaskTangent;
    return available;
}

void Morva::ClothRenderer::Refill(InteractiveCloth& cloth, uint32_t requested) {
    const uint32_t count = cloth.GetRenderVertexCount();
    const uint32_t available = ClothRendererAvailableChannels(cloth);
    std::vector<ColorRGBA32>& colors = cloth.GetColors();
    // Colour is always reported as available, so a missing or wrongly sized array is replaced, in
    // the cloth itself, by opaque white.
    if (colors.size() != count) colors.assign(count, ColorRGBA32::FromUInt32(0xFFFFFFFFu));
    const uint32_t written = requested & available;

    VertexBufferData data;
    uint32_t stride = 0;
    for (const ClothRendererChannel& c : kClothRendererChannels) {
        // Skipped channels take no space: position, normal and UV alone put UV at offset 24 with a
        // stride of 32.
        if ((written & (1u << c.channel)) == 0) continue;
        ChannelInfo& info = data.channels[c.channel];
        info.stream = 0;
        info.offset = uint8_t(stride);
        info.format = c.format;
        info.dimension = c.dimension;
        stride += c.size;
    }
    data.streams[0].channelMask = written;
    data.streams[0].stride = uint8_t(stride);
    data.vertexCount = count;
    std::vector<uint8_t> bytes(size_t(count) * stride);
    data.buffer = bytes.data();
    data.bufferSize = uint32_t(bytes.size());
    const Vector3f* positions = cloth.GetRenderPositions();
    const Vector3f* normals = cloth.GetRenderNormals();
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t* vertex = bytes.data() + size_t(i) * stride;
        for (const ClothRendererChannel& c : kClothRendererChannels) {
            if ((written & (1u << c.channel)) == 0) continue;
            const void* source = nullptr;
            switch (c.channel) {
                case kVertexChannelPosition:
                    source = &positions[i];
                    break;
                case kVertexChannelNormal:
                    source = &normals[i];
                    break;
                case kVertexChannelColor:
                    source = &colors[i];
                    break;
                case kVertexChannelUV:
                    source = &cloth.GetUV()[i];
                    break;
                case kVertexChannelUV2:
                    source = &cloth.GetUV2()[i];
                    break;
                // Tangent is the one table channel left.
                default:
                    source = &cloth.GetTangents()[i];
                    break;
            }
            std::memcpy(vertex + data.channels[c.channel].offset, source, c.size);
        }
    }
    m_VBO->SetVertexStreamMode(0, kStreamModeWritePersist);
    m_VBO->UpdateVertexData(data);
    IndexBufferData indices;
    indices.indices = const_cast<uint16_t*>(cloth.GetRenderIndices());
    indices.count = cloth.GetRenderIndexCount();
    indices.hasTopologies = 1u << kPrimitiveTriangles;
    m_VBO->UpdateIndexData(indices);
    // Exactly what this fill wrote, not a union with earlier fills; Render tests later requests
    // against it.
    m_ChannelMask = written;
}

void Morva::ClothRenderer::Render(int, const ChannelAssigns& channels) {
    InteractiveCloth* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr) return;
    if (cloth->GetRenderVertexCount() == 0 && cloth->GetKitVertexCount() == 0) return;
    const uint32_t requested = channels.GetSourceMap();
    // Read before UpdateClothBounds, which clears the count.
    const bool fresh = cloth->GetKitVertexCount() != 0;
    // A requested channel the cloth cannot give (no UVs) does not make every draw refill the buffer.
    const bool missing = (requested & ClothRendererAvailableChannels(*cloth) & ~m_ChannelMask) != 0;
    const bool refill = missing || fresh || m_VBO->IsVertexBufferLost();
    // Runs ahead of Refill because it brings the render arrays and their vertex count up to date.
    if (fresh) UpdateClothBounds();
    if (refill) Refill(*cloth, requested);
    if (m_PropertyBlock != nullptr) GetGfxDevice().SetMaterialProperties(*m_PropertyBlock);
    m_VBO->DrawVBO(channels, 0, cloth->GetRenderIndexCount(), kPrimitiveTriangles, 0, cloth->GetRenderVertexCount());
}
