// The character book against the loopback game server: the master's book list marked by the server's
// entries (a repeated entry counted twice, an entry outside the book ignored, characters without a book
// number never listed), the completion line, the rarity groups from 5 down with no empty group, owned
// and unowned cells, and an owned cell's tap to the detail screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/other-menu-book/OtherMenuBook.h"
#include "game/model/CharacterGrowthRecords.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace other_menu_book_tests {
namespace {
using gameapitest::SignedBody;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::OtherMenuBook;

// A null parent leaves the new object at the root. With a parent, passing false to SetParent keeps
// the local position, rotation and scale instead of adjusting them to hold the world placement.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
// Makes a named child of its own for the component and returns the component, so a widget field
// can be filled in one expression.
template <class T>
T* On(GameObject* parent, const char* name) {
    return Child(parent, name)->AddComponent<T>();
}

// Builds the dictionary table the screen takes its texts from. Only the two rarities that appear
// in the master rows below, 5 and 3, have a label here; a test that adds a character of another
// rarity needs a further key.
SampleData::MasterTable Texts() {
    std::vector<std::pair<const char*, const char*>> cols;
    for (const char* c : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "builtin_tsv",
                          "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja", "memo_max_characters_en",
                          "memo_max_rows_en"})
        cols.push_back({c, "TEXT"});
    std::vector<usertest::Row> rows;
    for (auto [key, en] :
         {std::pair{"ui_book_complete_character", "{count} of {all}"},
          std::pair{"ui_book_rarity_ultra-rare", "Ultra rare"}, std::pair{"ui_book_rarity_rare", "Rare"},
          std::pair{"ui_close", "Close"}, std::pair{"ui_error", "Error"}}) {
        // One cell per column of cols, in the same order, so 12 has to follow that list when a
        // column is added.
        usertest::Row r(12);
        r[0] = key;
        // Cells 2 and 4 are content_ja and content_en. Both get the same text, so the expected
        // labels do not depend on which of the two languages is active.
        r[2] = en;
        r[4] = en;
        rows.push_back(r);
    }
    return usertest::Table("m_dictionary", cols, rows);
}

// The book number is passed as a Cell, not an int, so that a test can give kNull for a character
// without one. The element ends up in the sprite name: the default 2 is expected as
// "ch_element_2_m".
modeltest::Cells Character(int id, int rarity, modeltest::Cell book, int element = 2) {
    return {{"id", std::to_string(id)},
            {"rarity", std::to_string(rarity)},
            {"book_order", book},
            {"character_element", std::to_string(element)}};
}

