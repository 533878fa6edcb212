// The menus' levels wired: each screen's views refer to objects of their level, buttons call their views by name
// and the pictures the screens show are published.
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

// The friend screen is a level of its own: the sample is made with it (each reference its view and scene name
// resolves), they name every widget and asset they use, the tab bar has a button and a container per tab, and
// the standing pictures of its empty states are on the asset host.
TEST_F(EngineObjectsTest, TheFriendLevelIsWiredAndItsPicturesArePublished) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    for (const char* stand : {"0116", "0117"})
        EXPECT_TRUE(RawImagePublished(options, std::string("Characters/") + stand + "/stand.pb")) << stand;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    EXPECT_NE(mainData.find("Assets/Scenes/Friend.scene"), std::string::npos);

    Description level;
    ASSERT_TRUE(
        ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/Friend.json", "levels", level, error))
        << error;
    const rapidjson::Value* uiRoot = NamedIn((*level.document)["objects"], "UI Root");
    const rapidjson::Value* screen = ChildAt(uiRoot, {"Friend"});
    ASSERT_NE(screen, nullptr);
    // The menu header leads back and to the other menu (the account-linking index popup among its pages).
    bool header = false;
    for (const rapidjson::Value& o : (*uiRoot)["children"].GetArray())
        header = header || (o.HasMember("prefab") && std::string(o["prefab"].GetString()) == "MenuHeader");
    EXPECT_TRUE(header);
    auto fieldsOf = [](const rapidjson::Value& o, const std::string& script) -> const rapidjson::Value* {
        for (const rapidjson::Value& c : o["components"].GetArray())
            if (c.HasMember("script") && c["script"].GetString() == script && c.HasMember("fields"))
                return &c["fields"];
        return nullptr;
    };
    const std::pair<const char*, std::vector<const char*>> scripts[] = {
        {"Vantor.Menus.Friend.FriendView",
         {"containerFriend",
          "containerSNS",
          "containerDemand",
          "gridFriend",
          "gridSNS",
          "gridDemand",
          "gridSearch",
          "scrollFriend",
          "scrollSNS",
          "scrollDemand",
          "scrollSearch",
          "friendCount",
          "noFriendsMessage",
          "snsInviteMessage",
          "noSnsFriendMessage",
          "noDemandMessage",
          "noSearchMessage",
          "noFriendsObj",
          "noSnsFriendObj",
          "noDemandObj",
          "demandDeleteButton",
          "userIdLabel",
          "sortLabel",
          "searchParam",
          "characterFileterSource",
          "isNewBadge",
          "isNewDemandCount",
          "tab"}},
        {"Vantor.Menus.Friend.FriendScene",
         {"friendView", "noFriendsImage", "noFriendsShadowImage", "snsInviteImage", "snsInviteShadowImage",
          "noSnsFriendImage", "noSnsFriendShadowImage", "noDemandImage", "noDemandShadwoImage"}},
    };
    for (const auto& [script, references] : scripts) {
        SCOPED_TRACE(script);
        const rapidjson::Value* fields = fieldsOf(*screen, script);
        ASSERT_NE(fields, nullptr);
        for (const char* name : references) {
            const bool set =
                fields->HasMember(name) && ((*fields)[name].HasMember("ref") || (*fields)[name].HasMember("asset"));
            EXPECT_TRUE(set) << name;
        }
    }
    // The tab bar finds its buttons and containers by name; the social-network tab holds its invite button.
    const rapidjson::Value* tabs = ChildAt(screen, {"Tabs"});
    ASSERT_NE(tabs, nullptr);
    EXPECT_NE(fieldsOf(*tabs, "Vantor.Common.UI.TabController"), nullptr);
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        const std::string button = "TabBtn_" + std::to_string(tab), container = "Container_" + std::to_string(tab);
        const rapidjson::Value* b = ChildAt(tabs, {"TabBtnContainer", button.c_str()});
        ASSERT_NE(b, nullptr);
        EXPECT_NE(fieldsOf(*b, "Vantor.Common.ButtonController"), nullptr);
        EXPECT_NE(ChildAt(tabs, {container.c_str()}), nullptr);
    }
    EXPECT_EQ(ChildAt(tabs, {"TabBtnContainer", "TabBtn_4"}), nullptr);
    EXPECT_NE(ChildAt(tabs, {"Container_1", "InviteButton"}), nullptr);

    // The search field's change reaches the view's filter: the view refers to the field and the field back to the
    // view, a circle the player's loading thread reads once.
    const rapidjson::Value* input = ChildAt(tabs, {"Container_3", "Input"});
    ASSERT_NE(input, nullptr);
    const rapidjson::Value* inputFields = fieldsOf(*input, "UIInput");
    ASSERT_NE(inputFields, nullptr);
    ASSERT_TRUE(inputFields->HasMember("onChange"));
    const rapidjson::Value& onChange = (*inputFields)["onChange"][0];
    EXPECT_EQ(std::string(onChange["mTarget"]["ref"].GetString()), "UI Root/Friend");
    EXPECT_EQ(std::string(onChange["mMethodName"].GetString()), "OnInputChange");
}

