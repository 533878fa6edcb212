// The menu header over a header built here with known widget widths: each layout's edges, titles, the
// AP clock, the value formats, the team-battle points, the click handlers with and without overrides,
// the purchase popups' product lists and the info-bar ticker on the stepped clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MProduct.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace menuheadertest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using usertest::Row;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Managers::TutorialManager;
using Vantor::Managers::TutorialStep;
using Vantor::Menus::Common::MenuHeaderController;
using Vantor::Menus::Common::MenuHeaderManager;
using Vantor::Model::PlayerModel;

// A null parent leaves the new object a root; otherwise it is attached with false as the second
// argument, so its local position is kept rather than recomputed from the world position.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
// Adds an object with one widget of a known width under the parent. The width is the number that
// counts: the expected positions in the layout tests are sums of these widths, so changing one in
// BuildHeader shifts every widget lined up against it.
template <class W>
W* WidgetOn(GameObject* parent, const char* name, int32_t width) {
    auto* w = Child(parent, name)->AddComponent<W>();
    w->set_width(width);
    w->set_height(40);
    // Out of view until a layout places it, so a placed widget is told by its position.
    w->get_transform()->set_localPosition(MorvaEngine::Vector3{10000.0f, 0.0f, 0.0f});
    return w;
}
// The width of 50 enters no expected position, since the layouts place the outer widgets and these
// labels only ride along inside them.
UILabel* LabelOn(GameObject* parent, const char* name) { return WidgetOn<UILabel>(parent, name, 50); }
// Five sprites named from the prefix and an index, for example "Gauge_0" to "Gauge_4". They are
// created in index order, and Alphas reads them back in child order, so its first number belongs
// to index 0.
void Gauge(GameObject* parent, const char* holder, const char* prefix) {
    GameObject* gauge = Child(parent, holder);
    for (int i = 0; i < 5; ++i) WidgetOn<UISprite>(gauge, (prefix + std::to_string(i)).c_str(), 10);
}

// Builds the master tables, clears the shared state and puts one header in place before each test.
// Tests set the player through Player(), lay the header out with Initialize and read the result
// back as short strings from Placed, Text and Alphas.
class MenuHeaderTest : public usertest::UserWorldTest {
  protected:
    // The tables are written before the header is built, and the static state is cleared before
    // that too, so the header's first frame already reads this test's constants, dictionary and
    // options. A subclass that wants products must fill the two lists before calling this.
    void SetUp() override {
        UserWorldTest::SetUp();
        // These constants carry the numbers the tests expect: AP recovers up to 4 at one point per
        // 300 s, and the friend point limit appears as "/1000".
        std::vector<SampleData::MasterTable> tables = {
            usertest::Constants({{"player.refresh_ap_max", "4"},
                                 {"player.refresh_ap_interval", "300"},
                                 {"player.friend_point_max", "1000"}}),
            Dictionary(),
            Products(),
            AppleProducts(),
        };
        // The league tables go in with the rest because WriteMaster is called once with the
        // complete set.
        for (SampleData::MasterTable& league : LeagueTables()) tables.push_back(std::move(league));
        WriteMaster(tables);
        // These singletons and static values outlive a test, so without the resets a scene,
        // tutorial step or player left by one test would decide the layout of the next.
        Vantor::Menus::TeamBattle::TeamBattleCommon::ResetForTests();
        User::set_Player(nullptr);
        User::set_Teams(nullptr);
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
        MenuHeaderController::ResetForTests();
        // The notice option must be on here, as the ticker never starts with it off; review mode
        // must be off, as it takes the chat button out and moves the rest. Tests that need the
        // other value set it themselves.
        MorvaEngine::PlayerPrefs::SetInt(S("option_notice_display"), 1);
        MorvaEngine::PlayerPrefs::SetInt(S("apple_review"), 0);
        header_.Reset(BuildHeader());
        Frame();  // Start: the first layout and the timers
        // Drops what the setup logged, so a test that compares the whole list of log lines sees
        // only its own.
        TakeLoggerLines();
    }
    // Clears the same statics as SetUp, and the server time that the league test moves. It runs
    // before the base class takes its own world down.
    void TearDown() override {
        User::set_Player(nullptr);
        User::set_Teams(nullptr);
        TutorialManager::ResetForTests();
        SceneManager::ResetForTests();
        MenuHeaderController::ResetForTests();
        // A header's command names itself the instance; a later suite's "no menu header" would find this one.
        Vantor::Menus::Common::Command::MenuHeaderCommand::set_Instance(nullptr);
        Vantor::Menus::TeamBattle::TeamBattleCommon::ResetForTests();
        Vantor::Common::AppTime::ResetForTests();
        UserWorldTest::TearDown();
    }

    // The league's master row (five free battles a day, the summary period Monday 04:00-12:00) and the other
    // tables the league's rules read.
    static std::vector<SampleData::MasterTable> LeagueTables() {
        using masterdatatest::RecordTable;
        using namespace Vantor::Model::Orvels;
        // Five free battles a day are what the refill test sees as five lit points. The end hour 4
        // and start hour 12 bound the Monday break, so 05:00 falls inside it. The other two tables
        // exist but hold no rows.
        return {RecordTable(MTeamBattle::SELECT_STMT,
                            {"successive_defeats_present_description", "successive_defeats_content1_type",
                             "successive_defeats_content2_type", "successive_defeats_content3_type", "memo"},
                            {{{"id", "1"},
                              {"daily_free_battle_count", "5"},
                              {"battle_end_hour", "4"},
                              {"battle_start_hour", "12"}}}),
                RecordTable(MTeamCombatPowerImage::SELECT_STMT, {"image_path"}, {}),
                RecordTable(MTeamBattleOrder::SELECT_STMT, {"icon", "name", "description", "bonus_type", "memo"}, {})};
    }

