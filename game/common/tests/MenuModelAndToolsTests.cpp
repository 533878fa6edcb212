// The menu character model (event texts, vector texts, voice faces, tap against turn, runs), the 2-D
// trigger that hides an effect, the debug tools (environment list, screen carousel, frame counter, quest
// search) and the battle-mode sample screen's cards and joins.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "game/battle/common/MotionSetting.h"
#include "game/common/CharacterMenu.h"
#include "game/common/Config.h"
#include "game/common/MouseSwipe.h"
#include "game/common/SceneManager.h"
#include "game/common/SelectionSliderController.h"
#include "game/common/SoundManager.h"
#include "game/common/debugging/DebugTools.h"
#include "game/common/menus/BattleModeSample.h"
#include "game/common/menus/EnvironmentSwitchView.h"
#include "game/common/tests/CommonSounds.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/SoundBankInfo.h"
#include "platform/audio/SoundEngine.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIPopupList.h"

namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::CharacterMenuController;
using Vantor::Games::QuestBattle::Animations::MotionEvent;

// The initializer runs for its side effect before the tests start, so the physics is in place by
// the time a fixture builds its world. Nothing reads the constant, hence the attribute.
[[maybe_unused]] const bool g_menuModelPhysics = [] {
    gametest::UseGameWorldPhysics();  // a model's press and release cast rays at its collider
    return true;
}();

// Both events are put into the one bank SE_MENU. The model answers them differently: the voice
// brings up face 3, the hit gives face 1.
constexpr const char* kVoice = "Play_VOX_ch001_01";
constexpr const char* kHit = "Play_SE_HIT";

GameObject* ToolObject(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Gives the full class name of the managed exception, or an empty string when the body returns
// normally, so a call that fails to raise shows up as a mismatch.
template <class F>
std::string ToolRaised(F&& body) {
    System::Exception* e = managed::CatchManaged(body);
    return e != nullptr ? e->GetClass()->GetFullName() : "";
}

class MenuModelTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The order matters: the engine must run before a bank can be loaded, the bank file must
        // exist, and the map must say which file holds an event before LoadSoundBankFromEvent can
        // turn the voice event into SE_MENU.bnk. The hit comes along, as it shares that file.
        commontest::StartSoundEngine();
        commontest::WriteSilentBank("SE_MENU", {kVoice, kHit});
        auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
        for (const char* event : {kVoice, kHit}) {
            auto* info = managed::New<Vantor::Model::SoundBankInfo>();
            info->EventName = S(event);
            info->FileName = S("SE_MENU.bnk");
            map->set_Item(S(event), info);
        }
        Vantor::Common::SoundManager::SetSoundBankInfoList(map);
        Vantor::Common::SoundManager::get_Instance()->LoadSoundBankFromEvent(S(kVoice));
        // Posted events are emptied here, so that a test sees just the ones it caused.
        commontest::TakePostedEvents();
    }
    void TearDown() override {
        // The bank map is static and would otherwise stay for the next test. The engine stops
        // before the world goes.
        Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
        commontest::StopSoundEngine();
        GameWorldTest::TearDown();
    }
    // A model with the swipe tracker the scene's "Controller" object carries.
    CharacterMenuController* Model() {
        // The tracker object exists before Initialize runs, so the model can find it there. The
        // handle lets a test write MovementX by hand in place of real pointer input. Initialize is
        // called directly and does not wait for a frame.
        swipe_.Reset(ToolObject(nullptr, "Controller")->AddComponent<Vantor::Common::MouseSwipe>());
        auto* controller = ToolObject(nullptr, "Model")->AddComponent<CharacterMenuController>();
        controller->Initialize();
        return controller;
    }
    managed::Handle<Vantor::Common::MouseSwipe> swipe_;
};

