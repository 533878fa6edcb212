/*
 * Keeps a timed list of the world positions an object has passed through and draws it as a ribbon.
 * OnTransformChanged only raises flags; UpdateRenderer then drops expired points, records the new
 * position and widens the bounding box, and Render turns the points into a triangle strip and
 * replaces that box with one measured from the strip. m_Points and m_Times are parallel queues
 * with the newest entry in front, so they must be pushed, popped and cleared together. The handler
 * that reports movement is hooked up through RegisterTrailRendererClass.
 */
#include "Runtime/Particles/TrailRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Geometry/LineStrip.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Time/TimeManager.h"

namespace {

// Position, colour and uv 0.
constexpr uint32_t kTrailStripChannels = 13;
constexpr uint32_t kTrailMetaFlags = kSerializedScriptFieldMask;

void TrailTransformChangedHandler(Morva::Object* receiver, int, MessageData&) {
    // The downcast relies on InitializeClass registering this handler under the trail's own class
    // id.
    static_cast<Morva::TrailRenderer*>(receiver)->OnTransformChanged();
}

// Packed with red in the lowest byte, as the strip builder samples them.
uint32_t TrailPackColor(const ColorRGBA32& c) {
    // Each byte is widened before shifting, so alpha cannot run into the sign bit of an int.
    // Example: r 255, g 128, b 0, a 255 packs to 0xFF0080FF.
    return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}
}  // namespace

template <class TransferFunction>
void TrailColors::Transfer(TransferFunction& transfer) {
    static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
    for (int i = 0; i < 5; ++i) transfer.Transfer(m_Color[i], kNames[i]);
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::TrailRenderer)

Morva::TrailRenderer::TrailRenderer(MemoryLabel label, int creationMode)
    : Morva::Renderer(kRendererTrail, label, creationMode) {}

Morva::TrailRenderer::~TrailRenderer() = default;

template <class TransferFunction>
void Morva::TrailRenderer::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // The trail's own fields are numbers, flags and colours without object references, so a
    // remapping pass needs only the base class.
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(m_Time, "m_Time", kTrailMetaFlags);
    transfer.Transfer(m_StartWidth, "m_StartWidth", kTrailMetaFlags);
    transfer.Transfer(m_EndWidth, "m_EndWidth", kTrailMetaFlags);
    transfer.Transfer(m_Colors, "m_Colors", kTrailMetaFlags);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    if constexpr (TransferFunction::kIsReading) {
        // Loading with autodestruct off forgets an earlier trail, so turning the flag on later
        // does not destroy an object whose trail had already died before the load.
        if (!m_Autodestruct) m_HadPoints = false;
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::TrailRenderer)

void Morva::TrailRenderer::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &TrailTransformChangedHandler,
                                              kMessageIntParameter);
}

void Morva::TrailRenderer::Reset() {
    Super::Reset();
    for (int i = 0; i < 4; ++i) m_Colors.m_Color[i] = ColorRGBA32(255, 255, 255, 255);
    m_Colors.m_Color[4] = ColorRGBA32(255, 255, 255, 0);
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    m_Points.clear();
    m_Times.clear();
    // Makes the next update record a first point even if the object never moves.
    m_Moved = true;
}

void Morva::TrailRenderer::OnTransformChanged() {
    SetTransformInfoDirty();
    // The position is not read here, so several moves between two updates add at most one point.
    m_Moved = true;
}

void Morva::TrailRenderer::UpdateRenderer() {
    Super::UpdateRenderer();
    TimeManager* time = GetTimeManagerPtr();
    const float now = time != nullptr ? time->GetCurTime() : 0.0f;
    // The back holds the oldest time, so the loop can stop at the first point still alive. With
    // m_Time 5, a point recorded at 2.0 goes once now passes 7.0.
    while (!m_Times.empty() && now > m_Times.back() + m_Time) {
        m_Times.pop_back();
        m_Points.pop_back();
    }
    if (m_Moved) {
        Morva::GameObject* gameObject = GetGameObjectPtr();
        Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
        // Squared lengths avoid a square root: a minimum of 0.1 is compared as 0.01. The strict
        // test also rejects an unchanged position when the minimum is 0. An empty list takes the
        // point regardless, which keeps the front() calls below valid.
        if (m_Points.empty() || SqrMagnitude(p - m_Points.front()) > m_MinVertexDistance * m_MinVertexDistance) {
            m_Points.push_front(p);
            m_Times.push_front(now);
        }
        const float h = std::max(m_StartWidth, m_EndWidth) * 0.5f;
        const Vector3f grow(h, h, h);
        // The box only grows here; expired points leave it too large until Render measures it
        // again.
        m_BoxMin = Min(m_BoxMin, m_Points.front() - grow);
        m_BoxMax = Max(m_BoxMax, m_Points.front() + grow);
        SetDirty();
    }
    if (m_Points.size() > 1) {
        // Remembers that a ribbon once existed. A new trail also has fewer than two points, and
        // without this flag autodestruct would destroy its object on the first update.
        m_HadPoints = true;
    } else if (m_Autodestruct && m_HadPoints) {
        if (Morva::GameObject* gameObject = GetGameObjectPtr()) DestroyObjectDelayed(gameObject, -100.0f);
    }
    // Points expire with time, not movement, so updates must go on while the object stands still.
    SetNeedsPerFrameUpdate(true);
    m_Moved = false;
}

