// The world map popup made in code over master rows the suite writes: the card model's playability (a section
// missing from the maps is closed), the badge texts, the cards' locks, coming-soon masks and selection, the list
// switch without a sub list, a tap on the current section closing and on another moving the stage select there at
// its first stage when no place is remembered, and the newly opened section announced once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MMainQuestSection.h"
#include "game/menus/quest-stage-select/QuestWorldMap.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CurrentQuest.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace quest_world_map_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using questselecttest::Child;
using questselecttest::Part;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::CurrentMainQuest;
using Vantor::Model::Orvels::MMainQuestSection;
using namespace Vantor::Menus::QuestStageSelect;
using namespace Vantor::Menus::QuestStageSelect::QuestWorldMap;

PlayableMap* Open(std::vector<std::pair<Level, bool>> entries) {
    auto* map = managed::New<PlayableMap>();
    for (auto [level, value] : entries) map->set_Item(level, value);
    return map;
}
RateMap* Rates(std::vector<std::pair<Level, int>> entries) {
    auto* map = managed::New<RateMap>();
    for (auto [level, value] : entries) map->set_Item(level, value);
    return map;
}

class QuestWorldMapTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        std::vector<SampleData::MasterTable> tables = questselecttest::QuestMaster();
        for (SampleData::MasterTable& table : tables) {
            if (table.name != "m_main_quest_section") continue;
            // A third section, open but coming soon.
            usertest::Row row(table.columns.size());
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const std::string& name = table.columns[c].name;
                row[c] = name == "id"                         ? "3"
                         : name == "number"                   ? "3"
                         : name == "coming_soon"              ? "1"
                         : table.columns[c].type == "INTEGER" ? "0"
                                                              : "";
            }
            table.rows.push_back(row);
        }
        WriteMaster(tables);
        CurrentMainQuest::set_CurrentDifficulty(0);
        CurrentMainQuest::set_CurrentSection(1);
        prefabs_.Reset(Child(nullptr, "Prefabs"));
        prefabs_->SetActive(false);
    }
    void TearDown() override {
        prefabs_.Reset(nullptr);
        UserWorldTestOf::TearDown();
    }
    GameObject* CardPrefab() {
        GameObject* root = Child(prefabs_.Get(), "Card");
        auto* card = root->AddComponent<QuestWorldMapItemView>();
        card->sectionNameLabel = Part<UILabel>(root, "Name");
        card->lockObj = Child(root, "Lock");
        card->comingSoonObj = Child(root, "ComingSoon");
        card->clearSprite = Part<UISprite>(root, "Clear");
        card->selectSprite = Part<UISprite>(root, "Select");
        card->lockMaskSprite = Part<UISprite>(root, "LockMask");
        card->comingSoonMaskSprite = Part<UISprite>(root, "ComingSoonMask");
        card->progressGrid = Part<UIGrid>(root, "Progress");
        GameObject* badge = Child(root, "Badge");
        auto* view = badge->AddComponent<QuestWorldMapProgressView>();
        view->bgSprite = Part<UISprite>(badge, "Bg");
        view->difficultySprite = Part<UISprite>(badge, "Difficulty");
        view->maskSprite = Part<UISprite>(badge, "Mask");
        view->clearRateLabel = Part<UILabel>(badge, "Rate");
        card->progressPrefab = badge;
        return root;
    }
    QuestWorldMapView* MakeView() {
        GameObject* root = Child(nullptr, "WorldMap");
        auto* view = root->AddComponent<QuestWorldMapView>();
        view->mainSectionListObject = Child(root, "Main");
        view->subSectionListObject = Child(root, "Sub");
        view->mainSectionPanel = Part<UIPanel>(view->mainSectionListObject.Get(), "Panel");
        view->mainSectionListGrid = Part<UIGrid>(view->mainSectionPanel->get_gameObject(), "Grid");
        view->mainSectionListGrid->cellWidth = 300.0f;
        view->subSectionListGrid = Part<UIGrid>(view->subSectionListObject.Get(), "Grid");
        view->typeChangeButton = Child(root, "Type");
        view->typeChangeButtonLabel = Part<UILabel>(view->typeChangeButton.Get(), "Label");
        view->worldMapItemViewPrefab = CardPrefab();
        view->leftAnchorXPosition = Child(root, "Left")->get_transform();
        view->leftAnchorXPosition->set_localPosition(MorvaEngine::Vector3{-400.0f, 0.0f, 0.0f});
        view->rightAnchorXPosition = Child(root, "Right")->get_transform();
        view->rightAnchorXPosition->set_localPosition(MorvaEngine::Vector3{400.0f, 0.0f, 0.0f});
        view->memoryView = Child(root, "Memory")->AddComponent<MemoryView>();
        return view;
    }
    // The popup's parameter as the stage select leaves it: section 1 open on normal and hard with its rates,
    // section 2 open on normal, section 3 (coming soon) open on normal; no entry at all for a section means closed.
    void StoreParameter(int newSection) {
        auto* playable = managed::New<PlayableSections>();
        playable->set_Item(1, Open({{Level::Normal, true}, {Level::Hard, true}, {Level::Nightmare, false}}));
        playable->set_Item(2, Open({{Level::Normal, true}, {Level::Hard, false}}));
        playable->set_Item(3, Open({{Level::Normal, true}}));
        auto* rates = managed::New<RateSections>();
        rates->set_Item(1, Rates({{Level::Normal, 100}, {Level::Hard, 0}}));
        rates->set_Item(2, Rates({{Level::Normal, 42}}));
        Vantor::Model::SceneParameter* p = SceneManager::get_Instance()->GetParameter(Scenes::QuestWorldMapPopup);
        p->Set("main_playable_difficulty_dict", playable);
        p->Set("main_playable_difficulty_progress_dict", rates);
        p->Set<Vantor::Model::Orvels::MMainQuest*>("current_quest", Vantor::Model::Orvels::MMainQuest::LoadFromPK(1));
        p->Set<Level>("main_difficulty", Level::Normal);
        if (newSection > 0) p->Set<int32_t>("new_section_id", newSection);
        SceneManager::get_Instance()->StoreParameter(Scenes::QuestWorldMapPopup, p);
    }
    // The scene's set-up on a made view; the cards by id.
    QuestWorldMapView* OpenPopup(int newSection) {
        StoreParameter(newSection);
        QuestWorldMapView* view = MakeView();
        GameObject* go = Child(nullptr, "Scene");
        go->SetActive(false);
        auto* scene = go->AddComponent<QuestWorldMapScene>();
        scene->view = view;
        go->SetActive(true);
        scene->StartInitialize(nullptr);  // as the scene manager does when it places the popup
        EXPECT_TRUE(FramesUntil([&] { return view->mainSectionItemViewTempList.Get() != nullptr; }, 100));
        return view;
    }
    static QuestWorldMapItemView* Card(QuestWorldMapView* view, int id) {
        for (int32_t i = 0; i < view->mainSectionItemViewTempList->get_Count(); ++i)
            if (view->mainSectionItemViewTempList->get_Item(i)->Model->Id == id)
                return view->mainSectionItemViewTempList->get_Item(i);
        return nullptr;
    }
    static std::vector<std::string> Badges(QuestWorldMapItemView* card) {
        std::vector<std::string> out;
        auto* t = card->progressGrid->get_transform();
        for (int32_t i = 0; i < t->get_childCount(); ++i) {
            auto* badge = t->GetChild(i)->get_gameObject()->GetComponent<QuestWorldMapProgressView>();
            out.push_back(U(badge->bgSprite->get_spriteName()) + " " + U(badge->clearRateLabel->get_text()) + " " +
                          std::to_string(badge->maskSprite->get_alpha()).substr(0, 3));
        }
        return out;
    }

    managed::Handle<GameObject> prefabs_;
};

