// The team-edit character list of 200 characters: the view's rebuild (every thumbnail made, initialised and
// given its drag actions, the fillers, then the team marks, which a drop runs a second time) with the frame
// that destroys the old cells; against instantiating the same 200 thumbnail prefabs into a grid and destroying
// them in the same frame (what the toolkit alone spends on the objects). The rebuild again under the screen's
// clipping view, which makes the thumbnails near the view and a bare cell for each of the others.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/bindings/BindableList.h"
#include "framework/core/logging/Logger.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/User.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditView.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Common::User;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;

constexpr int kCharacters = 200;

// A null parent leaves the object at the top of the hierarchy, as the prefabs and the two screen
// roots need.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
template <class W>
W* Part(GameObject* parent, const char* name) {
    // Hands back the component, not the object, so a view's field can be filled in one step;
    // get_gameObject leads back to the node where that is wanted.
    return Node(parent, name)->template AddComponent<W>();
}

GameObject* ThumbnailPrefab() {
    GameObject* root = Node(nullptr, "CharacterThumbnail");
    // Switched off before it has any component, so the prefab itself never comes up in the scene.
    // Its copies start switched off too, which is why the plain-grid benchmark activates each one.
    root->SetActive(false);
    root->AddComponent<UIWidget>();
    auto* button = root->AddComponent<Vantor::Common::ButtonController>();
    auto* view = root->AddComponent<CharacterThumbnailView>();
    view->buttonController = button;
    view->bg = Part<UITexture>(root, "Bg");
    view->content = Node(root, "Content");
    // The picture hangs under Content while the other widgets hang under the root, so switching
    // Content off hides the picture alone.
    view->thumb = Part<UITexture>(view->content.Get(), "Thumb");
    view->frame = Part<UISprite>(root, "Frame");
    view->element = Part<UISprite>(root, "Element");
    view->inTeamIcon = Part<UISprite>(root, "InTeam");
    view->level = Part<UILabel>(root, "Level");
    view->limitBreakLevel = Part<UILabel>(root, "LimitBreak");
    view->loupe = Part<UISprite>(root, "Loupe");
    view->link = Part<UISprite>(root, "Link");
    view->maxLevel = Part<UISprite>(root, "MaxLevel");
    view->mask = Node(root, "Mask");
    view->focus = Node(root, "Focus");
    view->select = Node(root, "Select");
    return root;
}

// The pictures the thumbnails show have their records, as in the game's master: a picture without one
// is looked up in the database again on every request (nothing is kept for an absent row).
SampleData::MasterTable Pictures() {
    SampleData::MasterTable pictures = SampleData::RawImageTableColumns();
    // The row id is worked out from the rows already there, so the three paths get ids 1, 2 and 3.
    // The values are positional and must keep the order of RawImageTableColumns.
    for (const char* path : {"Characters/10001/thumb.pb", "Thumbnail/ch_frame_bg1.pb", "Thumbnail/ch_frame_bg5.pb"})
        pictures.rows.push_back({std::to_string(pictures.rows.size() + 1), "", path, "1", "100", ""});
    return pictures;
}

// The characters differ in id and identity only (1000 becomes "p1000"); they share one master row
// and one picture, so a rebuild asks for the same few records again and again.
CharacterModel* Character(int32_t id) {
    auto* c = managed::New<CharacterModel>();
    c->set_Id(id);
    c->set_MCharacterId(10001);  // the sample's character row, as a player's characters have theirs
    c->set_Rarity(5);            // and the row's rarity and picture, as the server's answer gives them
    c->set_Resource2dId(S("10001"));
    c->set_CharaIdentityId(S(("p" + std::to_string(id)).c_str()));
    // An empty list, not an unset one: the character is linked to no team.
    c->set_LinkedTeamIds(managed::New<CharacterModel::IntList>());
    c->set_Visible(true);
    return c;
}

struct TeamEditWorld : masterdatatest::MasterGameWorldTest {
    managed::Handle<GameObject> prefab;
    managed::Handle<GameObject> root;
    managed::Handle<Vantor::Menus::TeamEdit::TeamEditView> view;
    managed::Handle<GameObject> grid;
    // The same list under the screen's view: a vertical scroll view clipping 520 x 380 over cells of 125, four a
    // line, which makes only the thumbnails near the view.
    managed::Handle<GameObject> clippedRoot;
    managed::Handle<Vantor::Menus::TeamEdit::TeamEditView> clippedView;

    void TestBody() override {}
    // Gives the benchmarks the fixture's frame, in which the objects handed to Destroy go away.
    void Step() { Frame(); }

