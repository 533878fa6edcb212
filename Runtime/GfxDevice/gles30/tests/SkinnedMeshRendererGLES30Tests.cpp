// A skinned mesh renderer drawn on the ES 3 device: the same two-bone mesh skinned on the CPU (when
// drawn before the frame pass reached it) and on the GPU (the frame pass) covers the same pixels, also once the
// context was lost and everything made again in a new one. And
// several renderers over one mesh, each on a bone of its own, each stand where their own bone is, skinned on the GPU
// by the frame pass or on the CPU when drawn first.

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/SkinningGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/MainGLContext.h"
#include "testsupport/PlayerSetup.h"

namespace gles30test {
namespace {

class SkinnedRendererES3Test : public DeviceES3Test {
  protected:
    void SetUp() override {
        DeviceES3Test::SetUp();
        if (HasFatalFailure()) return;
        testsupport::StartPlayerObjectModel();
        PrepareFlatDrawing();
        for (int i = 0; i < 2; ++i) GetDataBufferPool().AdvanceFrame();
        if (PlayerSettings* player = GetPlayerSettingsPtr()) {
            savedGPU = player->gpuSkinning;
            player->gpuSkinning = true;
        }
    }
    void TearDown() override {
        for (Morva::GameObject* go : objects) DestroyObjectImmediate(go, true);
        if (mesh != nullptr) DestroySingleObject(mesh);
        if (PlayerSettings* player = GetPlayerSettingsPtr()) player->gpuSkinning = savedGPU;
        DeviceES3Test::TearDown();
    }
    Morva::Transform& NewBone(const Vector3f& position) {
        Morva::GameObject* go = CreateGameObject("Bone", "Transform", nullptr);
        objects.push_back(go);
        Morva::Transform& t = *go->GetTransform();
        t.SetPosition(position);
        return t;
    }

    Morva::SkinnedMeshRenderer& TwoBoneRenderer(Morva::Transform& bone0, Morva::Transform& bone1);

    std::vector<Morva::GameObject*> objects;
    Morva::Mesh* mesh = nullptr;
    bool savedGPU = true;
};

// A lost context as a window sees it: the context is replaced by a new one that shares nothing with it (so every
// old name is dead and the numbers are handed out again from the start), the old one is destroyed, and the device
// and the shell make their objects again, as the window's rebuild does.
EGLDisplay s_ReplacementDisplay = EGL_NO_DISPLAY;
bool MakeReplacementContext(int level, ios::WindowGLContext& out, std::string* error) {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, level, EGL_NONE};
    EGLContext context = eglCreateContext(s_ReplacementDisplay, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        *error = "no replacement context";
        return false;
    }
    out.display = s_ReplacementDisplay;
    out.context = context;
    out.surface = EGL_NO_SURFACE;
    return true;
}
void LoseAndRemakeTheContext(GfxDeviceGLES30& device) {
    s_ReplacementDisplay = eglGetCurrentDisplay();
    const EGLContext lost = eglGetCurrentContext();
    ios::SetWindowGLContextFactory(&MakeReplacementContext);
    std::string error;
    const bool replaced = ios::ReplaceLostMainGLContext(&error);
    ios::SetWindowGLContextFactory(nullptr);
    ASSERT_TRUE(replaced) << error;
    ASSERT_NE(eglGetCurrentContext(), lost);
    eglDestroyContext(s_ReplacementDisplay, lost);
    device.ReloadResources();
    ASSERT_TRUE(ios::RemakeMainGLDisplayBuffers());
    WrapHeadlessMainDisplayGLES30(device);
    device.InvalidateState();
    device.MakeBackBufferCurrent();
}

// Square A follows bone 0; square B is shared half and half between the bones: a renderer over that mesh at the
// two bones, visible, ready to draw.
Morva::SkinnedMeshRenderer& SkinnedRendererES3Test::TwoBoneRenderer(Morva::Transform& bone0, Morva::Transform& bone1) {
    mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->GetSkin().resize(8);
    for (int v = 0; v < 8; ++v) {
        BoneInfluence& b = mesh->GetSkin()[size_t(v)];
        b.boneIndex[0] = 0;
        b.boneIndex[1] = 1;
        b.weight[0] = v < 4 ? 1.0f : 0.5f;
        b.weight[1] = v < 4 ? 0.0f : 0.5f;
    }
    mesh->GetBindPose().resize(2);
    for (Matrix4x4f& pose : mesh->GetBindPose()) pose.SetIdentity();
    const Vector3f corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    std::vector<Vector3f> positions(corners, corners + 4), normals(8, Vector3f(0, 0, 1));
    positions.insert(positions.end(), corners, corners + 4);
    mesh->SetVertices(positions.data(), 8);
    mesh->SetNormals(normals.data(), 8);
    const uint32_t triangles[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    mesh->SetTriangles(triangles, 12, 0);

    Morva::GameObject* go = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
    objects.push_back(go);
    auto& renderer =
        *static_cast<Morva::SkinnedMeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(137)));
    renderer.SetQuality(2);
    renderer.SetBones({PPtr<Morva::Transform>(&bone0), PPtr<Morva::Transform>(&bone1)});
    renderer.SetSharedMesh(PPtr<Morva::Mesh>(mesh));
    renderer.BecameVisible();
    return renderer;
}