// The voice banks a menu model's set-up will load, read ahead for the characters whose motion settings an earlier
// model read: each bank once, none the manager has loaded, and nothing of a character whose setting was never read
// (reading it here would load its bundle); with no voice to read ahead nothing is asked.
TEST_F(MenuModelTest, VoiceBanksAreReadAheadOnceForTheSettingsAlreadyRead) {
    using Vantor::Games::QuestBattle::Animations::MotionSetting;
    using Vantor::Model::CharacterModel;
    // Two events in one bank are what shows that a bank is asked for once and not once per event.
    commontest::WriteSilentBank("vox_a", {"Play_VO_A1", "Play_VO_A2"});
    commontest::WriteSilentBank("vox_b", {"Play_VO_B"});
    auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
    // This map replaces the one from SetUp, so the SE_MENU events are listed again. Play_SE_HIT
    // keeps a known bank, and its absence from the result is then not a matter of a missing entry.
    for (auto [event, file] :
         {std::pair{kVoice, "SE_MENU.bnk"}, std::pair{kHit, "SE_MENU.bnk"}, std::pair{"Play_VO_A1", "vox_a.bnk"},
          std::pair{"Play_VO_A2", "vox_a.bnk"}, std::pair{"Play_VO_B", "vox_b.bnk"}}) {
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = S(event);
        info->FileName = S(file);
        map->set_Item(S(event), info);
    }
    Vantor::Common::SoundManager::SetSoundBankInfoList(map);
    // The text starts with two prefab paths, then the number of states. Each state line ends in
    // the number of event lines that follow it: "Attack1,atk1,2" is followed by two OnSound lines.
    // A null argument gives a model without a setting.
    const auto character = [](const char* states) {
        auto* model = managed::New<CharacterModel>();
        if (states != nullptr)
            model->set_MotionSettingForTests(managed::New<MotionSetting>(
                S((std::string("Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/ch_ctrl\n") + states).c_str())));
        return model;
    };
    CharacterModel* unread = character(nullptr);
    auto* team = managed::New<System::Collections::Generic::List<CharacterModel*>>();
    // The first model names A1 in vox_a, and the last names B in vox_b and then A2, again in
    // vox_a. The expected answer is therefore two files, in the order in which they are first met.
    team->Add(
        character("2\nAttack1,atk1,2\nOnSound,0.3,,,,,,,,Play_VO_A1\nOnSound,0.5,,,,,,,,Play_SE_HIT\n"
                  "Idle,idle,2\nOnSound,0.1,,,,,,,,play_vo_a2\nOnChangedFace,0.2,,,,,,,,\n"));
    team->Add(unread);
    team->Add(nullptr);
    team->Add(character("1\nSkill,skl,2\nOnSound,1,,,,,,,,Play_VO_B\nOnSound,1.2,,,,,,,,Play_VO_A2\n"));
    auto* asked = CharacterMenuController::ReadVoiceBanksAhead(team);
    ASSERT_NE(asked, nullptr);
    std::vector<std::string> names;
    for (System::String* name : *asked) names.push_back(U(name));
    EXPECT_EQ(names, (std::vector<std::string>{"vox_a.bnk", "vox_b.bnk"}));
    // The returned list and the engine's own queue have to agree, as the list is what the caller
    // later hands back to cancel.
    EXPECT_EQ(soundengine::GetBanksAhead(), names);
    EXPECT_EQ(unread->get_ReadMotionSetting(), nullptr);
    // Cancelling and waiting for the loader leaves no read in flight, so the empty queue checked
    // at the end belongs to the second team alone.
    Vantor::Common::SoundManager::get_Instance()->CancelBanksAheadNotLoaded(asked);
    EXPECT_TRUE(soundengine::WaitForBankLoaderIdle());

    auto* silent = managed::New<System::Collections::Generic::List<CharacterModel*>>();
    // One model was never read and the other has a face event but no sound; the answer is null and
    // not an empty list, which callers have to expect.
    silent->Add(unread);
    silent->Add(character("1\nIdle,idle,1\nOnChangedFace,0.2,,,,,,,,\n"));
    EXPECT_EQ(CharacterMenuController::ReadVoiceBanksAhead(silent), nullptr);
    EXPECT_TRUE(soundengine::GetBanksAhead().empty());
}

