#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedVBO.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "testsupport/RecordingGfxDevice.h"

namespace threadedtest {

// A recording device whose screenshots answer a pattern, so read-backs can be checked.
class ThreadedTestDevice : public testsupport::RecordingGfxDevice {
  public:
    ~ThreadedTestDevice() override {
        for (RenderSurfaceBase* surface : surfaces) delete surface;
    }
    RenderSurfaceHandle CreateRenderColorSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int format, uint32_t createFlags) override {
        RecordingGfxDevice::CreateRenderColorSurface(textureID, width, height, samples, dimension, format, createFlags);
        return surfaces.emplace_back(new RenderSurfaceBase);
    }
    RenderSurfaceHandle CreateRenderDepthSurface(int textureID, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t createFlags) override {
        RecordingGfxDevice::CreateRenderDepthSurface(textureID, width, height, samples, dimension, depthFormat,
                                                     createFlags);
        return surfaces.emplace_back(new RenderSurfaceBase);
    }
    void SetColor(const float* color) override {
        RecordingGfxDevice::SetColor(color);
        colors.push_back({color[0], color[1], color[2], color[3]});
    }
    std::vector<RenderSurfaceBase*> surfaces;
    std::vector<std::vector<float>> colors;

    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override {
        RecordingGfxDevice::CaptureScreenshot(left, bottom, width, height, rgba32);
        for (int i = 0; i < width * height * 4; ++i) rgba32[i] = uint8_t(left + bottom + i);
        return true;
    }
};

enum ClientMode { kForwarding, kThreaded, kThreadedSmallRing };

std::unique_ptr<GfxDeviceClient> MakeThreadedTestClient(ThreadedTestDevice* device, ClientMode mode) {
    // A 512-byte ring wraps inside commands all the time and streams anything above 256 bytes.
    const uint32_t ring = mode == kThreadedSmallRing ? 512 : 0;
    return std::make_unique<GfxDeviceClient>(device, false, mode != kForwarding, ring);
}

// One of everything the stream carries, with the values the recording device prints.
void RunTypicalOperations(GfxDevice& device) {
    const float red[4] = {1, 0, 0, 1};
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    float matrix[16];
    for (int i = 0; i < 16; ++i) matrix[i] = float(i + 1);
    device.InvalidateState();
    device.SetDeviceIntOption(3);
    device.Clear(7, red, 0.25f, 5);
    device.SetUserBackfaceMode(true);
    device.SetInvertProjectionMatrix(true);
    GfxBlendState blend;
    blend.srcBlend = 5;
    device.SetBlendState(device.CreateBlendState(blend), 0.5f);
    GfxDepthState depth;
    depth.depthFunc = 2;
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetStencilState(device.CreateStencilState(GfxStencilState()), 9);
    device.SetRasterState(device.CreateRasterState(GfxRasterState()));
    device.SetSRGBWrite(true);
    device.SetWireframe(true);
    device.SetWorldMatrix(matrix);
    device.SetViewMatrix(matrix);
    device.SetProjectionMatrix(matrix);
    device.SetInverseScale(0.75f);
    device.SetNormalizationBackface(2, true);
    device.SetFFLighting(true, false, 3);
    device.SetMaterial(red, grey, red, grey, 12.0f);
    device.SetColor(grey);
    device.SetViewport(1, 2, 30, 40);
    device.SetScissorRect(3, 4, 10, 20);
    device.DisableScissor();
    device.SetTexture(1, 2, 3, 77, 2, -0.5f);
    device.SetTextureParams(77, 2, 1, 0, 4, true, false);
    device.SetTextureTransform(1, 2, 3, false, matrix);
    device.SetTextureName(77, "");
    device.SetTextureName(77, "Checker");
    device.DisableLights(2);
    VertexLightData light{};
    light.color[0] = 0.25f;
    light.type = 1;
    device.SetLight(1, light);
    device.SetAmbient(grey);
    GfxFogParams fog;
    fog.fogMode = 2;
    fog.density = 0.125f;
    device.EnableFog(fog);
    device.DisableFog();
    std::vector<uint8_t> small(64), large(20000);
    for (size_t i = 0; i < large.size(); ++i) large[i] = uint8_t(i * 7);
    for (size_t i = 0; i < small.size(); ++i) small[i] = uint8_t(i);
    device.UploadTexture2D(77, 2, small.data(), small.size(), 4, 4, 4, 1, 0, 0, 0, 0);
    device.UploadTexture2D(78, 2, large.data(), large.size(), 50, 100, 4, 1, 0, 0, 0, 0);
    device.UploadTextureSubData2D(77, small.data(), 16, 0, 1, 1, 2, 2, 4);
    device.UploadTextureCube(79, small.data(), small.size(), 16, 2, 4, 1, 0, 1);
    device.UploadTexture3D(80, small.data(), small.size(), 2, 2, 4, 4, 1, 0);
    RenderSurfaceHandle color = device.CreateRenderColorSurface(0, 16, 16, 1, 2, 0, 0);
    RenderSurfaceHandle depthSurface = device.CreateRenderDepthSurface(0, 16, 16, 1, 2, 2, 0);
    RenderSurfaceHandle colors[1] = {color};
    device.SetRenderTargets(1, colors, depthSurface, 0, -1);
    device.SetRenderTarget(1, colors, depthSurface, 0, -1, 4);
    device.DiscardContents(color);
    device.SetSurfaceFlags(color, 2, 1);
    device.SetRenderTargets(1, colors, nullptr, 0, -1);
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depthSurface);
    device.BeginFrame();
    device.ImmediateBegin(2);
    device.ImmediateColor(1, 0, 0, 1);
    device.ImmediateNormal(0, 0, 1);
    device.ImmediateTexCoordAll(0, 1, 0);
    device.ImmediateTexCoord(1, 1, 1, 0);
    device.ImmediateVertex(1, 2, 3);
    device.ImmediateEnd();
    device.IssuePluginEvent(42);
    device.ResetFrameStats();
    device.SaveStats();
    device.RestoreStats();
    device.DeleteTexture(78);
    device.EndFrame();
    device.PresentToScreen();
    device.FinishRendering();
}

}  // namespace threadedtest

