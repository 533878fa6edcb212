// The master tables as the generator reads them (nulls, escapes, types, refused tables naming their line), the
// master database the client deciphers and opens, and the quest blocks' markers and barricades the tables place.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

TEST(MasterTables, RowsReadWithTheirNullsEscapesAndTypes) {
    MasterTable table;
    std::string error;
    ASSERT_TRUE(ParseMasterTable("m_item",
                                 "# items\nid:INTEGER\tname:TEXT\trate:REAL\n"
                                 "1\tA\\tB\\\\C\\nD\t0.5\n2\t\\N\t-3\n\n3\t\t1e2\r\n",
                                 table, error))
        << error;
    ASSERT_EQ(table.columns.size(), 3u);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(*table.rows[0][1], "A\tB\\C\nD");
    EXPECT_FALSE(table.rows[1][1].has_value());
    EXPECT_EQ(*table.rows[2][1], "");
    EXPECT_EQ(*table.rows[2][2], "1e2");
}

TEST(MasterTables, TheStoreSellsTheAppleProductRowsInYen) {
    MasterTable products;
    std::string error;
    ASSERT_TRUE(ParseMasterTable("m_apple_product",
                                 "id:INTEGER\tproduct_id:TEXT\tname:TEXT\tdescription:TEXT\tprice:INTEGER\n"
                                 "1\tgold.120\t120 gold\tA pile\t120\n2\t\\N\tnone\t\t240\n3\tgold.x\tbad\t\t-1\n"
                                 "4\tgold.980\t980 gold\t\\N\t980\n",
                                 products, error))
        << error;
    const std::vector<ios::StoreProduct> catalogue = StoreCatalogueOf({MasterTable{"m_other", {}, {}}, products});
    ASSERT_EQ(catalogue.size(), 2u);  // rows without an id or a price the store can take are not sold
    EXPECT_EQ(catalogue[0].productIdentifier, "gold.120");
    EXPECT_EQ(catalogue[0].localizedTitle, "120 gold");
    EXPECT_EQ(catalogue[0].price, "120");
    EXPECT_EQ(catalogue[0].priceLocale, "ja_JP");
    EXPECT_EQ(catalogue[1].localizedDescription, "");
    EXPECT_TRUE(StoreCatalogueOf({}).empty());
}