// Fixture that writes a small master, serves hand-made prefabs under the paths the views load, and
// keeps one BookView per test. Load feeds it a server answer; Groups and CellOf then read the
// result back from the object tree, so the tests check what is displayed as well as the model.
class OtherMenuBookTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // Three characters are in the book: 13 and 11 as numbers 1 and 2 of rarity 5, and 12 as
        // number 1 of rarity 3. Row 11 stands before row 13 although its book number is higher, so
        // the expected order cannot come from row order alone.
        WriteMaster(
            {Texts(), modeltest::RowsLike("m_character", {Character(11, 5, "2"), Character(12, 3, "1", 4),
                                                          Character(13, 5, "1"), Character(14, 3, modeltest::kNull)})});
        // The three prefabs as the sample data lays them out; inactive templates.
        GameObject* list = Child(nullptr, "OtherMenuBookList");
        list->SetActive(false);
        auto* group = list->AddComponent<BookListView>();
        group->characterGrid = On<UIGrid>(list, "Grid");
        group->RarityLabel = On<UILabel>(list, "Rarity");
        group->TitleBaseCenter = On<UISprite>(list, "TitleBaseCenter");
        prefabs_.emplace_back(list);
        // The served path is BookListView's neighbour constant BookView::ListPrefabPath with
        // "Default/Prefabs/" in front; the two cell prefabs below follow BookListView's path
        // constants in the same way.
        ServeResource("Default/Prefabs/Menus/OtherMenuBook/OtherMenuBookList", list);
        for (bool owned : {true, false}) {
            GameObject* item = Child(nullptr, owned ? "OtherMenuBookItem" : "OtherMenuBookItemEmpty");
            item->SetActive(false);
            auto* cell = item->AddComponent<BookItemView>();
            cell->thumbnail = Child(item, "Thumbnail");
            cell->thumbnail->AddComponent<UITexture>();
            cell->thumbnailBg = On<UITexture>(item, "ThumbnailBg");
            cell->bookOrder = On<UILabel>(item, "BookOrder");
            // The unowned prefab leaves the badge, element, frame and max level fields empty, so
            // BookItemView has to fill an unowned cell without touching them.
            if (owned) {
                cell->isNewBadge = Child(item, "New");
                cell->attackType = On<UISprite>(item, "Element");
                cell->frame = On<UISprite>(item, "Frame");
                cell->maxLevel = On<UISprite>(item, "MaxLevel");
            }
            prefabs_.emplace_back(item);
            ServeResource(owned ? "Default/Prefabs/Menus/OtherMenuBook/OtherMenuBookItem"
                                : "Default/Prefabs/Menus/OtherMenuBook/OtherMenuBookItemEmpty",
                          item);
        }
        GameObject* root = Child(nullptr, "OtherMenuBook");
        // The view is built directly instead of being loaded as a prefab, and starts without any
        // groups.
        view_.Reset(root->AddComponent<BookView>());
        view_->cellContainer = On<UITable>(root, "Cells");
        view_->completeLabel = On<UILabel>(root, "Complete");
    }
    // The handles are released before the base class takes down the world their objects belong to.
    void TearDown() override {
        view_.Reset(nullptr);
        prefabs_.clear();
        UserWorldTestOf::TearDown();
    }
    // Takes the entries as comma-separated JSON objects and places them inside the answer's array;
    // an empty string would give an empty book answer. The view is initialized before the request
    // goes out, so that its list handler is in place when the answer edits the list.
    BookViewModel* Load(const std::string& entries) {
        Server().Answer("character_book/get_all_to_update",
                        SignedBody(R"({"player_character_book":[)" + entries + "]}"));
        auto* model = managed::New<BookViewModel>();
        auto* command = managed::New<BookCommand>(model);
        view_->Initialize(command, model, nullptr);
        bool done = false;
        // The delegate copies a pointer to the local flag. Pump waits in this same scope, so the
        // flag still exists when the delegate sets it.
        bool* finished = &done;
        command->GetCharacterBookState(managed::NewDelegate<System::Action>([finished] { *finished = true; }));
        Pump([&] { return done; });
        return model;
    }
    // Each group as "rarity label: cells", a cell as its book number with "*" when owned.
    std::vector<std::string> Groups() {
        std::vector<std::string> groups;
        MorvaEngine::Transform* cells = view_->cellContainer->get_transform();
        for (int32_t i = 0; i < cells->get_childCount(); ++i) {
            auto* group = cells->GetChild(i)->get_gameObject()->GetComponent<BookListView>();
            std::string text = U(group->RarityLabel->get_text()) + ":";
            MorvaEngine::Transform* grid = group->characterGrid->get_transform();
            for (int32_t j = 0; j < grid->get_childCount(); ++j) {
                auto* cell = grid->GetChild(j)->get_gameObject()->GetComponent<BookItemView>();
                // The star is taken from the cell's model, not from the prefab the cell was made
                // of.
                text += " " + U(cell->bookOrder->get_text()) + (cell->bookCell->isAlreadyHave ? "*" : "");
            }
            groups.push_back(text);
        }
        return groups;
    }
    // Both indexes count from 0 in display order. Rarities without characters make no group, so
    // group 0 is rarity 5 and group 1 is rarity 3; CellOf(0, 1) is number 2 of rarity 5, character
    // 11.
    BookItemView* CellOf(int group, int index) {
        auto* list =
            view_->cellContainer->get_transform()->GetChild(group)->get_gameObject()->GetComponent<BookListView>();
        return list->characterGrid->get_transform()->GetChild(index)->get_gameObject()->GetComponent<BookItemView>();
    }

    managed::Handle<BookView> view_;
    std::vector<managed::Handle<GameObject>> prefabs_;
};