using threadedtest::ClientMode;
using threadedtest::kForwarding;
using threadedtest::kThreaded;
using threadedtest::kThreadedSmallRing;
using threadedtest::MakeThreadedTestClient;
using threadedtest::RunTypicalOperations;
using threadedtest::ThreadedTestDevice;

class GfxDeviceClientModes : public ::testing::TestWithParam<ClientMode> {};

TEST_P(GfxDeviceClientModes, ReplaysEveryOperationInOrderWithTheSameArguments) {
    ThreadedTestDevice direct;
    RunTypicalOperations(direct);

    ThreadedTestDevice real;
    {
        std::unique_ptr<GfxDeviceClient> client = MakeThreadedTestClient(&real, GetParam());
        client->FinishRendering();  // the render thread has taken the device
        real.ClearCalls();
        RunTypicalOperations(*client);
        EXPECT_EQ(real.CallTexts(), direct.CallTexts());
        ASSERT_EQ(real.GetUploads().size(), direct.GetUploads().size());
        for (size_t i = 0; i < direct.GetUploads().size(); ++i)
            EXPECT_EQ(real.GetUploads()[i].bytes, direct.GetUploads()[i].bytes) << "upload " << i;
        EXPECT_EQ(real.GetSubUploads().size(), 1u);
    }
}

TEST_P(GfxDeviceClientModes, AScreenshotComesBackThroughTheWorker) {
    ThreadedTestDevice real;
    std::unique_ptr<GfxDeviceClient> client = MakeThreadedTestClient(&real, GetParam());
    std::vector<uint8_t> pixels(4 * 3 * 4, 0);
    ASSERT_TRUE(client->CaptureScreenshot(2, 1, 4, 3, pixels.data()));
    for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(pixels[i], uint8_t(3 + i)) << i;
}

INSTANTIATE_TEST_SUITE_P(Modes, GfxDeviceClientModes, ::testing::Values(kForwarding, kThreaded, kThreadedSmallRing));

