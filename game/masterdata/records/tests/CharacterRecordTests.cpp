// Character rows: image and model paths from the resource ids, the maxima over the whole soul tree read
// anew at every call, the chart positions between the constants (and the cases the data can get wrong),
// the id and book loads, and the team-effect group names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Iteration.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace characterrecordtest {
namespace {
using gametest::U;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Cell = std::optional<std::string>;
using IntList = System::Collections::Generic::List<int32_t>;
// A NULL cell, as opposed to empty text; several cases below tell the two apart.
const Cell N = std::nullopt;

// The sample's tables by name, rows and all.
const std::map<std::string, MasterTable>& SampleTables() {
    // Read from disk once and shared by the tests that follow. The map is const, so a test that
    // needs other rows works on a copy.
    static const std::map<std::string, MasterTable> tables = [] {
        std::vector<MasterTable> read;
        std::string error;
        EXPECT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, read, error)) << error;
        std::map<std::string, MasterTable> byName;
        for (auto& table : read) byName[table.name] = table;
        return byName;
    }();
    return tables;
}

// m_character with these rows: each the sample's first character with some cells replaced.
MasterTable Characters(const std::vector<std::map<std::string, Cell>>& rows) {
    // A copy, which leaves the shared sample unchanged. A missing table makes at() throw, which
    // ends the test instead of running it on nothing.
    MasterTable table = SampleTables().at("m_character");
    // Copied before the rows are cleared, since a reference into them would dangle after that.
    const std::vector<Cell> sample = table.rows.at(0);
    table.rows.clear();
    for (const auto& cells : rows) {
        std::vector<Cell> row = sample;
        for (const auto& [column, value] : cells) {
            size_t i = 0;
            while (i < table.columns.size() && table.columns[i].name != column) ++i;
            // A misspelt column name fails the test here. Without this check the cell would be
            // skipped and the sample's value would quietly stay in the row.
            EXPECT_LT(i, table.columns.size()) << column;
            if (i < row.size()) row[i] = value;
        }
        table.rows.push_back(row);
    }
    return table;
}

// Columns are given as pairs of name and SQL type. Each row must have as many cells as there are
// columns, in the same order.
MasterTable Table(const char* name, std::vector<std::pair<const char*, const char*>> columns,
                  std::vector<std::vector<Cell>> rows) {
    MasterTable table{name, {}, std::move(rows)};
    for (const auto& [column, type] : columns) table.columns.push_back({column, type});
    return table;
}
MasterTable Constants(std::vector<std::vector<Cell>> rows) {
    return Table("m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, std::move(rows));
}
// pattern 7's board: type and parameter per row
MasterTable Board(std::vector<std::pair<Cell, int>> pieces) {
    // Piece i gets i + 1 as both its id and its node id, so the pieces are numbered from 1 in the
    // order given. An empty list still gives the table with its columns, so that queries on it
    // succeed.
    std::vector<std::vector<Cell>> rows;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // Only the type and the parameter vary. The type may be NULL, to show that such a piece
        // adds to no maximum.
        rows.push_back(
            {n, "7", n, "1", pieces[i].first, std::to_string(pieces[i].second), N, "hp", "0", "0", "0", "0", "0"});
    }
    return Table("m_soul_piece",
                 {{"id", "INTEGER"},
                  {"pattern_id", "INTEGER"},
                  {"node_id", "INTEGER"},
                  {"level", "INTEGER"},
                  {"type", "TEXT"},
                  {"parameter", "INTEGER"},
                  {"unlock_character_level", "INTEGER"},
                  {"consume_piece_type", "TEXT"},
                  {"small_piece", "INTEGER"},
                  {"middle_piece", "INTEGER"},
                  {"large_piece", "INTEGER"},
                  {"consume_coin", "INTEGER"},
                  {"is_link_skill", "INTEGER"}},
                 std::move(rows));
}

// Joins the ids in list order, so the expected text fixes the order as well as the members.
std::string Ids(MCharacter::CharacterList* list) {
    std::string text;
    for (int32_t i = 0; i < list->Count(); ++i) text += (i ? "," : "") + std::to_string(list->get_Item(i)->get_Id());
    return text;
}
IntList* Ints(std::initializer_list<int32_t> values) {
    auto* list = managed::New<IntList>();
    for (int32_t v : values) list->Add(v);
    return list;
}

