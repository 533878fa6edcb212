// The limit-break tab's views: the gauge's main and preview bars, the gauge tweener's legs on a stepped clock, the
// candidate grid's cells (order, markers, numbering, bonus, hidden characters, dropped team members), the level-up
// panel's marks and the effect's tap-to-close, and the power-up screen's tab bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/User.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/CharacterPowerup.h"
#include "game/menus/character-powerup/LimitBreakEffect.h"
#include "game/menus/character-powerup/LimitBreakModel.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "game/menus/character-powerup/tests/LimitBreakCellPrefab.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ManagedLeaks.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace characterdetailtest {
namespace {
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::LimitBreak;
using CharacterList = System::Collections::Generic::List<CharacterModel*>;

// The views under test are built from bare nodes, with the public fields that would tie their
// parts together set by hand. The helpers make those pieces, and the tests then call the views'
// methods directly and step the clock with Frames, so no input or real time is involved.
class LimitBreakViewTest : public CharacterDetailWorld {
  protected:
    // Hands the new object to prefabs_ as well as to the caller. OpenTab makes its tab with Node
    // instead, because its callers destroy the tab themselves as part of what they check.
    GameObject* Root(const char* name) {
        GameObject* root = Node(nullptr, name);
        prefabs_.emplace_back(root);
        return root;
    }
    // The text in more is spliced in just before the closing brace, so it has to begin with its
    // own comma, as in ,"is_in_team":true. The characters share one m_character_id and rarity, so
    // differences between them come from the id, the identity and more.
    static CharacterModel* Chara(int32_t id, const char* identity, const std::string& more = "") {
        return Owned(R"({"id":)" + std::to_string(id) + R"(,"m_character_id":401,"rarity":4,"chara_identity_id":")" +
                     identity + "\"" + more + "}");
    }
    // A full bar is 300 wide, and the tests use 100 points a level, so a point is worth 3 units of
    // width: 50 points into a level gives 150, 80 gives 240. The bars argument sets how many
    // preview sprites exist, which may be fewer than a preview needs.
    LimitBreakGaugeView* Gauge(int32_t bars) {
        GameObject* root = Root("Gauge");
        auto* view = root->AddComponent<LimitBreakGaugeView>();
        view->maxGaugeWidth = 300;
        view->gaugeBar = Part<UISprite>(root, "Bar");
        view->previewGaugeBars = managed::New<LimitBreakGaugeView::SpriteList>();
        for (int32_t i = 0; i < bars; ++i) view->previewGaugeBars->Add(Part<UISprite>(root, "Preview"));
        return view;
    }
    // The cell prefab with every overlay and a thumbnail holder.
    void ServeCell() {
        GameObject* cell = Root("Cell");
        cell->SetActive(false);
        AddLimitBreakCellView(cell);
        ServeResource("Default/Prefabs/Menus/LimitBreak/Cell", cell);
    }
    // Reads the cells in the order of the grid's child list, so an index into the result is a
    // place in the grid. The order checks and the fixed indices in the tests below rest on this.
    static std::vector<CellView*> Cells(UIGrid* grid) {
        std::vector<CellView*> cells;
        for (MorvaEngine::Transform* t : *grid->GetChildList()) cells.push_back(t->GetComponent<CellView>());
        return cells;
    }
    // The tab as its scene wires it, with a cell for each of four candidates; weak handles to its cells, views, view
    // model and candidates (made out of the test's frame, so no stale slot of it keeps them).
    [[gnu::noinline]] GameObject* OpenTab(std::vector<uint32_t>& weak) {
        CharacterModel* base = Chara(1, "alice");
        auto* model = managed::New<LimitBreakViewModel>(base);
        GameObject* tab = Node(nullptr, "LimitBreak");
        auto* scene = tab->AddComponent<LimitBreakScene>();
        auto* view = Part<MaterialCharactersView>(tab, "Grid");
        view->grid = Part<UIGrid>(tab, "Cells");
        // The view is tied to the model's two lists while they are still empty. The later Edit is
        // then what makes it build its cells.
        view->Initialize(base, model->MaterialCharacters, model->SelectedCharacters);
        LimitBreakViewCommand::Create(model);
        // The view command is reached through its class-wide instance, while the request command
        // is also held by the scene component, so destroying the tab reaches both by way of the
        // scene.
        scene->requestCommand = LimitBreakApiCommand::Create(base, model);
        auto* all = managed::New<CharacterList>();
        for (int32_t id : {2, 3, 4, 5}) all->Add(Chara(id, "bob"));
        model->MaterialCharacters->Edit(all);
        // The cells are read straight after Edit with no frame in between, so they must exist by
        // the time Edit returns. The handles go in as four cells, the view, the view model and
        // four candidates.
        for (CellView* cell : Cells(view->grid.Get())) weak.push_back(managed::NewWeakGCHandle(cell));
        weak.push_back(managed::NewWeakGCHandle(view));
        weak.push_back(managed::NewWeakGCHandle(model));
        for (CharacterModel* candidate : *all) weak.push_back(managed::NewWeakGCHandle(candidate));
        return tab;
    }
};

