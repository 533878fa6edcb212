/*
 * Picks a camera's sky-box material and draws a cube around the camera with it. ClearWithSkybox
 * puts the camera's projection and view on the device, clears depth if asked, then hands the
 * material to RenderSkybox, which replaces the world and projection matrices but not the view. A
 * direct caller of RenderSkybox must therefore have set the view matrix beforehand. The component
 * itself holds just a material reference, and both ways of drawing the cube read the same vertex
 * table.
 */
#include "Runtime/Camera/Skybox.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"

namespace {

// Faces +Z, -Z, +X, -X, +Y, -Y; per vertex x, y, z, u, v with (u, v) = (0, 1), (1, 1), (1, 0), (0, 0).
const float kSkyboxFaceVertices[24 * 5] = {
    -1, 1,  1,  0, 1, 1,  1,  1,  1, 1, 1,  -1, 1,  1, 0, -1, -1, 1,  0, 0,  // +Z
    1,  1,  -1, 0, 1, -1, 1,  -1, 1, 1, -1, -1, -1, 1, 0, 1,  -1, -1, 0, 0,  // -Z
    1,  1,  1,  0, 1, 1,  1,  -1, 1, 1, 1,  -1, -1, 1, 0, 1,  -1, 1,  0, 0,  // +X
    -1, 1,  -1, 0, 1, -1, 1,  1,  1, 1, -1, -1, 1,  1, 0, -1, -1, -1, 0, 0,  // -X
    -1, 1,  -1, 0, 1, 1,  1,  -1, 1, 1, 1,  1,  1,  1, 0, -1, 1,  1,  0, 0,  // +Y
    -1, -1, 1,  0, 1, 1,  -1, 1,  1, 1, 1,  -1, -1, 1, 0, -1, -1, -1, 0, 0,  // -Y
};

}  // namespace

const float* GetSkyboxFaceVertices() { return kSkyboxFaceVertices; }

MORVA_IMPLEMENT_OBJECT_CLASS(Skybox)

Skybox::Skybox(MemoryLabel label, int creationMode) : Super(label, creationMode) {}

Skybox::~Skybox() = default;

template <class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", 0x800);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Skybox)

Morva::Material* Skybox::GetMaterial() const { return m_CustomSkybox.Get(); }
void Skybox::SetMaterial(Morva::Material* material) { m_CustomSkybox = material; }

// A Skybox component with an empty material does not blank the sky: it falls through to the render
// settings just as a disabled or absent one does.
Morva::Material* GetCameraSkyboxMaterial(const Morva::Camera& camera) {
    if (Morva::GameObject* gameObject = camera.GetGameObjectPtr()) {
        if (Skybox* skybox = gameObject->QueryComponent<Skybox>(); skybox != nullptr && skybox->GetEnabled())
            if (Morva::Material* material = skybox->GetMaterial()) return material;
    }
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void Skybox::RenderSkybox(Morva::Material* material, const Morva::Camera& camera) {
    if (material == nullptr || !IsGfxDevice()) return;
    GfxDevice& device = GetGfxDevice();
    DeviceMatricesGuard guard(device);

    Matrix4x4f world;
    world.SetTranslate(camera.GetPosition());
    // The vertices lie at plus or minus 1, so this is half the cube's edge: with a far plane of
    // 1000 each face is 10000 units from the camera.
    const float size = 10.0f * camera.GetFar();
    world.Scale(Vector3f(size, size, size));

    const float nearPlane = 0.01f * camera.GetNear();
    Matrix4x4f projection;
    if (!camera.GetOrthographic()) projection = camera.GetSkyboxProjectionMatrix(nearPlane);
    // An infinitely far plane: the cube is never cut off by the camera's far plane.
    projection.Get(2, 2) = -0.999999f;
    projection.Get(3, 2) = -1.0f;
    // A point at distance d in front of a perspective camera gets the depth 0.999999 - 1.999999 *
    // nearPlane / d. That is -1 at the near plane and approaches 0.999999 far away, so the sky
    // stays just short of the limit of 1.
    projection.Get(2, 3) = -1.999999f * nearPlane;
    // Makes w equal 1 - z in view space, so even an orthographic camera sees the cube through a
    // perspective divide.
    if (camera.GetOrthographic()) projection.Get(3, 3) = 1.0f;
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());

    Morva::Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passCount = shader != nullptr ? shader->GetPassCount(subShader) : 0;
    // Exactly six passes mean one pass per face; with another count each pass draws the whole
    // cube. A null shader counts zero passes and draws nothing.
    if (passCount == 6) {
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
        DynamicVBO& vbo = device.GetDynamicVBO();
        for (int face = 0; face < 6; ++face) {
            void* vertices = nullptr;
            void* indices = nullptr;
            if (!vbo.GetChunk(channels, 4, 0, kDrawQuads, &vertices, &indices)) continue;
            // A face is 4 vertices of 5 floats, so face 2 (+X) starts at float 40.
            std::memcpy(vertices, kSkyboxFaceVertices + face * 20, sizeof(float) * 20);
            vbo.ReleaseChunk(4, 0);
            const ChannelAssigns* assigns = material->SetPass(face, subShader);
            if (assigns != nullptr) vbo.DrawChunk(*assigns);
        }
    } else {
        for (int pass = 0; pass < passCount; ++pass) {
            if (material->SetPass(pass, subShader) == nullptr) continue;
            device.ImmediateBegin(kPrimitiveQuads);
            for (int v = 0; v < 24; ++v) {
                const float* p = kSkyboxFaceVertices + v * 5;
                // The corner's position serves as the direction from the cube's centre, so the
                // table's u and v are skipped.
                device.ImmediateTexCoordAll(p[0], p[1], p[2]);
                device.ImmediateVertex(p[0], p[1], p[2]);
            }
            device.ImmediateEnd();
        }
    }
}

void ClearWithSkybox(bool clearDepth, const Morva::Camera* camera) {
    if (camera == nullptr || !IsGfxDevice()) return;
    Morva::Material* material = GetCameraSkyboxMaterial(*camera);
    // Checked before the device is touched, so without a material the matrices and the depth
    // buffer stay as they were.
    if (material == nullptr) return;
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(camera->GetSkyboxProjectionMatrix(camera->GetNear()).GetPtr());
    device.SetViewMatrix(camera->GetWorldToCameraMatrix().GetPtr());
    SetClippingPlaneShaderProps(device);
    if (clearDepth) {
        const float unused[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        ClearRenderTarget(kClearDepthBit | kClearStencilBit, unused, 1.0f, 0);
    }
    Skybox::RenderSkybox(material, *camera);
}
