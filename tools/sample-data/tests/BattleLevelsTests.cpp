// The battles' levels and figures: the result screen and battle popups wired, the built-in prefabs, the party's
// and enemies' motions, figures that differ by kind, and the quest camera's bottom wall.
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

// The battle's result screen and popups are built-in prefabs: every reference their scripts hold (lists included)
// names an object of the prefab, the result's lists hold what the screen indexes, its exit buttons carry the names
// the screen places by, and the sample is made with all five under their paths.
TEST_F(EngineObjectsTest, TheQuestResultScreenAndBattlePopupsAreWired) {
    struct Check {
        const char* prefab;
        const char* script;
        int references;
    };
    const Check checks[] = {
        {"QuestResultViewsUI", "Vantor.Games.QuestBattle.Result.QuestResultViewController", 47},
        {"QuestBattleContinue", "Vantor.Battle.QuestBattleContinue.QuestBattleContinueView", 5},
        {"QuestBattlePause", "Vantor.Battle.QuestBattlePause.QuestBattlePauseView", 8},
        {"QuestBattlePause", "Vantor.Battle.QuestBattlePause.QuestBattlePauseScene", 2},
        {"QuestMission", "Vantor.Battle.QuestBattlePause.StageMissionControl", 2},
        {"PresentItemS", "Vantor.Games.QuestBattle.Result.GridItem.ResultPresentItemView", 2},
    };
    std::map<std::string, std::set<std::string>> paths;  // every object's path by prefab
    for (const Check& c : checks) {
        SCOPED_TRACE(c.prefab);
        Description prefab;
        std::string error;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/" + c.prefab + ".json",
                                        "prefabs", prefab, error))
            << error;
        const rapidjson::Value& root = *prefab.document;
        std::set<std::string>& known = paths[c.prefab];
        std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& o,
                                                                                    const std::string& at) {
            const std::string here = at.empty() ? o["name"].GetString() : at + "/" + o["name"].GetString();
            known.insert(here);
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child, here);
        };
        walk(root, "");
        const rapidjson::Value* fields = nullptr;
        std::function<const rapidjson::Value*(const rapidjson::Value&)> find = [&](const rapidjson::Value& o) {
            if (const rapidjson::Value* f = ScreenLevel::FieldsOf(o, c.script)) return f;
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray())
                    if (const rapidjson::Value* f = find(child)) return f;
            return static_cast<const rapidjson::Value*>(nullptr);
        };
        fields = find(root);
        ASSERT_NE(fields, nullptr) << c.script;
        int references = 0;
        for (const auto& member : fields->GetObject()) {
            auto check = [&](const rapidjson::Value& v) {
                if (!v.IsObject() || !v.HasMember("ref")) return;
                ++references;
                EXPECT_TRUE(known.count(v["ref"].GetString()))
                    << member.name.GetString() << " -> " << v["ref"].GetString();
            };
            if (member.value.IsArray())
                for (const rapidjson::Value& v : member.value.GetArray()) check(v);
            else
                check(member.value);
        }
        EXPECT_EQ(references, c.references);
        if (std::string(c.prefab) == "QuestResultViewsUI") {
            EXPECT_EQ((*fields)["UiItems"].Size(), 7u);
            for (const char* three :
                 {"UiAnimStars", "UiFixStars", "UiStarsBase", "UiStarBoard", "UiStarBoardText", "partyCharas"})
                EXPECT_EQ((*fields)[three].Size(), 3u) << three;
            std::set<std::string> buttons;
            for (const rapidjson::Value& b : (*fields)["bottomButtons"].GetArray()) {
                const std::string to = b["ref"].GetString();
                buttons.insert(to.substr(to.rfind('/') + 1));
            }
            for (const char* name : {"result_btn_next", "result_btn_shop", "result_btn_story", "result_btn_home"})
                EXPECT_TRUE(buttons.count(name)) << name;
            // Spawned over the battle with no parent, the view draws and takes taps through its own cameras: a
            // pixel-perfect UI root, a 2-D camera with its UICamera on the view's layer (not the battle HUD's), every
            // widget on that layer, and the 3-D camera drawing only the "UI" layer the staged character is put on.
            const int layer = root["layer"].GetInt();
            EXPECT_NE(layer, 5);
            const rapidjson::Value* uiRoot = ScreenLevel::FieldsOf(root, "UIRoot");
            ASSERT_NE(uiRoot, nullptr);
            EXPECT_EQ((*uiRoot)["manualHeight"].GetInt(), 640);
            auto classFields = [](const rapidjson::Value& o, const char* name) -> const rapidjson::Value* {
                for (const rapidjson::Value& c : o["components"].GetArray())
                    if (c.HasMember("class") && std::string(c["class"].GetString()) == name) return &c["fields"];
                return nullptr;
            };
            const rapidjson::Value* camera2d = nullptr;
            const rapidjson::Value* camera3d = nullptr;
            for (const rapidjson::Value& child : root["children"].GetArray()) {
                const std::string name = child["name"].GetString();
                if (name == "Camera") camera2d = &child;
                if (name == "Camera3d") camera3d = &child;
            }
            ASSERT_NE(camera2d, nullptr);
            ASSERT_NE(camera3d, nullptr);
            const rapidjson::Value* flat = classFields(*camera2d, "Camera");
            const rapidjson::Value* events = ScreenLevel::FieldsOf(*camera2d, "UICamera");
            ASSERT_NE(flat, nullptr);
            ASSERT_NE(events, nullptr);
            EXPECT_TRUE((*flat)["orthographic"].GetBool());
            EXPECT_EQ((*flat)["orthographic size"].GetFloat(), 1.0f);
            EXPECT_EQ((*flat)["m_CullingMask"]["m_Bits"].GetUint64(), 1u << layer);
            EXPECT_EQ((*events)["eventReceiverMask"]["m_Bits"].GetUint64(), 1u << layer);
            const rapidjson::Value* perspective = classFields(*camera3d, "Camera");
            ASSERT_NE(perspective, nullptr);
            EXPECT_EQ((*perspective)["m_CullingMask"]["m_Bits"].GetUint64(), 1u << 5);
            EXPECT_GT((*perspective)["m_Depth"].GetFloat(), -1.0f);
            EXPECT_LT((*perspective)["m_Depth"].GetFloat(), (*flat)["m_Depth"].GetFloat()) << "widgets over the model";
            std::function<void(const rapidjson::Value&)> onLayer = [&](const rapidjson::Value& o) {
                const std::string name = o["name"].GetString();
                if (name == "Player3d" || name == "Camera3d" || name == "Guide3d") return;
                EXPECT_TRUE(o.HasMember("layer") && o["layer"].GetInt() == layer) << name;
                if (o.HasMember("children"))
                    for (const rapidjson::Value& child : o["children"].GetArray()) onLayer(child);
            };
            onLayer(root);
            // "Nothing obtained" fades in only when the grid stays empty: the screen enables its fade then, so a
            // fade enabled in the prefab ran at once and showed the text beside the things obtained.
            std::function<const rapidjson::Value*(const rapidjson::Value&)> noItem =
                [&](const rapidjson::Value& o) -> const rapidjson::Value* {
                if (std::string(o["name"].GetString()) == "NoItem") return &o;
                if (o.HasMember("children"))
                    for (const rapidjson::Value& child : o["children"].GetArray())
                        if (const rapidjson::Value* found = noItem(child)) return found;
                return nullptr;
            };
            const rapidjson::Value* nothing = noItem(root);
            ASSERT_NE(nothing, nullptr);
            const rapidjson::Value* fade = ScreenLevel::FieldsOf(*nothing, "TweenAlpha");
            ASSERT_NE(fade, nullptr);
            EXPECT_TRUE(fade->HasMember("m_Enabled") && !(*fade)["m_Enabled"].GetBool());
            // The exit buttons keep the screens' margin from the edges of the narrowest screen, 960 wide, as laid
            // out and as an event quest moves them (its stage select to x 372, its shop to 124; no next stage).
            const rapidjson::Value* row = nullptr;
            for (const rapidjson::Value& child : root["children"].GetArray())
                if (std::string(child["name"].GetString()) == "Phase2")
                    for (const rapidjson::Value& part : child["children"].GetArray())
                        if (std::string(part["name"].GetString()) == "Buttons") row = &part;
            ASSERT_NE(row, nullptr);
            const float scale = row->HasMember("scale") ? (*row)["scale"][0].GetFloat() : 1.0f;
            constexpr float kMargin = 24;
            for (bool event : {false, true}) {
                for (const rapidjson::Value& button : (*row)["children"].GetArray()) {
                    const std::string name = button["name"].GetString();
                    if (event && name == "result_btn_next") continue;
                    float x = button["position"][0].GetFloat();
                    if (event && name == "result_btn_story") x = 372;
                    if (event && name == "result_btn_shop") x = 124;
                    const float half = (*ScreenLevel::FieldsOf(button, "UITexture"))["mWidth"].GetFloat() / 2;
                    EXPECT_LE((std::fabs(x) + half) * scale, 480 - kMargin) << name << (event ? " (event)" : "");
                }
            }
        }
    }
    // The quest battle's HUD holds the tutorial's overlays, every one wired to the container.
    ScreenLevel battle;
    std::string levelError;
    ASSERT_TRUE(battle.Read("QuestBattle", levelError)) << levelError;
    const rapidjson::Value* tutorial = battle.At("Tutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*tutorial, "Vantor.Games.QuestBattle.UI.TutorialUI"), 7);
    for (const char* overlay : {"FingerTapPoint", "DialogBox", "FingerTap"})
        EXPECT_NE(battle.At(std::string("Tutorial/") + overlay), nullptr) << overlay;
    // The buff strip's six icons: the controller's start lays them out and stops on a missing one.
    const rapidjson::Value* buffs = battle.At("HUD/BuffItems");
    ASSERT_NE(buffs, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*buffs, "Vantor.Games.QuestBattle.UI.BuffItemsUI"), 6);
    // The pad's band (the start hides it) with its two ends and three joints.
    const rapidjson::Value* pad = battle.At("HUD/VirtualPad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*pad, "Vantor.Games.QuestBattle.UI.VirtualPad"), 1);
    const rapidjson::Value* band = battle.At("HUD/VirtualPad/Controller");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*band, "Vantor.Games.QuestBattle.UI.VirtualController"), 5);
    // The HUD binds a status panel to each party member when the party is made: each panel has its eight widgets
    // (portrait holder, cool-time shadow, HP bar and trail, numbers, heal points, element, level), the portraits'
    // anchors are wired, the second and third portraits change characters, and the enemies' and bosses' gauges
    // have their containers.
    const rapidjson::Value* hud = battle.At("HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*hud, "Vantor.Games.QuestBattle.UI.UIController"), 18);
    const rapidjson::Value* hudFields = ScreenLevel::FieldsOf(*hud, "Vantor.Games.QuestBattle.UI.UIController");
    for (const char* field : {"CharacterStatusUI", "TutorialUI", "baseGaugeContainer", "bossesGaugeContainer"})
        EXPECT_TRUE(hudFields->HasMember(field)) << field;
    const rapidjson::Value* portraits = battle.At("HUD/Status");
    ASSERT_NE(portraits, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*portraits, "Vantor.Games.QuestBattle.UI.CharacterStatusUI"), 4);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string at = "HUD/Status/StatusUI" + std::to_string(i);
        const rapidjson::Value* panel = battle.At(at);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(battle.ExpectReferencesResolve(*panel, "Vantor.Games.QuestBattle.UI.StatusUI"), 8);
        const rapidjson::Value* portrait = battle.At(at + "/Portrait");
        ASSERT_NE(portrait, nullptr);
        const rapidjson::Value* button = ScreenLevel::FieldsOf(*portrait, "UIButton");
        ASSERT_EQ(button != nullptr, i > 0);
        if (button != nullptr) {
            EXPECT_EQ(std::string((*button)["onClick"][0]["mMethodName"].GetString()),
                      "SubCharacter" + std::to_string(i) + "Pressed");
        }
    }
    // The heavy buttons play their effects when a cool time starts and ends (auto play's first heavy attack
    // stopped on the missing ones).
    for (const char* heavy :
         {"HUD/AttackUI/Heavy1Slot/Heavy1", "HUD/AttackUI/Heavy2Slot/Heavy2", "HUD/AttackUI/Heavy3Slot/Heavy3"}) {
        const rapidjson::Value* button = battle.At(heavy);
        ASSERT_NE(button, nullptr) << heavy;
        EXPECT_EQ(battle.ExpectReferencesResolve(*button, "Vantor.Games.QuestBattle.UI.ChargeButton"), 4) << heavy;
    }
    // Each action button sits in a slot of its own (the layout places and hides a button's parent; with the attack
    // UI itself as their parent it moved the whole panel to the top left); the layout's four arc slots are the heavy
    // and EX buttons (with the attack button first the first heavy attack's button was never shown), and the input
    // controller holds the attack button by its transform (without it a held attack touch was taken for a HUD button
    // and attacked nothing).
    {
        const rapidjson::Value* panel = battle.At("HUD/AttackUI");
        ASSERT_NE(panel, nullptr);
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*panel, "Vantor.Games.QuestBattle.UI.AttackUI");
        ASSERT_TRUE(fields != nullptr && fields->HasMember("attackButtons"));
        const rapidjson::Value& slots = (*fields)["attackButtons"];
        ASSERT_EQ(slots.Size(), 4u);
        const char* expected[] = {"Heavy1", "Heavy2", "Heavy3", "Ex"};
        for (rapidjson::SizeType i = 0; i < 4; ++i)
            EXPECT_EQ(std::string(slots[i]["ref"].GetString()),
                      std::string("UI Root/HUD/AttackUI/") + expected[i] + "Slot/" + expected[i]);
        // The panel keeps to the bottom-right corner at every width (placed from the centre it was cut at the
        // right edge at 960x640), and the left-handed option moves that anchor to the other corner.
        const rapidjson::Value* anchor = ScreenLevel::FieldsOf(*panel, "UIAnchor");
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ((*anchor)["side"].GetInt(), 6);
    }
    const rapidjson::Value* input = battle.At("HUD/InputController");
    ASSERT_NE(input, nullptr);
    const rapidjson::Value* inputFields = ScreenLevel::FieldsOf(*input, "Vantor.Games.QuestBattle.InputController");
    ASSERT_TRUE(inputFields != nullptr && inputFields->HasMember("attackButton"));
    EXPECT_EQ(std::string((*inputFields)["attackButton"]["ref"].GetString()), "UI Root/HUD/AttackUI/AttackSlot/Attack");
    // The auto button toggles the auto play through the top bar.
    const rapidjson::Value* autoButton = battle.At("HUD/OptionsUI/Right/Auto");
    ASSERT_NE(autoButton, nullptr);
    const rapidjson::Value* autoClick = ScreenLevel::FieldsOf(*autoButton, "UIButton");
    ASSERT_NE(autoClick, nullptr);
    EXPECT_EQ(std::string((*autoClick)["onClick"][0]["mMethodName"].GetString()), "AutoplayButtonPressed");
    // The picture the auto toggle switches is not the button's own widget: the button puts its first picture back
    // whenever it is enabled again, so the HUD shown again after a theater or an EX showed "off" with auto play on.
    const rapidjson::Value* toggle = ScreenLevel::FieldsOf(*autoButton, "Vantor.Games.QuestBattle.UI.AutoModeButtonUI");
    ASSERT_TRUE(toggle != nullptr && toggle->HasMember("autoplayButton"));
    const std::string picture = (*toggle)["autoplayButton"]["ref"].GetString();
    EXPECT_NE(picture, "UI Root/HUD/OptionsUI/Right/Auto");
    EXPECT_FALSE(autoClick->HasMember("tweenTarget") &&
                 std::string((*autoClick)["tweenTarget"]["ref"].GetString()) == picture);
    // The top bar's counters hang from the screen's top left corner and its buttons from the top right: each group
    // is anchored to its corner and every picture and collider in it lies within half the narrowest screen's width
    // (960) of that corner. Laid at fixed places for the widest screen, the pause button and the present box
    // counter lay wholly off a 960 wide one. The tutorial switches the auto button's group off, not the whole bar.
    const rapidjson::Value* topBar = battle.At("HUD/OptionsUI");
    ASSERT_NE(topBar, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*topBar, "Vantor.Games.QuestBattle.UI.OptionsUI"), 7);
    for (const auto& [group, side, sign] : {std::tuple{"Left", 2, 1.0f}, std::tuple{"Right", 4, -1.0f}}) {
        SCOPED_TRACE(group);
        const rapidjson::Value* holder = battle.At(std::string("HUD/OptionsUI/") + group);
        ASSERT_NE(holder, nullptr);
        const rapidjson::Value* anchor = ScreenLevel::FieldsOf(*holder, "UIAnchor");
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ((*anchor)["side"].GetInt(), side);
        int placed = 0;
        for (const rapidjson::Value& child : (*holder)["children"].GetArray()) {
            SCOPED_TRACE(child["name"].GetString());
            const float x = child["position"][0].GetFloat() * sign;
            float half = 0;
            if (const rapidjson::Value* sprite = ScreenLevel::FieldsOf(child, "UISprite"))
                half = (*sprite)["mWidth"].GetFloat() / 2;
            if (child.HasMember("components"))
                for (const rapidjson::Value& c : child["components"].GetArray())
                    if (c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider")
                        half = std::max(half, c["fields"]["m_Size"][0].GetFloat() / 2);
            if (half == 0) continue;
            ++placed;
            EXPECT_GE(x - half, 0.0f);
            EXPECT_LE(x + half, 480.0f);
        }
        EXPECT_GE(placed, 2);
    }
    const rapidjson::Value* pictureObject = battle.At(picture.substr(std::string("UI Root/").size()));
    ASSERT_NE(pictureObject, nullptr) << picture;
    EXPECT_NE(ScreenLevel::FieldsOf(*pictureObject, "UISprite"), nullptr) << picture;
    EXPECT_EQ(ScreenLevel::FieldsOf(*pictureObject, "UIButton"), nullptr) << picture;
    // The attack, heavy and EX buttons take taps: a collider for the UI camera and the press sent to the attack panel
    // (the quest finger's EX tap in the boss block plays the EX with its cut-in).
    const std::pair<const char*, const char*> attackButtons[] = {{"Attack", "AttackButtonPressed"},
                                                                 {"Heavy1", "SpecialAttack1ButtonPressed"},
                                                                 {"Heavy2", "SpecialAttack2ButtonPressed"},
                                                                 {"Heavy3", "SpecialAttack3ButtonPressed"},
                                                                 {"Ex", "EXButtonPressed"}};
    for (const auto& [name, method] : attackButtons) {
        SCOPED_TRACE(name);
        const rapidjson::Value* button = battle.At(std::string("HUD/AttackUI/") + name + "Slot/" + name);
        ASSERT_NE(button, nullptr);
        bool collider = false;
        for (const rapidjson::Value& c : (*button)["components"].GetArray())
            collider = collider || (c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider");
        EXPECT_TRUE(collider);
        const rapidjson::Value* click = ScreenLevel::FieldsOf(*button, "UIButton");
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(std::string((*click)["onClick"][0]["mMethodName"].GetString()), method);
        EXPECT_EQ(std::string((*click)["onClick"][0]["mTarget"]["component"].GetString()),
                  "Vantor.Games.QuestBattle.UI.AttackUI");
        EXPECT_EQ(std::string((*click)["onClick"][0]["mTarget"]["ref"].GetString()), "UI Root/HUD/AttackUI");
        // The HUD sets the attack's and the skills' pictures to the character's icons; a button tweening its own
        // picture puts the level's icon back at each release, so those buttons tween a target with no picture.
        if (std::string(name) == "Ex") continue;
        ASSERT_TRUE(click->HasMember("tweenTarget"));
        const std::string target = (*click)["tweenTarget"]["ref"].GetString();
        EXPECT_NE(target, std::string("UI Root/HUD/AttackUI/") + name + "Slot/" + name);
        const rapidjson::Value* targetObject = battle.At(target.substr(std::string("UI Root/").size()));
        ASSERT_NE(targetObject, nullptr) << target;
        EXPECT_EQ(ScreenLevel::FieldsOf(*targetObject, "UISprite"), nullptr) << target;
        // A target without a widget makes the button take its own picture again at its next press.
        EXPECT_NE(ScreenLevel::FieldsOf(*targetObject, "UIWidget"), nullptr) << target;
    }
    // The controller plays the stage's story theaters through the level's theater player (without one it skipped
    // them, logging an error), which draws over "UI Root".
    const rapidjson::Value* controller = battle.Top("Controller");
    ASSERT_NE(controller, nullptr);
    const rapidjson::Value* controllerFields =
        ScreenLevel::FieldsOf(*controller, "Vantor.Games.QuestBattle.QuestBattleController");
    ASSERT_TRUE(controllerFields != nullptr && controllerFields->HasMember("characterTheater"));
    const rapidjson::Value& theaterRef = (*controllerFields)["characterTheater"];
    EXPECT_EQ(std::string(theaterRef["component"].GetString()),
              "Vantor.Menus.CharacterTheater.CharacterTheaterController");
    const rapidjson::Value* theater = battle.Top(theaterRef["ref"].GetString());
    ASSERT_NE(theater, nullptr);
    const rapidjson::Value* theaterFields =
        ScreenLevel::FieldsOf(*theater, "Vantor.Menus.CharacterTheater.CharacterTheaterController");
    ASSERT_TRUE(theaterFields != nullptr && theaterFields->HasMember("UiRoot"));
    EXPECT_EQ(std::string((*theaterFields)["UiRoot"]["ref"].GetString()), "UI Root");
    // The playable model carries an Animator: the battle's character manager gives it the motion's controller.
    DescriptionSet described;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, described, levelError)) << levelError;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(described, figures, levelError)) << levelError;
    auto ren = std::find_if(figures.begin(), figures.end(),
                            [](const SampleFigure& f) { return f.model == "ch10001_base_00_mdl"; });
    ASSERT_NE(ren, figures.end());
    const Description& model = ren->prefab;
    bool hasAnimator = false;
    for (const rapidjson::Value& c : (*model.document)["components"].GetArray())
        hasAnimator = hasAnimator || (c.HasMember("class") && std::string(c["class"].GetString()) == "Animator");
    EXPECT_TRUE(hasAnimator);
    // Its body is drawn by a skinned renderer in the toon shader's skin, and the bones the battle character looks up
    // by name stand under "Root/center" (each missing one was an error line at every character's set-up).
    std::set<std::string> nodes;
    std::function<void(const rapidjson::Value&, const std::string&)> walkNodes = [&](const rapidjson::Value& o,
                                                                                     const std::string& at) {
        if (!o.HasMember("children")) return;
        for (const rapidjson::Value& child : o["children"].GetArray()) {
            const std::string path = at + (at.empty() ? "" : "/") + child["name"].GetString();
            nodes.insert(path);
            walkNodes(child, path);
        }
    };
    walkNodes(*model.document, "");
    for (const char* node : {"Root/center", "Root/center/Hip", "Root/center/Spine_01", "Root/center/Spine_01/Spine_02",
                             "Root/center/Spine_01/Spine_02/Head"})
        EXPECT_EQ(nodes.count(node), 1u) << node;
    const rapidjson::Value& body = (*model.document)["children"][0];
    EXPECT_EQ(std::string(body["name"].GetString()), "mdl");
    const rapidjson::Value& skin = body["components"][0];
    EXPECT_EQ(std::string(skin["class"].GetString()), "SkinnedMeshRenderer");
    EXPECT_EQ(std::string(skin["fields"]["m_Materials"][0]["asset"].GetString()),
              "material:Figure_ch10001_base_00_mdl");
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* path :
         {"default/prefabs/questbattle/ui/questresultviewsui", "default/prefabs/questbattle/ui/questmission",
          "default/prefabs/questbattle/result/presentitems", "default/prefabs/popupscenes/questbattlecontinue",
          "default/prefabs/popupscenes/questbattlepause"})
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
}

