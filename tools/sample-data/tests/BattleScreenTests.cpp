// The battles' screens as laid out: cameras that frame the field and keep the UI apart, HUD widgets, gauges,
// damage numbers and the result's effects.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

// A damage number reads clear of the enemy it hit: the game places it 1 unit above the figure's feet (a heal 1.5), so
// over the sample's enemies, taller than that, it starts on the body; its rise has to carry its figures' foot above
// the head of every ordinary enemy (the bosses are taller than any number's road) as the quest's follow camera sees
// it at 960 x 640, the UI's 640 units high. A number's figures are about 0.73 of its label's font size high, times
// the size its pattern ends at.
TEST(ScreenLevels, TheDamageNumbersRiseClearOfTheEnemiesTheyHit) {
    const DescriptionSet& set = SampleDescriptions();
    std::map<std::string, float> constants;
    for (const MasterTable& table : set.tables)
        if (table.name == "m_constant")
            for (const auto& row : table.rows)
                if (row[0] && row[1] && row[0]->rfind("camera.", 0) == 0) constants[*row[0]] = std::stof(*row[1]);
    ASSERT_EQ(constants.count("camera.elevation_angle") + constants.count("camera.elevation_length") +
                  constants.count("camera.field_of_view"),
              3u);
    const float pi = 3.14159265f, elevation = constants["camera.elevation_angle"] * pi / 180;
    const float distance = constants["camera.elevation_length"];
    const float halfFov = constants["camera.field_of_view"] * 0.5f * pi / 180;
    // Pixels above the looked-at feet of a point that high above them, the camera looking down at the feet.
    auto above = [&](float height) {
        const float up = height * std::cos(elevation), depth = distance - height * std::sin(elevation);
        return up / depth / std::tan(halfFov) * 320.0f;
    };

    float tallest = 0;
    for (const Description& figure : set.figures)
        if (figure.Root()["kind"].GetString() == std::string("enemy"))
            tallest = std::max(tallest, figure.Root()["height"].GetFloat());
    ASSERT_GT(tallest, 1.4f);

    const Description* label = set.Find(set.prefabs, "DamageUI");
    const Description* patterns = set.Find(set.prefabs, "DamageUIPatterns");
    ASSERT_TRUE(label != nullptr && patterns != nullptr);
    const float fontSize = label->Root()["components"][0]["fields"]["mFontSize"].GetFloat();
    const rapidjson::Value& actions = patterns->Root()["components"][0]["fields"]["actPatterns"];
    ASSERT_EQ(actions.Size(), 8u);
    auto lastValue = [](const rapidjson::Value& curve) {
        const rapidjson::Value& keys = curve["m_Curve"];
        return keys[keys.Size() - 1]["value"].GetFloat();
    };
    const char* names[] = {"Normal", "Critical",   "unused",       "Disadvantage",
                           "Slip",   "GoodNormal", "GoodCritical", "Healing"};
    for (rapidjson::SizeType i = 0; i < actions.Size(); ++i) {
        const float rise = lastValue(actions[i]["animVertical"]), size = lastValue(actions[i]["animSize"]);
        const float anchor = above(i == 7 ? 1.5f : 1.0f);
        const float foot = anchor + rise - 0.5f * 0.73f * fontSize * size;
        EXPECT_GT(foot, above(tallest)) << names[i] << ": its figures end " << foot << " px above the feet, the head "
                                        << above(tallest) << " px";
        // Yet within the field: it stays below the HUD's top row, a fifth of the screen above the feet at most.
        EXPECT_LT(anchor + rise, 640.0f / 5 + above(tallest)) << names[i];
    }
}