TEST_F(QuestWorldMapTest, BadgeTextsAndCardPlayability) {
    const struct {
        bool open;
        int percent;
        const char* text;
    } cases[] = {{true, 0, "0%"},
                 {false, 0, "-"},
                 {false, -3, "-"},
                 {true, 42, "42%"},
                 {false, 42, "42%"},
                 {true, 100, "[ffff00]100%"},
                 {true, 130, "[ffff00]100%"}};
    for (const auto& c : cases) EXPECT_EQ(U(QuestWorldMapProgressView::RateText(c.open, c.percent)), c.text);

    MMainQuestSection* section = MMainQuestSection::LoadFromPK(1);
    auto* item = managed::New<QuestWorldMapItemModel>();
    item->Initialize(section, Level::Hard, Open({{Level::Normal, true}, {Level::Hard, true}}), nullptr);
    EXPECT_TRUE(item->IsPlayable);
    EXPECT_EQ(U(item->KeyVisualImagePath.Get()), "KeyVisual/section_1");
    item->Initialize(section, Level::Nightmare, Open({{Level::Normal, true}}), nullptr);
    EXPECT_FALSE(item->IsPlayable);
    // A section missing from the maps: closed, no progress.
    item->Initialize(section, Level::Normal, nullptr, nullptr);
    EXPECT_FALSE(item->IsPlayable);
    EXPECT_EQ(item->PlayableDifficulty->get_Count(), 0);
    EXPECT_EQ(item->ProgressPercents->get_Count(), 0);
}