class CharacterRecordTest : public masterdatatest::MasterGameWorldTest {};

TEST_F(CharacterRecordTest, PathsFollowTheResourceIds) {
    // One row's two resource ids and the paths they must give. The flag says that the 3D id is too
    // short to give any path, which the record reports in the log.
    struct Case {
        Cell resource2d;
        Cell resource3d;
        const char* stand;
        const char* model;
        const char* controller;
        bool logged;
    };
    // The 3D id is split at underscores and needs at least three parts. The first part names the
    // folder and the first two, joined again, name the controller: "A_B_C_D" gives folder A, model
    // A_B_C_D and controller A_B. In "_B_" the parts are empty, "B" and empty, so the folder is
    // empty and the controller is "_B".
    const Case cases[] = {
        {"10001", "ch1_base_00", "Characters/10001/stand", "Default/Models/Characters/ch1/ch1_base_00",
         "Default/Models/Characters/ch1/ch1_base", false},
        {N, "A_B_C_D", "Characters//stand", "Default/Models/Characters/A/A_B_C_D", "Default/Models/Characters/A/A_B",
         false},
        // Empty parts count as parts.
        {"x", "A__C", "Characters/x/stand", "Default/Models/Characters/A/A__C", "Default/Models/Characters/A/A_",
         false},
        {"x", "_B_", "Characters/x/stand", "Default/Models/Characters//_B_", "Default/Models/Characters//_B", false},
        {"x", "A_B", "Characters/x/stand", "", "", true},
        {"x", "", "Characters/x/stand", "", "", true},
        {"x", N, "Characters/x/stand", "", "", true},
    };
    std::vector<std::map<std::string, Cell>> rows;
    for (size_t i = 0; i < std::size(cases); ++i)
        rows.push_back({{"id", std::to_string(i + 1)},
                        {"resource_2d_id", cases[i].resource2d},
                        {"resource_3d_id", cases[i].resource3d},
                        {"rarity", std::to_string(i + 1)}});
    WriteMasterDatabase({Characters(rows)});
    // Empties the log, so that the lines taken in the loop come from the getters under test.
    TakeLoggerLines();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string id3d = c.resource3d.value_or("");
        SCOPED_TRACE(id3d);
        MCharacter* character = MCharacter::LoadFromPK(int32_t(i + 1));
        ASSERT_NE(character, nullptr);
        // A NULL 2D id is used as empty text, which leaves a double slash: "Characters//stand".
        EXPECT_EQ(U(character->get_Resource2dPath()), c.stand);
        const std::string folder = std::string("Characters/") + c.resource2d.value_or("") + "/";
        EXPECT_EQ(U(character->get_ResourceGacha2dPath()), folder + "stand_gacha");
        EXPECT_EQ(U(character->get_ThumbImagePath()), folder + "thumb");
        // The frame follows the rarity, which the rows above set to the same number as the id: the
        // third row gives "ch_frame_bg3".
        EXPECT_EQ(U(character->GetThumbnailBgSpriteName()), "ch_frame_bg" + std::to_string(i + 1));
        EXPECT_EQ(U(character->get_MdlPath()), c.model);
        EXPECT_EQ(U(character->GetCharacterAnimatorControllerPath()), c.controller);
        const std::string line = "Debug Vantor.Model.Orvels.MCharacter: incorrect resource_3d_id : " + id3d +
                                 " m_character id : " + std::to_string(i + 1);
        // The model path and the controller path each check the id for themselves, so a short id
        // is reported twice. The 2D paths log nothing.
        const std::vector<std::string> expected =
            c.logged ? std::vector<std::string>{line, line} : std::vector<std::string>();
        EXPECT_EQ(TakeLoggerLines(), expected);
    }
    EXPECT_EQ(MCharacter::LoadFromPK(99), nullptr);
    EXPECT_NE(MCharacter::LoadFromPK(1), MCharacter::LoadFromPK(1)) << "nothing is kept between loads";
}

