// The login-bonus calendars over a fixture grid of day cells: the cells' states for day 1 and day 3, surplus
// cells, the stamp then the beginner screen's hold to close (a touch inside the first half second ignored),
// a day without a cell, rarity stars, the amount and theater texts by content type, and the month's rows
// asked for with the month bound.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Input/InputManager.h"
#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MBeginnerLoginBonus.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MItem.h"
#include "game/menus/login-bonus/LoginBonusScreens.h"
#include "game/model/LoginBonusModels.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/input/KeyCode.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace loginbonustest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Model::LoginBonusItemModel;
using namespace Vantor::Menus::LoginBonus;
using Cell = LoginBonusItemView;

// Makes one calendar row. The default name "Reward" is the text that comes back in the expected
// theater strings and in the item's name key; only character rows are given a rarity.
LoginBonusItemModel* Day(const char* type, int day, int amount, int rarity = 0, const char* name = "Reward") {
    auto* item = managed::New<LoginBonusItemModel>();
    item->set_ContentType(S(type));
    item->set_NeedLoginCount(day);
    item->set_Amount(amount);
    item->set_Rarity(rarity);
    item->set_Name(S(name));
    return item;
}

// Builds the login-bonus screens by hand from plain game objects. A test makes a grid of cells and
// a view, initializes the view, hands rows to its model with Fill, and then runs frames so that
// the view's states move on.
class LoginBonusScreensTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        // The world has to be up first, because the manager it leaves in the global slot is the
        // one saved_ keeps.
        apitest::ApiWorldTest::SetUp();
        // A manager of the test's own for the held touch the beginner screen reads; the world's comes back.
        saved_ = GetInputManagerPtr();
        // The factory has to exist before CreateObject asks for an InputManager, and TearDown lets
        // it go only after that object is destroyed.
        factory_ = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<InputManager>());
        input_ = CreateObject<InputManager>();
        SetGlobalManagerAt(kInputManager, input_);
    }
    void TearDown() override {
        // A null input_ means that SetUp did not get as far as making the manager, and the slot is
        // then left alone. Otherwise the saved manager goes back in before the test's own is
        // destroyed, so the slot does not point at a destroyed object.
        if (input_ != nullptr) {
            SetGlobalManagerAt(kInputManager, saved_);
            DestroySingleObject(input_);
            input_ = nullptr;
        }
        factory_.reset();
        apitest::ApiWorldTest::TearDown();
    }
    InputManager* input_ = nullptr;
    // Borrowed from the world: it is put back in TearDown and not destroyed here, unlike input_,
    // which the fixture owns.
    InputManager* saved_ = nullptr;
    std::unique_ptr<ScopedClassFactory> factory_;
    // Makes a named object under the parent; with a null parent it stays at the root.
    GameObject* Child(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        if (parent != nullptr) go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    // Fills in the widgets of a cell by hand. The stamp, its animation, the kirakira object, the
    // rarity grid and the stamp sprite start inactive, so when a test finds one of them active,
    // the code under test has turned it on.
    Cell* MakeCell(GameObject* parent) {
        GameObject* go = Child(parent, "Cell");
        auto* cell = go->AddComponent<Cell>();
        cell->thumbnail = Child(go, "thumbnail")->AddComponent<UITexture>();
        cell->bg = Child(go, "bg")->AddComponent<UITexture>();
        cell->frame = Child(go, "frame")->AddComponent<UISprite>();
        cell->number = Child(go, "number")->AddComponent<UILabel>();
        cell->name = Child(go, "name")->AddComponent<UILabel>();
        cell->stamp = Child(go, "stamp");
        cell->stamp->SetActive(false);
        cell->stampAnim = Child(go, "stampAnim");
        cell->stampAnim->SetActive(false);
        cell->kirakira = Child(go, "kirakira");
        cell->kirakira->SetActive(false);
        cell->rarityGrid = Child(go, "rarityGrid")->AddComponent<UIGrid>();
        cell->rarityGrid->get_gameObject()->SetActive(false);
        // The star template hangs under the cell and not under rarityGrid, so it does not count
        // among the grid's children.
        cell->rarity = Child(go, "star");
        cell->stampSprite = Child(go, "stampSprite")->AddComponent<UISprite>();
        cell->stampSprite->get_gameObject()->SetActive(false);
        return cell;
    }
    // Adds the cells under one grid and also to out, in the same order: out[0] is the cell of day
    // 1, and day d has its cell at index d - 1.
    UIGrid* Grid(int cells, std::vector<Cell*>* out) {
        auto* grid = managed::New<GameObject>(S("Grid"))->AddComponent<UIGrid>();
        for (int i = 0; i < cells; ++i) out->push_back(MakeCell(grid->get_gameObject()));
        return grid;
    }
    // Sets up a beginner screen for the given login day. The day goes into the scene parameter
    // before Initialize, and the log lines of the set-up are dropped, so that later checks start
    // from an empty log. The rows are not filled here: a test calls Fill afterwards.
    LoginBonusBeginnerView* Beginner(int day, int cells, std::vector<Cell*>* out) {
        SceneManager::get_Instance()
            ->GetParameter(Scenes::LoginBonusBeginner)
            ->Set(S("beginner_login_day"), int32_t(day));
        GameObject* go = managed::New<GameObject>(S("LoginBonusBeginner"));
        auto* view = go->AddComponent<LoginBonusBeginnerView>();
        view->itemsGrid = Grid(cells, out);
        view->completeLabel = Child(go, "complete")->AddComponent<UILabel>();
        auto* model = managed::New<LoginBonusBeginnerViewModel>();
        view->Initialize(model, managed::New<LoginBonusBeginnerCommand>(model));
        TakeLoggerLines();
        return view;
    }
    // Gives the model rows for day 1 to the given day, each with 100 coins times its day, so day 3
    // is worth 300. The rows go in as one list through a single Edit.
    static void Fill(ItemList* items, int days) {
        auto* list = managed::New<System::Collections::Generic::List<LoginBonusItemModel*>>();
        for (int d = 1; d <= days; ++d) list->Add(Day("coin", d, 100 * d));
        items->Edit(list);
    }
    static std::string Frame(Cell* cell) { return U(cell->frame->get_spriteName()); }
    // Runs a fixed number of frames. This suits checks that something has not happened yet; where
    // a state has to be reached, the tests use FramesUntil with an upper limit instead.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameAfterPause();
    }
};