// The menu figures face +z and come to rest at rotation zero: the cameras that show them look along -z, so a
// player sees their faces, and on the home page the leader's stand (the ellipse's front) is the nearest. The growth
// board's figure keeps its world rotation (it showed its back to a camera on -z); it stands right of the board, in
// a light shining onto its front.
TEST_F(EngineObjectsTest, TheMenuFiguresCamerasLookAtTheirFaces) {
    const struct {
        const char* level;
        const char* camera;
        bool underUIRoot;
    } cases[] = {{"MyPage", "Camera3D", false},
                 {"CharacterDetail", "CharacterCamera", true},
                 {"OtherMenuStatus", "Camera3D", false},
                 {"SoulTree", "Camera3D", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ScreenLevel level;
        std::string error;
        ASSERT_TRUE(level.Read(c.level, error)) << error;
        const rapidjson::Value* camera = c.underUIRoot ? level.At(c.camera) : level.Top(c.camera);
        ASSERT_NE(camera, nullptr);
        float euler[3] = {0, 0, 0};
        float position[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (camera->HasMember("rotation")) euler[i] = (*camera)["rotation"][i].GetFloat();
            if (camera->HasMember("position")) position[i] = (*camera)["position"][i].GetFloat();
        }
        const float pitch = euler[0] * 3.14159265f / 180.0f;
        const float yaw = euler[1] * 3.14159265f / 180.0f;
        EXPECT_LT(std::cos(yaw) * std::cos(pitch), -0.9f) << "the camera's forward along -z";
        if (std::string(c.level) == "SoulTree") {
            const rapidjson::Value* container = level.Top("Characters");
            const rapidjson::Value* light = level.Top("CharacterLight");
            ASSERT_NE(container, nullptr);
            ASSERT_NE(light, nullptr);
            // The camera's right is (cos yaw, 0, -sin yaw); at 960x640 the view moves the camera to x 0.39.
            const float sideways = ((*container)["position"][0].GetFloat() - 0.39f) * std::cos(yaw) -
                                   ((*container)["position"][2].GetFloat() - position[2]) * std::sin(yaw);
            EXPECT_GT(sideways, 1.0f) << "the figure right of the board";
            const float lightPitch = (*light)["rotation"][0].GetFloat() * 3.14159265f / 180.0f;
            const float lightYaw = (*light)["rotation"][1].GetFloat() * 3.14159265f / 180.0f;
            EXPECT_LT(std::cos(lightYaw) * std::cos(lightPitch), -0.5f) << "the light onto the figure's front";
        }
        if (std::string(c.level) != "MyPage") continue;
        // The stands at 3:2 (radius factor 1.4): the leader's at (0, -0.1, -0.7), the others' at z -1.9.
        auto distance = [&](float x, float z) {
            return std::hypot(x - position[0], -0.1f - position[1], z - position[2]);
        };
        EXPECT_LT(distance(0.0f, -0.7f), distance(-0.866f * 1.4f, -1.9f));
        EXPECT_LT(distance(0.0f, -0.7f), distance(0.866f * 1.4f, -1.9f));
    }
}

// The menu figures a level shows outside its UI root are drawn and lit: the status page's main team stands in a
// container of the level's own (under the UI root it stood at the root's scale, in no camera's layers), before a
// camera that draws the menu models' layer ("Playable", 22) under the UI; the stage select's leader and the growth
// board's character, in the battle figures' shader, which takes its light from the level, have a light of the
// level's (they stood nearly black).
TEST_F(EngineObjectsTest, TheMenusFiguresStandBeforeACameraAndInLight) {
    auto cameraOf = [](const rapidjson::Value* object) -> const rapidjson::Value* {
        if (object == nullptr || !object->HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    ScreenLevel status;
    std::string error;
    ASSERT_TRUE(status.Read("OtherMenuStatus", error)) << error;
    const rapidjson::Value* view =
        ScreenLevel::FieldsOf(*status.Root(), "Vantor.Menus.OtherMenuStatus.OtherMenuStatusView");
    ASSERT_NE(view, nullptr);
    for (const char* field : {"charactersContainer", "camera3d", "cameraUI"})
        ASSERT_TRUE(view->HasMember(field)) << field;
    const std::string container = (*view)["charactersContainer"]["ref"].GetString();
    EXPECT_EQ(container.find("UI Root"), std::string::npos) << container;
    EXPECT_NE(status.Top(container.c_str()), nullptr) << container;
    const rapidjson::Value* figures = cameraOf(status.Top((*view)["camera3d"]["ref"].GetString()));
    const rapidjson::Value* ui = cameraOf(status.At("Camera"));
    ASSERT_NE(figures, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_NE((*figures)["m_CullingMask"]["m_Bits"].GetInt64() & (int64_t(1) << 22), 0);
    EXPECT_LT((*figures)["m_Depth"].GetInt(), (*ui)["m_Depth"].GetInt());

    for (const char* lit : {"QuestStageSelect", "SoulTree"}) {
        ScreenLevel level;
        ASSERT_TRUE(level.Read(lit, error)) << error;
        const rapidjson::Value* light = level.Top("CharacterLight");
        ASSERT_NE(light, nullptr) << lit << ": no light for the figure";
        int lights = 0;
        for (const rapidjson::Value& c : (*light)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Light" &&
                c["fields"]["m_Type"].GetInt() == 1 && c["fields"]["m_Intensity"].GetFloat() > 0.5f)
                ++lights;
        EXPECT_EQ(lights, 1) << lit << ": a directional light";
    }
}

// The main-quest stage select is a level of its own: the sample is made with it, the view, scene, platform, road
// and progress strip name parts of the level, and the buttons reach the view's handlers.
TEST_F(EngineObjectsTest, TheQuestStageSelectLevelIsWired) {
    ScreenLevel level;
    const rapidjson::Value* screen = ReadSceneLevel("QuestStageSelect", level);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.QuestStageSelect.QuestStageSelectView", true), 34);
    // The leader's camera draws only the menu models' layer ("Playable", 22) first, clearing the screen; the UI
    // camera draws the map and the popups over it, clearing depth only (a popup over the map covers the leader).
    auto cameraOf = [](const rapidjson::Value* object) -> const rapidjson::Value* {
        if (object == nullptr) return nullptr;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    const rapidjson::Value* leaderCamera = cameraOf(level.Top("CharacterCamera"));
    const rapidjson::Value* uiCamera = cameraOf(level.At("Camera"));
    ASSERT_NE(leaderCamera, nullptr);
    ASSERT_NE(uiCamera, nullptr);
    EXPECT_EQ((*leaderCamera)["m_CullingMask"]["m_Bits"].GetInt64(), int64_t(1) << 22);
    EXPECT_EQ((*leaderCamera)["m_ClearFlags"].GetInt(), 2) << "a solid colour";
    EXPECT_EQ((*uiCamera)["m_ClearFlags"].GetInt(), 3) << "depth only";
    EXPECT_LT((*leaderCamera)["m_Depth"].GetInt(), (*uiCamera)["m_Depth"].GetInt());
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.QuestStageSelect.QuestStageSelectScene"), 1);
    const rapidjson::Value* platform = level.At("QuestStageSelect/Prefabs/Platform");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*platform, "Vantor.Menus.QuestStageSelect.QuestStageSelectPlatform"), 14);
    const rapidjson::Value* road = level.At("QuestStageSelect/Prefabs/Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*road, "Vantor.Menus.QuestStageSelect.QuestPlatformRoadView"), 5);
    const rapidjson::Value* strip = level.At("QuestStageSelect/ProgressMap");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*strip, "Vantor.Menus.QuestStageSelect.QuestStageProgressMapView"), 8);
    const std::pair<const char*, const char*> buttons[] = {
        {"QuestStageSelect/LeftArrow", "LeftArrowPressed"},
        {"QuestStageSelect/RightArrow", "RightArrowPressed"},
        {"QuestStageSelect/Difficulty", "OnDifficultyChangeToggleButtonClick"},
        {"QuestStageSelect/WorldMap", "OnWorldMapSelectButtonClicked"},
        {"QuestStageSelect/TeamEdit", "OnClickTeamEdit"},
        {"QuestStageSelect/Gacha", "OnClickGacha"},
        {"QuestStageSelect/Events/Event", "OnEventQuestSelectButtonClicked"},
        {"QuestStageSelect/Events/Guerrilla", "OnEventQuestSelectButtonClicked"},
        {"QuestStageSelect/Prefabs/Platform", "OnPlatformClick"},
    };
    for (const auto& [at, handler] : buttons) {
        SCOPED_TRACE(at);
        const rapidjson::Value* object = level.At(at);
        ASSERT_NE(object, nullptr);
        const rapidjson::Value* button = ScreenLevel::FieldsOf(*object, "Vantor.Common.ButtonController");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::string((*button)["clickAction"].GetString()), handler);
        EXPECT_NE(level.At(std::string((*button)["target"]["ref"].GetString()).substr(8)), nullptr);
    }
    // The boss-clear band and flash end by their clip's event, which their finish bridge hears (the band's end
    // opens the next stage; without it the map stayed blocked), and remove themselves.
    for (const char* effect : {"QuestStageSelect/Prefabs/BossClear", "QuestStageSelect/Prefabs/BossClearFlash"}) {
        SCOPED_TRACE(effect);
        const rapidjson::Value* object = level.At(effect);
        ASSERT_NE(object, nullptr);
        std::string clip;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation")
                clip = c["fields"]["m_Animation"]["asset"].GetString();
        EXPECT_EQ(clip.rfind("clip:QuestBossClear", 0), 0u) << clip;
        const rapidjson::Value* bridge = ScreenLevel::FieldsOf(*object, "Vantor.Common.AnimatorFinishedEventBridge");
        ASSERT_NE(bridge, nullptr);
        EXPECT_TRUE((*bridge)["forceDestroy"].GetBool());
    }
    // The world map's unlock finds the blocker by name and switches its collider on: off until then.
    const rapidjson::Value* blocker = level.At("UntargetableObject");
    ASSERT_NE(blocker, nullptr);
    bool colliderOff = false;
    for (const rapidjson::Value& c : (*blocker)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider")
            colliderOff = c["fields"].HasMember("m_Enabled") && !c["fields"]["m_Enabled"].GetBool();
    EXPECT_TRUE(colliderOff);
}

// The world map's card plays its unlock on its own animator, whose one clip ends by calling the card's UnLock:
// without that call the card stays locked and the scene's blocker keeps every tap from the popup. The memory view
// has the animator and the picture renderer it drives (without them the picture never shows).
TEST_F(EngineObjectsTest, TheWorldMapCardsUnlockEndsByCallingUnLock) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    // Both chapters' memory pictures are published (the second shows as its card unlocks).
    for (const char* memory : {"memories_1", "memories_2"})
        EXPECT_TRUE(RawImagePublished(options, std::string("WorldMap/Memories/") + memory + ".pb")) << memory;
    SetBaseFolder(options.bundle + "/Data");
    CreatePathNamePersistentManager(2);
    Morva::GameObject* popup = nullptr;
    for (int32_t pathID = 1; pathID < 12000 && popup == nullptr; ++pathID) {
        auto* go = dynamic_object_cast<Morva::GameObject>(
            ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID)));
        if (go != nullptr && std::string(go->GetName()) == "QuestWorldMapPopup" &&
            go->GetTransform()->GetParent() == nullptr)
            popup = go;
    }
    ASSERT_NE(popup, nullptr);
    auto child = [](Morva::GameObject* parent, const char* name) -> Morva::GameObject* {
        Morva::Transform* t = parent->GetTransform();
        for (int i = 0; i < t->GetChildCount(); ++i)
            if (std::string(t->GetChild(i)->GetGameObjectPtr()->GetName()) == name)
                return t->GetChild(i)->GetGameObjectPtr();
        return nullptr;
    };
    Morva::GameObject* prefabs = child(popup, "Prefabs");
    ASSERT_NE(prefabs, nullptr);
    Morva::GameObject* card = child(prefabs, "Card");
    ASSERT_NE(card, nullptr);
    Morva::Animator* animator = card->QueryComponent<Morva::Animator>();
    ASSERT_NE(animator, nullptr);
    auto* controller = dynamic_cast<AnimatorController*>(animator->GetRuntimeAnimatorController());
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->GetAnimationClips().size(), 1u);
    auto* play = dynamic_object_cast<Morva::AnimationClip>(
        ResolveObjectReference(controller->GetAnimationClips()[0].instanceID));
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->GetEvents().size(), 1u);
    EXPECT_EQ(play->GetEvents()[0].functionName, "UnLock");
    EXPECT_LT(play->GetEvents()[0].time, play->GetLength());

    // The memory picture: an animator with the bools and the trigger the memory view sets, and the picture's quad
    // in its own material drawn one queue above the popup panel's first draw call (its dim background).
    Morva::GameObject* memory = child(popup, "Memory");
    ASSERT_NE(memory, nullptr);
    Morva::Animator* memoryAnimator = memory->QueryComponent<Morva::Animator>();
    ASSERT_NE(memoryAnimator, nullptr);
    auto* memoryController = dynamic_cast<AnimatorController*>(memoryAnimator->GetRuntimeAnimatorController());
    ASSERT_NE(memoryController, nullptr);
    ASSERT_NE(memoryController->GetAsset(), nullptr) << "a consistent constant";
    std::map<std::string, uint32_t> parameters;
    const kinetra::ValueArrayConstant& values = *memoryController->GetAsset()->m_Values;
    for (uint32_t i = 0; i < values.m_Count; ++i)
        parameters[memoryController->StringFromID(values.m_ValueArray[i].m_ID)] = values.m_ValueArray[i].m_Type;
    EXPECT_EQ(parameters,
              (std::map<std::string, uint32_t>{
                  {"Open", kinetra::kBoolType}, {"Select", kinetra::kTriggerType}, {"UnLock", kinetra::kBoolType}}));
    EXPECT_EQ(memoryController->GetAnimationClips().size(), 4u);
    Morva::GameObject* picture = child(memory, "Picture");
    ASSERT_NE(picture, nullptr);
    auto* renderer = picture->QueryComponent<Morva::Renderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    Morva::Material* material = renderer->GetMaterial(0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetCustomRenderQueue(), 3401);
    ASSERT_NE(picture->QueryComponent<Morva::MeshFilter>(), nullptr);
    EXPECT_NE(picture->QueryComponent<Morva::MeshFilter>()->GetSharedMesh(), nullptr);
    DestroyGameObjectHierarchy(*popup);
    DestroyPersistentManager();
}