// The built-in prefabs the quest, team and co-op battles load by path: the damage numbers' patterns (every colour
// and action pattern, each colour starting where its gradient says), the four quest cut-ins (an animator whose clip
// reports the end to the cut-in), the target guide, the bullet carrier, the present boxes, the coin trail, the
// barricade's wall and the soul pieces' absorb bursts; and the downloaded bound items carry the parts the bound item
// moves.
TEST_F(EngineObjectsTest, TheBattlesBuiltInPrefabsAreThereAndWired) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    std::vector<std::string> paths{"questbattle/ui/damageuipatterns", "effects/game/common/battle/gv targetcursol",
                                   "bullets/bulletbaseobj", "effects/game/common/battle/fx_itm/fx_itm_001",
                                   "effects/game/common/battle/fx_map/fx_map_002"};
    for (const char* n : {"001", "002", "003", "004"}) paths.push_back(std::string("questbattle/cutin/ui_qua_") + n);
    for (const char* box : {"gold", "silver", "bronze", "white"})
        paths.push_back(std::string("effects/game/common/battle/dropitem/itembox") + box);
    for (int n = 19; n <= 23; ++n) paths.push_back("effects/game/common/battle/fx_itm/fx_itm_0" + std::to_string(n));
    for (const std::string& path : paths)
        EXPECT_NE(mainData.find("default/prefabs/" + path), std::string::npos) << path;
    // The battle's banks hold what a hit, a status and an enemy play: hits by effect type with their heavy form,
    // the looping statuses with their stops, the enemies' appearance.
    auto bankEvents = [&](const char* bank) {
        std::string file;
        soundengine::SoundBankData data;
        std::string why;
        EXPECT_TRUE(ReadWholeFile(options.bundle + "/Data/Raw/Audio/" + bank + ".bnk", file)) << bank;
        EXPECT_EQ(soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &data, &why),
                  soundengine::BankReadStatus::Ok)
            << bank << ": " << why;
        std::set<std::string> names;
        for (const auto& event : data.events) names.insert(event.name);
        return names;
    };
    const std::set<std::string> actionSounds = bankEvents("SE_ACT");
    for (const char* kind : {"PUNCH", "SWORD", "BOW", "ZELT"})
        for (const char* size : {"", "_BIG"})
            EXPECT_EQ(actionSounds.count(std::string("Play_SE_DMG_EFF_") + kind + size), 1u) << kind << size;
    for (const char* status : {"POISON", "PARALYSIS", "BURN", "CONFUSION", "SLOW_DOWN"})
        for (const char* verb : {"Play", "Stop"})
            EXPECT_EQ(actionSounds.count(std::string(verb) + "_SE_CONDITION_" + status), 1u) << verb << status;
    const std::set<std::string> enemies = bankEvents("_ZK_COMMON");
    for (const char* model : {"ZK_0001", "ZK_0009", "ZK_0010", "BS_0001"})
        EXPECT_EQ(enemies.count(std::string("Play_SE_") + model + "_SPAWN"), 1u) << model;

    SetBaseFolder(options.bundle + "/Data");
    CreatePathNamePersistentManager(2);
    const std::set<std::string> wanted{"DamageUIPatterns", "UI_QUA_001",    "UI_QUA_002", "UI_QUA_004",
                                       "GV TargetCursol",  "BulletBaseObj", "ItemBoxGold"};
    std::map<std::string, Morva::GameObject*> roots;
    for (int32_t pathID = 1; pathID < 12000; ++pathID) {
        auto* go = dynamic_object_cast<Morva::GameObject>(
            ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID)));
        if (go != nullptr && wanted.count(go->GetName()) != 0 && go->GetTransform()->GetParent() == nullptr)
            roots[go->GetName()] = go;
    }
    ASSERT_EQ(roots.size(), wanted.size());
    auto script = [](Morva::GameObject* go, const char* name) -> Morva::MonoBehaviour* {
        for (int i = 0; i < go->GetComponentCount(); ++i) {
            auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(go->GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetClass() != nullptr && behaviour->GetClass()->GetName() == name)
                return behaviour;
        }
        return nullptr;
    };
    auto field = [](System::Object* instance, const char* name) -> System::Object* {
        const managed::Field* f = instance->GetClass()->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? *reinterpret_cast<System::Object**>(reinterpret_cast<char*>(instance) + f->GetOffset()) : nullptr;
    };
    auto element = [](System::Object* array, int32_t i) {
        return static_cast<System::Object**>(reinterpret_cast<managed::ArrayBase*>(array)->Data())[i];
    };

    Morva::MonoBehaviour* patterns = script(roots.at("DamageUIPatterns"), "DamageUIPatterns");
    ASSERT_NE(patterns, nullptr);
    System::Object* colours = field(patterns->GetInstance(), "colPatterns");
    System::Object* actions = field(patterns->GetInstance(), "actPatterns");
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(reinterpret_cast<managed::ArrayBase*>(colours)->Length(), 15);
    ASSERT_EQ(reinterpret_cast<managed::ArrayBase*>(actions)->Length(), 8);
    EXPECT_NE(field(patterns->GetInstance(), "alphaPattern"), nullptr);
    // A pattern's colour at the start of a number's life (its gradient at 0), by ColorType.
    auto startColour = [&](int32_t type, const char* which) {
        System::Object* gradient = field(element(colours, type), which);
        EXPECT_NE(gradient, nullptr) << type;
        if (gradient == nullptr) return ColorRGBA32();
        auto* native = reinterpret_cast<Morva::Gradient*>(field(gradient, "m_Ptr"));
        return native != nullptr ? native->Evaluate(0.0f) : ColorRGBA32();
    };
    struct Start {
        int32_t type;
        ColorRGBA32 colour;
    };
    const Start starts[] = {{0, ColorRGBA32(255, 255, 255, 255)},   // Normal
                            {1, ColorRGBA32(255, 140, 26, 255)},    // Advantage
                            {6, ColorRGBA32(255, 64, 64, 255)},     // EnemyNormal
                            {9, ColorRGBA32(89, 153, 255, 255)},    // TeamA_Normal
                            {11, ColorRGBA32(255, 89, 89, 255)},    // TeamB_Normal
                            {14, ColorRGBA32(77, 255, 102, 255)}};  // Healing
    for (const Start& start : starts) {
        const ColorRGBA32 got = startColour(start.type, "mainColor");
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(int((&got.r)[c]), int((&start.colour.r)[c]), 1) << "type " << start.type << " channel " << c;
    }
    for (int32_t type = 0; type < 15; ++type) EXPECT_EQ(startColour(type, "subColor").a, 255) << type;
    for (int32_t type = 0; type < 8; ++type) {
        System::Object* action = element(actions, type);
        ASSERT_NE(action, nullptr) << type;
        EXPECT_NE(field(action, "animSize"), nullptr) << type;
        EXPECT_NE(field(action, "animVertical"), nullptr) << type;
    }

    // A cut-in ends by its clip's event: without it the battle would wait for ever.
    for (const char* cut : {"UI_QUA_001", "UI_QUA_002", "UI_QUA_004"}) {
        Morva::Animator* animator = roots.at(cut)->QueryComponent<Morva::Animator>();
        ASSERT_NE(animator, nullptr) << cut;
        auto* controller = dynamic_cast<AnimatorController*>(animator->GetRuntimeAnimatorController());
        ASSERT_NE(controller, nullptr) << cut;
        ASSERT_EQ(controller->GetAnimationClips().size(), 1u) << cut;
        auto* play = dynamic_object_cast<Morva::AnimationClip>(
            ResolveObjectReference(controller->GetAnimationClips()[0].instanceID));
        ASSERT_NE(play, nullptr) << cut;
        ASSERT_EQ(play->GetEvents().size(), 1u) << cut;
        EXPECT_EQ(play->GetEvents()[0].functionName, "Finished") << cut;
        EXPECT_LT(play->GetEvents()[0].time, play->GetLength()) << cut;
        // The animator plays no legacy clip: its event would never come and the cut-in would stay on the HUD.
        EXPECT_NE(play->GetAnimationType(), Morva::AnimationClip::kLegacy) << cut;
    }
    // The boss cut-in frames the boss at its point (without it the cut-in ends at once and stays).
    bool bossPoint = false;
    Morva::Transform* boss = roots.at("UI_QUA_002")->GetTransform();
    for (int i = 0; i < boss->GetChildCount(); ++i)
        bossPoint = bossPoint || std::string(boss->GetChild(i)->GetGameObjectPtr()->GetName()) == "boss_point_01";
    EXPECT_TRUE(bossPoint);
    Morva::MonoBehaviour* guide = script(roots.at("GV TargetCursol"), "PlayerTargetGuideController");
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(field(guide->GetInstance(), "arrow"), nullptr);
    EXPECT_NE(field(guide->GetInstance(), "circle"), nullptr);
    EXPECT_NE(script(roots.at("BulletBaseObj"), "BulletControl"), nullptr);
    for (const auto& [name, root] : roots) DestroyGameObjectHierarchy(*root);
    DestroyPersistentManager();

    // The downloaded bound items: a body that bounces, the sphere it lands on, the bound item, the flight's trail;
    // the coin also has its own model (the carrier takes a soul piece's or box's).
    for (const char* prefab : {"BattleBoundCoin", "BattleBoundCarrier", "BattleBall"}) {
        SCOPED_TRACE(prefab);
        Description d;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/" + prefab + ".json",
                                        "prefabs", d, error))
            << error;
        std::set<std::string> parts;
        ForEachComponent(*d.document, [&](const rapidjson::Value& c, const rapidjson::Value&, const std::string&) {
            parts.insert(c.HasMember("class") ? c["class"].GetString() : c["script"].GetString());
        });
        const bool ball = std::string(prefab) == "BattleBall";
        for (const char* part : {"Rigidbody", "SphereCollider", "TrailRenderer"})
            EXPECT_EQ(parts.count(part), ball ? 0u : 1u) << part;
        EXPECT_EQ(parts.count("Vantor.Games.QuestBattle.Battle.BoundItem"), ball ? 0u : 1u);
        // The balls carry their BombItem, which the effect manager takes and starts.
        EXPECT_EQ(parts.count("Vantor.Games.QuestBattle.Battle.BombItem"), ball ? 1u : 0u);
        EXPECT_EQ(parts.count("MeshRenderer"), std::string(prefab) == "BattleBoundCoin" ? 1u : 0u);
    }
}

