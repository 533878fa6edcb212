// The team edit's tutorial variant on the theater's own stage: the back button and the tutorial's first character
// locked, the guidance theater first and the finger hint after it, a drop on the first slot refused with its
// theater and the hint back afterwards, a drop on the next slot joining with its theater, after which only the back
// button takes taps again and the up-left arrow points at it. The theaters have no rows here, so each closes by
// itself after its closing sequence.
#include <gtest/gtest.h>

#include <vector>

#include "framework/bindings/BindableList.h"
#include "game/battle/hud/TutorialOverlays.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/DragDropItem.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditView.h"
#include "game/menus/team-edit/tests/TeamEditThumbnails.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace teamedittutorialtest {
namespace {
using MorvaEngine::GameObject;
using teamedittest::Character;
using teamedittest::Node;
using teamedittest::Part;
using Vantor::Common::AbstractDragDropItem;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Common::User;
using Vantor::Managers::TutorialManager;
using Vantor::Menus::CharacterTheater::CharacterTheaterController;
using Vantor::Menus::TeamEdit::TeamEditCommand;
using Vantor::Menus::TeamEdit::TeamEditView;
using Vantor::Menus::TeamEdit::TeamEditViewModel;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;

class TeamEditTutorialTest : public theatertest::TheaterStageTest {
  protected:
    void SetUp() override {
        TheaterStageTest::SetUp();
        ServeStage();
        WriteMasterDatabase({theatertest::Theaters({}), theatertest::PlainVisuals({}),
                             usertest::Constants({{"player.max_teams", "5"},
                                                  {"team.max_characters_in_team", "3"},
                                                  {"player.max_characters", "300"},
                                                  {"init.characters", "101"},
                                                  {"db.common_cache_number", "100"}}),
                             masterdatatest::RecordTable(Vantor::Model::Orvels::MCharacter::SELECT_STMT, {}, {}),
                             masterdatatest::RecordTable(Vantor::Model::Orvels::MTeamEffect::SELECT_STMT, {}, {}),
                             SampleData::RawImageTableColumns()});
        AbstractDragDropItem::isBusy = false;
        ServeResource("Default/Prefabs/Common/CharacterThumbnail", teamedittest::ThumbnailPrefab());
        GameObject* filler = Node(nullptr, "CharacterThumbnailEmpty");
        filler->SetActive(false);
        ServeResource("Default/Prefabs/Common/CharacterThumbnailEmpty", filler);
        GameObject* arrow = Node(nullptr, "MenuGuideArrow");
        arrow->SetActive(false);
        ServeResource("Default/Prefabs/Tutorial/MenuGuideArrow", arrow);
        // The tutorial's player (user type 0).
        auto* player = managed::New<Vantor::Model::PlayerModel>();
        player->set_UserType(0);
        User::set_Player(player);
    }
    void TearDown() override {
        if (root) MorvaEngine::Object::DestroyImmediate(root.Get());
        User::set_Characters(nullptr);
        User::set_Teams(nullptr);
        User::set_Player(nullptr);
        TutorialManager::ResetForTests();
        AbstractDragDropItem::isBusy = false;
        TheaterStageTest::TearDown();
    }
    // The tutorial's team: the first character (master 101) alone in the main team, two more in the list; `more`
    // characters besides, listed before the first, under a view of two lines of four that clips when `clipped`.
    void Open(int32_t more = 0, bool clipped = false) {
        root = Node(uiRoot_.Get(), "TeamEdit");
        root->SetActive(false);
        view = root->AddComponent<TeamEditView>();
        view->teamCharactersGrid = Part<UIGrid>(root.Get(), "TeamGrid");
        GameObject* scroll = Node(root.Get(), "Scroll");
        if (clipped) {
            UIPanel* clip = scroll->AddComponent<UIPanel>();
            clip->set_clipping(UIPanel::Clipping::SoftClip);
            clip->set_baseClipRegion(MorvaEngine::Vector4{0, 0, 500, 250});
            scroll->AddComponent<UIScrollView>()->movement = UIScrollView::Movement::Vertical;
        }
        view->charactersGrid = Part<UIGrid>(scroll, "CharactersGrid");
        if (clipped) {
            view->charactersGrid->cellWidth = 125;
            view->charactersGrid->cellHeight = 125;
            view->charactersGrid->maxPerLine = 4;
        }
        view->dropAreaMask = Node(root.Get(), "DropMask");
        view->tutorialUI = Node(root.Get(), "Tutorial");
        Part<Vantor::Games::QuestBattle::UI::FingerDashUI>(view->tutorialUI.Get(), "FingerDash")->fingerSprite =
            Part<UISprite>(view->tutorialUI.Get(), "Hand");
        view->tutorialEndUI = Node(root.Get(), "TutorialEnd");
        GameObject* back = Node(root.Get(), "Back");
        back->AddComponent<MorvaEngine::BoxCollider>();
        backButton = back->AddComponent<Vantor::Common::ButtonController>();
        view->backButton = back;
        other = Node(root.Get(), "Other")->AddComponent<MorvaEngine::BoxCollider>();
        root->SetActive(true);
        backButton->set_Enable(true);

        auto* teams = managed::New<User::TeamList>();
        auto* team = managed::New<TeamModel>();
        team->set_Id(1);
        team->set_IsMain(true);
        CharacterModel* first = Character(1, "aoi");
        first->set_MCharacterId(101);
        first->set_TeamIndex(0);
        first->set_CharacterIndex(0);
        team->get_Characters()->Add(first);
        teams->Add(team);
        auto* owned = managed::New<User::CharacterList>();
        CharacterModel* listedFirst = Character(1, "aoi");
        listedFirst->set_MCharacterId(101);
        owned->Add(listedFirst);
        for (auto [id, identity] : {std::pair{2, "haru"}, std::pair{3, "riku"}}) {
            CharacterModel* c = Character(id, identity);
            c->set_MCharacterId(100 + id);
            owned->Add(c);
        }
        for (int32_t id = 10; id < 10 + more; ++id) {
            CharacterModel* c = Character(id, "extra");
            c->set_MCharacterId(200 + id);
            owned->Add(c);
        }
        User::set_Teams(teams);
        User::set_Characters(owned);
        model = managed::New<TeamEditViewModel>();
        command = managed::New<TeamEditCommand>(model);
        kept.Reset(model);
        keptCommand.Reset(command);
        view->Initialize(model, command);
    }
    std::vector<CharacterThumbnailView*> Slots() {
        std::vector<CharacterThumbnailView*> out;
        for (CharacterThumbnailView* t :
             *view->teamCharactersGrid->GetComponentsInChildren<CharacterThumbnailView>(true))
            out.push_back(t);
        return out;
    }
    CharacterThumbnailView* Listed(int32_t id) {
        for (CharacterThumbnailView* t : *view->get_CharacterThumbs())
            if (t->get_Character()->get_Id() == id) return t;
        return nullptr;
    }
    CharacterTheaterController* Theater() { return root->GetComponent<CharacterTheaterController>(); }
    bool TheaterEnds() {
        return FramesUntil([] { return CharacterTheaterController::get_Playing() == nullptr; }, 600);
    }
    std::vector<int32_t> MainTeam() {
        std::vector<int32_t> ids;
        for (CharacterModel* c : *command->GetMainTeam()->get_Characters()) ids.push_back(c->get_Id());
        return ids;
    }