    TeamEditWorld() {
        MasterGameWorldTest::SetUp();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        std::vector<SampleData::MasterTable> sample;
        std::string error;
        SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, sample, error);
        // The constants agree with the data made below: a team holds up to 3 characters, as many
        // as the main team gets, and the limit of 300 leaves room for kCharacters = 200. The team
        // effects table is there without rows, so a query on it finds the table and no effect.
        std::vector<SampleData::MasterTable> tables = {
            masterdatatest::RecordTable(Vantor::Model::Orvels::MConstant::SELECT_STMT, {"id", "value", "description"},
                                        {{{"id", "player.max_teams"}, {"value", "5"}},
                                         {{"id", "team.max_characters_in_team"}, {"value", "3"}},
                                         {{"id", "player.max_characters"}, {"value", "300"}},
                                         {{"id", "db.common_cache_number"}, {"value", "100"}}}),
            masterdatatest::RecordTable(Vantor::Model::Orvels::MTeamEffect::SELECT_STMT,
                                        {"memo", "effect_name", "condition_description", "condition_type",
                                         "higher_condition_groups", "start_date", "end_date"},
                                        {}),
            Pictures()};
        // Only m_character is taken from the sample; it supplies the row 10001 that Character()
        // refers to.
        for (const auto& table : sample)
            if (table.name == "m_character") tables.push_back(table);
        WriteMasterDatabase(tables);
        // The view gets this object through the served path and the plain-grid benchmark copies it
        // directly, so both measure the same prefab.
        prefab.Reset(ThumbnailPrefab());
        ServeResource("Default/Prefabs/Common/CharacterThumbnail", prefab.Get());
        GameObject* filler = Node(nullptr, "CharacterThumbnailEmpty");
        filler->SetActive(false);
        filler->AddComponent<UIWidget>();
        ServeResource("Default/Prefabs/Common/CharacterThumbnailEmpty", filler);

        root.Reset(Node(nullptr, "TeamEdit"));
        // The screen's panel, which the rows' widgets join (without one each would make a UI of its own).
        root->AddComponent<UIPanel>();
        // The root is off while the view is added and its grids are assigned, so the view first
        // becomes active with both fields set. The clipped screen below is built in the same
        // order.
        root->SetActive(false);
        auto* v = root->AddComponent<Vantor::Menus::TeamEdit::TeamEditView>();
        v->teamCharactersGrid = Part<UIGrid>(root.Get(), "TeamGrid");
        // Scroll is a bare node without a clipping panel, so this view makes a thumbnail for every
        // character.
        v->charactersGrid = Part<UIGrid>(Node(root.Get(), "Scroll"), "CharactersGrid");
        root->SetActive(true);
        view.Reset(v);
        // The plain grid sits under the same root and panel as the view, so its copies join that
        // panel as the view's cells do.
        grid.Reset(Part<UIGrid>(root.Get(), "PlainGrid")->get_gameObject());

        auto* teams = managed::New<User::TeamList>();
        auto* team = managed::New<TeamModel>();
        team->set_Id(1);
        team->set_IsMain(true);
        auto* characters = managed::New<User::CharacterList>();
        for (int32_t i = 0; i < kCharacters; ++i) {
            characters->Add(Character(1000 + i));
            // Characters 1000 to 1002 are in the main team as well, so the marking pass has three
            // entries to mark. The team gets objects of its own with the same ids, not the ones in
            // the player's list.
            if (i < 3) team->get_Characters()->Add(Character(1000 + i));
        }
        teams->Add(team);
        // The user's data is static and must be set before either view is initialised; both
        // screens then list the same characters.
        User::set_Teams(teams);
        User::set_Characters(characters);
        auto* model = managed::New<Vantor::Menus::TeamEdit::TeamEditViewModel>();
        auto* command = managed::New<Vantor::Menus::TeamEdit::TeamEditCommand>(model);
        v->Initialize(model, command);