// The co-op battle's fixed camera frames its fight as the quest's follow camera does: no nearer or farther than that
// camera's distance from the ground between the players' start and the boss's (0, 0, 5), so its figures show at the
// quest's size, and its view's top edge meets the ground inside the arena's field (60 x 44 about the middle), so no
// empty night shows above the field. It stood 17 units away and looked out past the field's far edge.
TEST(ScreenLevels, TheCoopBattleCameraFramesItsFieldAsTheQuestCameraDoes) {
    const DescriptionSet& set = SampleDescriptions();
    float questDistance = 0;
    for (const MasterTable& table : set.tables)
        if (table.name == "m_constant")
            for (const auto& row : table.rows)
                if (row[0] && row[1] && *row[0] == "camera.elevation_length") questDistance = std::stof(*row[1]);
    ASSERT_GT(questDistance, 0);
    const Description* level = set.Find(set.levels, "CoQuestBattleCore");
    ASSERT_NE(level, nullptr);
    const rapidjson::Value* camera = nullptr;
    for (const rapidjson::Value& object : level->Root()["objects"].GetArray())
        if (object.HasMember("name") && object["name"].GetString() == std::string("Main Camera")) camera = &object;
    ASSERT_NE(camera, nullptr);
    const float y = (*camera)["position"][1].GetFloat(), z = (*camera)["position"][2].GetFloat();
    const float pitch = (*camera)["rotation"][0].GetFloat();
    float fov = 0;
    for (const rapidjson::Value& component : (*camera)["components"].GetArray())
        if (component.HasMember("class") && component["class"].GetString() == std::string("Camera"))
            fov = component["fields"]["field of view"].GetFloat();
    ASSERT_GT(fov, 0);
    const float distance = std::sqrt(y * y + (2.5f - z) * (2.5f - z));
    EXPECT_GT(distance, questDistance * 0.85f);
    EXPECT_LT(distance, questDistance * 1.15f);
    const float top = (pitch - fov * 0.5f) * 3.14159265f / 180;
    ASSERT_GT(top, 0.0f) << "the view's top edge looks above the horizon";
    EXPECT_LT(z + y / std::tan(top), 22.0f) << "the view's top edge meets the ground beyond the field";
}

// A damage number keeps its depth from the battle camera when it is carried into the UI camera's space, so each
// battle level's UI camera must reach as deep as its battle cameras see, or the numbers are clipped away unseen.
TEST(ScreenLevels, TheBattlesUiCamerasReachAsDeepAsTheirBattleCameras) {
    const DescriptionSet& set = SampleDescriptions();
    for (const char* name : {"QuestBattle", "TeamBattleCore", "CoQuestBattleCore"}) {
        const Description* level = set.Find(set.levels, name);
        ASSERT_NE(level, nullptr) << name;
        float uiFar = 0, worldFar = 0;
        ForEachCamera(*level, [&](bool ortho, const rapidjson::Value& fields) {
            const float far = fields["far clip plane"].GetFloat();
            (ortho ? uiFar : worldFar) = std::max(ortho ? uiFar : worldFar, far);
        });
        EXPECT_GT(worldFar, 0) << name;
        EXPECT_GE(uiFar, worldFar) << name;
    }
}

// The gacha result keeps as many of its star grid's "chara_hoshi0N" textures as the drawn character's rarity; each
// names a picture of the size it is shown that inks a star, so a kept star is never an empty widget.
TEST(ScreenLevels, TheGachaResultsRarityStarsArePicturesOfTheSizeTheyAreShown) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* level = set.Find(set.levels, "CharaGachaResult");
    ASSERT_NE(level, nullptr);
    int stars = 0;
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& object) {
        if (!object.IsObject()) return;
        const std::string name = object.HasMember("name") ? object["name"].GetString() : "";
        if (name.rfind("chara_hoshi0", 0) == 0)
            for (const rapidjson::Value& component : object["components"].GetArray()) {
                if (!component.HasMember("script") || std::string(component["script"].GetString()) != "UITexture")
                    continue;
                ++stars;
                const rapidjson::Value& fields = component["fields"];
                ASSERT_TRUE(fields.HasMember("mTexture")) << name << " has no picture";
                const std::string asset = fields["mTexture"]["asset"].GetString();
                ASSERT_EQ(asset.rfind("picture:", 0), 0u) << name << ": " << asset;
                const Description* picture = set.Find(set.pictures, asset.substr(8));
                ASSERT_NE(picture, nullptr) << asset;
                PackedPicture packed;
                ASSERT_TRUE(PackPicture(*picture, packed, error)) << error;
                EXPECT_EQ(packed.image.width, fields["mWidth"].GetInt()) << name;
                EXPECT_EQ(packed.image.height, fields["mHeight"].GetInt()) << name;
                int inked = 0;
                for (size_t i = 3; i < packed.image.rgba.size(); i += 4) inked += packed.image.rgba[i] > 128;
                EXPECT_GT(inked, int(packed.image.rgba.size() / 4 / 4)) << asset << " inks no star";
            }
        if (object.HasMember("children"))
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child);
    };
    for (const rapidjson::Value& object : level->Root()["objects"].GetArray()) walk(object);
    EXPECT_EQ(stars, 5);
}

