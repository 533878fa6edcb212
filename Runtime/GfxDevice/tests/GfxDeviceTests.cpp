/*
 * Exercises the graphics device base class, device creation and set-up, the built-in shader
 * parameter tables, property names and shader tags without any real graphics API. NullGfxDevice
 * shows the resulting state and uploads, while RecordingGfxDevice lists the calls that base
 * operations turn into. Much of what is tested is process-wide: the installed device, ID counters,
 * native texture map, constructors, hooks and name tables. Tests therefore reset that state before
 * relying on exact values, or undo their registrations afterwards. A device passed to SetGfxDevice
 * is allocated with new and ended by DestroyGfxDevice.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/Player/ShaderPropertyIDs.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/TextureFormat.h"
#include "testsupport/RecordingGfxDevice.h"

namespace {

int g_GfxPresents = 0;

TEST(NullGfxDevice, RecordsUploadsRefusesOversizeAndPresentsThroughItsCallback) {
    NullGfxDevice device;
    device.SetMaxTextureSize(64);
    device.SetRecordUploads(true);
    const uint8_t pixels[] = {1, 2, 3, 4};
    int id = device.CreateTextureID();
    // Only a lower bound is checked, since the ID counter is shared by the process and other tests
    // may have advanced it.
    EXPECT_GT(id, 10);
    EXPECT_EQ(device.CreateTextureID(), id + 1);
    GraphicsCapturedLog log;
    device.UploadTexture2D(id, 2, pixels, sizeof(pixels), 1, 1, 4, 1, 0, 0, 0, 0);
    // A width of 128 is above the limit of 64 set earlier, so this upload is logged and not
    // recorded; the count below stays at one.
    device.UploadTexture2D(id + 1, 2, pixels, sizeof(pixels), 128, 1, 4, 1, 0, 0, 0, 0);
    ASSERT_EQ(device.GetUploads().size(), 1u);
    EXPECT_EQ(device.GetUploads()[0].bytes, std::vector<uint8_t>(pixels, pixels + 4));
    EXPECT_EQ(log.Count("exceeds the maximum texture size 64"), 1u);
    device.UploadTextureSubData2D(id, pixels, sizeof(pixels), 0, 0, 0, 1, 1, 4);
    EXPECT_EQ(device.GetSubUploads().size(), 1u);

    device.SetPresentCallback([] { ++g_GfxPresents; });
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    device.PresentFrame();
    EXPECT_EQ(g_GfxPresents, 1);
    EXPECT_EQ(device.GetPresentCount(), 1);

    // The second argument decides whether the loss can be recovered from. With false,
    // HandleInvalidState fails and the device stays invalid; with true, it succeeds and the state
    // is valid again.
    device.SetDeviceLost(true, false);
    EXPECT_FALSE(device.IsValidState());
    EXPECT_FALSE(device.HandleInvalidState());
    device.SetDeviceLost(true, true);
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_TRUE(device.IsValidState());
}

// Kept for the life of the process, every upload's bytes once ran long fuzz runs (and would run the
// headless player) out of memory: nothing is kept unless a reader asks, and what was kept goes when it stops.
TEST(NullGfxDevice, KeepsUploadBytesOnlyWhileAskedTo) {
    NullGfxDevice device;
    // One full 64 x 64 image at 4 bytes per texel, 16384 bytes.
    const std::vector<uint8_t> pixels(64 * 64 * 4, 7);
    const int id = device.CreateTextureID();
    device.UploadTexture2D(id, 2, pixels.data(), pixels.size(), 64, 64, 4, 1, 0, 0, 0, 0);
    device.UploadTextureSubData2D(id, pixels.data(), 4, 0, 0, 0, 1, 1, 4);
    EXPECT_TRUE(device.GetUploads().empty());
    EXPECT_TRUE(device.GetSubUploads().empty());
    EXPECT_TRUE(device.HasTexture(id));  // the texture itself is still known
    device.SetRecordUploads(true);
    device.UploadTexture2D(id, 2, pixels.data(), pixels.size(), 64, 64, 4, 1, 0, 0, 0, 0);
    device.UploadTextureSubData2D(id, pixels.data(), 4, 0, 0, 0, 1, 1, 4);
    EXPECT_EQ(device.GetUploads().size(), 1u);
    EXPECT_EQ(device.GetSubUploads().size(), 1u);
    device.SetRecordUploads(false);
    EXPECT_TRUE(device.GetUploads().empty());
    EXPECT_TRUE(device.GetSubUploads().empty());
    device.DeleteTexture(id);
    EXPECT_FALSE(device.HasTexture(id));
}

// The base streaming update writes each changed region of the whole image as its own packed rectangle;
// regions outside the texture and images too small for it are refused, never read past.
TEST(GfxDeviceBase, AStreamingUpdateWritesEachRegionOfTheImageAndRefusesWhatLiesOutsideIt) {
    // A 4 x 3 Alpha8 image whose texel is 10 * row + column.
    std::vector<uint8_t> image(12);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 4; ++x) image[size_t(row * 4 + x)] = uint8_t(10 * row + x);
    // One update call: written holds the expected bytes of each sub-upload in order, and errors is
    // the number of log messages.
    struct Case {
        const char* what;
        std::vector<RectInt> regions;
        size_t imageSize;
        std::vector<std::vector<uint8_t>> written;
        size_t errors;
    };
    // RectInt(1, 0, 2, 2) covers columns 1 and 2 of rows 0 and 1, so its bytes are 1, 2, 11, 12
    // with the rest of each 4-byte row left out. A refused region does not stop the next one, as
    // the right-edge case shows. In the overflow case 2 + 0x7FFFFFFF does not fit an int, so a
    // plain sum would miss it. The last case is one byte short of 4 x 3 = 12 and is refused
    // although its region lies inside.
    const Case cases[] = {
        {"one texel", {RectInt(3, 2, 1, 1)}, 12, {{23}}, 0},
        {"two regions, rows packed",
         {RectInt(1, 0, 2, 2), RectInt(0, 2, 4, 1)},
         12,
         {{1, 2, 11, 12}, {20, 21, 22, 23}},
         0},
        {"the whole image", {RectInt(0, 0, 4, 3)}, 12, {image}, 0},
        {"empty regions are nothing", {RectInt(1, 1, 0, 2), RectInt(1, 1, 2, -1)}, 12, {}, 0},
        {"past the right edge", {RectInt(3, 0, 2, 1), RectInt(0, 0, 1, 1)}, 12, {{0}}, 1},
        {"past the bottom edge", {RectInt(0, 2, 1, 2)}, 12, {}, 1},
        {"a negative corner", {RectInt(-1, 0, 1, 1)}, 12, {}, 1},
        {"an overflowing width", {RectInt(2, 0, 0x7FFFFFFF, 1)}, 12, {}, 1},
        {"an image too small for the texture", {RectInt(0, 0, 1, 1)}, 11, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh device and log for each case keep the counts independent of the cases before.
        NullGfxDevice device;
        device.SetRecordUploads(true);
        GraphicsCapturedLog log;
        device.UpdateStreamingTexture2D(5, image.data(), c.imageSize, 4, 3, kTexFormatAlpha8, c.regions.data(),
                                        int(c.regions.size()));
        // Stops the test on a mismatch, because the loop below indexes both lists by the expected
        // count.
        ASSERT_EQ(device.GetSubUploads().size(), c.written.size());
        for (size_t i = 0; i < c.written.size(); ++i) EXPECT_EQ(device.GetSubUploads()[i].bytes, c.written[i]);
        EXPECT_EQ(log.messages.size(), c.errors);
    }
}

// Adds up event IDs instead of counting calls, so the value also shows that the right ID arrived.
int g_PluginEvents = 0;

TEST(NullGfxDevice, PluginEventsAreBracketedByStateInvalidation) {
    NullGfxDevice* device = new NullGfxDevice();
    SetGfxDevice(device);
    RegisterPluginRenderEvent([](int eventID) { g_PluginEvents += eventID; });
    device->IssuePluginEvent(5);
    EXPECT_EQ(g_PluginEvents, 5);
    // One invalidation on each side of the callback: plugin code may change graphics state that
    // the device believes it knows.
    EXPECT_EQ(device->GetInvalidateCount(), 2);
    DestroyGfxDevice();
    EXPECT_FALSE(IsGfxDevice());
    DispatchPluginRenderEvent(5);  // no device: nothing happens
    EXPECT_EQ(g_PluginEvents, 5);
}

TEST(GfxDeviceBase, TextureAndComputeIDsCountFromTheirStartsAfterAReset) {
    // Both counters belong to the process, so the exact first values 11 and 1 hold only after this
    // reset.
    ResetGraphicsProcessTables();
    NullGfxDevice device;
    EXPECT_EQ(device.CreateTextureID(), 11);
    EXPECT_EQ(device.CreateTextureID(), 12);
    EXPECT_EQ(device.CreateComputeBufferID(), 1u);
    EXPECT_EQ(device.CreateComputeBufferID(), 2u);
}

TEST(GfxDeviceBase, InvertingTheProjectionFlipsTwoElementsOnceAndRestoresThem) {
    NullGfxDevice device;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    Matrix4x4f& projection = values.GetMatrixParam(kShaderMatProj);
    // Element i holds i + 1, so element 5 is 6 and element 13 is 14, and a sign change in either
    // is easy to see.
    for (int i = 0; i < 16; ++i) projection[i] = float(i + 1);
    values.GetVectorParam(kShaderVecProjectionParams)[0] = 1.0f;
    device.SetInvertProjectionMatrix(true);
    // Repeated on purpose: negating again would restore the original signs, so a call that changes
    // nothing must leave the matrix alone.
    device.SetInvertProjectionMatrix(true);
    EXPECT_TRUE(device.GetInvertProjectionMatrix());
    EXPECT_EQ(projection[5], -6.0f);
    EXPECT_EQ(projection[13], -14.0f);
    // Element 4, next to a flipped one, has to keep its value.
    EXPECT_EQ(projection[4], 5.0f);
    // The sign in the projection vector has to change together with the matrix, and change back
    // with it.
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams)[0], -1.0f);
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(projection[5], 6.0f);
    EXPECT_EQ(projection[13], 14.0f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams)[0], 1.0f);
}

TEST(GfxDeviceBase, BaseOperationsReachTheDeviceThroughItsOwnOperations) {
    testsupport::RecordingGfxDevice device;
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    device.SetWorldMatrixAndType(m.GetPtr(), 5);
    // The base call is split into the device's own two operations, with the type value 5 arriving
    // as the arguments 1 and true.
    EXPECT_EQ(device.CallTexts(), (std::vector<std::string>{"SetWorldMatrixAndType(ptr, 5)", "SetWorldMatrix(ptr)",
                                                            "SetNormalizationBackface(1, true)"}));
    // Element 5 is on the diagonal and holds the y scale of 3.
    EXPECT_EQ(device.GetWorldMatrix()[5], 3.0f);

    device.ClearCalls();
    const RenderSurfaceHandle colors[1] = {nullptr};
    device.SetRenderTarget(1, colors, nullptr, 0, 0, 7);
    // The older-style call is forwarded to SetRenderTargets, and its last argument, 7, does not
    // appear there.
    EXPECT_EQ(device.CallTexts("SetRenderTargets"), std::vector<std::string>{"SetRenderTargets(1, ptr, null, 0, 0)"});
    device.PresentFrame();
    EXPECT_EQ(device.CallTexts().back(), "PresentToScreen()");
}

TEST(GfxDeviceBase, BaseAnswersOfTheSmallOperations) {
    NullGfxDevice device;
    // The inverse scale is stored in the fourth component, and the first stays 0.
    device.SetInverseScale(0.25f);
    const float* scale = device.GetBuiltinParamValues().instanceScale;
    EXPECT_EQ(scale[0], 0.0f);
    EXPECT_EQ(scale[3], 0.25f);
    EXPECT_EQ(device.GetDefaultHDRRenderTextureFormat(), 2);
    EXPECT_EQ(device.GetDefaultRenderTextureFormat(), 0);
    // The limit is read from the caps so the test follows whatever they hold. Width and height are
    // each pushed past it separately, since either alone must cause a refusal.
    int limit = GetGraphicsCaps().maxRenderTextureSize;
    EXPECT_TRUE(device.IsRenderTextureSizeSupported(limit, limit));
    EXPECT_FALSE(device.IsRenderTextureSizeSupported(limit + 1, limit));
    EXPECT_FALSE(device.IsRenderTextureSizeSupported(1, limit + 1));
    // The light positions start at x = 1, everything else at 0.
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightPosition0 + 7)[0], 1.0f);
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kShaderVecLightPosition0 + 7)[1], 0.0f);
    // Addresses are compared: each stage answers the one shared default table, not an equal copy.
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        EXPECT_EQ(device.GetStageParamIndices(stage), &device.GetDefaultParamIndices());
    // An index of -1 marks a parameter that no program uses.
    EXPECT_EQ(device.GetDefaultParamIndices().mat[3].gpuIndex, -1);
    EXPECT_EQ(device.GetDefaultParamIndices().vec[0].cbID, -1);

    GraphicsCapturedLog log;
    Tintora::FloatVal alpha;
    device.RecordSetBlendState(nullptr, alpha, nullptr);
    device.RecordSetColor(Tintora::VectorVal(), nullptr);
    device.SetShadersMainThread(nullptr, nullptr);
    EXPECT_EQ(log.Count("GfxDevice does not support recording"), 2u);
    EXPECT_EQ(log.Count("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"), 1u);
    // Deleting a null program adds no message, so the total stays at the three logged above.
    device.DeleteGpuProgramObject(nullptr);
    EXPECT_EQ(log.messages.size(), 3u);
}

TEST(GfxDeviceBase, NativeTexturesAreSharedByEveryDeviceAndAnswerTheirLow32Bits) {
    ResetGraphicsProcessTables();
    NullGfxDevice first;
    NullGfxDevice second;
    // The value is wider than 32 bits: 0x1234567890 loses its leading 0x12 when read back. It is
    // registered on one device and read through the other to show that the map is shared.
    first.RegisterNativeTexture(11, intptr_t(0x1234567890LL));
    EXPECT_EQ(second.GetNativeTextureID(11), 0x34567890u);
    // Registering an ID again replaces its value and adds no second entry.
    first.RegisterNativeTexture(11, 7);
    EXPECT_EQ(second.GetNativeTextureID(11), 7u);
    EXPECT_EQ(second.GetNativeTextureID(12), 0u);
    EXPECT_EQ(first.WrapNativeTexture(99), 99);
    // The map's own keys never become entries.
    first.RegisterNativeTexture(-1, 5);
    first.RegisterNativeTexture(-2, 5);
    EXPECT_EQ(TextureIdMap::Size(), 1u);
    ResetGraphicsProcessTables();
    // The reset empties the shared map, and an unknown ID answers 0.
    EXPECT_EQ(first.GetNativeTextureID(11), 0u);
}

// Has the form of a back-end constructor, so its address can be registered below; whoever creates
// the device owns it.
GfxDevice* MakeRecordingDevice() { return new testsupport::RecordingGfxDevice(); }

TEST(GfxDeviceSetup, RenderingAPIsMapToRenderersAndOnlyRegisteredBackEndsAreCreated) {
    // The values 0, 1 and 99 all end at renderer 4, the answer for anything without a mapping of
    // its own.
    struct Case {
        int api;
        int renderer;
    } cases[] = {{2, 8}, {3, 11}, {4, 16}, {1, 4}, {0, 4}, {99, 4}};
    for (const Case& c : cases) EXPECT_EQ(GetRendererForRenderingAPI(c.api), c.renderer) << c.api;

    // No back end is registered (the ES 2 device registers with the graphics classes): creation fails
    // and no device is installed.
    RegisterGfxDeviceConstructor(kGfxRendererGLES20, nullptr);
    EXPECT_EQ(CreateRealGfxDevice(8), nullptr);
    EXPECT_FALSE(InitializeGfxDevice(kRenderingAPIOpenGLES2));
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_FALSE(InitializeGfxDevice(7));

    RegisterGfxDeviceConstructor(kGfxRendererMetal, &MakeRecordingDevice);
    // Renderer 4 still cannot be created, so registering one back end does not make it a
    // substitute for another.
    EXPECT_EQ(CreateRealGfxDevice(4), nullptr);
    EXPECT_TRUE(InitializeGfxDevice(kRenderingAPIMetal));
    EXPECT_NE(dynamic_cast<testsupport::RecordingGfxDevice*>(GetUncheckedGfxDevice()), nullptr);
    DestroyGfxDevice();
    // The constructor table outlives the test, so the entry is removed again.
    RegisterGfxDeviceConstructor(kGfxRendererMetal, nullptr);

    // The direct bit is set for the renderers here whatever the threaded wish says.
    for (int renderer : {8, 11, 16})
        EXPECT_EQ(ComputeGfxDeviceCreationFlags(renderer, 0, true, 4), kGfxCreateThreadedWish | kGfxCreateDirect);
    // Renderer 2 never gets the direct bit here. A second argument of 1 sets the threaded wish
    // although the flag is false, and 2 clears it although the flag is true; with 0, as in the
    // loop above, the wish is set with the flag true.
    EXPECT_EQ(ComputeGfxDeviceCreationFlags(2, 1, false, 1), kGfxCreateThreadedWish);
    EXPECT_EQ(ComputeGfxDeviceCreationFlags(2, 2, true, 8), 0);
}

TEST(GfxDeviceSetup, ResourceReloadRunsTheRegisteredHooksInOrder) {
    // Static storage lets the hooks append to it without capturing anything, and it is cleared
    // because it would survive a repeated run.
    static std::string order;
    order.clear();
    SetGraphicsResourceReloadHook(kReloadTextures, [] { order += "t"; });
    SetGraphicsResourceReloadHook(kReloadShaders, [] { order += "s"; });
    SetGraphicsResourceReloadHook(kReloadRenderTextures, [] { order += "r"; });
    // The argument is a bit mask. 7 has all three bits and runs textures, shaders, then render
    // textures, giving "tsr"; 2 runs the shader hook alone and adds the final "s".
    ReloadGraphicsResources(7);
    ReloadGraphicsResources(2);
    EXPECT_EQ(order, "tsrs");
    // The hooks stay registered for the process, so each of the three bits is cleared.
    for (int flag : {1, 2, 4}) SetGraphicsResourceReloadHook(flag, nullptr);
}

TEST(GfxDeviceSetup, DeviceProjectionMovesClipDepthAndFlipsY) {
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i) m[i] = float(i);
    Matrix4x4f unchanged = m;
    // With the first flag true the matrix is left as it is, even though the second asks for a
    // flip.
    CalculateDeviceProjectionMatrix(unchanged, true, true);
    EXPECT_EQ(std::memcmp(unchanged.m_Data, m.m_Data, sizeof(m.m_Data)), 0);
    Matrix4x4f device = m;
    CalculateDeviceProjectionMatrix(device, false, true);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(device.Get(1, column), -m.Get(1, column));
        // Row 2 becomes the mean of rows 2 and 3, which moves clip depth from -w..w to 0..w: z =
        // -w gives 0 and z = w gives w. The inputs are small whole numbers, so halving is exact
        // and the values can be compared with ==.
        EXPECT_EQ(device.Get(2, column), 0.5f * m.Get(2, column) + 0.5f * m.Get(3, column));
        EXPECT_EQ(device.Get(0, column), m.Get(0, column));
    }
}

TEST(GfxDeviceSetup, PreparedEnvironmentsBindTextureAndTransformOnlyOnTheFirstEightUnits) {
    testsupport::RecordingGfxDevice* device = new testsupport::RecordingGfxDevice();
    SetGfxDevice(device);
    Tintora::TexEnvData data{};
    data.textureID = 42;
    // Packs 2 into the low bits and 3 from bit 4 up, next to the identity flag. They come back
    // below as the arguments 2, 3 and true of the transform call, and the 2 also in SetTexture.
    data.flags = 2 | (3 << 4) | Tintora::kTexEnvDataIdentityFlag;
    data.mipBias = 0.5f;
    ApplyTexEnvData(3, 3, data);
    // Unit 9 lies beyond the first eight, so it gets its texture but no transform call.
    ApplyTexEnvData(9, 9, data);
    EXPECT_EQ(device->CallTexts(),
              (std::vector<std::string>{"SetTexture(1, 3, 3, 42, 2, 0.5)", "SetTextureTransform(3, 2, 3, true, ptr)",
                                        "SetTexture(1, 9, 9, 42, 2, 0.5)"}));
    DestroyGfxDevice();
}

// --- Built-in parameters -------------------------------------------------------------------------

// Each name of a table's own list is found at its index, and names around it (a prefix, one more letter, the
// empty name, a name past the last) are not: the look-up halves its way through the sorted table.
TEST(BuiltinShaderParams, EveryListedNameIsFoundAtItsIndexAndNoNeighbourIs) {
    struct Table {
        const char* (*name)(int);
        bool (*find)(const char*, int*);
    } tables[] = {
        {&GetBuiltinVectorName, &BuiltinShaderParams::FindVector},
        {&GetBuiltinMatrixName, &BuiltinShaderParams::FindMatrix},
        {&GetBuiltinInstanceMatrixName, &FindInstanceMatrix},
        {&GetBuiltinTexEnvName, &BuiltinShaderParams::FindTexEnv},
    };
    for (const Table& table : tables) {
        std::map<std::string, int> listed;
        // The name function ends its list with null, which stops the loop. If a name were listed
        // twice, emplace would keep the first index.
        for (int i = 0; const char* name = table.name(i); ++i) listed.emplace(name, i);
        for (const auto& [name, at] : listed) {
            int index = -1;
            EXPECT_TRUE(table.find(name.c_str(), &index)) << name;
            EXPECT_EQ(index, at) << name;
            // For _Time these are _Tim, _Time_, _Time~ and !_Time. In a sorted table the first
            // three fall close to the name itself, where a halving search with a wrong bound would
            // go astray, and the last falls far ahead of it.
            for (const std::string& near : {name.substr(0, name.size() - 1), name + "_", name + "~", "!" + name}) {
                // A neighbour that is itself listed answers its own index; one that is not is found only as an
                // extra name of the table.
                int other = -1;
                const bool found = table.find(near.c_str(), &other);
                if (auto own = listed.find(near); own != listed.end()) {
                    EXPECT_TRUE(found) << near;
                    EXPECT_EQ(other, own->second) << near;
                } else if (found) {
                    EXPECT_GE(other, 0) << near;
                }
            }
        }
        // An empty list would let the loops above pass without checking a single name.
        EXPECT_FALSE(listed.empty());
        // A null index pointer is accepted for a name that is not found. The tilde and exclamation
        // mark names sort near the two ends of the table.
        EXPECT_FALSE(table.find("", nullptr));
        EXPECT_FALSE(table.find("~~~~", nullptr));
        EXPECT_FALSE(table.find("!!!!", nullptr));
    }
}

TEST(BuiltinShaderParams, TablesFindExtraNamesAndKeepKindsApart) {
    // Lights take eight consecutive slots per property, so light 2's position is 8 + 2 = 10, light
    // 3's spot direction 16 + 3 = 19 and light 1's attenuation 24 + 1 = 25. Two names may share an
    // index, as both shadow matrix names do at 5. A name of another kind must miss: morva_Scale is
    // an instance vector and not a plain one.
    struct Case {
        const char* name;
        bool (*find)(const char*, int*);
        int index;  // -1: not found
    } cases[] = {
        {"glstate_light2_position", &BuiltinShaderParams::FindVector, 10},
        {"glstate_light0_diffuse", &BuiltinShaderParams::FindVector, 0},
        {"glstate_light3_spotDirection", &BuiltinShaderParams::FindVector, 19},
        {"glstate_light1_attenuation", &BuiltinShaderParams::FindVector, 25},
        {"_Time", &BuiltinShaderParams::FindVector, 63},
        {"_glesFogParams", &BuiltinShaderParams::FindVector, 117},
        {"morva_Scale", &BuiltinShaderParams::FindVector, -1},
        {"morva_World2Shadow0", &BuiltinShaderParams::FindMatrix, 5},
        {"_World2Shadow", &BuiltinShaderParams::FindMatrix, 5},
        {"morva_World2Shadow3", &BuiltinShaderParams::FindMatrix, 8},
        {"_LightMatrix0", &BuiltinShaderParams::FindMatrix, 14},
        {"glstate_matrix_mvp", &BuiltinShaderParams::FindMatrix, -1},
        {"morva_RandomRotation16", &BuiltinShaderParams::FindTexEnv, 13},
        {"_glesNormalMatrix", &FindInstanceMatrix, 14},
        {"morva_Scale", &FindInstanceVector, 0},
    };
    for (const Case& c : cases) {
        int index = -1;
        EXPECT_EQ(c.find(c.name, &index), c.index != -1) << c.name;
        if (c.index != -1) {
            EXPECT_EQ(index, c.index) << c.name;
        }
    }
    EXPECT_STREQ(GetBuiltinVectorName(10), "morva_LightPosition2");
    // Going from index to name gives the listed name, even where an extra name also leads to that
    // index.
    EXPECT_STREQ(GetBuiltinMatrixName(5), "_World2Shadow");
    EXPECT_STREQ(GetBuiltinTexEnvName(4), "grey");
    // One past _glesFogParams at 117; the null is what ends a walk over the table.
    EXPECT_EQ(GetBuiltinVectorName(118), nullptr);

    BuiltinShaderParamIndices indices;
    // The name picks the slot, here matrix 2, and the call stores the GPU index 7 and constant
    // buffer 2 in it. A name that is no instance matrix is refused with false, as _Time is below.
    EXPECT_TRUE(SetInstanceMatrixIndex(indices, "_Object2World", 7, 4, 4, 2));
    EXPECT_EQ(indices.mat[2].gpuIndex, 7);
    EXPECT_EQ(indices.mat[2].cbID, 2);
    EXPECT_FALSE(SetInstanceMatrixIndex(indices, "_Time", 1, 1, 1, 1));
    EXPECT_TRUE(SetInstanceVectorIndex(indices, "morva_Scale", 3, 4, -1));
    EXPECT_EQ(indices.vec[0].dim, 4);
}

TEST(BuiltinShaderParams, ChannelNamesAndTheDirectlyWiredFlag) {
    // Letter case is ignored and a missing digit means the first coordinate set. There is no
    // channel for a third set, so TEXCOORD2 answers -1.
    EXPECT_EQ(GetShaderChannelFromName("TexCoord1"), 4);
    EXPECT_EQ(GetShaderChannelFromName("texcoord"), 3);
    EXPECT_EQ(GetShaderChannelFromName("TEXCOORD2"), -1);
    EXPECT_EQ(GetShaderChannelFromName("Tangent"), 5);

    ChannelAssigns channels;
    EXPECT_TRUE(channels.IsDirectlyWired());
    channels.Bind(kShaderChannelVertex, 1);
    channels.Bind(kShaderChannelColor, 2);
    EXPECT_TRUE(channels.IsDirectlyWired());
    // One bit per target slot: slots 1 and 2 give 0x2 | 0x4 = 0x6.
    EXPECT_EQ(channels.GetTargetMap(), 0x6u);
    // Texture coordinate 0 on slot 6 is not a direct wiring; removing that binding brings the flag
    // back.
    channels.Bind(kShaderChannelTexCoord0, 6);
    EXPECT_FALSE(channels.IsDirectlyWired());
    channels.Unbind(6);
    EXPECT_TRUE(channels.IsDirectlyWired());
    EXPECT_EQ(channels.GetSourceMap(), (1u << 0) | (1u << 2) | (1u << 3)) << "unbinding keeps the source bit";

    ChannelAssigns slotZero;
    slotZero.Bind(kShaderChannelNormal, 0);
    // Slot 0 leaves no target bit, yet the source bit is recorded and the direct wiring is lost.
    EXPECT_EQ(slotZero.GetTargetMap(), 0u);
    EXPECT_EQ(slotZero.GetSourceMap(), 1u << 1);
    EXPECT_FALSE(slotZero.IsDirectlyWired());
}

TEST(BuiltinShaderParams, VertexLightsFillTheirFourVectors) {
    NullGfxDevice device;
    Matrix4x4f view;
    // A pure translation, so an expected position is the light's own plus (1, 2, 3).
    view.SetTranslate(Vector3f(1, 2, 3));
    device.SetViewMatrix(view.GetPtr());
    VertexLightData point = {{1, 1, 1}, {0, 0, 1}, {0.5f, 0.25f, 1, 1}, 2.0f, 0.3f, 0.0f, 2};
    device.SetLight(1, point);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const float* position = values.GetVectorParam(kShaderVecLightPosition0 + 1);
    // Light x is 1 + 1 = 2 and z is 1 + 3 = 4. The w of 1 marks a real position.
    EXPECT_FLOAT_EQ(position[0], 2.0f);
    EXPECT_FLOAT_EQ(position[2], 4.0f);
    EXPECT_FLOAT_EQ(position[3], 1.0f);
    const float* atten = values.GetVectorParam(kShaderVecLightAtten0 + 1);
    EXPECT_FLOAT_EQ(atten[0], -1.0f);
    // The squared range: 2 x 2 = 4.
    EXPECT_FLOAT_EQ(atten[3], 4.0f);
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecSpotDirection0 + 1)[2], 1.0f);
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLightColor0 + 1)[1], 0.25f);

    VertexLightData spot = point;
    spot.spotAngle = 90.0f;
    spot.type = 0;
    device.SetLight(2, spot);
    const float* spotAtten = values.GetVectorParam(kShaderVecLightAtten0 + 2);
    // For a 90 degree cone these are the cosines of a quarter and a half of the angle, about
    // 0.9239 and 0.7071. The falloff scale is 1 / 0.2168, about 4.61; it gets a looser tolerance
    // because dividing by a small difference magnifies rounding.
    float c1 = std::cos(3.14159265f / 8), c2 = std::cos(3.14159265f / 4);
    EXPECT_NEAR(spotAtten[0], c2, 1e-5);
    EXPECT_NEAR(spotAtten[1], 1.0f / (c1 - c2), 1e-3);
    // A spot light stores its direction negated, so z = 1 becomes -1, whereas the point light
    // above has 1 there.
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecSpotDirection0 + 2)[2], -1.0f);

    VertexLightData directional = point;
    directional.type = kLightTypeDirectional;
    device.SetLight(3, directional);
    // A directional light's x of 1 comes back negated and without the view's translation, and its
    // w of 0 marks a direction instead of a place.
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLightPosition0 + 3)[0], -1.0f);
    EXPECT_FLOAT_EQ(values.GetVectorParam(kShaderVecLightPosition0 + 3)[3], 0.0f);
}

// --- Property names and tags ---------------------------------------------------------------------

TEST(FastPropertyName, NamesInternOnceAndTheCounterSurvivesCleanup) {
    EnsureGraphicsObjectModelForTests();
    EXPECT_EQ(ScriptingStringToFastPropertyName(nullptr), -1);
    int32_t color = ScriptingStringToFastPropertyName("_Color");
    EXPECT_EQ(ScriptingStringToFastPropertyName("_Color"), color);
    int32_t empty = ScriptingStringToFastPropertyName("");
    EXPECT_NE(empty, color);
    // Property names are case-sensitive, unlike shader tags.
    EXPECT_NE(ScriptingStringToFastPropertyName("_color"), color);
    FastPropertyName name;
    name.index = color;
    EXPECT_STREQ(name.GetName(), "_Color");
    EXPECT_EQ(FindPropertyIDByNameHash(ComputePropertyNameHash("_Color")), color);
    EXPECT_EQ(FindPropertyIDByNameHash(0x0ABCDEF1u), -1);
    // Fixed values pin the hash function itself; the look-up above would still succeed if both of
    // its sides changed together.
    EXPECT_EQ(ComputePropertyNameHash("abc"), 0x052441C2u);
    EXPECT_EQ(ComputePropertyNameHash(""), 0u);

    CleanupPropertyNames();
    // An ID kept across the clean-up no longer has a name, and asking for it gives the placeholder
    // text.
    EXPECT_STREQ(name.GetName(), "<noninit>");
    // A new name never reuses an ID handed out before the clean-up.
    EXPECT_GT(ScriptingStringToFastPropertyName("_Fresh"), color);
    EXPECT_STREQ(FastPropertyName().GetName(), "<noninit>");
    FastPropertyName never;
    // Has neither of the top two bits that mark built-in names, and lies far past any ordinary ID
    // handed out here, so the look-up must check its range.
    never.index = 0x3FFFFFF0;
    EXPECT_STREQ(never.GetName(), "<noninit>");
}

TEST(FastPropertyName, BuiltinNamesGetFlaggedIDsWithoutAdvancingTheCounter) {
    EnsureGraphicsObjectModelForTests();
    // This name and the last one bracket three built-in names. Their IDs differ by exactly 1 only
    // if none of the three used up a counter value.
    FastPropertyName before("_BeforeBuiltins");
    FastPropertyName time("_Time");
    FastPropertyName white("white");
    FastPropertyName shadow("morva_World2Shadow0");
    FastPropertyName after("_AfterBuiltins");
    // The top two bits name the table and the rest is the index in it: 0x40000000 for vectors,
    // 0x80000000 for matrices and 0xC0000000 for texture environments, where white has index 0.
    EXPECT_EQ(uint32_t(time.index), 0x40000000u | 63u);
    EXPECT_EQ(uint32_t(white.index), 0xC0000000u);
    EXPECT_EQ(uint32_t(shadow.index), 0x80000000u | 5u);
    EXPECT_EQ(after.index, before.index + 1);
    EXPECT_STREQ(time.GetName(), "_Time");
    // The ID keeps only the table index, so the listed name comes back instead of the one asked
    // for.
    EXPECT_STREQ(shadow.GetName(), "_World2Shadow");
    EXPECT_STREQ(white.GetName(), "white");
    EXPECT_TRUE(white.IsBuiltinTexEnv());
    EXPECT_FALSE(time.IsBuiltinTexEnv());
}

TEST(ShaderTags, CaseInsensitiveIDsInRegistrationOrder) {
    // Tags may have been registered by other tests, and numbering from 0 needs an empty table.
    CleanupShaderTags();
    EXPECT_EQ(GetShaderTagID("Queue"), 0);
    EXPECT_EQ(GetShaderTagID("QUEUE"), 0);
    EXPECT_EQ(GetShaderTagID("Transparent"), 1);
    EXPECT_STREQ(GetShaderTagName(0), "Queue");
    EXPECT_STREQ(GetShaderTagName(7), "<unknown tag>");
    CleanupShaderTags();
    // Numbering starts over after a clean-up, so tag IDs from before it must not be kept; property
    // IDs, by contrast, are never reused.
    EXPECT_EQ(GetShaderTagID("LIGHTMODE"), 0);
}

}  // namespace