// A model made again for a character (a list the server sent afresh) has read no setting of its own: its voices'
// banks are read ahead from the setting an earlier model of the same resource read, and a model of a resource no
// model read, or of none, asks for nothing.
TEST_F(MenuModelTest, VoiceBanksAreReadAheadFromTheSettingAnEarlierModelOfTheResourceRead) {
    using Vantor::Games::QuestBattle::Animations::MotionSetting;
    using Vantor::Model::CharacterModel;
    commontest::WriteSilentBank("vox_c", {"Play_VO_C"});
    auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
    auto* info = managed::New<Vantor::Model::SoundBankInfo>();
    info->EventName = S("Play_VO_C");
    info->FileName = S("vox_c.bnk");
    map->set_Item(S("Play_VO_C"), info);
    Vantor::Common::SoundManager::SetSoundBankInfoList(map);
    const auto model = [](const char* resource) {
        auto* made = managed::New<CharacterModel>();
        made->set_Resource3dId(resource != nullptr ? S(resource) : nullptr);
        return made;
    };
    // This model is made just to file the setting under "ch_voice"; it is not kept, and none of
    // the teams below contains it.
    model("ch_voice")
        ->set_MotionSettingForTests(
            managed::New<MotionSetting>(S("Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/"
                                          "ch_ctrl\n1\nIdle,idle,1\nOnSound,0.1,,,,,,,,Play_VO_C\n")));
    const struct {
        const char* what;
        const char* resource;
        std::vector<std::string> asked;
    } cases[] = {{"made again for the resource", "ch_voice", {"vox_c.bnk"}},
                 {"of a resource no model read", "ch_other", {}},
                 {"of no resource", nullptr, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterModel* again = model(c.resource);
        auto* team = managed::New<System::Collections::Generic::List<CharacterModel*>>();
        team->Add(again);
        auto* asked = CharacterMenuController::ReadVoiceBanksAhead(team);
        std::vector<std::string> names;
        // A null answer means there is nothing to ask for, so the loop tests for it before it
        // reads the count, and names stays empty as the last two cases expect.
        for (int32_t i = 0; asked != nullptr && i < asked->get_Count(); ++i) names.push_back(U(asked->get_Item(i)));
        EXPECT_EQ(names, c.asked);
        EXPECT_EQ(soundengine::GetBanksAhead(), c.asked);
        EXPECT_EQ(again->get_ReadMotionSetting(), nullptr) << "the model read its own setting";
        // Each round empties the queue, since the next case compares the whole of GetBanksAhead
        // with its own list.
        Vantor::Common::SoundManager::get_Instance()->CancelBanksAheadNotLoaded(asked);
        EXPECT_TRUE(soundengine::WaitForBankLoaderIdle());
        EXPECT_TRUE(soundengine::GetBanksAhead().empty());
    }
}

// A model made again for a character shares the setting an earlier model of the same resource read, rather than
// loading and parsing one of its own, so the copies that screens keep of the account's characters hold one setting
// between them; a model that has its own keeps it.
TEST_F(MenuModelTest, AModelMadeAgainSharesTheSettingReadForItsResource) {
    using Vantor::Games::QuestBattle::Animations::MotionSetting;
    using Vantor::Model::CharacterModel;
    const auto model = [](const char* resource) {
        auto* made = managed::New<CharacterModel>();
        made->set_Resource3dId(S(resource));
        return made;
    };
    // The checks below compare pointers: sharing means the same object, not equal contents.
    const auto setting = [](const char* figure) {
        return managed::New<MotionSetting>(S((std::string("Default/Prefabs/Chara/") + figure +
                                              "\nDefault/Prefabs/Chara/ch_ctrl\n1\nIdle,idle,1\nOnSound,0.1,,,,,,,,\n")
                                                 .c_str()));
    };
    MotionSetting* first = setting("ch001");
    model("ch_shared")->set_MotionSettingForTests(first);
    CharacterModel* again = model("ch_shared");
    // Asking for the setting stores the shared one on the model, so get_ReadMotionSetting, which
    // reads nothing in, returns it too. Reading voice banks ahead, in contrast, leaves that one
    // null.
    EXPECT_EQ(again->get_MotionSetting(), first);
    EXPECT_EQ(again->get_ReadMotionSetting(), first);
    EXPECT_EQ(CharacterModel::ReadMotionSettingOf(S("ch_shared")), first);
    // One with a setting of its own keeps it, and is what the next model of the resource shares.
    CharacterModel* own = model("ch_shared");
    MotionSetting* second = setting("ch002");
    own->set_MotionSettingForTests(second);
    EXPECT_EQ(own->get_MotionSetting(), second);
    // A later setting for the resource does not reach a model that already holds one: again stays
    // on first, and the next new model gets second.
    EXPECT_EQ(again->get_MotionSetting(), first);
    EXPECT_EQ(model("ch_shared")->get_MotionSetting(), second);
}

TEST_F(MenuModelTest, EventTextsCarryTheSoundOrTheEffectAtOneDecimal) {
    auto* event = managed::New<MotionEvent>();
    event->BankEvent = S("se_hit");
    EXPECT_EQ(U(CharacterMenuController::EventText(event)), "_SND_se_hit_SND_");
    event->set_EffectPrefabPath(S("Effects/fx_01"));
    // The numbers are chosen to need rounding: 0.26 becomes 0.3, 2.04 becomes 2.0 and 12.35
    // becomes 12.4.
    event->EffectPosition = Vector3{0.26f, 1.0f, 2.04f};
    event->EffectRotation = Vector3{0.0f, -90.0f, 12.35f};
    event->IsMovableEffect = true;
    event->IsLaser = true;
    // An event with both: the effect text wins.
    const std::string text = U(CharacterMenuController::EventText(event));
    EXPECT_EQ(text, "_EFF_Effects/fx_01_EFF_(0.3, 1.0, 2.0)_EFF_(0.0, -90.0, 12.4)_EFF_True_EFF_False_EFF_True_EFF_");
    // Reading back gives the rounded values, so the position comes out as 0.3 and not 0.26. The
    // flags follow the two vectors in the order movable, projectile, laser.
    const auto parts = CharacterMenuController::ReadEffectText(S(text.c_str()));
    EXPECT_EQ(U(parts.prefabPath), "Effects/fx_01");
    EXPECT_FLOAT_EQ(parts.position.x, 0.3f);
    EXPECT_FLOAT_EQ(parts.position.y, 1.0f);
    EXPECT_FLOAT_EQ(parts.position.z, 2.0f);
    EXPECT_FLOAT_EQ(parts.rotation.y, -90.0f);
    EXPECT_TRUE(parts.movable);
    EXPECT_FALSE(parts.projectile);
    EXPECT_TRUE(parts.laser);
    // An event with neither sound nor effect gives null, not an empty text.
    auto* neither = managed::New<MotionEvent>();
    EXPECT_EQ(CharacterMenuController::EventText(neither), nullptr);
}

TEST_F(MenuModelTest, VectorAndEffectTextsReadBack) {
    struct Case {
        const char* text;
        Vector3 value;
    };
    // The text is first reduced to digits, signs, points and commas and then cut at the commas.
    // "(-1.5,2,3,4)" leaves four numbers, of which the fourth is ignored.
    const Case cases[] = {{"(0.3, 1.0, 2.0)", {0.3f, 1.0f, 2.0f}},
                          {"(-1.5,2,3,4)", {-1.5f, 2.0f, 3.0f}},
                          {"(1,)", {1.0f, 0.0f, 0.0f}},  // missing numbers read as 0
                          {"(7)", {7.0f, 0.0f, 0.0f}},
                          {"", {0.0f, 0.0f, 0.0f}},
                          {"x=1; y=2; z=3", {123.0f, 0.0f, 0.0f}}};  // only digits, signs, points and commas count
    for (const Case& c : cases) {
        const Vector3 v = CharacterMenuController::StringToVector3(S(c.text));
        EXPECT_FLOAT_EQ(v.x, c.value.x) << c.text;
        EXPECT_FLOAT_EQ(v.y, c.value.y) << c.text;
        EXPECT_FLOAT_EQ(v.z, c.value.z) << c.text;
    }
    // "1-2" passes the filter, since digits and signs are both kept, but it is not a number, so
    // parsing raises.
    EXPECT_EQ(ToolRaised([] { CharacterMenuController::StringToVector3(S("(1-2, 3)")); }), "System.FormatException");
    // This text splits into four pieces, "", "p", "(1,2,3)" and "", too few to reach the flags.
    EXPECT_EQ(ToolRaised([] { CharacterMenuController::ReadEffectText(S("_EFF_p_EFF_(1,2,3)_EFF_")); }),
              "System.IndexOutOfRangeException");
    // The empty brackets read as zero vectors, so parsing gets as far as "yes", which is no
    // boolean.
    EXPECT_EQ(
        ToolRaised([] { CharacterMenuController::ReadEffectText(S("_EFF_p_EFF_()_EFF_()_EFF_yes_EFF_a_EFF_b_EFF_")); }),
        "System.FormatException");
    // Empty pieces are kept: the text is two marks with nothing around them, which gives three. An
    // effect text starts and ends with a mark, so its first and last pieces are empty and the path
    // is the second.
    EXPECT_EQ(CharacterMenuController::SplitEffectStringForEffect(S("_EFF__EFF_"))->Length(), 3);
}

TEST_F(MenuModelTest, AVoiceShowsFaceThreeAndIdleRestoresTheStandingFace) {
    CharacterMenuController* model = Model();
    model->set_StandFace(2);
    model->PlaySoundText(S("_SND_Play_SE_HIT_SND_"));
    EXPECT_EQ(model->get_CurrentFaceIndex(), 1);
    model->PlaySoundText(S((std::string("_SND_") + kVoice + "_SND_").c_str()));
    EXPECT_EQ(model->get_CurrentFaceIndex(), 3);
    model->PlaySoundText(S("_SND_VOX_a_SND_b_SND_"));  // not one event between two marks: nothing
    // The rejected text names two events and posts neither, so the list holds just the hit and the
    // voice, in the order played.
    EXPECT_EQ(commontest::TakePostedEvents(), (std::vector<std::string>{kHit, kVoice}));
    model->KeepStandingFace(false);  // still in the motion
    EXPECT_EQ(model->get_CurrentFaceIndex(), 3);
    model->KeepStandingFace(true);  // back in an idle state
    EXPECT_EQ(model->get_CurrentFaceIndex(), 2);
}

TEST_F(MenuModelTest, SmallSwipesAddUpAcrossPressesUntilOneTurns) {
    CharacterMenuController* model = Model();
    std::vector<std::string> clicks;
    model->OnCharacterClicked = managed::NewDelegate<CharacterMenuController::ClickedAction>(
        [&clicks](CharacterMenuController*) { clicks.push_back("click"); });
    // Movement is set for a single Update and cleared before the release, so each press adds its
    // amount exactly once.
    auto press = [&](float movement) {
        model->PressModel();
        swipe_->MovementX = movement;
        model->Update();
        swipe_->MovementX = 0.0f;
        model->ReleaseModel();
    };
    // The amount outlives the release: 2.0 remains after the tap and carries into the following
    // presses.
    press(2.0f);
    EXPECT_EQ(clicks.size(), 1u);  // 2.0 is under the threshold: a tap
    EXPECT_FLOAT_EQ(model->get_RotationAmount(), 2.0f);
    press(0.0f);
    EXPECT_EQ(clicks.size(), 2u);
    const float before = model->get_transform()->get_eulerAngles().y;
    // Only this press's 1.0 turns the model, not the 3.0 gathered. The difference is taken modulo
    // 360 because the angle falls with a positive swipe and may wrap: from 0 to 359 gives (0 - 359
    // + 360) mod 360 = 1.
    press(1.0f);  // 3.0 in all: a turn, not a tap, and the count starts over
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_FLOAT_EQ(model->get_RotationAmount(), 0.0f);
    EXPECT_FALSE(model->get_IsRotating());
    EXPECT_NEAR(std::fmod(before - model->get_transform()->get_eulerAngles().y + 360.0f, 360.0f), 1.0f, 1e-3f);
    // Without a press the swipe turns nothing.
    swipe_->MovementX = 5.0f;
    model->Update();
    EXPECT_FLOAT_EQ(model->get_RotationAmount(), 0.0f);
}

// The engine sends a model the release of a press it was sent, also when a UI button over the model took
// that press: only a press on the model makes its release a tap.
TEST_F(MenuModelTest, AReleaseIsATapOnlyAfterThePressWasTheModels) {
    // The factory must exist before the InputManager is created, and the manager must sit in its
    // global slot before the model handles a press.
    ScopedClassFactory factory = ScopedClassFactory::For<InputManager>();
    InputManager* input = CreateObject<InputManager>();
    SetGlobalManagerAt(kInputManager, input);
    UICamera::currentCamera = nullptr;  // no UI camera has cast a ray
    GameObject* cameraObject = ToolObject(nullptr, "Camera3D");
    // The tag is set on the native object behind the managed wrapper, reached through its cached
    // pointer.
    static_cast<Morva::GameObject*>(GetCachedPtrFromScriptingWrapper(cameraObject))->SetTag(kMainCameraTag);
    cameraObject->get_transform()->set_position(Vector3{0, 0, -6});
    MorvaEngine::Camera* camera = cameraObject->AddComponent<MorvaEngine::Camera>();
    CharacterMenuController* model = Model();
    model->get_gameObject()->AddComponent<MorvaEngine::BoxCollider>();
    std::vector<std::string> clicks;
    model->OnCharacterClicked = managed::NewDelegate<CharacterMenuController::ClickedAction>(
        [&clicks](CharacterMenuController*) { clicks.push_back("click"); });
    // The pointer is placed by projecting the model's origin through the camera, so the test does
    // not depend on the screen size. The BoxCollider gives the ray something to hit.
    const Vector3 onModel = camera->WorldToScreenPoint(Vector3{0, 0, 0});
    input->SetMousePosition(onModel.x, onModel.y);

    model->OnMouseUp();  // the UI's press: the model ignored its press
    EXPECT_TRUE(clicks.empty());
    model->OnMouseDown();  // no UI under the finger: the model's own press
    model->OnMouseUp();
    EXPECT_EQ(clicks.size(), 1u);
    model->OnMouseUp();  // that press is over
    EXPECT_EQ(clicks.size(), 1u);

    // The UI camera's ray runs through the stage too: the model it meets there is no UI.
    GameObject* uiObject = ToolObject(nullptr, "UI Camera");
    MorvaEngine::Camera* ui = uiObject->AddComponent<MorvaEngine::Camera>();
    ui->set_orthographic(true);
    // A negative near plane starts the view 10 units behind the camera. Camera and model both
    // stand at the origin, so with a positive one the ray would begin inside the model's box or
    // past it. The mask below lets the camera draw layer 5 alone.
    ui->set_nearClipPlane(-10);
    ui->set_cullingMask(1 << 5);
    UICamera::currentCamera = ui;
    model->OnMouseDown();
    model->OnMouseUp();
    EXPECT_EQ(clicks.size(), 2u);
    // A button it draws over the model takes the press, and the release the engine still sends is no tap.
    GameObject* button = ToolObject(nullptr, "Button");
    // Layer 5 is the one the UI camera draws, and the button stands at the origin, under the
    // pointer.
    button->set_layer(5);
    button->AddComponent<MorvaEngine::BoxCollider>()->set_size(Vector3{0.3f, 0.3f, 0});
    model->OnMouseDown();
    model->OnMouseUp();
    EXPECT_EQ(clicks.size(), 2u);
    // The static camera and the global slot are cleared so that later tests do not meet pointers
    // to objects of this one. The slot is emptied before the manager is destroyed.
    UICamera::currentCamera = nullptr;
    SetGlobalManagerAt(kInputManager, nullptr);
    DestroySingleObject(input);
}

TEST_F(MenuModelTest, ARunEndsExactlyOnItsDestinationOrHandsOver) {
    CharacterMenuController* model = Model();
    int stopped = 0;
    model->OnMoveStopped = managed::NewDelegate<System::Action>([&stopped] { ++stopped; });
    // Writing the destination starts the run, and the frames move the model. Midway it is strictly
    // between the two points; at the end it is compared with exact equality, because the run lands
    // on the destination itself and not where its last step fell.
    model->PositionDestination = Vector3{1.0f, 0.0f, 0.0f};
    Frames(5);
    const Vector3 midway = model->get_transform()->get_position();
    EXPECT_GT(midway.x, 0.0f);
    EXPECT_LT(midway.x, 1.0f);
    Frames(30);
    const Vector3 end = model->get_transform()->get_position();
    EXPECT_EQ(end.x, 1.0f);
    EXPECT_EQ(end.y, 0.0f);
    EXPECT_EQ(end.z, 0.0f);
    EXPECT_EQ(stopped, 1);
    // A w of 1 is the identity rotation, so the model no longer faces the way it ran.
    EXPECT_EQ(model->get_transform()->get_rotation().w, 1.0f);

    int chained = 0;
    // With a chain action set, arriving neither snaps to the destination nor reports a stop. The
    // position stays at 1.0, the model is again about to arrive on the next frame, and two frames
    // make two calls.
    model->OnChainAfterStopped = managed::NewDelegate<System::Action>([&chained] { ++chained; });
    model->PositionDestination = Vector3{1.05f, 0.0f, 0.0f};  // shorter than one frame's step
    Frames(2);
    EXPECT_EQ(chained, 2);  // called on every frame until it moves the destination or clears itself
    EXPECT_EQ(model->get_transform()->get_position().x, 1.0f);
    EXPECT_EQ(stopped, 1);
}

TEST_F(MenuModelTest, ATriggerHidesTheEffectWhileItOverlaps) {
    auto* control = ToolObject(nullptr, "Control")->AddComponent<Vantor::Common::ControlEffect>();
    control->effect = ToolObject(nullptr, "Effect");
    control->OnTriggerEnter2D(nullptr);
    EXPECT_FALSE(control->effect->get_activeSelf());
    control->OnTriggerExit2D(nullptr);
    EXPECT_TRUE(control->effect->get_activeSelf());
}

// --- debug tools ---------------------------------------------------------------------------------------------

class DebugToolsTest : public gametest::GameWorldTest {
  protected:
    // Environment and time scale are global, so a test that changes them would affect the ones
    // after it.
    void TearDown() override {
        Vantor::Common::Config::set_CurrentEnvironment(Vantor::Common::Env::Prod);
        SetTimeScale(1.0f);
        GameWorldTest::TearDown();
    }
};

TEST_F(DebugToolsTest, TheEnvironmentListDropsNoneAndSwitchesByName) {
    auto* view = ToolObject(nullptr, "Env")->AddComponent<Vantor::Menus::DebugMenu::EnvironmentSwitchView>();
    view->label = ToolObject(nullptr, "Label")->AddComponent<UILabel>();
    view->popupList = ToolObject(nullptr, "List")->AddComponent<UIPopupList>();
    view->popupList->items = managed::New<managed::List<System::String*>>();
    for (const char* item : {"None", "Tst", "Dev", "Stg", "Prod"}) view->popupList->items->Add(S(item));
    // The label, the list and its items have to be set before Initialize, which already writes the
    // label's text.
    view->Initialize();
    EXPECT_EQ(U(view->label->get_text()), "Env:Prod");
    TakeLoggerLines();

    view->popupList->set_value(S("None"));
    view->OnChangedEnvironment();
    EXPECT_EQ(view->popupList->items->get_Count(), 4);
    EXPECT_EQ(U(view->popupList->items->get_Item(0)), "Tst");
    EXPECT_EQ(Vantor::Common::Config::get_CurrentEnvironment(), Vantor::Common::Env::Prod);

    view->popupList->set_value(S("Dev"));
    view->OnChangedEnvironment();
    EXPECT_EQ(Vantor::Common::Config::get_CurrentEnvironment(), Vantor::Common::Env::Dev);
    EXPECT_EQ(U(view->label->get_text()), "Env: Dev");
    // One line is expected although the log was last emptied before the choice of "None", so that
    // choice must not log a switch.
    EXPECT_EQ(TakeLoggerLines("Info"),
              (std::vector<std::string>{"Vantor.Menus.DebugMenu.EnvironmentSwitchView: Environment Switched to Dev"}));
}

TEST_F(DebugToolsTest, TheScreenCarouselTurnsOnlyOnARealSwipe) {
    managed::Handle<GameObject> cards[2];
    const char* names[] = {"MyPage", "Quest"};
    for (int i = 0; i < 2; ++i) {
        cards[i].Reset(ToolObject(nullptr, names[i]));
        cards[i]->SetActive(false);
        ServeResource((std::string("Debug/") + names[i]).c_str(), cards[i].Get());
    }
    GameObject* holder = ToolObject(nullptr, "Debugging");
    holder->AddComponent<Vantor::UI::Carousel>();
    auto* swipe = holder->AddComponent<Vantor::Common::MouseSwipe>();
    auto* controller = holder->AddComponent<Vantor::Debugging::DebuggingController>();
    // The panel container is assigned before the first Frame, in which the controller starts,
    // finds the carousel on its own object, sets up the tracker and fills the panel with the two
    // cards.
    controller->panelContainer = ToolObject(holder, "Panel")->AddComponent<UIPanel>();
    Frame();
    EXPECT_EQ(controller->carousel->CircleRadius, 1200.0f);
    EXPECT_EQ(swipe->CameraSwipeMode, Vantor::Common::MouseSwipeCameraMode::Raw);
    EXPECT_EQ(controller->panelContainer->get_transform()->get_childCount(), 2);

    // A drift of 0.1 keeps the front card; 30 either way turns to the other one.
    swipe->DistanceXFromOrigin = 0.1f;
    controller->OnMouseUp(swipe);
    EXPECT_EQ(U(controller->FrontLevel()), "MyPage");
    swipe->DistanceXFromOrigin = -30.0f;
    controller->OnMouseUp(swipe);
    EXPECT_EQ(controller->carousel->get_Index(), 1);
    EXPECT_EQ(U(controller->FrontLevel()), "Quest");
    swipe->DistanceXFromOrigin = 30.0f;
    controller->OnMouseUp(swipe);
    EXPECT_EQ(U(controller->FrontLevel()), "MyPage");
}

TEST_F(DebugToolsTest, TheFrameCounterShowsFramesPerSecondOfGameTime) {
    auto* counter = ToolObject(nullptr, "FPS")->AddComponent<Vantor::Debugging::FPSCounter>();
    counter->FPSLabel = ToolObject(nullptr, "Label")->AddComponent<UILabel>();
    // 31 frames of 1/60 s make about 0.517 s, just past the half second after which the label is
    // written.
    Frames(31, 1.0 / 60.0);  // the first half second, which began with the set-up's frame
    EXPECT_NE(U(counter->FPSLabel->get_text()), "");
    // Blanking the label shows that the text read next was written anew.
    counter->FPSLabel->set_text(S(""));
    Frames(30, 1.0 / 60.0);  // the next half second: 60 frames a second at full speed
    EXPECT_EQ(U(counter->FPSLabel->get_text()), "60 FPS");
    SetTimeScale(0.5f);
    counter->FPSLabel->set_text(S(""));
    // At half speed 62 frames of 1/60 s advance game time by about 0.517 s, again just past one
    // interval. The expected figure halves with the time scale, from 60 to 30.
    Frames(62, 1.0 / 60.0);
    EXPECT_EQ(U(counter->FPSLabel->get_text()), "30 FPS");
}

TEST_F(DebugToolsTest, SearchingAnIdFindsItsRowOrLeavesTheList) {
    auto* starter = ToolObject(nullptr, "Quest")->AddComponent<Vantor::Debugging::QuestBattleDebug>();
    starter->allQuestID = managed::New<managed::List<int32_t>>();
    for (int32_t id : {101, 102, 205}) starter->allQuestID->Add(id);
    // The row is the zero-based position in the list, so 205, the third id, is on row 2.
    EXPECT_EQ(starter->RowOf(S("205")), 2);
    EXPECT_EQ(starter->RowOf(S("999")), -1);
    EXPECT_EQ(starter->RowOf(S("10")), -1);  // the whole id, not a prefix
    starter->searchLabel = ToolObject(nullptr, "Search")->AddComponent<UILabel>();
    starter->searchLabel->set_text(S("999"));
    starter->SearchLabelChanged();  // no scroll view moved, nothing raised
    auto* row = ToolObject(nullptr, "Row")->AddComponent<UILabel>();
    row->set_text(S("102"));
    starter->selectedMap = ToolObject(nullptr, "Selected")->AddComponent<UILabel>();
    // The row's own text is the source: "102" is parsed into the static QuestID and copied to the
    // selected label, which must be set beforehand.
    starter->SelectMap(row);
    EXPECT_EQ(Vantor::Debugging::QuestBattleDebug::QuestID, 102);
    EXPECT_EQ(U(starter->selectedMap->get_text()), "102");
    // The id is static and outlives the test, so it is put back to 1.
    Vantor::Debugging::QuestBattleDebug::QuestID = 1;
}

class QuestListTest : public masterdatatest::MasterGameWorldTest {};

TEST_F(QuestListTest, TheQuestStarterListsEveryStageAndARowClickSelectsIt) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    WriteMasterDatabase(tables);
    // Clearing the cache after the write makes the quest list come from the new database and not
    // from rows an earlier test left in memory.
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    managed::Handle<GameObject> row(ToolObject(nullptr, "QuestBattleDebug_Label"));
    row->SetActive(false);
    // The list's rows are made from this template and need both parts: the label holds the id, the
    // trigger takes the click.
    row->AddComponent<UILabel>();
    row->AddComponent<UIEventTrigger>();
    ServeResource("_Debug/QuestBattleDebug_Label", row.Get());

    GameObject* holder = ToolObject(nullptr, "QuestBattle");
    auto* starter = holder->AddComponent<Vantor::Debugging::QuestBattleDebug>();
    starter->uiGrid = ToolObject(holder, "Grid")->AddComponent<UIGrid>();
    starter->selectedMap = ToolObject(holder, "Selected")->AddComponent<UILabel>();
    Frames(2);  // Start runs the list's coroutine by name
    ASSERT_TRUE(starter->allQuestID);
    ASSERT_GT(starter->allQuestID->get_Count(), 1);
    auto* rows = starter->uiGrid->GetChildList();
    ASSERT_EQ(rows->get_Count(), starter->allQuestID->get_Count());
    const std::string first = std::to_string(starter->allQuestID->get_Item(0));
    // The first id of the list is selected without a click.
    EXPECT_EQ(U(starter->selectedMap->get_text()), first);
    EXPECT_EQ(Vantor::Debugging::QuestBattleDebug::QuestID, starter->allQuestID->get_Item(0));
    // A click on the second row selects its id through the row's own label.
    auto* second = rows->get_Item(1)->GetComponent<UIEventTrigger>();
    ASSERT_NE(second->onClick, nullptr);
    // Executing the delegates stands for a click, without a pointer or a camera.
    EventDelegate::Execute(second->onClick);
    EXPECT_EQ(Vantor::Debugging::QuestBattleDebug::QuestID, starter->allQuestID->get_Item(1));
    EXPECT_EQ(U(starter->selectedMap->get_text()), std::to_string(starter->allQuestID->get_Item(1)));
    Vantor::Debugging::QuestBattleDebug::QuestID = 1;
}