TEST(GfxCommandStream, PayloadsUpToHalfTheRingTravelInlineLargerOnesInChunks) {
    CommandStreamBuffer ring;
    ASSERT_TRUE(ring.Create(CommandStreamBuffer::kModeThreaded, 1024));
    EXPECT_FALSE(IsGfxPayloadStreamed(ring, 512));
    EXPECT_TRUE(IsGfxPayloadStreamed(ring, 513));
    CommandStreamBuffer recording;
    ASSERT_TRUE(recording.Create(CommandStreamBuffer::kModeGrowable, 0));
    EXPECT_FALSE(IsGfxPayloadStreamed(recording, 100000)) << "a display list holds its data inline";

    // Both sides of the boundary arrive whole, through a ring of the same size.
    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, 1024);
    for (uint32_t size : {512u, 513u, 5000u}) {
        std::vector<uint8_t> data(size);
        for (uint32_t i = 0; i < size; ++i) data[i] = uint8_t(i * 13 + size);
        client.UploadTexture2D(int(size), 2, data.data(), size, 1, 1, 4, 1, 0, 0, 0, 0);
        client.FinishRendering();
        ASSERT_FALSE(real.GetUploads().empty());
        EXPECT_EQ(real.GetUploads().back().bytes, data) << size;
    }
}

TEST(GfxCommandStream, ARingInCallerMemoryCarriesCommandsAcrossItsWrap) {
    alignas(16) static uint8_t memory[256];
    CommandStreamBuffer misaligned;
    EXPECT_FALSE(misaligned.CreateInMemory(memory + 4, 128));

    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, sizeof(memory), memory);
    EXPECT_EQ(client.GetCommandStream().GetBuffer(), memory);
    // 68-byte materials after 4-byte opcodes never line up with a 256-byte ring: items wrap mid-command.
    for (int i = 0; i < 50; ++i) {
        const float c[4] = {float(i), 0, 0, 1};
        client.SetMaterial(c, c, c, c, float(i));
    }
    client.FinishRendering();
    const std::vector<std::string> materials = real.CallTexts("SetMaterial");
    ASSERT_EQ(materials.size(), 50u);
    EXPECT_EQ(materials.back(), "SetMaterial(ptr, ptr, ptr, ptr, 49)");
}

namespace threadedtest {
// Runs one stream (the opcode, then what writeRest adds) on a worker over a null device, in a death
// check's child: the log goes to the error stream, which the check reads.
void RunStreamWithLogOnStderr(uint32_t opcode, void (*writeRest)(CommandStreamBuffer&)) {
    SetLogReceivedCallback(
        [](const std::string& message, const std::string&, LogType) { std::fputs(message.c_str(), stderr); }, true);
    CommandStreamBuffer stream;
    stream.Create(CommandStreamBuffer::kModeGrowable, 0);
    WriteGfxOpcode(stream, opcode);
    writeRest(stream);
    NullGfxDevice device;
    GfxDeviceWorker worker(&stream);
    worker.StartWithDevice(&device, false);
    worker.RunCommand(stream);
}
}  // namespace threadedtest

TEST(GfxCommandStream, TheWorkerStopsOnACodeNoWriterProduces) {
    for (uint32_t opcode : {10002u, 10161u, 10000u, 10164u}) {
        EXPECT_TRUE(opcode < kGfxCmd_First || opcode > kGfxCmd_Last || IsGfxCommandUnused(opcode));
        EXPECT_DEATH(threadedtest::RunStreamWithLogOnStderr(
                         opcode, [](CommandStreamBuffer& stream) { WriteGfxOpcode(stream, kGfxCmd_InvalidateState); }),
                     "Gfx command not handled: " + std::to_string(opcode));
    }
}

TEST(GfxCommandStream, TheWorkerStopsOnAComputeListLongerThanAnyWriterSends) {
    for (uint32_t opcode : {10146u, 10147u, 10150u, 10151u}) {
        EXPECT_DEATH(threadedtest::RunStreamWithLogOnStderr(
                         opcode, [](CommandStreamBuffer& stream) { WriteGfxItem<uint32_t>(stream, 17); }),
                     "Compute list of 17 entries");
    }
}

TEST(GfxDeviceClientPacing, TwoPresentsPostOnceAndBeginFrameWaitsOnce) {
    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, 0);
    client.PresentToScreen();
    client.PresentToScreen();
    EXPECT_TRUE(client.IsPresentPending());
    client.BeginFrame();
    EXPECT_FALSE(client.IsPresentPending());
    client.FinishRendering();
    EXPECT_FALSE(client.GetWorker()->TryWaitFrameSemaphore()) << "the second present did not post";
    EXPECT_EQ(client.GetWorker()->GetLastPresentedFrame(), 2u);
    EXPECT_EQ(real.CallTexts("PresentToScreen").size(), 2u);
}

