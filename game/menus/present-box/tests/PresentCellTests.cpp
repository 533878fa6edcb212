// One present-box row over objects made in code: texts built only when the row is first shown, the title
// line's amount (separators for all but friend points, none for a character, an empty name for a missing
// master row), the time line (red with the time left within four days or after expiry, the arrival time
// otherwise), descriptions with nested messages up to the depth cap, moving on and off the grid, removal, and
// the receive button's request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/AppTime.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/menus/other-menu-status/OtherMenuStatus.h"
#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/menus/present-box/PresentCell.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/PresentModels.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace present_cell_tests {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::DateTime;
using managed::corlib::TimeSpan;
using MorvaEngine::GameObject;
using rewardstest::Child;
using rewardstest::Part;
using Vantor::Model::Present;
using namespace Vantor::Menus::PresentBox;

// The title comes from present_description_message: item is the name, amount the number, figures
// the unit. The space after the name belongs to the template and the space before a unit to the
// unit's own text, so Gold with 12345 gives "Gold 12,345 pcs". Changing a space here changes the
// expected titles below.
const rewardstest::Texts kTexts = {
    {"present_description_message", "{item} {amount}{figures}"},
    {"common_gold", "Gold"},
    {"common_unit_item", " pcs"},
    {"common_friendpoint_full", "Friend points"},
    {"common_unit_friend_point", " pts"},
    {"common_unit_coin", "Coins"},
    {"shop_productname_soulticket", "Soul ticket"},
    {"common_unit_ticket", " tickets"},
    {"chara_seven", "Seven"},
    {"item_one", "Orb"},
    {"friend_day", "{day} days"},
    {"ui_hours", "{hour} h"},
    {"ui_minutes", "{minute} min"},
    {"ui_quest_prepare_canfollow_time_prefix", "Left: "},
    {"ui_earlier", "{time} ago"},
    {"present_desc", "A present"},
    {"present_from", "From {sender}: {count} pieces"},
    {"sender_name", "Sora"},
    {"nest", "<{inner}>"},
    {"leaf", "leaf"},
    {"ui_close", "Close"},
};