    // The m_dictionary table with just the three texts the tests look for. The remaining columns
    // of each row stay null.
    static SampleData::MasterTable Dictionary() {
        const char* const columns[] = {"dictkey",
                                       "memo_category",
                                       "content_ja",
                                       "memo_ja",
                                       "content_en",
                                       "memo_en",
                                       "builtin_tsv",
                                       "memo_used_in_place",
                                       "memo_max_characters_ja",
                                       "memo_max_rows_ja",
                                       "memo_max_characters_en",
                                       "memo_max_rows_en"};
        std::vector<std::pair<const char*, const char*>> cols;
        for (const char* c : columns) cols.push_back({c, "TEXT"});
        std::vector<Row> rows;
        for (auto [key, en] : {std::pair{"shop", "Shop"}, std::pair{"character_detail", "Character"},
                               std::pair{"ui_teambattle_endofbattle_summary_text", "Summary"}}) {
            Row r(12);
            r[0] = key;
            // Both language columns get the same text, so the expected titles hold whichever
            // language is read.
            r[2] = en;
            r[4] = en;
            rows.push_back(r);
        }
        return usertest::Table("m_dictionary", cols, rows);
    }
    // Built from products_ at the moment SetUp calls it; with the list empty the table has no
    // rows, which is what the empty-list test relies on. The sale period runs from 2015 to 2099 so
    // that the products count as on sale.
    SampleData::MasterTable Products() {
        std::vector<Row> rows;
        for (const auto& [id, type] : products_)
            rows.push_back({std::to_string(id), "p", "gold", "10", type, std::nullopt, "5", "", std::nullopt,
                            "2015-01-01 00:00:00", "2099-12-31 23:59:59"});
        return usertest::Products(std::move(rows));
    }

    // One enabled store product for each id in appleProducts_, with the id in its product name: 7
    // becomes "gold.7". The values follow the column order below, thirteen in each row.
    SampleData::MasterTable AppleProducts() {
        std::vector<Row> rows;
        for (int id : appleProducts_)
            rows.push_back({std::to_string(id), "gold." + std::to_string(id), "2015-01-01 00:00:00",
                            "2099-12-31 23:59:59", "1", "Gold", "", "120", "2", "1", "0", "10", "0"});
        return usertest::Table("m_apple_product",
                               {{"id", "INTEGER"},
                                {"product_id", "TEXT"},
                                {"start_date", "TEXT"},
                                {"end_date", "TEXT"},
                                {"is_enable", "INTEGER"},
                                {"name", "TEXT"},
                                {"description", "TEXT"},
                                {"price", "INTEGER"},
                                {"price_sgd", "INTEGER"},
                                {"price_tier", "INTEGER"},
                                {"alternate_tier", "INTEGER"},
                                {"content_quantity", "INTEGER"},
                                {"common_content_quantity", "INTEGER"}},
                               rows);
    }

    // The header as a screen's "MenuHeader" object holds it; the controller comes last, as in a prefab.
    MenuHeaderController* BuildHeader() {
        GameObject* root = Make("MenuHeader");
        // The root stays inactive while it is put together and is switched on only after the last
        // field is set, so the controller never becomes active with references missing.
        root->SetActive(false);
        root->AddComponent<UIPanel>();
        // Layouts move the placed widgets under these two anchors. The positions the tests read
        // are therefore local to an anchor: those counted from the left edge are positive, those
        // from the right edge negative.
        auto* left = WidgetOn<UIWidget>(root, "Left", 2);
        auto* right = WidgetOn<UIWidget>(root, "Right", 2);
        auto* back = WidgetOn<UIWidget>(root, "Back", 80);
        auto* title = WidgetOn<UILabel>(root, "Title", 200);
        auto* name = WidgetOn<UIWidget>(root, "PlayerName", 100);
        // The controller is handed the outer widgets only. The labels and gauges below them are
        // reached by name, so names such as "Value", "RestValue" and "ApGauge" must stay as they
        // are.
        LabelOn(name->get_gameObject(), "Value");
        auto* ap = WidgetOn<UIWidget>(root, "Ap", 150);
        Gauge(ap->get_gameObject(), "ApGauge", "Gauge_");
        LabelOn(ap->get_gameObject(), "Value");
        LabelOn(ap->get_gameObject(), "RestValue");
        WidgetOn<UISprite>(ap->get_gameObject(), "ActiveBg", 10);
        auto* coin = WidgetOn<UIWidget>(root, "Coin", 120);
        LabelOn(coin->get_gameObject(), "Value");
        auto* gold = WidgetOn<UIWidget>(root, "Gold", 110);
        LabelOn(gold->get_gameObject(), "Value");
        auto* friendPoints = WidgetOn<UIWidget>(root, "Friend", 100);
        LabelOn(friendPoints->get_gameObject(), "Value");
        LabelOn(friendPoints->get_gameObject(), "TotalValue");
        auto* bp = WidgetOn<UIWidget>(root, "Bp", 90);
        Gauge(bp->get_gameObject(), "BpGauge", "Bp_");
        // The overflow number sits in a holder of its own, because the tests check that the holder
        // as a whole is switched off.
        GameObject* overflow = Child(bp->get_gameObject(), "Overflow");
        LabelOn(overflow, "OverflowValue");
        LabelOn(bp->get_gameObject(), "Value");
        auto* chat = WidgetOn<UIWidget>(root, "Chat", 60);
        auto* myPage = WidgetOn<UIWidget>(root, "MyPage", 70);
        auto* present = WidgetOn<UIWidget>(root, "PresentBoxBtn", 65);
        auto* badge = WidgetOn<UISprite>(present->get_gameObject(), "Badge", 10);
        auto* other = WidgetOn<UIWidget>(root, "OtherMenuBtn", 55);
        auto* infoBar = WidgetOn<UIWidget>(root, "InfoBar", 400);
        GameObject* info = Child(root, "Info");
        // The height of 30 replaces the 40 that WidgetOn sets. The ticker starts a line half its
        // height up, which gives the 15 expected in the ticker test.
        WidgetOn<UILabel>(info, "Value", 400)->set_height(30);

        auto* c = root->AddComponent<MenuHeaderController>();
        c->leftAnchor = left;
        c->rightAnchor = right;
        c->title = title;
        c->playerName = name;
        c->presentBoxBtn = present;
        c->otherMenuBtn = other;
        c->infoBar = infoBar;
        c->info = info;
        c->back = back;
        c->ap = ap;
        c->coin = coin;
        c->gold = gold;
        // The trailing underscore is needed because friend is a C++ keyword.
        c->friend_ = friendPoints;
        c->chat = chat;
        c->myPage = myPage;
        c->bp = bp;
        c->presentBoxBadge = badge;
        root->SetActive(true);
        return c;
    }
    GameObject* Make(const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        return go;
    }

