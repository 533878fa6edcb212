// Stage-mission sentences: each kind's message key and the parameters it fills (times split and truncated,
// integers re-written, item and character names looked up, a stored count kept as written), unknown kinds
// empty, and a name the data cannot give left empty with one error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/tests/MasterDataWorld.h"

namespace stagemissiontest {
namespace {
using gametest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Cell = std::optional<std::string>;
const Cell N = std::nullopt;

MasterTable Table(const char* name, const std::vector<std::string>& columns, std::vector<std::vector<Cell>> rows) {
    MasterTable table{name, {}, std::move(rows)};
    for (const std::string& column : columns) table.columns.push_back({column, column == "id" ? "INTEGER" : "TEXT"});
    return table;
}

// Every sentence shows its placeholders, so the text tells which parameters were filled.
MasterTable Dictionary() {
    auto row = [](const char* key, const char* text) {
        return std::vector<Cell>{key, N, text, N, text, N, N, N, N, N, N, N};
    };
    return Table(
        "m_dictionary",
        {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "builtin_tsv",
         "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja", "memo_max_characters_en",
         "memo_max_rows_en"},
        {row("stage_mission_quest_clear", "clear"), row("stage_mission_clear_within_time", "{minute}:{second}"),
         row("stage_mission_item_acquire", "get {param1}"), row("stage_mission_combo_max", "x{param1}"),
         row("stage_mission_character_count_within", "<={count}"),
         row("stage_mission_specified_character_1", "with {name_1}"),
         row("stage_mission_specified_character_2", "with {name_1}+{name_2}"), row("item_potion", "Potion"),
         row("name_ren", "Ren"), row("name_mio", "Mio")});
}

MasterTable Items() {
    return Table("m_item",
                 {"id", "name", "resource_2d_id", "description", "effect_id", "effect_quantity", "sell_price"},
                 {{"7", "item_potion", N, N, N, N, "0"}});
}

// The character table of every column the record reads; only id, name and identity are filled.
MasterTable Characters() {
    std::string select = MCharacter::SELECT_STMT;
    select = select.substr(7, select.find(" FROM ") - 7);
    std::vector<std::string> columns;
    for (size_t start = 0; start <= select.size();) {
        const size_t end = std::min(select.find(", ", start), select.size());
        columns.push_back(select.substr(start, end - start));
        start = end + 2;
    }
    auto row = [&columns](const char* id, const char* name, const char* identity) {
        std::vector<Cell> cells(columns.size(), N);
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == "id") cells[i] = id;
            if (columns[i] == "name") cells[i] = name;
            if (columns[i] == "chara_identity_id") cells[i] = identity;
        }
        return cells;
    };
    return Table(
        "m_character", columns,
        {row("1", "name_ren", "chara_ren"), row("2", "name_mio", "chara_mio"), row("3", "name_x", "CHARA_REN")});
}

MStageMission* Mission(const char* type, Cell parameter1) {
    return managed::New<MStageMission>(1, type ? System::String::New(type) : nullptr,
                                       parameter1 ? System::String::New(*parameter1) : nullptr, nullptr, nullptr,
                                       nullptr, 0, 0);
}

class StageMissionRecordTest : public MasterDataTest {};

TEST_F(StageMissionRecordTest, EachKindFillsItsSentence) {
    WriteMasterDatabase({Dictionary(), Items(), Characters(),
                         Table("m_stage_mission",
                               {"id", "mission_type", "parameter1", "parameter2", "parameter3", "reward_content_type",
                                "reward_content_id", "amount"},
                               {{"5", "combo_max", "12", N, N, "gem", "0", "5"}})});
    struct Case {
        const char* type;
        Cell parameter1;
        const char* text;
    };
    const Case cases[] = {
        {"quest_clear", N, "clear"},
        {"clear_within_time", "59", "0:59"},
        {"clear_within_time", "60", "1:0"},
        {"clear_within_time", "3599", "59:59"},
        {"clear_within_time", "-61", "-1:-1"},  // truncated toward zero
        {"item_acquire", "7", "get Potion"},
        {"combo_max", "007", "x7"},
        {"character_count_within", "03", "<=03"},
        {"specified_character", "chara_mio", "with Mio"},
        {"specified_character", "chara_ren&chara_mio", "with Ren+Mio"},
        {"QUEST_CLEAR", N, ""},
        {"unknown", "1", ""},
        {nullptr, "1", ""},
    };
    auto check = [&cases](const char* file) {
        for (const Case& c : cases)
            EXPECT_EQ(U(Mission(c.type, c.parameter1)->GetStageMissionText()), c.text)
                << file << " " << (c.type ? c.type : "(null)");
    };
    check("a file written just now");
    // A settled file's lookups are kept: the same sentences when read and when kept.
    timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, FilePath("_master.db").c_str(), times, 0), 0);
    check("a settled file");
    check("a settled file, kept");
    EXPECT_TRUE(TakeLogLines().empty());

    MStageMission* stored = MStageMission::LoadFromPK(5);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(U(stored->GetStageMissionText()), "x12");
    EXPECT_EQ(U(stored->ToString()),
              "MStageMission(Id=5,MissionType=combo_max,Parameter1=12,Parameter2=,Parameter3=,RewardContentType=gem,"
              "RewardContentId=0,Amount=5,)");

    // Where an integer is read, a text that is none (or one past 32 bits, or none at all) leaves the sentence
    // out with one error naming the mission: the screens that show it never fail on the row.
    for (const char* type : {"clear_within_time", "item_acquire", "combo_max"}) {
        for (const Cell& parameter : {Cell("x1"), Cell("2147483648"), Cell(""), N}) {
            SCOPED_TRACE(std::string(type) + " " + parameter.value_or("(null)"));
            EXPECT_EQ(Thrown([type, parameter] { EXPECT_EQ(U(Mission(type, parameter)->GetStageMissionText()), ""); }),
                      "");
            const auto lines = TakeLogLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("parameter is no number: MStageMission(Id=1"), std::string::npos) << lines[0];
        }
    }
}

TEST_F(StageMissionRecordTest, ANameTheDataCannotGiveIsEmptyWithOneError) {
    WriteMasterDatabase({Dictionary(), Items(), Characters()});
    TakeLogLines();
    EXPECT_EQ(U(Mission("item_acquire", "99")->GetStageMissionText()), "get ");
    EXPECT_EQ(TakeLogLines().size(), 1u);
    // Identities match exactly: a piece in capitals names the third row only if written so.
    EXPECT_EQ(U(Mission("specified_character", "chara_ren&Chara_Mio")->GetStageMissionText()), "with Ren+");
    const auto lines = TakeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("MStageMission(Id=1"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace stagemissiontest