TEST(MasterTables, BadTablesAreRefusedNamingTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"m_x", "", "no column line"},
        {"m x", "id:INTEGER\n", "plain identifier"},
        {"m_x", "id\n", "name:INTEGER"},
        {"m_x", "id:BLOB\n", "name:INTEGER"},
        {"m_x", "id:INTEGER\tid:TEXT\n", "appears twice"},
        {"m_x", "id:INTEGER\tname:TEXT\n1\n", "m_x.tsv:2: 1 cells for 2 columns"},
        {"m_x", "id:INTEGER\n\n1x\n", "m_x.tsv:3: \"1x\" is not an integer"},
        {"m_x", "id:INTEGER\trate:REAL\n1\t\n", "is not a number"},
        {"m_x", "id:INTEGER\tname:TEXT\n1\ta\\qb\n", "bad escape"},
        {"m_x", "id:INTEGER\tname:TEXT\n1\ttrailing\\\n", "bad escape"},
    };
    for (const Case& c : cases) {
        MasterTable table;
        std::string error;
        EXPECT_FALSE(ParseMasterTable(c.name, c.text, table, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The quest preparation names a boost by its row's name, one of the keys it knows (anything else reads as the
// attack's name): each boost of another kind is named by one of them, so the three boosts do not all read "攻撃".
TEST(MasterTables, TheBoostsAreNamedByTheKeysThePreparationKnows) {
    namespace fs = std::filesystem;
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::ifstream in(fs::path(MORVA_GAME_DESCRIPTIONS_DIR) /
                         "../../../game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.cpp",
                     std::ios::binary);
    const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> known;
    const std::regex compared(R"re(key == "([a-z_]+)")re");
    for (std::sregex_iterator it(code.begin(), code.end(), compared), end; it != end; ++it) known.insert((*it)[1]);
    ASSERT_GE(known.size(), 3u) << "the preparation's names were not found";
    size_t checked = 0;
    for (const MasterTable& table : tables) {
        if (table.name != "m_immediately_content_shop") continue;
        size_t name = table.columns.size(), type = table.columns.size();
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == "name") name = c;
            if (table.columns[c].name == "content_type") type = c;
        }
        ASSERT_LT(name, table.columns.size());
        ASSERT_LT(type, table.columns.size());
        for (const auto& row : table.rows) {
            const std::string kind = row[type].value_or("");
            if (kind == "atk_up" || kind == "exp_up") continue;  // the attack's is the default; exp_up is timed
            EXPECT_TRUE(known.count(row[name].value_or(""))) << kind << ": " << row[name].value_or("");
            ++checked;
        }
    }
    EXPECT_GE(checked, 3u);
}

// Each boost item of the preparations reads as a name and a figure: the dictionary holds every text the preparation
// names a boost by (the league points' boost was named by a key the dictionary lacked and showed no name), and the
// league points' rate, in percent, shows as a multiple of at least one (50 showed "×0").
TEST(MasterTables, TheBoostItemsShowANameAndAFigure) {
    namespace fs = std::filesystem;
    std::ifstream in(fs::path(MORVA_GAME_DESCRIPTIONS_DIR) /
                         "../../../game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.cpp",
                     std::ios::binary);
    const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> messages;
    const std::regex named(R"re(message = "([a-z_]+)")re");
    for (std::sregex_iterator it(code.begin(), code.end(), named), end; it != end; ++it) messages.insert((*it)[1]);
    ASSERT_GE(messages.size(), 4u) << "the preparation's names were not found";
    for (const char* language : {"content_ja", "content_en"}) {
        const std::map<std::string, std::string> texts = DictionaryTexts(language);
        for (const std::string& key : messages) {
            const auto found = texts.find(key);
            EXPECT_TRUE(found != texts.end() && !found->second.empty()) << language << ": " << key;
        }
    }
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    size_t rates = 0;
    for (const MasterTable& table : tables) {
        if (table.name != "m_immediately_content_shop") continue;
        size_t type = table.columns.size(), parameter = table.columns.size();
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == "content_type") type = c;
            if (table.columns[c].name == "content_parameter") parameter = c;
        }
        ASSERT_LT(type, table.columns.size());
        ASSERT_LT(parameter, table.columns.size());
        for (const auto& row : table.rows) {
            if (row[type].value_or("") != "team_battle_point_up") continue;
            EXPECT_GE(std::stoi(row[parameter].value_or("0")) / 100, 1) << row[parameter].value_or("");
            ++rates;
        }
    }
    EXPECT_GE(rates, 1u);
}

TEST(MasterDatabase, DecipheredWithTheKeyItIsTheDatabaseOfTheTables) {
    MasterTable table{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"weight", "INTEGER"}}, {}};
    table.rows.push_back({std::string("a.b"), std::string("x'y"), std::string("7")});
    table.rows.push_back({std::string("c"), std::nullopt, std::string("-2")});
    std::vector<uint8_t> plain, enciphered, deciphered;
    std::string error;
    ASSERT_TRUE(BuildMasterDatabase({table}, plain, error)) << error;
    const std::string key = SampleMasterDatabaseKey("test");
    ASSERT_EQ(key.size(), 32u);
    ASSERT_TRUE(EncipherBlocks256(plain, key, enciphered));
    EXPECT_EQ(enciphered.size(), plain.size());
    EXPECT_NE(enciphered, plain);
    EXPECT_EQ(Md5Hex(enciphered).size(), 32u);
    ASSERT_TRUE(DecipherBlocks256(enciphered, key, deciphered));
    ASSERT_EQ(deciphered, plain);

    sqlite3* db = OpenInMemory(deciphered);
    ASSERT_NE(db, nullptr);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, value, weight FROM m_constant ORDER BY id", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "x'y");
    EXPECT_EQ(sqlite3_column_int(statement, 2), 7);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(statement, 1), SQLITE_NULL);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close(db);

    // The same tables, the same bytes; a wrong key or a partial block is refused.
    std::vector<uint8_t> again;
    ASSERT_TRUE(BuildMasterDatabase({table}, again, error));
    EXPECT_EQ(again, plain);
    EXPECT_FALSE(EncipherBlocks256(plain, key.substr(0, 31), enciphered));
    EXPECT_FALSE(EncipherBlocks256(std::vector<uint8_t>(33), key, enciphered));
}