// --- battle-mode sample screen -------------------------------------------------------------------------------

class BattleSampleTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // The manager's state outlives a test, so it is reset at both ends, and the join clicks
        // start from a current scene of None.
        Vantor::Common::SceneManager::ResetForTests();
        card_.Reset(ToolObject(nullptr, "BattleItem"));
        card_->SetActive(false);
        auto* view = card_->AddComponent<Vantor::Menus::Battle::BattleItemView>();
        // Labels, picture and ticket icon are children of the card, so a copy of the card brings
        // its own set and the three views do not write into each other.
        view->nameLabel = ToolObject(card_.Get(), "Name")->AddComponent<UILabel>();
        view->ticketNumLabel = ToolObject(card_.Get(), "Tickets")->AddComponent<UILabel>();
        view->rankingLabel = ToolObject(card_.Get(), "Ranking")->AddComponent<UILabel>();
        view->joinBtnLabel = ToolObject(card_.Get(), "Join")->AddComponent<UILabel>();
        view->image = ToolObject(card_.Get(), "Image")->AddComponent<UITexture>();
        view->ticket = ToolObject(card_.Get(), "Ticket")->AddComponent<UISprite>();
        ServeResource("Default/Prefabs/Menus/Battle/BattleItem", card_.Get());
        picture_.Reset(managed::New<MorvaEngine::Texture2D>(4, 4));
        ServeResource("Default/Textures/Samples/battle-img-mugen", picture_.Get());
    }
    void TearDown() override {
        Vantor::Common::SceneManager::ResetForTests();
        GameWorldTest::TearDown();
    }
    managed::Handle<GameObject> card_;
    managed::Handle<MorvaEngine::Texture2D> picture_;
};