TEST_F(LoginBonusScreensTest, CellsBeforeTodayAreAchievedTodayJustNowAndSurplusCellsEmpty) {
    // Five cells get four rows. login_2 is the frame of a day already achieved, login_1 that of
    // today and of the days to come, and login_3 that of the surplus cell. For day 3 the cells at
    // 0 and 1 are achieved and the one at 2 is today's: it keeps login_1 but has its stamp on.
    const struct {
        int day;
        std::vector<std::string> frames;
        std::vector<bool> stamps;
    } cases[] = {
        {1, {"login_1", "login_1", "login_1", "login_1", "login_3"}, {true, false, false, false, false}},
        {3, {"login_2", "login_2", "login_1", "login_1", "login_3"}, {true, true, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        std::vector<Cell*> cells;
        LoginBonusBeginnerView* view = Beginner(c.day, 5, &cells);
        Fill(view->viewModel->get_Items(), 4);
        // Two frames are enough for the cells to be filled, while the stamp has not yet started,
        // so the loop below sees the state before the animation.
        Frames(2);
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Frame(cells[i]), c.frames[i]);
            EXPECT_EQ(cells[i]->stamp->get_activeSelf(), c.stamps[i]);
            // The sprite marks earlier days only. On day 3 it is on at 0 and 1 and still off at 2,
            // although that cell's stamp object is already active.
            EXPECT_EQ(cells[i]->stampSprite->get_gameObject()->get_activeSelf(), int(i) < c.day - 1);
            EXPECT_EQ(U(cells[i]->number->get_text()), i < 4 ? std::to_string(i + 1) : "");
        }
        EXPECT_EQ(U(cells[0]->name->get_text()), "100");
        // The stamp starts a few frames after the cells are filled.
        EXPECT_TRUE(FramesUntil([&] { return view->state == LoginBonusBeginnerView::State::StampFrameInWait; }, 20));
        // Switched off so that this case's screen does not run on beside the next one.
        view->get_gameObject()->SetActive(false);
    }
}