    // The header under test. Some tests build a new one for each case and reset the handle, so
    // call this each time rather than keep its result across a rebuild.
    MenuHeaderController* H() { return header_.Get(); }
    // Tries the path directly below the header first, then searches the whole tree for an object
    // of that name. Returns null if neither finds it; a path with a slash can only match in the
    // first step, as the second compares single names.
    GameObject* Find(const char* path) {
        MorvaEngine::Transform* t = H()->get_transform()->Find(S(path));
        if (t == nullptr) t = FindDeep(H()->get_transform(), path);
        return t != nullptr ? t->get_gameObject() : nullptr;
    }
    // Widgets are re-parented to the anchors, so they are looked up anywhere below the header.
    static MorvaEngine::Transform* FindDeep(MorvaEngine::Transform* t, const char* name) {
        // Depth first: the subtree of a child is searched before its next sibling, and the first
        // match wins. Names that occur more than once, such as "Value", need a narrower starting
        // point, which Under provides.
        for (int32_t i = 0; i < t->get_childCount(); ++i) {
            MorvaEngine::Transform* c = t->GetChild(i);
            if (c->get_gameObject()->get_name()->EqualsUtf8(name)) return c;
            if (MorvaEngine::Transform* deeper = FindDeep(c, name)) return deeper;
        }
        return nullptr;
    }
    // Searches below one widget only, so "Value" under "Coin" is not mistaken for the one under
    // "Gold". The widget itself must exist; a missing child gives null.
    template <class C>
    C* Under(const char* widget, const char* child) {
        MorvaEngine::Transform* t = FindDeep(Find(widget)->get_transform(), child);
        return t != nullptr ? t->GetComponent<C>() : nullptr;
    }
    // The label must exist, since the result of Under is used without a check.
    std::string Text(const char* widget, const char* child = "Value") {
        return U(Under<UILabel>(widget, child)->get_text());
    }

    // "Name@x" of each widget a layout placed, in a fixed order.
    std::string Placed() {
        // The order is that of this name list, not of the screen, which is why "Bp" follows "Gold"
        // in the expected strings although it stands further left. "PlayerName" is not in the
        // list, so tests check it separately.
        std::string out;
        for (const char* name : {"Back", "Title", "Ap", "Coin", "Gold", "Friend", "Bp", "Chat", "MyPage",
                                 "PresentBoxBtn", "OtherMenuBtn"}) {
            GameObject* go = Find(name);
            const float x = go->get_transform()->get_localPosition().x;
            // Leaves out widgets that are switched off and widgets still at the parking position
            // of 10000 that WidgetOn gave them, meaning no layout has placed them.
            if (!go->get_activeSelf() || x == 10000.0f) continue;
            out += (out.empty() ? "" : " ") + std::string(name) + "@" + std::to_string(int(x));
        }
        return out;
    }
    std::string Alphas(const char* holder) {
        GameObject* gauge = Find(holder);
        std::string out;
        for (int32_t i = 0; i < gauge->get_transform()->get_childCount(); ++i) {
            // The text is cut to four characters, so 1.000000 reads "1.00" and 0.010000 reads
            // "0.01". That is enough to tell the faint empty AP points from the fully transparent
            // empty team-battle points.
            float a = gauge->get_transform()->GetChild(i)->GetComponent<UISprite>()->get_alpha();
            out += (out.empty() ? "" : " ") + std::to_string(a).substr(0, 4);
        }
        return out;
    }