TEST_F(CharacterRecordTest, ImagesAndTheModelLoadFromTheirPathsThroughTheLocalizedLoad) {
    WriteMasterDatabase({Characters({{{"id", "1"}, {"resource_2d_id", "R"}, {"resource_3d_id", "ch1_base_00"}},
                                     {{"id", "2"}, {"resource_2d_id", "Q"}, {"resource_3d_id", "A_B"}}})});
    auto* stand = managed::New<MorvaEngine::Texture2D>(2, 2);
    auto* gacha = managed::New<MorvaEngine::Texture2D>(2, 2);
    auto* thumb = managed::New<MorvaEngine::Texture2D>(2, 2);
    // The record's own path is "Characters/R/stand"; the image load puts "Default/Textures/"
    // before it. The model path below already starts at "Default/".
    ServeResource("Default/Textures/Characters/R/stand", stand);
    ServeResource("Default/Textures/Characters/R/stand_gacha", gacha);
    ServeResource("Default/Textures/Characters/R/thumb", thumb);
    auto* model = managed::New<MorvaEngine::GameObject>(gametest::S("ch1_base_00"));
    model->SetActive(false);
    ServeResource("Default/Models/Characters/ch1/ch1_base_00", model);

    MCharacter* character = MCharacter::LoadFromPK(1);
    ASSERT_NE(character, nullptr);
    // Images come back as the served objects themselves, so they can be compared by pointer. The
    // model cannot, being a copy.
    EXPECT_EQ(character->Get2dImage(), stand);
    EXPECT_EQ(character->GetGacha2DImage(), gacha);
    EXPECT_EQ(character->GetThumbnailImage(), thumb);
    MorvaEngine::GameObject* loaded = character->Get3dModelPrefab();
    ASSERT_NE(loaded, nullptr);  // a spawned copy of the model, already under the resource root
    // rfind with position 0 returns 0 exactly when the name starts with this text, so a suffix on
    // the spawned copy's name is accepted.
    EXPECT_EQ(U(loaded->get_name()).rfind("ch1_base_00", 0), 0u);

    // Nothing served for the other character, and its short 3D id asks for the empty model path.
    MCharacter* other = MCharacter::LoadFromPK(2);
    ASSERT_NE(other, nullptr);
    // An image that is not there gives null without an exception, and so does a model whose path
    // is empty.
    EXPECT_EQ(other->Get2dImage(), nullptr);
    EXPECT_EQ(other->Get3dModelPrefab(), nullptr);
}

TEST_F(CharacterRecordTest, MaximaAddEveryPieceOfTheirTypeAtEachRead) {
    // The second maxima are the base of each sum. The first maximum and the initial value of hp
    // are set to 9999, so that a sum which used either would be far off.
    const std::map<std::string, Cell> stats = {{"m_soul_piece_pattern_id", "7"}, {"second_max_hp", "3000"},
                                               {"second_max_atk", "800"},        {"second_max_def", "600"},
                                               {"second_max_sp", "300"},         {"second_max_crt", "200"},
                                               {"first_max_hp", "9999"},         {"init_hp", "9999"}};
    // Pattern 8 has no pieces on the board, so this character's maxima are its second maxima
    // alone.
    auto without = stats;
    without["id"] = "2";
    without["m_soul_piece_pattern_id"] = "8";
    auto with = stats;
    with["id"] = "1";
    WriteMasterDatabase({Characters({with, without}), Board({{"hp", 10},
                                                             {"hp", 20},
                                                             {"HP", 1000},
                                                             {N, 500},
                                                             {"max_level", 5},
                                                             {"link_slot", 1},
                                                             {"atk", 15},
                                                             {"sp", 7},
                                                             {"crt", 3},
                                                             {"def", -4}})});
    MCharacter* character = MCharacter::LoadFromPK(1);
    // 3000 + 10 + 20. The "HP" piece of 1000 and the piece of 500 without a type stay out.
    EXPECT_EQ(character->get_MaxHp(), 3030) << "exact type words only; first maxima and base values take no part";
    EXPECT_EQ(character->get_MaxAtk(), 815);
    // 600 - 4: a negative parameter lowers the maximum.
    EXPECT_EQ(character->get_MaxDef(), 596);
    EXPECT_EQ(character->get_MaxSp(), 307);
    EXPECT_EQ(character->get_MaxCrt(), 203);
    // Two reads return the same object: the character keeps its sequence of pieces, though not the
    // rows it reads.
    EXPECT_EQ(character->get_SoulTreePieces(), character->get_SoulTreePieces());
    EXPECT_EQ(MCharacter::LoadFromPK(2)->get_MaxHp(), 3000) << "a board without hp pieces";

    // The kept board is read again at every call.
    WriteMasterDatabase({Characters({with}), Board({{"hp", 100}})});
    EXPECT_EQ(character->get_MaxHp(), 3100);
    // The new board has no atk piece, so the 15 from the old one must be gone: 800, not 815.
    EXPECT_EQ(character->get_MaxAtk(), 800);
}

