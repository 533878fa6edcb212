// The quest result screen over a scripted finish answer on the stepped clock: the first clear's stamps and
// waits against a second clear, the stars and the all-missions mark, failed mode, the grid's pages, cells
// and merging, three gauges at most, the reward popups and the exit buttons' lock and rules.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Input/InputManager.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/battle/result/QuestResultViewController.h"
#include "game/battle/result/ResultGridItems.h"
#include "game/battle/result/ResultWidgets.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/RewardGetPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestBattleResponses.h"
#include "game/model/SoundBankInfo.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace questresulttest {

namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Games::QuestBattle::Result::QuestResultViewController;
using Vantor::Model::QuestBattleFinishResponse;
using Vantor::Model::RewardContentType;
using ItemModel = Vantor::Games::QuestBattle::Result::GridItem::ResultPresentItemModel;
using namespace Vantor::Games::QuestBattle::Result;

const rewardstest::Texts kTexts = {
    {"quest_result_get_item_nothing", "Nothing found"},
    {"ui_quest_select", "Stages"},
    {"ui_result_goto_event", "Events"},
    {"ui_close", "Close"},
    {"ui_result_quest_full_opened_title", "All open"},
    {"ui_result_quest_full_opened", "Every stage is open"},
    {"quest_first_reward_title", "First clear"},
    {"quest_event_first_clear_reward_description", "For clearing {quest}"},
};

// The same bytes as the colon in kInvalidClearTime. An ASCII colon would look much alike in a
// failure message and still not compare equal.
const std::string kColon = "\xEF\xBC\x9A";

// The reward popup's parts, inactive as a served prefab is.
GameObject* RewardPopupPrefab() {
    GameObject* root = Child(nullptr, "RewardGetPopup");
    root->SetActive(false);
    auto* popup = root->AddComponent<Vantor::Common::RewardGetPopupComponent>();
    GameObject* container = Child(root, "Container");
    popup->container = container;
    popup->titleObj = Child(container, "TitleFrame");
    popup->titleLabel = Part<UILabel>(popup->titleObj.Get(), "Title");
    popup->messageLabel = Part<UILabel>(container, "Message");
    popup->itemNameLabel = Part<UILabel>(container, "ItemName");
    popup->buttonLabel = Part<UILabel>(container, "ButtonLabel");
    auto* holder = Part<Vantor::Common::CommonThumbnailHolder>(container, "Thumbnail");
    holder->size = Vantor::Common::CommonThumbnailHolder::ThumbnailSize::Small;
    popup->thumbnailHolder = holder;
    return root;
}

// The two flags of a stage mission in the answer: {true, false} was cleared in an earlier run,
// {true, true} is new with this one, and {false, false} is still open.
struct Mission {
    bool cleared, first;
};

class QuestResultViewTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The exit buttons are tested through their box colliders, so the physics world is set up
        // before a screen is built.
        gametest::UseGameWorldPhysics();
        std::vector<SampleData::MasterTable> tables = rewardstest::RewardsMaster(kTexts);
        std::vector<SampleData::MasterTable> sample;
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, sample, error)) << error;
        // Takes the two named tables from the sample data in place of the test's own rows. The
        // swap works by name on tables that are already in the list; one that exists only in the
        // sample is not added. The gauges need real level rows to count through.
        for (auto& t : tables)
            for (auto& s : sample)
                if (t.name == s.name && (t.name == "m_character_level_table" || t.name == "m_constant")) t = s;
        WriteMaster(tables);
        thumbnail_.Reset(rewardstest::ThumbnailPrefab());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", thumbnail_.Get());
        rewardPopup_.Reset(RewardPopupPrefab());
        ServeResource("Default/Prefabs/Common/RewardGetPopup", rewardPopup_.Get());
        // The tag has to be known before Open puts it on the answer's holder. The check keeps a
        // second test in the same process from registering it again.
        if (StringToTag(QuestResultViewController::ResultTagName) < 0)
            RegisterTag(20100, QuestResultViewController::ResultTagName);
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::QuestBattle, true);
        // The records are a process-wide instance, and things dropped by an earlier test would
        // appear as extra cells in the grid.
        Vantor::Menus::Quest::QuestRecords::get_Instance()->Reset();
        Vantor::Common::RewardGetPopup::ResetForTests();
        auto* player = managed::New<Vantor::Model::PlayerModel>();
        player->set_MaxCharacter(100);
        player->set_UserType(1);  // past the tutorial
        Vantor::Common::User::set_Player(player);
        auto* owned = managed::New<Vantor::Common::User::CharacterList>();
        // Ids 1 to 4 are the ones AddCharacterResult refers to. They share master character 7, so
        // the results differ in experience alone.
        for (int id = 1; id <= 4; ++id) {
            auto* c = managed::New<Vantor::Model::CharacterModel>();
            c->set_Id(id);
            c->set_MCharacterId(7);
            c->set_MaxLevel(50);
            owned->Add(c);
        }
        Vantor::Common::User::set_Characters(owned);
        Vantor::Model::SceneParameter* stage = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
        // The stage selection's parameters are written by the exit buttons too. Clearing them
        // first means that a value found after an exit was put there by that exit.
        stage->RemoveAll();
        stage->Set<System::String*>("quest_title", S("The Old Bridge"));
        stage->Set<System::String*>("quest_progression", S("1-2"));
        answer_.Reset(managed::New<QuestBattleFinishResponse>());
        // The lists start out empty but present. Tests add to them in place, and a test that adds
        // nothing still gives the screen a list to walk through.
        answer_->set_CharacterResults(managed::New<QuestBattleFinishResponse::CharacterResultList>());
        answer_->set_StageMissions(managed::New<QuestBattleFinishResponse::StageMissionList>());
        answer_->set_Rewards(managed::New<QuestBattleFinishResponse::RewardList>());
        answer_->set_FirstClearRewards(managed::New<QuestBattleFinishResponse::RewardList>());
        answer_->set_FirstLvMaxCharacterIds(managed::New<QuestBattleFinishResponse::IntList>());
        answer_->set_Characters(managed::New<QuestBattleFinishResponse::CharacterList>());
        // 75.4 seconds is shown as whole minutes and seconds: 75 is one minute and 15 seconds,
        // with the fraction dropped, which gives 01 and 15.
        answer_->set_ClearTime(QuestBattleFinishResponse::ClearTimeResult{75.4f, false});
        answer_->set_TotalExp(120);
        answer_->set_TotalCoins(300);
        answer_->set_StageNumber(S("1-1-2"));
        // Leaving the result for the stage selection hands this number on as the new quest
        // position.
        answer_->set_NextStageNumber(S("1-1-3"));
        answer_->set_Clear(true);
        // With no mission cleared, a test that says nothing about missions shows no stars and does
        // not wait for their animation.
        SetMissions({{false, false}, {false, false}, {false, false}});
    }
    void TearDown() override {
        // The handles are released before the world goes down, and the popup's shared instance is
        // reset so that an open popup does not reach the next test.
        answer_.Reset(nullptr);
        holder_.Reset(nullptr);
        screen_.Reset(nullptr);
        ClearPopups();
        Vantor::Common::RewardGetPopup::ResetForTests();
        UserWorldTestOf::TearDown();
    }

    // Changes the answer's own list in place and numbers the missions from 1 in the given order,
    // so position i here is star i on the screen. Call it before Open, because the screen works
    // from the answer.
    void SetMissions(std::vector<Mission> missions) {
        auto* list = answer_->get_StageMissions();
        list->Clear();
        int id = 0;
        for (Mission m : missions) {
            QuestBattleFinishResponse::StageMission mission;
            mission.MStageMissionId = ++id;
            mission.HasCleared = m.cleared;
            mission.HasClearedFirst = m.first;
            list->Add(mission);
        }
    }
    // The experience values are totals, not gains: 0 to 400 is a character that starts with
    // nothing and ends with 400. The id must be one of the owned characters from SetUp.
    void AddCharacterResult(int id, int beforeExp, int afterExp) {
        QuestBattleFinishResponse::CharacterResult r;
        r.CharacterId = id;
        r.MCharacterId = 7;
        r.Before.Level = 1;
        r.Before.Exp = beforeExp;
        r.After.Exp = afterExp;
        answer_->get_CharacterResults()->Add(r);
    }
    // Adds one entry per call and does no merging; putting equal items together is left to the
    // screen. Things have to be dropped before the grid is filled, so tests do it ahead of Open.
    static void Drop(RewardContentType type, int id, int amount) {
        auto* thing = managed::New<ItemModel>();
        thing->ContentType = type;
        thing->ContentId = id;
        thing->Amount = amount;
        Vantor::Menus::Quest::QuestRecords::get_Instance()->AddTempDroppedItems(thing);
    }
    // Names the children by index, so Objects(root, "Cut", 2) makes Cut0 and Cut1.
    static managed::Array<GameObject*>* Objects(GameObject* parent, const char* name, int count) {
        auto* array = managed::Array<GameObject*>::New(count);
        for (int i = 0; i < count; ++i) (*array)[i] = Child(parent, (std::string(name) + std::to_string(i)).c_str());
        return array;
    }
    // Puts the counter on the label's own object: the screen knows the label, and a message sent
    // to that object reaches the counter. The label is handed out through the pointer because that
    // is what the screen's field holds.
    template <class T>
    static T* Counting(GameObject* parent, const char* name, UILabel** label) {
        GameObject* go = Child(parent, name);
        *label = go->AddComponent<UILabel>();
        auto* countup = go->AddComponent<T>();
        countup->label = *label;
        return countup;
    }

    // The result prefab as the sample lays it out, opened over the holder of the answer.
    QuestResultViewController* Open(bool failed = false) {
        GameObject* holder = Child(nullptr, "QuestBattleResult");
        holder->set_tag(S(QuestResultViewController::ResultTagName));
        holder->AddComponent<Vantor::Games::QuestBattle::Data::QuestBattleResult>()->QuestBattleFinishResponse =
            answer_.Get();
        holder_.Reset(holder);

        GameObject* root = Child(nullptr, "QuestResultViewsUI");
        // The root stays inactive while the fields are filled. Activating it at the end starts the
        // controller with its parts in place; started earlier it would meet null references.
        root->SetActive(false);
        auto* screen = root->AddComponent<QuestResultViewController>();
        screen->phase1Roots = Objects(root, "Phase1", 1);
        screen->phase2Roots = Objects(root, "Phase2", 1);
        screen->CutPanels = Objects(root, "Cut", 2);
        // The tests read these by position: 0 is the clear sign, 1 the first-clear stamp and 5 the
        // mark for all missions.
        screen->UiItems = Objects(root, "Item", 7);
        screen->UiAnimStars = Objects(root, "AnimStar", 3);
        screen->UiFixStars = Objects(root, "FixStar", 3);
        // Stars, boards and effects begin hidden, so one that is seen active later was shown by
        // the screen.
        for (int i = 0; i < 3; ++i) {
            (*screen->UiAnimStars)[i]->SetActive(false);
            (*screen->UiFixStars)[i]->SetActive(false);
        }
        screen->UiStarsBase = Objects(root, "StarBase", 3);
        screen->UiStarBoard = Objects(root, "Board", 3);
        for (int i = 0; i < 3; ++i) (*screen->UiStarBoard)[i]->SetActive(false);
        auto* texts = managed::Array<UILabel*>::New(3);
        for (int i = 0; i < 3; ++i) (*texts)[i] = Part<UILabel>(root, "BoardText");
        screen->UiStarBoardText = texts;
        // Three panels for the party, which is fewer than the four characters a test can add
        // results for.
        screen->partyCharas = managed::Array<GameObject*>::New(3);
        for (int i = 0; i < 3; ++i) {
            GameObject* panel = Child(root, "PartyChara");
            auto* gauge = panel->AddComponent<UiLevelUpGauge>();
            gauge->gaugeBar = Part<UISprite>(panel, "Bar");
            gauge->labelTable = Part<UITable>(panel, "Labels");
            gauge->levelLabel = Part<UILabel>(panel, "Level");
            gauge->maxLevelLabel = Part<UILabel>(panel, "Max");
            gauge->nextExpLabel = Part<UILabel>(panel, "Next");
            GameObject* effect = Child(panel, "LevelUp");
            effect->SetActive(false);
            gauge->levelUpAnim = effect;
            (*screen->partyCharas)[i] = panel;
        }
        screen->itemsWindow = Child(root, "ItemsWindow");
        GameObject* cell = Child(screen->itemsWindow.Get(), "itemBase");
        // The template's place is the origin of the grid. Cells are expected at steps of 105
        // across and 100 down from here, so moving it shifts the positions in the paging test.
        cell->get_transform()->set_localPosition(Vector3{-360, 40, 0});
        auto* info = cell->AddComponent<UiResultItemInfo>();
        info->thumbnail = Part<Vantor::Common::CommonThumbnailHolder>(cell, "Thumbnail");
        info->numberLabel = Part<UILabel>(cell, "Number");
        info->itemGetFx = Child(cell, "GetFx");
        info->boxOpenFx = Child(cell, "OpenFx");
        info->boxOpenFx->SetActive(false);
        screen->itemBase = cell;
        UILabel* label = nullptr;
        Counting<UiTimeCountup>(root, "ClearTime", &label);
        screen->UiClearTime = label;
        Counting<UiNumberCountup>(root, "Exp", &label);
        screen->UiGetExp = label;
        Counting<UiNumberCountup>(root, "Coins", &label);
        screen->UiGetCoins = label;
        screen->UiNoItemLabel = Part<UILabel>(root, "NoItem");
        auto* fade = screen->UiNoItemLabel->get_gameObject()->AddComponent<TweenAlpha>();
        fade->from = 0;
        fade->to = 1;
        // The fade is off until the screen enables it, which lets a test tell a text that was
        // never asked for from one that has faded in.
        fade->set_enabled(false);
        screen->UiStageSelectButtonLabel = Part<UILabel>(root, "StageSelectCaption");
        screen->UiStageTitle = Part<UILabel>(root, "StageTitle");
        screen->slideBoardTitle = Child(root, "BoardTitle");
        screen->slideBoardClearTime = Child(root, "BoardClearTime");
        screen->slideBoardExp = Child(root, "BoardExp");
        screen->newRecordStamp = Child(root, "NewRecord");
        screen->player3dModel = Child(root, "Player3d");
        screen->guide3dModel = Child(root, "Guide3d");
        screen->bottomButtons = managed::Array<GameObject*>::New(4);
        // The controller goes by these object names, and Button() looks them up as well; the order
        // in the array carries no meaning for the tests.
        const char* names[] = {"result_btn_story", "result_btn_home", "result_btn_next", "result_btn_shop"};
        for (int i = 0; i < 4; ++i) {
            GameObject* button = Child(root, names[i]);
            button->AddComponent<MorvaEngine::BoxCollider>();
            (*screen->bottomButtons)[i] = button;
        }
        // The controller starts here. The failed-mode message follows before a frame has run, so
        // the sequence has not yet moved on as a clear.
        root->SetActive(true);
        if (failed) root->SendMessage(S("SetFailedMode"));
        screen_.Reset(screen);
        return screen;
    }
    // Reads the object's own flag and ignores its parents, so an item counts as shown even when
    // the phase root above it is hidden.
    bool Shown(managed::Array<GameObject*>* array, int index) { return (*array)[index]->get_activeSelf(); }
    GameObject* Button(const char* name) {
        for (int i = 0; i < screen_->bottomButtons->Length(); ++i)
            if (U((*screen_->bottomButtons)[i]->get_name()) == name) return (*screen_->bottomButtons)[i];
        return nullptr;
    }
    // Seconds of frames until `done`, at most `limit` seconds.
    template <class F>
    double SecondsUntil(F done, double limit = 30) {
        // The condition is checked before each frame, so one that already holds gives 0. When it
        // does not come true the result is at least the limit, which is why callers assert that it
        // is less. Since it runs once a frame, tests also use it to note things that are visible
        // only for a while.
        double passed = 0;
        while (!done() && passed < limit) {
            Frame();
            passed += kFrame;
        }
        return passed;
    }
    // Leaves out the template and hidden children, so what remains is the page now on show, in the
    // order the cells were added.
    std::vector<GameObject*> Cells() {
        std::vector<GameObject*> cells;
        MorvaEngine::Transform* window = screen_->itemsWindow->get_transform();
        for (int i = 0; i < window->get_childCount(); ++i) {
            GameObject* go = window->GetChild(i)->get_gameObject();
            if (go != screen_->itemBase.Get() && go->get_activeSelf()) cells.push_back(go);
        }
        return cells;
    }
    void RunToTheEnd() {
        // Phase 7 is the resting state in which the exit buttons work. The 60 seconds are stepped
        // time, not real time.
        ASSERT_LT(SecondsUntil([&] { return screen_->currentPhase == 7; }, 60), 60);
    }

    managed::Handle<QuestBattleFinishResponse> answer_;
    managed::Handle<GameObject> holder_;
    managed::Handle<GameObject> thumbnail_;
    managed::Handle<GameObject> rewardPopup_;
    managed::Handle<QuestResultViewController> screen_;
};