// The overlays that keep their own UI root and camera across levels (the message boxes and the mission banner, the
// curtain, the tap flashes, the menus' background) lie in the world where they were spawned, seen only by their own
// cameras' layers. A battle camera that draws one of those layers shows the overlay on the field: the mission
// banner waiting off screen was a dark strip with tiny text beside the party, the menus' background a grey
// rectangle under the first group.
TEST(ScreenLevels, TheBattlesCamerasLeaveTheKeptOverlaysToTheirOwnCameras) {
    const DescriptionSet& set = SampleDescriptions();
    // Every camera of a description, with whether it is orthographic and its culling mask.
    auto cameras = [](const Description& d, const std::function<void(bool, uint32_t)>& each) {
        ForEachCamera(d, [&](bool ortho, const rapidjson::Value& fields) {
            each(ortho, fields.HasMember("m_CullingMask") ? uint32_t(fields["m_CullingMask"]["m_Bits"].GetUint())
                                                          : 0xFFFFFFFFu);
        });
    };
    uint32_t overlays = 0;
    for (const Description& d : set.prefabs) cameras(d, [&](bool, uint32_t mask) { overlays |= mask; });
    EXPECT_NE(overlays & (1u << 8), 0u) << "the message boxes' and the mission banner's layer";
    EXPECT_NE(overlays & (1u << 11), 0u) << "the menus' background's layer";
    // (The league battle's camera draws layer 8 on purpose: its fighters' name labels lie there.)
    for (const char* name : {"QuestBattle", "CoQuestBattleCore"}) {
        const Description* level = set.Find(set.levels, name);
        ASSERT_NE(level, nullptr) << name;
        int battleCameras = 0;
        cameras(*level, [&](bool ortho, uint32_t mask) {
            if (ortho) return;
            ++battleCameras;
            for (int layer = 0; layer < 32; ++layer)
                EXPECT_FALSE((mask & overlays) >> layer & 1u) << name << "'s camera draws layer " << layer;
        });
        EXPECT_GE(battleCameras, 1) << name;
    }
}

// A particle system's sizes and speeds are in world units whatever its parents' scale, so under the UI root, whose
// screen is 2 units high, a burst sized in the HUD's pixels flies screens wide: the heavy buttons' flashes (6 units a
// particle) covered the field in white squares at each fight's first skills. Every particle system on the UI and
// tap-flash layers keeps its particles small and within reach of where it plays.
TEST(ScreenLevels, TheUiLayersParticlesAreSizedForTheUiCamera) {
    const DescriptionSet& set = SampleDescriptions();
    const auto scalar = [](const rapidjson::Value& module, const char* name, float otherwise) {
        if (!module.HasMember(name) || !module[name].IsObject() || !module[name].HasMember("scalar")) return otherwise;
        return module[name]["scalar"].GetFloat();
    };
    int checked = 0;
    for (const std::vector<Description>* kind : {&set.levels, &set.prefabs})
        for (const Description& d : *kind) {
            std::function<void(const rapidjson::Value&, const std::string&, int)> walk =
                [&](const rapidjson::Value& object, const std::string& parent, int layer) {
                    if (!object.IsObject()) return;
                    const std::string path =
                        parent + "/" + (object.HasMember("name") ? object["name"].GetString() : "");
                    if (object.HasMember("layer")) layer = object["layer"].GetInt();
                    if (object.HasMember("components") && (layer == 5 || layer == 10))
                        for (const rapidjson::Value& component : object["components"].GetArray()) {
                            if (!component.HasMember("class") ||
                                std::string(component["class"].GetString()) != "ParticleSystem")
                                continue;
                            const rapidjson::Value& fields = component["fields"];
                            ASSERT_TRUE(fields.HasMember("InitialModule")) << d.name << path;
                            const rapidjson::Value& initial = fields["InitialModule"];
                            const float size = scalar(initial, "startSize", 1.0f);
                            const float radius =
                                fields.HasMember("ShapeModule") && fields["ShapeModule"].HasMember("radius")
                                    ? fields["ShapeModule"]["radius"].GetFloat()
                                    : 1.0f;
                            const float reach =
                                radius + scalar(initial, "startSpeed", 5.0f) * scalar(initial, "startLifetime", 5.0f);
                            ++checked;
                            EXPECT_LE(size, 0.25f) << d.name << path;
                            EXPECT_LE(reach, 1.0f) << d.name << path;
                        }
                    if (object.HasMember("children"))
                        for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path, layer);
                };
            const rapidjson::Value& root = d.Root();
            if (root.HasMember("objects"))
                for (const rapidjson::Value& object : root["objects"].GetArray()) walk(object, "", 0);
            else
                walk(root, "", 0);
        }
    EXPECT_GE(checked, 10);
}