TEST(GfxDeviceClientPacing, FencesStayOrderedPastTheSignBitAndTheWrap) {
    for (uint32_t start : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
        ThreadedTestDevice real;
        GfxDeviceClient client(&real, false, true, 0);
        client.SetFenceNumberingForTests(start);
        GfxCPUFence last = 0;
        for (int i = 0; i < 40; ++i) {
            client.SetColor(std::vector<float>{float(i), 0, 0, 1}.data());
            last = client.InsertCPUFence();
            if (i % 8 == 0) client.WaitOnCPUFence(last);
        }
        EXPECT_EQ(uint32_t(last), start + 40);
        EXPECT_EQ(uint32_t(client.GetNextCPUFence()), start + 41);
        client.WaitOnCPUFence(last);
        EXPECT_EQ(client.GetWorker()->GetFenceCounter(), start + 40);
        EXPECT_EQ(real.CallTexts("SetColor").size(), 40u) << "every command before the fence has run";
    }
}

TEST(GfxDeviceClientPacing, NestedOwnershipIsOneExchange) {
    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, 0);
    client.FinishRendering();
    real.ClearCalls();
    client.AcquireThreadOwnership();
    client.AcquireThreadOwnership();
    EXPECT_FALSE(client.IsWritingCommands());
    client.SetViewport(0, 0, 8, 8);  // runs on this thread while it holds the device
    client.ReleaseThreadOwnership();
    EXPECT_FALSE(client.IsWritingCommands());
    client.ReleaseThreadOwnership();
    EXPECT_TRUE(client.IsWritingCommands());
    client.FinishRendering();
    EXPECT_EQ(real.CallTexts("ReleaseThreadOwnership").size(), 2u);
    EXPECT_EQ(real.CallTexts("AcquireThreadOwnership").size(), 2u);
    EXPECT_EQ(real.CallTexts("SetViewport"), std::vector<std::string>{"SetViewport(0, 0, 8, 8)"});
}

TEST(GfxDeviceClientMirrors, GettersAnswerFromTheMainThreadMirrors) {
    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, 0);
    GfxBlendState blend;
    blend.dstBlend = 3;
    DeviceBlendState* first = client.CreateBlendState(blend);
    EXPECT_EQ(client.CreateBlendState(blend), first) << "one object per description";
    blend.dstBlend = 4;
    EXPECT_NE(client.CreateBlendState(blend), first);

    float view[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1};
    float world[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    client.SetWorldMatrix(world);
    client.SetViewMatrix(view);
    float worldView[16];
    client.GetMatrix(worldView);
    EXPECT_EQ(0, std::memcmp(worldView, view, sizeof(view))) << "setting the view resets the world";

    client.SetScissorRect(1, 2, 3, 4);
    EXPECT_TRUE(client.IsScissorEnabled());
    client.InvalidateState();
    EXPECT_FALSE(client.IsScissorEnabled());
    EXPECT_EQ(client.GetFogMirror().fogMode, -1);

    client.SetTextureTransform(2, 2, 3, true, nullptr);
    client.SetTextureTransform(3, 2, 4, true, nullptr);
    EXPECT_TRUE(client.IsPositionRequiredForTexGenUnit(2));
    EXPECT_FALSE(client.IsNormalRequiredForTexGenUnit(2));
    EXPECT_TRUE(client.IsNormalRequiredForTexGenUnit(3));
    client.SetTextureTransform(2, 2, 0, true, nullptr);
    EXPECT_FALSE(client.IsPositionRequiredForTexGen());
    client.FinishRendering();
    EXPECT_EQ(real.CallTexts("CreateBlendState").size(), 2u);
}

TEST(GfxDeviceClientMirrors, SurfacesTrackTheirStateAndDimensionMismatchIsReported) {
    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, 0);
    RenderSurfaceHandle color = client.CreateRenderColorSurface(0, 16, 16, 1, 2, 0, 0);
    RenderSurfaceHandle depth = client.CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
    RenderSurfaceHandle colors[1] = {color};
    client.SetRenderTargets(1, colors, depth, 0, -1);
    EXPECT_EQ(client.GetActiveRenderColorSurface(0), color);
    const float black[4] = {0, 0, 0, 1};
    client.Clear(1, black, 1.0f, 0);
    EXPECT_EQ(AsClientSurface(color)->state, kClientSurfaceCleared);
    client.BeforeDrawCall(false);
    EXPECT_EQ(AsClientSurface(depth)->state, kClientSurfaceDrawn);
    RenderSurfaceHandle back[1] = {client.GetBackBufferColorSurface()};
    client.SetRenderTargets(1, back, client.GetBackBufferDepthSurface(), 0, -1);
    EXPECT_EQ(AsClientSurface(color)->state, kClientSurfaceLeftWithContents);
    client.FinishRendering();
    EXPECT_NE(AsClientSurface(color)->realSurface, nullptr) << "the worker filled in the real surface";
    client.DestroyRenderSurface(color);
    client.DestroyRenderSurface(depth);
    client.FinishRendering();
}