// Fixture for single rows: it writes master tables, keeps a grid under one root, and makes
// presents whose dates are offsets from one shared moment. Tests either take an inactive cell from
// MakeCell and show it themselves, or take one from Shown that is already on the grid and has run
// a frame.
class PresentCellTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // MasterTables is virtual and is called here rather than in a constructor, so a derived
        // fixture's override already applies and can swap the texts before a row is made.
        WriteMaster(MasterTables());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", rewardstest::ThumbnailPrefab());
        root_.Reset(Child(nullptr, "Container"));
        grid_.Reset(Part<UIGrid>(root_.Get(), "Grid"));
        // The clock is passed through the same text format that Time writes, which drops fractions
        // of a second. Offsets from now_ therefore survive being written to a present and read
        // back without losing anything.
        now_ = DateTime::Parse(Vantor::Common::AppTime::get_LocalTimeNow().ToString(u"yyyy-MM-dd HH:mm:ss"));
    }
    // The hook for running the same rows over other tables; SetUp calls it once for each test.
    virtual std::vector<SampleData::MasterTable> MasterTables() const { return rewardstest::RewardsMaster(kTexts); }
    void TearDown() override {
        // The grid hangs under this root, so destroying the root takes the grid and the rows still
        // on it along. It happens before the base class tears down its own world.
        MorvaEngine::Object::DestroyImmediate(root_.Get());
        UserWorldTestOf::TearDown();
    }

    // Writes a date as the kind of text a present carries, to the whole second. The cell has to
    // parse it back, so tests that use it cover the parsing as well as the arithmetic.
    static System::String* Time(DateTime t) { return System::String::NewUtf16(t.ToString(u"yyyy-MM-dd HH:mm:ss")); }
    // The defaults (one day old, 30 days left) lie outside the four-day window, so a row shows its
    // arrival unless a test says otherwise. A negative age puts the arrival in the future and a
    // negative left makes the present already expired: left of -10 minutes gives an expiry ten
    // minutes before now_.
    Present* MakePresent(const char* type, int id, int amount, TimeSpan age = TimeSpan::FromDays(1),
                         TimeSpan left = TimeSpan::FromDays(30)) {
        auto* present = managed::New<Present>();
        // The same id for each present; the receive test expects exactly this number in the
        // request.
        present->set_Id(77);
        // A null type is passed on as null instead of becoming an empty text, so a test can reach
        // the case of a present without a type.
        present->set_ContentType(type != nullptr ? S(type) : nullptr);
        present->set_ContentId(id);
        present->set_Amount(amount);
        present->set_Description(S("present_desc"));
        present->set_Created(Time(now_ - age));
        present->set_Expiration(Time(now_ + left));
        return present;
    }
    // An inactive cell as the container makes it.
    CellController* MakeCell(Present* present) {
        GameObject* object = Child(root_.Get(), "PresentListCell");
        // Made inactive before the component is added, and then taken off the root, so frames that
        // run before VisibleTo leave the labels empty. The first test depends on this.
        object->SetActive(false);
        object->get_transform()->set_parent(nullptr);
        auto* cell = object->AddComponent<CellController>();
        cell->title = Part<UILabel>(object, "Title");
        cell->description = Part<UILabel>(object, "Description");
        cell->thumbnail = Part<Vantor::Common::CommonThumbnailHolder>(object, "Thumbnail");
        cell->expiration = Part<UILabel>(object, "Expiration");
        // Starts as opaque white so that a red line can be told from an untouched one: the time
        // line test calls a label red when both green and blue are zero.
        cell->expiration->set_color(MorvaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        cell->Initialize(present, nullptr);
        // The object has no parent at this point that would refer to it, so the fixture holds it
        // through a handle.
        cells_.push_back(managed::Handle<GameObject>(object));
        return cell;
    }
    CellController* Shown(Present* present) {
        CellController* cell = MakeCell(present);
        // VisibleTo comes first and one frame after it, so the caller can read finished labels
        // straight away.
        cell->VisibleTo(grid_.Get());
        Frame();
        return cell;
    }
    // Turns JSON text into message parameters. The cast is unchecked, so the top-level value must
    // be an object. A text that does not parse marks the test as failed but does not stop it.
    static Present::Params* Params(const char* json) {
        System::Object* value = nullptr;
        EXPECT_TRUE(managed::json::TryParse(std::string_view(json), value)) << json;
        return static_cast<Present::Params*>(value);
    }

    managed::Handle<GameObject> root_;
    managed::Handle<UIGrid> grid_;
    std::vector<managed::Handle<GameObject>> cells_;
    // The moment from which both dates of a present are computed, read once in SetUp so that its
    // age and its time left agree with each other.
    DateTime now_;
};

TEST_F(PresentCellTest, TextsAreBuiltTheFirstTimeTheCellIsShown) {
    CellController* cell = MakeCell(MakePresent("coin", 0, 3));
    // Two frames pass while the cell is still inactive, which shows that Initialize and the
    // passing of time alone write no title.
    Frames(2);
    EXPECT_EQ(U(cell->title->get_text()), "");
    cell->VisibleTo(grid_.Get());
    EXPECT_EQ(cell->get_transform()->get_parent(), grid_->get_transform());
    Frame();
    EXPECT_EQ(U(cell->title->get_text()), "3Coins");
    EXPECT_EQ(U(cell->description->get_text()), "A present");
    EXPECT_EQ(cell->thumbnail->get_ThumbnailDepth(), 10);
}