    // Feeds a player in as an answer from the server would: the fields are wrapped into a JSON
    // object with the user type added at the end, so "ap":2 becomes an object with ap 2 and
    // user_type 1, and empty fields leave user_type alone. A user type of 0 makes a tutorial
    // player. UpdatePlayer then passes the record on, which also refreshes a live header.
    PlayerModel* Player(const std::string& fields, int32_t userType = 1) {
        auto* reader = managed::New<Vantor::Common::Api::JsonReader>(S(
            ("{" + fields + (fields.empty() ? "" : ",") + "\"user_type\":" + std::to_string(userType) + "}").c_str()));
        PlayerModel* player = PlayerModel::CreateFromJson(reader);
        // An empty team list is put in place before the update, because SetUp leaves the list
        // null.
        User::set_Teams(managed::New<User::TeamList>());
        User::UpdatePlayer(player);
        return player;
    }

    // Id and type of each row in the product table. Both lists are read once, during SetUp, so
    // filling them in a test body has no effect.
    std::vector<std::pair<int, const char*>> products_;
    std::vector<int> appleProducts_;
    managed::Handle<MenuHeaderController> header_;
};

// Each expected string can be worked out from the widths in BuildHeader. On the left of my page
// "Ap" starts at 6, so "Coin" is at 6 + 150 - 15 = 141 and "Gold" at 141 + 120 - 15 = 246. The
// right side counts back from -6: "Chat" is at -6 - (60 + 14) = -80, then the next widget is taken
// off that.
TEST_F(MenuHeaderTest, EachLayoutLinesItsWidgetsUpFromBothEdges) {
    Player(R"("name":"Rin","ap":2,"coin":10,"gold":10)");
    struct Case {
        Scenes scene;
        const char* placed;
        MenuHeaderController::LayoutMode mode;
    };
    using Mode = MenuHeaderController::LayoutMode;
    // Left edges: "Back" adds its width + 14, the others width - 15. Right edges: "Coin" and "Ap" take
    // width - 15, "Gold" its bare width (width - 15 with the shop's extra gap), the rest width + 14.
    const Case cases[] = {
        {Scenes::MyPage, "Ap@6 Coin@141 Gold@246 Friend@341 Chat@-80 PresentBoxBtn@-228 OtherMenuBtn@-149",
         Mode::MyPage},
        {Scenes::Shop, "Back@6 Title@100 Coin@-478 Gold@-373 Friend@-278 Chat@-80 MyPage@-164", Mode::Shop},
        {Scenes::CharaGachaResult, "Back@6 Title@100 Coin@-478 Gold@-373 Friend@-278 Chat@-80 MyPage@-164", Mode::Shop},
        {Scenes::Friend, "Back@6 Title@100 Ap@-514 Coin@-379 Gold@-274 Chat@-80 MyPage@-164", Mode::Default},
        {Scenes::Mission, "Back@6 Title@100 Ap@-514 Coin@-379 Gold@-274 Chat@-80 MyPage@-164", Mode::Default},
        {Scenes::TeamBattle, "Back@6 Title@100 Coin@-379 Gold@-274 Bp@-483 Chat@-80 MyPage@-164", Mode::Default},
        {Scenes::QuestStageSelect, "Back@6 Title@100 Ap@-509 Coin@-374 Gold@-269 Chat@-80 PresentBoxBtn@-159",
         Mode::Default},
        {Scenes::CharacterDetail, "Back@6 Title@100", Mode::Default},
        {Scenes::QuestWorldMapPopup, "Back@6 Title@100", Mode::Default},
    };
    // Every case gets a new header, as positions left by an earlier layout would otherwise show up
    // in Placed. The frame lets the header's own first layout run before the scene under test is
    // applied.
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.scene));
        MenuHeaderController* h = BuildHeader();
        header_.Reset(h);
        Frame();
        h->Initialize(c.scene);
        EXPECT_EQ(Placed(), c.placed);
        EXPECT_EQ(h->get_LayoutModeValue(), c.mode);
        EXPECT_EQ(Find("PlayerName")->get_activeSelf(), c.scene == Scenes::MyPage);
        // The world map popup is the one scene here that lifts the header's panel, to depth 250;
        // the others keep 5.
        EXPECT_EQ(h->GetComponent<UIPanel>()->get_depth(), c.scene == Scenes::QuestWorldMapPopup ? 250 : 5);
        // These two scenes show only the back button and the title, and there the title may grow
        // with its text instead of keeping to a fixed box.
        const bool free = c.scene == Scenes::CharacterDetail || c.scene == Scenes::QuestWorldMapPopup;
        EXPECT_EQ(Find("Title")->GetComponent<UILabel>()->get_overflowMethod() == UILabel::Overflow::ResizeFreely,
                  free);
        EXPECT_FLOAT_EQ(h->get_transform()->get_localPosition().y, 284.0f);
    }
}