// The quest preparation is a level of its own: the sample is made with it, its view and scene name parts of the
// level, the buttons reach the view's handlers, and the stage detail and event-quest popups and the list items the
// screens load by path are in the resources.
TEST_F(EngineObjectsTest, TheQuestPreparationLevelAndStageDetailPopupAreWired) {
    ScreenLevel level;
    const rapidjson::Value* screen = ReadSceneLevel("QuestSelectPrepare", level);
    ASSERT_NE(screen, nullptr);
    std::string error;
    EXPECT_EQ(level.ExpectReferencesResolve(*screen,
                                            "Vantor.Menus.QuestStageSelect.Prepare.View.QuestStageSelectPrepareView"),
              18);
    EXPECT_EQ(level.ExpectReferencesResolve(
                  *screen, "Vantor.Scripts.Menus.QuestStageSelect.Prepare.QuestStageSelectPrepareScene"),
              1);
    // Three team tabs whose clicks reach the view's tab handler.
    const rapidjson::Value* tabs = level.At("QuestSelectPrepare/Tabs");
    ASSERT_NE(tabs, nullptr);
    const rapidjson::Value* bar = ScreenLevel::FieldsOf(*tabs, "Vantor.Common.UI.TabController");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string((*bar)["clickTabAction"].GetString()), "OnTabClicked");
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_NE(level.At("QuestSelectPrepare/Tabs/TabBtnContainer/TabBtn_" + std::to_string(tab)), nullptr);
        EXPECT_NE(level.At("QuestSelectPrepare/Tabs/Container_" + std::to_string(tab)), nullptr);
    }
    // The go animation plays its clip once shown, and the clip's event reaches the finish bridge beside it.
    const rapidjson::Value* go = level.At("QuestSelectPrepare/GoAnimation");
    ASSERT_NE(go, nullptr);
    std::string clip;
    for (const rapidjson::Value& c : (*go)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation")
            clip = c["fields"]["m_Animation"]["asset"].GetString();
    EXPECT_EQ(clip, "clip:QuestGoToBattle");
    EXPECT_NE(ScreenLevel::FieldsOf(*go, "Vantor.Common.AnimatorFinishedEventBridge"), nullptr);
    const std::pair<const char*, const char*> buttons[] = {
        {"QuestSelectPrepare/Go", "OnGotoQuestButtonClicked"},
        {"QuestSelectPrepare/TimeBuff/Buy", "OnBuyTimeBuffItemButtonClicked"}};
    for (const auto& [at, handler] : buttons) {
        SCOPED_TRACE(at);
        const rapidjson::Value* object = level.At(at);
        ASSERT_NE(object, nullptr);
        const rapidjson::Value* button = ScreenLevel::FieldsOf(*object, "Vantor.Common.ButtonController");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::string((*button)["clickAction"].GetString()), handler);
        EXPECT_EQ(std::string((*button)["target"]["ref"].GetString()), "UI Root/QuestSelectPrepare");
    }
    // The stage detail's view names its preparation button (the tutorial's arrow and the sample's finger find it
    // there), a button on the object whose click reaches the view's handler.
    Description detail;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/QuestStageDetail.json",
                                    "prefabs", detail, error))
        << error;
    const rapidjson::Value* prepareButton = nullptr;
    for (const rapidjson::Value& child : (*detail.document)["children"].GetArray())
        if (std::string(child["name"].GetString()) == "PrepareButton") prepareButton = &child;
    ASSERT_NE(prepareButton, nullptr);
    const rapidjson::Value* detailView =
        ScreenLevel::FieldsOf(*detail.document, "Vantor.Menus.QuestStageDetail.QuestStageDetailView");
    ASSERT_NE(detailView, nullptr);
    ASSERT_TRUE(detailView->HasMember("questPrepareButton"));
    EXPECT_EQ(std::string((*detailView)["questPrepareButton"]["ref"].GetString()), "QuestStageDetail/PrepareButton");
    EXPECT_EQ(std::string((*detailView)["questPrepareButton"]["component"].GetString()), "UIButton");
    bool hasButton = false;
    for (const rapidjson::Value& c : (*prepareButton)["components"].GetArray())
        hasButton = hasButton || (c.HasMember("script") && std::string(c["script"].GetString()) == "UIButton");
    EXPECT_TRUE(hasButton);
    EXPECT_EQ(
        std::string(
            (*ScreenLevel::FieldsOf(*prepareButton, "Vantor.Common.ButtonController"))["clickAction"].GetString()),
        "QuestPrepareButtonClicked");
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* path :
         {"default/prefabs/popupscenes/queststagedetail", "default/prefabs/menus/queststageselect/prepare/frienditem",
          "default/prefabs/menus/queststageselect/prepare/buffitem", "default/prefabs/popupscenes/eventquestselect",
          "default/prefabs/menus/queststageselect/eventselect/eventquestitem",
          "default/prefabs/menus/queststageselect/eventselect/eventquestdifficultybutton",
          "default/prefabs/menus/queststageselect/eventselect/missionstar"})
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
}

// The mission screen is a level of its own: the sample is made with it, the view and scene name every part they
// use, the tab bar has a button with its badge and a container with its grid per tab, and the buttons reach the
// view's and scene's handlers.
TEST_F(EngineObjectsTest, TheMissionLevelIsWired) {
    ExpectSceneInSample("Mission");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("Mission", error)) << error;
    auto path = [&](const rapidjson::Value* from, const std::string& at) { return level.At(at, from); };
    auto fieldsOf = &ScreenLevel::FieldsOf;
    const rapidjson::Value* screen = level.At("Mission");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.Mission.MissionView"), 20);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.Mission.MissionScene"), 2);
    const rapidjson::Value* tabs = path(screen, "Tabs");
    ASSERT_NE(tabs, nullptr);
    const rapidjson::Value* bar = fieldsOf(*tabs, "Vantor.Common.UI.TabController");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string((*bar)["changeTabAction"].GetString()), "OnChangeTab");
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        const std::string button = "TabBtnContainer/TabBtn_" + std::to_string(tab);
        ASSERT_NE(path(tabs, button), nullptr);
        EXPECT_NE(fieldsOf(*path(tabs, button), "Vantor.Common.ButtonController"), nullptr);
        EXPECT_NE(path(tabs, button + "/Badge/Count"), nullptr);
        EXPECT_NE(path(tabs, "Container_" + std::to_string(tab) + "/Scroll/Grid"), nullptr);
    }
    EXPECT_EQ(path(tabs, "TabBtnContainer/TabBtn_4"), nullptr);
    const std::pair<const char*, const char*> buttons[] = {{"ReceiveAll", "OnClickRewardAll"},
                                                           {"Close", "OnClickClose"}};
    for (const auto& [name, action] : buttons) {
        const rapidjson::Value* b = path(screen, name);
        ASSERT_NE(b, nullptr) << name;
        const rapidjson::Value* fields = fieldsOf(*b, "Vantor.Common.ButtonController");
        ASSERT_NE(fields, nullptr) << name;
        EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), action);
        EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/Mission");
    }
}