TEST_F(PresentCellTest, TheTitleLineNamesTheContentWithItsAmountAndUnit) {
    struct Case {
        const char* type;
        int id, amount;
        const char* title;
    };
    // Each row runs from master data to label. Friend points keep 12345 without a separator while
    // gold becomes 12,345. A character drops amount and unit but keeps the template's space, hence
    // "Seven ". A missing item loses its name only, so amount and unit remain as " 4 pcs".
    const Case cases[] = {
        {"common_gold", 0, 12345, "Gold 12,345 pcs"},
        {"coin", 0, 100, "100Coins"},  // named by its unit: the word once
        {"friend_point", 0, 12345, "Friend points 12345 pts"},
        {"ap", 0, 1200, "Soul ticket 1,200 tickets"},
        {"character", 7, 1, "Seven "},
        {"item", 1, 2000, "Orb 2,000 pcs"},
        {nullptr, 1, 5, "Orb 5 pcs"},  // no type: an item
        {"stone", 1, 5, "Orb 5 pcs"},  // an unknown type: an item
        {"character", 99, 1, " "},     // no master row: no name
        {"item", 99, 4, " 4 pcs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CellController* cell = MakeCell(MakePresent(c.type, c.id, c.amount));
        // With a name and a unit that differ, the name leads the line for each type, coin
        // included. That coins read "100Coins" on the label therefore comes from name and unit
        // being the same word, not from the type. The call also works on a cell that has not been
        // shown yet.
        EXPECT_EQ(U(cell->GetDescription(S("<name>"), S("<unit>"))).find("<name>"), 0u);
        cell->VisibleTo(grid_.Get());
        Frame();
        EXPECT_EQ(U(cell->title->get_text()), c.title);
    }
    // Empties the log gathered during the loop without checking it, as the cases include an
    // unknown type and ids without a master row.
    TakeLoggerLines();
}

// Rows rebuilt together share one reading of the title's format: each line reads as the composite format writes
// it for a row built on its own, whatever the content (named by its unit, no amount, no name, a missing unit).
void ExpectTitlesInAPassAsAlone(const std::function<Present*(const char*, int, int)>& make) {
    struct Case {
        const char* type;
        int id, amount;
    };
    const Case cases[] = {{"common_gold", 0, 12345}, {"coin", 0, 100},     {"friend_point", 0, 12345},
                          {"ap", 0, 1200},           {"character", 7, 1},  {"item", 1, 2000},
                          {nullptr, 1, 5},           {"character", 99, 1}, {"item", 99, -4000}};
    // Names and units are handed in directly and crossed with each content, so pairs that the
    // master data would not give are covered too: equal words, empty texts and nulls. What matters
    // is not what such a line says but that both ways of building it agree.
    const char* const names[][2] = {{"Orb", " pcs"}, {"Coins", "Coins"}, {"", ""}, {nullptr, nullptr}, {" Gold", "g"}};
    for (const Case& c : cases) {
        for (const auto& [name, unit] : names) {
            SCOPED_TRACE(std::string(c.type != nullptr ? c.type : "(none)") + " / " +
                         (name != nullptr ? name : "null"));
            // A bare object without labels is enough here, because only Initialize and
            // GetDescription are called and the row is never shown.
            CellController* cell = managed::New<GameObject>(S("Row"))->AddComponent<CellController>();
            cell->Initialize(make(c.type, c.id, c.amount), nullptr);
            System::String* nameText = name != nullptr ? S(name) : nullptr;
            System::String* unitText = unit != nullptr ? S(unit) : nullptr;
            // Taken before a CellTextPass exists, so this is the reference line. Moving it inside
            // the braces below would compare the shared reading with itself.
            const std::string alone = U(cell->GetDescription(nameText, unitText));
            std::string together;
            {
                // The pass lasts until the closing brace, and rows built in that scope share its
                // reading of the format. The first call's result is dropped on purpose: the second
                // call is the one that finds the format already read.
                CellTextPass pass;
                cell->GetDescription(nameText, unitText);  // the pass's format read by an earlier row
                together = U(cell->GetDescription(nameText, unitText));
            }
            EXPECT_EQ(together, alone);
            MorvaEngine::Object::DestroyImmediate(cell->get_gameObject());
        }
    }
    // Rows one after another in one pass, alike and not (the same name and unit, or others, beside another content
    // or amount): each line as the row built alone.
    struct Row {
        const char* type;
        int id, amount;
        // Index into rowNames, the pair of name and unit handed to GetDescription for this row.
        int names;
    };
    // The order matters, since each row is meant to catch something carried over from the one
    // before. Neighbours are identical, differ only in amount (100, then 200), only in names, or
    // only in content: friend points and gold both have 12345, yet one must read 12345 and the
    // other 12,345.
    const Row rows[] = {{"coin", 0, 100, 0},          {"coin", 0, 100, 0},           {"coin", 0, 200, 0},
                        {"coin", 0, 200, 1},          {"friend_point", 0, 12345, 0}, {"common_gold", 0, 12345, 0},
                        {"common_gold", 0, 12345, 0}, {"character", 7, 1, 0},        {"character", 7, 2, 0},
                        {"item", 1, 2000, 0},         {"item", 1, 2000, 2},          {"item", 1, 2000, 0}};
    // The third pair has the same texts as the first but comes from its own calls, so rows with
    // index 2 give equal words without relying on the first pair's strings.
    System::String* const rowNames[][2] = {{S("Orb"), S(" pcs")}, {S("Coins"), S("Coins")}, {S("Orb"), S(" pcs")}};
    auto* cells = managed::New<managed::List<CellController*>>();
    std::vector<std::string> alone;
    for (const Row& r : rows) {
        CellController* cell = managed::New<GameObject>(S("Row"))->AddComponent<CellController>();
        cell->Initialize(make(r.type, r.id, r.amount), nullptr);
        // All the reference lines are collected before the pass below opens, in the same order as
        // cells and rows, so a single index serves all three.
        alone.push_back(U(cell->GetDescription(rowNames[r.names][0], rowNames[r.names][1])));
        cells->Add(cell);
    }
    {
        // One pass spans the whole loop, unlike the one above that covers a single cell, so
        // whatever it keeps has to stay right while content, amount and names change.
        CellTextPass pass;
        for (int32_t i = 0; i < cells->Count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(U((*cells)[i]->GetDescription(rowNames[rows[i].names][0], rowNames[rows[i].names][1])),
                      alone[size_t(i)]);
        }
    }
    for (int32_t i = 0; i < cells->Count(); ++i) MorvaEngine::Object::DestroyImmediate((*cells)[i]->get_gameObject());
}

TEST_F(PresentCellTest, TitlesOfRowsRebuiltTogetherReadAsTheRowsBuiltAlone) {
    // The helper is a free function and cannot reach the fixture, so the present factory is passed
    // in as a lambda that captures it.
    ExpectTitlesInAPassAsAlone([this](const char* type, int id, int amount) { return MakePresent(type, id, amount); });
}

TEST_F(PresentCellTest, TheTitleLinesAmountIsGroupedAsTheGroupedNumberFormatWritesIt) {
    // The values sit on both sides of each new separator (999 and 1000, 999999 and 1000000), at
    // zero, and at both ends of the 32-bit range. The lowest value is written as a subtraction
    // because 2147483648 does not fit an int, and it matters because its positive counterpart does
    // not fit either. As an example, -1234567 must read -1,234,567.
    for (int32_t amount : {0, 7, 999, 1000, 12345, 999999, 1000000, 2147483647, -1, -1000, -1234567,
                           static_cast<int32_t>(-2147483647 - 1)}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(U(CellController::GroupedAmount(amount)), U(managed::corlib::FormatString(u"{0:#,0}", amount)));
    }
}

TEST_F(PresentCellTest, TheTimeLineShowsTimeLeftInRedWithinFourDaysAndTheArrivalOtherwise) {
    const TimeSpan second = TimeSpan::FromSeconds(1);
    struct Case {
        const char* name;
        TimeSpan age, left;
        const char* text;
        bool red;
    };
    // The four-day limit is inclusive: exactly four days left is red, one second more shows the
    // arrival. Only the largest whole unit is written and the rest is cut off, so 3 hours 5
    // minutes reads "3 h" and 26 hours reads "1 days". An expired present stays on the time-left
    // side with a negative count.
    const Case cases[] = {
        {"exactly four days left", TimeSpan::FromDays(1), TimeSpan::FromDays(4), "Left: 4 days", true},
        {"four days and a second", TimeSpan::FromDays(2), TimeSpan::FromDays(4) + second, "2 days ago", false},
        {"30 minutes left", TimeSpan::FromDays(1), TimeSpan::FromMinutes(30), "Left: 30 min", true},
        {"3 hours left", TimeSpan::FromDays(1), TimeSpan::FromHours(3) + TimeSpan::FromMinutes(5), "Left: 3 h", true},
        {"expired 10 minutes ago", TimeSpan::FromDays(1), -TimeSpan::FromMinutes(10), "Left: -10 min", true},
        {"arrived 59 minutes ago", TimeSpan::FromMinutes(59), TimeSpan::FromDays(20), "59 min ago", false},
        {"arrived an hour ago", TimeSpan::FromHours(1), TimeSpan::FromDays(20), "1 h ago", false},
        {"arrived 26 hours ago", TimeSpan::FromHours(26), TimeSpan::FromDays(20), "1 days ago", false},
        // Stamped ahead of the device's clock: it read "-11 min ago".
        {"arrived 11 minutes ahead", -TimeSpan::FromMinutes(11), TimeSpan::FromDays(20), "0 min ago", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CellController* cell = Shown(MakePresent("coin", 0, 1, c.age, c.left));
        EXPECT_EQ(U(cell->expiration->get_text()), c.text);
        const MorvaEngine::Color color = cell->expiration->get_color();
        // Both sides are booleans, so the check works in both directions: a red row must be red
        // and an arrival row must not be. The shadow effect is tied to the same condition.
        EXPECT_EQ(color.g == 0.0f && color.b == 0.0f, c.red);
        EXPECT_EQ(cell->expiration->get_effectStyle() == UILabel::Effect::Shadow, c.red);
    }
}

// The same rows over the sample's own dictionary, in both languages.
class PresentCellSampleTextsTest : public PresentCellTest {
  protected:
    std::vector<SampleData::MasterTable> MasterTables() const override {
        // Starts from the small test tables and replaces only m_dictionary with the sample's
        // table. The item and character rows stay those of the rewards master, while the wording
        // comes from the sample.
        std::vector<SampleData::MasterTable> tables = rewardstest::RewardsMaster(kTexts), sample;
        std::string error;
        // A failed read is reported but does not end the set-up; a dictionary that finds no match
        // in the sample simply stays the test's own.
        EXPECT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, sample, error)) << error;
        for (SampleData::MasterTable& table : tables)
            for (const SampleData::MasterTable& own : sample)
                if (table.name == "m_dictionary" && own.name == table.name) table = own;
        return tables;
    }
    void TearDown() override {
        // The language is set through a static function and would outlast the fixture, so it is
        // moved off the language the test chose last before the base class tears down.
        Vantor::I18n::set_CurrentLanguage(-1);
        PresentCellTest::TearDown();
    }
};