// Covers two conditions that override the scene's normal layout: the review option, which removes
// the chat button, and a tutorial player, whose step picks the layout.
TEST_F(MenuHeaderTest, ReviewModeAndTheTutorialHideWidgets) {
    MorvaEngine::PlayerPrefs::SetInt(S("apple_review"), 1);
    Player(R"("ap":2)");
    H()->Initialize(Scenes::Mission);
    // Without the chat button the others close up to the right edge: "MyPage" is at -6 - 84 = -90,
    // "Gold" at -90 - 110 = -200, "Coin" at -200 - 105 = -305 and "Ap" at -305 - 135 = -440.
    EXPECT_EQ(Placed(), "Back@6 Title@100 Ap@-440 Coin@-305 Gold@-200 MyPage@-90");
    H()->Initialize(Scenes::MyPage);
    EXPECT_EQ(Placed(), "Ap@6 Coin@141 Gold@246 Friend@341 PresentBoxBtn@-154 OtherMenuBtn@-75");

    // A tutorial player: the step decides, and the first quest shows nothing at all.
    MorvaEngine::PlayerPrefs::SetInt(S("apple_review"), 0);
    // User type 0 is what makes this a tutorial player; with the default of 1 the step set below
    // would not be what decides the layout.
    Player(R"("ap":2)", 0);
    struct Case {
        TutorialStep step;
        const char* placed;
    };
    const Case cases[] = {
        {TutorialStep::Quest1_1, ""},
        {TutorialStep::MyPageToGacha,
         "Ap@6 Coin@141 Gold@246 Friend@341 Chat@-80 PresentBoxBtn@-228 OtherMenuBtn@-149"},
        {TutorialStep::Shop, "Back@6 Title@100 Coin@-478 Gold@-373 Friend@-278 Chat@-80 MyPage@-164"},
        {TutorialStep::GachaGet, "Back@6 Title@100"},
        {TutorialStep::TeamEdit, "Back@6 Title@100 Ap@-514 Coin@-379 Gold@-274 Chat@-80 MyPage@-164"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        // A header of its own each: layouts never move the other-menu button back out.
        TutorialManager::get_Instance()->set_CurrentStep(c.step);
        header_.Reset(BuildHeader());
        Frame();
        H()->Initialize(Scenes::Shop);  // the scene does not count in the tutorial
        EXPECT_EQ(Placed(), c.placed);
        // Placed does not report the player name, so the first quest's empty header is completed
        // by this check. It puts no demand on the other steps.
        EXPECT_FALSE(Find("PlayerName")->get_activeSelf() && c.step == TutorialStep::Quest1_1);
    }
}

// One header goes through all the scenes in turn, so the last two cases also show that a scene
// without a title clears the one set before it.
TEST_F(MenuHeaderTest, TitlesComeFromTheTableFilledOnce) {
    struct Case {
        Scenes scene;
        const char* title;
    };
    const Case cases[] = {{Scenes::Shop, "Shop"},
                          {Scenes::CharacterDetail, "Character"},
                          {Scenes::OtherMenuDetail, "Character"},
                          {Scenes::CharacterDetailIntroduction, "Character"},
                          {Scenes::MyPage, ""},
                          {Scenes::Chat, ""}};
    for (const Case& c : cases) {
        H()->Initialize(c.scene);
        EXPECT_EQ(U(H()->title->get_text()), c.title) << int(c.scene);
    }
}

TEST_F(MenuHeaderTest, ValuesAndTheirFormats) {
    // AP 6 is above the recovery limit of 4 from the constants, so the header shows the surplus of
    // 2 instead of a countdown.
    Player(R"("name":"Rin","ap":6,"coin":12345,"gold":5000,"friend_point":30)");
    H()->Initialize(Scenes::MyPage);
    EXPECT_EQ(Text("PlayerName"), "Rin");
    EXPECT_EQ(Text("Coin"), "12,345");
    EXPECT_EQ(Text("Gold"), "5,000");
    EXPECT_EQ(Text("Friend"), "30");
    EXPECT_EQ(Text("Friend", "TotalValue"), "/1000");
    // The amount spent is taken off the coins shown: 12,345 - 345 = 12,000. The player's record is
    // not touched by this call.
    H()->set_BuffItemTotalPurchase(345);
    EXPECT_EQ(Text("Coin"), "12,000");

    // Two above the recovery limit: "+2", no countdown, and the clock leaves the record alone.
    EXPECT_EQ(Text("Ap", "RestValue"), "+2");
    EXPECT_TRUE(Under<UILabel>("Ap", "RestValue")->get_enabled());
    EXPECT_FALSE(Under<UILabel>("Ap", "Value")->get_enabled());
    EXPECT_TRUE(Under<UISprite>("Ap", "ActiveBg")->get_enabled());
    // Three steps of half a second give the header's AP clock time to run. A clock that clamped to
    // the limit would bring the record down to 4.
    Frames(3, 0.5);
    EXPECT_EQ(User::get_Player()->get_Ap(), 6);

    H()->SetPresentBoxBadge(false);
    EXPECT_FALSE(Find("Badge")->get_activeSelf());
    // Setting the count on the record directly does not go through UpdatePlayer, so the header has
    // to be told through the manager. Two presents switch on the badge that was just switched off.
    User::get_Player()->set_PresentCount(2);
    MenuHeaderManager::get_Instance()->UpdatePresentBoxBadge();
    EXPECT_TRUE(Find("Badge")->get_activeSelf());
}

// The present mark follows the player of every answer, on any screen: presents received in the box (or a new one
// arriving) change it without the home page.
TEST_F(MenuHeaderTest, ThePresentMarkFollowsEachAnswersPlayer) {
    Player(R"("name":"Rin","present_count":3)");
    // The header is laid out once only. The later changes come from Player() alone, so the mark
    // has to follow the user state without another Initialize.
    H()->Initialize(Scenes::PresentBox);
    EXPECT_TRUE(Find("Badge")->get_activeSelf());
    Player(R"("name":"Rin","present_count":0)");  // the answer's player joins as every answer's does
    EXPECT_FALSE(Find("Badge")->get_activeSelf()) << "everything received";
    Player(R"("name":"Rin","present_count":1)");
    EXPECT_TRUE(Find("Badge")->get_activeSelf()) << "a present arrived";
}

// The header works AP out from the seconds left until full. At 700 s left and 300 s a point, three
// points are still missing, so AP is 4 - 3 = 1; the next one is due after 700 - 2 * 300 = 100 s,
// shown as 1:40.
TEST_F(MenuHeaderTest, ApRecoversByTheClockIntoTheSharedRecord) {
    // Three below the limit of 4 with 700 s to full at 300 s a point: AP 1, the next point in 1:40.
    PlayerModel* player = Player(R"("ap":1,"ap_rest_second":700)");
    H()->Initialize(Scenes::MyPage);
    H()->ApProcess();
    EXPECT_EQ(player->get_Ap(), 1);
    EXPECT_EQ(Text("Ap"), "1:40");
    EXPECT_TRUE(Under<UILabel>("Ap", "Value")->get_enabled());
    // One point is lit and the empty ones stay at an alpha of 0.01.
    EXPECT_EQ(Alphas("ApGauge"), "1.00 0.01 0.01 0.01 0.01");

    // 101 s later the second point has come: two intervals and 99 s are left.
    player->set_UpdateAppTime(player->get_UpdateAppTime() - 101.0f);
    // Moving the record's update time back stands in for waiting. 700 - 101 = 599 s remain, so two
    // points are missing and AP is 4 - 2 = 2. The next point is due after 599 - 300 = 299 s, shown
    // as 4:59.
    H()->ApProcess();
    EXPECT_EQ(player->get_Ap(), 2);
    EXPECT_EQ(Text("Ap"), "4:59");

    // The time to full has run out: AP is the limit, the time and its background go.
    player->set_UpdateAppTime(player->get_UpdateAppTime() - 700.0f);
    // The shifts add up to 801 s, more than the 700 s to full, so AP stops at the limit and does
    // not go on to 5.
    H()->ApProcess();
    EXPECT_EQ(player->get_Ap(), 4);
    EXPECT_EQ(Text("Ap"), "");
    EXPECT_FALSE(Under<UILabel>("Ap", "Value")->get_enabled());
    EXPECT_FALSE(Under<UISprite>("Ap", "ActiveBg")->get_enabled());
    // The gauge has five sprites but the limit is 4, so the fifth stays faint even when AP is
    // full.
    EXPECT_EQ(Alphas("ApGauge"), "1.00 1.00 1.00 1.00 0.01");
}

// Sets the points, the time and the summary look by hand, without the league's rules. Unlike AP,
// an empty point has an alpha of 0, and the time is written with hours: 1 h 2 min 3 s gives
// "1:02:03".
TEST_F(MenuHeaderTest, TeamBattlePoints) {
    using managed::corlib::DateTimeOffset;
    using managed::corlib::TimeSpan;
    H()->Initialize(Scenes::TeamBattle);
    H()->SetBp(0, DateTimeOffset::MinValue());
    H()->SetBpTime(TimeSpan(1, 2, 3));
    EXPECT_EQ(Text("Bp"), "1:02:03");
    EXPECT_EQ(Alphas("BpGauge"), "0.00 0.00 0.00 0.00 0.00");
    H()->SetBp(3, DateTimeOffset::MinValue());
    // A time of zero clears the text rather than showing zeros.
    H()->SetBpTime(TimeSpan());
    EXPECT_EQ(Text("Bp"), "");
    EXPECT_EQ(Alphas("BpGauge"), "1.00 1.00 1.00 0.00 0.00");
    // Three points were lit just before, so this shows that the summary look replaces them: the
    // text comes from the dictionary, the gauge goes dark and the overflow holder is off.
    H()->SetSummaryMode();
    EXPECT_EQ(Text("Bp"), "Summary");
    EXPECT_EQ(Alphas("BpGauge"), "0.00 0.00 0.00 0.00 0.00");
    EXPECT_FALSE(Find("Overflow")->get_activeSelf());
}

// Every half second on a league layout: the summary period's look on Monday morning (in-game time), else the
// points refilled from the league's daily free battles once the recovery time has passed.
TEST_F(MenuHeaderTest, TeamBattlePointsRefillFromTheLeagueRowOutsideTheSummaryPeriod) {
    using Vantor::Common::AppTime;
    H()->Initialize(Scenes::TeamBattle);
    AppTime::set_ServerTime(AppTime::Parse(S("2026-06-02T09:00:00+09:00")));  // a Tuesday
    // BpProcess is called directly, so the test does not depend on the half-second timer. Tuesday
    // 09:00 lies outside the summary period although the hour falls between 4 and 12, so the day
    // counts as well as the hour.
    H()->BpProcess();
    EXPECT_EQ(Alphas("BpGauge"), "1.00 1.00 1.00 1.00 1.00");
    EXPECT_EQ(Text("Bp"), "");
    EXPECT_FALSE(Find("Overflow")->get_activeSelf()) << "five free battles, five points";
    AppTime::set_ServerTime(AppTime::Parse(S("2026-06-01T05:00:00+09:00")));  // Monday, summary period
    H()->BpProcess();
    EXPECT_EQ(Text("Bp"), "Summary");
    EXPECT_EQ(Alphas("BpGauge"), "0.00 0.00 0.00 0.00 0.00");
}

// Each click runs twice, first with an override, which must run and leave the scene alone, then
// without one, which must open the default scene. The back button is tested with its override
// only, marked by Scenes::None.
TEST_F(MenuHeaderTest, ClickOverridesReplaceTheDefaultActions) {
    int ran = 0;
    auto* count = managed::NewDelegate<System::Action>([&ran] { ++ran; });
    struct Case {
        void (MenuHeaderController::*click)();
        System::Action* MenuHeaderController::*override;
        Scenes opens;
    };
    const Case cases[] = {
        {&MenuHeaderController::OnClickFriend, &MenuHeaderController::ActionClickFriend, Scenes::Friend},
        {&MenuHeaderController::OnClickPresentBox, &MenuHeaderController::ActionClickPresentBox, Scenes::PresentBox},
        {&MenuHeaderController::OnClickMyPage, &MenuHeaderController::ActionClickMyPage, Scenes::MyPage},
        {&MenuHeaderController::OnClickBack, &MenuHeaderController::ActionClickBack, Scenes::None},
    };
    for (const Case& c : cases) {
        // Without this reset the scene opened by the previous case would be the starting point of
        // the next one.
        SceneManager::ResetForTests();
        const Scenes before = SceneManager::get_Instance()->get_CurrentScene();
        H()->*c.override = count;
        (H()->*c.click)();
        EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), before);
        H()->*c.override = nullptr;
        if (c.opens == Scenes::None) continue;
        (H()->*c.click)();
        EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), c.opens);
    }
    // One run for each of the four overrides. The second clicks add none, because the override was
    // cleared before them.
    EXPECT_EQ(ran, 4);
}