TEST_F(QuestResultViewTest, AFirstClearStampsBeforeTheCharacterAndASecondGoesStraightToIt) {
    struct Case {
        bool firstClear;
        double characterAt;
    };
    // On a first clear the character comes after 0.6 + 0.2 + 0.8 + 0.2 = 1.8 seconds, otherwise
    // after 1.0. The tolerance of 0.1 covers waits that end on a frame, and is far below the 0.8
    // between the cases.
    for (const Case& c : {Case{true, 0.6 + 0.2 + 0.8 + 0.2}, Case{false, 1.0}}) {
        SCOPED_TRACE(c.firstClear);
        answer_->set_IsFirstClear(c.firstClear);
        QuestResultViewController* screen = Open();
        EXPECT_EQ(U(screen->UiStageTitle->get_text()), "1-2 The Old Bridge");
        EXPECT_EQ(U(screen->UiNoItemLabel->get_text()), "Nothing found");
        EXPECT_EQ(U(screen->UiStageSelectButtonLabel->get_text()), "Stages");
        EXPECT_FALSE(screen->player3dModel->get_activeSelf());
        bool stamped = false;
        const double at = SecondsUntil([&] {
            // Keeps the sighting once made, because the stamp may be hidden again before the
            // character appears.
            stamped = stamped || Shown(screen->UiItems.Get(), 1);
            return screen->player3dModel->get_activeSelf();
        });
        EXPECT_NEAR(at, c.characterAt, 0.1);
        EXPECT_EQ(stamped, c.firstClear);
        EXPECT_TRUE(Shown(screen->UiItems.Get(), 0));
        // Destroyed at once and not at the end of a frame, so the next pass does not run beside
        // the old screen or find the old holder under the same tag.
        MorvaEngine::Object::DestroyImmediate(screen->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(holder_.Get());
    }
}

TEST_F(QuestResultViewTest, StarsFollowEachMissionAndTheMarkNeedsAllThreeWithOneNew) {
    struct Case {
        const char* name;
        std::vector<Mission> missions;
        bool mark;
    };
    // The mark needs both conditions. Two of three cleared fails the first, and three cleared
    // earlier fails the second. Only the middle case, three cleared with one of them new, shows
    // it.
    for (const Case& c : {Case{"one earlier, one now", {{true, false}, {true, true}, {false, false}}, false},
                          Case{"all three, one now", {{true, false}, {true, true}, {true, false}}, true},
                          Case{"all three earlier", {{true, false}, {true, false}, {true, false}}, false}}) {
        SCOPED_TRACE(c.name);
        SetMissions(c.missions);
        QuestResultViewController* screen = Open();
        bool mark = false;
        std::vector<bool> boards(3, false);
        SecondsUntil([&] {
            mark = mark || Shown(screen->UiItems.Get(), 5);
            for (int i = 0; i < 3; ++i) boards[i] = boards[i] || Shown(screen->UiStarBoard.Get(), i);
            return screen->currentPhase >= 3;
        });
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // An earlier clear, {true, false}, gets the fixed star and a new one, {true, true},
            // the animated star with its board. An open mission gets neither, so the two stars
            // exclude each other.
            EXPECT_EQ(Shown(screen->UiFixStars.Get(), i), c.missions[i].cleared && !c.missions[i].first);
            EXPECT_EQ(Shown(screen->UiAnimStars.Get(), i), c.missions[i].first);
            EXPECT_EQ(boards[i], c.missions[i].first);
        }
        EXPECT_EQ(mark, c.mark);
        MorvaEngine::Object::DestroyImmediate(screen->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(holder_.Get());
    }
}

TEST_F(QuestResultViewTest, ATapHurriesTheSkippableWaitsAndHidesTheBoards) {
    // Three new missions give the longest star sequence, so the waits added up below include one
    // set for each star.
    SetMissions({{true, true}, {true, true}, {true, true}});
    QuestResultViewController* screen = Open();
    screen->isSkipInput = true;  // what a released touch sets during phase 1
    screen->isStarEffectSkip = true;
    Frame();
    bool boards = false;
    const double end = SecondsUntil([&] {
        for (int i = 0; i < 3; ++i) boards = boards || Shown(screen->UiStarBoard.Get(), i);
        return screen->currentPhase >= 3;
    });
    EXPECT_FALSE(boards);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(screen->UiAnimStars.Get(), i));
    // Eight skippable waits at 0.06 s and the fixed 0.1, 0.25 and 1.0 s (each wait ends on a frame).
    EXPECT_NEAR(end, 8 * 0.06 + 0.1 + 0.25 + 1.0, 0.3);
}