// The quest party's characters play their attacks by themselves under auto play: each attack and heavy attack opens
// the next input only after its hit (a chain started before the hit never hits) and ends its input, and the controller
// runs on "IsRunning" (the battle moves a playable only while its animator is in Run).
TEST_F(EngineObjectsTest, TheQuestPartysMotionsAttackAndRun) {
    // Every playable's setting (the league's rivals wear the party's clips, and a clip carries one setting's events).
    int attacks = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings")) {
        const std::string name = file.path().filename().string();
        if (name.rfind("ch", 0) != 0) continue;
        SCOPED_TRACE(name);
        std::string setting;
        ASSERT_TRUE(ReadWholeFile(file.path().string(), setting));
        std::istringstream lines(setting);
        std::string state;
        std::map<std::string, std::map<std::string, float>> events;  // state -> function -> time
        for (std::string line; std::getline(lines, line);) {
            if (std::count(line.begin(), line.end(), ',') == 2) {
                state = line.substr(0, line.find(','));
                continue;
            }
            const size_t comma = line.find(',');
            if (state.empty() || comma == std::string::npos) continue;
            events[state][line.substr(0, comma)] = std::stof(line.substr(comma + 1));
        }
        for (const char* attack : {"Attack1", "Attack2", "Attack3", "Sp1"}) {
            SCOPED_TRACE(attack);
            if (!events.count(attack)) continue;
            ++attacks;
            auto& e = events[attack];
            ASSERT_TRUE(e.count("OnFinishedHitJudge"));
            ASSERT_TRUE(e.count("OnStartedInput"));
            ASSERT_TRUE(e.count("OnFinishedInput"));
            EXPECT_GE(e["OnStartedInput"], e["OnFinishedHitJudge"]);
            EXPECT_GT(e["OnFinishedInput"], e["OnStartedInput"]);
        }
    }
    EXPECT_GE(attacks, 4 * 14);
    std::vector<Morva::AnimationClip*> clips;
    for (const SampleData::SampleCharacterState& s : SampleData::SampleCharacterStates())
        clips.push_back(SampleData::MakeSampleBattleStateClip(s.clip, s.state));
    AnimatorController* controller = SampleData::MakeSampleCharacterController("ch10001_base_00_ctrl", clips);
    const kinetra::ControllerConstant* constant = controller->GetAsset();
    ASSERT_NE(constant, nullptr);
    ASSERT_EQ(constant->m_Values->m_Count, 1u);
    const kinetra::ValueConstant& running = constant->m_Values->m_ValueArray[0];
    EXPECT_EQ(running.m_Type, uint32_t(kinetra::kBoolType));
    const kinetra::StateMachineConstant* machine = constant->m_StateMachineArray[0].Get();
    auto stateIndex = [](const char* wanted) {
        const auto& states = SampleData::SampleCharacterStates();
        for (size_t i = 0; i < states.size(); ++i)
            if (std::string(states[i].state) == wanted) return uint32_t(i);
        return uint32_t(~0u);
    };
    // Idle to Run while the parameter is set (mode 1), back while it is not (mode 2).
    const std::pair<const char*, const char*> changes[] = {{"Idle", "Run"}, {"Run", "Idle"}};
    for (const auto& [from, to] : changes) {
        SCOPED_TRACE(from);
        const kinetra::StateConstant* s = machine->m_StateConstantArray[stateIndex(from)].Get();
        bool found = false;
        for (uint32_t t = 0; t < s->m_TransitionConstantCount; ++t) {
            const kinetra::TransitionConstant* transition = s->m_TransitionConstantArray[t].Get();
            if (transition->m_DestinationState != stateIndex(to) || transition->m_ConditionConstantCount != 1) continue;
            const kinetra::ConditionConstant* condition = transition->m_ConditionConstantArray[0].Get();
            EXPECT_EQ(condition->m_ConditionMode, std::string(from) == "Idle" ? 1u : 2u);
            EXPECT_EQ(condition->m_EventID, running.m_ID);
            found = true;
        }
        EXPECT_TRUE(found) << from << " -> " << to;
    }
    // A dash and a hit's flinch go back to Idle at their clip's end (mode 5): a looping dash held the player's
    // character in place for the rest of the tutorial's battle.
    for (const char* once : {"Dash", "Damage"}) {
        SCOPED_TRACE(once);
        const kinetra::StateConstant* s = machine->m_StateConstantArray[stateIndex(once)].Get();
        ASSERT_GE(s->m_TransitionConstantCount, 1u);
        const kinetra::TransitionConstant* back = s->m_TransitionConstantArray[0].Get();
        EXPECT_EQ(back->m_DestinationState, stateIndex("Idle"));
        ASSERT_EQ(back->m_ConditionConstantCount, 1u);
        EXPECT_EQ(back->m_ConditionConstantArray[0].Get()->m_ConditionMode, 5u);
    }
}