TEST(ThreadedVBOs, BuffersSendOnlyWhatChangesAndDrawOnTheWorker) {
    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, 0, nullptr, false);
    VBO* vbo = client.CreateVBO();
    EXPECT_EQ(vbo->GetRuntimeMemorySize(), 0) << "no real buffer before the worker runs";
    ASSERT_TRUE(client.StartWorkerThread());
    uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    IndexBufferData indexData;
    indexData.indices = indices;
    indexData.count = 6;
    vbo->UpdateIndexData(indexData);
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    client.FinishRendering();
    const uint64_t before = client.GetWorker()->GetCommandCount();
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->SetIndicesDynamic(false);
    client.FinishRendering();
    EXPECT_EQ(client.GetWorker()->GetCommandCount(), before + 1) << "only the finish travelled";

    // No index data with a count: zeros of that count travel, and the next command still reads right.
    IndexBufferData empty;
    empty.count = 3;
    vbo->UpdateIndexData(empty);
    ChannelAssigns channels;
    vbo->DrawVBO(channels, 0, 3, kPrimitiveTriangles, 0, 4);
    vbo->DrawCustomIndexed(channels, indices, 6, kPrimitiveTriangles, 0, 4, 4);
    client.FinishRendering();
    NullVBO* realVBO = static_cast<NullVBO*>(static_cast<ThreadedVBO*>(vbo)->GetRealVBO());
    ASSERT_NE(realVBO, nullptr);
    EXPECT_EQ(realVBO->GetIndices(), std::vector<uint16_t>(3, 0));
    EXPECT_EQ(realVBO->GetDrawCount(), 2);
    client.DeleteVBO(vbo);
    client.FinishRendering();
    EXPECT_EQ(real.GetLiveVBOCount(), 0);
}

// A real buffer whose streams can be made to refuse mapping, on a device that hands them out.
class RefusingMapVBO : public NullVBO {
  public:
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override {
        return !refuse && NullVBO::MapVertexStream(out, stream);
    }
    bool refuse = false;
};

class MapTestDevice : public ThreadedTestDevice {
  public:
    VBO* CreateVBO() override {
        made = new RefusingMapVBO();
        made->LinkToList(GetVBOList());
        return made;
    }
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    RefusingMapVBO* made = nullptr;
};

// The bytes of an unmapped stream reach the real buffer when it maps; otherwise they are consumed
// unstored, with a report only when the mapping failed (not when the device is in an invalid state),
// and the commands after them still replay.
TEST(ThreadedVBOs, StreamBytesTheRealBufferCannotTakeAreConsumedAndTheStreamStaysInStep) {
    struct Case {
        const char* name;
        bool refuse, lost, stored;
        size_t reports;
    } cases[] = {
        {"mapped", false, false, true, 0},
        {"refused", true, false, false, 1},
        {"invalid state", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapTestDevice real;
        GfxDeviceClient client(&real, false, true, 0);
        VBO* vbo = client.CreateVBO();
        vbo->SetVertexStreamMode(0, kStreamModeDynamic);
        std::vector<uint8_t> zeros(48, 0);
        VertexBufferData data;
        data.channels[kShaderChannelVertex].dimension = 3;
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].stride = 12;
        data.buffer = zeros.data();
        data.bufferSize = uint32_t(zeros.size());
        data.vertexCount = 4;
        vbo->UpdateVertexData(data);
        client.FinishRendering();
        ASSERT_NE(real.made, nullptr);
        real.made->refuse = c.refuse;
        real.SetDeviceLost(c.lost, true);

        GraphicsCapturedLog log;
        VertexStreamData mapped;
        ASSERT_TRUE(vbo->MapVertexStream(mapped, 0));
        for (int i = 0; i < 48; ++i) mapped.buffer[i] = uint8_t(i + 1);
        vbo->UnmapVertexStream(0);
        vbo->DrawVBO(ChannelAssigns(), 0, 0, kPrimitiveTriangles, 0, 4);
        client.FinishRendering();
        EXPECT_EQ(log.Count("Failed to map vertex stream!"), c.reports);
        EXPECT_EQ(real.made->GetDrawCount(), 1) << "the command after the stream bytes replayed";
        const uint8_t* stored = real.made->GetStreamDataPointer(0);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored[47] == 48, c.stored);
        real.SetDeviceLost(false, true);
        client.DeleteVBO(vbo);
        client.FinishRendering();
    }
}