TEST_F(SkinnedRendererES3Test, CPUAndGPUSkinningOfATwoBoneMeshCoverTheSamePixels) {
    Morva::Transform& bone0 = NewBone(Vector3f(10, 10, 0));
    Morva::Transform& bone1 = NewBone(Vector3f(30, 30, 0));
    Morva::SkinnedMeshRenderer& renderer = TwoBoneRenderer(bone0, bone1);
    ASSERT_NE(renderer.GetGPUSkinningInfo(), nullptr) << "the ES 3 device skins on the GPU";
    ASSERT_TRUE(renderer.IsOnVisibleList());

    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // Drawn before the frame pass: skinned at once on the CPU.
    renderer.Render(0, channels);
    auto* vbo = static_cast<GLES3VBO*>(renderer.GetSkinnedVBO());
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->GetCurrentBuffer(0)->GetKind(), kDataBufferDynamicVertices);
    std::vector<uint8_t> cpu = ReadPixelsRGBA(0, 0, 64, 64);
    EXPECT_EQ(CountRed(10, 10, 4, 4), 16);
    EXPECT_EQ(CountRed(20, 20, 4, 4), 16) << "halfway between the bones";
    EXPECT_EQ(CountRed(), 32);

    // The frame pass skins it on the GPU into the same place.
    const float black[4] = {0, 0, 0, 1};
    es3->Clear(1, black, 1.0f, 0);
    es3->GetFrameStats().ClearDrawStats();
    Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    EXPECT_FALSE(renderer.IsSkinNeeded());
    EXPECT_EQ(GetPendingSkinningCount(), 0u) << "the last GPU skin flushed the batch";
    // The frame's statistics count the GPU's skin and its vertices (the CPU's skin above counted nothing).
    EXPECT_EQ(es3->GetFrameStats().gpuSkinnedMeshes, 1);
    EXPECT_EQ(es3->GetFrameStats().gpuSkinnedVerts, 8);
    vbo = static_cast<GLES3VBO*>(renderer.GetSkinnedVBO());
    ASSERT_NE(vbo, nullptr);
    EXPECT_EQ(vbo->GetCurrentBuffer(0)->GetKind(), kDataBufferTransformFeedback);
    renderer.Render(0, channels);
    std::vector<uint8_t> gpu = ReadPixelsRGBA(0, 0, 64, 64);
    EXPECT_EQ(gpu, cpu);

    // Bones move; the next pass follows them.
    bone0.SetPosition(Vector3f(40, 10, 0));
    es3->Clear(1, black, 1.0f, 0);
    Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
    renderer.Render(0, channels);
    EXPECT_EQ(CountRed(40, 10, 4, 4), 16);
    EXPECT_EQ(CountRed(35, 20, 4, 4), 16);
    EXPECT_EQ(CountRed(), 32);
}