// The base fixture leaves both product lists empty, so all three purchase calls find nothing to
// sell. They must log, keep the scene and not run the completion.
TEST_F(MenuHeaderTest, EmptyProductListsLogAndOpenNothing) {
    int completed = 0;
    auto* done = managed::NewDelegate<System::Action>([&completed] { ++completed; });
    auto* command = H()->get_Command();
    EXPECT_EQ(Vantor::Menus::Common::Command::MenuHeaderCommand::get_Instance(), command);
    const Scenes before = SceneManager::get_Instance()->get_CurrentScene();
    command->BuyCoinAsync(done);
    command->BuyTicketAsync(done);
    command->BuyGoldAsync(done);
    // The AP button goes the same way as the ticket purchase, which is why the ticket line appears
    // a second time at the end of the expected log.
    H()->OnClickAp();
    EXPECT_EQ(
        TakeLoggerLines("Fatal"),
        (std::vector<std::string>{"Vantor.Menus.Common.Command.MenuHeaderCommand: >> Error: Coin is Empty",
                                  "Vantor.Menus.Common.Command.MenuHeaderCommand: >> Error: TicketItem is Empty",
                                  "Vantor.Menus.Common.Command.MenuHeaderCommand: >> Error: GoldItem is Empty",
                                  "Vantor.Menus.Common.Command.MenuHeaderCommand: >> Error: TicketItem is Empty"}));
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), before);
    EXPECT_EQ(completed, 0);
}