// The tap flash plays over whatever lies under the finger (a story's window, a list), on a camera 2 units high: its
// particles were 0.06 units (19 pixels at 640) that left the touch together at full white and vanished at once, a
// white blot over the story's text at every page. Each is now about a hundredth of the screen's height, the burst
// stays within a tenth of the screen about the touch, and the particles fade out and shrink as they fly.
TEST(ScreenLevels, TheTapFlashIsASmallSparkThatFades) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* flash = set.Find(set.prefabs, "TapFlash");
    ASSERT_NE(flash, nullptr);
    const rapidjson::Value* fields = nullptr;
    for (const rapidjson::Value& component : flash->Root()["components"].GetArray())
        if (component.HasMember("class") && std::string(component["class"].GetString()) == "ParticleSystem")
            fields = &component["fields"];
    ASSERT_NE(fields, nullptr);
    const rapidjson::Value& initial = (*fields)["InitialModule"];
    const float size = initial["startSize"]["scalar"].GetFloat();
    const float reach = (*fields)["ShapeModule"]["radius"].GetFloat() +
                        initial["startSpeed"]["scalar"].GetFloat() * initial["startLifetime"]["scalar"].GetFloat();
    EXPECT_LE(size, 0.035f);
    EXPECT_LE(reach, 0.3f);
    ASSERT_TRUE(fields->HasMember("ColorModule"));
    const rapidjson::Value& colour = (*fields)["ColorModule"];
    EXPECT_TRUE(colour["enabled"].GetBool());
    const rapidjson::Value& alphas = colour["gradient"]["maxGradient"]["alphaKeys"];
    ASSERT_GE(alphas.Size(), 2u);
    EXPECT_EQ(alphas[0][0].GetFloat(), 1.0f);                  // full at the touch
    EXPECT_EQ(alphas[alphas.Size() - 1][0].GetFloat(), 0.0f);  // gone at its end
    ASSERT_TRUE(fields->HasMember("SizeModule"));
    const rapidjson::Value& curve = (*fields)["SizeModule"]["curve"]["maxCurve"]["m_Curve"];
    EXPECT_LT(curve[curve.Size() - 1]["value"].GetFloat(), curve[0]["value"].GetFloat());
}

// The battle's UI root does not clip, so a widget it holds outside every screen (the off-screen markers' templates,
// placed out of sight, and their copies parked there) is still drawn each frame unless it hides when off screen.
// Widgets placed at run time (by an anchor) are left out.
TEST(ScreenLevels, TheBattlesWidgetsPlacedOutOfSightHideThere) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* level = set.Find(set.levels, "QuestBattle");
    ASSERT_NE(level, nullptr);
    // Half the widest screen the game lays out for, in the UI root's units.
    constexpr float kHalfWidth = 568, kHalfHeight = 320;
    int outside = 0;
    std::function<void(const rapidjson::Value&, const std::string&, float, float)> walk =
        [&](const rapidjson::Value& object, const std::string& parent, float x, float y) {
            const std::string path = parent + "/" + (object.HasMember("name") ? object["name"].GetString() : "");
            if (object.HasMember("position")) {
                x += object["position"][0].GetFloat();
                y += object["position"][1].GetFloat();
            }
            if (ScreenLevel::FieldsOf(object, "UIAnchor") != nullptr) return;
            for (const char* widget : {"UISprite", "UITexture", "UILabel"}) {
                const rapidjson::Value* fields = ScreenLevel::FieldsOf(object, widget);
                if (fields == nullptr) continue;
                const float w = fields->HasMember("mWidth") ? (*fields)["mWidth"].GetFloat() : 100;
                const float h = fields->HasMember("mHeight") ? (*fields)["mHeight"].GetFloat() : 100;
                if (std::fabs(x) - w / 2 <= kHalfWidth && std::fabs(y) - h / 2 <= kHalfHeight) continue;
                ++outside;
                EXPECT_TRUE(fields->HasMember("hideIfOffScreen") && (*fields)["hideIfOffScreen"].GetBool())
                    << path << " lies out of sight at " << x << ", " << y;
            }
            if (object.HasMember("children"))
                for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path, x, y);
        };
    for (const rapidjson::Value& object : level->Root()["objects"].GetArray())
        if (object.HasMember("name") && std::string(object["name"].GetString()) == "UI Root")
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, "UI Root", 0, 0);
    EXPECT_EQ(outside, 4);  // the two markers' templates and their icons
}