// An arrival reads as a time ago and an expiry as a time left, whatever the unit: the days' text said "days left",
// so a present of two days before read "2 days left ago".
TEST_F(PresentCellSampleTextsTest, TheTimeLineReadsAsATimeAgoOrATimeLeftInBothLanguages) {
    struct Case {
        const char* name;
        TimeSpan age, left;
        const char* ja;
        const char* en;
    };
    // The two time-left rows carry an extra minute because units are cut to whole numbers: with
    // exactly 2 days, a second passing before the row reads the clock could leave 1 day. The
    // arrival rows need no such margin, since passing time only adds to their age.
    const Case cases[] = {
        {"arrived just now", TimeSpan(), TimeSpan::FromDays(20), "0分前", "0min ago"},
        {"arrived 5 hours ago", TimeSpan::FromHours(5), TimeSpan::FromDays(20), "5時間前", "5h ago"},
        {"arrived 2 days ago", TimeSpan::FromDays(2), TimeSpan::FromDays(20), "2日前", "2d ago"},
        {"2 days left", TimeSpan::FromDays(1), TimeSpan::FromDays(2) + TimeSpan::FromMinutes(1), "あと2日", "In 2d"},
        {"5 hours left", TimeSpan::FromDays(1), TimeSpan::FromHours(5) + TimeSpan::FromMinutes(1), "あと5時間",
         "In 5h"},
    };
    // Exact texts: a space left at a unit's end read "5 h  ago".
    for (const int language : {int(Vantor::I18n::LanguageCode::Ja), int(Vantor::I18n::LanguageCode::En)}) {
        // Set before the rows are made, because a row builds its texts when it is first shown.
        // Each case makes a new cell for each language for the same reason.
        Vantor::I18n::set_CurrentLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == 0 ? " (ja)" : " (en)"));
            CellController* cell = Shown(MakePresent("coin", 0, 1, c.age, c.left));
            EXPECT_EQ(U(cell->expiration->get_text()), language == 0 ? c.ja : c.en);
        }
    }
}