// Counts the queries reported to the observer. It stands outside the test because CountQuery is a
// plain function and cannot capture a local.
int64_t s_queries = 0;
void CountQuery(std::string_view) { ++s_queries; }

TEST_F(CharacterRecordTest, ManyCharactersOfOneBoardReadItOnceWhileTheFileStaysTheSame) {
    std::vector<std::map<std::string, Cell>> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({{"id", std::to_string(i)}, {"m_soul_piece_pattern_id", "7"}, {"second_max_hp", "3000"}});
    WriteMasterDatabase({Characters(rows), Board({{"hp", 30}, {"hp", 20}, {"atk", 5}})});
    // A file written well before: its identity then tells a rewrite apart (the file clock is coarse).
    const std::string path = Files() + "/_master.db";
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(10));
    auto* characters = managed::New<System::Collections::Generic::List<MCharacter*>>();
    // The characters are collected before the observer is set, so the query that loads them is not
    // part of the count.
    managed::ForEach<MCharacter*>(MCharacter::LoadAll(System::String::Empty())->GetEnumerator(),
                                  [characters](MCharacter* row) { characters->Add(row); });
    Sqlite::SetQueryObserver(&CountQuery);
    s_queries = 0;
    int32_t exact = 0;
    // Forty characters with five maxima each make 200 reads of the same board, for which one query
    // is expected.
    for (int32_t i = 0; i < characters->Count(); ++i) {
        MCharacter* character = (*characters)[i];
        // 3000 + 30 + 20. A board shared between characters must still give each of them the full
        // sum.
        exact += character->get_MaxHp() == 3050 ? 1 : 0;
        character->get_MaxAtk();
        character->get_MaxDef();
        character->get_MaxSp();
        character->get_MaxCrt();
    }
    EXPECT_EQ(s_queries, 1) << "the board once, not once a character and maximum";
    EXPECT_EQ(exact, 40);
    // The file rewritten (and settled again): the next read sees the new board.
    WriteMasterDatabase({Characters(rows), Board({{"hp", 100}})});
    // Moved back by 20 seconds where the first file was moved by 10. With equal shifts, two files
    // written within one tick of the clock could carry the same time, and the rewrite might go
    // unnoticed.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(20));
    EXPECT_EQ((*characters)[0]->get_MaxHp(), 3100);
    // The observer is set on the class, not on this fixture, so it would go on counting in later
    // tests if it stayed.
    Sqlite::SetQueryObserver(nullptr);
}