TEST(ThreadedVBOs, AnEmptyChunkSendsNothingAndDrawsNothing) {
    ThreadedTestDevice real;
    GfxDeviceClient client(&real, false, true, 0);
    DynamicVBO& dynamic = client.GetDynamicVBO();
    ChannelAssigns channels;
    struct Case {
        uint32_t maxIndices, vertices, indices;
        bool sends;
    } cases[] = {{0, 0, 0, false}, {6, 4, 0, false}, {6, 4, 6, true}, {0, 3, 0, true}};
    for (const Case& c : cases) {
        client.FinishRendering();
        const uint64_t before = client.GetWorker()->GetCommandCount();
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(dynamic.GetChunk(1, 4, c.maxIndices, 0, &vertices, c.maxIndices ? &indices : nullptr));
        dynamic.ReleaseChunk(c.vertices, c.indices);
        dynamic.DrawChunk(channels);
        client.FinishRendering();
        EXPECT_EQ(client.GetWorker()->GetCommandCount() - before, c.sends ? 3u : 1u)
            << c.maxIndices << " " << c.vertices << " " << c.indices;
    }
}

class ThreadedDisplayLists : public ::testing::TestWithParam<ClientMode> {
  protected:
    void SetUp() override {
        Tintora::StaticInitialize();
        client = MakeThreadedTestClient(&real, GetParam());
        client->FinishRendering();  // the render thread's start-up calls are in before a test clears them
        SetGfxDevice(client.get());
    }
    void TearDown() override {
        SetGfxDevice(nullptr);
        client.reset();
        Tintora::StaticCleanup();
    }
    ThreadedTestDevice real;
    std::unique_ptr<GfxDeviceClient> client;
};

TEST_P(ThreadedDisplayLists, EachCallReplaysWithTheValuesOfItsMoment) {
    const int colorName = FastPropertyName("_ListTintColor").index;
    const int missingName = FastPropertyName("_ListMissingRef").index;
    Tintora::GetGlobalProperties()->SetVectorComponents(colorName, 1, 0, 0, 1);
    ASSERT_TRUE(client->BeginRecording());
    Tintora::VectorVal color;
    color.name = colorName;
    client->RecordSetColor(color, nullptr);
    Tintora::FloatVal alpha;
    alpha.val = 0.7f;  // ignored: the value comes from the property
    alpha.name = missingName;
    client->RecordSetBlendState(client->CreateBlendState(GfxBlendState()), alpha, nullptr);
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->EndRecording(&list));
    ASSERT_NE(list, nullptr);
    real.ClearCalls();
    client->CallDisplayList(list);
    Tintora::GetGlobalProperties()->SetVectorComponents(colorName, 0, 1, 0, 1);
    client->CallDisplayList(list);
    client->FinishRendering();
    const std::vector<std::vector<float>> expected = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    EXPECT_EQ(real.colors, expected) << "each call carried the colour of its moment";
    EXPECT_EQ(real.CallTexts("SetBlendState").size(), 2u);
    EXPECT_EQ(real.CallTexts("SetBlendState")[0], "SetBlendState(null, 0)") << "a missing float is the default";
    list->Release();
}

TEST_P(ThreadedDisplayLists, AnUploadInsideARecordingGivesNoListButRunsOnce) {
    ASSERT_TRUE(client->BeginRecording());
    const uint8_t texel[4] = {1, 2, 3, 4};
    client->UploadTexture2D(90, 2, texel, 4, 1, 1, 4, 1, 0, 0, 0, 0);
    client->SetViewport(0, 0, 4, 4);
    ThreadedDisplayList* list = nullptr;
    EXPECT_FALSE(client->EndRecording(&list));
    EXPECT_EQ(list, nullptr);
    client->FinishRendering();
    EXPECT_EQ(real.GetUploads().size(), 1u);
    EXPECT_EQ(real.CallTexts("SetViewport").size(), 1u);
}

