#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/tests/PlayerTestSupport.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

namespace {

template <class T>
struct Owned {
    T* object;
    Owned() : object(CreateObject<T>()) {}
    ~Owned() { DestroySingleObject(object); }
    T* operator->() { return object; }
};

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsurePlayerObjectModelForTests(); }
    void TearDown() override {
        GetPlayerSeams().playerPrefsGetInt = nullptr;
        GetPlayerSeams().supportsLinearColorSpace = nullptr;
        GetQualityEffectSeams() = QualityEffectSeams();
    }
};

const TypeTree* Child(const TypeTree& tree, const char* name) {
    for (const TypeTree& child : tree.m_Children)
        if (std::strcmp(child.m_Name.c_str(), name) == 0) return &child;
    return nullptr;
}

// The written form keeps the value as it was; the object holds the corrected value afterwards.
TEST_F(SettingsTest, PlayerSettingsCorrectGraphicsLevelAndResolutionAfterTransfer) {
    Owned<PlayerSettings> fresh;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*fresh.object, bytes, 0));
    Owned<PlayerSettings> copy;
    copy->targetIOSGraphics = 1;
    ASSERT_TRUE(ReadObjectFromVector(*copy.object, bytes, 0));
    EXPECT_EQ(copy->targetIOSGraphics, -1);
    EXPECT_EQ(copy->targetResolution, 0);

    struct Case {
        int iosGraphics, resolution, expectIOSGraphics, expectResolution;
    } cases[] = {{9000, 1, 4, 6}, {4, 2, 4, 0}, {5, 7, 5, 7}};
    for (const Case& c : cases) {
        Owned<PlayerSettings> source;
        source->targetIOSGraphics = c.iosGraphics;
        source->targetResolution = c.resolution;
        bytes.clear();
        ASSERT_TRUE(WriteObjectToVector(*source.object, bytes, 0));
        // Writing applies the correction to the written object too.
        EXPECT_EQ(source->targetIOSGraphics, c.expectIOSGraphics);
        Owned<PlayerSettings> target;
        ASSERT_TRUE(ReadObjectFromVector(*target.object, bytes, 0));
        EXPECT_EQ(target->targetIOSGraphics, c.expectIOSGraphics) << c.iosGraphics;
        EXPECT_EQ(target->targetResolution, c.expectResolution) << c.resolution;
    }
}

TEST_F(SettingsTest, PlayerSettingsLayoutStartsWithPaddedBoolThenSixInts) {
    Owned<PlayerSettings> settings;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*settings.object, bytes, 0));
    ASSERT_GE(bytes.size(), 32u);
    int32_t orientation;
    std::memcpy(&orientation, &bytes[4], 4);
    EXPECT_EQ(orientation, 4);
    int32_t frequency;
    std::memcpy(&frequency, &bytes[24], 4);
    EXPECT_EQ(frequency, 60);

    TypeTree tree;
    GenerateTypeTree(*settings.object, tree, 0);
    EXPECT_EQ(tree.m_Children.size(), 62u);
    EXPECT_EQ(tree.m_Version, 3);
    const TypeTree* aspects = Child(tree, "m_SupportedAspectRatios");
    ASSERT_NE(aspects, nullptr);
    ASSERT_EQ(aspects->m_Children.size(), 5u);
    const char* expected[] = {"4:3", "5:4", "16:10", "16:9", "Others"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(aspects->m_Children[size_t(i)].m_Name.c_str(), expected[i]);
    EXPECT_NE(aspects->m_Children[4].m_MetaFlag & kAlignBytesFlag, 0u);
    ASSERT_NE(Child(tree, "Override IPod Music"), nullptr);
    EXPECT_EQ(Child(tree, "cursorHotspot")->m_MetaFlag & 0x200000u, 0x200000u);
}

TEST_F(SettingsTest, PlayerSettingsConsistencyRotationAndColorSpace) {
    Owned<PlayerSettings> settings;
    settings->m_RenderingPath = 7;
    settings->m_ActiveColorSpace = 1;
    settings->CheckConsistency();
    EXPECT_EQ(settings->m_RenderingPath, 2);
    settings->m_RenderingPath = -3;
    settings->CheckConsistency();
    EXPECT_EQ(settings->m_RenderingPath, 0);

    // Without linear rendering the effective space is gamma whatever is stored.
    EXPECT_EQ(settings->GetEffectiveColorSpace(), 0);
    GetPlayerSeams().supportsLinearColorSpace = [] { return true; };
    EXPECT_EQ(settings->GetEffectiveColorSpace(), 1);

    settings->allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings->GetAutoRotationAllowed(0));
    EXPECT_FALSE(settings->GetAutoRotationAllowed(3));
    CapturedReports log;
    EXPECT_FALSE(settings->GetAutoRotationAllowed(4));
    EXPECT_EQ(log.Count("orientation out of range"), 1u);
}