TEST_F(LoginBonusScreensTest, BeginnerClosesOnlyOnATouchHeldPastHalfASecondAfterTheStamp) {
    std::vector<Cell*> cells;
    LoginBonusBeginnerView* view = Beginner(3, 7, &cells);
    Fill(view->viewModel->get_Items(), 7);
    // The limit of 300 frames leaves room for the whole stamp animation; the wait ends as soon as
    // the screen takes input.
    ASSERT_TRUE(FramesUntil([&] { return view->state == LoginBonusBeginnerView::State::InputWait; }, 300));
    // Index 2 is day 3. Its neighbour, a day already achieved, must not play the animation again.
    EXPECT_TRUE(cells[2]->stampAnim->get_activeSelf());
    EXPECT_TRUE(cells[2]->kirakira->get_activeSelf());
    EXPECT_EQ(cells[2]->stampSprite->get_depth(), 20);
    EXPECT_FALSE(cells[1]->stampAnim->get_activeSelf());
    // The button goes down once and is not released, so the two checks below differ only in the
    // time gone by: after 3 frames the screen still waits, and within 40 more it has closed.
    input_->SetKeyState(int(MorvaEngine::KeyCode::Mouse0), true);
    Frames(3);
    EXPECT_EQ(view->state, LoginBonusBeginnerView::State::InputWait);
    Frames(40);
    EXPECT_EQ(view->state, LoginBonusBeginnerView::State::Idle);
    TakeLoggerLines();
}

TEST_F(LoginBonusScreensTest, ADayWithoutACellStampsNothingAndWaitsForTheTouch) {
    std::vector<Cell*> cells;
    // Day 9 is past the last of seven cells. All seven are therefore earlier days with the
    // achieved frame, and with no stamp to play the screen reaches InputWait within six frames.
    LoginBonusBeginnerView* view = Beginner(9, 7, &cells);
    Fill(view->viewModel->get_Items(), 7);
    Frames(6);
    EXPECT_EQ(view->state, LoginBonusBeginnerView::State::InputWait);
    for (Cell* cell : cells) EXPECT_FALSE(cell->stampAnim->get_activeSelf());
    for (Cell* cell : cells) EXPECT_EQ(Frame(cell), "login_2");
    TakeLoggerLines();
}

TEST_F(LoginBonusScreensTest, ACharacterOfRarityFourShowsFourStarsAndNoAmount) {
    std::vector<Cell*> cells;
    Grid(1, &cells);
    // The cell is initialized directly, without a view. For rarity 4 the grid is expected to hold
    // 4 - 1 = 3 copies of the star, and the name label stays empty because a character's amount is
    // not shown.
    cells[0]->Initialize(Day("character", 1, 1, 4), 0);
    EXPECT_TRUE(cells[0]->rarityGrid->get_gameObject()->get_activeSelf());
    // The grid's own star and three copies of the template.
    EXPECT_EQ(cells[0]->rarityGrid->get_transform()->get_childCount(), 3);
    EXPECT_EQ(U(cells[0]->name->get_text()), "");
    TakeLoggerLines();
}