// The quest's enemies and bosses strike: every state their settings name plays an animator clip (a legacy clip under
// an animator fires none of the hit windows the battle adds to it, and no enemy ever hurt the party), each hit
// window opens within its attack's one play, and an attack's readiness and a getting-up go back to Idle at their end
// (the enemy strikes only once its ready motion has left the state, a looping one held every enemy at the ready; a
// knocked-down enemy fights on once back in Idle).
TEST_F(EngineObjectsTest, TheQuestEnemiesAttacksOpenTheirHitWindows) {
    int models = 0, windows = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings")) {
        const std::string name = file.path().filename().string();
        if (name.rfind("ZK_", 0) != 0 && name.rfind("BS_", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++models;
        std::string setting;
        ASSERT_TRUE(ReadWholeFile(file.path().string(), setting));
        std::istringstream lines(setting);
        std::vector<std::string> states, clipNames;
        std::map<std::string, float> opens;  // state -> the hit window's start
        for (std::string line; std::getline(lines, line);) {
            if (std::count(line.begin(), line.end(), ',') == 2) {
                states.push_back(line.substr(0, line.find(',')));
                const size_t a = line.find(',');
                clipNames.push_back(line.substr(a + 1, line.find(',', a + 1) - a - 1));
                continue;
            }
            if (!states.empty() && line.rfind("OnStartedHitJudge,", 0) == 0)
                opens[states.back()] = std::stof(line.substr(line.find(',') + 1));
        }
        std::vector<Morva::AnimationClip*> clips;
        AnimatorController* controller = SampleData::MakeSampleBattleModelController("ctrl", states, clipNames, clips);
        ASSERT_EQ(clips.size(), states.size());
        for (size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE(states[i]);
            EXPECT_NE(clips[i]->GetAnimationType(), int(Morva::AnimationClip::kLegacy));
            ASSERT_NE(clips[i]->GetMuscleClip(), nullptr);
            if (!opens.count(states[i])) continue;
            ++windows;
            EXPECT_FALSE(clips[i]->GetMuscleClip()->m_LoopTime);
            EXPECT_LT(opens[states[i]], clips[i]->GetMuscleClip()->m_StopTime);
        }
        const kinetra::ControllerConstant* constant = controller->GetAsset();
        ASSERT_NE(constant, nullptr);
        const kinetra::StateMachineConstant* machine = constant->m_StateMachineArray[0].Get();
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].find("Ready") == std::string::npos && states[i] != "StandUp") continue;
            SCOPED_TRACE(states[i]);
            const kinetra::StateConstant* s = machine->m_StateConstantArray[uint32_t(i)].Get();
            ASSERT_GE(s->m_TransitionConstantCount, 1u);
            const kinetra::TransitionConstant* back = s->m_TransitionConstantArray[0].Get();
            EXPECT_EQ(back->m_DestinationState, 0u) << "Idle";
            ASSERT_EQ(back->m_ConditionConstantCount, 1u);
            EXPECT_EQ(back->m_ConditionConstantArray[0].Get()->m_ConditionMode, 5u);
        }
    }
    EXPECT_EQ(models, 4);
    EXPECT_GE(windows, 4 * 3);
}