TEST_F(PresentCellSampleTextsTest, TitlesOfRowsRebuiltTogetherReadAsTheRowsBuiltAloneInBothLanguages) {
    for (const int language : {int(Vantor::I18n::LanguageCode::Ja), int(Vantor::I18n::LanguageCode::En)}) {
        SCOPED_TRACE(language);
        // Changed only between calls of the helper. Each pass opens and closes inside that helper,
        // so no shared format reading spans two languages.
        Vantor::I18n::set_CurrentLanguage(language);
        ExpectTitlesInAPassAsAlone(
            [this](const char* type, int id, int amount) { return MakePresent(type, id, amount); });
    }
}

// The other screens that put these units side by side read right too: the status view's last login puts the days
// straight before the hours ago ("2 d3 h ago"), the time boosts put the hours straight before the minutes.
TEST_F(PresentCellSampleTextsTest, UnitsJoinedByOtherScreensReadInBothLanguages) {
    // Fills one unit message with 2 and another with 30 and joins them with nothing in between.
    // Any space in the result therefore comes from the messages themselves, which is what the
    // exact texts check.
    const auto joined = [](const char* first, const char* firstName, const char* second, const char* secondName) {
        auto* one = managed::New<managed::Dictionary<System::String*, System::String*>>();
        one->set_Item(System::String::New(firstName), System::String::New("2"));
        auto* two = managed::New<managed::Dictionary<System::String*, System::String*>>();
        two->set_Item(System::String::New(secondName), System::String::New("30"));
        return U(System::String::Concat(Vantor::I18n::GetMessage(System::String::New(first), one),
                                        Vantor::I18n::GetMessage(System::String::New(second), two)));
    };
    struct Case {
        const char* name;
        std::string text;
        const char* ja;
        const char* en;
    };
    for (const int language : {int(Vantor::I18n::LanguageCode::Ja), int(Vantor::I18n::LanguageCode::En)}) {
        Vantor::I18n::set_CurrentLanguage(language);
        // Built inside the loop, after the language is set, because the text fields are computed
        // while the array is being filled. Outside the loop both rounds would compare texts of a
        // single language. The inputs are seconds: 2 * 86400 + 3 * 3600 is 2 days 3 hours, and the
        // extra 60 in the next case is a minute that must not show.
        const Case cases[] = {
            {"last login of 2 days 3 hours",
             U(Vantor::Menus::OtherMenuStatus::OtherMenuStatusView::FormatLastLoginDate(2 * 86400 + 3 * 3600)),
             "2日3時間前", "2d3h ago"},
            {"last login of 3 hours",
             U(Vantor::Menus::OtherMenuStatus::OtherMenuStatusView::FormatLastLoginDate(3 * 3600 + 60)), "3時間前",
             "3h ago"},
            {"a boost of 2 hours 30 minutes", joined("ui_hours", "hour", "ui_minutes", "minute"), "2時間30分",
             "2h30min"},
            {"a time of 5 hours ago", U(Vantor::Common::AppTime::GetBeforeTimeString(5 * 3600)), "5時間前", "5h ago"},
            {"a time of 59 minutes ago", U(Vantor::Common::AppTime::GetBeforeTimeString(59 * 60)), "59分前",
             "59min ago"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (language == 0 ? " (ja)" : " (en)"));
            EXPECT_EQ(c.text, language == 0 ? c.ja : c.en);
        }
    }
}