TEST_F(SettingsTest, QualityResetGivesTheSixDefaultLevels) {
    Owned<Morva::QualitySettings> quality;
    quality->Reset();
    ASSERT_EQ(quality->GetLevels().size(), 6u);
    EXPECT_EQ(quality->GetCurrentIndex(), 3);
    EXPECT_EQ(quality->GetCurrent().name, "Good");
    EXPECT_FLOAT_EQ(quality->GetCurrent().shadowDistance, 40.0f);
    EXPECT_EQ(quality->GetLevels()[5].particleRaycastBudget, 4096);
}

TEST_F(SettingsTest, QualityConsistencyTable) {
    struct Case {
        int cascades, blendWeights, antiAliasing;
        float lodBias;
        int expectCascades, expectBlend, expectAA;
        float expectLodBias;
    } cases[] = {
        {3, 3, 3, 1.0f, 2, 2, 2, 1.0f},
        {0, 0, 1, -1.0f, 1, 1, 0, 0.0f},
        {9, 9, 5, 0.5f, 4, 4, 4, 0.5f},
        {2, 4, 16, std::numeric_limits<float>::quiet_NaN(), 2, 4, 8, 0.0f},
    };
    for (const Case& c : cases) {
        Owned<Morva::QualitySettings> quality;
        quality->Reset();
        QualitySetting& level = quality->GetLevels()[0];
        level.shadowCascades = c.cascades;
        level.blendWeights = c.blendWeights;
        level.antiAliasing = c.antiAliasing;
        level.lodBias = c.lodBias;
        level.pixelLightCount = -4;
        level.maximumLODLevel = 12;
        quality->SetCurrentIndexUnchecked(17);
        quality->CheckConsistency();
        EXPECT_EQ(level.shadowCascades, c.expectCascades);
        EXPECT_EQ(level.blendWeights, c.expectBlend);
        EXPECT_EQ(level.antiAliasing, c.expectAA);
        EXPECT_FLOAT_EQ(level.lodBias, c.expectLodBias);
        EXPECT_EQ(level.pixelLightCount, 0);
        EXPECT_EQ(level.maximumLODLevel, 7);
        EXPECT_EQ(quality->GetCurrentIndex(), 5);
    }
    Owned<Morva::QualitySettings> empty;
    empty->CheckConsistency();
    ASSERT_EQ(empty->GetLevels().size(), 1u);
    EXPECT_EQ(empty->GetLevels()[0].name, "Good");
}

int g_Pref = 0;
bool g_HasPref = false;
int g_LodLevel = -1;
int g_ResolutionRequests = 0;

TEST_F(SettingsTest, QualityAwakeTakesThePreferenceClampedAndAppliesLOD) {
    GetPlayerSeams().playerPrefsGetInt = [](const char* key, int fallback) {
        return g_HasPref && std::strcmp(key, "MorvaGraphicsQuality") == 0 ? g_Pref : fallback;
    };
    GetQualityEffectSeams().setMaximumLODLevel = [](int level) { g_LodLevel = level; };
    struct Case {
        bool has;
        int pref, expect;
    } cases[] = {{true, 9, 5}, {true, -2, 0}, {false, 0, 3}, {true, 1, 1}};
    for (const Case& c : cases) {
        g_HasPref = c.has;
        g_Pref = c.pref;
        Owned<Morva::QualitySettings> quality;
        quality->Reset();
        quality->AwakeAfterLoad(0);
        EXPECT_EQ(quality->GetCurrentIndex(), c.expect);
    }
    Owned<Morva::QualitySettings> quality;
    quality->Reset();
    quality->SetStrippedMaximumLODLevel(2);
    g_HasPref = false;
    quality->AwakeAfterLoad(0);
    EXPECT_EQ(g_LodLevel, 2);
}

TEST_F(SettingsTest, QualityAntiAliasingSetterSnapsAndReappliesOnce) {
    GetQualityEffectSeams().reapplyScreenResolution = [] { ++g_ResolutionRequests; };
    Owned<Morva::QualitySettings> quality;
    quality->Reset();
    quality->SetCurrentIndexUnchecked(0);
    g_ResolutionRequests = 0;
    quality->SetCurrentAntiAliasing(3);
    EXPECT_EQ(quality->GetCurrent().antiAliasing, 2);
    EXPECT_EQ(g_ResolutionRequests, 1);
    quality->SetCurrentAntiAliasing(2);
    EXPECT_EQ(g_ResolutionRequests, 1);
}