// The battle's figures: one for every model a motion setting or a bundle names, standing on the ground, in parts on
// the seven bones the clips move (not one box), closed with their faces outward (a positive signed volume: nothing
// inside-out), a character's face on the front of its head only; every figure's texture unlike every other's, each
// enemy kind's build unlike the characters' and the other kinds', the boss half again as tall as any other; and the
// clips pose those bones, each state its own way.
TEST_F(EngineObjectsTest, TheFiguresDifferByKindAndCarryTheBonesTheBattleMoves) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    std::map<std::string, const SampleFigure*> byModel;
    for (const SampleFigure& f : figures) byModel[f.model] = &f;
    for (const TextDescription& t : set.texts) {
        if (t.name.rfind("_Settings/", 0) != 0) continue;
        const std::string first = t.text.substr(0, t.text.find('\n'));
        const std::string model = first.substr(first.rfind('/') + 1);
        if (model == "ch10001ex_base_00_mdl") continue;  // Ren's EX form wears Ren's figure
        EXPECT_EQ(byModel.count(model), 1u) << t.name << " names " << model;
    }
    int bundled = 0;
    for (const Description& b : set.bundles)
        for (const rapidjson::Value& entry : b.Root()["assets"].GetArray()) {
            const std::string name = entry["name"].GetString();
            if (!entry.HasMember("prefab") || name.size() < 4 || name.compare(name.size() - 4, 4, "_mdl") != 0 ||
                (name.rfind("Prefabs/Chara/", 0) != 0 && name.rfind("Prefabs/Enemy/", 0) != 0 &&
                 name.rfind("Prefabs/Boss/", 0) != 0))
                continue;
            ++bundled;
            EXPECT_EQ(byModel.count(entry["prefab"].GetString()), 1u) << name;
        }
    EXPECT_EQ(bundled, 27);  // 22 characters, Ren's EX form, 3 enemy kinds and the boss

    float boss = 0, tallestOther = 0;
    // A build: how many vertices each bone carries.
    auto build = [](const SampleFigure& f) {
        std::vector<size_t> counts(SampleFigureBonePaths().size());
        for (const SampleFigureVertex& v : f.vertices) ++counts.at(size_t(v.bone));
        return counts;
    };
    std::set<std::vector<size_t>> characterBuilds;
    for (const SampleFigure& f : figures)
        if (f.kind == "character") characterBuilds.insert(build(f));
    // Each weapon the characters carry is its own shape in the right hand: bows, staves, swords and bare fists.
    const auto rightArm =
        std::find_if(SampleFigureBonePaths().begin(), SampleFigureBonePaths().end(),
                     [](const std::string& p) { return p.size() > 5 && p.substr(p.size() - 5) == "Arm_R"; });
    ASSERT_NE(rightArm, SampleFigureBonePaths().end());
    std::map<std::string, std::set<size_t>> armsOfWeapon;
    for (const SampleFigure& f : figures)
        if (f.kind == "character" && f.model != "ch10001ex_base_00_mdl") {
            const Description* d = set.Find(set.figures, f.model);
            ASSERT_NE(d, nullptr) << f.model;
            armsOfWeapon[d->Root()["weapon"].GetString()].insert(
                build(f).at(size_t(rightArm - SampleFigureBonePaths().begin())));
        }
    std::set<size_t> armShapes;
    for (const auto& [weapon, arms] : armsOfWeapon) {
        EXPECT_EQ(arms.size(), 1u) << weapon;
        armShapes.insert(arms.begin(), arms.end());
    }
    EXPECT_EQ(armsOfWeapon.size(), 4u);
    EXPECT_EQ(armShapes.size(), armsOfWeapon.size()) << "two weapons drawn alike";
    for (const SampleFigure& f : figures) {
        SCOPED_TRACE(f.model);
        std::set<std::string> nodes;
        std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& o,
                                                                                    const std::string& at) {
            if (!o.HasMember("children")) return;
            for (const rapidjson::Value& child : o["children"].GetArray()) {
                const std::string path = at + (at.empty() ? "" : "/") + child["name"].GetString();
                nodes.insert(path);
                walk(child, path);
            }
        };
        walk(f.prefab.Root(), "");
        for (const char* node : {"Root/center", "Root/center/Hip", "Root/center/Spine_01",
                                 "Root/center/Spine_01/Spine_02", "Root/center/Spine_01/Spine_02/Head"})
            EXPECT_EQ(nodes.count(node), 1u) << node;
        const rapidjson::Value& skin = f.prefab.Root()["children"][0]["components"][0];
        ASSERT_EQ(std::string(skin["class"].GetString()), "SkinnedMeshRenderer");
        const rapidjson::Value& bones = skin["fields"]["m_Bones"];
        ASSERT_EQ(bones.Size(), SampleFigureBonePaths().size());
        for (size_t b = 0; b < SampleFigureBonePaths().size(); ++b) {
            EXPECT_EQ(nodes.count(SampleFigureBonePaths()[b]), 1u) << SampleFigureBonePaths()[b];
            EXPECT_EQ(std::string(bones[rapidjson::SizeType(b)]["ref"].GetString()),
                      f.model + "/" + SampleFigureBonePaths()[b]);
        }
        std::set<int> used;
        float lowest = 1e9f;
        double volume = 0;
        int front = 0, elsewhere = 0;
        ASSERT_EQ(f.vertices.size() % 3, 0u);
        for (size_t i = 0; i < f.vertices.size(); i += 3) {
            const float* a = f.vertices[i].position;
            const float* b = f.vertices[i + 1].position;
            const float* c = f.vertices[i + 2].position;
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) /
                      6.0;
            for (size_t k = i; k < i + 3; ++k) {
                used.insert(f.vertices[k].bone);
                lowest = std::min(lowest, f.vertices[k].position[1]);
            }
            if (f.vertices[i].uv[0] < 0.5f) (f.vertices[i].normal[2] > 0.2f ? front : elsewhere) += 1;
        }
        EXPECT_EQ(used.size(), SampleFigureBonePaths().size());
        EXPECT_NEAR(lowest, 0.0f, 0.02f) << "its feet on the ground";
        EXPECT_GT(volume, 0.0) << "inside-out";
        EXPECT_EQ(elsewhere, 0) << "face texels off the head's front";
        if (f.kind == "character") {
            EXPECT_GT(front, 20);
            EXPECT_GT(f.height, 1.1f);
            EXPECT_LT(f.height, 1.3f);
        } else {
            EXPECT_EQ(characterBuilds.count(build(f)), 0u) << "an enemy built as a character";
        }
        (f.kind == "boss" ? boss : tallestOther) = std::max(f.kind == "boss" ? boss : tallestOther, f.height);
    }
    EXPECT_GT(boss, 1.5f * tallestOther);
    for (size_t i = 0; i < figures.size(); ++i)
        for (size_t j = i + 1; j < figures.size(); ++j) {
            EXPECT_NE(figures[i].texture.rgba, figures[j].texture.rgba) << figures[i].model << " " << figures[j].model;
            if (figures[i].kind != "character" && figures[j].kind != "character") {
                EXPECT_NE(build(figures[i]), build(figures[j])) << figures[i].model << " " << figures[j].model;
            }
        }
    ASSERT_EQ(byModel.count("ZK_0001_mdl"), 1u);
    ASSERT_EQ(byModel.at("ZK_0001_mdl")->variations.size(), 1u);
    EXPECT_EQ(byModel.at("ZK_0001_mdl")->variations[0].picture, "EnemyZK0001BodyB");
    EXPECT_NE(byModel.at("ZK_0001_mdl")->variations[0].texture.rgba, byModel.at("ZK_0001_mdl")->texture.rgba);

    // The clips: every state binds the pelvis's place and the seven bones' turns; the states' poses differ.
    Morva::AnimationClip* clip = MakeSampleBattleStateClip("attack", "Attack1", kSampleCharacterPelvis);
    std::multiset<std::pair<uint32_t, uint32_t>> bound;
    for (const GenericBinding& b : clip->GetBindingConstant().genericBindings) bound.insert({b.path, b.attribute});
    DestroySingleObject(clip);
    EXPECT_EQ(bound.count({kinetra::HashName("Root/center"), 1u}), 1u);
    EXPECT_EQ(bound.count({kinetra::HashName("mdl/Pelvis"), 1u}), 1u);
    for (const std::string& path : SampleFigureBonePaths())
        EXPECT_EQ(bound.count({kinetra::HashName(path.c_str()), 2u}), 1u) << path;
    const char* const states[] = {"Idle",    "Run",     "Dash", "Damage", "Dead",  "Clear",        "Attack1",
                                  "Attack2", "Attack3", "Sp1",  "Skill",  "Guard", "Attack1Ready", "StandUp"};
    auto apart = [](const SampleFigurePose& a, const SampleFigurePose& b) {
        float d = std::fabs(a.down - b.down) * 90.0f;
        for (int bone = 0; bone < 7; ++bone)
            for (int axis = 0; axis < 3; ++axis) d += std::fabs(a.euler[bone][axis] - b.euler[bone][axis]);
        return d;
    };
    for (const char* a : states)
        for (const char* b : states) {
            if (std::string(a) >= b) continue;
            float most = 0;
            for (const float t : {0.0f, 0.1f, 0.2f, 0.3f, 0.5f, 0.8f})
                most = std::max(most, apart(SampleFigurePoseAt(a, t), SampleFigurePoseAt(b, t)));
            EXPECT_GT(most, 20.0f) << a << " and " << b << " move alike";
        }
    EXPECT_FLOAT_EQ(SampleFigurePoseAt("Dead", 1.0f).down, 1.0f);
    EXPECT_FLOAT_EQ(SampleFigurePoseAt("StandUp", 1.0f).down, 0.0f);
}