TEST_F(PresentCellTest, DatesThatDoNotReadShowNoTimeLineAndAreSaidOnce) {
    // The server's texts as they come: each date unreadable in turn, missing, or at the calendar's ends.
    struct Case {
        const char* name;
        const char* created;
        const char* expiration;
        // Compared as the beginning of the label, not the whole of it; an empty text matches
        // whatever the label holds. For an expiry in year 1 the number after "Left: " depends on
        // the day the test runs, so only the prefix can be fixed.
        const char* text;
    };
    const Case cases[] = {
        {"an unreadable expiry", "2015-06-30 10:00:00", "soon", ""},
        {"an unreadable arrival", "yesterday", "2099-07-30 10:00:00", ""},
        {"no expiry", "2015-06-30 10:00:00", nullptr, ""},
        {"an expiry at the calendar's start", "0001-01-01 00:00:00", "0001-01-01 00:00:00", "Left: "},
        {"an expiry at its end", "0001-01-01 00:00:00", "9999-12-31 23:59:59", ""},
    };
    // Clears earlier lines so that the count after the loop covers only these rows.
    TakeLoggerLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Present* present = MakePresent("coin", 0, 1);
        // Overwrites the valid dates from MakePresent with the raw texts, skipping Time, which
        // could only write well-formed dates.
        present->set_Created(S(c.created));
        present->set_Expiration(c.expiration != nullptr ? S(c.expiration) : nullptr);
        CellController* cell = nullptr;
        // An exception from showing the row is caught and reported as a failure of this case. The
        // assert that follows then stops the test before a null cell is used.
        EXPECT_EQ(managed::CatchManaged([&] { cell = Shown(present); }), nullptr);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(U(cell->expiration->get_text()).rfind(c.text, 0), 0u) << U(cell->expiration->get_text());
    }
    const auto warnings = TakeLoggerLines("Warn");
    // One warning for the whole loop, although "yesterday" does not read either. It must quote
    // "soon", the first unreadable text shown, so reordering the cases changes what is expected
    // here.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unreadable time in a present's dates: \"soon\""), std::string::npos) << warnings[0];
}