TEST_F(BattleSampleTest, ThreeCardsInOrderAndOnlyTheBattlesJoin) {
    GameObject* screen = ToolObject(nullptr, "BattleModeSample");
    auto* grid = ToolObject(screen, "Grid")->AddComponent<UIGrid>();
    auto* controller = screen->AddComponent<Vantor::Menus::Battle::BattleController>();
    controller->battleItemGrid = grid;
    // The grid has to be assigned before these frames, in which the controller starts and fills it
    // with cards.
    Frames(3);
    auto* cards = grid->GetChildList();
    ASSERT_EQ(cards->get_Count(), 3);
    struct Expected {
        const char* name;
        const char* ranking;
        const char* tickets;
        bool ticketIcon;
    };
    // The names mean endless battle, team battle and PVP battle; the other texts read "now: place
    // 34567" and "1 of 10". The PVP card has neither rank nor tickets: both texts are empty and
    // its icon is off.
    const Expected expected[] = {{"無限バトル", "(現在：34567位)", "(1/10枚)", true},
                                 {"チームバトル", "(現在：34567位)", "(1/10枚)", true},
                                 {"PVPバトル", "", "", false}};
    std::vector<Vantor::Menus::Battle::BattleItemView*> views;
    for (int32_t i = 0; i < 3; ++i) {
        auto* view = cards->get_Item(i)->GetComponent<Vantor::Menus::Battle::BattleItemView>();
        ASSERT_NE(view, nullptr);
        views.push_back(view);
        EXPECT_EQ(U(view->nameLabel->get_text()), expected[i].name);
        EXPECT_EQ(U(view->rankingLabel->get_text()), expected[i].ranking);
        EXPECT_EQ(U(view->ticketNumLabel->get_text()), expected[i].tickets);
        EXPECT_EQ(view->ticket->get_gameObject()->get_activeSelf(), expected[i].ticketIcon);
        EXPECT_EQ(U(view->joinBtnLabel->get_text()), "バトル参加");
        EXPECT_EQ(view->image->get_mainTexture(), picture_.Get());
    }
    auto* manager = Vantor::Common::SceneManager::get_Instance();
    // The PVP card is clicked first, while the scene is still None, so that a scene change caused
    // by it would show.
    views[2]->OnClickJoin();
    EXPECT_EQ(manager->get_CurrentScene(), Vantor::Common::Scenes::None);
    views[0]->OnClickJoin();
    EXPECT_EQ(manager->get_CurrentScene(), Vantor::Common::Scenes::MugenBattle);
}

}  // namespace