// The home page is a level of its own: its scene script sits on the root "Controller" (the entry sequence finds it
// by "/Controller"), every one of its 30 widget fields is set, the ten menu buttons reach the ten handlers, the
// UI root that the theaters it plays find by name is there, and its stage camera is the main camera.
TEST_F(EngineObjectsTest, TheHomeLevelIsWired) {
    ExpectSceneInSample("MyPage");
    Description d;
    std::string error;
    ASSERT_TRUE(
        ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/MyPage.json", "levels", d, error))
        << error;
    const rapidjson::Value* controller = nullptr;
    bool uiRoot = false;
    std::string mainCamera;
    for (const rapidjson::Value& o : (*d.document)["objects"].GetArray()) {
        if (!o.HasMember("name")) continue;
        if (std::string(o["name"].GetString()) == "Controller") controller = &o;
        uiRoot |= std::string(o["name"].GetString()) == "UI Root";
        if (o.HasMember("tag") && std::string(o["tag"].GetString()) == "MainCamera") mainCamera = o["name"].GetString();
    }
    EXPECT_TRUE(uiRoot);
    ASSERT_NE(controller, nullptr);
    const rapidjson::Value* scene = ScreenLevel::FieldsOf(*controller, "Vantor.Menus.MyPage.MyPageScene");
    ASSERT_NE(scene, nullptr);
    // A finger on a character model reaches it through the main camera's ray: without one no model takes a tap.
    EXPECT_EQ(mainCamera, "Camera3D");
    EXPECT_EQ(std::string((*scene)["camera3d"]["ref"].GetString()), mainCamera);
    int refs = 0;
    for (const auto& member : scene->GetObject()) refs += member.value.IsObject() && member.value.HasMember("ref");
    EXPECT_EQ(refs, 30);
    // The handlers the buttons name, through a plain button or a swelling one.
    std::set<std::string> handlers;
    ForEachComponent(*d.document, [&](const rapidjson::Value& c, const rapidjson::Value&, const std::string&) {
        if (!c.HasMember("script") || !c.HasMember("fields")) return;
        const std::string script = c["script"].GetString();
        const rapidjson::Value& f = c["fields"];
        if (script == "UIButton" && f.HasMember("onClick"))
            for (const rapidjson::Value& call : f["onClick"].GetArray())
                if (std::string(call["mTarget"]["ref"].GetString()) == "Controller")
                    handlers.insert(call["mMethodName"].GetString());
        if (script == "Vantor.Common.ButtonController" && f.HasMember("clickAction") &&
            std::string(f["target"]["ref"].GetString()) == "Controller")
            handlers.insert(f["clickAction"].GetString());
    });
    EXPECT_EQ(handlers, (std::set<std::string>{"OnClickQuest", "OnClickGacha", "OnClickTeamEdit", "OnClickFriend",
                                               "OnClickMission", "OnClickChat", "OnClickOtherMenu", "OnClickBattle",
                                               "OnClickItem", "OnClickEvent"}));
}

// The character detail is a level of its own: every reference of its view and scene names an object of the level,
// its buttons reach the view's handlers by name, the slot templates sit under an inactive root and the link bar is
// 350 wide; so is its introduction page, every reference of whose scene resolves.
TEST_F(EngineObjectsTest, TheCharacterDetailLevelIsWired) {
    ScreenLevel level;
    const rapidjson::Value* screen = ReadSceneLevel("CharacterDetail", level);
    ASSERT_NE(screen, nullptr);
    std::string error;
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.CharacterDetail.CharacterDetailView"), 58);
    // The experience gauge fills its bar sprite up to the bar's laid-out width.
    const rapidjson::Value* gauge = level.At("CharacterDetail/Status/ExpGauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*gauge, "Vantor.Common.UI.Gauge"), 1);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.CharacterDetail.CharacterDetailScene"), 4);
    level.ExpectButtonsCall({{"CharacterDetail/Sell", "OnClickSell"},
                             {"CharacterDetail/Home", "OnClickMyPage"},
                             {"CharacterDetail/Detail/Powerup", "OnClickPowerup"},
                             {"CharacterDetail/Detail/Soul", "OnClickSoul"},
                             {"CharacterDetail/Detail/TeamEdit", "OnClickCharacterEdit"},
                             {"CharacterDetail/Gacha/CharacterGet/RetryGold", "OnClickBuy"},
                             {"CharacterDetail/Gacha/CharacterGet/RetryTicket", "OnClickUse"},
                             {"CharacterDetail/Gacha/CharacterGet/Back", "OnClickBack"}},
                            "UI Root/CharacterDetail");
    const rapidjson::Value* templates = level.At("CharacterDetail/SlotTemplates");
    ASSERT_NE(templates, nullptr);
    EXPECT_FALSE((*templates)["active"].GetBool());
    // The link row's cell (the bar's width over a rarity's slot count) holds a linked character's small thumbnail
    // for every rarity, so neighbours' pictures and level labels stand apart; the grids share the bar's scale, and
    // centre their cells on it.
    const rapidjson::Value* barObject = level.At("CharacterDetail/Status/SlotBg");
    ASSERT_NE(barObject, nullptr);
    const rapidjson::Value* bar = ScreenLevel::FieldsOf(*barObject, "UISprite");
    ASSERT_NE(bar, nullptr);
    for (const char* grid : {"CharacterDetail/Status/LinkBgGrid", "CharacterDetail/Status/LinkGrid"}) {
        const rapidjson::Value* g = level.At(grid);
        ASSERT_NE(g, nullptr) << grid;
        EXPECT_EQ((*g)["scale"], (*barObject)["scale"]) << grid;
        EXPECT_EQ((*g)["position"], (*barObject)["position"]) << grid;
        EXPECT_EQ((*ScreenLevel::FieldsOf(*g, "UIGrid"))["pivot"].GetInt(), 4) << grid;  // centred
    }
    DescriptionSet set;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* small = set.Find(set.prefabs, "CharacterThumbnailSmall");
    ASSERT_NE(small, nullptr);
    const int thumbnail = small->Root()["components"][0]["fields"]["mWidth"].GetInt();
    int rarities = 0;
    for (const MasterTable& t : set.tables) {
        if (t.name != "m_character_link_slot") continue;
        size_t quantity = 0;
        while (quantity < t.columns.size() && t.columns[quantity].name != "slot_quantity") ++quantity;
        ASSERT_LT(quantity, t.columns.size());
        for (const auto& row : t.rows) {
            ++rarities;
            const int slots = std::stoi(row[quantity].value_or("0"));
            ASSERT_GT(slots, 0);
            EXPECT_GE((*bar)["mWidth"].GetInt() / slots, thumbnail) << slots << " slots";
        }
    }
    EXPECT_EQ(rarities, 5);
    // Its introduction page is a level of its own too.
    ScreenLevel introduction;
    ASSERT_TRUE(introduction.Read("CharacterDetailIntroduction", error)) << error;
    const rapidjson::Value* page = introduction.At("CharacterDetailIntroduction");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(
        introduction.ExpectReferencesResolve(*page, "Vantor.Menus.CharacterDetail.CharacterDetailIntroductionScene"),
        8);
}

// The item box's character row: a linked character's thumbnail, shrunk into its link slot, fits the slots' cell;
// the most slots a rarity has end left of the arrow, which ends left of the "Base" and "Linked" captions; the slots
// lie below the row's limit-break marks, the marks below the level, and the slots above the frame's rim. (The 96-wide
// thumbnails had stood at full size in 40-wide cells, over each other and the marks, and the arrow over the caption.)
TEST_F(EngineObjectsTest, TheItemBoxRowsLinkSlotsStandApart) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* row = set.Find(set.prefabs, "BoxCharacterItem");
    const Description* small = set.Find(set.prefabs, "CharacterThumbnailSmall");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(small, nullptr);
    ScreenLevel none;
    auto at = [&](const char* path) {
        const rapidjson::Value* o = none.At(path, &row->Root());
        EXPECT_NE(o, nullptr) << path;
        return o;
    };
    auto position = [](const rapidjson::Value* o, int axis) {
        return o != nullptr && o->HasMember("position") ? (*o)["position"][axis].GetFloat() : 0.0f;
    };
    auto field = [](const rapidjson::Value* o, const char* script, const char* name) {
        const rapidjson::Value* fields = o != nullptr ? ScreenLevel::FieldsOf(*o, script) : nullptr;
        return fields != nullptr && fields->HasMember(name) ? (*fields)[name].GetFloat() : 0.0f;
    };
    const rapidjson::Value* links = at("Links");
    const rapidjson::Value* slots = at("Links/Slots");
    const rapidjson::Value* thumbnail = at("Templates/LinkSlot/Thumbnail");
    const rapidjson::Value* arrow = at("LinkedArrow");
    ASSERT_TRUE(links && slots && thumbnail && arrow);
    ASSERT_TRUE(thumbnail->HasMember("scale"));
    const float cell = field(slots, "UIGrid", "cellWidth");
    const float half =
        (*thumbnail)["scale"][0].GetFloat() * small->Root()["components"][0]["fields"]["mWidth"].GetFloat() / 2;
    EXPECT_LE(2 * half, cell);

    int most = 0;
    for (const MasterTable& t : set.tables) {
        if (t.name != "m_character_link_slot") continue;
        size_t quantity = 0;
        while (quantity < t.columns.size() && t.columns[quantity].name != "slot_quantity") ++quantity;
        ASSERT_LT(quantity, t.columns.size());
        for (const auto& r : t.rows) most = std::max(most, std::stoi(r[quantity].value_or("0")));
    }
    ASSERT_GT(most, 0);
    const float slotsX = position(links, 0) + position(slots, 0), slotsY = position(links, 1) + position(slots, 1);
    const float arrowLeft = position(arrow, 0) - field(arrow, "UISprite", "mWidth") / 2;
    EXPECT_LT(slotsX + float(most - 1) * cell + half, arrowLeft);
    for (const char* caption : {"Links/Parent", "Links/Linked"}) {
        const rapidjson::Value* label = at(caption);
        EXPECT_LE(position(arrow, 0) + field(arrow, "UISprite", "mWidth") / 2,
                  position(links, 0) + position(label, 0) - field(label, "UILabel", "mWidth") / 2)
            << caption;
    }
    const rapidjson::Value* marks = at("LimitBreak");
    const rapidjson::Value* mark = at("LimitBreak/Mark_0");
    const rapidjson::Value* level = at("Level");
    const float markHalf = field(mark, "UISprite", "mHeight") / 2;
    EXPECT_LT(slotsY + half, position(marks, 1) - markHalf);
    EXPECT_LT(position(marks, 1) + markHalf, position(level, 1) - field(level, "UILabel", "mHeight") / 2);
    // The slots stand inside the row's frame, clear of its 3-unit outline ("window" in the sample atlas): at the
    // row's bottom edge they had crossed the frame's border.
    const float rowBottom = -field(at("Frame"), "UISprite", "mHeight") / 2;
    EXPECT_GE(slotsY - half, rowBottom + 3.0f);
    // A slot's background lies over the row's frame and under every part of a linked thumbnail.
    const float background = field(at("Templates/EmptySlot"), "UISprite", "mDepth");
    EXPECT_GT(background, field(at("Frame"), "UISprite", "mDepth"));
    for (const rapidjson::Value& part : small->Root()["children"].GetArray()) {
        if (!part.HasMember("components")) continue;
        for (const rapidjson::Value& component : part["components"].GetArray()) {
            if (component.HasMember("fields") && component["fields"].HasMember("mDepth")) {
                EXPECT_LT(background, component["fields"]["mDepth"].GetFloat()) << part["name"].GetString();
            }
        }
    }
}