TEST_F(LoginBonusScreensTest, NormalScreenStampsTodayThenClosesWhenItHasNoRecordOrCellForTheDay) {
    // Each case ends in a logged error that closes the screen. Day 2 has both a cell and a row, so
    // it gets as far as the theater; day 3 has a cell but only two rows, so it is stamped and then
    // finds no record; day 5 has neither and is not stamped.
    const struct {
        int day;
        int rows;
        bool stamped;
        const char* error;
    } cases[] = {
        {2, 3, true, "No character theater on the login bonus screen"},
        {3, 2, true, "Not found record on login bonus master"},
        {5, 3, false, "Not found record on login bonus master"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        SceneManager::get_Instance()
            ->GetParameter(Scenes::LoginBonusNormal)
            ->Set(S("normal_login_day"), int32_t(c.day));
        GameObject* go = managed::New<GameObject>(S("LoginBonusNormal"));
        auto* view = go->AddComponent<LoginBonusNormalView>();
        std::vector<Cell*> cells;
        view->itemsGrid = Grid(3, &cells);
        view->colliderMask = Child(go, "mask");
        view->colliderMask->SetActive(false);
        auto* model = managed::New<LoginBonusNormalViewModel>();
        view->Initialize(model, managed::New<LoginBonusNormalCommand>(model));
        // Initialize itself turns the mask on; it was switched off just before to make that
        // visible.
        EXPECT_TRUE(view->colliderMask->get_activeSelf());
        // Lines from the set-up are dropped here, so the errors collected below come from the run
        // alone.
        TakeLoggerLines();
        Fill(model->get_Items(), c.rows);
        ASSERT_TRUE(FramesUntil([&] { return view->state == LoginBonusNormalView::State::Idle; }, 300));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[i]->stampAnim->get_activeSelf(), c.stamped && i == c.day - 1);
        const std::vector<std::string> errors = TakeLoggerLines("Error");
        // Has to stop the test when the list is empty, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find(c.error), std::string::npos) << errors.back();
        go->SetActive(false);
    }
}

// Puts the user world's master tables and device clock under the screen fixture, so that Grid,
// Beginner and the other helpers work beside WriteMaster.
class LoginBonusMonthTest : public usertest::UserWorldTestOf<LoginBonusScreensTest> {};

// An empty table with the columns its record reads ("SELECT a, b FROM t").
SampleData::MasterTable EmptyTableOf(const std::string& select) {
    // The text must begin with "SELECT " (7 characters) and hold " FROM " (6 characters). In
    // "SELECT a, b FROM t" the second is found at 11, so the table name starts at 17 and the
    // columns are the 4 characters from 7, "a, b".
    const size_t from = select.find(" FROM ");
    SampleData::MasterTable table{select.substr(from + 6), {}, {}};
    std::string columns = select.substr(7, from - 7);
    // Cuts at the commas: the first pass takes "a" and moves to 2, the second finds no comma,
    // takes " b", strips the blank and ends the loop by setting at to npos. Each column is
    // declared TEXT, which is enough for a table without rows.
    for (size_t at = 0; at != std::string::npos;) {
        const size_t comma = columns.find(',', at);
        std::string column = columns.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        column.erase(0, column.find_first_not_of(' '));
        table.columns.push_back({column, "TEXT"});
        at = comma == std::string::npos ? comma : comma + 1;
    }
    return table;
}