void Morva::TrailRenderer::UpdateTransformInfo() {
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
    // Rebuilt on each call, outside the dirty check, because the box can change without the
    // transform. Corners (0,0,0) and (4,2,0) give centre (2,1,0) and half-size (2,1,0).
    const AABB box((m_BoxMin + m_BoxMax) * 0.5f, (m_BoxMax - m_BoxMin) * 0.5f);
    info.worldAABB = box;
    info.localAABB = transform != nullptr
                         ? InverseTransformAABBByRotation(box, transform->GetPosition(), transform->GetRotation())
                         : box;
}

void Morva::TrailRenderer::Render(int, const ChannelAssigns& channels) {
    const int n = int(m_Points.size());
    if (n < 2) return;
    Morva::Camera* camera = GetCurrentRenderCamera();
    if (camera == nullptr) return;

    Vector3f stackPoints[kStackPoints];
    std::vector<Vector3f> heapPoints;
    Vector3f* points = stackPoints;
    // 165 points still fit on the stack, 166 go to the heap. The vector is declared outside this
    // block so that its storage lasts until the strip is built.
    if (n > kStackPoints) {
        heapPoints.resize(size_t(n));
        points = heapPoints.data();
    }
    std::copy(m_Points.begin(), m_Points.end(), points);
    // The ribbon always starts at the object.
    if (Morva::GameObject* gameObject = GetGameObjectPtr())
        if (Morva::Transform* transform = gameObject->GetTransform()) points[0] = transform->GetPosition();

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Two vertices per point and no indices: 3 points ask for 6 vertices.
    if (!vbo.GetChunk(kTrailStripChannels, uint32_t(2 * n), 0, kDrawTriangleStrip, &vertices, &indices)) return;
    const float inf = std::numeric_limits<float>::infinity();
    // Inverted infinities let the first measured point replace both corners.
    float box[6] = {inf, inf, inf, -inf, -inf, -inf};
    uint32_t colors[5];
    for (int i = 0; i < 5; ++i) colors[i] = TrailPackColor(m_Colors.m_Color[i]);
    LineStripParameters parameters;
    parameters.vertices = static_cast<LineStripVertex*>(vertices);
    parameters.bounds = box;
    parameters.colorTable = colors;
    parameters.matrix = camera->GetWorldToCameraMatrix();
    parameters.startWidth = m_StartWidth;
    parameters.endWidth = m_EndWidth;
    BuildLineStrip(parameters, points, n);
    vbo.ReleaseChunk(uint32_t(2 * n), 0);

    const float h = std::max(m_StartWidth, m_EndWidth) * 0.5f;
    const Vector3f lo(box[0] - h, box[1] - h, box[2] - h), hi(box[3] + h, box[4] + h, box[5] + h);
    // Marks the renderer dirty only when the box really changed, not on each draw.
    if (!(lo == m_BoxMin) || !(hi == m_BoxMax)) {
        m_BoxMin = lo;
        m_BoxMax = hi;
        SetDirty();
    }
    // The strip was built with the world-to-camera matrix, so the inverse is set as world matrix
    // to bring its vertices back to world space.
    const Matrix4x4f cameraToWorld = camera->GetCameraToWorldMatrix();
    device.SetWorldMatrix(cameraToWorld.GetPtr());
    if (m_CustomProperties != nullptr) device.SetMaterialProperties(*m_CustomProperties);
    vbo.DrawChunk(channels);
}

namespace Morva {
void RegisterTrailRendererClass() {
    static bool s_Registered = false;
    if (s_Registered) return;
    // Set before the calls below, so a nested call returns at once.
    s_Registered = true;
    RegisterRendererClasses();
    AddClassLifecycleCallbacks(TrailRenderer::kClassID, &TrailRenderer::RegisterClass, &TrailRenderer::InitializeClass,
                               nullptr, nullptr);
}
}  // namespace Morva