// A button that scales when pressed does so about its own object's place. A scroll view moves its own object as it
// scrolls (its clipping the other way), so one carrying such a button would grow about the place it had scrolled to:
// the gacha page's carousel, turned a few banners on, threw its banners beside its frame when held. The press's scale
// belongs on an object holding the scroll view.
TEST_F(EngineObjectsTest, NoButtonThatScalesWhenPressedIsAScrollView) {
    const DescriptionSet& set = SampleDescriptions();
    auto has = [](const rapidjson::Value& o, const char* script) -> const rapidjson::Value* {
        if (!o.IsObject() || !o.HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : o["components"].GetArray())
            if (c.HasMember("script") && std::string(c["script"].GetString()) == script) return &c;
        return nullptr;
    };
    int buttons = 0;
    for (const std::vector<Description>* kind : {&set.prefabs, &set.levels}) {
        for (const Description& d : *kind) {
            ForEachObject(d.Root(), d.name, [&](const rapidjson::Value& o, const std::string& path) {
                for (const char* script : {"Vantor.Common.ButtonController", "Vantor.Common.ScaleButtonController"}) {
                    const rapidjson::Value* button = has(o, script);
                    if (button == nullptr) continue;
                    ++buttons;
                    const rapidjson::Value* fields = button->HasMember("fields") ? &(*button)["fields"] : nullptr;
                    const bool scales = fields == nullptr || !fields->HasMember("animScaleRate") ||
                                        (*fields)["animScaleRate"].GetFloat() != 1.0f;
                    EXPECT_FALSE(scales && has(o, "UIScrollView") != nullptr) << path;
                }
                return true;
            });
        }
    }
    EXPECT_GT(buttons, 100);
}

// The book's table lays its rarity groups out from its own place as their left edge: it stands half a group's width
// left of the middle, so the groups, their titles and grids stand in the middle of any screen (the titles had run past
// the right edge of a 960-wide screen).
TEST_F(EngineObjectsTest, TheBooksGroupsStandInTheMiddle) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("OtherMenuBook", error)) << error;
    const rapidjson::Value* cells = level.At("Cells");
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(ScreenLevel::FieldsOf(*cells, "UITable"), nullptr);
    DescriptionSet set;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* group = set.Find(set.prefabs, "OtherMenuBookList");
    ASSERT_NE(group, nullptr);
    const rapidjson::Value* widget = ScreenLevel::FieldsOf(group->Root(), "UIWidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_FLOAT_EQ((*cells)["position"][0].GetFloat() + (*widget)["mWidth"].GetFloat() / 2, 0.0f);
}

// The present box is a level of its own: every reference of its scene, view, manager, tab bar, tab buttons and
// containers names an object of the level; three tab buttons each own the container of their index, named
// "Container_" and the index, as the container's badge update reads it.
TEST_F(EngineObjectsTest, ThePresentBoxLevelIsWired) {
    ScreenLevel level;
    const rapidjson::Value* screen = ReadSceneLevel("PresentBox", level);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.PresentBox.PresentBoxView"), 2);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.PresentBox.PresentBoxScene"), 9);
    ASSERT_NE(level.At("PresentBox/UIManager"), nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*level.At("PresentBox/UIManager"), "Vantor.Menus.PresentBox.UIManager"), 4);
    ASSERT_NE(level.At("PresentBox/Tabs"), nullptr);
    EXPECT_EQ(
        level.ExpectReferencesResolve(*level.At("PresentBox/Tabs"), "Vantor.Menus.PresentBox.PresentBoxTabController"),
        4);
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        const std::string container = "PresentBox/Container_" + std::to_string(tab);
        const rapidjson::Value* button = level.At("PresentBox/Tabs/TabBtn_" + std::to_string(tab));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(level.ExpectReferencesResolve(*button, "Vantor.Menus.PresentBox.PresentBoxTabBtn"), 7);
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*button, "Vantor.Menus.PresentBox.PresentBoxTabBtn");
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(std::string((*fields)["Container"]["ref"].GetString()), "UI Root/" + container);
        // The tab's release comes through its event trigger.
        bool trigger = false;
        for (const rapidjson::Value& c : (*button)["components"].GetArray())
            trigger |= c.HasMember("script") && std::string(c["script"].GetString()) == "UIEventTrigger";
        EXPECT_TRUE(trigger);
        ASSERT_NE(level.At(container), nullptr);
        EXPECT_EQ(level.ExpectReferencesResolve(*level.At(container), "Vantor.Menus.PresentBox.ContainerController"),
                  8);
    }
    EXPECT_EQ(level.At("PresentBox/Tabs/TabBtn_3"), nullptr);
}

// The item box is a level of its own: every reference of its view and scene names an object of the level, the tab
// bar owns "Container_0" and "Container_1" and sends its messages to the view, and the buttons reach the view.
TEST_F(EngineObjectsTest, TheItemBoxLevelIsWired) {
    ScreenLevel level;
    const rapidjson::Value* screen = ReadSceneLevel("ItemBox", level);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.ItemBox.ItemBoxView"), 11);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.ItemBox.ItemBoxScene"), 1);
    for (const char* container : {"ItemBox/Tabs/Container_0", "ItemBox/Tabs/Container_1",
                                  "ItemBox/Tabs/TabBtnContainer/TabBtn_0", "ItemBox/Tabs/TabBtnContainer/TabBtn_1"})
        EXPECT_NE(level.At(container), nullptr) << container;
    level.ExpectButtonsCall({{"ItemBox/Tabs/Container_1/Sell", "OnClickSellCharacters"},
                             {"ItemBox/Tabs/Container_1/Extend", "OnClickExtendMaxCharacter"},
                             {"ItemBox/Sort", "OnClickSort"}},
                            "UI Root/ItemBox");
    // The sort panel waits hidden for the sort button (the view only shows it): shown, its blocker would take every
    // tap on the box.
    const rapidjson::Value* sortPanel = level.At("SortCharacterPanel");
    ASSERT_NE(sortPanel, nullptr);
    EXPECT_TRUE(sortPanel->HasMember("active") && !(*sortPanel)["active"].GetBool());
}

// The team edit: the view on the UI root refers to objects of the level (the back button is the menu header's),
// five team tabs over their containers, three effect rows of a name and two stat rows each, the list's background
// "CharactersBg" that takes drops, the tutorial layer with its finger hint, and the sort button opening the sort
// panel, whose buttons follow the panel's naming and click it.
TEST_F(EngineObjectsTest, TheTeamEditLevelIsWired) {
    ExpectSceneInSample("TeamEdit");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamEdit", error)) << error;
    const rapidjson::Value* view = ScreenLevel::FieldsOf(*level.Root(), "Vantor.Menus.TeamEdit.TeamEditView");
    ASSERT_NE(view, nullptr);
    int refs = 0;
    for (const auto& member : view->GetObject()) {
        std::vector<const rapidjson::Value*> values;
        if (member.value.IsArray())
            for (const rapidjson::Value& v : member.value.GetArray()) values.push_back(&v);
        else
            values.push_back(&member.value);
        for (const rapidjson::Value* v : values) {
            if (!v->IsObject() || !v->HasMember("ref")) continue;
            ++refs;
            const std::string to = (*v)["ref"].GetString();
            ASSERT_EQ(to.rfind("UI Root/", 0), 0u) << to;
            if (to == "UI Root/MenuHeader/Back") continue;
            EXPECT_NE(level.At(to.substr(8)), nullptr) << member.name.GetString() << " -> " << to;
        }
    }
    EXPECT_EQ(refs, 13);
    EXPECT_EQ((*view)["teamEffectViews"].Size(), 3u);
    for (int i = 0; i < 5; ++i) {
        const std::string tab = "Tabs/TabBtnContainer/TabBtn_" + std::to_string(i);
        ASSERT_NE(level.At(tab), nullptr) << tab;
        EXPECT_NE(ScreenLevel::FieldsOf(*level.At(tab), "Vantor.Common.ButtonController"), nullptr) << tab;
        EXPECT_NE(level.At("Tabs/Container_" + std::to_string(i)), nullptr) << i;
    }
    EXPECT_EQ(level.At("Tabs/TabBtnContainer/TabBtn_5"), nullptr);
    for (int row = 1; row <= 3; ++row)
        for (const char* part :
             {"Param1/Icon", "Param1/Name", "Param1/Value", "Param2/Icon", "Param2/Name", "Param2/Value", "Name"}) {
            const std::string path = "Effects/Effect" + std::to_string(row) + "/" + part;
            EXPECT_NE(level.At(path), nullptr) << path;
        }
    const rapidjson::Value* background = level.At("CharactersBg");
    ASSERT_NE(background, nullptr);
    bool collider = false;
    for (const rapidjson::Value& c : (*background)["components"].GetArray())
        collider |= c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider";
    EXPECT_TRUE(collider);
    ASSERT_NE(level.At("Tutorial/FingerDash"), nullptr);
    EXPECT_NE(ScreenLevel::FieldsOf(*level.At("Tutorial/FingerDash"), "Vantor.Games.QuestBattle.UI.FingerDashUI"),
              nullptr);
    const rapidjson::Value* sort = ScreenLevel::FieldsOf(*level.At("Sort"), "Vantor.Common.ButtonController");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(std::string((*sort)["clickAction"].GetString()), "OnClickSort");
    EXPECT_EQ(std::string((*sort)["target"]["ref"].GetString()), "UI Root");

    Description panel;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/SortCharacterPanel.json",
                                    "prefabs", panel, error))
        << error;
    auto child = [](const rapidjson::Value* o, const std::string& name) -> const rapidjson::Value* {
        if (o == nullptr || !o->HasMember("children")) return nullptr;
        for (const rapidjson::Value& c : (*o)["children"].GetArray())
            if (c.HasMember("name") && name == c["name"].GetString()) return &c;
        return nullptr;
    };
    const rapidjson::Value* content = child(panel.document.get(), "Content");
    ASSERT_NE(content, nullptr);
    const std::pair<const char*, int> groups[] = {{"Attr", 5}, {"Other", 5}, {"Order", 2}};
    for (const auto& [group, count] : groups) {
        const rapidjson::Value* grid = child(child(content, group), "Grid");
        ASSERT_NE(grid, nullptr) << group;
        EXPECT_EQ((*grid)["children"].Size(), size_t(count)) << group;
        for (int n = 1; n <= count; ++n) {
            const std::string name = group + std::to_string(n) + "Btn";
            const rapidjson::Value* b = child(grid, name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_NE(child(b, "Check"), nullptr) << name;
            const rapidjson::Value* fields = ScreenLevel::FieldsOf(*b, "Vantor.Common.ButtonController");
            ASSERT_NE(fields, nullptr) << name;
            EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), "OnClickSort") << name;
            EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/SortCharacterPanel") << name;
        }
    }
    const rapidjson::Value* ok = ScreenLevel::FieldsOf(*child(content, "Ok"), "Vantor.Common.ButtonController");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(std::string((*ok)["clickAction"].GetString()), "OnClickOk");
}