TEST_F(LoginBonusMonthTest, TheNormalCalendarShowsOnlyTheRowsOfTheInGameMonth) {
    // 2015-07-31 20:00 UTC is already August at the in-game offset.
    SetDeviceClock(managed::corlib::DateTime(2015, 7, 31, 20, 0, 0, managed::corlib::DateTimeKind::Utc));
    // July and August have two rows each, so the count alone would not show which month was read;
    // the content type of the first row does. The rows spell out only the first six of the
    // eighteen columns.
    WriteMaster({usertest::Table("m_login_bonus",
                                 {{"id", "INTEGER"},
                                  {"yyyymm", "INTEGER"},
                                  {"need_login_count", "INTEGER"},
                                  {"content1_type", "TEXT"},
                                  {"content1_id", "INTEGER"},
                                  {"amount1", "INTEGER"},
                                  {"content2_type", "TEXT"},
                                  {"content2_id", "INTEGER"},
                                  {"amount2", "INTEGER"},
                                  {"content3_type", "TEXT"},
                                  {"content3_id", "INTEGER"},
                                  {"amount3", "INTEGER"},
                                  {"content4_type", "TEXT"},
                                  {"content4_id", "INTEGER"},
                                  {"amount4", "INTEGER"},
                                  {"content5_type", "TEXT"},
                                  {"content5_id", "INTEGER"},
                                  {"amount5", "INTEGER"}},
                                 {{"1", "201507", "1", "coin", "0", "100"},
                                  {"2", "201507", "2", "coin", "0", "200"},
                                  {"3", "201508", "1", "common_gold", "0", "1500"},
                                  {"4", "201508", "2", "friend_point", "0", "30"}}),
                 EmptyTableOf(Vantor::Model::Orvels::MCharacter::SELECT_STMT),
                 EmptyTableOf(Vantor::Model::Orvels::MItem::SELECT_STMT), usertest::Constants({}),
                 SampleData::RawImageTableColumns(),
                 EmptyTableOf(Vantor::Model::Orvels::MCharacterTheater::SELECT_STMT)});
    SceneManager::get_Instance()->GetParameter(Scenes::LoginBonusNormal)->Set(S("normal_login_day"), int32_t(1));
    GameObject* go = managed::New<GameObject>(S("LoginBonusNormal"));
    auto* view = go->AddComponent<LoginBonusNormalView>();
    std::vector<Cell*> cells;
    view->itemsGrid = Grid(3, &cells);
    auto* model = managed::New<LoginBonusNormalViewModel>();
    // An exception from loading the rows is caught here, so that the test fails with its message.
    System::Exception* ex =
        managed::CatchManaged([&] { view->Initialize(model, managed::New<LoginBonusNormalCommand>(model)); });
    ASSERT_EQ(ex, nullptr) << U(ex->get_Message());
    ASSERT_EQ(model->get_Items()->get_Count(), 2);
    EXPECT_EQ(U(model->get_Items()->get_Item(0)->get_ContentType()), "common_gold");
    // The cells fill one after another, 5 ms apart.
    ASSERT_TRUE(FramesUntil([&] { return Frame(cells[2]) == "login_3"; }, 60));
    // The bytes C3 97 are the multiplication sign in UTF-8. The literal is split after them
    // because a hex escape takes in the hex digits that follow, and the "1" of the amount would
    // become part of it.
    EXPECT_EQ(U(cells[0]->name->get_text()),
              "\xC3\x97"
              "1,500");
    EXPECT_EQ(U(cells[1]->name->get_text()), "30");
    go->SetActive(false);
    TakeLoggerLines();
}

TEST_F(LoginBonusMonthTest, TheBeginnerCalendarIsCompleteOnlyAtAWholeNumberOfDays) {
    // Day 3 completes a three-day calendar; a limit that does not read is the usual seven days.
    std::vector<usertest::HostileConstant> limits = usertest::HostileConstants();
    limits.insert(limits.begin(), {{"three", "3"}, {"a number before text", "3 days"}});
    for (const usertest::HostileConstant& limit : limits) {
        SCOPED_TRACE(limit.what);
        // The tables are written anew for each limit, before the screen is made, so that each pass
        // works with its own value.
        WriteMaster(usertest::WithConstant(
            {usertest::Constants({}), EmptyTableOf(Vantor::Model::Orvels::MBeginnerLoginBonus::SELECT_STMT),
             EmptyTableOf(Vantor::Model::Orvels::MCharacter::SELECT_STMT),
             EmptyTableOf(Vantor::Model::Orvels::MItem::SELECT_STMT), SampleData::RawImageTableColumns()},
            "loginbonus.beginner_login_day_max", limit));
        std::vector<Cell*> cells;
        LoginBonusBeginnerView* view = Beginner(3, 7, &cells);
        // Hidden first, so that it is active afterwards only if OnStampFinished shows it.
        view->completeLabel->get_gameObject()->SetActive(false);
        // The stamp's end is called directly, without playing the animation, and no form of the
        // constant may make it throw.
        EXPECT_EQ(managed::CatchManaged([&] { view->OnStampFinished(); }), nullptr);
        // Day 3 divides evenly by a limit of 3, so the label shows. "3 days" does not count as 3:
        // it falls back to seven like the other unreadable values, and 3 is not a whole multiple
        // of 7.
        EXPECT_EQ(view->completeLabel->get_gameObject()->get_activeSelf(), std::string(limit.what) == "three");
        view->get_gameObject()->SetActive(false);
    }
    TakeLoggerLines();
}