TEST_F(PresentCellTest, DescriptionsResolveNestedMessagesToAFixedDepth) {
    std::string deep = R"({"key":"leaf"})";
    // Wraps the leaf from the inside out, so after the loop ten nest messages surround it. The
    // braces are part of the parameter's name, as in the cases below where a nested message is
    // resolved.
    for (int i = 0; i < 10; ++i) deep = R"({"key":"nest","params":{"{inner}":)" + deep + "}}";
    struct Case {
        const char* name;
        const char* key;
        std::string params;
        std::string text;
    };
    // A braced parameter is resolved as a message only when its value is an object whose key is
    // text; the params of that object may be left out. Other objects are written out as their
    // JSON, and plain values as they are. Names without braces fill the same placeholders, so
    // "sender" and "{sender}" both reach {sender}.
    const Case cases[] = {
        {"no parameters", "present_desc", "{}", "A present"},
        {"a message and a number", "present_from", R"({"{sender}":{"key":"sender_name","params":{}},"count":3})",
         "From Sora: 3 pieces"},
        {"a nested message without params", "present_from", R"({"{sender}":{"key":"sender_name"},"count":"x"})",
         "From Sora: x pieces"},
        {"a braced value that is no object", "present_from", R"({"{sender}":"Ann","count":1})", "From Ann: 1 pieces"},
        {"an object without a key", "present_from", R"({"{sender}":{"name":"Ann"},"count":1})",
         R"(From {"name":"Ann"}: 1 pieces)"},
        {"a key that is no text", "present_from", R"({"{sender}":{"key":5},"count":1})", R"(From {"key":5}: 1 pieces)"},
        {"plain values", "present_from", R"({"sender":"Bo","count":2.5})", "From Bo: 2.5 pieces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U(CellController::TranslationDescriptonMessage(S(c.key), Params(c.params.c_str()))), c.text);
    }
    // Ten levels: eight are resolved below the top message, the ninth shows as its text.
    const std::string text =
        U(CellController::TranslationDescriptonMessage(S("nest"), Params((R"({"{inner}":)" + deep + "}").c_str())));
    // Nine opening brackets are one from the top message plus eight from the levels resolved below
    // it; then the ninth nested message appears as raw JSON.
    EXPECT_EQ(text.rfind(std::string(9, '<') + R"({"key":"nest")", 0), 0u) << text;
    // A resolved leaf would be followed directly by a closing bracket. In raw JSON the word is
    // followed by a quote, so this finds only a resolved one.
    EXPECT_EQ(text.find("leaf>"), std::string::npos);
}

TEST_F(PresentCellTest, ACellLeavesTheGridWhenHiddenAndIsDestroyedWhenRemoved) {
    CellController* cell = Shown(MakePresent("coin", 0, 1));
    cell->Invisible();
    EXPECT_FALSE(cell->get_gameObject()->get_activeSelf());
    EXPECT_EQ(cell->get_transform()->get_parent(), nullptr);
    cell->Invisible();  // already hidden: nothing
    // Shown once more, so that the removal below starts from a cell that is on the grid, and so
    // that a hidden cell is known to be able to return.
    cell->VisibleTo(grid_.Get());
    auto* cells = managed::New<CellController::CellList>();
    cells->Add(cell);
    cell->RemovedFrom(cells);
    // The list and the grid are both free of the cell as soon as RemovedFrom returns, before a
    // frame has run. Whether the cell itself is gone is checked only after the next frame.
    EXPECT_EQ(cells->get_Count(), 0);
    EXPECT_EQ(grid_->get_transform()->get_childCount(), 0);
    Frame();
    EXPECT_FALSE(managed::IsAlive(cell));
}

TEST_F(PresentCellTest, TheReceiveButtonSendsItsPresentAsASingleReceive) {
    auto* tabs = managed::New<PresentBoxCommand::TabTable>();
    auto* command = managed::New<PresentBoxCommand>(managed::New<PresentBoxViewModel>(), tabs);
    // Seeds the flag with true so that the false read later can only have been written by the
    // click. The default of true in that later read serves the same end: a missing value would
    // fail the test too.
    Vantor::Common::SceneManager::get_Instance()
        ->GetParameter(Vantor::Common::Scenes::ReceiveConfirmPopup)
        ->Set("isReceiveAll", true);
    // The cell is never shown; the button's handler needs only the present and the command.
    CellController* cell = MakeCell(MakePresent("coin", 0, 1));
    cell->command = command;
    // The failing answer is arranged before the click, so it is in place when the request arrives.
    Server().Fail("present/receive_bulk", 2109, "error_present_expired");
    cell->OnClickReceive();
    // The request does not have to be out when OnClickReceive returns, so the test runs on until
    // the server has counted it and only then reads its fields.
    Pump([&] { return Server().RequestCount("present/receive_bulk") == 1; });
    EXPECT_EQ(Server().Requests().back().Field("present_ids"), "77");
    EXPECT_FALSE(Vantor::Common::SceneManager::get_Instance()
                     ->GetParameter(Vantor::Common::Scenes::ReceiveConfirmPopup)
                     ->Get<bool>("isReceiveAll", true));
    // Waits for a popup after the failed answer, so the exchange has run its course before
    // TearDown starts.
    Pump([&] { return Popup().shown; });
}

}  // namespace
}  // namespace present_cell_tests