// The league battle's HUD: the team panels, the banner title, the tactics panels and the team-effect slots each
// play their own animator of the sample's HUD controllers, which their scripts refer to; the developer panel is in
// the level but switched off, its body too, and every reference of its scripts names an object of the level.
TEST(ScreenLevels, TheLeagueBattleHudAnimatesItsPanelsAndKeepsItsDebugPanelOff) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamBattleCore", error)) << error;
    struct Animated {
        std::string path;
        const char* script;
        const char* field;
        const char* controller;
    };
    const std::string ui = "TeamBattleUI/", enhance = "TeamBattleUI/Enhance/";
    std::vector<Animated> animated = {
        {ui + "Game/MyTeam", "Vantor.Games.TeamBattleCore.UI.TeamUI", "appearAnimator", "TeamBattleTeamUi"},
        {ui + "Game/OpponentTeam", "Vantor.Games.TeamBattleCore.UI.TeamUI", "appearAnimator", "TeamBattleTeamUiRev"},
        {enhance + "Title", "Vantor.Games.TeamBattleCore.UI.EnhanceTitleUI", "effectAnimator",
         "TeamBattleEnhanceTitle"},
        {enhance + "MyTeamTactics", "Vantor.Games.TeamBattleCore.UI.TacticsEnhanceUI", "tacticsAnimator",
         "TeamBattleTactics"},
        {enhance + "OpponentTeamTactics", "Vantor.Games.TeamBattleCore.UI.TacticsEnhanceUI", "tacticsAnimator",
         "TeamBattleTacticsRev"},
    };
    for (const char* side : {"MyTeamTeamEffects", "OpponentTeamTeamEffects"})
        for (int i = 0; i < 3; ++i)
            animated.push_back({enhance + side + "/Single" + std::to_string(i),
                                "Vantor.Games.TeamBattleCore.UI.TeamEffectsSingleUI", "teamEffectsAnimator",
                                "TeamBattleTeamEffects"});
    for (const Animated& a : animated) {
        SCOPED_TRACE(a.path);
        const rapidjson::Value* go = level.At(a.path);
        ASSERT_NE(go, nullptr);
        std::string controller;
        for (const rapidjson::Value& c : (*go)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animator")
                controller = c["fields"]["m_Controller"]["asset"].GetString();
        EXPECT_EQ(controller, std::string("controller:") + a.controller);
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*go, a.script);
        ASSERT_NE(fields, nullptr);
        ASSERT_TRUE(fields->HasMember(a.field));
        EXPECT_EQ(std::string((*fields)[a.field]["ref"].GetString()), "UI Root/" + a.path);
        EXPECT_EQ(std::string((*fields)[a.field]["component"].GetString()), "Animator");
    }

    const rapidjson::Value* panel = level.At("DebugPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE((*panel)["active"].GetBool());
    const rapidjson::Value* body = level.At("DebugPanel/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE((*body)["active"].GetBool());
    EXPECT_EQ(level.ExpectReferencesResolve(*panel, "Vantor.Games.TeamBattleCore.Debugger.DebugGuiBridge"), 8);
    EXPECT_EQ(level.ExpectReferencesResolve(*level.At("DebugPanel/Switch"),
                                            "Vantor.Games.TeamBattleCore.Debugger.DebugGuiSwitchPanelVisible"),
              2);
    EXPECT_EQ(level.ExpectReferencesResolve(*level.At("DebugPanel/Body/Tabs"),
                                            "Vantor.Games.TeamBattleCore.Debugger.DebugGuiChange"),
              4);
    for (const char* slider :
         {"Character/MoveSpeed", "Character/CollisionRadius", "Ai/StateInterval", "Ai/AttackInterval"}) {
        const rapidjson::Value* go = level.At(std::string("DebugPanel/Body/Tabs/") + slider);
        ASSERT_NE(go, nullptr) << slider;
        EXPECT_EQ(level.ExpectReferencesResolve(*go, "Vantor.Common.UI.SliderFloat"), 3) << slider;
    }
}

// The league battle's camera draws the field, the fighters' sides, their rings and effects, but neither the UI (its
// own camera's) nor the menu background's layer nor the mission banner's: the background's panel stays in the scene
// under the battle (its camera switched off), and the battle camera drew it as a grey pane at the field's middle; the
// banner, kept across levels with its own camera, it drew as a small dark strip with its title and message on the
// field beside the left team panel.
TEST(ScreenLevels, TheLeagueBattleCameraLeavesOutTheUiAndTheMenuBackground) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamBattleCore", error)) << error;
    const rapidjson::Value* camera = level.Top("Main Camera");
    ASSERT_NE(camera, nullptr);
    const rapidjson::Value* fields = nullptr;
    for (const rapidjson::Value& c : (*camera)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") fields = &c["fields"];
    ASSERT_NE(fields, nullptr);
    const uint64_t mask = (*fields)["m_CullingMask"]["m_Bits"].GetUint64();
    Description background;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/MenuBg.json", "prefabs",
                                    background, error))
        << error;
    const int backgroundLayer = (*background.document)["layer"].GetInt();
    Description banner;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/MissionBanner.json", "prefabs",
                                    banner, error))
        << error;
    const int bannerLayer = (*banner.document)["layer"].GetInt();
    for (const int hidden : {5, backgroundLayer, bannerLayer}) EXPECT_EQ(mask & (uint64_t(1) << hidden), 0u) << hidden;
    // The field and its objects and the two sides (29, 30).
    for (const int shown : {0, 20, 29, 30}) EXPECT_NE(mask & (uint64_t(1) << shown), 0u) << shown;
}