TEST_F(CharacterRecordTest, ChartsPlaceTheMaximumBetweenItsConstants) {
    WriteMasterDatabase({Characters({{{"id", "1"},
                                      {"m_soul_piece_pattern_id", "7"},
                                      {"second_max_hp", "3000"},
                                      {"second_max_atk", "815"},
                                      {"second_max_def", "600"},
                                      {"second_max_sp", "300"},
                                      {"second_max_crt", "200"}}}),
                         Board({{"hp", 30}}),
                         Constants({{"character.chart_min_hp", "1000", N},
                                    {"character.chart_max_hp", "2000", N},
                                    {"character.chart_min_atk", "815", N},
                                    {"character.chart_max_atk", "1815", N},
                                    {"character.chart_min_def", "0.1", N},
                                    {"character.chart_max_def", "3000.7", N},
                                    {"character.chart_min_crt", "100", N},
                                    {"character.chart_max_crt", "100", N},
                                    {"character.chart_max_sp", "600", N}})});
    MCharacter* character = MCharacter::LoadFromPK(1);
    // The chart is (maximum - lower) / (upper - lower). The atk maximum is 815 without any piece,
    // equal to its lower constant, so the result is 0.
    EXPECT_EQ(character->get_ChartAtk(), 0.0f) << "at the lower constant";
    // The maximum is 3000 + 30, so (3030 - 1000) / (2000 - 1000) = 2.03.
    EXPECT_EQ(character->get_ChartHP(), 2.03f) << "above the upper one, not clamped";
    const float low = 0.1f;
    const float high = 3000.7f;
    // Neither 0.1 nor 3000.7 is exact in binary, so the expected value is worked out in float like
    // the chart itself. A calculation in double, rounded at the end, could differ in the last bit.
    EXPECT_EQ(character->get_ChartDef(), (600.0f - low) / (high - low)) << "single precision throughout";
    // Clears the log, so that the single error counted below belongs to the crt chart.
    TakeLoggerLines();
    // Both constants are 100, so the range is zero and the division must not run. The chart gives
    // 0 and logs one error.
    EXPECT_EQ(character->get_ChartCrt(), 0.0f) << "equal constants";
    EXPECT_EQ(TakeLoggerLines("Error").size(), 1u);
    // A missing constant places nothing either, said once: the screens that show the chart expect a number.
    float sp = -1.0f;
    // Thrown gives empty text when nothing was thrown. The start value of -1 shows that the 0
    // below was really returned.
    EXPECT_EQ(Thrown([&] { sp = character->get_ChartSp(); }), "");
    EXPECT_EQ(sp, 0.0f);
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    // Only the lower sp constant is missing; the upper one is there, so one warning is due, with
    // the absent value shown as "null".
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("in the master constant character.chart_min_sp: \"null\"; the chart shows 0"),
              std::string::npos)
        << warnings[0];
}

TEST_F(CharacterRecordTest, UnreadableChartConstantsPlaceNothingAndAreSaidOnce) {
    // Either bound unreadable: the chart shows 0, as for an empty range, reported once per constant.
    const std::vector<std::pair<Cell, Cell>> bounds = {{"low", "2000"}, {N, "2000"}, {"1000", ""}, {"1000", "2 000"}};
    // Empties the log once, before the loop and not inside it, because the warnings are counted
    // over all four pairs together.
    TakeLoggerLines();
    for (const auto& [low, high] : bounds) {
        SCOPED_TRACE(low.value_or("NULL") + " / " + high.value_or("NULL"));
        WriteMasterDatabase({Characters({{{"id", "1"}}}), Board({}),
                             Constants({{"character.chart_min_hp", low, N}, {"character.chart_max_hp", high, N}})});
        Vantor::Model::Orvels::BaseMasterData::ClearCache();  // the constants are read again
        // Set to -1 in each round, so that a chart left unassigned cannot pass for 0.
        float chart = -1.0f;
        EXPECT_EQ(Thrown([&] { chart = MCharacter::LoadFromPK(1)->get_ChartHP(); }), "");
        EXPECT_EQ(chart, 0.0f);
    }
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    // Four failing pairs but two warnings: the first two pairs fail on the lower constant and the
    // last two on the upper one, and only the first failure of each is logged. Clearing the record
    // caches between rounds does not make a constant be reported again.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("in the master constant character.chart_min_hp: \"low\"; the chart shows 0"),
              std::string::npos)
        << warnings[0];
    // The upper constant's first failure is the empty text of the third pair. "2 000" in the
    // fourth cannot be read as a number either, but adds no line.
    EXPECT_NE(warnings[1].find("in the master constant character.chart_max_hp: \"\""), std::string::npos)
        << warnings[1];
}