// The closed tab's cells, views, view model and candidates (the account's characters, sorted) are held by nothing
// once it is gone: both commands' instances let go of the model as the tab's scene is destroyed.
TEST_F(LimitBreakViewTest, TheClosedTabsCellsModelAndCandidatesAreCollected) {
    ServeCell();
    std::vector<uint32_t> weak;
    GameObject* tab = OpenTab(weak);
    // Four cells, one view, one view model and four candidates make ten. A smaller number would
    // mean the grid built no cells, and the collection check further down would then prove less
    // than it seems to.
    ASSERT_EQ(weak.size(), 10u);
    LimitBreakViewModel* model = LimitBreakViewCommand::get_Instance()->get_ViewModel();
    // Shows that the model was live and bound while the tab was open, so the null instances
    // checked later are the result of closing it.
    EXPECT_TRUE(model->SelectedCharacters->IsBinding());
    EXPECT_EQ(LimitBreakApiCommand::get_Instance()->get_ViewModel(), model);
    // The test's own pointers are cleared before the collection, since a pointer left in this
    // frame could keep the model or the tab reachable.
    model = nullptr;
    MorvaEngine::Object::DestroyImmediate(tab);
    tab = nullptr;
    managed::Collect();
    EXPECT_EQ(LimitBreakViewCommand::get_Instance(), nullptr);
    EXPECT_EQ(LimitBreakApiCommand::get_Instance(), nullptr);
    // The handles are freed in a second pass, after the checks, because each check still needs its
    // handle to ask whether the object is gone.
    for (uint32_t handle : weak) ExpectGoneOrLeftOnlyByStaleWords(handle);
    for (uint32_t handle : weak) managed::FreeGCHandle(handle);
}

// A tab opened again wakes before the old one is destroyed at the frame's end: the old tab's end leaves the new
// tab's commands, and their model, in place.
TEST_F(LimitBreakViewTest, AnOldTabsEndKeepsTheNewerTabsCommands) {
    ServeCell();
    std::vector<uint32_t> oldWeak, newWeak;
    GameObject* oldTab = OpenTab(oldWeak);
    GameObject* newTab = OpenTab(newWeak);
    // Both tabs are open here and the second has replaced the first as the current instance. The
    // pointers are taken before the old tab goes, so the comparisons below can tell an untouched
    // command from a cleared or replaced one.
    LimitBreakViewCommand* view = LimitBreakViewCommand::get_Instance();
    LimitBreakApiCommand* api = LimitBreakApiCommand::get_Instance();
    MorvaEngine::Object::DestroyImmediate(oldTab);
    oldTab = nullptr;
    managed::Collect();
    EXPECT_EQ(LimitBreakViewCommand::get_Instance(), view);
    EXPECT_EQ(LimitBreakApiCommand::get_Instance(), api);
    // Comparing the commands alone would miss a model that had been emptied or unbound, so the
    // shared model, its four candidates and its binding are checked too.
    EXPECT_EQ(api->get_ViewModel(), view->get_ViewModel());
    EXPECT_EQ(view->get_ViewModel()->MaterialCharacters->get_Count(), 4);
    EXPECT_TRUE(view->get_ViewModel()->SelectedCharacters->IsBinding());
    // The old tab's objects must be collectable while the newer tab is still open, so this runs
    // before newTab is destroyed. The newer tab's handles are not checked here, just freed.
    for (uint32_t handle : oldWeak) ExpectGoneOrLeftOnlyByStaleWords(handle);
    MorvaEngine::Object::DestroyImmediate(newTab);
    for (uint32_t handle : oldWeak) managed::FreeGCHandle(handle);
    for (uint32_t handle : newWeak) managed::FreeGCHandle(handle);
}

