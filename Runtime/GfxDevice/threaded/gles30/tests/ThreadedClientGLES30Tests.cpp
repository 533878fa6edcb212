#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/gles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/gles30/VBOGLES30.h"
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedVBO.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/MainGLContext.h"

namespace gles30test {
namespace {

// A red quad and a green triangle over black, in pixel space, through whichever device is given.
void DrawThreadedTestScene(GfxDevice& device) {
    device.SetBlendState(device.CreateBlendState(GfxBlendState()), 0.0f);
    GfxDepthState depth;
    depth.depthFunc = 8;
    depth.depthWrite = false;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterState raster;
    raster.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(raster));
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float ortho[16] = {2.0f / 64, 0, 0, 0, 0, 2.0f / 64, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    device.SetFFLighting(false, false, 0);
    const float black[4] = {0, 0, 0, 1};
    device.Clear(3, black, 1.0f, 0);
    const float red[4] = {1, 0, 0, 1};
    device.SetColor(red);
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateVertex(8, 8, 0);
    device.ImmediateVertex(40, 8, 0);
    device.ImmediateVertex(40, 40, 0);
    device.ImmediateVertex(8, 40, 0);
    device.ImmediateEnd();
    const float green[4] = {0, 1, 0, 1};
    device.SetColor(green);
    device.ImmediateBegin(kPrimitiveTriangles);
    device.ImmediateVertex(30, 30, 0);
    device.ImmediateVertex(60, 30, 0);
    device.ImmediateVertex(30, 60, 0);
    device.ImmediateEnd();
}

}  // namespace

TEST_F(DeviceES3Test, TheRenderThreadDrawsTheSamePixelsAsTheDeviceOnTheMainThread) {
    DrawThreadedTestScene(*es3);
    es3->FinishRendering();
    const std::vector<uint8_t> direct = ReadPixelsRGBA(0, 0, 64, 64);
    ASSERT_GT(CountRed(), 500) << "the direct run drew the quad";

    PlayerSeams& seams = GetPlayerSeams();
    const PlayerSeams saved = seams;
    ios::InstallMainGLContextSeams();
    {
        // The context moves to the render thread with the device, and back when the client goes.
        GfxDeviceClient client(es3, false, true, 0);
        client.FinishRendering();
        EXPECT_FALSE(ios::IsMainGLContextCurrent());
        const float blue[4] = {0, 0, 1, 1};
        client.Clear(1, blue, 1.0f, 0);
        DrawThreadedTestScene(client);
        client.FinishRendering();
        EXPECT_GT(client.GetWorker()->GetCommandCount(), 20u);
    }
    EXPECT_TRUE(ios::IsMainGLContextCurrent());
    seams = saved;
    EXPECT_EQ(ReadPixelsRGBA(0, 0, 64, 64), direct);
}

TEST_F(DeviceES3Test, TheRenderThreadSkinsIntoTheGLBufferItMapped) {
    const bool ownScheduler = GetJobScheduler() == nullptr;
    if (ownScheduler) CreateJobScheduler();
    PlayerSeams& seams = GetPlayerSeams();
    const PlayerSeams saved = seams;
    ios::InstallMainGLContextSeams();
    {
        GfxDeviceClient client(es3, false, true, 0);
        const float positions[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        VertexBufferData data;
        data.channels[kShaderChannelVertex].dimension = 3;
        data.streams[0].channelMask = 1;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(const_cast<float(*)[3]>(positions));
        data.bufferSize = sizeof(positions);
        data.vertexCount = 3;
        VBO* vbo = client.CreateVBO();
        vbo->SetVertexStreamMode(0, kStreamModeDynamic);
        vbo->UpdateVertexData(data);

        const int32_t bones[3] = {0, 1, 0};
        SkinMeshInfo skin;
        skin.bonesPerVertex = 1;
        skin.skin = bones;
        skin.boneCount = 2;
        skin.sourceVertices = positions;
        skin.sourceStride = skin.outputStride = 12;
        skin.vertexCount = 3;
        ASSERT_TRUE(skin.Allocate());
        skin.poseMatrices[0].SetTranslate(Vector3f(10, 0, 0));
        skin.poseMatrices[1].SetTranslate(Vector3f(0, 20, 0));
        client.BeginSkinning(1);
        EXPECT_TRUE(client.SkinMesh(skin, vbo));
        client.EndSkinning();
        client.FinishRendering();

        // The main thread takes the context to read the buffer the render thread skinned into.
        client.AcquireThreadOwnership();
        auto* gles = static_cast<GLES3VBO*>(static_cast<ThreadedVBO*>(vbo)->GetRealVBO());
        ASSERT_NE(gles->GetCurrentBuffer(0), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, gles->GetCurrentBuffer(0)->GetName());
        const float* out = static_cast<const float*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, 36, GL_MAP_READ_BIT));
        ASSERT_NE(out, nullptr);
        const float expected[9] = {10, 0, 0, 1, 20, 0, 10, 1, 0};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], expected[i]) << "component " << i;
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        client.ReleaseThreadOwnership();
        client.DeleteVBO(vbo);
        client.FinishRendering();
    }
    seams = saved;
    if (ownScheduler) DestroyJobScheduler();
}

}  // namespace gles30test