// A cleared block goes on when the controlled character leaves the screen at the edge its end marker lies beyond: at
// the bottom (below 0.05 of the viewport) or at the top (above 0.9), so the follow camera must stop before that edge
// of the ground: each map's camera range keeps the look-at point far enough inside that the party, standing at the
// wall where its end marker leads, is off that side of the screen, at the map camera's distance and at the near one
// the zoom option chooses. (A range as deep as the 60 x 40 ground kept the character mid-screen at the wall and the
// quest never reached its next block.)
TEST_F(EngineObjectsTest, TheQuestCameraStopsSoACharacterAtTheWallWhereItsBlockEndsLeavesTheScreen) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    auto table = [&](const std::string& name) -> const MasterTable* {
        for (const MasterTable& t : tables)
            if (t.name == name) return &t;
        return nullptr;
    };
    auto column = [](const MasterTable& t, const std::string& name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        ADD_FAILURE() << t.name << " has no " << name;
        return size_t{0};
    };
    auto row = [](const MasterTable& t,
                  const std::optional<std::string>& id) -> const std::vector<std::optional<std::string>>* {
        if (!id) return nullptr;
        for (const auto& r : t.rows)
            if (r[0] == id) return &r;
        return nullptr;
    };
    const MasterTable *events = table("m_quest_block_event"), *blocks = table("m_quest_block"),
                      *maps = table("m_map_model"), *cameras = table("m_map_camera");
    ASSERT_TRUE(events && blocks && maps && cameras);

    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("QuestCamera");
    auto* camera = static_cast<Morva::Camera*>(AddComponentByName(*go, "Camera", &error));
    ASSERT_NE(camera, nullptr) << error;
    constexpr float kHalfWidth = 30, kHalfDepth = 20, kCharacterRadius = 0.5f, kNearLength = 10, kBottomMargin = 0.05f,
                    kTopMargin = 0.1f;
    int checked = 0;
    for (const auto& e : events->rows) {
        const std::optional<std::string>& location = e[column(*events, "event1_location")];
        if (!location || location->empty()) continue;  // a boss block has no end
        const auto* block = row(*blocks, e[0]);
        ASSERT_NE(block, nullptr) << *e[0];
        const auto* map = row(*maps, (*block)[column(*blocks, "model_id")]);
        ASSERT_NE(map, nullptr) << *e[0];
        SCOPED_TRACE("block " + *e[0] + " map " + *(*map)[0]);
        auto number = [&](const std::string& name) { return std::stof(*(*map)[column(*maps, name)]) / 100; };
        float width = number("camera_range_width"), height = number("camera_range_height");
        float offsetX = number("camera_range_offset_x"), offsetZ = number("camera_range_offset_y");
        if (width == 0) width = 60, height = 40, offsetX = 0, offsetZ = 0;  // the default range
        float angle = 40, length = 13, fov = 40;                            // the follow camera's defaults
        if (const auto* cam = row(*cameras, (*map)[column(*maps, "m_map_camera_id")])) {
            angle = std::stof(*(*cam)[column(*cameras, "elevation_angle")]);
            length = std::stof(*(*cam)[column(*cameras, "elevation_length")]);
            fov = std::stof(*(*cam)[column(*cameras, "field_of_view")]);
        }
        // Where the party stops: the end marker, 20 behind the event, held inside the walls.
        const size_t a = location->find('&'), b = location->find('&', a + 1);
        ASSERT_NE(b, std::string::npos);
        const float turn = std::stof(location->substr(b + 1)) * 3.14159265f / 180;
        const float markerX = std::stof(location->substr(0, a)) / 100 - std::sin(turn) * 20;
        const float markerZ = std::stof(location->substr(a + 1, b - a - 1)) / 100 - std::cos(turn) * 20;
        const bool atBottom = markerZ > kHalfDepth;
        ASSERT_TRUE(atBottom || markerZ < -kHalfDepth) << "the sample blocks end at the bottom or the top edge";
        const Vector3f stand(std::clamp(markerX, -kHalfWidth + kCharacterRadius, kHalfWidth - kCharacterRadius), 0,
                             atBottom ? kHalfDepth - kCharacterRadius : -kHalfDepth + kCharacterRadius);
        // The players' manager points the camera 0.3 above the party's feet.
        const Vector3f lookAt(std::clamp(stand.x, offsetX - width / 2, offsetX + width / 2), 0.3f,
                              std::clamp(stand.z, offsetZ - height / 2, offsetZ + height / 2));
        for (float distance : {length, kNearLength}) {
            const float elevation = angle * 3.14159265f / 180;
            const Vector3f body = lookAt + Vector3f(0, std::sin(elevation), std::cos(elevation)) * distance;
            Quaternionf facing;
            ASSERT_TRUE(LookRotationToQuaternion(lookAt - body, Vector3f(0, 1, 0), &facing));
            go->GetTransform()->SetPosition(body);
            go->GetTransform()->SetRotation(facing);
            camera->SetFieldOfView(fov);
            const Vector3f viewport = camera->WorldToViewportPoint(stand);
            if (atBottom)
                EXPECT_LE(viewport.y, kBottomMargin) << "distance " << distance << " look-at z " << lookAt.z;
            else
                EXPECT_GE(viewport.y, 1 - kTopMargin) << "distance " << distance << " look-at z " << lookAt.z;
        }
        ++checked;
    }
    EXPECT_GE(checked, 1);
    DestroyGameObjectHierarchy(*go);
}

}  // namespace