TEST_F(LimitBreakViewTest, ThePreviewSpansOneBarPerLevelAndBarsPastTheListAreNotDrawn) {
    LimitBreakGaugeView* gauge = Gauge(4);
    // The gauge stands at 250 points with 100 to a level and four levels, so its ceiling is 400.
    // Two levels are complete and the main bar shows the remaining 50.
    gauge->Initialize(250, 100, 4);
    EXPECT_TRUE(gauge->gaugeBar->get_gameObject()->get_activeSelf());
    EXPECT_EQ(gauge->gaugeBar->get_width(), 150);  // 50 of 100
    auto bar = [&](int i) { return (*gauge->previewGaugeBars)[i]; };
    struct Case {
        int32_t preview;
        std::vector<bool> active;
        int32_t width0, width1;
    };
    // From 250 to 380 the preview touches the level from 200 to 300, which it fills (300 wide),
    // and the one from 300 to 400, where it reaches 80 of 100 (240 wide). A preview of 480 is held
    // at the ceiling of 400, so the second bar is full and no third one appears.
    for (Case c : {Case{380, {true, true, false, false}, 300, 240}, Case{480, {true, true, false, false}, 300, 300}}) {
        gauge->set_CurrentPreviewValue(c.preview);
        gauge->UpdatePreviewGauge();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(bar(i)->get_gameObject()->get_activeSelf(), c.active[i]) << c.preview;
        EXPECT_EQ(bar(0)->get_width(), c.width0) << c.preview;
        EXPECT_EQ(bar(1)->get_width(), c.width1) << c.preview;
    }
    // Ending on a level boundary hides the last preview bar.
    gauge->set_CurrentPreviewValue(300);
    // At exactly 300 the first bar is full and the next level has 0 points, so there is nothing
    // for a second bar to show.
    gauge->UpdatePreviewGauge();
    EXPECT_TRUE(bar(0)->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(bar(1)->get_gameObject()->get_activeSelf());
    // Two bars configured where the preview needs four: nothing is drawn past the list.
    LimitBreakGaugeView* short_ = Gauge(2);
    // From 0 to 350 the preview covers four levels: three full ones and one at 50. With two
    // sprites, the second stands for the level from 100 to 200, which is passed completely, hence
    // its full width.
    short_->Initialize(0, 100, 4);
    short_->set_CurrentPreviewValue(350);
    short_->UpdatePreviewGauge();
    EXPECT_TRUE((*short_->previewGaugeBars)[1]->get_gameObject()->get_activeSelf());
    EXPECT_EQ((*short_->previewGaugeBars)[1]->get_width(), 300);
}

TEST_F(LimitBreakViewTest, TheTweenerRunsOneLegPerLevelAndCallsTheLoopAndFinishHandlers) {
    struct Case {
        const char* name;
        int32_t from, to;
        int loops;
        bool barShown;
    };
    // The loop handler runs once for each level filled. From 150 to 380 the gauge fills at 200 and
    // 300, which makes two. From 150 to 300 it also fills twice, but ends with 0 points in the new
    // level, so the bar is hidden. With no gain there is no loop, yet the finish handler still
    // runs.
    for (Case c :
         {Case{"inside one level", 210, 280, 0, true}, Case{"two levels", 150, 380, 2, true},
          Case{"ends on a boundary", 150, 300, 2, false},  // 250 -> 400 (the cap): one full loop, then the last leg
                                                           // ends full and calls the loop handler once more.
          Case{"reaches the maximum", 250, 500, 2, true}, Case{"no gain", 250, 250, 0, true}}) {
        LimitBreakGaugeView* gauge = Gauge(1);
        GameObject* bar = gauge->gaugeBar->get_gameObject();
        bar->AddComponent<UIWidget>();
        auto* width = bar->AddComponent<TweenWidth>();
        width->duration = 0.2f;
        auto* tweener = gauge->get_gameObject()->AddComponent<GaugeTweener>();
        tweener->tweener = width;
        // The gauge starts at the same value that is given to the tweener as its start, so the
        // animation begins from what the main bar already shows.
        gauge->Initialize(c.from, 100, 4);
        // The handlers capture these counters by reference, so the whole animation has to run
        // inside this pass of the loop, while the counters still exist.
        int loops = 0, finished = 0;
        tweener->get_OnLoop()->Add(
            managed::New<EventDelegate>(managed::NewDelegate<EventDelegate::Callback>([&loops] { ++loops; })));
        tweener->get_OnFinish()->Add(
            managed::New<EventDelegate>(managed::NewDelegate<EventDelegate::Callback>([&finished] { ++finished; })));
        tweener->set_FromValue(c.from);
        tweener->set_ToValue(c.to);
        gauge->Tween();
        // 90 steps of 0.05 s are 4.5 s, far more than the longest case needs: three legs of 0.2 s.
        // The spare time also lets the check for exactly one finish catch a second call.
        Frames(90, 0.05);
        EXPECT_EQ(loops, c.loops) << c.name;
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_EQ(bar->get_activeSelf(), c.barShown) << c.name;
    }
}

TEST_F(LimitBreakViewTest, TheGridListsSelectableCellsFirstNumbersThemInSelectionOrderAndDropsUnavailableOnes) {
    ServeCell();
    // The base and b share the identity "alice", which is what makes b's cell a bonus cell further
    // down. The others have identities of their own.
    CharacterModel* base = Chara(1, "alice");
    CharacterModel* a = Chara(2, "bob");
    CharacterModel* b = Chara(3, "alice");  // a copy of the base's identity
    CharacterModel* c = Chara(4, "cy");
    CharacterModel* team = Chara(5, "dee", R"(,"is_in_team":true)");
    CharacterModel* hidden = Chara(6, "eve");
    hidden->set_Visible(false);
    auto* model = managed::New<LimitBreakViewModel>(base);
    // The returned command is kept because the test later takes a character out of the selection
    // through it.
    LimitBreakViewCommand* command = LimitBreakViewCommand::Create(model);
    GameObject* root = Root("Grid");
    auto* view = root->AddComponent<MaterialCharactersView>();
    view->grid = Part<UIGrid>(root, "Cells");
    view->Initialize(base, model->MaterialCharacters, model->SelectedCharacters);
    // The team member was chosen before the list was replaced (a reload): the rebuild drops it.
    model->SelectedCharacters->Add(team);
    auto* all = managed::New<CharacterList>();
    // The list goes in as 5, 1, 2, 6, 3, 4, which is not the order expected in the grid, so the
    // order check below cannot pass by simply keeping the input order.
    for (CharacterModel* m : {team, base, a, hidden, b, c}) all->Add(m);
    model->MaterialCharacters->Edit(all);
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 0);
    // The cells' master rows were read with the list, for all of them at once.
    const int64_t afterEdit = ::Sqlite::OpenedConnectionTotal();
    // Asking for the master rows of all six characters, the hidden one included, must leave the
    // count of opened connections where it stood after Edit. A row read on demand here would raise
    // it.
    for (CharacterModel* m : {team, base, a, hidden, b, c}) EXPECT_NE(m->get_Master(), nullptr);
    EXPECT_EQ(::Sqlite::OpenedConnectionTotal(), afterEdit);
    std::vector<CellView*> cells = Cells(view->grid.Get());
    ASSERT_EQ(cells.size(), 5u);  // the hidden character has no cell
    std::vector<int32_t> order;
    for (CellView* cell : cells) order.push_back(cell->get_Character()->get_Id());
    // Selectable characters come first, here 2, 3 and 4, then the team member 5, and the base
    // character 1 at the very end.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 5, 1}));
    EXPECT_TRUE(cells[1]->get_IsBonus());
    EXPECT_FALSE(cells[0]->get_IsBonus());
    EXPECT_TRUE(cells[3]->get_IsInTeam());
    EXPECT_TRUE(cells[3]->basedOverlay->get_activeSelf());
    EXPECT_TRUE(cells[4]->get_IsBaseCharacter());
    EXPECT_FALSE(cells[4]->get_IsDragDropEnabled());
    // Tapping the base or a team member changes nothing.
    cells[4]->OnCharacterSelected(base);
    cells[3]->OnCharacterSelected(team);
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 0);

    // The taps go to characters 4, 2 and 3 in that order. The labels must read 1, 2 and 3 in the
    // same order, which shows that the number follows the selection and not the place in the grid.
    for (CellView* cell : {cells[2], cells[0], cells[1]}) cell->OnCharacterSelected(cell->get_Character());
    EXPECT_EQ(U(cells[2]->selectedOverlayNumberLabel->get_text()), "1");
    EXPECT_EQ(U(cells[0]->selectedOverlayNumberLabel->get_text()), "2");
    EXPECT_EQ(U(cells[1]->selectedOverlayNumberLabel->get_text()), "3");
    EXPECT_TRUE(cells[0]->overlay->get_activeSelf());
    // Taking out the first choice moves the others up: character 2 goes from 2 to 1 and character
    // 3 from 3 to 2, while the removed cell's label becomes empty.
    command->RemoveSelectedCharacter(c);
    EXPECT_EQ(U(cells[2]->selectedOverlayNumberLabel->get_text()), "");
    EXPECT_FALSE(cells[2]->get_IsSelected());
    EXPECT_EQ(U(cells[0]->selectedOverlayNumberLabel->get_text()), "1");
    EXPECT_EQ(U(cells[1]->selectedOverlayNumberLabel->get_text()), "2");
    // A hidden character that was chosen stays chosen.
    auto places = [&] {
        // Walks the transform's children directly, so an old cell that was still attached would be
        // counted along with the new ones. The positions are sorted because the comparison is
        // about the places taken, not about the order of the children.
        std::vector<std::pair<float, float>> out;
        MorvaEngine::Transform* parent = view->grid->get_transform();
        for (int32_t i = 0; i < parent->get_childCount(); ++i) {
            const MorvaEngine::Vector3 at = parent->GetChild(i)->get_localPosition();
            out.push_back({at.x, at.y});
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::pair<float, float>> before = places();
    model->SelectedCharacters->Add(hidden);
    // Putting the same characters in again forces a full rebuild. Characters 2 and 3 are still
    // available and the hidden one is kept, which gives the three selected ones checked next.
    model->MaterialCharacters->Edit(model->MaterialCharacters->AsList());
    EXPECT_EQ(model->SelectedCharacters->get_Count(), 3);
    // Rebuilt in the same frame: the old cells left the grid at once, so the new ones take the same places rather
    // than lining up below the old ones still waiting to be destroyed.
    EXPECT_EQ(places(), before);
}

TEST_F(LimitBreakViewTest, TheLevelUpPanelLightsMarksFromTheOldLevelAndStopsAtTheLastMark) {
    GameObject* root = Root("Panel");
    auto* panel = root->AddComponent<LimitBreakEffectPanel>();
    // Four marks give a highest level of 3. Each mark has a sprite of its own for its blank, on,
    // up and effect looks, so a check can read which of them is active as well as the mark's
    // state.
    panel->ProgressList = managed::New<LimitBreakEffectPanel::Marks>();
    for (int i = 0; i < 4; ++i) {
        GameObject* markRoot = Node(root, "Mark");
        auto* mark = markRoot->AddComponent<LimitBreakPanelProgress>();
        mark->blank = Part<UISprite>(markRoot, "Blank");
        mark->on = Part<UISprite>(markRoot, "On");
        mark->up = Part<UISprite>(markRoot, "Up");
        mark->effect = Part<UISprite>(markRoot, "Effect");
        panel->ProgressList->Add(mark);
    }
    auto state = [&](int i) { return (*panel->ProgressList)[i]->get_State(); };
    // At level 1 the mark at index 0 is On and the one at index 1 is Blank, so the next level-up
    // lights index 1.
    panel->set_Level(1);
    EXPECT_EQ(state(0), LimitBreakProgressState::On);
    EXPECT_EQ(state(1), LimitBreakProgressState::Blank);
    EXPECT_FALSE((*panel->ProgressList)[1]->on->get_gameObject()->get_activeSelf());
    panel->LevelUp();
    EXPECT_EQ(state(1), LimitBreakProgressState::LevelUp);
    EXPECT_TRUE((*panel->ProgressList)[1]->effect->get_gameObject()->get_activeSelf());
    // The mark gained last settles from LevelUp to Up and loses its effect, while the next one
    // takes over LevelUp. Marks lit by set_Level stay On, which keeps earlier levels apart from
    // those gained while the panel is open.
    panel->LevelUp();
    EXPECT_EQ(state(1), LimitBreakProgressState::Up);
    EXPECT_FALSE((*panel->ProgressList)[1]->effect->get_gameObject()->get_activeSelf());
    EXPECT_EQ(state(2), LimitBreakProgressState::LevelUp);
    EXPECT_EQ(panel->get_Level(), 3);
    // Already at 3, two further calls must leave the level there and not run past the end of the
    // list.
    panel->LevelUp();
    panel->LevelUp();
    EXPECT_EQ(panel->get_Level(), 3);  // the number of marks - 1
}

TEST_F(LimitBreakViewTest, ATapBeforeFourSecondsIsIgnoredAndALaterOneClosesAfterTheBlackFade) {
    GameObject* root = Root("Effect");
    auto* controller = root->AddComponent<LimitBreakEffectController>();
    GameObject* background = Node(root, "Background");
    controller->backgroundCollider = background->AddComponent<UIWidget>();
    GameObject* black = Node(root, "Black");
    black->AddComponent<UIWidget>();
    controller->blackFadeTween = black->AddComponent<TweenAlpha>();
    // The fade starts switched off, so it does not run by itself while the effect plays and has to
    // be started by the accepted tap.
    controller->blackFadeTween->set_enabled(false);
    int closed = 0;
    controller->OnLimitBreakEffectFinished = managed::NewDelegate<System::Action>([&closed] { ++closed; });
    controller->Play();
    Frames(30, 0.1);  // 3 s
    controller->BackgroundClicked();
    Frames(10, 0.1);
    EXPECT_EQ(closed, 0);
    // The clock now stands at 3 + 1 + 1.2 = 5.2 s. Since closed is still 0 after the next tap, the
    // early tap at 3 s was dropped and not merely held back until four seconds had passed.
    Frames(12, 0.1);  // past 4 s
    controller->BackgroundClicked();
    EXPECT_EQ(closed, 0);  // the black fade runs first
    // Half a second of frames lets the fade run out, and the callback must have been called
    // exactly once.
    Frames(10, 0.05);
    EXPECT_EQ(closed, 1);
}

TEST_F(LimitBreakViewTest, ThePowerupTabBarMovesTabsOffScreenAndKeepsBothAlive) {
    using namespace Vantor::Menus::CharacterPowerup;
    GameObject* root = Root("Tabs");
    // The buttons, both containers and the controller are put together while the root is inactive,
    // so the whole tree is in place when the controller wakes with it.
    root->SetActive(false);
    GameObject* buttons = Node(root, "TabBtnContainer");
    for (const char* name : {"TabBtn_0", "TabBtn_1"}) Part<UISprite>(buttons, name);
    GameObject* limitBreak = Node(root, "Container_0");
    GameObject* link = Node(root, "Container_1");
    auto* tab = root->AddComponent<CharacterPowerUpTabController>();
    root->SetActive(true);
    Frame();
    // The chosen container sits at the origin and the other is parked at 9999, 9999. Neither is
    // deactivated, which the two activeSelf checks below confirm after switching there and back.
    tab->SwitchTab(1, false);
    EXPECT_EQ(link->get_transform()->get_localPosition(), (MorvaEngine::Vector3{0, 0, 0}));
    EXPECT_EQ(limitBreak->get_transform()->get_localPosition(), (MorvaEngine::Vector3{9999, 9999, 0}));
    tab->SwitchTab(0, false);
    EXPECT_EQ(limitBreak->get_transform()->get_localPosition(), (MorvaEngine::Vector3{0, 0, 0}));
    EXPECT_EQ(link->get_transform()->get_localPosition(), (MorvaEngine::Vector3{9999, 9999, 0}));
    EXPECT_TRUE(limitBreak->get_activeSelf());
    EXPECT_TRUE(link->get_activeSelf());
    // An index with no tab must leave the current tab, 0, as it was.
    tab->SwitchTab(2, false);  // no such tab
    EXPECT_EQ(tab->GetCurrentTabIndex(), 0);
}

}  // namespace
}  // namespace characterdetailtest