// The same header with something to sell: two coin products, one ap product and one of a further
// type that belongs in neither popup, plus three store products for gold.
class MenuHeaderProductsTest : public MenuHeaderTest {
  protected:
    void SetUp() override {
        // Must be filled before the base SetUp, which writes the master tables from these lists.
        products_ = {{1, "coin"}, {2, "ap"}, {3, "coin"}, {4, "max_teams"}};
        appleProducts_ = {7, 8, 9};
        MenuHeaderTest::SetUp();
    }
};

TEST_F(MenuHeaderProductsTest, ThePopupsGetTheirProductsAndTheCompletionRunsOnClose) {
    H()->OnClickAp();
    SceneManager* scenes = SceneManager::get_Instance();
    EXPECT_EQ(scenes->get_CurrentScene(), Scenes::SoulticketPopup);
    // The products travel in the popup's scene parameter under "items" as a plain object, so the
    // test casts them back to the list type the command put in. Only product 2 has the type ap,
    // hence one entry.
    auto* tickets = scenes->GetParameter(Scenes::SoulticketPopup)->Get<System::Object*>("items");
    ASSERT_NE(tickets, nullptr);
    EXPECT_EQ(static_cast<managed::List<Vantor::Model::Orvels::MProduct*>*>(tickets)->get_Count(), 1);

    int completed = 0;
    auto* command = H()->get_Command();
    command->BuyCoinAsync(managed::NewDelegate<System::Action>([&completed] { ++completed; }));
    auto* coins = scenes->GetParameter(Scenes::CoinPopup)->Get<System::Object*>("items");
    // Products 1 and 3 are of type coin. The max_teams product must not be counted here.
    EXPECT_EQ(static_cast<managed::List<Vantor::Model::Orvels::MProduct*>*>(coins)->get_Count(), 2);
    // Called by hand in place of closing the popup; this is the point at which the caller's
    // completion runs, not the opening.
    command->OnCompleteCoinPopup(scenes->GetParameter(Scenes::CoinPopup));
    EXPECT_EQ(completed, 1);
    // The soul-ticket popup opened without a completion runs nothing on close.
    command->OnCompleteSoulticketPopup(scenes->GetParameter(Scenes::SoulticketPopup));
    EXPECT_EQ(completed, 1);

    // The gem button opens the gold popup with the store's products of this platform (the Apple list).
    H()->OnClickGem();
    auto* gold = scenes->GetParameter(Scenes::GoldPopup)->Get<System::Object*>("items");
    ASSERT_NE(gold, nullptr);
    // The three ids in appleProducts_. This list holds billing records rather than MProduct rows,
    // so the cast differs from the two above.
    EXPECT_EQ(static_cast<managed::List<Vantor::Model::BillingProductModel*>*>(gold)->get_Count(), 3);
}