TEST_F(OtherMenuBookTest, TheServersEntriesMarkTheMastersBookByRarity) {
    BookViewModel* model = Load(R"({"m_character_id":11,"is_new":1},{"m_character_id":11,"is_new":1},)"
                                R"({"m_character_id":14,"is_new":0},{"m_character_id":99,"is_new":0},)"
                                R"({"m_character_id":12,"is_new":0,"is_max_level_in_spec":1})");
    // 14 has no book number and 99 no master row: neither is listed nor counted; 11 counts twice.
    EXPECT_EQ(model->allCharacterCount->get_Value(), 3);
    // Two entries for 11 and one for 12 make 3, while 13 stays unowned, as the missing star on the
    // first cell below shows.
    EXPECT_EQ(model->haveCharacterCount->get_Value(), 3);
    EXPECT_EQ(U(view_->completeLabel->get_text()), "3 of 3");
    EXPECT_EQ(Groups(), (std::vector<std::string>{"Ultra rare: No.1 No.2*", "Rare: No.1*"}));

    BookItemView* owned = CellOf(0, 1);
    EXPECT_EQ(U(owned->frame->get_spriteName()), "thum_frame_5_l");
    EXPECT_EQ(U(owned->attackType->get_spriteName()), "ch_element_2_m");
    EXPECT_TRUE(owned->isNewBadge->get_activeSelf());
    // The entries for 11 carry no is_max_level_in_spec, which leaves the mark off; the entry for
    // 12 sends 1 and turns it on.
    EXPECT_FALSE(owned->maxLevel->get_enabled());
    EXPECT_TRUE(CellOf(1, 0)->maxLevel->get_enabled());
    EXPECT_EQ(U(CellOf(1, 0)->attackType->get_spriteName()), "ch_element_4_m");
    EXPECT_EQ(CellOf(0, 0)->GetComponent<UIEventTrigger>(), nullptr);  // unowned: no tap
    auto* rarity = view_->cellContainer->get_transform()->GetChild(0)->get_gameObject()->GetComponent<BookListView>();
    EXPECT_EQ(U(rarity->TitleBaseCenter->get_spriteName()), "index_ultrarare");
}

TEST_F(OtherMenuBookTest, TappingAnOwnedCellOpensItsDetail) {
    Load(R"({"m_character_id":12,"is_new":0,"is_max_level_in_spec":1})");
    Vantor::Common::SceneManager* scenes = Vantor::Common::SceneManager::get_Instance();
    // Makes the book the current scene first, so that the wait below can only end through the
    // tap's scene change.
    scenes->ChangeSceneImmediate(Vantor::Common::Scenes::OtherMenuBook, true);
    BookItemView* cell = CellOf(1, 0);
    auto* trigger = cell->GetComponent<UIEventTrigger>();
    ASSERT_NE(trigger, nullptr);
    // Runs the click handlers directly, without simulating touch input.
    EventDelegate::Execute(trigger->onClick);
    Pump([&] { return scenes->get_CurrentScene() == Vantor::Common::Scenes::CharacterDetail; });
    // The tap files its parameters under OtherMenuDetail, a different key from the scene waited
    // for above.
    Vantor::Model::SceneParameter* bag = scenes->GetParameter(Vantor::Common::Scenes::OtherMenuDetail);
    auto* character = bag->Get<Vantor::Model::Orvels::MCharacter*>("m_character", nullptr);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->get_Id(), 12);
    // The fallback is false, so true proves that the tap stored the value.
    EXPECT_TRUE(bag->Get<bool>("is_max_level", false));
}

// Covers the path where only onFailed runs. No view is involved, and the wait is on the failure
// counter because onFinished is expected to stay at 0.
TEST_F(OtherMenuBookTest, AFailedRequestStillEndsTheLoadingStep) {
    // An error the central handling leaves to the screen.
    Server().Fail("character_book/get_all_to_update", 99999, "error_sample");
    auto* model = managed::New<BookViewModel>();
    auto* command = managed::New<BookCommand>(model);
    int finished = 0, failed = 0;
    int* f = &finished;
    int* e = &failed;
    command->GetCharacterBookState(managed::NewDelegate<System::Action>([f] { ++*f; }),
                                   managed::NewDelegate<System::Action>([e] { ++*e; }));
    Pump([&] { return failed > 0; });
    EXPECT_EQ(finished, 0);
    // Not even the master's three unowned cells appear, since the list is filled from a successful
    // answer.
    EXPECT_EQ(model->bookList->get_Count(), 0);  // the book stays empty
}

}  // namespace
}  // namespace other_menu_book_tests
