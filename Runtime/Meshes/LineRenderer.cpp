/*
 * Draws a list of points as a camera-facing strip whose width and colour run from a start to an
 * end value. The setters and loading change the points and parameters, and the strip is rebuilt
 * from them on each draw. Visibility follows the point count, since a line needs at least two
 * points. Points are in world space or in the object's own space depending on one flag, which both
 * the bounds and the drawing must respect.
 */
#include "Runtime/Meshes/LineRenderer.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Geometry/LineStrip.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {

// Position, colour and uv 0.
constexpr uint32_t kLineStripChannels = 13;
constexpr uint32_t kLineMetaFlags = kSerializedScriptFieldMask;
}  // namespace

// Names and order define the stored layout shared by all four transfer kinds instantiated below.
template <class TransferFunction>
void LineParameters::Transfer(TransferFunction& transfer) {
    transfer.Transfer(startWidth, "startWidth", kLineMetaFlags);
    transfer.Transfer(endWidth, "endWidth", kLineMetaFlags);
    transfer.Transfer(m_StartColor, "m_StartColor", kLineMetaFlags);
    transfer.Transfer(m_EndColor, "m_EndColor", kLineMetaFlags);
}

template void LineParameters::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void LineParameters::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void LineParameters::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);
template void LineParameters::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::LineRenderer)

Morva::LineRenderer::LineRenderer(MemoryLabel label, int creationMode)
    : Morva::Renderer(kRendererLine, label, creationMode) {
    // Not in the scene until it holds two points.
    m_Visible = false;
}

Morva::LineRenderer::~LineRenderer() = default;

template <class TransferFunction>
void Morva::LineRenderer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // The points and parameters hold no object references, so a remapping pass has nothing to do
    // beyond the base class.
    if constexpr (TransferFunction::kIsRemapping) return;
    if constexpr (TransferFunction::kIsReading) {
        // Exactly the stored count, capacity included.
        std::vector<Vector3f> points;
        transfer.Transfer(points, "m_Positions", kLineMetaFlags);
        points.shrink_to_fit();
        // The swap drops the old points together with their spare capacity.
        m_Positions.swap(points);
    } else {
        transfer.Transfer(m_Positions, "m_Positions", kLineMetaFlags);
    }
    transfer.Transfer(m_Parameters, "m_Parameters", kLineMetaFlags);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::LineRenderer)

void Morva::LineRenderer::InitializeClass() {
    RegisterAllowNameConversion("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

// Visibility is worked out again from the loaded points: two or more show the line, fewer hide it.
void Morva::LineRenderer::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    SetVisible(m_Positions.size() > 1);
    if ((awakeMode & 1) == 0) SetDirty();
}

// The default line is one unit long along z, white at both ends and in world space. It has two
// points, so it can be made visible directly.
void Morva::LineRenderer::Reset() {
    Super::Reset();
    m_UseWorldSpace = true;
    m_Positions.assign({Vector3f(0, 0, 0), Vector3f(0, 0, 1)});
    m_Parameters.m_StartColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    SetVisible(true);
}

// Replaces an existing point and never extends the list; a bad index is reported and changes no
// point. The count stays the same, so visibility needs no update.
void Morva::LineRenderer::SetPosition(int index, const Vector3f& position) {
    SetNeedsPerFrameUpdate(true);
    if (index >= 0 && index < int(m_Positions.size()))
        m_Positions[size_t(index)] = position;
    else
        ErrorString("LineRenderer.SetPosition index out of bounds!");
    SetDirty();
}

// Copies the points. Their number may cross the two-point limit either way, so visibility is set
// again.
void Morva::LineRenderer::SetPositions(const std::vector<Vector3f>& points) {
    m_Positions = points;
    SetVisible(m_Positions.size() > 1);
    SetDirty();
}

void Morva::LineRenderer::SetWidth(float start, float end) {
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    SetDirty();
}

// Colours are reduced to 8 bits a channel here and read at the next draw. They do not affect the
// bounds, so nothing is marked dirty.
void Morva::LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end) {
    m_Parameters.m_StartColor = ConvertColorToRGBA32(start);
    m_Parameters.m_EndColor = ConvertColorToRGBA32(end);
}

void Morva::LineRenderer::UpdateRenderer() {
    Super::UpdateRenderer();
    if (m_BoundsDirty) SetDirty();
}