// A released touch as the input reports it: the primary button pressed in one frame, lifted in the next.
TEST_F(QuestResultViewTest, AReleasedTouchHurriesPhaseOneAndTurnsAPage) {
    auto factory = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>());
    InputManager* input = CreateObject<InputManager>();
    // The engine looks up its input through the global manager slot, so the test's own object has
    // to be placed there before the first frame reads it.
    SetGlobalManagerAt(kInputManager, input);
    auto tap = [&] {
        input->ClearFrameInput();
        input->SetKeyState(323, true);  // the primary button, as the touch module reports the first finger
        Frame();
        input->ClearFrameInput();
        input->SetKeyState(323, false);
        Frame();
        input->ClearFrameInput();  // the release belongs to that frame only
    };
    for (int id = 100; id < 117; ++id) Drop(RewardContentType::Item, id, 1);  // two pages
    QuestResultViewController* screen = Open();
    Frame();
    // The tap must fall within phase 1, where it means hurry. The same gesture has another effect
    // once a page is waiting.
    ASSERT_TRUE(screen->isPlayingPhase1);
    EXPECT_FALSE(screen->isSkipInput);
    tap();
    EXPECT_TRUE(screen->isSkipInput);
    EXPECT_TRUE(screen->isStarEffectSkip);
    // 17 things make a first page of 16 and a second with one, so the grid stops here and waits.
    ASSERT_LT(SecondsUntil([&] { return screen->isTapWait; }, 60), 60);
    EXPECT_FALSE(screen->isSkipInput);  // cleared when phase 2 began
    tap();
    EXPECT_FALSE(screen->isTapWait);
    // The slot is emptied before the object is destroyed, so it does not point at a dead manager
    // afterwards.
    SetGlobalManagerAt(kInputManager, nullptr);
    DestroySingleObject(input);
}