// The league preparation's go-to-battle object (shown, moved onto the chosen rival) holds a free battle's and a
// gold battle's animation, each hidden until its play answer, playing its clip once shown and keeping its object
// for the view to hide when the clip's event reaches the finish bridge; the view refers to both bridges.
TEST_F(EngineObjectsTest, TheLeaguePreparationsGoToBattleAnimationsAreWired) {
    ScreenLevel level;
    const rapidjson::Value* screen = ReadSceneLevel("TeamBattlePrepare", level);
    ASSERT_NE(screen, nullptr);
    const rapidjson::Value* view =
        ScreenLevel::FieldsOf(*screen, "Vantor.Menus.TeamBattle.Prepare.TeamBattlePrepareView");
    ASSERT_NE(view, nullptr);
    const rapidjson::Value* holder = level.At("TeamBattlePrepare/GoToBattle");
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->HasMember("active") && !(*holder)["active"].GetBool());
    const std::pair<const char*, const char*> animations[] = {{"gotoBattleAnimation", "Normal"},
                                                              {"gotoBattleGoldAnimation", "Gold"}};
    for (const auto& [field, name] : animations) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(view->HasMember(field));
        EXPECT_EQ(std::string((*view)[field]["ref"].GetString()),
                  std::string("UI Root/TeamBattlePrepare/GoToBattle/") + name);
        const rapidjson::Value* go = level.At(std::string("TeamBattlePrepare/GoToBattle/") + name);
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE((*go)["active"].GetBool());
        std::string clip;
        bool autoPlay = false;
        for (const rapidjson::Value& c : (*go)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation") {
                clip = c["fields"]["m_Animation"]["asset"].GetString();
                autoPlay = c["fields"]["m_PlayAutomatically"].GetBool();
            }
        EXPECT_EQ(clip, "clip:TeamBattleGoToBattle");
        EXPECT_TRUE(autoPlay);
        const rapidjson::Value* bridge = ScreenLevel::FieldsOf(*go, "Vantor.Common.AnimatorFinishedEventBridge");
        ASSERT_NE(bridge, nullptr);
        EXPECT_FALSE((*bridge)["forceDestroy"].GetBool());
    }
}

// The status page's completion rows (a season and its rate, one grid for hard, one for normal) stand on the values'
// backdrop, under its two columns: the hard grid's seasons stood left of it, white on the sky.
TEST_F(EngineObjectsTest, TheStatusPagesCompletionRowsStandOnTheBackdrop) {
    ScreenLevel status;
    std::string error;
    ASSERT_TRUE(status.Read("OtherMenuStatus", error)) << error;
    DescriptionSet set;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* item = set.Find(set.prefabs, "CompleteRateItem");
    ASSERT_NE(item, nullptr);
    PrefabWidget chapter, rate;
    ASSERT_TRUE(FindPrefabWidget(item->Root(), "Chapter", "UILabel", chapter));
    ASSERT_TRUE(FindPrefabWidget(item->Root(), "Rate", "UILabel", rate));
    const rapidjson::Value* profile = status.At("Profile");
    ASSERT_NE(profile, nullptr);
    const rapidjson::Value* backdropObject = status.At("Backdrop", profile);
    ASSERT_NE(backdropObject, nullptr);
    const rapidjson::Value* fields = ScreenLevel::FieldsOf(*backdropObject, "UITexture");
    ASSERT_NE(fields, nullptr);
    PrefabWidget backdrop;  // centred on its place
    backdrop.x0 = (*profile)["position"][0].GetFloat() + (*backdropObject)["position"][0].GetFloat() -
                  (*fields)["mWidth"].GetFloat() / 2;
    backdrop.x1 = backdrop.x0 + (*fields)["mWidth"].GetFloat();
    backdrop.y0 = (*profile)["position"][1].GetFloat() + (*backdropObject)["position"][1].GetFloat() -
                  (*fields)["mHeight"].GetFloat() / 2;
    backdrop.y1 = backdrop.y0 + (*fields)["mHeight"].GetFloat();
    for (const char* grid : {"CompleteRateHard", "CompleteRateNormal"}) {
        const rapidjson::Value* at = status.At(grid, profile);
        ASSERT_NE(at, nullptr) << grid;
        const float x = (*profile)["position"][0].GetFloat() + (*at)["position"][0].GetFloat();
        const float y = (*profile)["position"][1].GetFloat() + (*at)["position"][1].GetFloat();
        EXPECT_GE(x + chapter.x0, backdrop.x0) << grid;
        EXPECT_LE(x + rate.x1, backdrop.x1 + 30) << grid << ": the rate's text is short";
        EXPECT_GT(y + chapter.y0, backdrop.y0) << grid;
        EXPECT_LT(y + chapter.y1, backdrop.y1) << grid;
        // Each grid is headed by its caption in the device's language (the rows read "シーズン1 -" under nothing,
        // the two grids alike): above the first row, clear of it, and on the backdrop too.
        const std::string name = std::string(grid) + "Caption";
        const rapidjson::Value* caption = status.At(name, profile);
        ASSERT_NE(caption, nullptr) << name;
        const rapidjson::Value* text = ScreenLevel::FieldsOf(*caption, "UILabel");
        const rapidjson::Value* localization = ScreenLevel::FieldsOf(*caption, "Vantor.Common.UI.LabelLocalization");
        ASSERT_NE(text, nullptr) << name;
        ASSERT_NE(localization, nullptr) << name;
        EXPECT_NE(std::string((*localization)["key"].GetString()), "") << name;
        const float captionY = (*profile)["position"][1].GetFloat() + (*caption)["position"][1].GetFloat();
        const float captionX = (*profile)["position"][0].GetFloat() + (*caption)["position"][0].GetFloat();
        const float half = (*text)["mHeight"].GetFloat() / 2;
        EXPECT_GE(captionY - half, y + chapter.y1) << name << " overlaps the first row";
        EXPECT_LT(captionY + half, backdrop.y1) << name;
        EXPECT_NEAR(captionX, x, 1.0f) << name << " heads its own grid";
    }
}

// The growth board is a level of its own: every reference of its view and scene names an object of the level (the
// 3D camera and model container beside the UI root), a rank for each depth of the tree holds its node views, and the
// item box button reaches the view.
TEST_F(EngineObjectsTest, TheGrowthBoardLevelIsWired) {
    ScreenLevel level;
    const rapidjson::Value* screen = ReadSceneLevel("SoulTree", level);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.SoulPiece.SoulPieceView", true), 59);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.SoulPiece.SoulPieceScene"), 1);
    // Each node view resolves its own parts, taps into NodeClicked on itself and, below the first rank, its road
    // plays the sample's controller; only the special node says it is one. A rank for each depth of the tree: the
    // root, its two children, their four, the six chains' two ranks and the node below the first chain.
    std::vector<std::string> nodes{"SoulTree/Tree/Special"};
    const unsigned perRank[] = {1, 2, 4, 6, 6, 1};
    for (int r = 0; r < 6; ++r) {
        const std::string rank = "SoulTree/Tree/Scroll/Holder/Rank" + std::to_string(r);
        ASSERT_NE(level.At(rank), nullptr) << r;
        EXPECT_EQ((*level.At(rank))["children"].Size(), perRank[r]) << r;
        for (unsigned i = 0; i < perRank[r]; ++i) nodes.push_back(rank + "/Node" + std::to_string(i));
    }
    for (const std::string& path : nodes) {
        const rapidjson::Value* node = level.At(path);
        ASSERT_NE(node, nullptr) << path;
        // The first rank has nothing above it: its nodes draw no road up.
        const bool firstRank = path.find("/Rank0/") != std::string::npos;
        EXPECT_EQ(level.ExpectReferencesResolve(*node, "Vantor.Menus.SoulPiece.SoulPieceNode"), firstRank ? 6 : 7)
            << path;
        EXPECT_EQ((*ScreenLevel::FieldsOf(*node, "Vantor.Menus.SoulPiece.SoulPieceNode"))["isSpecialNode"].GetBool(),
                  path == nodes.front());
        const rapidjson::Value* tap = ScreenLevel::FieldsOf(*node, "Vantor.Common.ButtonController");
        ASSERT_NE(tap, nullptr) << path;
        EXPECT_EQ(std::string((*tap)["clickAction"].GetString()), "NodeClicked");
        EXPECT_EQ(std::string((*tap)["target"]["ref"].GetString()), "UI Root/" + path);
        const rapidjson::Value* road = level.At("Road", node);
        if (firstRank) {
            EXPECT_EQ(road, nullptr) << path;
            continue;
        }
        ASSERT_NE(road, nullptr) << path;
        EXPECT_EQ(level.ExpectReferencesResolve(*road, "Vantor.Menus.SoulPiece.View.SoulPieceRoadView"), 4) << path;
        const rapidjson::Value* line = level.At("Road/AvailableLine", node);
        ASSERT_NE(line, nullptr) << path;
        bool animator = false;
        for (const rapidjson::Value& c : (*line)["components"].GetArray())
            animator |= c.HasMember("class") && std::string(c["class"].GetString()) == "Animator" &&
                        std::string(c["fields"]["m_Controller"]["asset"].GetString()) == "controller:SoulPieceRoad";
        EXPECT_TRUE(animator) << path;
    }
    const rapidjson::Value* item = level.At("SoulTree/ItemBox");
    ASSERT_NE(item, nullptr);
    const rapidjson::Value* fields = ScreenLevel::FieldsOf(*item, "Vantor.Common.ButtonController");
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), "OnClickGoToItem");
    EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/SoulTree");
}