    managed::Ref<GameObject> root;
    TeamEditView* view = nullptr;
    TeamEditViewModel* model = nullptr;
    TeamEditCommand* command = nullptr;
    // The two held for the collector until the view holds them.
    managed::Handle<TeamEditViewModel> kept;
    managed::Handle<TeamEditCommand> keptCommand;
    Vantor::Common::ButtonController* backButton = nullptr;
    MorvaEngine::BoxCollider* other = nullptr;
};

TEST_F(TeamEditTutorialTest, TheGuidedEditLocksTheFirstCharacterRefusesTheFirstSlotAndFreesOnlyTheBackButton) {
    Open();
    ASSERT_EQ(Slots().size(), 3u);
    // The start: taps off, the back button's collider off, the first character fixed in the list and its slot,
    // the others free; the hint waits for the guidance theater.
    EXPECT_FALSE(backButton->get_Enable());
    EXPECT_FALSE(view->backButton->GetComponent<MorvaEngine::BoxCollider>()->get_enabled());
    EXPECT_FALSE(Listed(1)->get_DragDropEnable());
    EXPECT_TRUE(Listed(2)->get_DragDropEnable());
    EXPECT_FALSE(Slots()[0]->get_DragDropEnable());
    EXPECT_FALSE(view->tutorialUI->get_activeSelf());
    ASSERT_NE(Theater(), nullptr);
    ASSERT_TRUE(TheaterEnds());
    Frames(2);
    EXPECT_TRUE(view->tutorialUI->get_activeSelf());
    EXPECT_EQ(Theater(), nullptr) << "the player goes with its play";

    // Onto the first slot: refused with its own theater (the thumbnail flies back), the hint back afterwards.
    CharacterThumbnailView* haru = Listed(2);
    ASSERT_TRUE(view->OnDragDropStartThumb(haru));
    EXPECT_FALSE(view->OnDragDropReleaseThumb(haru, Slots()[0]->get_gameObject()));
    EXPECT_EQ(MainTeam(), (std::vector<int32_t>{1}));
    EXPECT_FALSE(view->tutorialUI->get_activeSelf());
    ASSERT_TRUE(TheaterEnds());
    EXPECT_TRUE(view->tutorialUI->get_activeSelf());
    EXPECT_FALSE(command->get_IsEdited());

    // Onto the next slot: the join, its theater, then every collider off but the back button's, which takes taps
    // again, and the up-left arrow at the tutorial's end point.
    haru = Listed(2);
    ASSERT_TRUE(view->OnDragDropStartThumb(haru));
    EXPECT_TRUE(view->OnDragDropReleaseThumb(haru, Slots()[1]->get_gameObject()));
    EXPECT_EQ(MainTeam(), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(view->tutorialUI->get_activeSelf());
    EXPECT_EQ(view->tutorialEndUI->get_transform()->get_childCount(), 0);
    EXPECT_TRUE(other->get_enabled());
    ASSERT_TRUE(TheaterEnds());
    EXPECT_FALSE(other->get_enabled());
    EXPECT_TRUE(backButton->get_enabled());
    EXPECT_TRUE(view->backButton->GetComponent<MorvaEngine::BoxCollider>()->get_enabled());
    EXPECT_EQ(view->tutorialEndUI->get_transform()->get_childCount(), 1);
    // A thumbnail tapped during the tutorial opens nothing.
    view->OnClickTeamCharacterThumbnail(Slots()[0]->get_Character());
    EXPECT_EQ(view->get_NextSceneValue(), TeamEditView::NextScene::None);
}

// Under a clipping view the first character's thumbnail, listed last, is made once the list is dragged to it: the
// tutorial keeps it fixed as it keeps the one made at once.
TEST_F(TeamEditTutorialTest, TheFirstCharactersThumbnailMadeLateIsFixedToo) {
    Open(24, true);
    ASSERT_EQ(Listed(1), nullptr);
    auto waits = [this] {
        for (CharacterModel* c : *view->get_WaitingCharacters())
            if (c->get_Id() == 1) return true;
        return false;
    };
    ASSERT_TRUE(waits());
    UIScrollView* scroll = view->charactersGrid->get_transform()->get_parent()->GetComponent<UIScrollView>();
    for (int i = 0; i < 8 && waits(); ++i) {
        scroll->MoveRelative(MorvaEngine::Vector3{0, 250, 0});
        Frames(1);
    }
    ASSERT_NE(Listed(1), nullptr);
    EXPECT_FALSE(Listed(1)->get_DragDropEnable());
    EXPECT_TRUE(Listed(2)->get_DragDropEnable());
}

}  // namespace
}  // namespace teamedittutorialtest
