/*
 * Checks the graphics helper, the capability queries and compute buffers, mostly by comparing what
 * they send to a recording device, listed as call texts, with the expected list. The helper test
 * gets its device and an empty property sheet from a fixture, while the compute buffer test
 * installs its own device. The capability tests work on process-wide state instead: the global
 * record, the extension text provider with its cached text, and the half-float tables. Where a
 * device is used, the objects that call it have to be gone before DestroyGfxDevice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/ComputeBuffer.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsHelper.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "testsupport/RecordingGfxDevice.h"

namespace {

// The device is installed before StaticInitialize and destroyed after StaticCleanup, and the sheet
// lives only between those two calls.
class GraphicsHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGraphicsObjectModelForTests();
        // This pointer is kept for inspecting calls; TearDown ends the device through
        // DestroyGfxDevice, so a test must not delete it.
        device = new testsupport::RecordingGfxDevice();
        SetGfxDevice(device);
        Tintora::StaticInitialize();
        sheet = new Tintora::PropertySheet();
    }
    void TearDown() override {
        sheet->Release();
        Tintora::StaticCleanup();
        DestroyGfxDevice();
    }
    testsupport::RecordingGfxDevice* device = nullptr;
    Tintora::PropertySheet* sheet = nullptr;
};

TEST_F(GraphicsHelperTest, ValuesResolveNowOrPassUnresolvedToARecordingDevice) {
    int tint = FastPropertyName("_HelperTint").index;
    int cutoff = FastPropertyName("_HelperCutoff").index;
    sheet->SetVectorComponents(tint, 0.25f, 0.5f, 0.75f, 1.0f);
    sheet->SetFloat(cutoff, 0.3f);

    Tintora::VectorVal color;
    color.name = tint;
    GraphicsHelper::SetColor(color, sheet);
    // A valid name wins over the literal beside it: {0.0, cutoff} reaches the device as 0.3.
    Tintora::FloatVal alpha{0.0f, cutoff};
    GraphicsHelper::SetBlendState(nullptr, alpha, sheet);
    // Component by component when the colour names no vector.
    Tintora::VectorVal mixed;
    // Index -1 names no property, so x keeps 0.1, y takes 0.3 from the sheet and the untouched z
    // resolves to 0.
    mixed.x = {0.1f, -1};
    mixed.y = {0.0f, cutoff};
    GraphicsHelper::EnableFog(2, Tintora::FloatVal{1.0f, -1}, Tintora::FloatVal{5.0f, -1},
                              Tintora::FloatVal{0.0f, cutoff}, mixed, sheet);
    EXPECT_EQ(device->CallTexts(),
              (std::vector<std::string>{"SetColor(ptr)", "SetBlendState(null, 0.3)", "EnableFog({})"}));

    device->ClearCalls();
    GraphicsCapturedLog log;
    // With the flag set the helper resolves nothing: value records and the sheet go to the device
    // together, so alpha shows as {} and ptr where it was 0.3 before.
    device->SetRecordingFlag(true);
    GraphicsHelper::SetColor(color, sheet);
    GraphicsHelper::SetBlendState(nullptr, alpha, sheet);
    GraphicsHelper::SetMaterial(color, color, color, color, alpha, sheet);
    GraphicsHelper::EnableFog(1, alpha, alpha, alpha, color, sheet);
    EXPECT_EQ(device->CallTexts(),
              (std::vector<std::string>{"RecordSetColor({}, ptr)", "RecordSetBlendState(null, {}, ptr)",
                                        "RecordSetMaterial({}, {}, {}, {}, {}, ptr)",
                                        "RecordEnableFog(1, {}, {}, {}, {}, ptr)"}));
    device->SetRecordingFlag(false);
    // One message for each of the four helper calls made while the flag was set.
    EXPECT_EQ(log.Count("GfxDevice does not support recording"), 4u) << "the headless device records nothing";

    float resolved[4];
    GraphicsHelper::ResolveVector(mixed, sheet, resolved);
    EXPECT_FLOAT_EQ(resolved[0], 0.1f);
    EXPECT_FLOAT_EQ(resolved[1], 0.3f);
    EXPECT_FLOAT_EQ(resolved[2], 0.0f);
}

TEST(GraphicsCaps, ConstructionDefaultsAndDeferredSupport) {
    ResetGraphicsCaps();
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.shaderCaps, 20);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_TRUE(caps.has3DTexture);
    EXPECT_FALSE(caps.hasNativeShadowMap);
    EXPECT_STREQ(GetGPUUnsupportedReason(caps), "");

    GraphicsCaps level30;
    level30.shaderCaps = 30;
    struct Case {
        int memoryMB;
        bool supported;
    } cases[] = {{0, true}, {449, false}, {450, true}};
    // The same record runs through the cases, so the flag has to go true, false, true; code that
    // only ever switched it on would fail at 449. A size of 0 passes although it lies below the
    // 450 limit.
    for (const Case& c : cases) {
        DeriveDeferredLightingSupport(level30, c.memoryMB);
        EXPECT_EQ(level30.hasPrePassRenderLoop, c.supported) << c.memoryMB;
    }
    GraphicsCaps level20;
    // Ample memory does not make up for shader level 20.
    DeriveDeferredLightingSupport(level20, 1024);
    EXPECT_FALSE(level20.hasPrePassRenderLoop);
}

// Has static storage so that the provider lambda can read it without a capture.
const char* g_ExtensionText = nullptr;

TEST(GraphicsCaps, ExtensionsMatchWholeWordsAndANewDeviceRereadsThem) {
    SetGLExtensionTextProvider([] { return g_ExtensionText; });
    // A null text is not cached: the queries below see the new text without a cache clear.
    g_ExtensionText = nullptr;
    EXPECT_FALSE(QueryGLExtension("GL_OES_depth24")) << "no context text yet";
    g_ExtensionText = "GL_OES_depth24 GL_OES_depth_texture";
    // A prefix of both listed words, yet not a word itself.
    EXPECT_FALSE(QueryGLExtension("GL_OES_depth"));
    EXPECT_TRUE(QueryGLExtension("GL_OES_depth24"));
    EXPECT_TRUE(QueryGLExtension("GL_OES_depth_texture"));
    // Occurs literally in the text, but a name that spans two words is refused.
    EXPECT_FALSE(QueryGLExtension("GL_OES_depth24 GL_OES_depth_texture"));
    EXPECT_FALSE(QueryGLExtension(""));
    EXPECT_FALSE(QueryGLExtension(nullptr));
    // The text is kept until a device is created; then the new context's text is read.
    g_ExtensionText = "GL_EXT_shadow_samplers";
    EXPECT_TRUE(QueryGLExtension("GL_OES_depth24"));
    ClearGLExtensionCache();
    EXPECT_FALSE(QueryGLExtension("GL_OES_depth24"));
    EXPECT_TRUE(QueryGLExtension("GL_EXT_shadow_samplers"));
    SetGLExtensionTextProvider(nullptr);
}

TEST(GraphicsCaps, HalvesOfEdgeValuesFromTablesBuiltOnceAcrossThreads) {
    std::vector<std::thread> threads;
    std::vector<uint16_t> results(8);
    // The vector already has its 8 elements and each thread writes only its own, so no lock is
    // needed; i is captured by value because the loop goes on changing it.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&results, i] { results[size_t(i)] = FloatToHalfTruncate(1.0f); });
    for (std::thread& thread : threads) thread.join();
    for (uint16_t half : results) EXPECT_EQ(half, 0x3C00);
    // 65536 is above 65504, the largest finite half, and becomes infinity.
    EXPECT_EQ(FloatToHalfTruncate(65536.0f), 0x7C00);
    // Half of the smallest subnormal step, 2^-24, so nothing is left; 2^-24 itself gives 0x0001
    // below.
    EXPECT_EQ(FloatToHalfTruncate(std::ldexp(1.0f, -25)), 0);
    EXPECT_EQ(FloatToHalfTruncate(-2.0f), 0xC000);
    EXPECT_EQ(FloatToHalfTruncate(std::ldexp(1.0f, -24)), 0x0001);
    EXPECT_TRUE(Is64BitBlobTarget(-2));
    EXPECT_TRUE(Is64BitBlobTarget(25));
    EXPECT_FALSE(Is64BitBlobTarget(9));
}

}  // namespace

namespace {

TEST(ComputeBuffer, UploadsWholeElementsAndCopiesCountsOnlyFromCountingBuffers) {
    testsupport::RecordingGfxDevice* device = new testsupport::RecordingGfxDevice();
    SetGfxDevice(device);
    // The count is shared by the process, so the test compares against a baseline and not against
    // zero.
    size_t liveBefore = ComputeBuffer::GetLiveBufferCount();
    {
        ComputeBuffer plain(4, 16, ComputeBuffer::kDefault);
        ComputeBuffer append(4, 16, ComputeBuffer::kAppend);
        EXPECT_EQ(ComputeBuffer::GetLiveBufferCount(), liveBefore + 2);
        uint8_t bytes[100] = {};
        device->ClearCalls();
        // The buffer holds 4 * 16 = 64 bytes, so 100 is cut to 64; 40 is cut to two whole
        // elements, 32 bytes; null data sends no call.
        plain.SetData(bytes, 100);
        plain.SetData(bytes, 40);
        plain.SetData(nullptr, 40);
        // The source decides: a default buffer has no counter to copy, so only the second call,
        // from the append buffer, reaches the device.
        ComputeBuffer::CopyCount(&plain, &append, 0);
        ComputeBuffer::CopyCount(&append, &plain, 8);
        // Handles are read while the buffers still exist, as the scope's end destroys them.
        std::string handle = std::to_string(plain.GetBufferHandle());
        std::string appendHandle = std::to_string(append.GetBufferHandle());
        EXPECT_EQ(device->CallTexts(),
                  (std::vector<std::string>{"SetComputeBufferData(" + handle + ", ptr, 64)",
                                            "SetComputeBufferData(" + handle + ", ptr, 32)",
                                            "CopyComputeBufferCount(" + appendHandle + ", " + handle + ", 8)"}));
        device->ClearCalls();
    }
    EXPECT_EQ(ComputeBuffer::GetLiveBufferCount(), liveBefore);
    EXPECT_EQ(device->CallTexts("DestroyComputeBuffer").size(), 2u);
    DestroyGfxDevice();
}

}  // namespace