TEST_F(QuestWorldMapTest, TheCardsShowLocksComingSoonAndBadgesWithTheCurrentSectionSelected) {
    QuestWorldMapView* view = OpenPopup(0);
    ASSERT_EQ(view->mainSectionItemViewTempList->get_Count(), 3);
    EXPECT_EQ(view->distanceX, 800.0f);
    QuestWorldMapItemView* first = Card(view, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view->selectedMainItemView.Get(), first);
    EXPECT_EQ(first->selectSprite->get_alpha(), 1.0f);
    EXPECT_FALSE(first->lockObj->get_activeSelf());
    EXPECT_EQ(first->clearSprite->get_alpha(), 1.0f);  // hard is open
    EXPECT_EQ(U(first->sectionNameLabel->get_text()), "Section One");
    EXPECT_EQ(Badges(first),
              (std::vector<std::string>{"worldmap_progress_normal [ffff00]100% 0.0", "worldmap_progress_hard 0% 0.0",
                                        "worldmap_progress_veryhard - 0.5"}));
    QuestWorldMapItemView* second = Card(view, 2);
    EXPECT_EQ(second->selectSprite->get_alpha(), 0.0f);
    EXPECT_EQ(second->clearSprite->get_alpha(), 0.0f);
    EXPECT_EQ(Badges(second),
              (std::vector<std::string>{"worldmap_progress_normal 42% 0.0", "worldmap_progress_hard - 0.5"}));
    // Coming soon though open: masked, unselectable, no memory, a tap does nothing.
    QuestWorldMapItemView* third = Card(view, 3);
    EXPECT_TRUE(third->comingSoonObj->get_activeSelf());
    EXPECT_FLOAT_EQ(third->comingSoonMaskSprite->get_alpha(), 0.8f);
    EXPECT_TRUE(third->isSelectDisable);
    view->UpdateSelectedMainItemView(third);
    EXPECT_EQ(view->memoryView->mainItemView.Get(), first);  // still the first card's picture
    third->OnClicked();
    EXPECT_EQ(CurrentMainQuest::get_CurrentSection(), 1);
    // No sub quest state: only the main list, no switch.
    EXPECT_TRUE(view->mainSectionListObject->get_activeSelf());
    EXPECT_FALSE(view->subSectionListObject->get_activeSelf());
    EXPECT_FALSE(view->typeChangeButton->get_activeSelf());
}

TEST_F(QuestWorldMapTest, TappingTheCurrentSectionClosesAndAnotherMovesThereAtItsFirstStage) {
    QuestWorldMapView* view = OpenPopup(0);
    CurrentMainQuest::set_CurrentArea(2);
    CurrentMainQuest::set_CurrentStage(3);
    Card(view, 1)->OnClicked();  // already the selection: the popup closes, nothing else changes
    EXPECT_EQ(CurrentMainQuest::get_CurrentSection(), 1);
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 2);

    QuestWorldMapItemView* second = Card(view, 2);
    view->UpdateSelectedMainItemView(second);
    second->OnClicked();
    EXPECT_EQ(CurrentMainQuest::get_CurrentSection(), 2);
    EXPECT_EQ(CurrentMainQuest::get_CurrentArea(), 1);  // no remembered place in section 2
    EXPECT_EQ(CurrentMainQuest::get_CurrentStage(), 1);
    EXPECT_EQ(
        U(SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect)->Get<System::String*>("quest_type")),
        "Main");
}

TEST_F(QuestWorldMapTest, ANewlyOpenedSectionUnlocksOnceAndTheFirstPositionNever) {
    QuestWorldMapView* first = OpenPopup(1);
    EXPECT_EQ(first->NewOpenSectionId, 1);
    EXPECT_FALSE(Card(first, 1)->lockObj->get_activeSelf());  // the first card never plays the unlock
    EXPECT_EQ(first->selectedMainItemView.Get(), Card(first, 1));

    QuestWorldMapView* second = OpenPopup(2);
    QuestWorldMapItemView* opened = Card(second, 2);
    EXPECT_TRUE(opened->lockObj->get_activeSelf());
    EXPECT_FLOAT_EQ(opened->lockMaskSprite->get_alpha(), 0.8f);
    EXPECT_NE(opened->hardOpenPopup.Get(), nullptr);
    EXPECT_EQ(second->selectedMainItemView.Get(), opened);
    EXPECT_FALSE(SceneManager::get_Instance()->GetParameter(Scenes::QuestWorldMapPopup)->Contains(S("new_section_id")));
    opened->UnLock();
    EXPECT_FALSE(opened->lockObj->get_activeSelf());
    EXPECT_EQ(opened->lockMaskSprite->get_alpha(), 0.0f);
}
}  // namespace
}  // namespace quest_world_map_tests
