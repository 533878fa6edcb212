#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/ShaderPropertyIDs.h"

namespace {

int g_Presents = 0;

TEST(NullGfxDevice, RecordsUploadsRefusesOversizeAndPresentsThroughTheShell) {
    NullGfxDevice device;
    device.SetMaxTextureSize(64);
    const uint8_t pixels[] = {1, 2, 3, 4};
    int id = device.CreateTextureID();
    EXPECT_GT(id, 10);
    EXPECT_EQ(device.CreateTextureID(), id + 1);
    device.UploadTexture2D(id, 2, pixels, sizeof(pixels), 1, 1, 4, 1, 0, 0);
    device.UploadTexture2D(id + 1, 2, pixels, sizeof(pixels), 128, 1, 4, 1, 0, 0);
    ASSERT_EQ(device.GetUploads().size(), 1u);
    EXPECT_EQ(device.GetUploads()[0].bytes, std::vector<uint8_t>(pixels, pixels + 4));

    GetPlayerSeams().presentFrame = [] { ++g_Presents; };
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    device.PresentFrame();
    EXPECT_EQ(g_Presents, 1);
    GetPlayerSeams().presentFrame = nullptr;

    device.SetDeviceLost(true, false);
    EXPECT_FALSE(device.IsValidState());
    EXPECT_FALSE(device.HandleInvalidState());
    device.SetDeviceLost(true, true);
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_TRUE(device.IsValidState());
}

int g_PluginEvents = 0;

TEST(NullGfxDevice, PluginEventsAreBracketedByStateInvalidation) {
    NullGfxDevice* device = new NullGfxDevice();
    SetGfxDevice(device);
    RegisterPluginRenderEvent([](int eventID) { g_PluginEvents += eventID; });
    DispatchPluginRenderEvent(5);
    EXPECT_EQ(g_PluginEvents, 5);
    EXPECT_EQ(device->GetInvalidateCount(), 2);
    DestroyGfxDevice();
    EXPECT_FALSE(IsGfxDevice());
}

TEST(FastPropertyName, NamesInternOnceAndTheCounterSurvivesCleanup) {
    EXPECT_EQ(ScriptingStringToFastPropertyName(nullptr), -1);
    int32_t color = ScriptingStringToFastPropertyName("_Color");
    EXPECT_EQ(ScriptingStringToFastPropertyName("_Color"), color);
    int32_t empty = ScriptingStringToFastPropertyName("");
    EXPECT_NE(empty, color);
    EXPECT_NE(ScriptingStringToFastPropertyName("_color"), color);
    FastPropertyName name;
    name.index = color;
    EXPECT_STREQ(name.GetName(), "_Color");
    EXPECT_EQ(FindPropertyIDByNameHash(ComputePropertyNameHash("_Color")), color);
    EXPECT_EQ(ComputePropertyNameHash("123456789"), 0xCBF43926u & 0x0FFFFFFFu);

    CleanupPropertyNames();
    EXPECT_STREQ(name.GetName(), "<noninit>");
    // A new name never reuses an ID handed out before the clean-up.
    EXPECT_GT(ScriptingStringToFastPropertyName("_Fresh"), color);
    EXPECT_STREQ(FastPropertyName().GetName(), "<noninit>");
}

TEST(FastPropertyName, BuiltinNamesCarryTheirKindInTheTopBits) {
    static const char* const vectors[] = {"_Time", "_SinTime"};
    static const char* const matrices[] = {"_Object2World"};
    BuiltinShaderParamNames names;
    names.vectorNames = vectors;
    names.vectorCount = 2;
    names.matrixNames = matrices;
    names.matrixCount = 1;
    SetBuiltinShaderParamNames(names);
    FastPropertyName time, world;
    time.Init("_SinTime");
    world.Init("_Object2World");
    EXPECT_EQ(uint32_t(time.index), 0x40000001u);
    EXPECT_EQ(uint32_t(world.index), 0x80000000u);
    EXPECT_TRUE(time.IsBuiltin());
    EXPECT_STREQ(world.GetName(), "_Object2World");
    SetBuiltinShaderParamNames(BuiltinShaderParamNames());
}

TEST(ShaderTags, CaseInsensitiveIDsInRegistrationOrder) {
    CleanupShaderTags();
    EXPECT_EQ(GetShaderTagID("Queue"), 0);
    EXPECT_EQ(GetShaderTagID("QUEUE"), 0);
    EXPECT_EQ(GetShaderTagID("Transparent"), 1);
    EXPECT_STREQ(GetShaderTagName(0), "Queue");
    EXPECT_STREQ(GetShaderTagName(7), "<unknown tag>");
    CleanupShaderTags();
    EXPECT_EQ(GetShaderTagID("LIGHTMODE"), 0);
}

}  // namespace