// The texts' suite makes managed models too, so it has the world's set-up of its own: run on its own, without a
// world made by a suite before it, the models' classes were not yet registered.
class LoginBonusTexts : public apitest::ApiWorldTest {};

TEST_F(LoginBonusTexts, AmountsAndTheaterTextsByContentType) {
    // The two texts follow different rules. Coins have no multiplication sign, and in the theater
    // the amount comes before the name; friend points are grouped in the theater text but not in
    // the cell; a character shows no amount in either.
    const struct {
        const char* type;
        int amount;
        const char* cell;
        const char* theater;
    } cases[] = {
        {"common_gold", 12345,
         "\xC3\x97"
         "12,345",
         "Reward\xC3\x97"
         "12,345"},
        {"coin", 1000, "1,000", "1,000Reward"},
        {"friend_point", 1500, "1500",
         "Reward\xC3\x97"
         "1,500"},
        {"ap", 2,
         "\xC3\x97"
         "2",
         "Reward\xC3\x97"
         "2"},
        {"item", 1234567,
         "\xC3\x97"
         "1,234,567",
         "Reward\xC3\x97"
         "1,234,567"},
        {"character", 1, "", "Reward"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        LoginBonusItemModel* item = Day(c.type, 1, c.amount);
        EXPECT_EQ(Cell::AmountText(item), c.cell);
        EXPECT_EQ(LoginBonusNormalView::RewardText(item), c.theater);
    }
    // The comma comes in from four digits on, and a minus sign stays in front of the grouped
    // digits.
    EXPECT_EQ(GroupedAmount(0), "0");
    EXPECT_EQ(GroupedAmount(999), "999");
    EXPECT_EQ(GroupedAmount(-1000), "-1,000");
}

TEST_F(LoginBonusTexts, RewardsForTheTheaterCarryTheirKindAndNameKey) {
    using Vantor::Model::RewardContentType;
    const struct {
        const char* type;
        RewardContentType kind;
        const char* nameKey;
    } cases[] = {{"coin", RewardContentType::Coin, "common_unit_coin"},
                 {"common_gold", RewardContentType::CommonGold, "common_gold"},
                 {"friend_point", RewardContentType::FriendPoint, "common_friendpoint"},
                 {"ap", RewardContentType::AP, "common_soulticket"},
                 {"item", RewardContentType::Item, "Reward"}};
    // For an item the key is the row's own name; the other kinds in the table have a fixed key
    // whatever the row is called.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto* thing = LoginBonusNormalView::MakeIObtainableThings(Day(c.type, 1, 5));
        EXPECT_EQ(thing->get_ContentType(), c.kind);
        EXPECT_EQ(U(thing->get_ContentNameKey()), c.nameKey);
        EXPECT_EQ(thing->get_Amount(), 5);
    }
    // A character is checked apart from the table because its rarity has to be carried over as
    // well.
    auto* character = LoginBonusNormalView::MakeIObtainableThings(Day("character", 1, 1, 5));
    EXPECT_EQ(character->get_ContentType(), RewardContentType::Character);
    EXPECT_EQ(character->get_Rarity(), 5);
}

}  // namespace
}  // namespace loginbonustest