// The mission row's badge, which says a reward waits, carries its mark: it had been a blank red square.
TEST(GameDescriptions, TheMissionRowsBadgeCarriesItsMark) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* row = set.Find(set.prefabs, "MissionItem");
    ASSERT_NE(row, nullptr);
    const rapidjson::Value* badge = nullptr;
    ForEachObject(row->Root(), "", [&](const rapidjson::Value& object, const std::string&) {
        if (object.HasMember("name") && std::string(object["name"].GetString()) == "NewBadge") badge = &object;
        return true;
    });
    ASSERT_NE(badge, nullptr);
    std::string mark;
    if (badge->HasMember("children"))
        for (const rapidjson::Value& child : (*badge)["children"].GetArray())
            for (const rapidjson::Value& c : child["components"].GetArray())
                if (c.HasMember("script") && std::string(c["script"].GetString()) == "UILabel" &&
                    c["fields"].HasMember("mText"))
                    mark += c["fields"]["mText"].GetString();
    EXPECT_FALSE(mark.empty()) << "the badge's plate has nothing on it";
}

// A block's end marker, where the auto play walks once the block is cleared, lies 20 units behind the block's last
// event (facing its angle); the pathfinder only answers for a destination within 5 units of the sample maps'
// 60 x 40 ground, so each marker lies there (beyond the edge is fine; farther, the party stood still).
TEST(MasterTables, TheBlocksEndMarkersLieWhereThePartyCanWalkTo) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    int markers = 0;
    for (const MasterTable& table : tables) {
        if (table.name != "m_quest_block_event") continue;
        for (const auto& row : table.rows) {
            std::string last;
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const std::string& column = table.columns[c].name;
                if (column.size() > 9 && column.compare(column.size() - 9, 9, "_location") == 0 && row[c].has_value() &&
                    !row[c]->empty())
                    last = *row[c];
            }
            if (last.empty()) continue;  // a boss block
            SCOPED_TRACE(*row[0] + " " + last);
            const size_t a = last.find('&'), b = last.find('&', a + 1);
            ASSERT_NE(b, std::string::npos);
            const float x = std::stof(last.substr(0, a)) / 100, z = std::stof(last.substr(a + 1, b - a - 1)) / 100;
            const float angle = std::stof(last.substr(b + 1)) * 3.14159265f / 180;
            const float mx = x - std::sin(angle) * 20, mz = z - std::cos(angle) * 20;
            EXPECT_LE(std::fabs(mx), 30.0f + 5.0f);
            EXPECT_LE(std::fabs(mz), 20.0f + 5.0f);
            ++markers;
        }
    }
    EXPECT_GE(markers, 1);
}