// The growth board's two popups are resource prefabs the scene manager finds by name: the scene sits beside
// "MainPanel" (its transition target, found from the scene's parent), the view is on "MainPanel", and every tap,
// press and release names a method of the scene, view or orb selector it is sent to.
TEST_F(EngineObjectsTest, TheGrowthBoardPopupsAreWired) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    struct Popup {
        const char* name;
        const char* scene;
        const char* view;
        std::set<std::string> actions;
    };
    const Popup popups[] = {
        {"SoulTreeStatusUpPopup",
         "Vantor.Menus.SoulPiece.View.PowerUp.Status.StatusUpPopupScene",
         "Vantor.Menus.SoulPiece.View.PowerUp.Status.StatusUpPopupView",
         {"OnClickStrengthenWithCoin", "OnStrengthenWithGold", "OnClickStrengthenJumpup", "OnClickClose"}},
        {"SoulTreeOrbSelectPopup",
         "Vantor.Menus.SoulPiece.View.PowerUp.Exp.ExpSelectionPopupScene",
         "Vantor.Menus.SoulPiece.View.PowerUp.Exp.ExpSelectionPopupView",
         {"OnClickOk", "OnClickCancel", "PlusButtonClick", "MinusButtonClick", "ButtonRelease"}}};
    for (const Popup& popup : popups) {
        std::string path = std::string("default/prefabs/popupscenes/") + popup.name;
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
        Description d;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/" + popup.name + ".json",
                                        "prefabs", d, error))
            << error;
        const rapidjson::Value& root = *d.document;
        const rapidjson::Value* scene = nullptr;
        const rapidjson::Value* main = nullptr;
        for (const rapidjson::Value& child : root["children"].GetArray()) {
            if (std::string(child["name"].GetString()) == "MainPanel") main = &child;
            if (ScreenLevel::FieldsOf(child, popup.scene) != nullptr) scene = &child;
        }
        ASSERT_NE(scene, nullptr) << popup.name;
        ASSERT_NE(main, nullptr) << popup.name;
        const rapidjson::Value* view = ScreenLevel::FieldsOf(*main, popup.view);
        ASSERT_NE(view, nullptr) << popup.name;
        EXPECT_EQ(std::string((*ScreenLevel::FieldsOf(*scene, popup.scene))["view"]["ref"].GetString()),
                  std::string(popup.name) + "/MainPanel");
        // Every tap target: the action is one the popup's classes have, and each of them is used.
        std::set<std::string> used;
        ForEachComponent(root, [&](const rapidjson::Value& c, const rapidjson::Value&, const std::string&) {
            if (!c.HasMember("fields")) return;
            const rapidjson::Value& f = c["fields"];
            if (f.HasMember("clickAction")) used.insert(f["clickAction"].GetString());
            for (const char* list : {"onClick", "onPress", "onRelease"})
                if (f.HasMember(list))
                    for (const rapidjson::Value& e : f[list].GetArray()) used.insert(e["mMethodName"].GetString());
        });
        EXPECT_EQ(used, popup.actions) << popup.name;
    }
}

// The start-up screens the title leads to: the sign-up and world-select levels and the consent popup are in the
// sample with every reference set, the popup's four buttons call its handlers beside "Center", and the sign-up
// constants name raw-image rows whose pictures the asset host serves.
TEST_F(EngineObjectsTest, TheStartScreensAreWiredAndTheSignupPicturesArePublished) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* text : {"Assets/Scenes/Signup.scene", "Assets/Scenes/WorldSelect.scene",
                             "default/prefabs/popupscenes/userpolicypopup"})
        EXPECT_NE(mainData.find(text), std::string::npos) << text;

    std::string master;
    ASSERT_TRUE(ReadWholeFile(options.server + "/master/master.db", master));
    std::vector<uint8_t> plain;
    ASSERT_TRUE(DecipherBlocks256(std::vector<uint8_t>(master.begin(), master.end()),
                                  SampleMasterDatabaseKey(options.seed), plain));
    sqlite3* db = OpenInMemory(plain);
    ASSERT_NE(db, nullptr);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT c.id, r.path, r.version FROM m_constant c LEFT JOIN m_raw_image r "
                                 "ON r.id = CAST(c.value AS INTEGER) WHERE c.id LIKE 'signup.%' ORDER BY c.id",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> named;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        ASSERT_NE(path, nullptr) << id << " names no raw image";
        named.push_back(std::string(id) + " " + path);
        EXPECT_TRUE(std::filesystem::exists(options.server + "/raw_image/" +
                                            std::to_string(sqlite3_column_int(statement, 2)) + "/" + path))
            << path;
    }
    sqlite3_finalize(statement);
    // Every other raw image still has a row of its own: the fixed ids are passed over, not shared.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*), COUNT(DISTINCT id), COUNT(DISTINCT path) FROM m_raw_image", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1));
    EXPECT_EQ(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 2));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(named, (std::vector<std::string>{"signup.chara_background_raw_image_id bg/signup.pb",
                                               "signup.chara_raw_image_id Characters/signup/chara.pb"}));

    auto fieldsOf = [](const rapidjson::Value* o, const std::string& script) -> const rapidjson::Value* {
        if (o == nullptr) return nullptr;
        for (const rapidjson::Value& c : (*o)["components"].GetArray())
            if (c.HasMember("script") && c["script"].GetString() == script)
                return c.HasMember("fields") ? &c["fields"] : &c;
        return nullptr;
    };
    struct Screen {
        const char* file;
        std::vector<const char*> path;  // below the level's "UI Root", or the prefab's root
        const char* script;
        std::vector<const char*> references;
    };
    const Screen screens[] = {
        {"levels/Signup.json",
         {"Signup"},
         "Vantor.Menus.Signup.SignupView",
         {"inputName", "characterFilterSource", "nameCount", "signupButton"}},
        {"levels/Signup.json",
         {"Signup"},
         "Vantor.Menus.Signup.SignupScene",
         {"view", "debugButton", "charaImage", "characterShadowImage", "background"}},
        {"levels/WorldSelect.json", {"WorldSelect"}, "Vantor.Menus.WorldSelect.WorldSelectScene", {"charactor"}},
        {"prefabs/UserPolicyPopup.json", {"Scene"}, "Vantor.Menus.UserPolicy.UserPolicyScene", {}},
        {"prefabs/TitleScreen.json",
         {},
         "Vantor.Menus.Title.TitleScene",
         {"debugButton", "publicKey", "menuBgPrefab", "titleView", "downloadView", "effect"}},
        {"prefabs/TitleScreen.json",
         {"TitleView"},
         "Vantor.Menus.Title.TitleView",
         {"gameStart", "dataLink", "dataRecovery", "playerIdView"}},
        {"prefabs/TitleScreen.json",
         {"DownloadView"},
         "Vantor.Menus.Title.DownloadView",
         {"progressBar", "progressSmallBar", "progressLabel", "state", "carouselParent", "playerIdView",
          "downloadView1", "downloadView2"}},
        {"prefabs/TitleScreen.json",
         {"DownloadView", "Carousel", "Panel2"},
         "Vantor.Menus.Title.DownloadBGView",
         {"charaTexture", "shadowTexture", "nameLabel", "nameBGLabel", "titleLabel", "messageLabel"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::string(screen.file) + " " + screen.script);
        Description d;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/" + screen.file,
                                        std::string(screen.file).substr(0, std::string(screen.file).find('/')), d,
                                        error))
            << error;
        const rapidjson::Value* root =
            d.document->HasMember("objects") ? NamedIn((*d.document)["objects"], "UI Root") : &*d.document;
        ASSERT_NE(root, nullptr);
        const rapidjson::Value* at = root;
        for (const char* name : screen.path) at = ChildAt(at, {name});
        const rapidjson::Value* fields = fieldsOf(at, screen.script);
        ASSERT_NE(fields, nullptr);
        for (const char* name : screen.references)
            EXPECT_TRUE(fields->HasMember(name) &&
                        ((*fields)[name].HasMember("ref") || (*fields)[name].HasMember("asset")))
                << name;
    }
    // The title's download view: five indicators for the carousel and a picture for each of the seven tips.
    Description title;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/TitleScreen.json", "prefabs",
                                    title, error))
        << error;
    const rapidjson::Value* indicators = ChildAt(&*title.document, {"DownloadView", "Indicators"});
    ASSERT_NE(indicators, nullptr);
    EXPECT_EQ((*indicators)["children"].Size(), 5u);
    const rapidjson::Value* download =
        fieldsOf(ChildAt(&*title.document, {"DownloadView"}), "Vantor.Menus.Title.DownloadView");
    ASSERT_TRUE(download != nullptr && (*download)["bgTextures"].IsArray());
    EXPECT_EQ((*download)["bgTextures"].Size(), 7u);
    // The popup scales "Center", its scene script's sibling; each button calls one of the four handlers.
    Description popup;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/UserPolicyPopup.json",
                                    "prefabs", popup, error))
        << error;
    std::set<std::string> handlers;
    for (const char* button : {"UserPolicy", "PrivacyPolicy", "Agree", "Disagree"}) {
        const rapidjson::Value* fields = fieldsOf(ChildAt(&*popup.document, {"Center", button}), "UIButton");
        ASSERT_NE(fields, nullptr) << button;
        const rapidjson::Value& click = (*fields)["onClick"][0];
        EXPECT_EQ(std::string(click["mTarget"]["ref"].GetString()), "UserPolicyPopup/Scene") << button;
        handlers.insert(click["mMethodName"].GetString());
    }
    EXPECT_EQ(handlers,
              (std::set<std::string>{"OnClickUserPolicy", "OnClickPrivacyPolicy", "OnClickAgree", "OnClickDisagree"}));
    // The sign-up field's change and submit reach the view, which refers to the field in turn.
    Description signup;
    ASSERT_TRUE(
        ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/Signup.json", "levels", signup, error))
        << error;
    const rapidjson::Value* input =
        fieldsOf(ChildAt(NamedIn((*signup.document)["objects"], "UI Root"), {"Signup", "Input"}), "UIInput");
    ASSERT_NE(input, nullptr);
    for (const auto& [list, method] : {std::pair{"onChange", "OnInputChange"}, std::pair{"onSubmit", "OnSubmit"}}) {
        ASSERT_TRUE(input->HasMember(list)) << list;
        const rapidjson::Value& call = (*input)[list][0];
        EXPECT_EQ(std::string(call["mTarget"]["ref"].GetString()), "UI Root/Signup") << list;
        EXPECT_EQ(std::string(call["mMethodName"].GetString()), method) << list;
    }
}