TEST_F(QuestResultViewTest, FailedModeSkipsTheClearAndShowsNoThings) {
    // Something was dropped on purpose: the grid has to stay empty because the quest failed, not
    // because there was nothing to show.
    Drop(RewardContentType::Item, 1, 2);
    answer_->set_Clear(false);
    QuestResultViewController* screen = Open(true);
    RunToTheEnd();
    EXPECT_FALSE(Shown(screen->UiItems.Get(), 0));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(screen->UiAnimStars.Get(), i));
    EXPECT_EQ(U(screen->UiClearTime->get_text()), "--" + kColon + "--");
    EXPECT_TRUE(Cells().empty());
    // Time in which a fade started late would show itself.
    Frames(60);
    EXPECT_FALSE(screen->UiNoItemLabel->get_gameObject()->GetComponent<TweenAlpha>()->get_enabled());
    EXPECT_FLOAT_EQ(screen->UiNoItemLabel->get_alpha(), 0);  // no text for an empty grid
    EXPECT_FALSE(Button("result_btn_next")->get_activeSelf());
    EXPECT_TRUE(Button("result_btn_story")->get_activeSelf());
    EXPECT_TRUE(Button("result_btn_shop")->get_activeSelf());  // not a cleared main stage
    EXPECT_TRUE(Button("result_btn_home")->GetComponent<MorvaEngine::BoxCollider>()->get_enabled());
}