// A barricade is a wall of its own fixed size (2 deep, 15 long, starting at its place and reaching 2 along its
// local x) that the navigation mesh does not know: walkers path straight through it. So each barricade stands clear
// of the block's start, spawn areas, boxes and bosses, and lies against the 60 x 40 ground's edge, where nobody can
// be caught behind it. (Block 1002's wall across its spawn circle kept an enemy on its far side: the automatic player
// stood 2.8 from it, out of its reach, for good. A destroyable wall stands until the block's last enemy dies: block
// 1011's, across the field's lower half, held a character knocked behind it against its side while the enemies it
// walked to stood beyond, and a continued quest never ended.)
TEST(MasterTables, TheBarricadesLeaveNoOneCaughtBehindThem) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    const MasterTable *blocks = nullptr, *barricades = nullptr;
    for (const MasterTable& t : tables) {
        if (t.name == "m_quest_block") blocks = &t;
        if (t.name == "m_quest_block_barricade") barricades = &t;
    }
    ASSERT_TRUE(blocks && barricades);
    auto column = [](const MasterTable& t, const std::string& name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        return t.columns.size();
    };
    auto text = [](const std::vector<std::optional<std::string>>& row, size_t c) {
        return c < row.size() && row[c].has_value() ? *row[c] : std::string();
    };
    // "x&z" or "x&z&angle" in hundredths (angle in degrees).
    auto point = [](const std::string& s, float& x, float& z, float& angle) {
        const size_t a = s.find('&');
        if (s.empty() || a == std::string::npos) return false;
        const size_t b = s.find('&', a + 1);
        x = std::stof(s.substr(0, a)) / 100;
        z = std::stof(s.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1)) / 100;
        angle = b == std::string::npos ? 0 : std::stof(s.substr(b + 1));
        return true;
    };
    for (const char* name :
         {"start_point", "spawn_point1_location", "spawn_point1_formation_range", "box_point1_location"})
        ASSERT_LT(column(*blocks, name), blocks->columns.size()) << name;
    constexpr float kHalfWidth = 30, kHalfDepth = 20, kCharacterWidth = 0.6f, kClearance = 1.0f;
    int checked = 0;
    for (const auto& wall : barricades->rows) {
        const auto* block = [&]() -> const std::vector<std::optional<std::string>>* {
            for (const auto& r : blocks->rows)
                if (r[0] == wall[0]) return &r;
            return nullptr;
        }();
        for (int n = 1; n <= 3; ++n) {
            const std::string prefix = "barricade" + std::to_string(n);
            float px = 0, pz = 0, degrees = 0;
            if (!point(text(wall, column(*barricades, prefix + "_location")), px, pz, degrees)) continue;
            ASSERT_NE(block, nullptr) << "barricades of a block that does not exist: " << *wall[0];
            const bool lasts = text(wall, column(*barricades, prefix + "_is_destroyable")) != "1";
            SCOPED_TRACE("block " + *wall[0] + " " + prefix);
            // The wall's frame: its local x and z on the ground (a turn of the y axis by its angle).
            const float turn = degrees * 3.14159265f / 180;
            const float ux = std::cos(turn), uz = -std::sin(turn), vx = std::sin(turn), vz = std::cos(turn);
            const float cx = px + ux, cz = pz + uz;  // the box's centre, (1, 1, 0) in the wall's space
            auto distance = [&](float x, float z) {
                const float lx = (x - cx) * ux + (z - cz) * uz, lz = (x - cx) * vx + (z - cz) * vz;
                const float dx = std::max(std::fabs(lx) - 1.0f, 0.0f), dz = std::max(std::fabs(lz) - 7.5f, 0.0f);
                return std::hypot(dx, dz);
            };
            // Start, spawn areas (their formation's range around them), bosses and boxes.
            std::vector<std::pair<std::string, float>> places{{"start_point", 0.0f}};
            for (int k = 1; k <= 6; ++k) {
                const std::string spawn = "spawn_point" + std::to_string(k);
                const std::string range = text(*block, column(*blocks, spawn + "_formation_range"));
                places.emplace_back(spawn + "_location", range.empty() ? 0.0f : std::stof(range) / 100);
            }
            for (const char* other : {"boss_location1", "boss_location2", "box_point1_location", "box_point2_location",
                                      "box_point3_location"})
                places.emplace_back(other, 0.0f);
            for (const auto& [name, radius] : places) {
                float x = 0, z = 0, unused = 0;
                if (!point(text(*block, column(*blocks, name)), x, z, unused)) continue;
                EXPECT_GT(distance(x, z), radius + kClearance) << name << " at " << x << " " << z;
            }
            {
                float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
                for (float a : {-1.0f, 1.0f})
                    for (float b : {-7.5f, 7.5f}) {
                        const float x = cx + ux * a + vx * b, z = cz + uz * a + vz * b;
                        minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z),
                        maxZ = std::max(maxZ, z);
                    }
                // Its long side along an edge: a wall across the ground, touching it with an end, still divides it.
                const float gap = maxX - minX > maxZ - minZ ? std::min(minZ + kHalfDepth, kHalfDepth - maxZ)
                                                            : std::min(minX + kHalfWidth, kHalfWidth - maxX);
                EXPECT_LT(gap, kCharacterWidth)
                    << (lasts ? "a lasting" : "a destroyable") << " wall stands " << gap << " from the ground's edge";
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 1);
}

}  // namespace