// The tutorial's guide arrow swings between points the tutorial manager sets well off the element it points at (the
// home page's gacha arrow 85 to 127 units up and right of its anchor, turned to point down-left), so a head centred on
// the arrow's origin pointed at the button from across the screen: the head reaches ahead of the origin, at least 40
// units, its shaft behind it.
TEST(ScreenLevels, TheGuideArrowsHeadReachesAheadOfItsOrigin) {
    Description arrow;
    std::string error;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/MenuGuideArrow.json",
                                    "prefabs", arrow, error))
        << error;
    float tip = 0, tail = 0;
    for (const rapidjson::Value& child : (*arrow.document)["children"].GetArray()) {
        const rapidjson::Value* sprite = ScreenLevel::FieldsOf(child, "UISprite");
        ASSERT_NE(sprite, nullptr);
        const float y = child.HasMember("position") ? child["position"][1].GetFloat() : 0.0f;
        const float half = (*sprite)["mHeight"].GetFloat() / 2;
        if (std::string((*sprite)["mSpriteName"].GetString()) == "arrow_down") tip = y - half;
        tail = std::max(tail, y + half);
    }
    EXPECT_LE(tip, -40.0f) << "the head's point stands " << -tip << " ahead of the origin";
    EXPECT_GT(tail, 0.0f) << "no shaft behind the head";
}

// The detail's model casts its shadow to the left of its feet; its camera must see the feet from under their ground,
// where the shadow's fade hides it: from a hair above (the anchor low in a narrow view of a level camera), the shadow
// showed in full, laid almost edge-on, as a long thin line left of the feet.
TEST(ScreenLevels, TheCharacterDetailsCameraSeesTheFeetFromUnderTheirGround) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("CharacterDetail", error)) << error;
    const rapidjson::Value* camera = level.At("CharacterCamera");
    const rapidjson::Value* screen = level.At("CharacterDetail");
    const rapidjson::Value* anchor = level.At("CharacterDetail/ModelAnchor");
    ASSERT_TRUE(camera && screen && anchor);
    const rapidjson::Value* lens = nullptr;
    for (const rapidjson::Value& c : (*camera)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") lens = &c["fields"];
    ASSERT_NE(lens, nullptr);
    const float degree = 3.14159265f / 180.0f;
    const float fov = (*lens)["field of view"].GetFloat() * degree;
    const float pitch = camera->HasMember("rotation") ? (*camera)["rotation"][0].GetFloat() * degree : 0.0f;
    // The feet's height on the 640-unit screen, from its middle; a pitch above 0 looks down.
    const float feet = (*anchor)["position"][1].GetFloat() * (*screen)["scale"][1].GetFloat();
    const float rise = std::atan(feet / 320.0f * std::tan(fov / 2.0f)) - pitch;
    EXPECT_GT(rise / degree, 0.5f) << "the camera looks down onto the feet's ground";
}