TEST_F(QuestResultViewTest, TheExitButtonsShowTheirOwnColourOnceTheyTakeTaps) {
    const MorvaEngine::Color blue{0.2f, 0.4f, 0.7f, 1};
    QuestResultViewController* screen = Open();
    std::vector<UITexture*> faces;
    for (int i = 0; i < screen->bottomButtons->Length(); ++i) {
        GameObject* button = (*screen->bottomButtons)[i];
        // Faces and buttons are added after Open, and the colour is set before the UIButton
        // arrives, so the button meets a widget that is already blue.
        auto* face = button->AddComponent<UITexture>();
        face->set_color(blue);
        button->AddComponent<UIButton>();
        faces.push_back(face);
    }
    RunToTheEnd();
    Frames(30);
    for (UITexture* face : faces) {
        // Which buttons appear depends on the result, and a hidden one has no colour worth
        // checking.
        if (!face->get_gameObject()->get_activeSelf()) continue;
        SCOPED_TRACE(U(face->get_gameObject()->get_name()));
        EXPECT_TRUE(face->GetComponent<MorvaEngine::BoxCollider>()->get_enabled());
        EXPECT_NEAR(face->get_color().b, blue.b, 0.01);  // not the grey of a button that takes no taps
        EXPECT_NEAR(face->get_color().r, blue.r, 0.01);
    }
}

TEST_F(QuestResultViewTest, AClearedMainStageCountsUpAndLeavesTheShopButtonOut) {
    // The drop of 50 must neither make a cell nor change the total, which stays at the answer's
    // 300.
    Drop(RewardContentType::Coin, 0, 50);  // coins are the count-up's
    QuestResultViewController* screen = Open();
    // The buttons stay untouchable until the end.
    bool touchableEarly = false;
    SecondsUntil(
        [&] {
            // Watches the collider on each frame and keeps a single early sighting, since a check
            // at the end could not tell when the button became touchable.
            if (Button("result_btn_home")->get_activeSelf() && screen->currentPhase < 7)
                touchableEarly = touchableEarly ||
                                 Button("result_btn_home")->GetComponent<MorvaEngine::BoxCollider>()->get_enabled();
            return screen->currentPhase == 7;
        },
        60);
    EXPECT_FALSE(touchableEarly);
    Frames(60);  // the coins' count-up runs a second from its start
    EXPECT_EQ(U(screen->UiClearTime->get_text()), "01" + kColon + "15");
    EXPECT_EQ(U(screen->UiGetExp->get_text()), "120");
    EXPECT_EQ(U(screen->UiGetCoins->get_text()), "300");
    EXPECT_TRUE(Cells().empty());
    EXPECT_FLOAT_EQ(screen->UiNoItemLabel->get_alpha(), 1);  // faded in
    EXPECT_FALSE(Button("result_btn_shop")->get_activeSelf());
    EXPECT_TRUE(Button("result_btn_next")->get_activeSelf());
    EXPECT_TRUE(Button("result_btn_next")->GetComponent<MorvaEngine::BoxCollider>()->get_enabled());
}