// The gacha screens are levels of their own: the draw animation's view, controller and four path managers refer to
// objects of the level (a rarity's stars and, from rarity 4, its sparks), each cut object carries the cut component
// and a clip, the skip button calls the view; the result's view and scene refer to theirs and its buttons call the
// view by name; the debug level's view holds its five anchors and the input.
TEST_F(EngineObjectsTest, TheGachaLevelsAreWired) {
    ExpectSceneInSample("CharaGachaAnimation");
    ExpectSceneInSample("CharaGachaResult");
    ScreenLevel animation;
    std::string error;
    ASSERT_TRUE(animation.Read("CharaGachaAnimation", error)) << error;
    const rapidjson::Value* gacha = animation.At("Gacha");
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(animation.ExpectReferencesResolve(*gacha, "Vantor.Menus.Gacha.GachaAnimationView"), 2);
    EXPECT_EQ(
        animation.ExpectReferencesResolve(*animation.At("Gacha/Controller"), "Vantor.Menus.Gacha.CharaGachaController"),
        5);
    for (int rarity = 2; rarity <= 5; ++rarity) {
        SCOPED_TRACE(rarity);
        const rapidjson::Value* manager = animation.At("Gacha/Rarity" + std::to_string(rarity));
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(animation.ExpectReferencesResolve(*manager, "Vantor.Menus.Gacha.CharaGachaPathManager"),
                  21 + rarity + (rarity >= 4 ? 1 : 0));
        for (const rapidjson::Value& cut : (*manager)["children"].GetArray()) {
            EXPECT_FALSE(cut["active"].GetBool()) << cut["name"].GetString();
            bool view = false, clip = false;
            for (const rapidjson::Value& c : cut["components"].GetArray()) {
                view = view || (c.HasMember("script") &&
                                std::string(c["script"].GetString()) == "Vantor.Menus.Gacha.AnimationCutView");
                clip = clip || (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation");
            }
            EXPECT_TRUE(view && clip) << cut["name"].GetString();
        }
    }
    const rapidjson::Value* skip = ScreenLevel::FieldsOf(*animation.At("Gacha/Skip"), "Vantor.Common.ButtonController");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(std::string((*skip)["clickAction"].GetString()), "SkipClicked");
    EXPECT_EQ(std::string((*skip)["target"]["ref"].GetString()), "UI Root/Gacha");

    ScreenLevel result;
    ASSERT_TRUE(result.Read("CharaGachaResult", error)) << error;
    const rapidjson::Value* screen = result.At("CharaGachaResult");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(result.ExpectReferencesResolve(*screen, "Vantor.Menus.CharaGachaResult.CharaGachaResultView"), 14);
    EXPECT_EQ(result.ExpectReferencesResolve(*screen, "Vantor.Menus.CharaGachaResult.CharaGachaResultScene"), 1);
    result.ExpectButtonsCall({{"CharaGachaResult/Buy", "OnClickBuy"},
                              {"CharaGachaResult/TeamEdit", "OnClickCharacterEdit"},
                              {"CharaGachaResult/Extend", "OnClickExtendMaxCharacter"}},
                             "UI Root/CharaGachaResult");
    for (int star = 1; star <= 5; ++star)
        EXPECT_NE(result.At("CharaGachaResult/Picture/Stars/chara_hoshi0" + std::to_string(star)), nullptr) << star;

    ScreenLevel debug;
    ASSERT_TRUE(debug.Read("GachaAnimationDebug", error)) << error;
    EXPECT_EQ(debug.ExpectReferencesResolve(*debug.At("Debug"), "Vantor.Menus.Gacha.Debug.DebugCharacterGachaView"), 6);
    EXPECT_EQ(debug.ExpectReferencesResolve(*debug.At("Debug/Scale"), "Vantor.Menus.Gacha.CharacterScaleController"),
              2);
    for (const char* path :
         {"Debug/AnchorBottom/cut04_chara_rarity_3/cut04_rarity_all/chara_all/chara/chara_rarity_3",
          "Debug/AnchorCenter/cut03_ray_rarity_5/ray_rarity_5", "Debug/AnchorLeftBottom/cut04_sparks_rarity_4",
          "Debug/AnchorBottom/cut03_dialog_telop/cut03_telop/Label"})
        EXPECT_NE(debug.At(path), nullptr) << path;
    EXPECT_EQ(debug.At("Debug/AnchorLeftBottom/cut04_sparks_rarity_3"), nullptr) << "sparks only from rarity 4";
}

// The shop takes no tap until every banner's picture has loaded: a layout row naming an unpublished picture kept
// the main job's shop behind its loading indicator for good.
// A theater row that brings in a visual waits for its standing picture, and the loader never answers for a
// picture the server lacks: the shop's short story stopped at its third row for want of one.
TEST_F(EngineObjectsTest, EveryTheaterVisualsStandingPictureIsPublished) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    auto column = [](const MasterTable& table, const std::string& name) {
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == name) return static_cast<int>(c);
        return -1;
    };
    std::set<std::string> shown;                 // visual ids a theater row places in a slot
    std::map<std::string, std::string> folders;  // visual id -> 2-D id
    for (const MasterTable& table : tables) {
        if (table.name == "m_character_theater") {
            for (const char* slot :
                 {"m_character_visual_id_left", "m_character_visual_id_center", "m_character_visual_id_right"}) {
                const int c = column(table, slot);
                ASSERT_GE(c, 0) << slot;
                for (const auto& row : table.rows)
                    if (row[c].has_value() && *row[c] != "0") shown.insert(*row[c]);
            }
        } else if (table.name == "m_character_visual") {
            const int id = column(table, "id"), folder = column(table, "resource_2d_id");
            ASSERT_GE(id, 0);
            ASSERT_GE(folder, 0);
            for (const auto& row : table.rows)
                if (row[id].has_value() && row[folder].has_value()) folders[*row[id]] = *row[folder];
        }
    }
    ASSERT_FALSE(shown.empty());
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    for (const std::string& visual : shown) {
        ASSERT_TRUE(folders.count(visual)) << "visual " << visual << " has no m_character_visual row";
        const std::string& id = folders[visual];
        if (id.empty() || id == "0") continue;  // no images
        EXPECT_TRUE(RawImagePublished(options, "Characters/" + id + "/stand.pb"))
            << "visual " << visual << " (Characters/" << id << ")";
    }
}

TEST_F(EngineObjectsTest, TheShopBannerPicturesArePublished) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::set<std::string> pictures;
    for (const MasterTable& table : tables) {
        if (table.name != "m_gacha_layout") continue;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const std::string& name = table.columns[c].name;
            if (name != "main_img_path" && name != "decoration_img_path") continue;
            for (const auto& row : table.rows)
                if (row[c].has_value() && !row[c]->empty()) pictures.insert(*row[c]);
        }
    }
    ASSERT_FALSE(pictures.empty());
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    for (const std::string& picture : pictures) EXPECT_TRUE(RawImagePublished(options, picture + ".pb")) << picture;
}

}  // namespace
