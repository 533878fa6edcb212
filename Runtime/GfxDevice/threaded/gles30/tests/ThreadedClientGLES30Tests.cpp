/*
 * Draws one scene twice, straight through the ES 3 device and through a threaded client wrapping
 * the same device, and demands identical pixels; a second test has the render thread skin into a
 * mapped GL buffer and reads the floats back. Both tests save the player seams, install the ones
 * for the main GL context before the client exists, and restore them only after the client's scope
 * has closed. That order matters because the client moves the context to its render thread and
 * back during its life.
 */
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
#include "Runtime/GfxDevice/threaded/tests/SkinTestFixture.h"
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
    // Maps pixels to clip space: x is scaled by 2/64 and shifted by -1, so pixel 0 lands at -1, 40
    // at 0.25 and 64 at 1. The shift sits in the fourth group of four values.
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
    // The triangle overlaps the quad where both x and y run from 30 to 40, so the image also
    // depends on the order of the two draws.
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
    // The quad covers 32 x 32 = 1024 pixels, of which the triangle overlaps 100. The check keeps
    // two empty images from passing as equal later.
    ASSERT_GT(CountRed(), 500) << "the direct run drew the quad";

    PlayerSeams& seams = GetPlayerSeams();
    const PlayerSeams saved = seams;
    ios::InstallMainGLContextSeams();
    {
        // The context moves to the render thread with the device, and back when the client goes.
        GfxDeviceClient client(es3, false, true, 0);
        client.FinishRendering();
        EXPECT_FALSE(ios::IsMainGLContextCurrent());
        // Paints over the direct run's image, so the final comparison cannot succeed on leftover
        // pixels.
        const float blue[4] = {0, 0, 1, 1};
        client.Clear(1, blue, 1.0f, 0);
        DrawThreadedTestScene(client);
        client.FinishRendering();
        EXPECT_GT(client.GetWorker()->GetCommandCount(), 20u);
    }
    // The context has to be current here again before ReadPixelsRGBA can read the threaded result.
    EXPECT_TRUE(ios::IsMainGLContextCurrent());
    seams = saved;
    EXPECT_EQ(ReadPixelsRGBA(0, 0, 64, 64), direct);
}

TEST_F(DeviceES3Test, TheRenderThreadSkinsIntoTheGLBufferItMapped) {
    // Only a scheduler made here is destroyed at the end; one that already existed is left
    // running.
    const bool ownScheduler = GetJobScheduler() == nullptr;
    if (ownScheduler) CreateJobScheduler();
    PlayerSeams& seams = GetPlayerSeams();
    const PlayerSeams saved = seams;
    ios::InstallMainGLContextSeams();
    {
        GfxDeviceClient client(es3, false, true, 0);
        skintest::SkinFixture fixture;
        VBO* vbo = fixture.MakeBuffer(client, kStreamModeDynamic);
        SkinMeshInfo skin = fixture.MakeSkin(10, 20);
        ASSERT_NE(skin.poseMatrices, nullptr);
        client.BeginSkinning(1);
        EXPECT_TRUE(client.SkinMesh(skin, vbo));
        client.EndSkinning();
        client.FinishRendering();

        // The main thread takes the context to read the buffer the render thread skinned into.
        client.AcquireThreadOwnership();
        // The real buffer is null until the worker has made it, hence the FinishRendering before
        // this.
        auto* gles = static_cast<GLES3VBO*>(static_cast<ThreadedVBO*>(vbo)->GetRealVBO());
        EXPECT_EQ(ReadStreamFloats(gles, 9), (std::vector<float>{10, 0, 0, 1, 20, 0, 10, 1, 0}));
        // Ownership goes back before DeleteVBO, so the deletion runs with the worker holding the
        // device again.
        client.ReleaseThreadOwnership();
        client.DeleteVBO(vbo);
        client.FinishRendering();
    }
    seams = saved;
    if (ownScheduler) DestroyJobScheduler();
}

}  // namespace gles30test