TEST_F(MenuHeaderTest, TickerFlipsALineInAndHidesTheBar) {
    H()->Initialize(Scenes::MyPage);
    // The empty reset of the layout hides the bar 2 s later; the line comes after that.
    for (const double base = GameTime(); GameTime() - base < 2.1;) Frame(0.05);
    GameObject* info = Find("Info");
    UILabel* label = info->get_transform()->Find(S("Value"))->GetComponent<UILabel>();
    auto* message = managed::New<Vantor::Menus::Chat::ChatMessage>(Vantor::Menus::Chat::ChatMessageType::Player,
                                                                   S("Rin"), S("7"), S("hello"));
    const double start = GameTime();
    H()->UpdateInfoBar(message);
    EXPECT_TRUE(info->get_activeSelf());
    EXPECT_EQ(U(label->get_text()), U(message->GetMessage(Vantor::Menus::Chat::ChatMessageDisplaySceneType::OneLiner)));
    EXPECT_FLOAT_EQ(label->get_transform()->get_localPosition().y, 15.0f);  // half its height of 30
    while (GameTime() - start < 0.55) Frame(0.05);
    EXPECT_NEAR(label->get_alpha(), 1.0f, 1e-3);
    EXPECT_NEAR(label->get_transform()->get_localPosition().y, 0.0f, 1e-3);
    // The absolute value is taken because a quaternion and its negative describe the same
    // rotation; w of 1 or -1 both mean the label lies flat again.
    EXPECT_NEAR(std::abs(label->get_transform()->get_localRotation().w), 1.0f, 1e-3);
    while (GameTime() - start < 2.3) Frame(0.05);
    EXPECT_TRUE(info->get_activeSelf());
    while (GameTime() - start < 2.65) Frame(0.05);
    EXPECT_FALSE(info->get_activeSelf());  // hidden before the out-tweens (after 3 s) begin

    // A further line drops the pending out-tweens and starts over from the flipped-up pose.
    H()->UpdateInfoBar(message);
    EXPECT_TRUE(info->get_activeSelf());
    EXPECT_NEAR(label->get_alpha(), 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(label->get_transform()->get_localPosition().y, 15.0f);
}

TEST_F(MenuHeaderTest, TheTickerStaysStillWithTheNoticeOffOrAwayFromMyPage) {
    auto* message = managed::New<Vantor::Menus::Chat::ChatMessage>(Vantor::Menus::Chat::ChatMessageType::Player,
                                                                   S("Rin"), S("7"), S("hello"));
    GameObject* info = Find("Info");
    // Away from my page the manager hands nothing on.
    H()->Initialize(Scenes::MyPage);
    // Initialize(MyPage) changes the header's layout, not the scene manager's current scene. The
    // manager goes by the latter, so this assertion makes sure that the call below really tests
    // the refusal.
    ASSERT_NE(SceneManager::get_Instance()->get_CurrentScene(), Scenes::MyPage);
    MenuHeaderManager::get_Instance()->UpdateInfoBar(message);
    EXPECT_FALSE(info->get_activeSelf());
    // With the notice option off the bar is disabled and the ticker never starts.
    MorvaEngine::PlayerPrefs::SetInt(S("option_notice_display"), 0);
    // The option alone changes nothing on a live header; the player update makes it read the
    // option again and disable the bar.
    Player("");
    EXPECT_FALSE(H()->infoBar->get_enabled());
    // Goes straight to the controller, past the manager's scene check, so the notice option is the
    // only thing that can stop the ticker here.
    H()->UpdateInfoBar(message);
    EXPECT_FALSE(info->get_activeSelf());
}

// The manager keeps no reference of its own, so it has to find the header while it exists and cope
// once it is gone.
TEST_F(MenuHeaderTest, TheManagerFindsTheHeaderByNameOnEveryCall) {
    EXPECT_EQ(MenuHeaderManager::GetController(), H());
    MenuHeaderManager::get_Instance()->Initialize(Scenes::Shop);
    EXPECT_EQ(H()->get_CurrentScene(), Scenes::Shop);
    // The object has to be gone at once, since the next line looks it up in the same frame. From
    // here on H() must not be used, as it still refers to the destroyed header.
    MorvaEngine::Object::DestroyImmediate(H()->get_gameObject());
    EXPECT_EQ(MenuHeaderManager::GetController(), nullptr);
    MenuHeaderManager::get_Instance()->Initialize(Scenes::MyPage);  // no header: nothing
    MenuHeaderManager::get_Instance()->UpdateView();
}

}  // namespace
}  // namespace menuheadertest