TEST_P(ThreadedDisplayLists, FogLeftOffByAListTurnsTheMirrorOff) {
    GfxFogParams fog;
    fog.fogMode = 3;
    client->EnableFog(fog);
    struct Case {
        bool disable;
        int expectedMode;
    } cases[] = {{true, 0}, {false, 3}};
    for (const Case& c : cases) {
        ASSERT_TRUE(client->BeginRecording());
        if (c.disable) client->DisableFog();
        client->SetViewport(0, 0, 2, 2);
        ThreadedDisplayList* list = nullptr;
        ASSERT_TRUE(client->EndRecording(&list));
        EXPECT_EQ(list->GetFogOffset(), c.disable ? -2 : -1);
        client->EnableFog(fog);
        client->CallDisplayList(list);
        EXPECT_EQ(client->GetFogMirror().fogMode, c.expectedMode);
        list->Release();
    }
    client->FinishRendering();
}

TEST_P(ThreadedDisplayLists, ListsNestUpToFourLevels) {
    for (int depth : {1, 2, 5}) {
        real.ClearCalls();
        std::vector<ThreadedDisplayList*> lists;
        for (int level = 0; level < depth; ++level) {
            ASSERT_TRUE(client->BeginRecording());
            client->SetViewport(level, 0, 1, 1);
            if (level > 0) client->CallDisplayList(lists.back());
            ThreadedDisplayList* list = nullptr;
            ASSERT_TRUE(client->EndRecording(&list));
            lists.push_back(list);
        }
        client->CallDisplayList(lists.back());
        client->FinishRendering();
        // The fifth level is refused whole; the four around it run.
        EXPECT_EQ(real.CallTexts("SetViewport").size(), size_t(depth > 4 ? 4 : depth)) << depth;
        for (ThreadedDisplayList* list : lists) list->Release();
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ThreadedDisplayLists, ::testing::Values(kForwarding, kThreaded));

TEST(GfxDeviceClientStress, TenThousandFramesOfMixedCommandsWithWaitsAndFences) {
    ThreadedTestDevice real;
    real.SetRecording(false);
    GfxDeviceClient client(&real, false, true, 4096);
    VBO* vbo = client.CreateVBO();
    std::vector<uint8_t> texels(3000);
    GfxCPUFence fence = 0;
    for (int frame = 0; frame < 10000; ++frame) {
        client.BeginFrame();
        const float c[4] = {float(frame), 0, 0, 1};
        client.SetColor(c);
        client.SetViewport(0, 0, frame & 63, 32);
        if (frame % 7 == 0) client.UploadTextureSubData2D(5, texels.data(), texels.size(), 0, 0, 0, 25, 30, 4);
        ChannelAssigns channels;
        vbo->DrawVBO(channels, 0, 3, kPrimitiveTriangles, 0, 3);
        if (frame % 10 == 0) fence = client.InsertCPUFence();
        if (frame % 25 == 0) client.WaitOnCPUFence(fence);
        if (frame % 500 == 0) {
            client.AcquireThreadOwnership();
            client.ReleaseThreadOwnership();
        }
        client.EndFrame();
        client.PresentToScreen();
    }
    client.FinishRendering();
    EXPECT_EQ(client.GetWorker()->GetLastPresentedFrame(), 10000u);
    EXPECT_EQ(real.GetPresentCount(), 10000);
    client.DeleteVBO(vbo);
}

TEST(GfxDeviceClientCreation, FlagsChooseDirectDetachedOrThreaded) {
    EXPECT_EQ(CreateClientGfxDevice(kGfxRendererNull, kGfxClientThreaded, 0, nullptr), nullptr)
        << "no client without its real device";
    alignas(16) static uint8_t ring[4096];
    std::unique_ptr<GfxDevice> detached(CreateClientGfxDevice(0, kGfxClientDetached, sizeof(ring), ring));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->GetRenderer(), 0);
    EXPECT_EQ(detached->GetDeviceIntOption(), 1);
    detached->SetViewport(1, 2, 3, 4);
    int viewport[4];
    detached->GetViewport(viewport);
    EXPECT_EQ(viewport[2], 3);
    CommandStreamBuffer& stream = static_cast<GfxDeviceClient*>(detached.get())->GetCommandStream();
    stream.SubmitWriteData();
    EXPECT_EQ(stream.ReadValueType<uint32_t>(), uint32_t(kGfxCmd_SetViewport)) << "written into the caller's ring";
}