// The remake after a lost context: the skinned mesh drawn by the frame pass on the GPU, and on the CPU, covers the
// same pixels in the new context as before the loss, and follows its bones there.
TEST_F(SkinnedRendererES3Test, ASkinnedMeshDrawsTheSameAfterItsContextWasLostAndMadeAgain) {
    Morva::Transform& bone0 = NewBone(Vector3f(10, 10, 0));
    Morva::Transform& bone1 = NewBone(Vector3f(30, 30, 0));
    Morva::SkinnedMeshRenderer& renderer = TwoBoneRenderer(bone0, bone1);
    ASSERT_NE(renderer.GetGPUSkinningInfo(), nullptr);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    const float black[4] = {0, 0, 0, 1};
    auto drawByTheFramePass = [&] {
        es3->Clear(1, black, 1.0f, 0);
        Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        renderer.Render(0, channels);
        auto* vbo = static_cast<GLES3VBO*>(renderer.GetSkinnedVBO());
        EXPECT_TRUE(vbo != nullptr && vbo->GetCurrentBuffer(0)->GetKind() == kDataBufferTransformFeedback);
        return ReadPixelsRGBA(0, 0, 64, 64);
    };
    auto drawOnTheCPU = [&] {
        es3->Clear(1, black, 1.0f, 0);
        renderer.BecameVisible();
        renderer.Render(0, channels);
        auto* vbo = static_cast<GLES3VBO*>(renderer.GetSkinnedVBO());
        EXPECT_TRUE(vbo != nullptr && vbo->GetCurrentBuffer(0)->GetKind() == kDataBufferDynamicVertices);
        return ReadPixelsRGBA(0, 0, 64, 64);
    };
    const std::vector<uint8_t> gpu = drawByTheFramePass();
    EXPECT_EQ(CountRed(), 32);
    const std::vector<uint8_t> cpu = drawOnTheCPU();
    EXPECT_EQ(cpu, gpu);

    LoseAndRemakeTheContext(*es3);
    if (HasFatalFailure()) return;
    PrepareFlatDrawing();
    renderer.BecameVisible();
    EXPECT_EQ(drawByTheFramePass(), gpu) << "the GPU skin after the loss";
    EXPECT_EQ(CountRed(10, 10, 4, 4), 16);
    EXPECT_EQ(CountRed(20, 20, 4, 4), 16);
    EXPECT_EQ(drawOnTheCPU(), cpu) << "the CPU skin after the loss";
    bone0.SetPosition(Vector3f(40, 10, 0));
    renderer.BecameVisible();
    drawByTheFramePass();
    EXPECT_EQ(CountRed(40, 10, 4, 4), 16);
    EXPECT_EQ(CountRed(35, 20, 4, 4), 16);
    EXPECT_EQ(CountRed(), 32);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Three characters of one model: one mesh whose every vertex is on one bone with the identity bind pose, each
// renderer's bone its own transform (so each draws as it stands). The frame pass skins the three in one batch on
// the GPU, with one program; each, drawn with its own world matrix, covers its own square only, also after one
// of them moves.
TEST_F(SkinnedRendererES3Test, RenderersSharingAMeshEachDrawAtTheirOwnBone) {
    mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->GetSkin().resize(4);
    for (BoneInfluence& b : mesh->GetSkin()) b.weight[0] = 1.0f;
    mesh->GetBindPose().resize(1);
    mesh->GetBindPose()[0].SetIdentity();
    const Vector3f corners[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, 1));
    mesh->SetVertices(corners, 4);
    mesh->SetNormals(normals.data(), 4);
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles, 6, 0);

    const Vector3f places[3] = {{6, 30, 0}, {30, 30, 0}, {54, 30, 0}};
    std::vector<Morva::SkinnedMeshRenderer*> renderers;
    for (const Vector3f& place : places) {
        Morva::GameObject* go = CreateGameObject("Body", "Transform", "SkinnedMeshRenderer", nullptr);
        objects.push_back(go);
        go->GetTransform()->SetPosition(place);
        auto* renderer =
            static_cast<Morva::SkinnedMeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(137)));
        renderer->SetQuality(1);
        renderer->SetBones({PPtr<Morva::Transform>(go->GetTransform())});
        renderer->SetSharedMesh(PPtr<Morva::Mesh>(mesh));
        renderer->BecameVisible();
        renderers.push_back(renderer);
    }
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    const float black[4] = {0, 0, 0, 1};
    auto drawAll = [&] {
        es3->Clear(1, black, 1.0f, 0);
        Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
        EXPECT_EQ(GetPendingSkinningCount(), 0u);
        for (Morva::SkinnedMeshRenderer* renderer : renderers) {
            es3->SetWorldMatrix(renderer->GetTransformInfo().worldMatrix.GetPtr());
            renderer->Render(0, channels);
        }
    };
    drawAll();
    for (Morva::SkinnedMeshRenderer* renderer : renderers) {
        auto* vbo = static_cast<GLES3VBO*>(renderer->GetSkinnedVBO());
        ASSERT_NE(vbo, nullptr);
        EXPECT_EQ(vbo->GetCurrentBuffer(0)->GetKind(), kDataBufferTransformFeedback);
    }
    for (const Vector3f& place : places) EXPECT_EQ(CountRed(int(place.x), int(place.y), 4, 4), 16) << place.x;
    EXPECT_EQ(CountRed(), 48);

    // The middle one moves down; the others stay where they stand.
    renderers[1]->GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(30, 6, 0));
    drawAll();
    EXPECT_EQ(CountRed(6, 30, 4, 4), 16);
    EXPECT_EQ(CountRed(30, 6, 4, 4), 16);
    EXPECT_EQ(CountRed(54, 30, 4, 4), 16);
    EXPECT_EQ(CountRed(), 48);

    // The same on the CPU: each drawn before a frame pass reached it is skinned at once into a vertex stream of its
    // own.
    renderers[2]->GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(54, 54, 0));
    es3->Clear(1, black, 1.0f, 0);
    for (Morva::SkinnedMeshRenderer* renderer : renderers) {
        renderer->BecameVisible();
        es3->SetWorldMatrix(renderer->GetTransformInfo().worldMatrix.GetPtr());
        renderer->Render(0, channels);
    }
    for (Morva::SkinnedMeshRenderer* renderer : renderers) {
        auto* vbo = static_cast<GLES3VBO*>(renderer->GetSkinnedVBO());
        ASSERT_NE(vbo, nullptr);
        EXPECT_EQ(vbo->GetCurrentBuffer(0)->GetKind(), kDataBufferDynamicVertices);
    }
    EXPECT_EQ(CountRed(6, 30, 4, 4), 16);
    EXPECT_EQ(CountRed(30, 6, 4, 4), 16);
    EXPECT_EQ(CountRed(54, 54, 4, 4), 16);
    EXPECT_EQ(CountRed(), 48);
}

}  // namespace
}  // namespace gles30test