// A gauge with nothing in it shows nothing filled, and a gauge's track reads as a bar: no sprite of a layout stands
// shown at a zero size (the toolkit draws it at its least size: the exp-orb popup's animated bar, shown at rest,
// drew a red stub of the bar), and no ring sprite is stretched out of its round (the limit-break gauge's track was
// the ring stretched to 300 x 20, an empty dark ellipse). The character detail's exp bar spans the status column
// (it was 100 units, about 84 pixels), and the limit-break tab shows the marks a character can reach as blank marks
// under the lit ones (at 0 the tab showed none), as the link tab does (it showed five).
TEST(ScreenLevels, GaugesShowNothingFilledAtZeroAndReadAsBars) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::set<std::string> rings;
    for (const Description& atlas : set.atlases)
        if (atlas.Root().HasMember("sprites"))
            for (const rapidjson::Value& sprite : atlas.Root()["sprites"].GetArray())
                if (sprite.HasMember("shape") && std::string(sprite["shape"].GetString()) == "ring")
                    rings.insert(sprite["name"].GetString());
    ASSERT_FALSE(rings.empty());
    size_t sprites = 0;
    for (const std::vector<Description>* kind : {&set.prefabs, &set.levels})
        for (const Description& d : *kind)
            ForEachActiveObject(d.Root(), d.name, [&](const rapidjson::Value& o, const std::string& at) {
                const rapidjson::Value* f = ScreenLevel::FieldsOf(o, "UISprite");
                if (f == nullptr || !f->HasMember("mWidth") || !f->HasMember("mHeight")) return;
                ++sprites;
                const int w = (*f)["mWidth"].GetInt(), h = (*f)["mHeight"].GetInt();
                EXPECT_TRUE(w > 0 && h > 0) << at << " is shown at " << w << " x " << h;
                if (f->HasMember("mSpriteName") && rings.count((*f)["mSpriteName"].GetString())) {
                    EXPECT_EQ(w, h) << at << " stretches a ring";
                }
            });
    EXPECT_GT(sprites, 500u);

    ScreenLevel detail;
    ASSERT_TRUE(detail.Read("CharacterDetail", error)) << error;
    PrefabWidget bar;
    ASSERT_TRUE(FindPrefabWidget(*detail.At("CharacterDetail/Status"), "ExpGauge/Bg", "UISprite", bar));
    EXPECT_GE(bar.x1 - bar.x0, 200.0f);

    const Description* tab = set.Find(set.prefabs, "LimitBreakTab");
    ASSERT_NE(tab, nullptr);
    ScreenLevel none;
    const rapidjson::Value* pips = none.At("Info/Pips", &tab->Root());
    ASSERT_NE(pips, nullptr);
    int blanks = 0;
    for (const rapidjson::Value& pip : (*pips)["children"].GetArray()) {
        const rapidjson::Value* f = ScreenLevel::FieldsOf(pip, "UISprite");
        if (f != nullptr && std::string((*f)["mSpriteName"].GetString()) == "limitbreak_off") {
            ++blanks;
            const rapidjson::Value* lit = none.At(std::string("Pip_") + (pip["name"].GetString() + 6), pips);
            ASSERT_NE(lit, nullptr) << pip["name"].GetString();
            EXPECT_EQ(pip["position"][0].GetFloat(), (*lit)["position"][0].GetFloat());
            EXPECT_LT((*f)["mDepth"].GetInt(), (*ScreenLevel::FieldsOf(*lit, "UISprite"))["mDepth"].GetInt());
        }
    }
    std::ifstream constants(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/master/m_constant.tsv");
    int reachable = 0;
    for (std::string line; std::getline(constants, line);)
        if (line.rfind("character.limit_break.max\t", 0) == 0) reachable = std::stoi(line.substr(line.find('\t') + 1));
    EXPECT_GT(reachable, 0);
    EXPECT_EQ(blanks, reachable);
    // The link tab shows as many marks (it showed five).
    const Description* link = set.Find(set.prefabs, "CharacterLinkTab");
    ASSERT_NE(link, nullptr);
    const rapidjson::Value* marks = none.At("Base/Marks", &link->Root());
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(int((*marks)["children"].Size()), reachable);
    // The marks keep clear of the statuses, the level and the gauge (they stood over the last status row).
    std::vector<PrefabWidget> around;
    for (const char* name : {"Status/Hp", "Status/Atk", "Status/Def", "Status/Crt", "Status/Sp", "Status/SpCaption",
                             "Level", "LevelCaption"}) {
        PrefabWidget w;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), std::string("Info/") + name, "UILabel", w)) << name;
        around.push_back(w);
    }
    PrefabWidget track;
    ASSERT_TRUE(FindPrefabWidget(tab->Root(), "Info/Gauge/Back", "UISprite", track));
    around.push_back(track);
    for (int i = 0; i < blanks; ++i) {
        PrefabWidget mark;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), "Info/Pips/Blank_" + std::to_string(i), "UISprite", mark));
        for (size_t k = 0; k < around.size(); ++k) EXPECT_TRUE(Apart(mark, around[k])) << i << " and " << k;
    }
}

