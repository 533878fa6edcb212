// The team edit's drags drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: the
// main team's three slots above (white faces, a green focus or a red mask over each), the list's thumbnails below
// (blue faces). A list character picked up travels above the screen with its selection mark (yellow) while the copy
// in its place is masked, and only the slot it may join shows focus; a member picked up from its slot brings the
// list's drop mask (magenta) in over the list, the slot it left and the empty slot masked.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "framework/core/platform/Platform.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/DragDropItem.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/team-edit/TeamEditCommand.h"
#include "game/menus/team-edit/TeamEditView.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace teameditdragpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::AbstractDragDropItem;
using Vantor::Common::CharacterThumbnailView;
using Vantor::Common::User;
using Vantor::Menus::TeamEdit::TeamEditCommand;
using Vantor::Menus::TeamEdit::TeamEditView;
using Vantor::Menus::TeamEdit::TeamEditViewModel;
using Vantor::Model::CharacterModel;
using Vantor::Model::TeamModel;

[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

// "CREATE TABLE t (a, b, ...)" for the columns a record's query reads.
std::string TableFor(const std::string& select) {
    const size_t from = select.find(" FROM ");
    return "CREATE TABLE " + select.substr(from + 6) + " (" + select.substr(7, from - 7) + ");";
}

// The constants the team rules read; the record tables the view and thumbnails look characters up in, empty.
void WriteMaster() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/_master.db";
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string sql =
        TableFor(Vantor::Model::Orvels::MConstant::SELECT_STMT) +
        "INSERT INTO m_constant VALUES ('team.max_characters_in_team', '3', ''), ('player.max_teams', '5', ''),"
        " ('player.max_characters', '300', ''), ('db.common_cache_number', '100', '');" +
        TableFor(Vantor::Model::Orvels::MRawImage::SELECT_STMT) +
        TableFor(Vantor::Model::Orvels::MCharacter::SELECT_STMT) +
        TableFor(Vantor::Model::Orvels::MTeamEffect::SELECT_STMT) +
        "CREATE TABLE m_dictionary (dictkey TEXT, memo_category TEXT, content_ja TEXT, memo_ja TEXT, content_en TEXT,"
        " memo_en TEXT, builtin_tsv TEXT, memo_used_in_place TEXT, memo_max_characters_ja TEXT, memo_max_rows_ja TEXT,"
        " memo_max_characters_en TEXT, memo_max_rows_en TEXT);";
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

CharacterModel* Character(int32_t id, const char* identity) {
    auto* c = managed::New<CharacterModel>();
    c->set_Id(id);
    c->set_CharaIdentityId(System::String::New(identity));
    c->set_LinkedTeamIds(managed::New<CharacterModel::IntList>());
    c->set_Visible(true);
    return c;
}

class TeamEditDragPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        WriteMaster();
        AbstractDragDropItem::isBusy = false;
    }
    void TearDown() override {
        User::set_Characters(nullptr);
        User::set_Teams(nullptr);
        AbstractDragDropItem::isBusy = false;
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::remove((folder + "/_master.db").c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
    LiroTestQuad* Paint(GameObject* go, Color colour, int size, int depth) {
        go->set_layer(5);
        auto* q = go->AddComponent<LiroTestQuad>();
        q->mat = material;
        q->SetDimensions(size, size);
        q->set_color(colour);
        q->set_depth(depth);
        return q;
    }
    GameObject* Part(GameObject* parent, const char* name) {
        GameObject* go = scene.Child(parent, name);
        go->set_layer(5);
        return go;
    }
    UIGrid* Grid(const char* name, float y) {
        GameObject* go = Part(root, name);
        go->get_transform()->set_localPosition(Vector3{-20, y, 0});
        auto* grid = go->AddComponent<UIGrid>();
        grid->cellWidth = 20;
        grid->cellHeight = 20;
        grid->maxPerLine = 3;
        return grid;
    }
    // A thumbnail of the screen's prefab, face `colour` (16 pixels), its focus, mask and selection marks off; the
    // parts the thumbnail writes to draw nothing.
    CharacterThumbnailView* Thumbnail(UIGrid* grid, CharacterModel* c, Color colour, bool inList) {
        GameObject* go = Part(grid->get_gameObject(), "CharacterThumbnail");
        Paint(go, colour, 16, 2);
        auto* view = go->AddComponent<CharacterThumbnailView>();
        view->bg = Part(go, "Bg")->AddComponent<UITexture>();
        view->content = Part(go, "Content");
        view->thumb = Part(view->content.Get(), "Thumb")->AddComponent<UITexture>();
        view->frame = Part(go, "Frame")->AddComponent<UISprite>();
        view->element = Part(go, "Element")->AddComponent<UISprite>();
        view->inTeamIcon = Part(go, "InTeam")->AddComponent<UISprite>();
        view->level = Part(go, "Level")->AddComponent<UILabel>();
        view->limitBreakLevel = Part(go, "LimitBreak")->AddComponent<UILabel>();
        view->loupe = Part(go, "Loupe")->AddComponent<UISprite>();
        view->link = Part(go, "Link")->AddComponent<UISprite>();
        view->maxLevel = Part(go, "MaxLevel")->AddComponent<UISprite>();
        view->focus = Part(go, "Focus");
        Paint(view->focus.Get(), Color{0, 1, 0, 1}, 16, 4);
        view->mask = Part(go, "Mask");
        Paint(view->mask.Get(), Color{1, 0, 0, 1}, 16, 5);
        view->select = Part(go, "Select");
        Paint(view->select.Get(), Color{1, 1, 0, 1}, 6, 6);
        view->Initialize(c, nullptr,
                         inList ? AbstractDragDropItem::ItemType::ItemInList : AbstractDragDropItem::ItemType::Item);
        view->focus->SetActive(false);
        view->mask->SetActive(false);
        view->select->SetActive(false);
        TeamEditView* screen = this->view;
        view->set_DragDropEnable(true);  // as the screen's own thumbnails are
        view->set_ActionDragDropStart(managed::NewDelegate<AbstractDragDropItem::StartAction>(
            [screen](AbstractDragDropItem* item) { return screen->OnDragDropStartThumb(item); }));
        return view;
    }
    // The screen over team 1 (main: `members`, then empty slots) and the list, built as its prefabs would be.
    void Open(const std::vector<CharacterModel*>& members, const std::vector<CharacterModel*>& listed) {
        GameObject* screen = Part(root, "TeamEdit");
        view = screen->AddComponent<TeamEditView>();
        view->teamCharactersGrid = Grid("TeamGrid", 16);
        view->charactersGrid = Grid("CharactersGrid", -16);
        // The drop mask over the list's row, under its thumbnails.
        view->dropAreaMask = Part(root, "DropMask");
        view->dropAreaMask->get_transform()->set_localPosition(Vector3{0, -16, 0});
        Paint(view->dropAreaMask.Get(), Color{1, 0, 1, 1}, 64, 1)->SetDimensions(64, 20);
        view->dropAreaMask->SetActive(false);
        auto* teams = managed::New<User::TeamList>();
        auto* team = managed::New<TeamModel>();
        team->set_Id(1);
        team->set_IsMain(true);
        auto* owned = managed::New<User::CharacterList>();
        for (size_t i = 0; i < members.size(); ++i) {
            members[i]->set_TeamIndex(0);
            members[i]->set_CharacterIndex(int32_t(i));
            team->get_Characters()->Add(members[i]);
            owned->Add(members[i]);
        }
        teams->Add(team);
        for (CharacterModel* c : listed) owned->Add(c);
        User::set_Teams(teams);
        User::set_Characters(owned);
        model = managed::New<TeamEditViewModel>();
        command = managed::New<TeamEditCommand>(model);
        // The thumbnail prefabs are not served here: the view builds no cells and the test lays out its own.
        view->Initialize(model, command);
        for (int32_t j = 0; j < 3; ++j)
            slots.push_back(Thumbnail(view->teamCharactersGrid.Get(),
                                      j < int32_t(members.size()) ? members[size_t(j)] : nullptr, Color{1, 1, 1, 1},
                                      false));
        for (CharacterModel* c : listed)
            list.push_back(Thumbnail(view->charactersGrid.Get(), c, Color{0, 0, 1, 1}, true));
        view->teamCharactersGrid->Reposition();
        view->charactersGrid->Reposition();
    }
    // The toolkit's drag start on the item (as the touch's first move past the threshold delivers it), then the
    // finger's move to (x, y) of the root.
    void PickUp(CharacterThumbnailView* item, float x, float y) {
        item->get_gameObject()->SendMessage(MORVA_LITERAL("OnDragDropStart"));
        ASSERT_TRUE(AbstractDragDropItem::isBusy);
        // The test quads' material is not a serialized field: the copy left in the item's place gets it here.
        ASSERT_NE(item->get_CloneObject(), nullptr);
        for (LiroTestQuad* q : *item->get_CloneObject()->GetComponentsInChildren<LiroTestQuad>(true)) q->mat = material;
        item->get_transform()->set_localPosition(Vector3{x, y, 0});
    }

    TeamEditView* view = nullptr;
    TeamEditViewModel* model = nullptr;
    TeamEditCommand* command = nullptr;
    std::vector<CharacterThumbnailView*> slots, list;
};

// The colour of each lit run along row y: "B" blue, "G" green, "R" red, "W" white, "Y" yellow, "M" magenta, "."
// black.
std::string Runs(const std::vector<uint8_t>& pixels, int y) {
    std::string runs;
    for (int x = 0; x < 64; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        const bool r = p[0] > 200, g = p[1] > 200, b = p[2] > 200;
        const bool dark = p[0] < 60 && p[1] < 60 && p[2] < 60;
        char c = '?';
        if (dark)
            c = '.';
        else if (r && g && b)
            c = 'W';
        else if (r && g && p[2] < 60)
            c = 'Y';
        else if (r && b && p[1] < 60)
            c = 'M';
        else if (r && p[1] < 60 && p[2] < 60)
            c = 'R';
        else if (g && p[0] < 60 && p[2] < 60)
            c = 'G';
        else if (b && p[0] < 60 && p[1] < 60)
            c = 'B';
        if (runs.empty() || runs.back() != c) runs += c;
    }
    return runs;
}

TEST_F(TeamEditDragPixelTest, AListCharacterTravelsAboveWithFocusOnlyOnTheSlotItMayTake) {
    // Aoi and Haru in the team; a second Haru in the list may only take Haru's own slot.
    Open({Character(1, "aoi"), Character(2, "haru")}, {Character(3, "haru"), Character(4, "ema")});
    Draw();
    std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    ASSERT_EQ(Runs(pixels, 48), ".W.W.W.");  // slots at rest: no marks
    ASSERT_EQ(Runs(pixels, 16), ".B.B.");

    PickUp(list[0], 0, 0);
    Draw();
    Draw();
    pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Aoi's slot and the empty slot refuse the second Haru (masks); Haru's slot takes it (focus).
    EXPECT_EQ(Runs(pixels, 48), ".R.G.R.");
    // The picked-up thumbnail at the finger, its selection mark in its middle, above everything.
    EXPECT_EQ(Runs(pixels, 32), ".BYB.");
    // The list keeps a masked copy of it (the grid lays the copy out after Ema) and Ema's thumbnail as it was.
    const std::string listRow = Runs(pixels, 16);
    EXPECT_TRUE(listRow == ".B.R." || listRow == ".R.B.") << listRow;
    // No drop mask for a character from the list.
    EXPECT_FALSE(view->dropAreaMask->get_activeSelf());
}

TEST_F(TeamEditDragPixelTest, AMemberPickedUpBringsTheDropMaskInOverTheList) {
    Open({Character(1, "aoi"), Character(2, "haru")}, {Character(3, "ema")});
    PickUp(slots[1], 20, 0);
    // The mask fades in over 0.2 seconds.
    for (int i = 0; i < 4; ++i) {
        frames.Frame(0.1);
        Draw();
    }
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Haru may swap with Aoi (focus); the slot Haru left (its masked copy) and the empty slot refuse.
    EXPECT_EQ(Runs(pixels, 48), ".G.R.R.");
    // The list's row lies under the drop mask, Ema's thumbnail above it.
    EXPECT_EQ(Runs(pixels, 16), "MBM");
    EXPECT_EQ(Runs(pixels, 32).find('Y') != std::string::npos, true);
}

}  // namespace
}  // namespace teameditdragpixeltest