TEST_F(QuestResultViewTest, TheGridMergesItemsKeepsCharactersApartAndPagesByTap) {
    // Item 1 comes three times with other things between: 2 + 3 + 1 gives one cell with x6, at the
    // place of its first drop. The two equal characters keep a cell each, so these five drops make
    // three cells.
    Drop(RewardContentType::Item, 1, 2);
    Drop(RewardContentType::Character, 7, 1);
    Drop(RewardContentType::Item, 1, 3);
    Drop(RewardContentType::Character, 7, 1);
    Drop(RewardContentType::Item, 1, 1);
    for (int id = 100; id < 114; ++id) Drop(RewardContentType::Item, id, 1);  // 17 cells in all
    QuestResultViewController* screen = Open();
    ASSERT_LT(SecondsUntil([&] { return screen->isTapWait; }, 60), 60);
    std::vector<GameObject*> cells = Cells();
    // Three cells from the mixed drops and 14 single items are 17, and a page holds 16.
    ASSERT_EQ(cells.size(), 16u);
    auto info = [](GameObject* cell) { return cell->GetComponent<UiResultItemInfo>(); };
    EXPECT_EQ(U(info(cells[0])->numberLabel->get_text()), "x6");
    EXPECT_EQ(info(cells[1])->model->ContentType, RewardContentType::Character);  // revealed
    EXPECT_EQ(U(info(cells[1])->numberLabel->get_text()), "");
    EXPECT_EQ(U(info(cells[2])->numberLabel->get_text()), "");
    EXPECT_TRUE(info(cells[1])->boxOpenFx->get_activeSelf());
    // Cell 1 stands at -360 + 105 = -255 and cell 7 at -360 + 7 * 105 = 375. Cell 8 begins the
    // second row, back at -360 and down at 40 - 100 = -60.
    EXPECT_EQ(cells[1]->get_transform()->get_localPosition(), (Vector3{-255, 40, 0}));
    EXPECT_EQ(cells[7]->get_transform()->get_localPosition(), (Vector3{375, 40, 0}));
    EXPECT_EQ(cells[8]->get_transform()->get_localPosition(), (Vector3{-360, -60, 0}));
    // The exit buttons stay hidden while there is a page left to turn.
    EXPECT_FALSE(Button("result_btn_home")->get_activeSelf());

    // The page waits for the tap; the last page does not.
    Frames(60);
    EXPECT_EQ(Cells().size(), 16u);
    screen->isTapWait = false;  // what a released touch does while a page waits
    ASSERT_LT(SecondsUntil([&] { return screen->currentPhase == 7; }, 10), 10);
    cells = Cells();
    // The seventeenth thing stands alone at the template's place, so the second page is laid out
    // from the start and does not continue the first. A single item still shows its count, x1.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->get_transform()->get_localPosition(), (Vector3{-360, 40, 0}));
    EXPECT_EQ(U(info(cells[0])->numberLabel->get_text()), "x1");
    EXPECT_TRUE(Button("result_btn_home")->get_activeSelf());
}