// The result's reward cells show an appear effect as each thing comes in and another as a dropped character is
// revealed: each plays once and fades to nothing, so the thing stays in sight (the effects' stars stayed over every
// item and over the character's face for the rest of the screen).
TEST(ScreenLevels, TheResultsRewardEffectsFadeAway) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* result = set.Find(set.prefabs, "QuestResultViewsUI");
    ASSERT_NE(result, nullptr);
    for (const char* effect : {"GetFx", "OpenFx"}) {
        PrefabWidget fx;
        ASSERT_TRUE(
            FindPrefabWidget(result->Root(), std::string("Phase2/ItemsWindow/itemBase/") + effect, "UISprite", fx))
            << effect;
        const rapidjson::Value* fade = ScreenLevel::FieldsOf(*fx.object, "TweenAlpha");
        ASSERT_NE(fade, nullptr) << effect << " never fades";
        EXPECT_EQ((*fade)["to"].GetFloat(), 0.0f) << effect;
        EXPECT_FALSE(fade->HasMember("m_Enabled") && !(*fade)["m_Enabled"].GetBool())
            << effect << " fades only if asked";
        EXPECT_LE((*fade)["duration"].GetFloat(), 1.0f) << effect;
    }
}

// The quest HUD's EX stock markers read as one thing: the bombs stood loose above the buttons with nothing saying
// what they count. They stand on a sliced plate of the HUD atlas that holds all of them, under a caption in the
// device's language that stands clear of the plate and over it.
TEST(ScreenLevels, TheExStockMarkersStandOnACaptionedPlate) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const PackedSampleArt art = PackSampleArt(set);
    ScreenLevel level;
    ASSERT_TRUE(level.Read("QuestBattle", error)) << error;
    const rapidjson::Value* attack = level.At("HUD/AttackUI");
    ASSERT_NE(attack, nullptr);
    const rapidjson::Value* view = ScreenLevel::FieldsOf(*attack, "Vantor.Games.QuestBattle.UI.AttackUI");
    ASSERT_NE(view, nullptr);
    struct Box {
        float x0, y0, x1, y1;
    };
    auto box = [](const rapidjson::Value& object, const rapidjson::Value& fields) {
        const float x = object.HasMember("position") ? object["position"][0].GetFloat() : 0;
        const float y = object.HasMember("position") ? object["position"][1].GetFloat() : 0;
        const float w = fields["mWidth"].GetFloat() / 2, h = fields["mHeight"].GetFloat() / 2;
        return Box{x - w, y - h, x + w, y + h};
    };
    std::vector<Box> markers;
    for (const rapidjson::Value& ref : (*view)["exBombs"].GetArray()) {
        const std::string path = ref["ref"].GetString();
        const rapidjson::Value* marker = level.At(path.substr(std::strlen("UI Root/")));
        ASSERT_NE(marker, nullptr) << path;
        markers.push_back(box(*marker, *ScreenLevel::FieldsOf(*marker, "UISprite")));
    }
    ASSERT_GE(markers.size(), 3u);
    std::set<std::string> keys;
    std::ifstream labels(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/resources/Default/I18n/labels.txt");
    for (std::string line; std::getline(labels, line);)
        if (std::count(line.begin(), line.end(), '\t') == 2) keys.insert(line.substr(0, line.find('\t')));
    std::vector<Box> plates, captions;
    for (const rapidjson::Value& child : (*attack)["children"].GetArray()) {
        if (const rapidjson::Value* sprite = ScreenLevel::FieldsOf(child, "UISprite")) {
            const auto atlas = art.atlases.find((*sprite)["mAtlas"]["ref"].GetString());
            ASSERT_NE(atlas, art.atlases.end());
            const PackedSprite* packed = SpriteNamed(atlas->second, (*sprite)["mSpriteName"].GetString());
            ASSERT_NE(packed, nullptr) << (*sprite)["mSpriteName"].GetString();
            const Box b = box(child, *sprite);
            bool holdsAll = true;
            for (const Box& m : markers)
                holdsAll = holdsAll && b.x0 <= m.x0 && b.x1 >= m.x1 && b.y0 <= m.y0 && b.y1 >= m.y1;
            if (holdsAll && packed->borderLeft > 0 && sprite->HasMember("mType") && (*sprite)["mType"].GetInt() == 1)
                plates.push_back(b);
        }
        const rapidjson::Value* label = ScreenLevel::FieldsOf(child, "UILabel");
        const rapidjson::Value* localization = ScreenLevel::FieldsOf(child, "Vantor.Common.UI.LabelLocalization");
        if (label != nullptr && localization != nullptr && keys.count((*localization)["key"].GetString()))
            captions.push_back(box(child, *label));
    }
    ASSERT_EQ(plates.size(), 1u) << "a sliced plate holding every marker";
    const Box& plate = plates.front();
    bool captioned = false;
    for (const Box& c : captions)
        captioned = captioned || (c.y0 >= plate.y1 && c.y0 - plate.y1 < 12 && c.x0 < plate.x1 && c.x1 > plate.x0);
    EXPECT_TRUE(captioned) << "no localized caption just above the plate";
}

}  // namespace