// Refreshes the matrix and the boxes independently, each only when its own flag is set. Without a
// transform the matrix is the identity and both boxes are the same.
void Morva::LineRenderer::UpdateTransformInfo() {
    Morva::Transform* transform = GetTransformForRendering();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty) {
        info.invScale = 1.0f;
        if (transform != nullptr)
            info.transformType = transform->GetLocalToWorldMatrixWithType(info.worldMatrix);
        else {
            info.worldMatrix.SetIdentity();
            info.transformType = 0;
        }
    }
    if (!m_BoundsDirty) return;
    const float inf = std::numeric_limits<float>::infinity();
    // Starting from reversed infinities lets the first point set both corners. Points (0,0,0) and
    // (0,0,1) give centre (0,0,0.5) and extent (0,0,0.5).
    Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (const Vector3f& p : m_Positions) {
        lo = Min(lo, p);
        hi = Max(hi, p);
    }
    // Without points the corners would still be infinite, and adding opposite infinities gives no
    // number.
    if (m_Positions.empty()) lo = hi = Vector3f(0, 0, 0);
    const AABB box((hi + lo) * 0.5f, (hi - lo) * 0.5f);
    // The points' own space gives a tight box; the other box is that one transformed, so it can be
    // larger than the points need.
    if (m_UseWorldSpace) {
        info.worldAABB = box;
        info.localAABB = transform != nullptr ? TransformAABB(box, transform->GetWorldToLocalMatrix()) : box;
    } else {
        info.localAABB = box;
        info.worldAABB = transform != nullptr ? TransformAABB(box, transform->GetLocalToWorldMatrix()) : box;
    }
}

void Morva::LineRenderer::Render(int, const ChannelAssigns& channels) {
    const int n = int(m_Positions.size());
    // A single point has no direction to build a strip along. A camera is needed as well, because
    // the strip is built in its space.
    if (n < 2) return;
    Morva::Camera* camera = GetCurrentRenderCamera();
    if (camera == nullptr) return;

    // Short lines avoid an allocation. The vector is declared outside the branch so that its
    // memory outlives the pointer into it.
    Vector3f stackPoints[kStackPoints];
    std::vector<Vector3f> heapPoints;
    Vector3f* points = stackPoints;
    if (n > kStackPoints) {
        heapPoints.resize(size_t(n));
        points = heapPoints.data();
    }
    // A null transform means the points are used as they are, either because they are in world
    // space already or because there is no game object.
    Morva::Transform* transform = m_UseWorldSpace                 ? nullptr
                                  : GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransform()
                                                                  : nullptr;
    for (int i = 0; i < n; ++i)
        points[i] = transform != nullptr ? transform->TransformPoint(m_Positions[size_t(i)]) : m_Positions[size_t(i)];

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Each point yields two vertices and the strip needs no indices: 3 points give 6 vertices and
    // 4 triangles. If no space is available, the line is skipped for this draw.
    if (!vbo.GetChunk(kLineStripChannels, uint32_t(2 * n), 0, kDrawTriangleStrip, &vertices, &indices)) return;
    // The builder is given somewhere to write bounds, but the result is not used; the culling
    // boxes come from UpdateTransformInfo.
    float scratchBounds[6] = {0, 0, 0, 0, 0, 0};
    LineStripParameters parameters;
    parameters.vertices = static_cast<LineStripVertex*>(vertices);
    parameters.bounds = scratchBounds;
    parameters.colorTable = nullptr;
    parameters.startColor = m_Parameters.m_StartColor;
    parameters.endColor = m_Parameters.m_EndColor;
    // The builder gets world-space points and this matrix, so the strip comes out in camera space,
    // where widening it towards the viewer is simple.
    parameters.matrix = camera->GetWorldToCameraMatrix();
    parameters.startWidth = m_Parameters.startWidth;
    parameters.endWidth = m_Parameters.endWidth;
    BuildLineStrip(parameters, points, n);
    // The chunk has to be released, with the number of vertices written, before it can be drawn.
    vbo.ReleaseChunk(uint32_t(2 * n), 0);
    // The vertices are in camera space, so the camera-to-world matrix serves as the world matrix
    // and undoes the conversion. Using the object's own matrix would place the line wrongly.
    const Matrix4x4f cameraToWorld = camera->GetCameraToWorldMatrix();
    device.SetWorldMatrix(cameraToWorld.GetPtr());
    if (m_CustomProperties != nullptr) device.SetMaterialProperties(*m_CustomProperties);
    vbo.DrawChunk(channels);
}

// The static flag makes repeated calls harmless, so the callbacks are added only once.
void RegisterLineRendererClass() {
    static bool s_Registered = false;
    if (s_Registered) return;
    s_Registered = true;
    AddClassLifecycleCallbacks(Morva::LineRenderer::kClassID, &Morva::LineRenderer::RegisterClass,
                               &Morva::LineRenderer::InitializeClass, nullptr, nullptr);
}