TEST_F(QuestResultViewTest, AtMostThreeGaugesCountAndTheirEndsAreCounted) {
    // The experience sound's two events in a silent bank, mapped as the master data maps them.
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    soundengine::SoundBankData bank;
    bank.name = "SE_UI";
    auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
    for (const char* event : {"Play_SE_UI_RESULT_EXP", "Stop_SE_UI_RESULT_EXP"}) {
        bank.events.push_back(soundengine::BankEvent{event, {}});
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = S(event);
        info->FileName = S("SE_UI.bnk");
        // The map is keyed by the event name in upper case, while the info keeps the name as the
        // bank spells it. Both are needed: one to find the entry, the other to post the event.
        map->set_Item(managed::StringOps::ToUpperInvariant(S(event)), info);
    }
    const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
    std::ofstream(U(SoundKit::SoundEngine::GetBankFolderPath()) + "SE_UI.bnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Vantor::Common::SoundManager::SetSoundBankInfoList(map);
    // Throws away the calls recorded during set-up, so that the count below starts at zero.
    soundengine::TakeCallRecords();
    // Reading the records also empties them, so each call returns just the stops since the last
    // one and the caller has to add them up.
    auto stops = [] {
        int n = 0;
        for (const std::string& line : soundengine::TakeCallRecords())
            n += line.rfind("PostEvent Stop_SE_UI_RESULT_EXP", 0) == 0;
        return n;
    };
    AddCharacterResult(1, 0, 90);
    AddCharacterResult(2, 0, 400);
    AddCharacterResult(3, 0, 2000);
    // The fourth result has no panel. It must not be counted either, because a gauge that is not
    // there could not report its end and the count would not get back to zero.
    AddCharacterResult(4, 0, 100);
    QuestResultViewController* screen = Open();
    // The count is set when the gauges start and goes down as they end, so it is above zero while
    // they run.
    ASSERT_LT(SecondsUntil([&] { return screen->teamCharacterNum > 0; }, 30), 30);
    EXPECT_EQ(screen->teamCharacterNum, 3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(screen->partyCharas.Get(), i));
    // The sound stops with the last gauge only, once the third one has ended.
    int stopped = 0;
    auto* last = (*screen->partyCharas)[2]->GetComponent<UiLevelUpGauge>();
    ASSERT_LT(SecondsUntil(
                  [&] {
                      stopped += stops();
                      // As long as the third gauge is running, a stop would mean that one of the
                      // others had ended the shared sound.
                      if (!last->isFinish) {
                          EXPECT_EQ(stopped, 0);
                      }
                      return screen->teamCharacterNum == 0;
                  },
                  30),
              30);
    // Looks once more for stops recorded since the last frame, so a second one would show as 2 and
    // fail.
    stopped += stops();
    EXPECT_EQ(stopped, 1);
    // The bank map and the sound engine are shared by the process, so both are put back before the
    // next test.
    Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
    SoundKit::SoundEngine::Term();
    auto* gauge = (*screen->partyCharas)[2]->GetComponent<UiLevelUpGauge>();
    EXPECT_EQ(gauge->endExp, 2000);
    EXPECT_TRUE(gauge->isFinish);
}

TEST_F(QuestResultViewTest, OneFirstClearRewardOpensNoPopupAndTwoOpenOne) {
    for (int rewards : {1, 2}) {
        SCOPED_TRACE(rewards);
        answer_->set_IsFirstClear(true);
        // Both passes use the same answer, and the rewards of the first would otherwise add to the
        // second.
        answer_->get_FirstClearRewards()->Clear();
        for (int i = 0; i < rewards; ++i)
            answer_->get_FirstClearRewards()->Add(QuestBattleFinishResponse::Reward{S("item"), 1, 5});
        QuestResultViewController* screen = Open();
        bool popup = false;
        SecondsUntil(
            [&] {
                popup = popup || Vantor::Common::RewardGetPopup::get_Instance()->get_IsShowPopup();
                // Ends on whichever comes first. With one reward the screen has to run through to
                // phase 7, and with two it stops at the popup.
                return screen->currentPhase == 7 || popup;
            },
            60);
        EXPECT_EQ(popup, rewards == 2);
        if (popup) {
            EXPECT_EQ(screen->currentPhase, 4);
            Frames(30);
            EXPECT_EQ(screen->currentPhase, 4);  // waits for the popup's button
            // Closes the popup without its button, since the case is over once the waiting has
            // been shown.
            Vantor::Common::RewardGetPopup::ResetForTests();
        }
        MorvaEngine::Object::DestroyImmediate(screen->get_gameObject());
        MorvaEngine::Object::DestroyImmediate(holder_.Get());
    }
}

// A first-clear reward whose popup cannot be shown (a character the master does not know) is left out, and the
// result still reaches its exit buttons.
TEST_F(QuestResultViewTest, AFirstClearRewardThatCannotBeShownStillLetsTheResultEnd) {
    answer_->set_IsFirstClear(true);
    answer_->get_FirstClearRewards()->Clear();
    answer_->get_FirstClearRewards()->Add(QuestBattleFinishResponse::Reward{S("item"), 1, 5});
    // A second reward is needed because a single one opens no popup. This is the one whose popup
    // would have to come up, and its id is not in the master.
    answer_->get_FirstClearRewards()->Add(QuestBattleFinishResponse::Reward{S("character"), 987654, 1});
    QuestResultViewController* screen = Open();
    SecondsUntil([&] { return screen->currentPhase == 7; }, 60);
    EXPECT_EQ(screen->currentPhase, 7);
    EXPECT_FALSE(Vantor::Common::RewardGetPopup::get_Instance()->get_IsShowPopup());
    bool said = false;
    // The reward is not dropped in silence: the log has to name it, so a gap in the master data
    // can be noticed.
    for (const std::string& line : TakeLoggerLines("Error"))
        said = said || line.find("a first-clear reward cannot be shown") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(QuestResultViewTest, TheFirstExitButtonLeavesAndTheSecondDoesNothing) {
    answer_->set_IsFirstClear(true);
    QuestResultViewController* screen = Open();
    RunToTheEnd();
    screen->OnButtonStageSelect();
    EXPECT_TRUE(screen->isLock);
    Frame();
    // The answer's holder goes when the screen is left. The handle may still return the object
    // after that, so the test accepts either a null or an object that is no longer alive.
    EXPECT_FALSE(holder_.Get() != nullptr && managed::IsAlive(holder_.Get()));
    Vantor::Model::SceneParameter* stage = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    // The number comes from the answer's next stage. The other key must stay unset, as it belongs
    // to a different way out.
    EXPECT_EQ(U(stage->Get<System::String*>("new_quest_pos", nullptr)), "1-1-3");
    EXPECT_EQ(U(stage->Get<System::String*>("next_stage", nullptr)), "<null>");
    // The lock set by the first exit is still held, so the retry has to return before it touches
    // the parameters. Without it a quick second tap could change where the first one leads.
    screen->OnButtonRetry();  // locked: no edit
    EXPECT_EQ(U(SceneManager::get_Instance()
                    ->GetParameter(Scenes::QuestStageSelect)
                    ->Get<System::String*>("next_stage", nullptr)),
              "<null>");
}

TEST_F(QuestResultViewTest, NextStageWithoutOneReportsAllOpenAndUnlocks) {
    answer_->set_NextStageNumber(S(""));
    QuestResultViewController* screen = Open();
    RunToTheEnd();
    screen->OnButtonNextStage();
    apitest::PopupView popup = Popup();
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(popup.title, "All open");
    EXPECT_EQ(popup.message, "Every stage is open");
    // The lock is taken before the popup opens and held while it is up, so the exit buttons behind
    // it do nothing. Closing the popup has to release it, or the player could not leave the
    // screen.
    EXPECT_TRUE(screen->isLock);
    PressLeftOrMiddle();
    EXPECT_FALSE(screen->isLock);
}

}  // namespace
}  // namespace questresulttest