TEST_F(CharacterRecordTest, IdAndBookLoads) {
    // id, rarity, book order
    const std::vector<std::vector<Cell>> rows = {{"0", "5", "1"}, {"1", "3", "2"}, {"2", "5", "9"}, {"3", "3", "1"},
                                                 {"4", "5", N},   {"5", "4", "3"}, {"12", "1", N}};
    std::vector<std::map<std::string, Cell>> characters;
    for (const auto& r : rows) characters.push_back({{"id", r[0]}, {"rarity", r[1]}, {"book_order", r[2]}});
    WriteMasterDatabase({Characters(characters)});
    // Highest rarity first, then the book order within a rarity: 2 (rarity 5), 5 (rarity 4), then
    // 3 and 1 (both rarity 3, orders 1 and 2). Characters 4 and 12 have no book order and stay
    // out, and so does id 0, although it has one.
    EXPECT_EQ(Ids(MCharacter::LoadAllBookList()), "2,5,3,1");
    // The repeated 3 gives one record and the unknown 99 none.
    EXPECT_EQ(Ids(MCharacter::LoadByIds(Ints({3, 12, 3, 99}))), "3,12");
    EXPECT_EQ(Ids(MCharacter::LoadByIds(Ints({12, 3}))), "3,12") << "in the database's order";
    EXPECT_EQ(Ids(MCharacter::LoadByIds(Ints({}))), "");
    WriteMasterDatabase({Characters({})});
    // A table without rows gives an empty list; Ids would fail on null.
    EXPECT_EQ(Ids(MCharacter::LoadAllBookList()), "");
}

TEST_F(CharacterRecordTest, TeamEffectGroupsKeepEmptyPieces) {
    // NULL and empty text both mean no groups. In any other text each "&" separates two names,
    // even empty ones, so "a&b&" ends with an empty name and "&&" gives three.
    const std::pair<Cell, std::vector<std::string>> cases[] = {
        {N, {}}, {"", {}}, {"a", {"a"}}, {"a&b&", {"a", "b", ""}}, {"&&", {"", "", ""}}};
    std::vector<std::map<std::string, Cell>> rows;
    for (size_t i = 0; i < std::size(cases); ++i)
        rows.push_back({{"id", std::to_string(i + 1)}, {"m_team_effect_condition_groups", cases[i].first}});
    WriteMasterDatabase({Characters(rows)});
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* groups = MCharacter::LoadFromPK(int32_t(i + 1))->GetTeamEffectConditionGroups();
        std::vector<std::string> names;
        for (int32_t g = 0; g < groups->Count(); ++g) names.push_back(U(groups->get_Item(g)));
        EXPECT_EQ(names, cases[i].second) << cases[i].first.value_or("<null>");
    }
}

TEST_F(CharacterRecordTest, TheSampleCharactersReadWithTheirBoardAndCharts) {
    const auto& sample = SampleTables();
    // The real sample tables, unchanged, so this test checks that the data and the code agree,
    // where the tests above check single rules on made-up rows.
    WriteMasterDatabase({sample.at("m_character"), sample.at("m_soul_piece"), sample.at("m_constant")});
    auto* party = MCharacter::LoadByIds(Ints({10001, 10002, 10003}));
    ASSERT_EQ(party->Count(), 3);
    for (int32_t i = 0; i < party->Count(); ++i) {
        MCharacter* character = party->get_Item(i);
        SCOPED_TRACE(character->get_Id());
        EXPECT_NE(U(character->get_MdlPath()), "");
        // Strictly greater, so each of the three characters must find hp pieces on its board; with
        // no match the two figures would be equal.
        EXPECT_GT(character->get_MaxHp(), character->get_SecondMaxHp());
        for (float chart : {character->get_ChartHP(), character->get_ChartAtk(), character->get_ChartDef(),
                            character->get_ChartCrt(), character->get_ChartSp()}) {
            // The bounds are strict because 0 is also what a chart shows for a missing or
            // unreadable constant. A value inside the range shows that both constants were read
            // and that they enclose the maximum.
            EXPECT_GT(chart, 0.0f);
            EXPECT_LT(chart, 1.0f);
        }
    }
    EXPECT_GE(MCharacter::LoadAllBookList()->Count(), 3);
    // An empty log adds that no 3D id was too short and that no chart constant was missing or
    // equal to its partner.
    EXPECT_TRUE(TakeLoggerLines().empty());
}

}  // namespace
}  // namespace characterrecordtest