        clippedRoot.Reset(Node(nullptr, "ClippedTeamEdit"));
        clippedRoot->AddComponent<UIPanel>();
        clippedRoot->SetActive(false);
        auto* c = clippedRoot->AddComponent<Vantor::Menus::TeamEdit::TeamEditView>();
        c->teamCharactersGrid = Part<UIGrid>(clippedRoot.Get(), "TeamGrid");
        GameObject* list = Node(clippedRoot.Get(), "List");
        // The list has a panel of its own inside the screen's, since the clipping must cover the
        // list alone.
        auto* clip = list->AddComponent<UIPanel>();
        clip->set_depth(2);
        clip->set_clipping(UIPanel::Clipping::SoftClip);
        clip->set_baseClipRegion(MorvaEngine::Vector4{0, 0, 520, 380});
        list->AddComponent<UIScrollView>()->movement = UIScrollView::Movement::Vertical;
        c->charactersGrid = Part<UIGrid>(list, "CharactersGrid");
        // Four cells of 125 take 500 of the region's 520 units, with columns at x = -190, -65, 60
        // and 185. The 200 characters make 50 lines, 6250 units tall, and 380 units show little
        // more than three of them, so most cells stay bare. Changing the cell size, the line
        // length or the clip region changes how many thumbnails are made.
        c->charactersGrid->get_transform()->set_localPosition(MorvaEngine::Vector3{-190, 130, 0});
        c->charactersGrid->cellWidth = 125;
        c->charactersGrid->cellHeight = 125;
        c->charactersGrid->maxPerLine = 4;
        clippedRoot->SetActive(true);
        clippedView.Reset(c);
        // A model and command of its own, so that the clipped screen's state stays apart from the
        // first one's.
        auto* clippedModel = managed::New<Vantor::Menus::TeamEdit::TeamEditViewModel>();
        c->Initialize(clippedModel, managed::New<Vantor::Menus::TeamEdit::TeamEditCommand>(clippedModel));
    }
};

TeamEditWorld& World() {
    // Built on the first call, ahead of that benchmark's timing loop, and shared by all three. It
    // is never deleted, so the fixture and its handles are not torn down during static destruction
    // at exit.
    static TeamEditWorld* world = new TeamEditWorld();
    return *world;
}

void BM_TeamEdit_RebuildList(benchmark::State& state) {
    TeamEditWorld& w = World();
    // Read after World(), so that connections opened by the set-up do not count. The counter
    // divides the difference by the iterations: 40 connections over 20 rebuilds would show as 2.
    const int64_t opened = ::Sqlite::OpenedConnectionTotal();
    for (auto _ : state) {
        w.view->CreateCharactersView();
        // The rebuild has marked the team's characters already; this is the second pass that a
        // drop causes.
        w.view->UpdateCharactersIcon();
        // Part of the timing on purpose: the cells replaced by this rebuild are destroyed in this
        // frame. Without it they would pile up from one iteration to the next.
        w.Step();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
    // Master queries of the rebuilds and their frames: 0 while every record they ask for is kept.
    state.counters["master_queries"] =
        benchmark::Counter(double(::Sqlite::OpenedConnectionTotal() - opened), benchmark::Counter::kAvgIterations);
    state.counters["thumbs"] = double(w.view->get_CharacterThumbs()->Count());
}
BENCHMARK(BM_TeamEdit_RebuildList)->Unit(benchmark::kMillisecond);

void BM_TeamEdit_RebuildListUnderTheScreensView(benchmark::State& state) {
    TeamEditWorld& w = World();
    for (auto _ : state) {
        w.clippedView->CreateCharactersView();
        w.clippedView->UpdateCharactersIcon();
        // The frame steps the whole world, including whatever cells the other benchmarks left
        // under the first root, so running this one alone or after them can give different
        // figures.
        w.Step();
    }
    // Counted as list entries, 200 a rebuild, although far fewer thumbnails are made. That keeps
    // the rate comparable with the full rebuild's.
    state.SetItemsProcessed(state.iterations() * kCharacters);
    state.counters["thumbs"] = double(w.clippedView->get_CharacterThumbs()->Count());
}
BENCHMARK(BM_TeamEdit_RebuildListUnderTheScreensView)->Unit(benchmark::kMillisecond);

void BM_TeamEdit_InstantiateGrid(benchmark::State& state) {
    TeamEditWorld& w = World();
    MorvaEngine::Transform* parent = w.grid->get_transform();
    for (auto _ : state) {
        // Clears what the previous iteration made; the first one finds the grid empty. From then
        // on each iteration destroys 200 objects and makes 200.
        while (parent->get_childCount() > 0) {
            GameObject* child = parent->GetChild(0)->get_gameObject();
            // Taken out of the grid first, because Destroy only takes effect later in the frame:
            // the child count would not fall and the loop would not end.
            child->get_transform()->SetParent(nullptr, false);
            MorvaEngine::Object::Destroy(child);
        }
        for (int i = 0; i < kCharacters; ++i) {
            auto* copy = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(w.prefab.Get()));
            // Parented before it is activated, so the copy's widgets come up beneath the screen's
            // panel and do not make a UI of their own.
            copy->get_transform()->SetParent(parent, false);
            copy->SetActive(true);
        }
        // Ends the frame inside the timing, as the rebuilds do, so the destruction of the old 200
        // is counted here too.
        w.Step();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_TeamEdit_InstantiateGrid)->Unit(benchmark::kMillisecond);

}  // namespace