TEST_F(SettingsTest, QualityListReadsToExactlyTheStoredCount) {
    for (size_t stored : {2u, 8u}) {
        Owned<Morva::QualitySettings> source;
        source->Reset();
        source->GetLevels().resize(stored);
        source->GetLevels().back().name = "Last";
        source->GetLevels().back().pixelLightCount = 3;
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteObjectToVector(*source.object, bytes, 0));
        Owned<Morva::QualitySettings> target;
        target->Reset();
        ASSERT_TRUE(ReadObjectFromVector(*target.object, bytes, 0));
        ASSERT_EQ(target->GetLevels().size(), stored);
        EXPECT_EQ(target->GetLevels().back().name, "Last");
        EXPECT_EQ(target->GetLevels().back().pixelLightCount, 3);
    }
    Owned<Morva::QualitySettings> quality;
    quality->Reset();
    TypeTree tree;
    GenerateTypeTree(*quality.object, tree, 0);
    EXPECT_EQ(tree.m_Version, 5);
    ASSERT_EQ(tree.m_Children.size(), 3u);
    EXPECT_STREQ(tree.m_Children[0].m_Name.c_str(), "m_CurrentQuality");
    const TypeTree& data = tree.m_Children[1].m_Children[0].m_Children[1];
    EXPECT_STREQ(data.m_Name.c_str(), "data");
    EXPECT_EQ(data.m_Version, 2);
    EXPECT_EQ(data.m_Children.size(), 17u);
    const TypeTree* vegetation = Child(data, "softVegetation");
    ASSERT_NE(vegetation, nullptr);
    EXPECT_NE(vegetation->m_MetaFlag & kAlignBytesFlag, 0u);
}

}  // namespace

#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Settings/BuildSettings.h"

namespace {

TEST_F(SettingsTest, BuildSettingsLevelFilesNamesAndHashes) {
    Owned<BuildSettings> empty;
    empty->AwakeAfterLoad(1);
    ASSERT_EQ(empty->levelFiles, std::vector<std::string>{"mainData"});
    EXPECT_EQ(empty->GetLevelCount(), 1);
    EXPECT_EQ(empty->GetLevelName(0), "");

    Owned<BuildSettings> build;
    build->levels = {"Assets/Scenes/Start.scene", "Assets/Scenes/Town.scene", "Assets/Dungeon/"};
    build->runtimeClassHashes = {{4, 40u}, {8, 80u}};
    build->m_Version = "4.6.5p4";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*build.object, bytes, 0));
    Owned<BuildSettings> read;
    ASSERT_TRUE(ReadObjectFromVector(*read.object, bytes, 0));
    read->AwakeAfterLoad(1);
    EXPECT_EQ(read->levelFiles, (std::vector<std::string>{"mainData", "level0", "level1"}));
    EXPECT_EQ(read->versionNumber, VersionStringToNumber("4.6.5p4"));
    EXPECT_EQ(read->GetLevelIndexByName("TOWN"), 1);
    EXPECT_EQ(read->GetLevelIndexByName("Town.scene"), -1);
    EXPECT_EQ(read->GetLevelName(-1), "");
    EXPECT_EQ(read->GetLevelName(3), "");
    EXPECT_EQ(read->GetClassHash(8), 80u);
    EXPECT_EQ(read->GetClassHash(6), 0u);
}

}  // namespace

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"

namespace {

TEST_F(SettingsTest, DefaultCursorIsAppliedOnlyInTheLoadingAwakeModesWithADevice) {
    DestroyGfxDevice();
    struct Case {
        int awakeMode;
        bool device;
        bool applied;
    };
    const Case cases[] = {{0, true, false}, {1, false, false}, {2, false, false},
                          {1, true, true},  {2, true, true},   {3, true, false}};
    for (const Case& c : cases) {
        DestroyDefaultCursor();
        if (c.device) SetGfxDevice(new NullGfxDevice());
        {
            Owned<PlayerSettings> settings;
            settings->AwakeAfterLoad(c.awakeMode);
        }
        bool changed = false;
        EXPECT_EQ(GetDefaultCursorEntries(&changed) != nullptr, c.applied)
            << "mode " << c.awakeMode << (c.device ? " with" : " without") << " a device";
        if (c.device) DestroyGfxDevice();
    }
    // A cursor reference to something that is not a texture sets no cursor.
    SetGfxDevice(new NullGfxDevice());
    DestroyDefaultCursor();
    {
        Owned<PlayerSettings> notATexture;
        Owned<PlayerSettings> settings;
        settings->defaultCursor = PPtr<Morva::Object>(notATexture.object->GetInstanceID());
        settings->AwakeAfterLoad(1);
    }
    bool changed = true;
    const DefaultCursorEntry* entries = GetDefaultCursorEntries(&changed);
    ASSERT_NE(entries, nullptr);
    EXPECT_FALSE(changed);
    EXPECT_EQ(entries[0].textureInstanceID, 0);
    DestroyGfxDevice();
    DestroyDefaultCursor();
}

}  // namespace
