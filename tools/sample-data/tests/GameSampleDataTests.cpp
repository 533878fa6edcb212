// The game sample's readers and packers: master tables read with their errors, the master database as the
// client reads it (deciphered with the deployment's key, opened by SQLite), serialized fields set by name,
// a prefab whose script is named by class and resolves when loaded, atlases and fonts packed without
// overlap, the whole sample as the server and the player find it, the engine sample's described levels and
// the touch scripts that stand in for fingers.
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
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;

// A deciphered master database opened in memory (the connection owns its copy); null when SQLite refuses it.
sqlite3* OpenInMemory(const std::vector<uint8_t>& plain) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(plain.size()));
    if (copy == nullptr && !plain.empty()) {
        sqlite3_close(db);
        return nullptr;
    }
    if (!plain.empty()) std::memcpy(copy, plain.data(), plain.size());
    if (sqlite3_deserialize(db, "main", copy, sqlite3_int64(plain.size()), sqlite3_int64(plain.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::string TempFolder(const char* tag) {
    std::string pattern = std::string("/tmp/morva-") + tag + "-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

Description JsonDescription(const std::string& name, const std::string& text) {
    Description d;
    d.name = name;
    d.path = name + ".json";
    d.document = std::make_unique<rapidjson::Document>();
    d.document->Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.c_str());
    EXPECT_FALSE(d.document->HasParseError()) << text;
    return d;
}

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

// The client's road: decipher with the key's 32 characters, then SQLite reads it.
// Every theater the sample plays has rows, and each row's window text is a dictionary key: the theaters other
// master rows name (any "theater_id" column: the quest stages', the shop's, the lose comments') and those the home page
// plays by number (the first encouragement, its tutorial steps to the gacha, the team edit and the quest, the
// tutorial's end).
TEST(MasterTables, TheTheatersTheSamplePlaysHaveRowsWithDictionaryTexts) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    const MasterTable* theaters = nullptr;
    const MasterTable* dictionary = nullptr;
    std::map<int, std::string> wanted{
        {9012, "home page"}, {9200, "home page"}, {9300, "home page"}, {9400, "home page"}, {9410, "home page"}};
    for (const MasterTable& table : tables) {
        if (table.name == "m_character_theater") theaters = &table;
        if (table.name == "m_dictionary") dictionary = &table;
        if (table.name == "m_character_theater") continue;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const std::string& name = table.columns[c].name;
            if (name.find("theater_id") == std::string::npos) continue;
            for (const auto& row : table.rows)
                if (row[c].has_value() && !row[c]->empty() && *row[c] != "0")
                    wanted.emplace(std::stoi(*row[c]), table.name + "." + name);
        }
    }
    ASSERT_NE(theaters, nullptr);
    ASSERT_NE(dictionary, nullptr);
    auto column = [](const MasterTable& table, const char* name) {
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == name) return c;
        ADD_FAILURE() << "no column " << name << " in " << table.name;
        return size_t(0);
    };
    std::set<std::string> keys;
    for (const auto& row : dictionary->rows) keys.insert(row[column(*dictionary, "dictkey")].value_or(""));
    const size_t theaterId = column(*theaters, "theater_id"), text = column(*theaters, "window_text");
    std::map<int, int> rowsOf;
    for (const auto& row : theaters->rows) {
        const int id = std::stoi(row[theaterId].value_or("0"));
        ++rowsOf[id];
        const std::string key = row[text].value_or("");
        EXPECT_TRUE(key.empty() || keys.count(key) != 0) << "theater " << id << " shows an unknown text " << key;
    }
    EXPECT_GT(wanted.size(), 6u);  // the quest stages' and the shop's theaters among them
    for (const auto& [id, by] : wanted) EXPECT_GT(rowsOf[id], 0) << "theater " << id << " (" << by << ") has no rows";
}

// The mission screen's rows, sixty as the large account's list wants: 29 free missions (one unlocking an
// achievement), 15 daily, 14 weekly and two event ones running past today, each title and description a
// dictionary text, as are the screen's own texts.
TEST(MasterTables, TheMissionRowsAndTheirTextsAreThere) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::map<std::string, const MasterTable*> byName;
    for (const MasterTable& table : tables) byName[table.name] = &table;
    ASSERT_TRUE(byName.count("m_mission_free") && byName.count("m_mission_period") && byName.count("m_dictionary"));
    auto cell = [](const MasterTable& table, const std::vector<std::optional<std::string>>& row, const char* name) {
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == name) return row[c].value_or("");
        ADD_FAILURE() << "no column " << name << " in " << table.name;
        return std::string();
    };
    const MasterTable& dictionary = *byName["m_dictionary"];
    std::set<std::string> keys;
    for (const auto& row : dictionary.rows) keys.insert(cell(dictionary, row, "dictkey"));
    for (const char* key :
         {"ui_mission_progress", "ui_mission_clear", "ui_receivable_period_day", "ui_receivable_period_hour",
          "ui_receivable_period_minute", "ui_present_not_receive_title", "ui_reward_not_receive_description"})
        EXPECT_TRUE(keys.count(key)) << key;
    const MasterTable& free = *byName["m_mission_free"];
    int achievements = 0;
    for (const auto& row : free.rows) {
        achievements += !cell(free, row, "achievement_id").empty();
        EXPECT_TRUE(keys.count(cell(free, row, "title")) && keys.count(cell(free, row, "description")))
            << "free " << cell(free, row, "id");
    }
    EXPECT_EQ(free.rows.size(), 29u);
    EXPECT_EQ(achievements, 1);
    const MasterTable& period = *byName["m_mission_period"];
    // The sample server runs on the real clock: the event is still on today.
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
    std::map<std::string, int> perKind;
    for (const auto& row : period.rows) {
        ++perKind[cell(period, row, "period")];
        EXPECT_TRUE(keys.count(cell(period, row, "title")) && keys.count(cell(period, row, "description")))
            << "period " << cell(period, row, "id");
        if (cell(period, row, "period") == "event") {
            EXPECT_GT(cell(period, row, "end_date"), std::string(today));
        }
    }
    EXPECT_EQ(perKind, (std::map<std::string, int>{{"daily", 15}, {"weekly", 14}, {"event", 2}}));
}

// A key the dictionary lacks shows as an empty text (a blank tab, title or row), with nothing logged. Every key the
// game asks for by its literal name, and every localized label of the layouts, has a text in the sample's dictionary
// or among the built-in texts that join it.
TEST(MasterTables, EveryKeyTheGameAsksForHasADictionaryText) {
    namespace fs = std::filesystem;
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::set<std::string> keys;
    for (const MasterTable& table : tables)
        if (table.name == "m_dictionary")
            for (const auto& row : table.rows) keys.insert(row[0].value_or(""));
    const fs::path descriptions = MORVA_GAME_DESCRIPTIONS_DIR;
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const auto& entry : fs::directory_iterator(descriptions / "resources/Default/I18n")) {
        std::istringstream lines(read(entry.path()));
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line.rfind("//", 0) != 0) keys.insert(line.substr(0, line.find('\t')));
    }
    ASSERT_GT(keys.size(), 500u);
    // Each asking place, with the first file that asks for it.
    std::map<std::string, std::string> asked;
    auto scan = [&](const fs::path& root, const std::regex& form, const char* extension) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || path.extension() != extension ||
                path.string().find("/tests/") != std::string::npos)
                continue;
            const std::string text = read(path);
            for (std::sregex_iterator it(text.begin(), text.end(), form), end; it != end; ++it)
                asked.emplace((*it)[1].str(), fs::relative(path, root).string());
        }
    };
    scan(descriptions / "../../../game",
         std::regex(R"re(GetMessage(?:Local)?\(\s*(?:MORVA_LITERAL\(\s*)?"([a-z0-9_]+)")re"), ".cpp");
    scan(descriptions, std::regex(R"re(LabelLocalization"\s*,\s*"fields"\s*:\s*\{\s*"key"\s*:\s*"([^"]+)")re"),
         ".json");
    EXPECT_GT(asked.size(), 300u);
    // Master cells the game looks up as keys: a boss's name titles its gauge and the stage select's defeat line (a
    // plain name there showed an empty gauge title).
    const struct {
        const char* table;
        const char* column;
    } keyColumns[] = {{"m_boss", "name"}, {"m_item", "name"}};
    for (const auto& c : keyColumns)
        for (const MasterTable& table : tables) {
            if (table.name != c.table) continue;
            size_t column = table.columns.size();
            for (size_t i = 0; i < table.columns.size(); ++i)
                if (table.columns[i].name == c.column) column = i;
            ASSERT_LT(column, table.columns.size()) << c.table << "." << c.column;
            ASSERT_FALSE(table.rows.empty()) << c.table;
            for (const auto& row : table.rows)
                asked.emplace(row[column].value_or(""), std::string(c.table) + "." + c.column);
        }
    for (const auto& [key, where] : asked) EXPECT_TRUE(keys.count(key)) << key << " (" << where << ")";
}

// The lettering in capitals a screen shows as it is laid out ("START", "BOSS BATTLE", "LEVEL UP": the battles'
// cut-ins and the result's stamps) reads in the device's language: each such label carries its localization, or a
// Japanese device shows it in English beside the Japanese screens. Debug panels, which only development builds
// show, are left out.
TEST(MasterTables, CapitalLetteringFollowsTheDevicesLanguage) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const std::regex lettering(R"re([A-Z][A-Z !]*[A-Z!])re");
    std::vector<std::string> english;
    int checked = 0;
    std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& v,
                                                                                const std::string& path) {
        if (v.IsArray()) {
            for (const auto& item : v.GetArray()) walk(item, path);
            return;
        }
        if (!v.IsObject()) return;
        const std::string here =
            v.HasMember("name") && v["name"].IsString() ? path + "/" + v["name"].GetString() : path;
        if (here.find("Debug") != std::string::npos) return;
        if (v.HasMember("components") && v["components"].IsArray()) {
            std::string text;
            bool localized = false;
            for (const auto& c : v["components"].GetArray()) {
                if (!c.IsObject() || !c.HasMember("script") || !c["script"].IsString()) continue;
                const std::string script = c["script"].GetString();
                if (script == "Vantor.Common.UI.LabelLocalization") localized = true;
                if (script == "UILabel" && c.HasMember("fields") && c["fields"].HasMember("mText") &&
                    c["fields"]["mText"].IsString())
                    text = c["fields"]["mText"].GetString();
            }
            const auto letters =
                std::count_if(text.begin(), text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
            if (letters >= 4 && std::regex_match(text, lettering)) {
                ++checked;
                if (!localized) english.push_back(here + " \"" + text + "\"");
            }
        }
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
            if (it->value.IsArray() || it->value.IsObject()) walk(it->value, here);
    };
    for (const auto* kind : {&set.prefabs, &set.levels})
        for (const Description& d : *kind) walk(d.Root(), d.path);
    EXPECT_GT(checked, 10);
    for (const std::string& label : english) ADD_FAILURE() << label << " stays English on a Japanese device";
}

std::map<std::string, std::string> DictionaryTexts(const char* content);

// Every text a label shows as it is laid out, and every text the game's code writes into a label as it stands,
// reads in the device's language: a label whose text holds an English word carries its localization (a key with
// its Japanese and English texts), or a Japanese device shows it in English beside the Japanese screens. A word is a
// run of two or more Latin letters; units and abbreviations ("Lv", "EXP", "HP", "AP", "ID", "pt", "MAX") and the
// capitalised words the Japanese texts themselves use ("OK", "NEW", "SNS", the services' names) are not words to
// translate, nor is a label's colour code ("[FFFFFF]").
// A label the code always fills is laid out empty. Debug panels, which only development builds show, and the UI
// toolkit's showcase, a sample of the toolkit's own and no screen of the game, are left out.
TEST(MasterTables, EveryLabelsTextFollowsTheDevicesLanguage) {
    namespace fs = std::filesystem;
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const std::regex latinWord(R"re([A-Za-z]{2,})re");
    const std::regex colourCode(R"re(\[[0-9A-Fa-f]{6}\]|\[-\])re");
    auto wordsOf = [&](const std::string& text) {
        const std::string plain = std::regex_replace(text, colourCode, " ");
        std::vector<std::string> words;
        for (std::sregex_iterator it(plain.begin(), plain.end(), latinWord), end; it != end; ++it)
            words.push_back(it->str());
        return words;
    };
    // The words of the Japanese texts: the master dictionary's and the built-in dictionaries' second column.
    std::set<std::string> japaneseWords;
    std::map<std::string, std::pair<std::string, std::string>> texts;  // key: Japanese, English
    for (const auto& [key, text] : DictionaryTexts("content_ja")) texts[key].first = text;
    for (const auto& [key, text] : DictionaryTexts("content_en")) texts[key].second = text;
    for (const TextDescription& resource : set.resources) {
        if (resource.name.rfind("Default/I18n/", 0) != 0) continue;
        std::istringstream lines(resource.text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line.rfind("//", 0) == 0) continue;
            std::vector<std::string> fields;
            std::istringstream cells(line);
            for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
            if (fields.size() >= 3 && !texts.count(fields[0])) texts[fields[0]] = {fields[1], fields[2]};
        }
    }
    // Their names and abbreviations, capitalised: the lower-case words of markup ("[red]") and addresses are none.
    for (const auto& [key, both] : texts)
        for (const std::string& word : wordsOf(both.first))
            if (word[0] >= 'A' && word[0] <= 'Z') japaneseWords.insert(word);
    ASSERT_TRUE(japaneseWords.count("NEW") && japaneseWords.count("OK")) << "the Japanese texts were not read";
    // The units and abbreviations a Japanese screen writes in Latin letters.
    for (const char* unit : {"Lv", "EXP", "HP", "SP", "AP", "ID", "pt", "No", "MAX"}) japaneseWords.insert(unit);
    auto english = [&](const std::string& text) {
        for (const std::string& word : wordsOf(text))
            if (!japaneseWords.count(word)) return word;
        return std::string();
    };

    std::vector<std::string> found;
    std::set<std::string> keys;
    int labels = 0;
    std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& v,
                                                                                const std::string& path) {
        if (v.IsArray()) {
            for (const auto& item : v.GetArray()) walk(item, path);
            return;
        }
        if (!v.IsObject()) return;
        const std::string here =
            v.HasMember("name") && v["name"].IsString() ? path + "/" + v["name"].GetString() : path;
        if (here.find("Debug") != std::string::npos) return;
        if (v.HasMember("components") && v["components"].IsArray()) {
            std::string text, key;
            bool label = false;
            for (const auto& c : v["components"].GetArray()) {
                if (!c.IsObject() || !c.HasMember("script") || !c["script"].IsString()) continue;
                const std::string script = c["script"].GetString();
                const bool fields = c.HasMember("fields") && c["fields"].IsObject();
                if (script == "Vantor.Common.UI.LabelLocalization" && fields && c["fields"].HasMember("key") &&
                    c["fields"]["key"].IsString())
                    key = c["fields"]["key"].GetString();
                if (script == "UILabel") {
                    label = true;
                    if (fields && c["fields"].HasMember("mText") && c["fields"]["mText"].IsString())
                        text = c["fields"]["mText"].GetString();
                }
            }
            if (label) ++labels;
            if (!key.empty()) keys.insert(key);
            if (const std::string word = english(text); label && key.empty() && !word.empty())
                found.push_back(here + " \"" + text + "\" (\"" + word + "\")");
        }
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it)
            if (it->value.IsArray() || it->value.IsObject()) walk(it->value, here);
    };
    for (const auto* kind : {&set.prefabs, &set.levels})
        for (const Description& d : *kind)
            if (d.name != "ui-showcase") walk(d.Root(), d.path);
    EXPECT_GT(labels, 500);

    // A text the code writes as it stands, not through the dictionary.
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // A label's setter ("set_text", or a screen's helper that writes one) given a literal among its arguments: each
    // call's statement, up to its semicolon.
    const std::regex literal(R"re((?:MORVA_LITERAL|String::New(?:Utf16)?)\(\s*(?:std::string\()?"([^"]*)")re");
    // The developers' tools (their namespace is a debug menu's) only development builds show.
    const std::regex debugCode(R"re(namespace [A-Za-z:]*Debug)re");
    const std::regex keyShaped(R"re([a-z0-9_.\-]*_[a-z0-9_.\-]*)re");
    const fs::path game = fs::path(MORVA_GAME_DESCRIPTIONS_DIR) / "../../../game";
    int writes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const fs::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h") ||
            path.string().find("/tests/") != std::string::npos || path.string().find("Debug") != std::string::npos)
            continue;
        const std::string code = read(path);
        if (std::regex_search(code, debugCode)) continue;
        for (const char* setter : {"set_text(", "SetText(", "SetLabel(", "SetLabelText(", "set_Text("}) {
            for (size_t at = code.find(setter); at != std::string::npos; at = code.find(setter, at + 1)) {
                if (at > 0 && (std::isalnum(static_cast<unsigned char>(code[at - 1])) || code[at - 1] == '_')) continue;
                const std::string call = code.substr(at, code.find(';', at) - at);
                for (std::sregex_iterator it(call.begin(), call.end(), literal), end; it != end; ++it) {
                    ++writes;
                    // A dictionary key or a sprite's name the call looks up ("ui_book_complete", "_locked").
                    if (std::regex_match((*it)[1].str(), keyShaped)) continue;
                    if (const std::string word = english((*it)[1].str()); !word.empty())
                        found.push_back(fs::relative(path, game).string() + " writes \"" + (*it)[1].str() + "\"");
                }
            }
        }
    }
    EXPECT_GT(writes, 20);
    for (const std::string& label : found) ADD_FAILURE() << label << " stays English on a Japanese device";

    // Both languages are served: each key the labels carry has a Japanese and an English text.
    for (const std::string& key : keys) {
        const auto it = texts.find(key);
        EXPECT_TRUE(it != texts.end() && !it->second.first.empty() && !it->second.second.empty())
            << key << " lacks a text in one of the languages";
    }
}

// The sample dictionary's texts of one language column ("content_ja", "content_en") by their keys.
std::map<std::string, std::string> DictionaryTexts(const char* content) {
    std::vector<MasterTable> tables;
    std::string error;
    EXPECT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::map<std::string, std::string> texts;
    for (const MasterTable& table : tables) {
        if (table.name != "m_dictionary") continue;
        size_t key = table.columns.size(), text = table.columns.size();
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == "dictkey") key = c;
            if (table.columns[c].name == content) text = c;
        }
        EXPECT_LT(key, table.columns.size());
        EXPECT_LT(text, table.columns.size()) << content;
        if (key == table.columns.size() || text == table.columns.size()) break;
        for (const auto& row : table.rows) texts[row[key].value_or("")] = row[text].value_or("");
    }
    EXPECT_FALSE(texts.empty()) << "no dictionary";
    return texts;
}

// The account-linking rows name every service they can show, and the friend screen's popup after a successful link
// says so (its text once read as the link's failure).
TEST(MasterTables, TheAccountLinkingTextsAreThere) {
    std::map<std::string, std::string> japanese = DictionaryTexts("content_ja");
    for (const char* key :
         {"common_game_center", "common_google_play_game_services", "common_facebook", "common_vilkor_id"})
        EXPECT_FALSE(japanese[key].empty()) << key;
    ASSERT_TRUE(japanese.count("friend_link_facebook_message"));
    EXPECT_EQ(japanese["friend_link_facebook_message"].find("失敗"), std::string::npos);
}

// Every link skill a growth board can give reads on the screens that show it: its name, the most it can give (the
// board and the book's detail) and what it gives now (the link tab's rows and a character's detail, whose line
// below the name stays empty for a key the dictionary lacks).
TEST(MasterTables, EveryLinkSkillHasItsNameAndBothLines) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::set<std::string> types;
    for (const MasterTable& table : tables) {
        if (table.name != "m_soul_piece") continue;
        size_t type = table.columns.size(), link = table.columns.size();
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == "type") type = c;
            if (table.columns[c].name == "is_link_skill") link = c;
        }
        ASSERT_LT(type, table.columns.size());
        ASSERT_LT(link, table.columns.size());
        for (const auto& row : table.rows)
            if (row[link].value_or("0") == "1") types.insert(row[type].value_or(""));
    }
    ASSERT_FALSE(types.empty()) << "no link skill in the boards";
    for (const char* language : {"content_ja", "content_en"}) {
        std::map<std::string, std::string> texts = DictionaryTexts(language);
        for (const std::string& type : types)
            for (const char* suffix : {"", "_locked", "_unlocked_detail"})
                EXPECT_FALSE(texts["soullink_" + type + suffix].empty()) << language << ": soullink_" << type << suffix;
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

// The tutorial battles' prompts have texts: a prompt whose text is missing is not shown at all, and the second
// tutorial quest, which locks the pad and the attacks until the character change its prompt asks for, would stay
// locked for good.
TEST(MasterTables, TheTutorialBattlesPromptsHaveTexts) {
    std::map<std::string, std::string> japanese = DictionaryTexts("content_ja");
    std::map<std::string, std::string> english = DictionaryTexts("content_en");
    for (const char* prompt :
         {"tutorial_quest_1_1_start", "tutorial_quest_1_1_stage_start", "tutorial_quest_1_1_player_has_been_found",
          "tutorial_quest_1_1_hurry_up", "tutorial_quest_1_1_first_enemy_killed", "tutorial_quest_1_1_warning_boss",
          "tutorial_quest_1_1_press_heavy_attack", "tutorial_quest_1_1_almost_done", "tutorial_quest_1_1_boss_killed",
          "tutorial_quest_1_2_character_change", "tutorial_quest_1_2_after_character_change",
          "tutorial_quest_1_2_first_block_clear", "tutorial_quest_1_2_warning_boss",
          "tutorial_quest_1_2_have_skill_attack", "tutorial_quest_1_2_press_ex_attack",
          "tutorial_quest_1_2_no_ex_character", "tutorial_quest_1_2_boss_killed"}) {
        EXPECT_FALSE(japanese[prompt].empty()) << prompt;
        EXPECT_FALSE(english[prompt].empty()) << prompt;
    }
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

// The whole game sample as the generator writes it, written once for the tests that read it (a writing takes
// seconds, and no test changes what it holds) and removed when the program ends; empty options when it
// could not be written (WrittenGameSampleError says why).
struct WrittenSample {
    GameSampleOptions options;
    std::string error;
};

const WrittenSample& TheWrittenSample() {
    static const WrittenSample sample = [] {
        WrittenSample written;
        const std::string folder = TempFolder("game-sample");
        written.options.descriptions = MORVA_GAME_DESCRIPTIONS_DIR;
        written.options.bundle = folder + "/bundle";
        written.options.server = folder + "/server";
        if (!WriteGameSample(written.options, written.error)) {
            std::filesystem::remove_all(folder);
            written.options = GameSampleOptions();
        }
        return written;
    }();
    // Registered once the sample is written, so it runs before the sample's own destruction.
    [[maybe_unused]] static const bool removed = [] {
        std::atexit([] {
            const std::string& bundle = TheWrittenSample().options.bundle;
            std::error_code ignored;
            if (!bundle.empty()) std::filesystem::remove_all(std::filesystem::path(bundle).parent_path(), ignored);
        });
        return true;
    }();
    return sample;
}

const GameSampleOptions& WrittenGameSample() { return TheWrittenSample().options; }
const std::string& WrittenGameSampleError() { return TheWrittenSample().error; }

// Whether the asset host publishes the raw image, at whichever version (raw_image/<version>/<path>).
bool RawImagePublished(const GameSampleOptions& options, const std::string& path) {
    std::error_code error;
    for (const auto& version : std::filesystem::directory_iterator(options.server + "/raw_image", error))
        if (std::filesystem::exists(version.path() / path)) return true;
    return false;
}

class EngineObjectsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartSampleDataEngine()); }
};

// Levels are built in a live world: a changed mesh tells its users and a behaviour queues its start,
// neither logging an error for a missing message dispatch or delayed-call manager.
TEST_F(EngineObjectsTest, ChangedMeshesAndQueuedCallsLogNoError) {
    ASSERT_NE(GetDelayedCallManagerPtr(), nullptr);
    const uint64_t errors = GetLogMessageCount(LogType::Error);
    Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
    mesh->SetChannelsDirty(kVertexChannelMaskPosition, true);
    CallDelayed([](Morva::Object*, void*) {}, 0, nullptr, nullptr, kRunDynamicFrameRate, 1.0f, 0.0f);
    EXPECT_EQ(GetLogMessageCount(LogType::Error), errors);
    DestroySingleObject(mesh);
}

TEST_F(EngineObjectsTest, FieldsAreSetByTheirSerializedNamesAndRefusedWhenUnknown) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Text");
    std::string error;
    auto* text = static_cast<TextMesh*>(AddComponentByName(*go, "TextMesh", &error));
    ASSERT_NE(text, nullptr) << error;
    auto noReferences = [](void*, const rapidjson::Value&, std::string& why) -> Morva::Object* {
        why = "no references here";
        return nullptr;
    };
    Description good =
        JsonDescription("good", R"({"m_Text": "Intro", "m_CharacterSize": 0.25, "m_Color": {"rgba": 4278222847}})");
    ASSERT_TRUE(SetSerializedFields(*text, *good.document, noReferences, nullptr, error)) << error;
    EXPECT_EQ(text->GetText(), "Intro");
    EXPECT_FLOAT_EQ(text->GetCharacterSize(), 0.25f);
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"({"m_Txt": "x"})", "no such field"},
        {R"({"m_Text": 3})", "a text"},
        {R"({"m_FontSize": "big"})", "a whole number"},
        {R"({"m_Color": [1, 2]})", "an array of the record's members"},
        {R"({"m_Color": {"rgba": 1.5}})", "a whole number"},
        {R"({"m_Font": {"ref": "Nowhere"}})", "no references here"},
    };
    for (const Case& c : cases) {
        Description bad = JsonDescription("bad", c.fields);
        EXPECT_FALSE(SetSerializedFields(*text, *bad.document, noReferences, nullptr, error)) << c.fields;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused set leaves the fields as they were.
        EXPECT_EQ(text->GetText(), "Intro");
    }
    DestroyGameObjectHierarchy(*go);
}

// A prefab names its script by class; written to a file and loaded back, the script resolves by that name
// and the behaviour keeps its described field.
TEST_F(EngineObjectsTest, APrefabsScriptResolvesByClassNameWhenLoaded) {
    DescriptionSet set;
    Description prefab =
        JsonDescription("Spinning", R"({"components": [{"script": "Sample.Spinner", "fields": {"speed": 12.5}}],
                       "children": [{"name": "Child", "position": [1, 2, 3]}]})");
    const std::string folder = TempFolder("prefab");
    SetBaseFolder(folder);
    CreatePathNamePersistentManager(2);
    int32_t rootPathID = 0, behaviourPathID = 0, scriptPathID = 0;
    {
        AssetTable assets;
        ObjectBuilder builder(set, assets);
        std::string error;
        Morva::GameObject* root = builder.BuildRoot(prefab, *prefab.document, error);
        ASSERT_NE(root, nullptr) << error;
        ASSERT_TRUE(builder.Finish(error)) << error;
        SerializedFileWriter writer;
        builder.AddTo(writer);
        rootPathID = writer.PathIDOf(root->GetInstanceID());
        auto* behaviour = root->QueryComponent<Morva::MonoBehaviour>();
        behaviourPathID = writer.PathIDOf(behaviour->GetInstanceID());
        scriptPathID = writer.PathIDOf(behaviour->GetScript().GetInstanceID());
        ASSERT_NE(scriptPathID, 0);
        ASSERT_TRUE(writer.WriteToFile(folder + "/prefab.assets", SerializedFileWriteOptions()));
    }
    // As a whole file loads: the script asset is there when its behaviour binds it.
    auto* script = dynamic_object_cast<MonoScript>(
        ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("prefab.assets", scriptPathID)));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClassName(), "Spinner");
    EXPECT_EQ(script->GetNamespace(), "Sample");
    auto* loaded = dynamic_object_cast<Morva::MonoBehaviour>(
        ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("prefab.assets", behaviourPathID)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetClass(), managed::ClassOf<Sample::Spinner>());
    auto* spinner = static_cast<Sample::Spinner*>(loaded->GetInstance());
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 12.5f);
    Morva::Object* root =
        ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("prefab.assets", rootPathID));
    ASSERT_NE(root, nullptr);
    DestroyGameObjectHierarchy(*static_cast<Morva::GameObject*>(root));
    DestroyPersistentManager();
    std::filesystem::remove_all(folder);
}

// A reference inside a prefab points into each instance's own copy: two cells of one grid keep their own
// parts, not the stand-alone prefab's nor each other's.
TEST_F(EngineObjectsTest, APrefabsReferencesPointIntoEachInstance) {
    DescriptionSet set;
    set.prefabs.push_back(JsonDescription("Cell", R"({"name": "Cell",
        "components": [{"class": "SkinnedMeshRenderer", "fields": {"m_RootBone": {"ref": "Cell/Bone",
                                                                                   "component": "Transform"}}}],
        "children": [{"name": "Bone"}]})"));
    Description grid = JsonDescription("Grid", R"({"name": "Grid",
        "children": [{"prefab": "Cell", "name": "Day1"}, {"prefab": "Cell", "name": "Day2"}]})");
    AssetTable assets;
    ObjectBuilder builder(set, assets);
    std::string error;
    Morva::GameObject* cell = builder.BuildRoot(set.prefabs[0], *set.prefabs[0].document, error);
    ASSERT_NE(cell, nullptr) << error;
    Morva::GameObject* root = builder.BuildRoot(grid, *grid.document, error);
    ASSERT_NE(root, nullptr) << error;
    ASSERT_TRUE(builder.Finish(error)) << error;
    std::vector<Morva::GameObject*> owners{cell};
    for (int i = 0; i < root->GetTransform()->GetChildCount(); ++i)
        owners.push_back(root->GetTransform()->GetChild(i)->GetGameObjectPtr());
    ASSERT_EQ(owners.size(), 3u);
    for (Morva::GameObject* owner : owners) {
        auto* renderer = owner->QueryComponent<Morva::SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr) << owner->GetName();
        EXPECT_EQ(static_cast<Morva::Transform*>(renderer->GetRootBoneReference()), owner->GetTransform()->GetChild(0))
            << owner->GetName();
    }
}

TEST_F(EngineObjectsTest, PrefabsThatContainThemselvesAndUnknownScriptsAreRefused) {
    DescriptionSet set;
    set.prefabs.push_back(JsonDescription("Loop", R"({"children": [{"prefab": "Loop"}]})"));
    Description unknown = JsonDescription("Unknown", R"({"components": [{"script": "Vantor.NoSuchScreen"}]})");
    AssetTable assets;
    ObjectBuilder builder(set, assets);
    std::string error;
    EXPECT_EQ(builder.BuildRoot(set.prefabs[0], *set.prefabs[0].document, error), nullptr);
    EXPECT_NE(error.find("nest deeper"), std::string::npos) << error;
    EXPECT_EQ(builder.BuildRoot(unknown, *unknown.document, error), nullptr);
    EXPECT_NE(error.find("no script class Vantor.NoSuchScreen"), std::string::npos) << error;
}

bool Overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

TEST(ImagePacking, AtlasSpritesAreDrawnInsideTheImageWithoutOverlap) {
    Description d = JsonDescription("shapes", R"({"padding": 2, "sprites": [
        {"name": "white", "shape": "rect", "size": [6, 4], "fill": [1, 1, 1, 1]},
        {"name": "ring", "shape": "circle", "size": [40, 40], "fill": [0, 0, 1, 1], "outline": [1, 0, 0, 1],
         "outlineWidth": 3},
        {"name": "arrow", "shape": "triangle", "direction": "left", "size": [20, 10]},
        {"name": "panel", "shape": "roundRect", "size": [70, 30], "radius": 6, "border": [6, 6, 6, 6]}]})");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    const PackedImage& image = atlas.image;
    EXPECT_EQ(image.width & (image.width - 1), 0);
    EXPECT_EQ(image.height & (image.height - 1), 0);
    ASSERT_EQ(atlas.sprites.size(), 4u);
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        const PackedSprite& a = atlas.sprites[i];
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.width + 2, image.width);
        EXPECT_LE(a.y + a.height + 2, image.height);
        for (size_t j = i + 1; j < atlas.sprites.size(); ++j) {
            const PackedSprite& b = atlas.sprites[j];
            EXPECT_FALSE(Overlap(a.x - 2, a.y - 2, a.width + 4, a.height + 4, b.x, b.y, b.width, b.height))
                << a.name << " and " << b.name;
        }
    }
    auto pixel = [&](int x, int y) { return &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4]; };
    const PackedSprite& white = atlas.sprites[0];
    EXPECT_EQ(pixel(white.x + 1, white.y + 1)[0], 255);
    EXPECT_EQ(pixel(white.x + 1, white.y + 1)[3], 255);
    const PackedSprite& ring = atlas.sprites[1];
    // Blue inside, red on the outline, clear in the corner.
    EXPECT_EQ(pixel(ring.x + 20, ring.y + 20)[2], 255);
    EXPECT_EQ(pixel(ring.x + 20, ring.y + 1)[0], 255);
    EXPECT_EQ(pixel(ring.x, ring.y)[3], 0);
    EXPECT_EQ(atlas.sprites[3].borderLeft, 6);

    const char* bad[] = {R"({"sprites": []})", R"({"sprites": [{"name": "a", "shape": "hexagon", "size": [4, 4]}]})",
                         R"({"sprites": [{"name": "a", "size": [0, 4]}]})",
                         R"({"sprites": [{"name": "a", "size": [4, 4]}, {"name": "a", "size": [4, 4]}]})",
                         R"({"maxSize": 16, "sprites": [{"name": "a", "size": [40, 4]}]})"};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackAtlas(b, atlas, error)) << text;
    }
}

// A digit sprite is the seven-segment figure of its value as a display lights it, its segments apart at the
// corners (the platforms' numbers are made of them): each of the seven bars is lit exactly for the figures that use
// it, the hollows and the corners stay empty (a 3 joined at its corners reads as an E turned round); a value past 9
// is refused.
TEST(ImagePacking, DigitSpritesDrawTheirSevenSegmentFigure) {
    std::string sprites;
    for (int value = 0; value <= 9; ++value)
        sprites += std::string(value > 0 ? "," : "") + R"({"name": "n)" + std::to_string(value) +
                   R"(", "shape": "digit", "value": )" + std::to_string(value) +
                   R"(, "size": [10, 20], "fill": [1, 1, 1, 1]})";
    Description d = JsonDescription("digits", R"({"padding": 1, "sprites": [)" + sprites + "]}");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    ASSERT_EQ(atlas.sprites.size(), 10u);
    // The bars by their display letters: a top, b upper right, c lower right, d bottom, e lower left, f upper
    // left, g middle; each read at its middle, in the sprite's rows from the top.
    const struct {
        char letter;
        int x, y;
    } bars[7] = {{'a', 5, 0}, {'b', 9, 5}, {'c', 9, 15}, {'d', 5, 19}, {'e', 0, 15}, {'f', 0, 5}, {'g', 5, 10}};
    const char* const figures[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                     "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    for (const PackedSprite& sprite : atlas.sprites) {
        const int value = sprite.name[1] - '0';
        SCOPED_TRACE(value);
        auto lit = [&](int x, int y) {
            return atlas.image.rgba[(size_t(sprite.y + y) * size_t(atlas.image.width) + size_t(sprite.x + x)) * 4 + 3] >
                   128;
        };
        for (const auto& bar : bars)
            EXPECT_EQ(lit(bar.x, bar.y), std::strchr(figures[value], bar.letter) != nullptr) << "bar " << bar.letter;
        EXPECT_FALSE(lit(5, 5) || lit(5, 15)) << "a hollow is filled";
        EXPECT_FALSE(lit(0, 0) || lit(9, 0) || lit(0, 19) || lit(9, 19)) << "a corner is filled";
    }
    Description bad =
        JsonDescription("bad", R"({"sprites": [{"name": "a", "shape": "digit", "value": 10, "size": [10, 20]}]})");
    EXPECT_FALSE(PackAtlas(bad, atlas, error));
}

// Reads the sample UI atlas's description and packs the font its glyph sheet is cut from: the error, or "".
std::string ReadSampleUIAtlas(Description& atlas, std::map<std::string, PackedFont>& fonts) {
    const std::string dir = MORVA_GAME_DESCRIPTIONS_DIR;
    std::string error;
    Description font;
    if (!ReadDescriptionFile(dir + "/atlases/sample_ui.json", "atlases", atlas, error)) return error;
    if (!ReadDescriptionFile(dir + "/fonts/sample_dejavu_24.json", "fonts", font, error)) return error;
    if (!PackFont(font, fonts[font.name], error)) return error;
    return "";
}

// Each battle order's icon is in the sample UI atlas, and so are the tactics popup's two forms of it, its "seat"
// named "bt" with "_on" and "_off".
TEST(ImagePacking, TheSampleUIAtlasHoldsTheBattleOrdersIconsAndTheirToggleForms) {
    Description d;
    std::map<std::string, PackedFont> fonts;
    std::string error = ReadSampleUIAtlas(d, fonts);
    ASSERT_EQ(error, "");
    PackedAtlas atlas;
    ASSERT_TRUE(PackAtlas(d, atlas, error, &fonts)) << error;
    std::set<std::string> sprites;
    for (const PackedSprite& s : atlas.sprites) sprites.insert(s.name);
    std::vector<MasterTable> tables;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    const MasterTable* orders = nullptr;
    for (const MasterTable& t : tables)
        if (t.name == "m_team_battle_order") orders = &t;
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(orders->rows.size(), 3u);
    for (const auto& row : orders->rows) {
        const std::string icon = row[1].value_or("");
        SCOPED_TRACE(icon);
        ASSERT_EQ(icon.rfind("seat", 0), 0u);
        EXPECT_TRUE(sprites.count(icon));
        const std::string toggle = "bt" + icon.substr(4);
        EXPECT_TRUE(sprites.count(toggle + "_on"));
        EXPECT_TRUE(sprites.count(toggle + "_off"));
    }
}

// The item box's character rows switch their button between these three: a name missing from the atlas
// leaves only the mask over nothing where a team member's button is.
TEST(ImagePacking, TheSampleUIAtlasHoldsTheItemBoxRowsButtons) {
    Description d;
    std::map<std::string, PackedFont> fonts;
    std::string error = ReadSampleUIAtlas(d, fonts);
    ASSERT_EQ(error, "");
    PackedAtlas atlas;
    ASSERT_TRUE(PackAtlas(d, atlas, error, &fonts)) << error;
    std::set<std::string> sprites;
    for (const PackedSprite& s : atlas.sprites) sprites.insert(s.name);
    for (const char* name : {"bt_toggle1_on", "bt_toggle1_off", "base_bt"}) EXPECT_TRUE(sprites.count(name)) << name;
}

// The UI toolkit's sample atlas: the sprites the showcase and the toolkit's suites name, in one 512 x 512
// point-filtered texture, with the object and shader of its UI atlas; trimmed icons keep their margins; the
// sample font's glyph sheet is a sprite with one pixel of padding, and its glyph table refers to the padded
// area.
TEST(ImagePacking, TheSampleUIAtlasHoldsWhatTheShowcaseNames) {
    Description d;
    std::map<std::string, PackedFont> fonts;
    std::string error = ReadSampleUIAtlas(d, fonts);
    ASSERT_EQ(error, "");
    PackedAtlas atlas;
    EXPECT_FALSE(PackAtlas(d, atlas, error));  // the font sheet needs its font
    ASSERT_TRUE(PackAtlas(d, atlas, error, &fonts)) << error;
    EXPECT_EQ(atlas.image.width, 512);
    EXPECT_EQ(atlas.image.height, 512);
    EXPECT_TRUE(atlas.pointFilter);
    EXPECT_TRUE(atlas.uiAtlas);
    EXPECT_EQ(atlas.uiObject, "SampleUI Atlas");
    EXPECT_EQ(atlas.uiShader, "Unlit/Transparent Colored");
    auto find = [&](const std::string& name) -> const PackedSprite* {
        for (const PackedSprite& s : atlas.sprites)
            if (s.name == name) return &s;
        return nullptr;
    };
    const PackedSprite* window = find("window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ((std::vector<int>{window->width, window->height, window->borderLeft, window->borderTop}),
              (std::vector<int>{48, 48, 8, 8}));
    ASSERT_NE(find("button"), nullptr);
    EXPECT_EQ(find("button")->borderRight, 6);
    for (const char* icon : {"icon_star", "icon_smile"}) {
        ASSERT_NE(find(icon), nullptr) << icon;
        EXPECT_EQ((std::vector<int>{find(icon)->paddingLeft, find(icon)->paddingRight, find(icon)->paddingTop,
                                    find(icon)->paddingBottom}),
                  (std::vector<int>{2, 2, 2, 2}))
            << icon;
    }
    for (const char* name : {"white", "gauge", "bar", "tile", "spin_1", "spin_8"})
        EXPECT_NE(find(name), nullptr) << name;
    // Spinner frames differ from each other; the checker's two cells differ.
    const PackedSprite* a = find("spin_1");
    const PackedSprite* b = find("spin_2");
    int differing = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            differing += atlas.image.rgba[(size_t(a->y + y) * 512 + size_t(a->x + x)) * 4 + 3] !=
                         atlas.image.rgba[(size_t(b->y + y) * 512 + size_t(b->x + x)) * 4 + 3];
    EXPECT_GT(differing, 10);

    // The glyph sheet: the font's pixels as they are, and the table's glyphs inside the padded area at the
    // same pixels; kerning comes second-character first ("AV" is held by 'V').
    const PackedFont& font = fonts.begin()->second;
    const PackedSprite* sheet = find("font_dejavu24");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ((std::vector<int>{sheet->paddingLeft, sheet->paddingRight, sheet->paddingTop, sheet->paddingBottom}),
              (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(sheet->width, FontSheet(font).width);
    EXPECT_TRUE(font.uiFont);
    EXPECT_EQ(font.uiObject, "SampleFont");
    EXPECT_EQ(font.uiSymbols, (std::vector<std::pair<std::string, std::string>>{{":)", "icon_smile"}}));
    const UIFontTable table = MakeUIFontTable(font, *sheet);
    EXPECT_EQ(table.texWidth, sheet->width + 2);
    EXPECT_EQ(table.texHeight, sheet->height + 2);
    EXPECT_EQ(table.charSize, font.lineHeight);
    ASSERT_EQ(table.glyphs.size(), font.glyphs.size());
    int mismatched = 0, covered = 0, kerned = 0;
    for (size_t i = 0; i < table.glyphs.size(); ++i) {
        const UIFontGlyph& g = table.glyphs[i];
        const PackedGlyph& packed = font.glyphs[i];
        EXPECT_GE(g.x, 1);
        EXPECT_LE(g.x + g.width, table.texWidth - 1);
        EXPECT_LE(g.y + g.height, table.texHeight - 1);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const uint8_t* inAtlas =
                    &atlas.image.rgba[(size_t(sheet->y - 1 + g.y + y) * 512 + size_t(sheet->x - 1 + g.x + x)) * 4];
                const uint8_t* inFont =
                    &font.image.rgba[(size_t(packed.y + y) * size_t(font.image.width) + size_t(packed.x + x)) * 4];
                mismatched += inAtlas[3] != inFont[3];
                covered += inFont[3] > 128;
            }
        if (g.index == 'V')
            for (size_t k = 0; k + 1 < g.kerning.size(); k += 2) kerned += g.kerning[k] == 'A' && g.kerning[k + 1] < 0;
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(kerned, 1);

    const char* bad[] = {
        R"({"textureSize": 100, "sprites": [{"name": "a", "size": [4, 4]}]})",
        R"({"textureSize": 16, "sprites": [{"name": "a", "size": [40, 4]}]})",
        R"({"sprites": [{"name": "a", "size": [4, 4], "trim": [-1, 0, 0, 0]}]})",
        R"({"filter": "cubic", "sprites": [{"name": "a", "size": [4, 4]}]})",
        R"({"uiAtlas": {"shader": "Unlit/Transparent Colored"}, "sprites": [{"name": "a", "size": [4, 4]}]})",
        R"({"sprites": [{"name": "a", "shape": "star", "points": 2, "size": [4, 4]}]})"};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackAtlas(b, atlas, error)) << text;
    }
}

// A picture is drawn over its background; as an engine sprite its texture rectangle is its opaque part,
// counted from the bottom.
TEST(ImagePacking, PicturesDrawOverTheirBackgroundAndTrimToTheirOpaquePart) {
    Description d = JsonDescription("picture", R"({"size": [10, 8], "background": [0, 0, 0, 0],
        "shapes": [{"shape": "rect", "position": [2, 1], "size": [5, 4], "fill": [1, 0, 0, 1]}],
        "sprite": {"trim": true}})");
    PackedPicture picture;
    std::string error;
    ASSERT_TRUE(PackPicture(d, picture, error)) << error;
    EXPECT_TRUE(picture.sprite);
    EXPECT_EQ((std::vector<int>{picture.trimX, picture.trimY, picture.trimWidth, picture.trimHeight}),
              (std::vector<int>{2, 3, 5, 4}));
    EXPECT_EQ(picture.image.rgba[(1 * 10 + 2) * 4], 255);
    EXPECT_EQ(picture.image.rgba[(0 * 10 + 0) * 4 + 3], 0);
    const char* bad[] = {R"({"size": [0, 4]})", R"({"size": [4, 4], "sprite": {"trim": true}})",
                         R"({"size": [4, 4], "shapes": [{"shape": "blob", "size": [2, 2]}]})"};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackPicture(b, picture, error)) << text;
    }
}

// Lettering draws the dictionary's text of its language (kana through IPA Gothic), fitted into its box, and a
// raw image draws its own caption; a missing text is refused by name, and so is dictionary text on a raw image whose
// path is the same for every language, and a word spelt in Latin letters anywhere but under a language's folder.
TEST(ImagePacking, LetteringDrawsTheDictionarysTextInEachLanguage) {
    Description d = JsonDescription("caption", R"({"size": [120, 32], "background": [0.2, 0.4, 0.8, 1],
        "raw": [{"path": "Localize/ja/text_a.pb", "version": 1, "caption": "cap_a"},
                {"path": "Localize/en/text_a.pb", "version": 1, "caption": "cap_a"},
                {"path": "Localize/en/text_b.pb", "version": 1, "caption": "cap_b"},
                {"path": "Localize/en/banner.pb", "version": 1, "caption": "cap_b",
                 "shapes": [{"shape": "text", "position": [0, 0], "size": [60, 32], "text": "Go"}]}],
        "shapes": [{"shape": "text", "position": [4, 2], "size": [112, 28], "outline": [0, 0, 0, 1],
                    "outlineWidth": 2}]})");
    const CaptionDictionary dictionary{{"cap_a", {"クエスト", "Quest"}},
                                       {"cap_b", {"ガチャ", "A very long caption text"}}};
    std::vector<RawPicture> raws;
    std::string error;
    ASSERT_TRUE(PackRawPictures(d, &dictionary, raws, error)) << error;
    ASSERT_EQ(raws.size(), 4u);
    EXPECT_EQ(raws[0].language, "ja");
    EXPECT_EQ(raws[1].language, "en");
    EXPECT_EQ(raws[3].language, "en");
    for (const RawPicture& raw : raws) EXPECT_GT(raw.letteredPixels, 40) << raw.path;
    EXPECT_NE(raws[0].image.rgba, raws[1].image.rgba);
    EXPECT_NE(raws[1].image.rgba, raws[2].image.rgba);
    // The long caption shrinks into the box: its ink stays inside the 4-pixel margin it was given.
    const PackedImage& longOne = raws[2].image;
    for (int y = 0; y < longOne.height; ++y)
        for (int x : {0, 1, longOne.width - 2, longOne.width - 1})
            EXPECT_LT(longOne.rgba[(size_t(y) * size_t(longOne.width) + size_t(x)) * 4], 100) << x << "," << y;
    // The raw image with shapes of its own draws only them: the bare background right of its 60-pixel lettering.
    const PackedImage& own = raws[3].image;
    for (int y = 0; y < own.height; ++y)
        for (int x = 64; x < own.width; ++x) EXPECT_EQ(own.rgba[(size_t(y) * size_t(own.width) + size_t(x)) * 4], 51);
    const char* bad[][2] = {
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1, "caption": "missing"}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20]}]})",
         "missing"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20]}]})",
         "\"caption\""},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1, "language": "de"}]})", "\"ja\" or \"en\""},
        // A path any device shows letters no dictionary text, whichever language it names.
        {R"({"size": [40, 20], "raw": [{"path": "EventQuest/a.pb", "version": 1, "caption": "cap_a"}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20]}]})",
         "same for every language"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1, "language": "ja",
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "key": "cap_a"}]}]})",
         "same for every language"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "text": "x", "align": "up"}]})",
         "aligned"},
        // An abbreviation on an icon any device shows reads in one language only; figures and signs read in all.
        {R"({"size": [40, 20], "raw": [{"path": "Items/a/thumb.pb", "version": 1,
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "text": "ATK"}]}]})",
         "every language shows"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "text": "+50% x"}]})",
         "every language shows"},
    };
    for (const auto& c : bad) {
        Description b = JsonDescription("bad", c[0]);
        error.clear();
        EXPECT_FALSE(PackRawPictures(b, &dictionary, raws, error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

// The signs that stand for words on icons every language shows each draw a figure of their own on the button: light
// ink in a good share of the disc, and no two alike.
TEST(ImagePacking, EachWordsSignDrawsAFigureOfItsOwn) {
    const char* const signs[] = {"heart", "shield", "bolt", "rise",  "cycle",
                                 "pause", "loupe",  "link", "sword", "spell"};
    std::string sprites;
    for (const char* sign : signs)
        sprites += std::string(sprites.empty() ? "" : ",") + R"({"name": ")" + sign +
                   R"(", "shape": "emblem", "emblem": ")" + sign +
                   R"(", "size": [40, 40], "fill": [0.1, 0.1, 0.1, 1], "fill2": [1, 1, 1, 1]})";
    Description d = JsonDescription("signs", "{\"padding\": 2, \"sprites\": [" + sprites + "]}");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    ASSERT_EQ(atlas.sprites.size(), std::size(signs));
    std::set<std::vector<bool>> seen;
    for (const PackedSprite& sprite : atlas.sprites) {
        std::vector<bool> ink;
        for (int y = sprite.y; y < sprite.y + sprite.height; ++y)
            for (int x = sprite.x; x < sprite.x + sprite.width; ++x)
                ink.push_back(atlas.image.rgba[(size_t(y) * size_t(atlas.image.width) + size_t(x)) * 4] > 200);
        const auto inked = std::count(ink.begin(), ink.end(), true);
        EXPECT_GT(inked, 100) << sprite.name << " draws too little of its sign";
        EXPECT_LT(inked, 40 * 40 / 2) << sprite.name << " covers its button";
        EXPECT_TRUE(seen.insert(ink).second) << sprite.name << " draws another sign's figure";
    }
    Description unknown = JsonDescription("unknown", R"({"sprites": [{"name": "s", "shape": "emblem",
        "emblem": "word", "size": [40, 40]}]})");
    EXPECT_FALSE(PackAtlas(unknown, atlas, error));
    EXPECT_NE(error.find("loupe or link"), std::string::npos) << error;
}

// An atlas sprite's label is lettered over its shape, inside the sprite: a dark disc gains light figures. An atlas
// is the same for every language, so a label spelling a word is refused.
TEST(ImagePacking, AtlasSpriteLabelsAreLetteredOverTheirShape) {
    Description d = JsonDescription("labels", R"({"padding": 2, "sprites": [
        {"name": "plain", "shape": "circle", "size": [48, 48], "fill": [0.1, 0.1, 0.1, 1]},
        {"name": "lettered", "shape": "circle", "size": [48, 48], "fill": [0.1, 0.1, 0.1, 1],
         "label": {"text": "10", "fill": [1, 1, 1, 1]}}]})");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    auto light = [&](const PackedSprite& sprite) {
        int count = 0;
        for (int y = sprite.y; y < sprite.y + sprite.height; ++y)
            for (int x = sprite.x; x < sprite.x + sprite.width; ++x)
                if (atlas.image.rgba[(size_t(y) * size_t(atlas.image.width) + size_t(x)) * 4] > 200) ++count;
        return count;
    };
    EXPECT_EQ(light(atlas.sprites[0]), 0);
    EXPECT_GT(light(atlas.sprites[1]), 60);
    Description bad = JsonDescription("bad", R"({"sprites": [{"name": "s", "size": [8, 8], "label": "EX"}]})");
    EXPECT_FALSE(PackAtlas(bad, atlas, error));
    EXPECT_NE(error.find("label"), std::string::npos) << error;
    Description word = JsonDescription("word", R"({"sprites": [{"name": "s", "shape": "circle", "size": [48, 48],
        "label": {"text": "AUTO"}}]})");
    EXPECT_FALSE(PackAtlas(word, atlas, error));
    EXPECT_NE(error.find("every language shows"), std::string::npos) << error;
}

// Every caption the sample publishes is lettered, not a plain bar: each raw image under a language's folder or
// naming a caption inks its text, and its two languages differ.
TEST(ImagePacking, EverySampleCaptionIsLetteredInEachLanguage) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const CaptionDictionary dictionary = CaptionDictionaryOf(set);
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    std::map<std::string, std::vector<uint8_t>> byPath;
    int captions = 0;
    for (const Description& d : set.pictures) {
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(d, &dictionary, raws, error, &painter)) << error;
        auto list = d.Root().FindMember("raw");
        for (size_t i = 0; i < raws.size(); ++i) {
            const bool named = list->value[rapidjson::SizeType(i)].HasMember("caption");
            if (!named && raws[i].path.find("Localize/") == std::string::npos) continue;
            ++captions;
            EXPECT_GT(raws[i].letteredPixels, 40) << d.path << ": " << raws[i].path << " is not lettered";
            byPath[raws[i].path] = raws[i].image.rgba;
        }
    }
    EXPECT_GT(captions, 60);
    for (const auto& [path, rgba] : byPath) {
        const size_t at = path.find("Localize/ja/");
        if (at == std::string::npos) continue;
        const std::string english = path.substr(0, at) + "Localize/en/" + path.substr(at + 12);
        ASSERT_EQ(byPath.count(english), 1u) << english;
        EXPECT_NE(rgba, byPath[english]) << path << " reads the same in both languages";
    }
}

// A caption picture is lettering, on a plate of the button's colour at most: the button it lies on carries its own
// marks, and a mark drawn into the caption as well stood twice on the league's battle button (a large star beside the
// row's own).
TEST(ImagePacking, ACaptionPictureIsItsLetteringOnAPlateAtMost) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    int captions = 0;
    for (const Description& d : set.pictures) {
        auto list = d.Root().FindMember("raw");
        if (list == d.Root().MemberEnd()) continue;
        for (const rapidjson::Value& raw : list->value.GetArray()) {
            const std::string path = raw["path"].GetString();
            if (!raw.HasMember("caption") && path.find("Localize/") == std::string::npos) continue;
            const rapidjson::Value& shapes = raw.HasMember("shapes") ? raw["shapes"] : d.Root()["shapes"];
            ++captions;
            for (const rapidjson::Value& shape : shapes.GetArray()) {
                const std::string kind = shape["shape"].GetString();
                EXPECT_TRUE(kind == "text" || kind == "rect" || kind == "roundRect")
                    << d.path << ": " << path << " draws a " << kind << " beside its lettering";
            }
        }
    }
    EXPECT_GT(captions, 60);
}

// An item thumbnail's sign sits in its upper half: the cells that show an item print its amount across the lower
// corner, and both must read.
TEST(ImagePacking, ItemThumbnailSignsKeepClearOfTheAmount) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* d = set.Find(set.pictures, "ThumbItem");
    ASSERT_NE(d, nullptr);
    const float height = d->Root()["size"][1].GetFloat();
    int signs = 0;
    for (const auto& raw : d->Root()["raw"].GetArray()) {
        if (!raw.HasMember("shapes")) continue;
        for (const auto& shape : raw["shapes"].GetArray()) {
            if (std::string(shape["shape"].GetString()) != "emblem") continue;
            ++signs;
            EXPECT_LE(shape["position"][1].GetFloat() + shape["size"][1].GetFloat(), height / 2)
                << raw["path"].GetString() << "'s sign reaches the amount's corner";
        }
    }
    EXPECT_GE(signs, 17);
}

// A currency's thumbnail shows the currency (coins, soul tickets, gold) as the menu header draws it, never a
// numbered stand-in: no lettering, and each amount's picture its own, so a larger amount reads as more.
TEST(ImagePacking, CurrencyThumbnailsShowTheirCurrencyByAmount) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* d = set.Find(set.pictures, "ThumbItem");
    ASSERT_NE(d, nullptr);
    std::vector<RawPicture> raws;
    ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error)) << error;
    std::map<std::string, const RawPicture*> byPath;
    for (const RawPicture& raw : raws) byPath[raw.path] = &raw;
    const std::vector<std::vector<int>> families = {
        {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}, {17, 18, 19, 20, 21, 22}};  // coins, soul tickets, gold
    for (const std::vector<int>& family : families) {
        std::map<std::vector<uint8_t>, std::string> seen;
        for (int id : family) {
            char path[32];
            std::snprintf(path, sizeof path, "Items/%04d/thumb.pb", id);
            ASSERT_TRUE(byPath.count(path)) << path;
            EXPECT_EQ(byPath[path]->letteredPixels, 0) << path << " letters a stand-in";
            auto [at, added] = seen.emplace(byPath[path]->image.rgba, path);
            EXPECT_TRUE(added) << path << " looks the same as " << at->second;
        }
    }
}

// Each character is known by its face: every thumbnail, standing picture and gacha picture differs from the other
// characters' (the standing pictures of the friend screen's two are their own too, as is each enemy kind's
// thumbnail), the thumbnails by more than a few pixels.
TEST(ImagePacking, EveryCharactersPicturesDifferFromEveryOthers) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    for (const char* name : {"ThumbCharacter", "CharacterStand", "StandGacha", "TheaterStand", "FriendStand",
                             "GachaPoolCharacters", "ThumbEnemy"}) {
        const Description* d = set.Find(set.pictures, name);
        ASSERT_NE(d, nullptr) << name;
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error, &painter)) << error;
        ASSERT_GE(raws.size(), 2u) << name;
        std::map<std::vector<uint8_t>, std::string> seen;
        for (const RawPicture& raw : raws) {
            auto [at, added] = seen.emplace(raw.image.rgba, raw.path);
            EXPECT_TRUE(added) << raw.path << " looks the same as " << at->second;
        }
        if (std::string(name) != "ThumbCharacter") continue;
        EXPECT_EQ(raws.size(), 17u);
        for (size_t i = 0; i < raws.size(); ++i)
            for (size_t j = i + 1; j < raws.size(); ++j) {
                const std::vector<uint8_t>&a = raws[i].image.rgba, &b = raws[j].image.rgba;
                ASSERT_EQ(a.size(), b.size());
                int differing = 0;
                for (size_t p = 0; p < a.size(); p += 4)
                    for (size_t c = 0; c < 3; ++c)
                        if (std::abs(int(a[p + c]) - int(b[p + c])) > 24) {
                            ++differing;
                            break;
                        }
                EXPECT_GT(differing, int(a.size() / 4) / 10) << raws[i].path << " and " << raws[j].path;
            }
    }
}

// Every main quest's stage detail picture and the stage select's loading tip are scenes of their own: each story
// of the main quests has its picture (a story-only stage's under "_s"), drawn from its own description (its map,
// its enemies rendered from their figures), so no two of them share a picture or differ by a few pixels only, and
// none is a flat backdrop with a shape or two on it.
// A device keeps a raw image it downloaded for as long as the image's version stays the one it fetched, so a picture
// drawn anew under its old version never reaches it. Every published raw image is recorded with its version and the
// digest of its pixels (published-pictures.txt beside the descriptions); a picture that differs from its record at
// the same version, a version that went back, or one the record does not know fails here, naming what to change.
TEST(ImagePacking, APublishedPictureThatChangesGetsANewVersion) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    const CaptionDictionary dictionary = CaptionDictionaryOf(set);

    const std::string recordPath = std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/published-pictures.txt";
    struct Published {
        int version = 0;
        std::string digest;
    };
    std::map<std::string, Published> recorded;
    {
        std::ifstream in(recordPath);
        ASSERT_TRUE(in) << recordPath;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            Published published;
            std::string path;
            ASSERT_TRUE(fields >> published.version >> published.digest >> path) << "a record line: " << line;
            recorded[path] = published;
        }
    }

    std::map<std::string, Published> current;
    std::vector<std::string> faults;
    for (const Description& d : set.pictures) {
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(d, &dictionary, raws, error, &painter)) << error;
        if (raws.empty()) continue;
        const rapidjson::Value& list = (*d.document)["raw"];
        ASSERT_EQ(list.Size(), raws.size()) << d.path;
        for (size_t i = 0; i < raws.size(); ++i) {
            const RawPicture& raw = raws[i];
            std::vector<uint8_t> pixels(raw.image.rgba);
            for (int side : {raw.image.width, raw.image.height})
                for (int shift = 0; shift < 32; shift += 8) pixels.push_back(uint8_t(uint32_t(side) >> shift));
            const Published now{list[rapidjson::SizeType(i)]["version"].GetInt(), Md5Hex(pixels)};
            current[raw.path] = now;
            auto was = recorded.find(raw.path);
            if (was == recorded.end()) {
                faults.push_back(raw.path + " (" + d.path + ") is not recorded");
            } else if (now.version < was->second.version) {
                faults.push_back(raw.path + " went back from version " + std::to_string(was->second.version) + " to " +
                                 std::to_string(now.version));
            } else if (now.version == was->second.version && now.digest != was->second.digest) {
                faults.push_back(raw.path + " (" + d.path + ") is drawn anew at version " +
                                 std::to_string(now.version) + ": give it version " + std::to_string(now.version + 1));
            } else if (now.version > was->second.version) {
                faults.push_back(raw.path + " has version " + std::to_string(now.version) + ", recorded at " +
                                 std::to_string(was->second.version));
            }
        }
    }
    for (const auto& [path, published] : recorded)
        if (current.count(path) == 0) faults.push_back(path + " is recorded but no picture publishes it");
    if (!faults.empty()) {
        std::string lines;
        for (const auto& [path, published] : current)
            lines += std::to_string(published.version) + " " + published.digest + " " + path + "\n";
        std::string listed;
        for (const std::string& fault : faults) listed += "  " + fault + "\n";
        ADD_FAILURE() << faults.size() << " published pictures disagree with " << recordPath << ":\n"
                      << listed
                      << "Give a picture drawn anew the next version in its description; then the record's lines, "
                         "once every version is right, are:\n"
                      << lines;
    }
}

TEST(ImagePacking, EachStagesDetailPictureAndTheTipAreScenesOfTheirOwn) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    const Description* d = set.Find(set.pictures, "QuestSelectVisuals");
    ASSERT_NE(d, nullptr);
    std::vector<RawPicture> raws;
    ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error, &painter)) << error;
    std::map<std::string, const RawPicture*> byPath;
    for (const RawPicture& raw : raws) byPath[raw.path] = &raw;

    std::vector<MasterTable> tables;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    auto table = [&](const char* name) -> const MasterTable* {
        for (const MasterTable& t : tables)
            if (t.name == name) return &t;
        ADD_FAILURE() << "no table " << name;
        return nullptr;
    };
    auto column = [](const MasterTable& t, const char* name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        ADD_FAILURE() << "no column " << name << " in " << t.name;
        return size_t(0);
    };
    const MasterTable* quests = table("m_main_quest");
    const MasterTable* stages = table("m_quest_stage");
    ASSERT_TRUE(quests != nullptr && stages != nullptr);
    std::set<std::string> storyOnly;
    for (const auto& row : stages->rows)
        if (row[column(*stages, "stage_type")].value_or("") == "only_theater")
            storyOnly.insert(row[column(*stages, "id")].value_or(""));
    std::vector<std::string> wanted;
    for (const auto& row : quests->rows) {
        char story[16];
        std::snprintf(story, sizeof story, "%03d", std::stoi(row[column(*quests, "story_number")].value_or("0")));
        const bool onlyStory = storyOnly.count(row[column(*quests, "m_quest_stage_id_normal")].value_or("")) != 0;
        wanted.push_back(std::string("QuestDetail/") + story + (onlyStory ? "_s" : "") + ".pb");
    }
    ASSERT_EQ(wanted.size(), 13u);
    wanted.push_back("Loading/Tips/tips_001.pb");

    std::vector<const RawPicture*> shown;
    for (const std::string& path : wanted) {
        ASSERT_TRUE(byPath.count(path)) << path << " is not drawn";
        shown.push_back(byPath[path]);
        // A scene, not a backdrop: many colours, none of them over half the picture.
        std::map<uint32_t, int> colours;
        const std::vector<uint8_t>& rgba = byPath[path]->image.rgba;
        for (size_t p = 0; p + 3 < rgba.size(); p += 4)
            ++colours[uint32_t(rgba[p] >> 3) << 10 | uint32_t(rgba[p + 1] >> 3) << 5 | uint32_t(rgba[p + 2] >> 3)];
        int most = 0;
        for (const auto& [colour, count] : colours) most = std::max(most, count);
        EXPECT_GT(colours.size(), 150u) << path;
        EXPECT_LT(most * 2, int(rgba.size() / 4)) << path;
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const PackedImage &a = shown[i]->image, &b = shown[j]->image;
            if (a.width != b.width || a.height != b.height) continue;  // the tip is larger than the stages' pictures
            int differing = 0;
            for (size_t p = 0; p + 3 < a.rgba.size(); p += 4)
                for (size_t c = 0; c < 3; ++c)
                    if (std::abs(int(a.rgba[p + c]) - int(b.rgba[p + c])) > 24) {
                        ++differing;
                        break;
                    }
            EXPECT_GT(differing, int(a.rgba.size() / 4) / 5) << shown[i]->path << " and " << shown[j]->path;
        }
}

// A character's pictures are its figure rendered: the thumbnail frames its head and shoulders, the standing pictures
// the whole figure, each with the head in the picture and the face's skin showing on it; a figure shape draws only
// with the figures, of a model they have, in a framing there is.
TEST(ImagePacking, ThePicturesOfACharacterAreItsFigureWithItsFaceInFrame) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const struct {
        FigureFraming framing;
        int width, height;
        float least, most;  // the head's width as a share of the picture's
    } shots[] = {{FigureFraming::kHead, 64, 64, 0.4f, 0.8f},
                 {FigureFraming::kFull, 96, 192, 0.12f, 0.5f},
                 {FigureFraming::kFull, 96, 160, 0.12f, 0.5f}};
    int characters = 0;
    for (const SampleFigure& figure : figures) {
        if (figure.kind != "character") continue;
        ++characters;
        const Description* d = set.Find(set.figures, figure.model);
        ASSERT_NE(d, nullptr);
        float skin[4] = {0, 0, 0, 0};
        ASSERT_TRUE(GetFloats(*d, d->Root()["face"], "fill", skin, 4, error)) << error;
        for (const auto& shot : shots) {
            SCOPED_TRACE(figure.model + " at " + std::to_string(shot.width) + " x " + std::to_string(shot.height));
            PackedImage image;
            FigureHeadBox head;
            RenderFigure(figure, shot.framing, shot.width, shot.height, image, &head);
            ASSERT_EQ(image.width, shot.width);
            ASSERT_EQ(image.height, shot.height);
            EXPECT_GE(head.left, 0.0f);
            EXPECT_GE(head.top, 0.0f);
            EXPECT_LE(head.right, float(shot.width));
            EXPECT_LE(head.bottom, float(shot.height));
            const float share = (head.right - head.left) / float(shot.width);
            EXPECT_GE(share, shot.least);
            EXPECT_LE(share, shot.most);
            int inHead = 0, skinPixels = 0, opaque = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                    opaque += p[3] == 255;
                    if (float(x) < head.left || float(x) >= head.right || float(y) < head.top ||
                        float(y) >= head.bottom)
                        continue;
                    ++inHead;
                    bool isSkin = p[3] == 255;
                    for (int c = 0; c < 3; ++c) isSkin = isSkin && std::abs(int(p[c]) - int(skin[c] * 255)) < 20;
                    skinPixels += isSkin;
                }
            EXPECT_GT(skinPixels, inHead / 8) << "no face on the head";
            EXPECT_GT(opaque, image.width * image.height / 8) << "little of the figure drawn";
        }
    }
    EXPECT_EQ(characters, 22);

    const FigurePainter painter(figures);
    const char* const bad[][2] = {
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "size": [8, 8]}]})",
         "where the figures are made"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "nobody", "size": [8, 8]}]})", "nobody"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "framing": "knees",
             "size": [8, 8]}]})",
         "framing"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "size": [0, 8]}]})",
         "1 to 2048"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ZK_0001_mdl", "variation": "EnemyZK0009BodyB",
             "size": [8, 8]}]})",
         "EnemyZK0009BodyB"}};
    for (size_t i = 0; i < std::size(bad); ++i) {
        Description b = JsonDescription("bad", bad[i][0]);
        PictureTexts texts;
        texts.figures = i == 0 ? nullptr : &painter;
        PackedPicture picture;
        error.clear();
        EXPECT_FALSE(PackPicture(b, picture, error, &texts)) << bad[i][0];
        EXPECT_NE(error.find(bad[i][1]), std::string::npos) << error;
    }
    PictureTexts texts;
    texts.figures = &painter;
    Description good = JsonDescription(
        "good", R"({"size": [32, 32], "background": [0, 0, 1, 1], "shapes": [{"shape": "figure", "model":
                    "ch101_base_00_mdl", "framing": "head", "position": [0, 0], "size": [32, 32]}]})");
    PackedPicture picture;
    ASSERT_TRUE(PackPicture(good, picture, error, &texts)) << error;
    // Drawn over the background: the corners keep it, the middle is the figure.
    EXPECT_EQ(picture.image.rgba[2], 255);
    const uint8_t* middle = &picture.image.rgba[(size_t(16) * 32 + 16) * 4];
    EXPECT_LT(middle[2], 200);

    // An enemy in its variation wears that variation's colours: the same figure, other pixels.
    auto enemy = [&](const char* variation) {
        Description d = JsonDescription(
            "enemy", std::string(R"({"size": [32, 32], "shapes": [{"shape": "figure", "model": "ZK_0001_mdl",
                                  "size": [32, 32])") +
                         (*variation ? std::string(", \"variation\": \"") + variation + "\"" : "") + "}]}");
        PackedPicture drawn;
        EXPECT_TRUE(PackPicture(d, drawn, error, &texts)) << error;
        return drawn.image.rgba;
    };
    const std::vector<uint8_t> base = enemy(""), varied = enemy("EnemyZK0001BodyB");
    ASSERT_EQ(base.size(), varied.size());
    int recoloured = 0, covered = 0;
    for (size_t p = 0; p + 3 < base.size(); p += 4) {
        covered += base[p + 3] == 255;
        recoloured += base[p + 3] == 255 && (base[p] != varied[p] || base[p + 2] != varied[p + 2]);
        EXPECT_EQ(base[p + 3], varied[p + 3]);
    }
    EXPECT_GT(recoloured * 4, covered);
}

// The colours that cover at least 1 % of a picture's opaque pixels, each channel cut to 16 levels.
std::set<uint32_t> CommonColours(const PackedImage& image) {
    std::map<uint32_t, int> counts;
    int opaque = 0;
    for (size_t p = 0; p + 3 < image.rgba.size(); p += 4) {
        if (image.rgba[p + 3] < 255) continue;
        ++opaque;
        ++counts[uint32_t(image.rgba[p] >> 4) << 8 | uint32_t(image.rgba[p + 1] >> 4) << 4 | (image.rgba[p + 2] >> 4)];
    }
    std::set<uint32_t> common;
    for (const auto& [colour, count] : counts)
        if (count * 100 >= opaque) common.insert(colour);
    return common;
}

// The friend screen's two standing pictures, the shop clerk and the sign-up character are their characters' figures:
// many shades, most of them the ones the character's own thumbnail shows (hair, skin, coat), where flat shapes had a
// few colours of their own.
TEST(ImagePacking, TheFriendShopAndSignupCharactersAreRenderedFromTheirFigures) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    const struct {
        const char* picture;
        const char* path;
        const char* model;
    } cases[] = {{"FriendStand", "Characters/0116/stand.pb", "ch116_base_00_mdl"},
                 {"FriendStand", "Characters/0117/stand.pb", "ch117_base_00_mdl"},
                 {"ShopStand", "Shop/Character/shop_stand.pb", "ch10002_base_00_mdl"},
                 {"SignupChara", "Characters/signup/chara.pb", "ch1001_base_00_mdl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Description* d = set.Find(set.pictures, c.picture);
        ASSERT_NE(d, nullptr);
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error, &painter)) << error;
        auto raw = std::find_if(raws.begin(), raws.end(), [&](const RawPicture& r) { return r.path == c.path; });
        ASSERT_NE(raw, raws.end());
        auto figure =
            std::find_if(figures.begin(), figures.end(), [&](const SampleFigure& f) { return f.model == c.model; });
        ASSERT_NE(figure, figures.end());
        PackedImage thumbnail;
        RenderFigure(*figure, FigureFraming::kHead, 64, 64, thumbnail);
        const std::set<uint32_t> drawn = CommonColours(raw->image), own = CommonColours(thumbnail);
        EXPECT_GE(drawn.size(), 10u) << "a few flat colours";
        size_t shared = 0;
        for (uint32_t colour : own) shared += drawn.count(colour);
        EXPECT_GE(shared * 10, own.size() * 6) << shared << " of the thumbnail's " << own.size() << " colours";
    }
}

// A theater face is its character's head in another expression: laid over the part of the standing picture the
// slot's face widget covers, it keeps the picture's hair and skin where the expression changes nothing and changes
// the eyes, brows and mouth; the expressions of one character differ from each other.
TEST(ImagePacking, TheTheatersFacesAreTheirCharactersHeadsInEachExpression) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    // The face widget's rectangle in the standing picture, from the slot's prefab (the slot's pivot at its centre).
    const Description* slot = set.Find(set.prefabs, "TheaterCharacterPositionView");
    ASSERT_NE(slot, nullptr);
    const rapidjson::Value& root = slot->Root();
    const rapidjson::Value& slotFields = root["components"][0]["fields"];
    const int slotWidth = slotFields["mWidth"].GetInt(), slotHeight = slotFields["mHeight"].GetInt();
    const rapidjson::Value* faceWidget = nullptr;
    for (const rapidjson::Value& child : root["children"].GetArray())
        if (std::string(child["name"].GetString()) == "Face") faceWidget = &child;
    ASSERT_NE(faceWidget, nullptr);
    const rapidjson::Value& faceFields = (*faceWidget)["components"][0]["fields"];
    const int faceSide = faceFields["mWidth"].GetInt();
    ASSERT_EQ(faceFields["mHeight"].GetInt(), faceSide);
    const int left = slotWidth / 2 + (*faceWidget)["position"][0].GetInt() - faceSide / 2;
    const int top = slotHeight / 2 - (*faceWidget)["position"][1].GetInt() - faceSide / 2;

    std::map<std::string, PackedImage> stands;
    std::vector<RawPicture> theaterStands;
    ASSERT_TRUE(PackRawPictures(*set.Find(set.pictures, "TheaterStand"), nullptr, theaterStands, error, &painter));
    for (RawPicture& raw : theaterStands) stands[raw.path] = raw.image;
    std::map<std::string, std::vector<PackedImage>> facesOf;  // by standing picture
    int faces = 0;
    for (const Description& d : set.pictures) {
        const rapidjson::Value& listed = d.Root();
        if (!listed.HasMember("raw") || !listed["raw"].IsArray() || listed["raw"].Empty() ||
            std::string(listed["raw"][0]["path"].GetString()).find("/faces/") == std::string::npos)
            continue;
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(d, nullptr, raws, error, &painter)) << error;
        for (const RawPicture& raw : raws) {
            const size_t at = raw.path.find("/faces/");
            if (at == std::string::npos) continue;
            ++faces;
            SCOPED_TRACE(raw.path);
            const std::string standPath = raw.path.substr(0, at) + "/stand.pb";
            ASSERT_EQ(stands.count(standPath), 1u) << "no standing picture to lie over";
            const PackedImage& stand = stands[standPath];
            ASSERT_EQ(stand.width, slotWidth);
            ASSERT_EQ(stand.height, slotHeight);
            // The face as the widget shows it, pixel by pixel against the picture under it.
            int same = 0, changed = 0, covered = 0;
            for (int y = 0; y < faceSide; ++y)
                for (int x = 0; x < faceSide; ++x) {
                    const uint8_t* f = &raw.image.rgba[(size_t(y * raw.image.height / faceSide) * raw.image.width +
                                                        size_t(x * raw.image.width / faceSide)) *
                                                       4];
                    const uint8_t* under = &stand.rgba[(size_t(top + y) * size_t(stand.width) + size_t(left + x)) * 4];
                    if (f[3] < 255 || under[3] < 255) continue;
                    ++covered;
                    int most = 0;
                    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(f[c]) - int(under[c])));
                    same += most <= 24;
                    changed += most > 48;
                }
            ASSERT_GT(covered, faceSide * faceSide / 3) << "the face lies off the head";
            EXPECT_GT(same, covered * 7 / 10) << "not the head of the picture it lies over";
            EXPECT_GT(changed, covered / 50) << "the expression changes nothing";
            facesOf[standPath].push_back(raw.image);
        }
    }
    EXPECT_EQ(faces, 3);
    for (const auto& [stand, images] : facesOf)
        for (size_t i = 0; i < images.size(); ++i)
            for (size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i].rgba, images[j].rgba) << stand;
    EXPECT_EQ(facesOf["Characters/1001/stand.pb"].size(), 2u);

    // A face is drawn only in an expression there is, and a window lies inside its picture.
    const char* const bad[][2] = {
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "expression": "wink",
             "size": [8, 8]}]})",
         "expression"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ZK_0001_mdl", "expression": "sad",
             "size": [8, 8]}]})",
         "only a character's figure"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl",
             "window": [96, 192, 60, 8, 48, 48], "size": [8, 8]}]})",
         "window"}};
    for (const auto& b : bad) {
        Description d = JsonDescription("bad", b[0]);
        PictureTexts texts;
        texts.figures = &painter;
        PackedPicture picture;
        error.clear();
        EXPECT_FALSE(PackPicture(d, picture, error, &texts)) << b[0];
        EXPECT_NE(error.find(b[1]), std::string::npos) << error;
    }
}

// The theater shows a standing picture at its own pixel size on a screen 640 high, its foot at the slots' container.
// So the cast stands as a story's standing pictures do: from the screen's foot (the container half the screen below
// the panel's centre) to near its top, each figure filling its picture's height; at 192 pixels above the screen's
// middle they had been small figures floating over the window.
TEST(ImagePacking, TheTheatersStandingPicturesRiseFromTheScreensFootToNearItsTop) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* panel = set.Find(set.prefabs, "TheaterCharacterPanel");
    ASSERT_NE(panel, nullptr);
    float foot = 1e9f;
    const auto children = panel->Root().FindMember("children");
    ASSERT_NE(children, panel->Root().MemberEnd()) << "the slots' container is the panel itself";
    for (const rapidjson::Value& child : children->value.GetArray())
        for (const rapidjson::Value& c : child["components"].GetArray())
            if (c.HasMember("script") &&
                std::string(c["script"].GetString()) == "Vantor.Menus.CharacterTheater.CharacterPositionContainerView")
                foot = child["position"][1].GetFloat();
    constexpr float kScreenHeight = 640;
    EXPECT_EQ(foot, -kScreenHeight / 2) << "the pictures' foot is not the screen's";

    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    std::vector<RawPicture> stands;
    ASSERT_TRUE(PackRawPictures(*set.Find(set.pictures, "TheaterStand"), nullptr, stands, error, &painter)) << error;
    ASSERT_FALSE(stands.empty());
    for (const RawPicture& raw : stands) {
        SCOPED_TRACE(raw.path);
        const PackedImage& image = raw.image;
        const float top = foot + float(image.height);
        EXPECT_GE(top, kScreenHeight * 0.35f) << "the figure stands low on the screen";
        EXPECT_LE(top, kScreenHeight / 2) << "the picture runs off the screen's top";
        int first = image.height, last = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] > 128) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
        EXPECT_LE(first, image.height / 10) << "the head is far below the picture's top";
        EXPECT_GE(last, image.height * 9 / 10) << "the feet are far above the picture's foot";
    }
}

// The gacha's reveal is drawn from pictures of its own, each at the size it is shown (the animation sizes most of
// its widgets to their pictures): the flash's white and the reveal's black, a band the width of the screen and as
// high as the rarity's letters, stars and sparks of a star's size; and per rarity a card behind the drawn character
// that fits the result screen's picture and a band as wide. None is another's picture.
TEST(ImagePacking, TheGachaRevealsPicturesAreTheirOwnAtTheSizesTheyAreShown) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const CaptionDictionary dictionary = CaptionDictionaryOf(set);
    std::map<std::string, PackedImage> byPath;
    std::set<std::string> common;
    for (const char* name :
         {"GachaCommon", "GachaRarity1", "GachaRarity2", "GachaRarity3", "GachaRarity4", "GachaRarity5"}) {
        const Description* d = set.Find(set.pictures, name);
        ASSERT_NE(d, nullptr) << name;
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(*d, &dictionary, raws, error)) << error;
        for (RawPicture& raw : raws) {
            if (std::string(name) == "GachaCommon") common.insert(raw.path);
            byPath[raw.path] = std::move(raw.image);
        }
    }
    auto uniform = [](const PackedImage& image, uint8_t r, uint8_t g, uint8_t b) {
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            if (image.rgba[i] != r || image.rgba[i + 1] != g || image.rgba[i + 2] != b || image.rgba[i + 3] != 255)
                return false;
        return !image.rgba.empty();
    };
    const struct {
        const char* path;
        int minWidth, maxWidth, minHeight, maxHeight;
    } sizes[] = {
        {"CharacterGacha/chara_obi.pb", 1136, 2048, 60, 128},
        {"CharacterGacha/chara_hoshi.pb", 16, 64, 16, 64},
        {"CharacterGacha/glow_hoshi.pb", 16, 128, 16, 128},
        {"CharacterGacha/sparks.pb", 8, 64, 8, 64},
        {"CharacterGacha/twinkle.pb", 8, 64, 8, 64},
        {"CharacterGacha/Butterfly.pb", 32, 256, 32, 256},
        {"RarityBg/raritybg_1.pb", 100, 300, 200, 540},
        {"CharacterGacha/chara_obi_rarity_1.pb", 100, 300, 20, 100},
    };
    for (const auto& size : sizes) {
        ASSERT_EQ(byPath.count(size.path), 1u) << size.path;
        const PackedImage& image = byPath[size.path];
        EXPECT_TRUE(image.width >= size.minWidth && image.width <= size.maxWidth && image.height >= size.minHeight &&
                    image.height <= size.maxHeight)
            << size.path << " is " << image.width << " x " << image.height;
    }
    EXPECT_TRUE(uniform(byPath["CharacterGacha/white_bg.pb"], 255, 255, 255));
    EXPECT_TRUE(uniform(byPath["CharacterGacha/black_bg.pb"], 0, 0, 0));
    // The reveal's pictures: the shared ones (the fade is the flash's white again, faded by the animation) and each
    // rarity's card and band.
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const auto& [path, image] : byPath) {
        const bool rarity = path.rfind("RarityBg/", 0) == 0 || path.rfind("CharacterGacha/chara_obi_rarity_", 0) == 0;
        const bool shared = common.count(path) != 0 && path != "CharacterGacha/fade.pb";
        if (!rarity && !shared) continue;
        auto [at, added] = seen.emplace(image.rgba, path);
        EXPECT_TRUE(added) << path << " is the same picture as " << at->second;
    }
}

TEST(ImagePacking, FontGlyphsComeFromDejaVuWithTheirMetrics) {
    Description d = JsonDescription("font", R"({"size": 20, "characters": "AVa é"})");
    PackedFont font;
    std::string error;
    ASSERT_TRUE(PackFont(d, font, error)) << error;
    ASSERT_EQ(font.glyphs.size(), 5u);  // space, A, V, a, é in code-point order
    EXPECT_EQ(font.glyphs[0].codePoint, uint32_t(' '));
    EXPECT_EQ(font.glyphs[4].codePoint, 0xe9u);
    EXPECT_GT(font.glyphs[0].advance, 0);
    const PackedGlyph& a = font.glyphs[1];
    EXPECT_GT(a.width, 5);
    EXPECT_GT(a.height, 10);
    EXPECT_GT(font.lineHeight, 20);
    EXPECT_GT(font.baseline, 10);
    // The glyph's pixels hold coverage.
    int covered = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            covered += font.image.rgba[(size_t(a.y + y) * size_t(font.image.width) + size_t(a.x + x)) * 4 + 3] > 128;
    EXPECT_GT(covered, a.width);

    const char* bad[] = {R"({"size": 20, "characters": ""})", R"({"size": 2, "characters": "A"})",
                         R"({"size": 20, "characters": "A", "file": "../../etc/passwd"})",
                         R"({"size": 20, "characters": "\u00ff", "file": "NoSuch.ttf"})",
                         // A UI font names its object, atlas and sprite, symbols their sprites, and holds only
                         // characters of one UTF-16 unit.
                         R"({"size": 20, "characters": "A", "uiFont": {"atlas": "a", "sprite": "s"}})",
                         R"x({"size": 20, "characters": "A", "uiFont": {"object": "F", "atlas": "a", "sprite": "s",
                             "symbols": [{"sequence": ":)"}]}})x",
                         ("{\"size\": 20, \"characters\": \"A\xF0\x9F\x98\x80\", \"uiFont\": {\"object\": \"F\", "
                          "\"atlas\": \"a\", \"sprite\": \"s\"}}")};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackFont(b, font, error)) << text;
    }
}

// The sample's fonts and atlases packed as the generator packs them: fonts by name, UI atlases by their object.
struct PackedSampleArt {
    std::map<std::string, PackedFont> fonts;
    std::map<std::string, PackedAtlas> atlases;  // by UI atlas object ("SampleHUD Atlas")
};
PackedSampleArt PackSampleArt(const DescriptionSet& set) {
    PackedSampleArt art;
    std::string error;
    for (const Description& d : set.fonts) {
        PackedFont font;
        EXPECT_TRUE(PackFont(d, font, error)) << error;
        art.fonts.emplace(d.name, std::move(font));
    }
    for (const Description& d : set.atlases) {
        PackedAtlas atlas;
        EXPECT_TRUE(PackAtlas(d, atlas, error, &art.fonts)) << error;
        if (atlas.uiAtlas) art.atlases.emplace(atlas.uiObject, std::move(atlas));
    }
    return art;
}

// A rectangle's pixels, RGBA, its top row first.
std::vector<uint8_t> PixelsOf(const PackedImage& image, int x, int y, int width, int height) {
    std::vector<uint8_t> out;
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col)
            for (int c = 0; c < 4; ++c)
                out.push_back(image.rgba[(size_t(row) * size_t(image.width) + size_t(col)) * 4 + c]);
    return out;
}

const PackedSprite* SpriteNamed(const PackedAtlas& atlas, const std::string& name) {
    for (const PackedSprite& s : atlas.sprites)
        if (s.name == name) return &s;
    return nullptr;
}

// The battle reads an attack's icon as its effect type: the boss reads the whole number left once the slot's suffix
// is cut ("3_heavy1" is 3), the player's attack its first figure, and the HUD shows the icon as the button's sprite.
// So every master icon is one effect type's figure and its slot's suffix, nothing more, agrees with the weapon of
// its attack group's rows and of the character's figure, and names a button of the UI atlas; the characters' buttons
// differ by weapon, and each effect type's button draws its own emblem, the normal attack's too (no lettering).
TEST(ImagePacking, EveryAttackIconReadsAsItsEffectTypeAndNamesAButton) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    auto table = [&](const char* name) -> const MasterTable& {
        for (const MasterTable& t : set.tables)
            if (t.name == name) return t;
        ADD_FAILURE() << name;
        return set.tables.front();
    };
    auto column = [](const MasterTable& t, const std::string& name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        ADD_FAILURE() << t.name << "." << name;
        return size_t(0);
    };
    const MasterTable& characters = table("m_character");
    const MasterTable& attacks = table("m_character_attack");
    const size_t groupOfAttack = column(attacks, "group_id"), weaponOfAttack = column(attacks, "weapon_attribute");
    std::map<std::string, std::set<std::string>> weaponsOfGroup;
    for (const auto& row : attacks.rows)
        weaponsOfGroup[row[groupOfAttack].value_or("")].insert(row[weaponOfAttack].value_or("NULL"));

    struct Slot {
        const char* icon;
        const char* group;
        const char* suffix;
    };
    const Slot slots[] = {{"normal_atk_icon", "m_character_attack_group_id_normal", "_normal"},
                          {"heavy_atk_icon1", "m_character_attack_group_id_heavy1", "_heavy1"},
                          {"heavy_atk_icon2", "m_character_attack_group_id_heavy2", "_heavy2"},
                          {"heavy_atk_icon3", "m_character_attack_group_id_heavy3", "_heavy3"}};
    const size_t idAt = column(characters, "id"), modelAt = column(characters, "resource_3d_id");
    // The effect type each figure's weapon hits with.
    const std::map<std::string, std::string> typeOfWeapon = {
        {"none", "1"}, {"sword", "2"}, {"bow", "3"}, {"staff", "4"}};
    std::set<std::string> named;
    std::map<std::string, std::set<std::string>> typesOfSlot;
    for (const Slot& slot : slots) {
        const size_t iconAt = column(characters, slot.icon), groupAt = column(characters, slot.group);
        for (const auto& row : characters.rows) {
            SCOPED_TRACE(row[idAt].value_or("?") + " " + slot.icon);
            const bool hasAttack = row[groupAt].has_value() && *row[groupAt] != "0";
            if (!row[iconAt].has_value()) {
                EXPECT_FALSE(hasAttack) << "an attack without an icon";
                continue;
            }
            const std::string& icon = *row[iconAt];
            SCOPED_TRACE(icon);
            // One figure of an effect type (1 fist ... 5 heal), then exactly the slot's suffix.
            ASSERT_EQ(icon.size(), 1 + std::strlen(slot.suffix));
            EXPECT_TRUE(icon[0] >= '1' && icon[0] <= '5') << "no effect type";
            EXPECT_EQ(icon.substr(1), slot.suffix);
            if (hasAttack) {
                EXPECT_EQ(weaponsOfGroup[*row[groupAt]], std::set<std::string>{icon.substr(0, 1)})
                    << "the attack group's weapon is another";
                const Description* figure = set.Find(set.figures, row[modelAt].value_or("") + "_mdl");
                ASSERT_NE(figure, nullptr) << "no figure";
                const auto weapon = figure->Root().FindMember("weapon");
                ASSERT_NE(weapon, figure->Root().MemberEnd());
                const auto type = typeOfWeapon.find(weapon->value.GetString());
                ASSERT_NE(type, typeOfWeapon.end()) << weapon->value.GetString();
                EXPECT_EQ(icon.substr(0, 1), type->second) << "the figure carries another weapon";
                typesOfSlot[slot.suffix].insert(icon.substr(0, 1));
            }
            EXPECT_NE(SpriteNamed(ui, icon), nullptr) << "no button in the UI atlas";
            named.insert(icon);
        }
    }
    // Fists, swords, bows and spells each have characters, so the buttons differ from one character to the next.
    const std::set<std::string> allTypes = {"1", "2", "3", "4"};
    EXPECT_EQ(typesOfSlot["_normal"], allTypes);
    EXPECT_EQ(typesOfSlot["_heavy1"], allTypes);

    // Every effect type's button in a slot draws its own emblem, filling a good part of the button; so do the
    // battle level's buttons of the three skill slots (a sword, a bow and a spell's star).
    const std::vector<std::vector<std::string>> buttonSets = {{"1_normal", "2_normal", "3_normal", "4_normal"},
                                                              {"1_heavy1", "2_heavy1", "3_heavy1", "4_heavy1"},
                                                              {"2_heavy1", "3_heavy2", "4_heavy3"}};
    for (const std::vector<std::string>& buttons : buttonSets) {
        std::set<std::vector<uint8_t>> emblems;
        for (const std::string& name : buttons) {
            const PackedSprite* sprite = SpriteNamed(ui, name);
            ASSERT_NE(sprite, nullptr) << name;
            std::vector<uint8_t> mask;
            for (int y = 0; y < sprite->height; ++y)
                for (int x = 0; x < sprite->width; ++x) {
                    const uint8_t* p =
                        &ui.image.rgba[(size_t(sprite->y + y) * size_t(ui.image.width) + size_t(sprite->x + x)) * 4];
                    mask.push_back(p[3] == 255 && p[0] > 235 && p[1] > 230 && p[2] > 210);
                }
            EXPECT_GT(std::count(mask.begin(), mask.end(), 1), sprite->width * sprite->height / 16) << name;
            EXPECT_TRUE(emblems.insert(mask).second) << name << " draws another button's emblem";
        }
    }
    // The normal attack's buttons are emblems, not a lettered disc.
    for (const Description& d : set.atlases)
        if (d.name == "sample_ui")
            for (const auto& sprite : d.Root()["sprites"].GetArray())
                if (std::string name = sprite["name"].GetString(); name.size() > 7 && name.substr(1) == "_normal") {
                    EXPECT_STREQ(sprite["shape"].GetString(), "emblem") << name;
                    EXPECT_FALSE(sprite.HasMember("label")) << name;
                }
}

// The lock mark of closed stages, link slots and growth-board nodes reads as a padlock, not a plain square: its top
// corners are clear, a clear hole stands inside the shackle's arch (opaque above it and on both sides), and the
// body, the shackle and the rim show colours of their own.
TEST(ImagePacking, TheLockMarkIsAPadlock) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    const PackedSprite* lock = SpriteNamed(ui, "ico_lock_s");
    ASSERT_NE(lock, nullptr);
    auto at = [&](int x, int y) {
        return &ui.image.rgba[(size_t(lock->y + y) * size_t(ui.image.width) + size_t(lock->x + x)) * 4];
    };
    auto opaque = [&](int x, int y) { return at(x, y)[3] > 200; };
    const int w = lock->width, h = lock->height;
    EXPECT_FALSE(opaque(0, 0));
    EXPECT_FALSE(opaque(w - 1, 0));
    bool hole = false;
    for (int y = 1; y < h / 2 && !hole; ++y)
        for (int x = 1; x < w - 1 && !hole; ++x) {
            if (at(x, y)[3] > 20) continue;
            bool above = false, left = false, right = false;
            for (int k = 0; k < y; ++k) above = above || opaque(x, k);
            for (int k = 0; k < x; ++k) left = left || opaque(k, y);
            for (int k = x + 1; k < w; ++k) right = right || opaque(k, y);
            hole = above && left && right;
        }
    EXPECT_TRUE(hole) << "no clear hole inside the shackle";
    std::set<std::vector<uint8_t>> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y)[3] == 255)
                colours.insert({uint8_t(at(x, y)[0] / 32), uint8_t(at(x, y)[1] / 32), uint8_t(at(x, y)[2] / 32)});
    EXPECT_GE(colours.size(), 3u) << "the lock is drawn in fewer than three colours";
}

// A damage number reads clear of the enemy it hit: the game places it 1 unit above the figure's feet (a heal 1.5), so
// over the sample's enemies, taller than that, it starts on the body; its rise has to carry its figures' foot above
// the head of every ordinary enemy (the bosses are taller than any number's road) as the quest's follow camera sees
// it at 960 x 640, the UI's 640 units high. A number's figures are about 0.73 of its label's font size high, times
// the size its pattern ends at.
TEST(ScreenLevels, TheDamageNumbersRiseClearOfTheEnemiesTheyHit) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::map<std::string, float> constants;
    for (const MasterTable& table : set.tables)
        if (table.name == "m_constant")
            for (const auto& row : table.rows)
                if (row[0] && row[1] && row[0]->rfind("camera.", 0) == 0) constants[*row[0]] = std::stof(*row[1]);
    ASSERT_EQ(constants.count("camera.elevation_angle") + constants.count("camera.elevation_length") +
                  constants.count("camera.field_of_view"),
              3u);
    const float pi = 3.14159265f, elevation = constants["camera.elevation_angle"] * pi / 180;
    const float distance = constants["camera.elevation_length"];
    const float halfFov = constants["camera.field_of_view"] * 0.5f * pi / 180;
    // Pixels above the looked-at feet of a point that high above them, the camera looking down at the feet.
    auto above = [&](float height) {
        const float up = height * std::cos(elevation), depth = distance - height * std::sin(elevation);
        return up / depth / std::tan(halfFov) * 320.0f;
    };

    float tallest = 0;
    for (const Description& figure : set.figures)
        if (figure.Root()["kind"].GetString() == std::string("enemy"))
            tallest = std::max(tallest, figure.Root()["height"].GetFloat());
    ASSERT_GT(tallest, 1.4f);

    const Description* label = set.Find(set.prefabs, "DamageUI");
    const Description* patterns = set.Find(set.prefabs, "DamageUIPatterns");
    ASSERT_TRUE(label != nullptr && patterns != nullptr);
    const float fontSize = label->Root()["components"][0]["fields"]["mFontSize"].GetFloat();
    const rapidjson::Value& actions = patterns->Root()["components"][0]["fields"]["actPatterns"];
    ASSERT_EQ(actions.Size(), 8u);
    auto lastValue = [](const rapidjson::Value& curve) {
        const rapidjson::Value& keys = curve["m_Curve"];
        return keys[keys.Size() - 1]["value"].GetFloat();
    };
    const char* names[] = {"Normal", "Critical",   "unused",       "Disadvantage",
                           "Slip",   "GoodNormal", "GoodCritical", "Healing"};
    for (rapidjson::SizeType i = 0; i < actions.Size(); ++i) {
        const float rise = lastValue(actions[i]["animVertical"]), size = lastValue(actions[i]["animSize"]);
        const float anchor = above(i == 7 ? 1.5f : 1.0f);
        const float foot = anchor + rise - 0.5f * 0.73f * fontSize * size;
        EXPECT_GT(foot, above(tallest)) << names[i] << ": its figures end " << foot << " px above the feet, the head "
                                        << above(tallest) << " px";
        // Yet within the field: it stays below the HUD's top row, a fifth of the screen above the feet at most.
        EXPECT_LT(anchor + rise, 640.0f / 5 + above(tallest)) << names[i];
    }
}

// The co-op battle's fixed camera frames its fight as the quest's follow camera does: no nearer or farther than that
// camera's distance from the ground between the players' start and the boss's (0, 0, 5), so its figures show at the
// quest's size, and its view's top edge meets the ground inside the arena's field (60 x 44 about the middle), so no
// empty night shows above the field. It stood 17 units away and looked out past the field's far edge.
TEST(ScreenLevels, TheCoopBattleCameraFramesItsFieldAsTheQuestCameraDoes) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    float questDistance = 0;
    for (const MasterTable& table : set.tables)
        if (table.name == "m_constant")
            for (const auto& row : table.rows)
                if (row[0] && row[1] && *row[0] == "camera.elevation_length") questDistance = std::stof(*row[1]);
    ASSERT_GT(questDistance, 0);
    const Description* level = set.Find(set.levels, "CoQuestBattleCore");
    ASSERT_NE(level, nullptr);
    const rapidjson::Value* camera = nullptr;
    for (const rapidjson::Value& object : level->Root()["objects"].GetArray())
        if (object.HasMember("name") && object["name"].GetString() == std::string("Main Camera")) camera = &object;
    ASSERT_NE(camera, nullptr);
    const float y = (*camera)["position"][1].GetFloat(), z = (*camera)["position"][2].GetFloat();
    const float pitch = (*camera)["rotation"][0].GetFloat();
    float fov = 0;
    for (const rapidjson::Value& component : (*camera)["components"].GetArray())
        if (component.HasMember("class") && component["class"].GetString() == std::string("Camera"))
            fov = component["fields"]["field of view"].GetFloat();
    ASSERT_GT(fov, 0);
    const float distance = std::sqrt(y * y + (2.5f - z) * (2.5f - z));
    EXPECT_GT(distance, questDistance * 0.85f);
    EXPECT_LT(distance, questDistance * 1.15f);
    const float top = (pitch - fov * 0.5f) * 3.14159265f / 180;
    ASSERT_GT(top, 0.0f) << "the view's top edge looks above the horizon";
    EXPECT_LT(z + y / std::tan(top), 22.0f) << "the view's top edge meets the ground beyond the field";
}

// The battle's numbers read as a game's figures: each damage glyph and each combo figure draws a figure of its own,
// and the damage glyphs are shaded, light at their top and darker at their foot, inside a dark rim.
TEST(ImagePacking, TheBattlesNumbersAreFiguresEachOfItsOwn) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    ASSERT_EQ(art.fonts.count("sample_damage_36"), 1u);
    const PackedFont& font = art.fonts.at("sample_damage_36");
    std::map<std::vector<uint8_t>, char> glyphs;
    for (char figure : std::string("+0123456789")) {
        auto g = std::find_if(font.glyphs.begin(), font.glyphs.end(),
                              [&](const PackedGlyph& glyph) { return glyph.codePoint == uint32_t(figure); });
        ASSERT_NE(g, font.glyphs.end()) << figure;
        // The rim stays within the glyph's advance, which is what a label measures to fit its text.
        EXPECT_GE(g->offsetX, 0) << figure;
        EXPECT_LE(g->offsetX + g->width, g->advance) << figure;
        const std::vector<uint8_t> pixels = PixelsOf(font.image, g->x, g->y, g->width, g->height);
        EXPECT_TRUE(glyphs.emplace(pixels, figure).second) << figure << " draws the same as " << glyphs[pixels];
        // Brightness of the opaque pixels in the glyph's upper and lower thirds, and the darkest of them.
        float upper = 0, lower = 0, darkest = 255;
        int upperCount = 0, lowerCount = 0;
        for (int row = 0; row < g->height; ++row)
            for (int col = 0; col < g->width; ++col) {
                const uint8_t* p = &pixels[(size_t(row) * size_t(g->width) + size_t(col)) * 4];
                if (p[3] < 250) continue;
                darkest = std::min(darkest, float(p[0]));
                if (p[0] < 128) continue;  // the rim
                if (row < g->height / 3) upper += p[0], ++upperCount;
                if (row >= g->height * 2 / 3) lower += p[0], ++lowerCount;
            }
        ASSERT_GT(upperCount, 0) << figure;
        ASSERT_GT(lowerCount, 0) << figure;
        EXPECT_GT(upper / float(upperCount), lower / float(lowerCount) + 20) << figure << " is not shaded";
        EXPECT_LT(darkest, 80) << figure << " has no dark rim";
    }

    ASSERT_EQ(art.atlases.count("SampleHUD Atlas"), 1u);
    const PackedAtlas& hud = art.atlases.at("SampleHUD Atlas");
    std::map<std::vector<uint8_t>, int> figures;
    for (int n = 0; n <= 9; ++n) {
        const PackedSprite* sprite = SpriteNamed(hud, "combo_" + std::to_string(n));
        ASSERT_NE(sprite, nullptr) << n;
        const std::vector<uint8_t> pixels = PixelsOf(hud.image, sprite->x, sprite->y, sprite->width, sprite->height);
        int inked = 0;
        for (size_t i = 3; i < pixels.size(); i += 4) inked += pixels[i] > 200;
        EXPECT_GT(inked, 150) << "combo_" << n << " draws no figure";
        EXPECT_TRUE(figures.emplace(pixels, n).second) << "combo_" << n << " draws the same as " << figures[pixels];
    }
}

namespace {
// Calls `visit` with each UISprite of a level, shown or not, with its object's path and the sprite's fields.
void ForEachLevelSprite(const Description& level,
                        const std::function<void(const std::string&, const rapidjson::Value&)>& visit) {
    std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& object,
                                                                                const std::string& parent) {
        if (!object.IsObject()) return;
        const std::string path =
            parent + "/" + (object.HasMember("name") && object["name"].IsString() ? object["name"].GetString() : "");
        if (object.HasMember("components"))
            for (const rapidjson::Value& component : object["components"].GetArray())
                if (component.HasMember("script") && std::string(component["script"].GetString()) == "UISprite")
                    visit(path, component["fields"]);
        if (object.HasMember("children"))
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path);
    };
    for (const rapidjson::Value& object : level.Root()["objects"].GetArray()) walk(object, "");
}
}  // namespace

// The quest battle's HUD draws every widget with art: each sprite it names is in the atlas it draws from (the
// combo's figures, which the combo names at run time, too), no square widget shows a sprite of one flat colour, and
// the atlas's white only draws bars and backings tinted by their widget.
TEST(ImagePacking, TheQuestBattleHudDrawsNoPlainSquare) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    const Description* level = set.Find(set.levels, "QuestBattle");
    ASSERT_NE(level, nullptr);
    int sprites = 0, comboFigures = 0;
    ForEachLevelSprite(*level, [&](const std::string& path, const rapidjson::Value& fields) {
        const std::string atlasName = fields["mAtlas"]["ref"].GetString();
        const std::string name = fields["mSpriteName"].GetString();
        const int width = fields.HasMember("mWidth") ? fields["mWidth"].GetInt() : 100;
        const int height = fields.HasMember("mHeight") ? fields["mHeight"].GetInt() : 100;
        ++sprites;
        ASSERT_EQ(art.atlases.count(atlasName), 1u) << path;
        const PackedAtlas& atlas = art.atlases.at(atlasName);
        const PackedSprite* sprite = SpriteNamed(atlas, name);
        ASSERT_NE(sprite, nullptr) << path << " names \"" << name << "\", which " << atlasName << " lacks";
        // The combo's three figures take "combo_0" to "combo_9" from their own atlas at run time.
        for (const char* figure : {"/ComboUI/Container/One", "/ComboUI/Container/Two", "/ComboUI/Container/Three"})
            if (path.size() >= std::strlen(figure) &&
                path.compare(path.size() - std::strlen(figure), std::string::npos, figure) == 0) {
                ++comboFigures;
                for (int n = 0; n <= 9; ++n)
                    EXPECT_NE(SpriteNamed(atlas, "combo_" + std::to_string(n)), nullptr) << path << ": " << n;
            }
        if (name == "white") {
            bool tinted = false;
            if (fields.HasMember("mColor"))
                for (int c = 0; c < 4; ++c) tinted = tinted || fields["mColor"][c].GetFloat() < 1.0f;
            EXPECT_TRUE(tinted) << path << " is a plain white " << width << " x " << height;
            return;
        }
        const std::vector<uint8_t> pixels = PixelsOf(atlas.image, sprite->x, sprite->y, sprite->width, sprite->height);
        bool flat = true;
        for (size_t i = 4; i < pixels.size() && flat; ++i) flat = pixels[i] == pixels[i % 4];
        const bool square = std::max(width, height) < 2 * std::min(width, height);
        EXPECT_FALSE(flat && square) << path << " shows \"" << name << "\", a plain square";
    });
    EXPECT_GT(sprites, 50);
    EXPECT_EQ(comboFigures, 3);
}

// The league battle's HUD draws from the atlases it names: every sprite a widget shows is in its atlas, and so are
// the soul bombs' sprites, which the bomb sockets take at run time ("skill_empty", "skill_on1" to "skill_on3"); the UI
// atlas held none of them. No square widget shows one flat colour: each side's mark was a plain red square.
TEST(ImagePacking, TheLeagueBattleHudsSpritesAreInTheirAtlases) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    const Description* level = set.Find(set.levels, "TeamBattleCore");
    ASSERT_NE(level, nullptr);
    int sprites = 0, sockets = 0;
    ForEachLevelSprite(*level, [&](const std::string& path, const rapidjson::Value& fields) {
        if (!fields.HasMember("mAtlas") || !fields.HasMember("mSpriteName")) return;
        const std::string atlasName = fields["mAtlas"]["ref"].GetString();
        ++sprites;
        ASSERT_EQ(art.atlases.count(atlasName), 1u) << path << " draws from " << atlasName;
        const PackedAtlas& atlas = art.atlases.at(atlasName);
        std::vector<std::string> names = {fields["mSpriteName"].GetString()};
        if (path.find("/SoulBombs/Bomb") != std::string::npos) {
            ++sockets;
            for (const char* lit : {"skill_empty", "skill_on1", "skill_on2", "skill_on3"}) names.push_back(lit);
        }
        // The tactics panels' plate is named by the side's order when the battle sets up.
        if (path.find("Tactics/Bg") != std::string::npos)
            for (const char* lit : {"seat_atk2", "seat_hp2", "seat_crt2"}) names.push_back(lit);
        for (const std::string& name : names) {
            const PackedSprite* sprite = SpriteNamed(atlas, name);
            EXPECT_NE(sprite, nullptr) << path << " shows \"" << name << "\", which " << atlasName << " lacks";
            if (sprite == nullptr || name == "white") continue;
            // A square widget whose opaque pixels nearly all share one colour reads as a stand-in (the
            // side's mark was a red rounded square).
            const std::vector<uint8_t> pixels =
                PixelsOf(atlas.image, sprite->x, sprite->y, sprite->width, sprite->height);
            std::map<std::vector<uint8_t>, int> colours;
            int opaque = 0, most = 0;
            for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
                if (pixels[i + 3] < 128) continue;
                ++opaque;
                most = std::max(most, ++colours[{pixels[i], pixels[i + 1], pixels[i + 2]}]);
            }
            // (A frame, an outline round a clear middle, may be one colour.)
            const bool filled = opaque * 10 >= int(pixels.size() / 4) * 6;
            const bool flat = filled && most * 10 >= opaque * 9;
            const int width = fields.HasMember("mWidth") ? fields["mWidth"].GetInt() : 100;
            const int height = fields.HasMember("mHeight") ? fields["mHeight"].GetInt() : 100;
            EXPECT_FALSE(flat && std::max(width, height) < 2 * std::min(width, height))
                << path << " shows \"" << name << "\", a plain square";
        }
    });
    EXPECT_GT(sprites, 20);
    EXPECT_EQ(sockets, 6) << "three soul-bomb sockets a side";
}

// Every camera of a level or prefab description: whether it is orthographic (a UI camera) and its fields.
void ForEachCamera(const Description& d, const std::function<void(bool, const rapidjson::Value&)>& each) {
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& object) {
        if (!object.IsObject()) return;
        if (object.HasMember("components"))
            for (const rapidjson::Value& component : object["components"].GetArray()) {
                if (!component.HasMember("class") || std::string(component["class"].GetString()) != "Camera") continue;
                const rapidjson::Value& fields = component["fields"];
                each(fields.HasMember("orthographic") && fields["orthographic"].GetBool(), fields);
            }
        if (object.HasMember("children"))
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child);
    };
    const rapidjson::Value& root = d.Root();
    if (root.HasMember("objects"))
        for (const rapidjson::Value& object : root["objects"].GetArray()) walk(object);
    else
        walk(root);
}

// A damage number keeps its depth from the battle camera when it is carried into the UI camera's space, so each
// battle level's UI camera must reach as deep as its battle cameras see, or the numbers are clipped away unseen.
TEST(ScreenLevels, TheBattlesUiCamerasReachAsDeepAsTheirBattleCameras) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    for (const char* name : {"QuestBattle", "TeamBattleCore", "CoQuestBattleCore"}) {
        const Description* level = set.Find(set.levels, name);
        ASSERT_NE(level, nullptr) << name;
        float uiFar = 0, worldFar = 0;
        ForEachCamera(*level, [&](bool ortho, const rapidjson::Value& fields) {
            const float far = fields["far clip plane"].GetFloat();
            (ortho ? uiFar : worldFar) = std::max(ortho ? uiFar : worldFar, far);
        });
        EXPECT_GT(worldFar, 0) << name;
        EXPECT_GE(uiFar, worldFar) << name;
    }
}

// The gacha result keeps as many of its star grid's "chara_hoshi0N" textures as the drawn character's rarity; each
// names a picture of the size it is shown that inks a star, so a kept star is never an empty widget.
TEST(ScreenLevels, TheGachaResultsRarityStarsArePicturesOfTheSizeTheyAreShown) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* level = set.Find(set.levels, "CharaGachaResult");
    ASSERT_NE(level, nullptr);
    int stars = 0;
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& object) {
        if (!object.IsObject()) return;
        const std::string name = object.HasMember("name") ? object["name"].GetString() : "";
        if (name.rfind("chara_hoshi0", 0) == 0)
            for (const rapidjson::Value& component : object["components"].GetArray()) {
                if (!component.HasMember("script") || std::string(component["script"].GetString()) != "UITexture")
                    continue;
                ++stars;
                const rapidjson::Value& fields = component["fields"];
                ASSERT_TRUE(fields.HasMember("mTexture")) << name << " has no picture";
                const std::string asset = fields["mTexture"]["asset"].GetString();
                ASSERT_EQ(asset.rfind("picture:", 0), 0u) << name << ": " << asset;
                const Description* picture = set.Find(set.pictures, asset.substr(8));
                ASSERT_NE(picture, nullptr) << asset;
                PackedPicture packed;
                ASSERT_TRUE(PackPicture(*picture, packed, error)) << error;
                EXPECT_EQ(packed.image.width, fields["mWidth"].GetInt()) << name;
                EXPECT_EQ(packed.image.height, fields["mHeight"].GetInt()) << name;
                int inked = 0;
                for (size_t i = 3; i < packed.image.rgba.size(); i += 4) inked += packed.image.rgba[i] > 128;
                EXPECT_GT(inked, int(packed.image.rgba.size() / 4 / 4)) << asset << " inks no star";
            }
        if (object.HasMember("children"))
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child);
    };
    for (const rapidjson::Value& object : level->Root()["objects"].GetArray()) walk(object);
    EXPECT_EQ(stars, 5);
}

// The overlays that keep their own UI root and camera across levels (the message boxes and the mission banner, the
// curtain, the tap flashes, the menus' background) lie in the world where they were spawned, seen only by their own
// cameras' layers. A battle camera that draws one of those layers shows the overlay on the field: the mission
// banner waiting off screen was a dark strip with tiny text beside the party, the menus' background a grey
// rectangle under the first group.
TEST(ScreenLevels, TheBattlesCamerasLeaveTheKeptOverlaysToTheirOwnCameras) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    // Every camera of a description, with whether it is orthographic and its culling mask.
    auto cameras = [](const Description& d, const std::function<void(bool, uint32_t)>& each) {
        ForEachCamera(d, [&](bool ortho, const rapidjson::Value& fields) {
            each(ortho, fields.HasMember("m_CullingMask") ? uint32_t(fields["m_CullingMask"]["m_Bits"].GetUint())
                                                          : 0xFFFFFFFFu);
        });
    };
    uint32_t overlays = 0;
    for (const Description& d : set.prefabs) cameras(d, [&](bool, uint32_t mask) { overlays |= mask; });
    EXPECT_NE(overlays & (1u << 8), 0u) << "the message boxes' and the mission banner's layer";
    EXPECT_NE(overlays & (1u << 11), 0u) << "the menus' background's layer";
    // (The league battle's camera draws layer 8 on purpose: its fighters' name labels lie there.)
    for (const char* name : {"QuestBattle", "CoQuestBattleCore"}) {
        const Description* level = set.Find(set.levels, name);
        ASSERT_NE(level, nullptr) << name;
        int battleCameras = 0;
        cameras(*level, [&](bool ortho, uint32_t mask) {
            if (ortho) return;
            ++battleCameras;
            for (int layer = 0; layer < 32; ++layer)
                EXPECT_FALSE((mask & overlays) >> layer & 1u) << name << "'s camera draws layer " << layer;
        });
        EXPECT_GE(battleCameras, 1) << name;
    }
}

// The whole sample, as the server and the client find it: the master database deciphers with the
// deployment's key and lists the bundles the server folder holds, each of which deciphers to a bundle
// stream of the listed size.
TEST_F(EngineObjectsTest, TheSampleIsWhatTheServerAndTheClientRead) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;

    std::string text;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/deployment.json", text));
    ios::DeploymentSettings deployment;
    ASSERT_TRUE(ios::ParseDeploymentSettings(text, deployment, &error)) << error;
    const std::string masterKey = deployment.GetString("masterDatabaseKey");
    const std::string assetKey = deployment.GetString("assetBundleKey");
    EXPECT_EQ(deployment.GetInteger("chatPort"), 6667);
    // The CA the bundle names is the one the server's certificate comes from.
    std::string bundleCa, serverCa;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/" + deployment.GetString("caFile"), bundleCa));
    ASSERT_TRUE(
        ReadWholeFile(std::filesystem::path(options.server).parent_path().string() + "/certs/ca.pem", serverCa));
    EXPECT_EQ(bundleCa, serverCa);
    EXPECT_NE(bundleCa.find("BEGIN CERTIFICATE"), std::string::npos);
    // The title signs in with the public half of the account key the server's certificates folder holds.
    std::string accountKey;
    ASSERT_TRUE(ReadWholeFile(
        std::filesystem::path(options.server).parent_path().string() + "/certs/account-public.xml", accountKey));
    ASSERT_NE(accountKey.find("<RSAKeyValue>"), std::string::npos);
    int keyCopies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(options.bundle + "/Data")) {
        std::string bytes;
        if (entry.is_regular_file() && ReadWholeFile(entry.path().string(), bytes) &&
            bytes.find(accountKey) != std::string::npos)
            ++keyCopies;
    }
    EXPECT_EQ(keyCopies, 1);

    // The UI toolkit's shader set is stored with the built-in shaders, every variant under its name.
    std::string builtins;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/morva default resources", builtins));
    // The store's catalogue is one the store reads.
    std::vector<ios::StoreProduct> catalogue;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/store/products", text));
    EXPECT_TRUE(ios::ParseStoreCatalogue(text, catalogue, &error)) << error;
    for (const LiroShaderText& shader : MakeLiroShaderTexts())
        EXPECT_NE(builtins.find("Shader \"" + shader.name + "\""), std::string::npos) << shader.name;
    // So are the quest maps' shaders the map builder finds by name.
    for (const char* name : {"VANTOR/Map/MAP Vertex Colored", "VANTOR/Map/Mobile MAP Vertex Colored",
                             "VANTOR/Map/Mobile MAP Vertex Colored Transparent", "VANTOR/Map/Boxes"})
        EXPECT_NE(builtins.find(std::string("Shader \"") + name + "\""), std::string::npos) << name;
    // And the menus' shadowed character shader with the three values they set.
    const size_t character = builtins.find("Shader \"VANTOR/Characters/Character One Light Shadow\"");
    ASSERT_NE(character, std::string::npos);
    for (const char* property : {"_ShadowColor", "_ShadowOffsetX", "_ShadowOffsetY"})
        EXPECT_NE(builtins.find(property, character), std::string::npos) << property;
    // Its shadow shows: after the opaque scene, a first pass laying the model on its ground in the shadow colour,
    // leant by the offsets and blended once a pixel over what lies there, writing no depth; then the body's pass
    // (the pixel test of the home page's stage sees where it falls).
    {
        const size_t end = builtins.find("Shader \"", character + 1);
        const std::string text =
            builtins.substr(character, end == std::string::npos ? std::string::npos : end - character);
        const size_t shadowPass = text.find("Pass {"), bodyPass = text.find("Pass {", shadowPass + 1);
        ASSERT_NE(bodyPass, std::string::npos);
        const std::string shadow = text.substr(shadowPass, bodyPass - shadowPass);
        for (const char* part : {"ZWrite Off", "Blend SrcAlpha OneMinusSrcAlpha", "Comp NotEqual Pass Replace",
                                 "vec2(_ShadowOffsetX, -_ShadowOffsetY)", "_ShadowColor.a"})
            EXPECT_NE(shadow.find(part), std::string::npos) << part;
        EXPECT_NE(text.find("combine texture * constant", bodyPass), std::string::npos);
        EXPECT_LT(text.find("\"Queue\" = \"Geometry+10\""), shadowPass);
    }
    // And the battle characters' toon shader, the one their EX cut-in swaps in and the quest result's staging one,
    // with the face atlas and the colours the flashes set.
    for (const char* name :
         {"VANTOR/Characters/Character One Light One Material", "VANTOR/Characters/Character One Light Movie",
          "VANTOR/Characters/Character One Light One Material No Shadow"}) {
        const size_t toon = builtins.find(std::string("Shader \"") + name + "\"");
        ASSERT_NE(toon, std::string::npos) << name;
        for (const char* property : {"_MainTex2", "_OutlineColor", "_Emission"})
            EXPECT_NE(builtins.find(property, toon), std::string::npos) << name << " " << property;
    }

    std::string master;
    ASSERT_TRUE(ReadWholeFile(options.server + "/master/master.db", master));
    std::vector<uint8_t> enciphered(master.begin(), master.end()), plain;
    ASSERT_TRUE(ReadWholeFile(options.server + "/master/version.json", text));
    EXPECT_NE(text.find("\"hash\":\"" + Md5Hex(enciphered) + "\""), std::string::npos) << text;
    ASSERT_TRUE(DecipherBlocks256(enciphered, masterKey, plain));
    sqlite3* db = OpenInMemory(plain);
    ASSERT_NE(db, nullptr);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT asset_bundle_name, version, ios_file_size, ios_encrypted_file_size "
                                 "FROM m_asset_bundle",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    int bundles = 0;
    int plainBundles = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++bundles;
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(
            options.server + "/asset_bundle/ios/" + std::to_string(sqlite3_column_int(statement, 1)) + "/" + name,
            file))
            << name;
        EXPECT_EQ(int64_t(file.size()), sqlite3_column_int64(statement, 3)) << name;
        std::vector<uint8_t> stream(file.begin(), file.end());
        // "<name>.byte" is enciphered; any other bundle is served as written.
        const bool enciphered = name.size() > 5 && name.compare(name.size() - 5, 5, ".byte") == 0;
        plainBundles += enciphered ? 0 : 1;
        if (enciphered) {
            ASSERT_TRUE(DecipherBlocks256(std::vector<uint8_t>(file.begin(), file.end()), assetKey, stream)) << name;
        }
        stream.resize(size_t(sqlite3_column_int64(statement, 2)));
        EXPECT_EQ(std::string(stream.begin(), stream.begin() + 8), "MorvaWeb") << name;
    }
    sqlite3_finalize(statement);
    EXPECT_GE(bundles, 2);
    EXPECT_EQ(plainBundles, 1) << "one plain bundle for the engine's cache";
    // Raw images: a ".pb" deciphers to a PNG of its served size's plain part, a ".png" is a PNG as served.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT path, version, encrypted_file_size FROM m_raw_image", -1, &statement, nullptr),
        SQLITE_OK);
    int pb = 0, png = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string path = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(
            options.server + "/raw_image/" + std::to_string(sqlite3_column_int(statement, 1)) + "/" + path, file))
            << path;
        EXPECT_EQ(int64_t(file.size()), sqlite3_column_int64(statement, 2)) << path;
        std::vector<uint8_t> image(file.begin(), file.end());
        if (path.size() > 3 && path.compare(path.size() - 3, 3, ".pb") == 0) {
            ++pb;
            ASSERT_TRUE(DecipherBlocks256(std::vector<uint8_t>(file.begin(), file.end()), assetKey, image)) << path;
        } else {
            ++png;
        }
        ASSERT_GE(image.size(), 8u) << path;
        EXPECT_EQ(std::string(image.begin() + 1, image.begin() + 4), "PNG") << path;
    }
    sqlite3_finalize(statement);
    EXPECT_GE(pb, 1);
    EXPECT_EQ(png, 1);
    // Every enemy a quest stage spawns has its thumbnail, by its lower-case model id.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT resource_3d_id FROM m_enemy WHERE 'QuestEnemyThumbnail/' || "
                                 "lower(resource_3d_id) || '.pb' NOT IN (SELECT path FROM m_raw_image)",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        ADD_FAILURE() << "no thumbnail for " << reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    // The home page's images: the beginner banner is the raw image row its constant names (a fixed id, so
    // pictures added later cannot move it), the eight captions in both languages and the event's banner.
    auto rows = [&](const std::string& sql) {
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        int count = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) ++count;
        sqlite3_finalize(statement);
        return count;
    };
    EXPECT_EQ(rows("SELECT 1 FROM m_raw_image r JOIN m_constant c ON c.id = 'loginbonus.beginner_banner_id' AND "
                   "CAST(c.value AS INTEGER) = r.id WHERE r.path = 'LoginBonus/bn_beginner_login_bonus.pb'"),
              1);
    EXPECT_EQ(rows("SELECT 1 FROM m_raw_image GROUP BY id HAVING count(*) > 1"), 0) << "raw image ids are unique";
    // Each character is known by its own face, the gacha's pool among them: no two share a look, and each has its
    // thumbnail and its gacha picture.
    EXPECT_EQ(rows("SELECT 1 FROM m_character GROUP BY resource_2d_id HAVING count(*) > 1"), 0);
    EXPECT_EQ(rows("SELECT 1 FROM m_character GROUP BY resource_3d_id HAVING count(*) > 1"), 0);
    // The book shows each character under its own number: two with one number read as one entry twice.
    EXPECT_EQ(rows("SELECT 1 FROM m_character WHERE book_order IS NOT NULL GROUP BY book_order HAVING count(*) > 1"), 0)
        << "book numbers are unique across the book";
    EXPECT_EQ(rows("SELECT 1 FROM m_character WHERE 'Characters/' || resource_2d_id || '/thumb.pb' NOT IN "
                   "(SELECT path FROM m_raw_image) OR 'Characters/' || resource_2d_id || '/stand_gacha.pb' NOT IN "
                   "(SELECT path FROM m_raw_image)"),
              0);
    // Every item a player can hold has its thumbnail (the orb popup, the item box and the rewards draw it).
    EXPECT_EQ(rows("SELECT 1 FROM m_item WHERE 'Items/' || resource_2d_id || '/thumb.pb' NOT IN "
                   "(SELECT path FROM m_raw_image)"),
              0);
    // Every currency picture the master constants name has its thumbnail (the present box and rewards draw it).
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id LIKE 'default_resource2did_%' AND "
                   "'Items/' || value || '/thumb.pb' NOT IN (SELECT path FROM m_raw_image)"),
              0);
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id LIKE 'default_resource2did_%'"), 5);
    // The quest preparation's three over-limit checks read a missing limit as 0 and would warn on every go.
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id IN ('player.coin_max', 'player.friend_point_max', "
                   "'player.soul_piece_max') AND CAST(value AS INTEGER) > 0"),
              3);
    for (const char* caption : {"gacha", "quest", "battle", "friend", "team", "item", "mission", "other"})
        for (const char* language : {"ja", "en"})
            EXPECT_EQ(rows(std::string("SELECT 1 FROM m_raw_image WHERE path = 'Localize/") + language + "/text_" +
                           caption + ".pb'"),
                      1)
                << language << " " << caption;
    EXPECT_EQ(rows("SELECT 1 FROM m_raw_image WHERE path = 'EventQuest/bn_event_guerrilla_10101_home.pb'"), 1);
    // The quest battle's drops and balls the effect manager loads are downloaded with the title's data: the bound
    // coin and carriers, every soul piece the soul-piece helper names (004 to 021), the bomb and heal balls.
    {
        std::vector<std::string> drops{"QuestBattle/Items/ITM_BOUND_COIN", "QuestBattle/Items/ITM_BOUND_COMMON",
                                       "QuestBattle/Items/ITM_BOUND_PACKAGE",
                                       "Effects/Game/Common/Battle/FX_PBL/FX_PBL_001_pfb",
                                       "Effects/Game/Common/Battle/FX_PBL/FX_HLG_001_pfb"};
        for (int n = 4; n <= 21; ++n)
            drops.push_back(std::string("Effects/Game/Common/Battle/FX_ITM/FX_ITM_0") + (n < 10 ? "0" : "") +
                            std::to_string(n));
        for (const std::string& drop : drops)
            EXPECT_EQ(rows("SELECT 1 FROM m_asset_map a JOIN m_asset_bundle b ON b.asset_bundle_name = "
                           "a.asset_bundle_name AND b.tag = 'TOP_DL' WHERE a.asset_name = 'Prefabs/" +
                           drop + "'"),
                      1)
                << drop;
        // Each character's EX cut-in, by the name its skill asks for: the row's cut-in id, else its EX model's id,
        // else its model's (without "_mdl").
        EXPECT_EQ(rows("SELECT 1 FROM (SELECT replace(coalesce(nullif(ex_cutin_resource_3d_id, ''), "
                       "nullif(ex_atk_resource_3d_id, ''), resource_3d_id), '_mdl', '') AS n FROM m_character) WHERE "
                       "'Prefabs/Skillcuts/SKL_' || n || '/SKL_' || n NOT IN (SELECT a.asset_name FROM m_asset_map a "
                       "JOIN m_asset_bundle b ON b.asset_bundle_name = a.asset_bundle_name AND b.tag = 'TOP_DL')"),
                  0);
    }
    // The character detail's pictures: every character's standing picture, the doors (and their pulsing
    // overlay) of each rarity word, the captions in both languages.
    EXPECT_EQ(rows("SELECT id FROM m_character WHERE 'Characters/' || resource_2d_id || '/stand.pb' NOT IN "
                   "(SELECT path FROM m_raw_image)"),
              0);
    for (const char* word : {"normal", "copper", "silver", "gold"})
        for (const char* form : {"", "2"})
            EXPECT_EQ(rows(std::string("SELECT 1 FROM m_raw_image WHERE path = 'CharacterDetail/detail_") + word +
                           form + ".pb'"),
                      1)
                << word << form;
    for (const char* caption : {"text_soulup", "text_charaup", "text_charalink", "text_gacha_2"})
        for (const char* language : {"ja", "en"})
            EXPECT_EQ(rows(std::string("SELECT 1 FROM m_raw_image WHERE path = 'Localize/") + language + "/" + caption +
                           ".pb'"),
                      1)
                << language << " " << caption;
    // The menus' models (home, shop banners, character detail) each read their character's settings text.
    EXPECT_EQ(rows("SELECT c.id FROM m_character c WHERE NOT EXISTS (SELECT 1 FROM m_asset_map m WHERE "
                   "m.asset_name = 'Texts/_Settings/' || c.resource_3d_id)"),
              0);
    // Rarity 4 has four link slots, one open at first; a character breaks its limit four times at most.
    EXPECT_EQ(rows("SELECT 1 FROM m_character_link_slot WHERE rarity = 4 AND slot_quantity = 4 AND "
                   "init_unlock_slot_quantity = 1"),
              1);
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id = 'character.limit_break.max' AND value = '4'"), 1);
    // The player status counts the rare medals by the item its constant names.
    EXPECT_EQ(rows("SELECT 1 FROM m_item i JOIN m_constant c ON c.id = 'item.id.raremedal' AND "
                   "CAST(c.value AS INTEGER) = i.id"),
              1);
    // The sample player's main team (characters 101-103): the home page waits for each member's settings text,
    // downloaded with the title's data (they name the first party member's model, checked below).
    EXPECT_EQ(rows("SELECT 1 FROM m_character c JOIN m_asset_map m ON m.asset_name = 'Texts/_Settings/' || "
                   "c.resource_3d_id JOIN m_asset_bundle b ON b.asset_bundle_name = m.asset_bundle_name AND "
                   "b.tag = 'TOP_DL' WHERE c.id IN (101, 102, 103)"),
              3);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM m_constant WHERE id='db.common_cache_number'", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    sqlite3_finalize(statement);
    // The sample character's model is downloaded with the title's data, under the path its motion setting names.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT m.asset_bundle_name, b.tag FROM m_asset_map m JOIN m_asset_bundle b ON "
                                 "b.asset_bundle_name = m.asset_bundle_name WHERE m.asset_name LIKE "
                                 "'%Prefabs/Chara/ch10001_base_00_mdl'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "sample_chara.byte");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "TOP_DL");
    EXPECT_NE(sqlite3_step(statement), SQLITE_ROW) << "one row";
    sqlite3_finalize(statement);
    // The controller and every state clip its motion setting names ("State,clip,layer" lines) are in the model's
    // bundle, under the folder of the setting's controller path.
    {
        std::string setting;
        ASSERT_TRUE(
            ReadWholeFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings/ch10001_base_00.txt", setting));
        std::vector<std::string> names{"Prefabs/Chara/ch10001_base_00_ctrl"};
        std::istringstream lines(setting);
        for (std::string line; std::getline(lines, line);) {
            if (std::count(line.begin(), line.end(), ',') != 2) continue;
            const std::string clip = line.substr(line.find(',') + 1, line.rfind(',') - line.find(',') - 1);
            names.push_back("Prefabs/Chara/" + clip);
        }
        ASSERT_EQ(names.size(), 13u) << "the controller and twelve clips";
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT asset_bundle_name FROM m_asset_map WHERE asset_name = ?", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        for (const std::string& name : names) {
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << name;
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "sample_chara.byte") << name;
        }
        sqlite3_finalize(statement);
    }
    // The character detail loads the effects of each character's attack states before it shows the model: every
    // one its settings text names is in a bundle, under its path without "Default/".
    {
        std::vector<std::string> models;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT DISTINCT resource_3d_id FROM m_character", -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            models.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        ASSERT_FALSE(models.empty());
        int effects = 0;
        for (const std::string& model : models) {
            std::string setting;
            ASSERT_TRUE(
                ReadWholeFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings/" + model + ".txt", setting))
                << model;
            std::istringstream lines(setting);
            std::string state;
            for (std::string line; std::getline(lines, line);) {
                if (std::count(line.begin(), line.end(), ',') == 2) state = line.substr(0, line.find(','));
                if (state.rfind("Attack", 0) != 0 || line.rfind("OnEffect,", 0) != 0) continue;
                const size_t from = line.find(',', std::string("OnEffect,").size()) + 1;
                std::string path = line.substr(from, line.find(',', from) - from);
                if (path.rfind("Default/", 0) == 0) path = path.substr(std::string("Default/").size());
                EXPECT_EQ(rows("SELECT 1 FROM m_asset_map WHERE asset_name = '" + path + "'"), 1)
                    << model << " " << path;
                ++effects;
            }
        }
        EXPECT_GE(effects, static_cast<int>(models.size()));
    }
    // The quest blocks' maps, decorations and boxes are downloaded with the title's data under the paths their
    // rows give: a map by its prefab path (the table's "Default/Prefabs/" dropped) with its day and night
    // lightmaps beside it ("pfb" as "D" and "N"), a box below Models/Map_Objects/.
    {
        const std::string downloaded =
            " IN (SELECT a.asset_name FROM m_asset_map a JOIN m_asset_bundle b ON "
            "b.asset_bundle_name = a.asset_bundle_name AND b.tag = 'TOP_DL')";
        const std::string mapPath = "replace(m.path, 'Default/Prefabs/', '')";
        EXPECT_GE(rows("SELECT 1 FROM m_map_model"), 2);
        EXPECT_EQ(rows("SELECT 1 FROM m_map_model m WHERE 'Prefabs/' || " + mapPath + " NOT" + downloaded), 0);
        for (const char* time : {"D", "N"})
            EXPECT_EQ(rows("SELECT 1 FROM m_map_model m WHERE 'Textures/' || replace(" + mapPath + ", 'pfb', '" + time +
                           "') NOT" + downloaded),
                      0)
                << time;
        EXPECT_EQ(rows("SELECT 1 FROM m_map_decoration_model m WHERE 'Prefabs/' || " + mapPath + " NOT" + downloaded),
                  0);
        EXPECT_EQ(
            rows("SELECT 1 FROM m_quest_box_model m WHERE 'Prefabs/Models/Map_Objects/' || m.path NOT" + downloaded),
            0);
        // Every block names a map there is, and every block of a stage is a block there is.
        EXPECT_EQ(rows("SELECT 1 FROM m_quest_block q WHERE q.model_id NOT IN (SELECT id FROM m_map_model)"), 0);
        for (int i = 1; i <= 5; ++i) {
            const std::string column = "m_quest_block_id" + std::to_string(i);
            EXPECT_EQ(rows("SELECT 1 FROM m_quest_stage s WHERE s." + column + " > 0 AND s." + column +
                           " NOT IN (SELECT id FROM m_quest_block)"),
                      0)
                << column;
        }
        // A boss stands only in its stage's last block: a block whose boss is dead never counts its enemies as all
        // killed, so a boss block with another after it could never be left.
        for (int i = 1; i < 5; ++i) {
            const std::string block = "m_quest_block_id" + std::to_string(i);
            EXPECT_EQ(rows("SELECT 1 FROM m_quest_stage s JOIN m_quest_block q ON q.id = s." + block +
                           " WHERE ifnull(q.boss_location1, '') != '' AND s.m_quest_block_id" + std::to_string(i + 1) +
                           " > 0"),
                      0)
                << block;
        }
        // Each enemy and boss model: its motion setting, and the model, controller and state clips it names.
        std::vector<std::string> models;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT resource_3d_id FROM m_enemy UNION SELECT resource_3d_id FROM m_boss",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            models.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        ASSERT_GE(models.size(), 4u);
        for (const std::string& model : models) {
            std::string setting;
            ASSERT_TRUE(ReadWholeFile(
                std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings/" + model + "_mdl.txt", setting))
                << model;
            std::vector<std::string> names{"Texts/_Settings/" + model + "_mdl"};
            std::istringstream lines(setting);
            std::string line;
            std::getline(lines, line);
            names.push_back("Prefabs/" + line.substr(std::string("Default/Prefabs/").size()));
            std::getline(lines, line);
            const std::string controller = line.substr(std::string("Default/Prefabs/").size());
            names.push_back("Prefabs/" + controller);
            const std::string folder = "Prefabs/" + controller.substr(0, controller.rfind('/') + 1);
            std::getline(lines, line);
            std::set<std::string> states;
            for (int state = std::atoi(line.c_str()); state > 0 && std::getline(lines, line); --state) {
                const size_t a = line.find(','), b = line.find(',', a + 1);
                states.insert(line.substr(0, a));
                names.push_back(folder + line.substr(a + 1, b - a - 1));
                for (int events = std::atoi(line.c_str() + b + 1); events > 0 && std::getline(lines, line); --events) {
                }
            }
            // Every state the enemy's modes play; a boss also its EX's "Skill".
            std::vector<std::string> played{"Idle",     "Run",          "SideWalk",     "Attack1",      "Attack2",
                                            "Attack3",  "Attack1Ready", "Attack2Ready", "Attack3Ready", "Guard",
                                            "BackStep", "Damage",       "Damage2",      "StandUp",      "Dead"};
            if (model.rfind("BS_", 0) == 0) played.push_back("Skill");
            for (const std::string& state : played) EXPECT_EQ(states.count(state), 1u) << model << ": " << state;
            for (const std::string& name : names)
                EXPECT_EQ(rows("SELECT 1 FROM m_asset_map m WHERE m.asset_name = '" + name + "' AND m.asset_name" +
                               downloaded),
                          1)
                    << model << ": " << name;
        }
        // An enemy with a texture variation finds its body texture where the resource loader asks for it.
        EXPECT_GE(rows("SELECT 1 FROM m_enemy WHERE variation <> ''"), 1);
        EXPECT_EQ(rows("SELECT 1 FROM m_enemy e WHERE e.variation <> '' AND 'Textures/Models/Character/Enemy/' || "
                       "e.resource_3d_id || '/' || e.resource_3d_id || '_' || e.variation || '_body_o' NOT" +
                       downloaded),
                  0);
    }
    // Exactly one localized asset: the downloaded notice text.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT asset_name FROM m_asset_map WHERE i18n = 1", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "Texts/SampleNotice");
    EXPECT_NE(sqlite3_step(statement), SQLITE_ROW) << "one row";
    sqlite3_finalize(statement);
    // The league notifications' four rows, and the built-in dictionary's keys in the master dictionary.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM m_constant WHERE id LIKE 'team_battle.league_%_notify_%'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 4);
    sqlite3_finalize(statement);
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT dictkey, content_ja, content_en, builtin_tsv FROM m_dictionary WHERE dictkey IN "
                           "('ui_yes', 'error_force_move_title') ORDER BY dictkey",
                           -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "error_force_move_title");
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))).find(".\nReturning"),
              std::string::npos);  // the escaped line break is a line break in the master text
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "はい");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)), "Yes");
    EXPECT_EQ(sqlite3_column_int(statement, 3), 1);
    sqlite3_finalize(statement);
    // Every published sound bank row names a file of the asset host of its size, with its events beside it.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, file_path, version, file_size, flag FROM m_sound_bank ORDER BY id", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> published;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string filePath = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const int version = sqlite3_column_int(statement, 2);
        published.push_back(filePath + " v" + std::to_string(version) + " flag " +
                            std::to_string(sqlite3_column_int(statement, 4)));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(options.server + "/Audio/iOS/v" + std::to_string(version) + "/" + filePath, file));
        EXPECT_EQ(int64_t(file.size()), sqlite3_column_int64(statement, 3)) << filePath;
        soundengine::SoundBankData publishedBank;
        ASSERT_EQ(soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &publishedBank,
                                             &error),
                  soundengine::BankReadStatus::Ok);
        sqlite3_stmt* events = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT event_name, event_id FROM m_sound_bank_event WHERE bank_id = ?", -1,
                                     &events, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(events, 1, sqlite3_column_int(statement, 0));
        size_t eventCount = 0;
        while (sqlite3_step(events) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(events, 0));
            EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(events, 1)),
                      std::to_string(soundengine::NameId(name)));
            ++eventCount;
        }
        sqlite3_finalize(events);
        EXPECT_EQ(eventCount, publishedBank.events.size()) << filePath;
    }
    sqlite3_finalize(statement);
    // The growth screens' sounds (limit break, growth board and its popups) are events of a published bank.
    for (const char* name :
         {"Play_SE_UI_GOUSEI_01", "Play_SE_UI_GOUSEI_CHARA_SHINE", "Play_SE_UI_GOUSEI_SOUL",
          "Play_SE_UI_GOUSEI_SOUL_ABSORB", "Play_SE_UI_GOUSEI_GAGE_FLASH", "Play_SE_UI_BEYOND_LIMIT",
          "Play_SE_UI_STAGE_PATH", "Play_SE_UI_POPUP_SLIDEIN", "Play_SE_UI_ICON_SHINE", "Play_SE_UI_ICON_FLASH",
          "Play_SE_UI_PLUS_MINUS", "Play_SE_UI_RESULT_RANKUP_LOGO", "Play_SE_UI_RESULT_EXP", "Stop_SE_UI_RESULT_EXP"}) {
        sqlite3_stmt* event = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM m_sound_bank_event WHERE event_name = ?", -1, &event, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(event, 1, name, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(event), SQLITE_ROW);
        EXPECT_GE(sqlite3_column_int(event, 0), 1) << name;
        sqlite3_finalize(event);
    }
    // The title's banks are tutorial banks, which the download of either start-up tag fetches: a new device has
    // them in its bank folder only that way.
    EXPECT_EQ(published,
              (std::vector<std::string>{
                  "SE_ACT.bnk v1 flag 0",      "SE_GACHA.bnk v1 flag 0",     "SE_THEATER.bnk v1 flag 0",
                  "SE_TITLE.bnk v1 flag 1",    "SE_UI.bnk v1 flag 0",        "SYSTEM.bnk v1 flag 0",
                  "VOX_CHARA.bnk v1 flag 0",   "_ZK_COMMON.bnk v1 flag 0",   "bgm01_quest.bnk v1 flag 0",
                  "bgm02_boss.bnk v1 flag 0",  "bgm03_gacha.bnk v1 flag 0",  "bgm04_title.bnk v1 flag 1",
                  "bgm05_clear.bnk v1 flag 0", "bgm06_result.bnk v1 flag 0", "bgm07_battle.bnk v1 flag 0",
                  "bgm08_lose.bnk v1 flag 0",  "bgm09_home.bnk v1 flag 1",   "bgm15_lose_result.bnk v1 flag 0",
                  "bgm_theater.bnk v1 flag 0", "SE_UI.bnk v2 flag 0"}));
    sqlite3_close(db);

    // The text resources travel in mainData with the resource table's entries.
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* needle :
         {"default/i18n/common", "buildinjectproperty", "ui_ok\tOK\tOK", "\"build_env\":\"sample\""})
        EXPECT_NE(mainData.find(needle), std::string::npos) << needle;

    // The sound banks ship in the streaming assets in the sound-event engine's form.
    std::string bankFile;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/Raw/Audio/Init.bnk", bankFile));
    soundengine::SoundBankData bank;
    ASSERT_EQ(
        soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(bankFile.data()), bankFile.size(), &bank, &error),
        soundengine::BankReadStatus::Ok)
        << error;
    EXPECT_EQ(bank.name, "Init");
    ASSERT_EQ(bank.parameters.size(), 3u);
    EXPECT_EQ(bank.parameters[0].name, "VOL_SE_MASTER");
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/Raw/Audio/SE_TITLE.bnk", bankFile));
    ASSERT_EQ(
        soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(bankFile.data()), bankFile.size(), &bank, &error),
        soundengine::BankReadStatus::Ok);
    EXPECT_EQ(bank.events.size(), 11u);
}

// The physics settings keep the UI's colliders out of every collision: the battle's HUD buttons lie on the field near
// its origin, where they held a character walking into them for good (the automatic play stood there, out of the
// next enemy group's sight). Every other pair of layers still collides.
TEST_F(EngineObjectsTest, TheUiLayersCollidersTouchNothing) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    constexpr int kUiLayer = 5;
    // The stored matrix: its count, then a word per layer whose bit j says it collides with layer j.
    std::string stored;
    auto put = [&stored](uint32_t word) { stored.append(reinterpret_cast<const char*>(&word), sizeof word); };
    put(32);
    for (int layer = 0; layer < 32; ++layer) put(layer == kUiLayer ? 0u : ~(1u << kUiLayer));
    EXPECT_NE(mainData.find(stored), std::string::npos);
}

// The message boxes, the reward popup and the thumbnails the game loads by resource path: stored in the data
// folder's resources file with the atlases and font they draw with, listed in mainData's resource table, their
// parts wired and their buttons clicking the box's handlers once loaded.
TEST_F(EngineObjectsTest, TheMessageBoxesAreBuiltInResourcesWithTheirPartsWired) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    EXPECT_NE(mainData.find("default/prefabs/common/commonpopup"), std::string::npos);
    EXPECT_NE(mainData.find("default/prefabs/common/quantityconfirmpopup"), std::string::npos);
    EXPECT_NE(mainData.find("default/prefabs/menus/chat/chatcontroller"), std::string::npos);
    for (const char* path :
         {"default/prefabs/menus/chat/message", "default/prefabs/menus/chat/roomselectpopup",
          "default/prefabs/popupscenes/chat", "default/prefabs/popupscenes/editnamepopup",
          "default/prefabs/popupscenes/editcommentpopup", "default/prefabs/popupscenes/othermenupopup",
          "default/prefabs/popupscenes/othermenusupport", "default/prefabs/popupscenes/othermenuoption",
          "default/prefabs/popupscenes/othermenuserial", "default/prefabs/menus/othermenuhistory/buyrecorditem",
          "default/prefabs/menus/othermenuhistory/userecorditem",
          "default/prefabs/menus/othermenubook/othermenubooklist",
          "default/prefabs/menus/othermenubook/othermenubookitem",
          "default/prefabs/menus/othermenubook/othermenubookitemempty",
          "default/prefabs/menus/othermenustatus/teameffectitem",
          "default/prefabs/menus/othermenustatus/completerateitem"})
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
    for (const char* path :
         {"menus/friend/friendlistitem", "menus/friend/demandlistitem", "menus/friend/searchlistitem",
          "popupscenes/friendinvitationpopup", "popupscenes/datalinkingindexpopup",
          "popupscenes/datalinkingguidancepopup", "popupscenes/datalinkingunavailableconfirmpopup",
          "popupscenes/datalinkingsingleconfirmpopup", "popupscenes/datalinkingdoubleconfirmpopup",
          "popupscenes/datalinkingreconfirmpopup"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/") + path), std::string::npos) << path;
    for (const char* path : {"rewardgetpopup", "commonthumbnail", "commonthumbnailmedium", "commonthumbnailquestsmall",
                             "characterthumbnail", "characterthumbnailsmall", "characterthumbnaillarge"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/common/") + path), std::string::npos) << path;
    EXPECT_NE(mainData.find("default/prefabs/common/mission"), std::string::npos);
    for (const char* path : {"common/warningpopup", "common/banpopup", "tutorial/menuguidearrow"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/") + path), std::string::npos) << path;
    for (const char* path : {"backgroundpanel", "characterpanel", "windowpanel", "fullscreeneffectpanel", "fillpanel",
                             "characterpositionview"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/menus/charactertheater/") + path), std::string::npos)
            << path;
    for (const char* path : {"common/manager/effectmanager", "questbattle/ui/damageui", "questbattle/ui/enemygaugeui",
                             "questbattle/ui/friendgaugeui", "questbattle/ui/friendname"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/") + path), std::string::npos) << path;
    for (int n = 8; n <= 19; ++n) {  // the bad statuses' HUD icons, both sets
        const std::string icon =
            std::string("default/prefabs/effects/gui/corepart/ui_qat_0") + (n < 10 ? "0" : "") + std::to_string(n);
        EXPECT_NE(mainData.find(icon), std::string::npos) << icon;
    }
    EXPECT_NE(mainData.find("resources.assets"), std::string::npos);

    SetBaseFolder(options.bundle + "/Data");
    CreatePathNamePersistentManager(2);
    const std::set<std::string> wanted{"CommonPopup",
                                       "QuantityConfirmPopup",
                                       "RewardGetPopup",
                                       "CommonThumbnail",
                                       "CharacterThumbnailSmall",
                                       "Mission",
                                       "WarningPopup",
                                       "BanPopup",
                                       "MenuGuideArrow",
                                       "CharacterPanel",
                                       "CharacterPositionView",
                                       "EffectManager",
                                       "DamageUI",
                                       "EnemyGaugeUI",
                                       "FriendGaugeUI",
                                       "FriendName",
                                       "BossGaugeUI",
                                       "Chat",
                                       "ChatLine",
                                       "RoomSelectPopup",
                                       "EditNamePopup",
                                       "EditCommentPopup",
                                       "ReceiveConfirmPopup",
                                       "ReceiveItem",
                                       "PresentListCell",
                                       "MissionItem",
                                       "OtherMenuController",
                                       "OtherMenuSupportController",
                                       "OtherMenuOptionController",
                                       "OtherMenuSerialController",
                                       "SerialCodeInputForm",
                                       "BuyRecordItem",
                                       "UseRecordItem",
                                       "OtherMenuBookList",
                                       "OtherMenuBookItem",
                                       "OtherMenuBookItemEmpty",
                                       "CompleteRateItem",
                                       "FriendListItem",
                                       "DemandListItem",
                                       "SearchListItem",
                                       "FriendInvitationPopup",
                                       "DataLinkingIndexPopup",
                                       "DataLinkingGuidancePopup",
                                       "DataLinkingUnavailableConfirmPopup",
                                       "DataLinkingSingleConfirmPopup",
                                       "DataLinkingDoubleConfirmPopup",
                                       "DataLinkingReconfirmPopup",
                                       "Cloud_01",
                                       "Cloud_02",
                                       "Cloud_03",
                                       "NamePlate",
                                       "LoginBonusNormal"};
    std::map<std::string, Morva::GameObject*> roots;
    std::map<std::string, Morva::GameObject*> emotionIcons;  // "UI_EMO_..." roots: only the nine built-in ones
    Morva::GameObject* banner = nullptr;
    Morva::GameObject* tapFlash = nullptr;
    for (int32_t pathID = 1; pathID < 12000; ++pathID) {
        auto* go = dynamic_object_cast<Morva::GameObject>(
            ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID)));
        if (go == nullptr) continue;
        const std::string name = go->GetName();
        if (wanted.count(name) != 0 && go->GetComponentCount() > 1) roots[name] = go;
        if (name == "Banner" && go->GetComponentCount() > 1) banner = go;
        if (name == "FX_COM_002") tapFlash = go;
        if (name.rfind("UI_EMO_", 0) == 0) emotionIcons[name] = go;
    }
    ASSERT_EQ(roots.size(), wanted.size());
    ASSERT_NE(banner, nullptr);
    // The tap flash draws its particles with a textured material of its own (without one they would show in
    // the missing-material colour).
    ASSERT_NE(tapFlash, nullptr);
    auto* flashRenderer = tapFlash->QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(flashRenderer, nullptr);
    ASSERT_EQ(flashRenderer->GetMaterialCount(), 1);
    Morva::Material* flashMaterial = flashRenderer->GetMaterial(0);
    ASSERT_NE(flashMaterial, nullptr);
    EXPECT_STREQ(flashMaterial->GetName(), "TapFlash");
    EXPECT_NE(flashMaterial->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture, 0);
    // The theater's emotion icons: each listed under its path and drawing the shared mark; the lineworks are
    // downloaded, never built in.
    std::set<Morva::Sprite*> iconSprites;
    std::set<std::string> expectedIcons;
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "UI_EMO_00" + std::to_string(i);
        expectedIcons.insert(name);
        EXPECT_NE(mainData.find("default/prefabs/effects/menus/charactertheater/ui_emo_00" + std::to_string(i)),
                  std::string::npos)
            << name;
    }
    std::set<std::string> iconNames;
    for (const auto& [name, icon] : emotionIcons) {
        iconNames.insert(name);
        auto* renderer = icon->QueryComponent<Morva::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        Morva::Sprite* sprite = renderer->GetSprite();
        EXPECT_NE(sprite, nullptr) << name;
        iconSprites.insert(sprite);
    }
    EXPECT_EQ(iconNames, expectedIcons);
    EXPECT_EQ(iconSprites.size(), 1u) << "one mark, stored once";
    EXPECT_EQ(mainData.find("ui_emo_010"), std::string::npos);
    // Every serialized reference of the box's component is set, and each button's click names a handler.
    struct Box {
        const char* root;
        const char* component;
        std::vector<const char*> references;
    };
    const Box boxes[] = {
        {"CommonPopup",
         "CommonPopupComponent",
         {"dialogTitle", "dialogMessage", "leftButton", "rightButton", "middleButton", "containerPanel", "scrollview",
          "titleIndex"}},
        {"QuantityConfirmPopup",
         "QuantityConfirmPopupComponent",
         {"dialogTitle", "dialogMessage", "leftButton", "rightButton", "middleButton", "threeLeftButton",
          "threeMiddleButton", "threeRightButton", "useItemType", "leftLabel", "rightLabel", "container",
          "titleIndex"}},
        {"RewardGetPopup",
         "RewardGetPopupComponent",
         {"titleLabel", "messageLabel", "itemNameLabel", "buttonLabel", "thumbnailHolder", "titleObj", "container"}},
        {"CommonThumbnail",
         "CommonThumbnailView",
         {"thumbnail", "frame", "background", "enemyElement", "characterElement", "mask"}},
        {"CharacterThumbnailSmall",
         "CharacterThumbnailView",
         {"content", "thumb", "frame", "inTeamIcon", "element", "level", "loupe", "limitBreakLevel", "bg", "link",
          "mask", "focus", "maxLevel", "select", "buttonController"}},
        {"Banner", "MissionManager", {"title", "message", "animator"}},
        {"WarningPopup",
         "WarningPopupController",
         {"warningAgree", "messageLabel", "containerPanel", "middleBtn", "messageScroll"}},
        {"BanPopup", "BanPopupController", {"messageLabel", "containerPanel", "middleBtn", "messageScroll"}},
        {"MenuGuideArrow", "TweenPosition", {}},  // the tutorial sets its two points
        {"CharacterPanel/Positions", "CharacterPositionContainerView", {"parentPanel"}},
        {"CharacterPositionView", "CharacterPositionView", {"mainCharacterTexture", "faceTexture", "emotion"}},
        {"EffectManager",
         "EffectManager",
         {"Particles", "WalkDustFxPrfbs", "Ambients", "lineFxPrfbs", "subFxPrfbs", "fxStaPrfbs", "HiddingShadow",
          "BoundCoin"}},
        {"DamageUI", "DamageUI", {"damageLabel", "signLabel"}},
        {"EnemyGaugeUI", "EnemyGaugeUI", {"gaugeForeground", "gaugeBackground", "levelLabel"}},
        {"FriendGaugeUI", "GaugeUI", {"gaugeForeground", "gaugeBackground", "levelLabel"}},
        {"FriendName", "FriendName", {"nameLabel"}},
        {"BossGaugeUI",
         "BossGaugeUI",
         {"gaugeForeground", "gaugeBackground", "GaugeBackGround", "nameLabel", "levelLabel"}},
        {"Chat",
         "ChatScene",
         {"submitBtn", "roomSelectBtn", "roomChangeLabel", "roomNumberLabel", "chatTable", "messageInput",
          "messageScroll", "messageScrollPanel", "leftPosRef", "rightPosRef", "topPosRef", "bottomPosRef",
          "characterFilterSource", "closeBtn", "chatContainer", "chatTitle", "chatTitleBase"}},
        {"ChatLine", "ChatNameClickableLink", {}},
        {"RoomSelectPopup", "RoomSelectPopup", {"inputText", "dialogTitle", "leftButton", "rightButton", "container"}},
        {"EditNamePopup", "EditNameView", {"nameLabel", "inputName", "nameCount", "characterFileterSource", "mask"}},
        {"EditNamePopup", "EditNameScene", {"view"}},
        {"EditCommentPopup", "EditCommentView", {"commentLabel", "inputComment", "characterFileterSource", "mask"}},
        {"EditCommentPopup", "EditCommentScene", {"view"}},
        {"ReceiveConfirmPopup",
         "ReceiveConfirmPopupView",
         {"grid", "gridSingle", "overflowMessage", "titleLabel", "descriptionLabel", "descriptionLabelSingle"}},
        {"ReceiveConfirmPopup", "ReceiveConfirmPopupScene", {"view"}},
        {"ReceiveItem", "ReceiveItemView", {"icon", "itemName", "amount", "maskPanel"}},
        {"PresentListCell", "CellController", {"title", "description", "thumbnail", "expiration"}},
        {"MissionItem",
         "MissionItemView",
         {"Title", "Description", "Progress", "RewardName", "RewardValue", "RewardNoticeLabel", "ThumbnailHolder",
          "RewardNotice", "RewardBtn", "ReceiveButton", "NewBadge", "RewardBtnBg", "ItemBaseSprite"}},
        {"OtherMenuController", "OtherMenuController", {"view"}},
        {"OtherMenuSupportController", "OtherMenuSupportController", {"view"}},
        {"OtherMenuOptionController", "OtherMenuOptionController", {"view"}},
        {"OtherMenuOptionController",
         "OtherMenuOptionView",
         {"stopSleepModeSlider", "stopSleepModeLeftLabel", "bgmVolumeSlider", "voiceVolumeSlider",
          "hideStoryClearedSlider", "hideStoryClearedRightLabel", "pushEventEndSlider", "pushEventEndRightLabel",
          "pushMask"}},
        {"OtherMenuSerialController",
         "OtherMenuSerialController",
         {"titleLabel", "serialCodeInputForm", "descriptionLabel", "closeButtonLable"}},
        {"SerialCodeInputForm",
         "SerialCodeInputForm",
         {"campaignSelectHintLabel", "serialInputHintLabel", "campaignLabel", "campaignPopupList",
          "campaignPopupButton", "serialInput", "SendButton", "DisableMask"}},
        {"BuyRecordItem", "BuyRecordItemView", {"date", "title", "value", "thumbnail", "thumbnailBg"}},
        {"UseRecordItem", "UseRecordItemView", {"date", "title", "value", "thumbnail", "thumbnailBg"}},
        {"OtherMenuBookList", "BookListView", {"characterGrid", "TitleBaseCenter", "RarityLabel"}},
        {"OtherMenuBookItem",
         "BookItemView",
         {"thumbnail", "thumbnailBg", "bookOrder", "frame", "attackType", "maxLevel", "isNewBadge"}},
        {"OtherMenuBookItemEmpty", "BookItemView", {"thumbnail", "thumbnailBg", "bookOrder"}},
        {"CompleteRateItem", "CompleteRateItemView", {"chapterLabel", "rateLabel"}},
        {"FriendListItem",
         "FriendListItemView",
         {"level", "snsImage", "snsImageTexture", "charaView", "userName", "snsName", "snsIcon", "friendMessage",
          "lastLoginDate", "allowLimit", "cancelFriendBtn", "sendFriendBtn", "allowFriendBtn", "clearBtn"}},
        {"DemandListItem",
         "FriendListItemView",
         {"level", "charaView", "userName", "friendMessage", "lastLoginDate", "allowLimit", "cancelFriendBtn",
          "sendFriendBtn", "allowFriendBtn", "clearBtn"}},
        {"SearchListItem",
         "SearchListItemView",
         {"charaView", "userName", "friendMessage", "level", "lastLoginDate", "allowButton", "cancelButton",
          "removeButton", "demandButton"}},
        // The popups' scene scripts sit beside "Center", the window they scale (the scene manager finds them below
        // the root).
        {"FriendInvitationPopup/Scene",
         "FriendInvitationScene",
         {"SuccessNumber", "GetItemLabel", "thumbnailView", "thumbnail", "thumbnailBackGround", "thumbnailFrame",
          "iconSprite", "element", "platformIcon", "platformInviteMessage"}},
        {"DataLinkingIndexPopup/Scene", "DataLinkingIndexPopupScene", {"gameServiceLoginView", "facebookLoginView"}},
        {"DataLinkingIndexPopup/Center/Frame/Facebook",
         "ServiceLoginView",
         {"buttonSprite", "icon", "nameLabel", "button", "buttonLabel", "descriptionLabel"}},
        {"DataLinkingGuidancePopup/Scene",
         "DataLinkingGuidancePopupScene",
         {"facebookLoginView", "vilkorIdLoginView", "CloseLabel"}},
        {"DataLinkingUnavailableConfirmPopup/Scene",
         "DataLinkingConfirmPopupScene",
         {"currentWorldPlayerView", "dataExistLabel", "currentWorldContinueLabel"}},
        {"DataLinkingSingleConfirmPopup/Scene",
         "DataLinkingConfirmPopupScene",
         {"currentWorldPlayerView", "dataExistLabel", "currentWorldContinueLabel", "currentWorldTransferLabel"}},
        {"DataLinkingDoubleConfirmPopup/Scene",
         "DataLinkingConfirmPopupScene",
         {"currentWorldPlayerView", "anotherWorldPlayerView", "dataExistLabel", "anotherWorldDataExistLabel",
          "currentWorldContinueLabel", "currentWorldTransferLabel", "anotherWorldCautionLabel",
          "anotherWorldCoutionLabel2"}},
        {"DataLinkingReconfirmPopup/Scene",
         "DataLinkingReconfirmPopupScene",
         {"currentPlayerView", "destinationPlayerView", "cautionLabel"}},
        {"Cloud_01", "CloudView", {}},
        {"Cloud_02", "CloudView", {}},
        {"Cloud_03", "CloudView", {}},
        {"NamePlate", "NamePlateView", {"name", "level", "rarity", "statusTable"}},
        {"LoginBonusNormal", "LoginBonusNormalView", {"itemsGrid", "colliderMask", "addColliderMask", "theater"}},
        {"LoginBonusNormal", "LoginBonusNormalScene", {"loginBonusView"}},
        // The view takes the theater controller of its own object.
        {"LoginBonusNormal", "CharacterTheaterController", {"UiRoot"}},
        {"LoginBonusNormal/Window/Grid/Day31",
         "LoginBonusItemView",
         {"thumbnail", "bg", "frame", "number", "name", "stamp", "stampAnim", "kirakira", "rarity", "rarityGrid",
          "stampSprite"}},
        {"DataLinkingReconfirmPopup/Center/Destination",
         "TransferPlayerView",
         {"nameLabel", "idLabel", "lastLoginLabel", "goldLabel", "coinLabel", "accountStateLabel", "serviceIcon",
          "worldIcon", "LoggedInView", "LoggedOutView", "globalTexture", "japanTexture"}},
    };
    // A child by its path below a root ("Center/Facebook").
    auto below = [](Morva::GameObject* go, const std::string& path) -> Morva::GameObject* {
        size_t from = 0;
        while (go != nullptr && from < path.size()) {
            const size_t to = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, to - from);
            Morva::Transform* t = go->GetTransform();
            go = nullptr;
            for (int i = 0; i < t->GetChildCount(); ++i)
                if (name == t->GetChild(i)->GetGameObjectPtr()->GetName()) go = t->GetChild(i)->GetGameObjectPtr();
            from = to + 1;
        }
        return go;
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.root);
        // The banner's manager sits on the child that the animator moves.
        const std::string rootPath = box.root;
        const size_t slash = rootPath.find('/');
        Morva::GameObject* root = rootPath == "Banner" ? banner : roots.at(rootPath.substr(0, slash));
        if (slash != std::string::npos) root = below(root, rootPath.substr(slash + 1));
        ASSERT_NE(root, nullptr);
        Morva::MonoBehaviour* component = nullptr;
        for (int i = 0; i < root->GetComponentCount(); ++i) {
            auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(root->GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetClass() != nullptr &&
                behaviour->GetClass()->GetName() == box.component)
                component = behaviour;
        }
        ASSERT_NE(component, nullptr);
        System::Object* instance = component->GetInstance();
        ASSERT_NE(instance, nullptr);
        for (const char* name : box.references) {
            const managed::Field* field = component->GetClass()->FindField(name);
            ASSERT_NE(field, nullptr) << name;
            System::Object* value =
                *reinterpret_cast<System::Object**>(reinterpret_cast<char*>(instance) + field->GetOffset());
            EXPECT_NE(value, nullptr) << name;
        }
        // The effect manager's tables hold one element per type, in the types' order.
        if (std::string(box.root) == "EffectManager") {
            const std::pair<const char*, int32_t> tables[] = {{"Particles", 12}, {"WalkDustFxPrfbs", 4},
                                                              {"Ambients", 3},   {"lineFxPrfbs", 6},
                                                              {"subFxPrfbs", 2}, {"fxStaPrfbs", 9}};
            for (auto [name, length] : tables) {
                const managed::Field* field = component->GetClass()->FindField(name);
                auto* array =
                    *reinterpret_cast<managed::ArrayBase**>(reinterpret_cast<char*>(instance) + field->GetOffset());
                ASSERT_NE(array, nullptr) << name;
                EXPECT_EQ(array->Length(), length) << name;
            }
        }
    }
    // The home page's name plate shows up to five stars, and the monthly calendar has a day cell for each day of
    // the longest month (the view fills the cells below its grid in order, so a missing one loses a day).
    {
        auto cellsWith = [](Morva::GameObject* parent, const char* component) {
            int count = 0;
            Morva::Transform* t = parent->GetTransform();
            for (int i = 0; i < t->GetChildCount(); ++i) {
                Morva::GameObject* go = t->GetChild(i)->GetGameObjectPtr();
                for (int c = 0; c < go->GetComponentCount(); ++c) {
                    auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(go->GetComponentAtIndex(c));
                    if (behaviour != nullptr && behaviour->GetClass() != nullptr &&
                        behaviour->GetClass()->GetName() == component) {
                        ++count;
                        break;
                    }
                }
            }
            return count;
        };
        Morva::GameObject* stars = below(roots.at("NamePlate"), "Status/Rarity");
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(cellsWith(stars, "UISprite"), 5);
        Morva::GameObject* days = below(roots.at("LoginBonusNormal"), "Window/Grid");
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(cellsWith(days, "LoginBonusItemView"), 31);
        for (const char* path : {"default/prefabs/menus/mypage/cloud_01", "default/prefabs/menus/mypage/cloud_02",
                                 "default/prefabs/menus/mypage/cloud_03", "default/prefabs/menus/mypage/nameplate",
                                 "default/prefabs/popupscenes/loginbonusnormal"})
            EXPECT_NE(mainData.find(path), std::string::npos) << path;
    }
    // The warning's button starts as a warning that asks for agreement needs it until the box is ticked: no touch
    // area, and the grey cover on.
    {
        auto child = [](Morva::GameObject* go, const char* name) -> Morva::GameObject* {
            Morva::Transform* t = go->GetTransform();
            for (int i = 0; i < t->GetChildCount(); ++i)
                if (std::string(t->GetChild(i)->GetGameObjectPtr()->GetName()) == name)
                    return t->GetChild(i)->GetGameObjectPtr();
            return nullptr;
        };
        Morva::GameObject* container = child(roots.at("WarningPopup"), "Container");
        ASSERT_NE(container, nullptr);
        Morva::GameObject* ok = child(container, "Ok");
        ASSERT_NE(ok, nullptr);
        auto* touch = ok->QueryComponent<Morva::Collider>();
        ASSERT_NE(touch, nullptr);
        EXPECT_FALSE(touch->GetEnabled());
        Morva::GameObject* cover = child(ok, "Disable");
        ASSERT_NE(cover, nullptr);
        auto* sprite = cover->QueryComponent<Morva::Behaviour>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->GetEnabled());
    }
    // The banner's animator plays a controller whose clip ends with the event that shows the next banner.
    Morva::Animator* animator = banner->QueryComponent<Morva::Animator>();
    ASSERT_NE(animator, nullptr);
    AnimatorController* controller = dynamic_cast<AnimatorController*>(animator->GetRuntimeAnimatorController());
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->GetAnimationClips().size(), 1u);
    auto* play = dynamic_object_cast<Morva::AnimationClip>(
        ResolveObjectReference(controller->GetAnimationClips()[0].instanceID));
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->GetEvents().size(), 1u);
    EXPECT_EQ(play->GetEvents()[0].functionName, "OnFinishAnimation");
    EXPECT_FLOAT_EQ(play->GetEvents()[0].time, play->GetLength());
    for (const auto& [name, root] : roots) DestroyGameObjectHierarchy(*root);
    for (const auto& [name, icon] : emotionIcons) DestroyGameObjectHierarchy(*icon);
    DestroyGameObjectHierarchy(*tapFlash);
    DestroyPersistentManager();
}

// The friend screen is a level of its own: the sample is made with it (each reference its view and scene name
// resolves), they name every widget and asset they use, the tab bar has a button and a container per tab, and
// the standing pictures of its empty states are on the asset host.
TEST_F(EngineObjectsTest, TheFriendLevelIsWiredAndItsPicturesArePublished) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    for (const char* stand : {"0116", "0117"})
        EXPECT_TRUE(RawImagePublished(options, std::string("Characters/") + stand + "/stand.pb")) << stand;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    EXPECT_NE(mainData.find("Assets/Scenes/Friend.scene"), std::string::npos);

    Description level;
    ASSERT_TRUE(
        ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/Friend.json", "levels", level, error))
        << error;
    auto named = [](const rapidjson::Value& list, const char* name) -> const rapidjson::Value* {
        if (!list.IsArray()) return nullptr;
        for (const rapidjson::Value& o : list.GetArray())
            if (o.IsObject() && o.HasMember("name") && std::string(o["name"].GetString()) == name) return &o;
        return nullptr;
    };
    auto path = [&](const rapidjson::Value* o, std::initializer_list<const char*> names) {
        for (const char* name : names)
            o = o != nullptr && o->HasMember("children") ? named((*o)["children"], name) : nullptr;
        return o;
    };
    const rapidjson::Value* uiRoot = named((*level.document)["objects"], "UI Root");
    const rapidjson::Value* screen = path(uiRoot, {"Friend"});
    ASSERT_NE(screen, nullptr);
    // The menu header leads back and to the other menu (the account-linking index popup among its pages).
    bool header = false;
    for (const rapidjson::Value& o : (*uiRoot)["children"].GetArray())
        header = header || (o.HasMember("prefab") && std::string(o["prefab"].GetString()) == "MenuHeader");
    EXPECT_TRUE(header);
    auto fieldsOf = [](const rapidjson::Value& o, const std::string& script) -> const rapidjson::Value* {
        for (const rapidjson::Value& c : o["components"].GetArray())
            if (c.HasMember("script") && c["script"].GetString() == script && c.HasMember("fields"))
                return &c["fields"];
        return nullptr;
    };
    const std::pair<const char*, std::vector<const char*>> scripts[] = {
        {"Vantor.Menus.Friend.FriendView",
         {"containerFriend",
          "containerSNS",
          "containerDemand",
          "gridFriend",
          "gridSNS",
          "gridDemand",
          "gridSearch",
          "scrollFriend",
          "scrollSNS",
          "scrollDemand",
          "scrollSearch",
          "friendCount",
          "noFriendsMessage",
          "snsInviteMessage",
          "noSnsFriendMessage",
          "noDemandMessage",
          "noSearchMessage",
          "noFriendsObj",
          "noSnsFriendObj",
          "noDemandObj",
          "demandDeleteButton",
          "userIdLabel",
          "sortLabel",
          "searchParam",
          "characterFileterSource",
          "isNewBadge",
          "isNewDemandCount",
          "tab"}},
        {"Vantor.Menus.Friend.FriendScene",
         {"friendView", "noFriendsImage", "noFriendsShadowImage", "snsInviteImage", "snsInviteShadowImage",
          "noSnsFriendImage", "noSnsFriendShadowImage", "noDemandImage", "noDemandShadwoImage"}},
    };
    for (const auto& [script, references] : scripts) {
        SCOPED_TRACE(script);
        const rapidjson::Value* fields = fieldsOf(*screen, script);
        ASSERT_NE(fields, nullptr);
        for (const char* name : references) {
            const bool set =
                fields->HasMember(name) && ((*fields)[name].HasMember("ref") || (*fields)[name].HasMember("asset"));
            EXPECT_TRUE(set) << name;
        }
    }
    // The tab bar finds its buttons and containers by name; the social-network tab holds its invite button.
    const rapidjson::Value* tabs = path(screen, {"Tabs"});
    ASSERT_NE(tabs, nullptr);
    EXPECT_NE(fieldsOf(*tabs, "Vantor.Common.UI.TabController"), nullptr);
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        const std::string button = "TabBtn_" + std::to_string(tab), container = "Container_" + std::to_string(tab);
        const rapidjson::Value* b = path(tabs, {"TabBtnContainer", button.c_str()});
        ASSERT_NE(b, nullptr);
        EXPECT_NE(fieldsOf(*b, "Vantor.Common.ButtonController"), nullptr);
        EXPECT_NE(path(tabs, {container.c_str()}), nullptr);
    }
    EXPECT_EQ(path(tabs, {"TabBtnContainer", "TabBtn_4"}), nullptr);
    EXPECT_NE(path(tabs, {"Container_1", "InviteButton"}), nullptr);

    // The search field's change reaches the view's filter: the view refers to the field and the field back to the
    // view, a circle the player's loading thread reads once.
    const rapidjson::Value* input = path(tabs, {"Container_3", "Input"});
    ASSERT_NE(input, nullptr);
    const rapidjson::Value* inputFields = fieldsOf(*input, "UIInput");
    ASSERT_NE(inputFields, nullptr);
    ASSERT_TRUE(inputFields->HasMember("onChange"));
    const rapidjson::Value& onChange = (*inputFields)["onChange"][0];
    EXPECT_EQ(std::string(onChange["mTarget"]["ref"].GetString()), "UI Root/Friend");
    EXPECT_EQ(std::string(onChange["mMethodName"].GetString()), "OnInputChange");
}

// A screen's level: the sample is made with it and its objects under "UI Root" are read for the checks.
class ScreenLevel {
  public:
    bool Read(const char* name, std::string& error) {
        return ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/" + name + ".json", "levels",
                                   level_, error) &&
               (uiRoot_ = Named((*level_.document)["objects"], "UI Root")) != nullptr;
    }
    // The object at the "/"-separated path under "UI Root", or null.
    const rapidjson::Value* At(const std::string& at, const rapidjson::Value* from = nullptr) const {
        const rapidjson::Value* o = from != nullptr ? from : uiRoot_;
        for (size_t start = 0; o != nullptr && start <= at.size();) {
            const size_t bar = std::min(at.find('/', start), at.size());
            o = o->HasMember("children") ? Named((*o)["children"], at.substr(start, bar - start).c_str()) : nullptr;
            start = bar + 1;
        }
        return o;
    }
    static const rapidjson::Value* FieldsOf(const rapidjson::Value& o, const std::string& script) {
        if (!o.HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : o["components"].GetArray())
            if (c.HasMember("script") && c["script"].GetString() == script && c.HasMember("fields"))
                return &c["fields"];
        return nullptr;
    }
    // Every reference the script's fields hold (lists included) names an object of the level; their number.
    // With outsideRoot, a reference may also name a top-level object of the level (a 3D camera, a model container).
    int ExpectReferencesResolve(const rapidjson::Value& object, const std::string& script,
                                bool outsideRoot = false) const {
        const rapidjson::Value* fields = FieldsOf(object, script);
        EXPECT_NE(fields, nullptr) << script;
        if (fields == nullptr) return 0;
        int refs = 0;
        auto check = [&](const rapidjson::Value& value, const char* field) {
            const char* member = field;
            if (!value.IsObject() || !value.HasMember("ref")) return;
            ++refs;
            const std::string to = value["ref"].GetString();
            if (outsideRoot && to.rfind("UI Root/", 0) != 0) {
                EXPECT_NE(Named((*level_.document)["objects"], to.c_str()), nullptr)
                    << script << "." << member << " -> " << to;
                return;
            }
            EXPECT_EQ(to.rfind("UI Root/", 0), 0u) << to;
            EXPECT_NE(to.size() > 8 ? At(to.substr(8)) : nullptr, nullptr) << script << "." << field << " -> " << to;
        };
        for (const auto& member : fields->GetObject()) {
            if (member.value.IsArray())
                for (const rapidjson::Value& v : member.value.GetArray()) check(v, member.name.GetString());
            else
                check(member.value, member.name.GetString());
        }
        return refs;
    }

    // "UI Root" itself.
    const rapidjson::Value* Root() const { return uiRoot_; }
    // A top-level object of the level by its name, or null.
    const rapidjson::Value* Top(const char* name) const { return Named((*level_.document)["objects"], name); }

  private:
    static const rapidjson::Value* Named(const rapidjson::Value& list, const char* name) {
        if (!list.IsArray()) return nullptr;
        for (const rapidjson::Value& o : list.GetArray())
            if (o.IsObject() && o.HasMember("name") && std::string(o["name"].GetString()) == name) return &o;
        return nullptr;
    }
    Description level_;
    const rapidjson::Value* uiRoot_ = nullptr;
};

void ExpectSceneInSample(const char* scene) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    EXPECT_TRUE(RawImagePublished(options, "Characters/0117/stand.pb"));
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    EXPECT_NE(mainData.find(std::string("Assets/Scenes/") + scene + ".scene"), std::string::npos);
}

// A particle system's sizes and speeds are in world units whatever its parents' scale, so under the UI root, whose
// screen is 2 units high, a burst sized in the HUD's pixels flies screens wide: the heavy buttons' flashes (6 units a
// particle) covered the field in white squares at each fight's first skills. Every particle system on the UI and
// tap-flash layers keeps its particles small and within reach of where it plays.
TEST(ScreenLevels, TheUiLayersParticlesAreSizedForTheUiCamera) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const auto scalar = [](const rapidjson::Value& module, const char* name, float otherwise) {
        if (!module.HasMember(name) || !module[name].IsObject() || !module[name].HasMember("scalar")) return otherwise;
        return module[name]["scalar"].GetFloat();
    };
    int checked = 0;
    for (const std::vector<Description>* kind : {&set.levels, &set.prefabs})
        for (const Description& d : *kind) {
            std::function<void(const rapidjson::Value&, const std::string&, int)> walk =
                [&](const rapidjson::Value& object, const std::string& parent, int layer) {
                    if (!object.IsObject()) return;
                    const std::string path =
                        parent + "/" + (object.HasMember("name") ? object["name"].GetString() : "");
                    if (object.HasMember("layer")) layer = object["layer"].GetInt();
                    if (object.HasMember("components") && (layer == 5 || layer == 10))
                        for (const rapidjson::Value& component : object["components"].GetArray()) {
                            if (!component.HasMember("class") ||
                                std::string(component["class"].GetString()) != "ParticleSystem")
                                continue;
                            const rapidjson::Value& fields = component["fields"];
                            ASSERT_TRUE(fields.HasMember("InitialModule")) << d.name << path;
                            const rapidjson::Value& initial = fields["InitialModule"];
                            const float size = scalar(initial, "startSize", 1.0f);
                            const float radius =
                                fields.HasMember("ShapeModule") && fields["ShapeModule"].HasMember("radius")
                                    ? fields["ShapeModule"]["radius"].GetFloat()
                                    : 1.0f;
                            const float reach =
                                radius + scalar(initial, "startSpeed", 5.0f) * scalar(initial, "startLifetime", 5.0f);
                            ++checked;
                            EXPECT_LE(size, 0.25f) << d.name << path;
                            EXPECT_LE(reach, 1.0f) << d.name << path;
                        }
                    if (object.HasMember("children"))
                        for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path, layer);
                };
            const rapidjson::Value& root = d.Root();
            if (root.HasMember("objects"))
                for (const rapidjson::Value& object : root["objects"].GetArray()) walk(object, "", 0);
            else
                walk(root, "", 0);
        }
    EXPECT_GE(checked, 10);
}

// The coin and gold popups' packs show their currency in the menu header's colours: the most common colour of each
// pack's picture (m_funds_resource's coin and gold rows) is the one of the header's icon for that currency, the
// coin's gold disc and the gold's blue gem. The packs had been silver and gold star coins, so coins read as silver
// in the coin popup and gold as coins in the gold popup.
TEST(ScreenLevels, TheCurrencyPopupsPacksWearTheHeadersColours) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    // The most common opaque colour of an RGBA area, in steps of 32.
    auto commonColour = [](const uint8_t* rgba, int width, int height, int stride) {
        std::map<std::vector<int>, int> counts;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = rgba + (size_t(y) * size_t(stride) + size_t(x)) * 4;
                if (p[3] == 255) ++counts[{p[0] / 32, p[1] / 32, p[2] / 32}];
            }
        std::vector<int> best;
        int most = 0;
        for (const auto& [colour, n] : counts)
            if (n > most) most = n, best = colour;
        return best;
    };
    const Description* header = set.Find(set.prefabs, "MenuHeader");
    ASSERT_NE(header, nullptr);
    ScreenLevel none;
    std::map<std::string, std::vector<int>> headerColour;  // by funds type
    for (const auto& [type, box] : {std::pair{"coin", "Coin/Icon"}, std::pair{"gold", "Gold/Icon"}}) {
        const rapidjson::Value* icon = none.At(box, &header->Root());
        ASSERT_NE(icon, nullptr) << box;
        const PackedSprite* sprite =
            SpriteNamed(ui, (*ScreenLevel::FieldsOf(*icon, "UISprite"))["mSpriteName"].GetString());
        ASSERT_NE(sprite, nullptr) << box;
        headerColour[type] =
            commonColour(&ui.image.rgba[(size_t(sprite->y) * size_t(ui.image.width) + size_t(sprite->x)) * 4],
                         sprite->width, sprite->height, ui.image.width);
    }
    const Description* thumbs = set.Find(set.pictures, "ThumbItem");
    ASSERT_NE(thumbs, nullptr);
    std::vector<RawPicture> raws;
    ASSERT_TRUE(PackRawPictures(*thumbs, nullptr, raws, error)) << error;
    std::map<std::string, const RawPicture*> byPath;
    for (const RawPicture& raw : raws) byPath[raw.path] = &raw;
    int packs = 0;
    for (const MasterTable& t : set.tables) {
        if (t.name != "m_funds_resource") continue;
        size_t type = 0, id = 0;
        for (size_t c = 0; c < t.columns.size(); ++c) {
            if (t.columns[c].name == "funds_type") type = c;
            if (t.columns[c].name == "resource_2d_id") id = c;
        }
        for (const auto& row : t.rows) {
            const std::string funds = row[type].value_or("");
            if (!headerColour.count(funds)) continue;
            const std::string path = "Items/" + row[id].value_or("") + "/thumb.pb";
            SCOPED_TRACE(path);
            ASSERT_EQ(byPath.count(path), 1u);
            const PackedImage& image = byPath[path]->image;
            EXPECT_EQ(commonColour(image.rgba.data(), image.width, image.height, image.width), headerColour[funds])
                << funds;
            ++packs;
        }
    }
    EXPECT_GE(packs, 5);
}

// The tap flash plays over whatever lies under the finger (a story's window, a list), on a camera 2 units high: its
// particles were 0.06 units (19 pixels at 640) that left the touch together at full white and vanished at once, a
// white blot over the story's text at every page. Each is now about a hundredth of the screen's height, the burst
// stays within a tenth of the screen about the touch, and the particles fade out and shrink as they fly.
TEST(ScreenLevels, TheTapFlashIsASmallSparkThatFades) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* flash = set.Find(set.prefabs, "TapFlash");
    ASSERT_NE(flash, nullptr);
    const rapidjson::Value* fields = nullptr;
    for (const rapidjson::Value& component : flash->Root()["components"].GetArray())
        if (component.HasMember("class") && std::string(component["class"].GetString()) == "ParticleSystem")
            fields = &component["fields"];
    ASSERT_NE(fields, nullptr);
    const rapidjson::Value& initial = (*fields)["InitialModule"];
    const float size = initial["startSize"]["scalar"].GetFloat();
    const float reach = (*fields)["ShapeModule"]["radius"].GetFloat() +
                        initial["startSpeed"]["scalar"].GetFloat() * initial["startLifetime"]["scalar"].GetFloat();
    EXPECT_LE(size, 0.035f);
    EXPECT_LE(reach, 0.3f);
    ASSERT_TRUE(fields->HasMember("ColorModule"));
    const rapidjson::Value& colour = (*fields)["ColorModule"];
    EXPECT_TRUE(colour["enabled"].GetBool());
    const rapidjson::Value& alphas = colour["gradient"]["maxGradient"]["alphaKeys"];
    ASSERT_GE(alphas.Size(), 2u);
    EXPECT_EQ(alphas[0][0].GetFloat(), 1.0f);                  // full at the touch
    EXPECT_EQ(alphas[alphas.Size() - 1][0].GetFloat(), 0.0f);  // gone at its end
    ASSERT_TRUE(fields->HasMember("SizeModule"));
    const rapidjson::Value& curve = (*fields)["SizeModule"]["curve"]["maxCurve"]["m_Curve"];
    EXPECT_LT(curve[curve.Size() - 1]["value"].GetFloat(), curve[0]["value"].GetFloat());
}

// The battle's UI root does not clip, so a widget it holds outside every screen (the off-screen markers' templates,
// placed out of sight, and their copies parked there) is still drawn each frame unless it hides when off screen.
// Widgets placed at run time (by an anchor) are left out.
TEST(ScreenLevels, TheBattlesWidgetsPlacedOutOfSightHideThere) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* level = set.Find(set.levels, "QuestBattle");
    ASSERT_NE(level, nullptr);
    // Half the widest screen the game lays out for, in the UI root's units.
    constexpr float kHalfWidth = 568, kHalfHeight = 320;
    int outside = 0;
    std::function<void(const rapidjson::Value&, const std::string&, float, float)> walk =
        [&](const rapidjson::Value& object, const std::string& parent, float x, float y) {
            const std::string path = parent + "/" + (object.HasMember("name") ? object["name"].GetString() : "");
            if (object.HasMember("position")) {
                x += object["position"][0].GetFloat();
                y += object["position"][1].GetFloat();
            }
            if (ScreenLevel::FieldsOf(object, "UIAnchor") != nullptr) return;
            for (const char* widget : {"UISprite", "UITexture", "UILabel"}) {
                const rapidjson::Value* fields = ScreenLevel::FieldsOf(object, widget);
                if (fields == nullptr) continue;
                const float w = fields->HasMember("mWidth") ? (*fields)["mWidth"].GetFloat() : 100;
                const float h = fields->HasMember("mHeight") ? (*fields)["mHeight"].GetFloat() : 100;
                if (std::fabs(x) - w / 2 <= kHalfWidth && std::fabs(y) - h / 2 <= kHalfHeight) continue;
                ++outside;
                EXPECT_TRUE(fields->HasMember("hideIfOffScreen") && (*fields)["hideIfOffScreen"].GetBool())
                    << path << " lies out of sight at " << x << ", " << y;
            }
            if (object.HasMember("children"))
                for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path, x, y);
        };
    for (const rapidjson::Value& object : level->Root()["objects"].GetArray())
        if (object.HasMember("name") && std::string(object["name"].GetString()) == "UI Root")
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, "UI Root", 0, 0);
    EXPECT_EQ(outside, 4);  // the two markers' templates and their icons
}

// The sample's window is a small dark panel whose gold frame lies in its border: drawn stretched rather than sliced,
// its frame widens with it (the tutorial battle's prompt box had gold bands 40 pixels wide in steps), and a text
// written on it in a dark colour cannot be read (the prompt was dark grey on the navy fill).
TEST(ScreenLevels, WindowsAreSlicedAndTheirTextsReadLight) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    int windows = 0, texts = 0;
    for (const std::vector<Description>* kind : {&set.levels, &set.prefabs})
        for (const Description& d : *kind) {
            std::function<void(const rapidjson::Value&, const std::string&, bool)> walk =
                [&](const rapidjson::Value& object, const std::string& parent, bool onWindow) {
                    if (!object.IsObject()) return;
                    const std::string path =
                        parent + "/" + (object.HasMember("name") ? object["name"].GetString() : "");
                    if (const rapidjson::Value* sprite = ScreenLevel::FieldsOf(object, "UISprite")) {
                        onWindow = sprite->HasMember("mSpriteName") &&
                                   std::string((*sprite)["mSpriteName"].GetString()) == "window";
                        if (onWindow) {
                            ++windows;
                            EXPECT_TRUE(sprite->HasMember("mType") && (*sprite)["mType"].GetInt() == 1)
                                << d.name << path << " draws the window unsliced";
                        }
                    }
                    if (const rapidjson::Value* label = ScreenLevel::FieldsOf(object, "UILabel");
                        label != nullptr && onWindow && label->HasMember("mColor")) {
                        const rapidjson::Value& c = (*label)["mColor"];
                        const float light = 0.3f * c[0].GetFloat() + 0.59f * c[1].GetFloat() + 0.11f * c[2].GetFloat();
                        ++texts;
                        EXPECT_GE(light, 0.5f) << d.name << path << " is written dark on the window";
                    }
                    if (object.HasMember("children"))
                        for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path, onWindow);
                };
            const rapidjson::Value& root = d.Root();
            if (root.HasMember("objects"))
                for (const rapidjson::Value& object : root["objects"].GetArray()) walk(object, "", false);
            else
                walk(root, "", false);
        }
    EXPECT_GE(windows, 30);
    EXPECT_GE(texts, 1);
}

// A sprite whose atlas entry has nine-slice borders (a row's plate, a frame, a rounded button) keeps its rounded
// corners and thin outline only when drawn sliced: stretched to a row 368 wide from its 32 pixels, the corners become
// long ovals and the outline bands widen with it (the power-up link tab's candidates and slots, the home page's menu
// buttons). Drawn larger than the sprite, such a widget is sliced, tiled or filled, never simple.
TEST(ScreenLevels, BorderedSpritesDrawnLargerAreSliced) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    int bordered = 0;
    std::vector<std::string> stretched;
    for (const std::vector<Description>* kind : {&set.levels, &set.prefabs})
        for (const Description& d : *kind) {
            std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& object,
                                                                                        const std::string& parent) {
                if (!object.IsObject()) return;
                const std::string path =
                    parent + "/" +
                    (object.HasMember("name") && object["name"].IsString() ? object["name"].GetString() : "");
                const rapidjson::Value* fields = ScreenLevel::FieldsOf(object, "UISprite");
                if (fields != nullptr && fields->HasMember("mAtlas") && (*fields)["mAtlas"].IsObject() &&
                    (*fields)["mAtlas"].HasMember("ref") && fields->HasMember("mSpriteName")) {
                    const auto atlas = art.atlases.find((*fields)["mAtlas"]["ref"].GetString());
                    const PackedSprite* sprite = atlas == art.atlases.end()
                                                     ? nullptr
                                                     : SpriteNamed(atlas->second, (*fields)["mSpriteName"].GetString());
                    if (sprite != nullptr &&
                        sprite->borderLeft + sprite->borderRight + sprite->borderTop + sprite->borderBottom > 0) {
                        ++bordered;
                        const int width = fields->HasMember("mWidth") ? (*fields)["mWidth"].GetInt() : 100;
                        const int height = fields->HasMember("mHeight") ? (*fields)["mHeight"].GetInt() : 100;
                        const int type = fields->HasMember("mType") ? (*fields)["mType"].GetInt() : 0;
                        const int spriteWidth = sprite->width + sprite->paddingLeft + sprite->paddingRight;
                        const int spriteHeight = sprite->height + sprite->paddingTop + sprite->paddingBottom;
                        // Sliced, a widget narrower than the two borders would grow to them: such a sliver stays
                        // simple.
                        const bool holdsBorders = width >= sprite->borderLeft + sprite->borderRight &&
                                                  height >= sprite->borderTop + sprite->borderBottom;
                        if (type == 0 && holdsBorders && (width > spriteWidth || height > spriteHeight))
                            stretched.push_back(d.name + path + " (\"" + (*fields)["mSpriteName"].GetString() + "\" " +
                                                std::to_string(width) + "x" + std::to_string(height) + ")");
                    }
                }
                if (object.HasMember("children"))
                    for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, path);
            };
            const rapidjson::Value& root = d.Root();
            if (root.HasMember("objects"))
                for (const rapidjson::Value& object : root["objects"].GetArray()) walk(object, "");
            else
                walk(root, "");
        }
    EXPECT_GE(bordered, 100);
    std::string list;
    for (const std::string& s : stretched) list += "\n  " + s;
    EXPECT_TRUE(stretched.empty()) << stretched.size() << " bordered sprites drawn stretched:" << list;
}

// The menu figures face +z and come to rest at rotation zero: the cameras that show them look along -z, so a
// player sees their faces, and on the home page the leader's stand (the ellipse's front) is the nearest. The growth
// board's figure keeps its world rotation (it showed its back to a camera on -z); it stands right of the board, in
// a light shining onto its front.
TEST_F(EngineObjectsTest, TheMenuFiguresCamerasLookAtTheirFaces) {
    const struct {
        const char* level;
        const char* camera;
        bool underUIRoot;
    } cases[] = {{"MyPage", "Camera3D", false},
                 {"CharacterDetail", "CharacterCamera", true},
                 {"OtherMenuStatus", "Camera3D", false},
                 {"SoulTree", "Camera3D", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ScreenLevel level;
        std::string error;
        ASSERT_TRUE(level.Read(c.level, error)) << error;
        const rapidjson::Value* camera = c.underUIRoot ? level.At(c.camera) : level.Top(c.camera);
        ASSERT_NE(camera, nullptr);
        float euler[3] = {0, 0, 0};
        float position[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            if (camera->HasMember("rotation")) euler[i] = (*camera)["rotation"][i].GetFloat();
            if (camera->HasMember("position")) position[i] = (*camera)["position"][i].GetFloat();
        }
        const float pitch = euler[0] * 3.14159265f / 180.0f;
        const float yaw = euler[1] * 3.14159265f / 180.0f;
        EXPECT_LT(std::cos(yaw) * std::cos(pitch), -0.9f) << "the camera's forward along -z";
        if (std::string(c.level) == "SoulTree") {
            const rapidjson::Value* container = level.Top("Characters");
            const rapidjson::Value* light = level.Top("CharacterLight");
            ASSERT_NE(container, nullptr);
            ASSERT_NE(light, nullptr);
            // The camera's right is (cos yaw, 0, -sin yaw); at 960x640 the view moves the camera to x 0.39.
            const float sideways = ((*container)["position"][0].GetFloat() - 0.39f) * std::cos(yaw) -
                                   ((*container)["position"][2].GetFloat() - position[2]) * std::sin(yaw);
            EXPECT_GT(sideways, 1.0f) << "the figure right of the board";
            const float lightPitch = (*light)["rotation"][0].GetFloat() * 3.14159265f / 180.0f;
            const float lightYaw = (*light)["rotation"][1].GetFloat() * 3.14159265f / 180.0f;
            EXPECT_LT(std::cos(lightYaw) * std::cos(lightPitch), -0.5f) << "the light onto the figure's front";
        }
        if (std::string(c.level) != "MyPage") continue;
        // The stands at 3:2 (radius factor 1.4): the leader's at (0, -0.1, -0.7), the others' at z -1.9.
        auto distance = [&](float x, float z) {
            return std::hypot(x - position[0], -0.1f - position[1], z - position[2]);
        };
        EXPECT_LT(distance(0.0f, -0.7f), distance(-0.866f * 1.4f, -1.9f));
        EXPECT_LT(distance(0.0f, -0.7f), distance(0.866f * 1.4f, -1.9f));
    }
}

// The menu figures a level shows outside its UI root are drawn and lit: the status page's main team stands in a
// container of the level's own (under the UI root it stood at the root's scale, in no camera's layers), before a
// camera that draws the menu models' layer ("Playable", 22) under the UI; the stage select's leader and the growth
// board's character, in the battle figures' shader, which takes its light from the level, have a light of the
// level's (they stood nearly black).
TEST_F(EngineObjectsTest, TheMenusFiguresStandBeforeACameraAndInLight) {
    auto cameraOf = [](const rapidjson::Value* object) -> const rapidjson::Value* {
        if (object == nullptr || !object->HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    ScreenLevel status;
    std::string error;
    ASSERT_TRUE(status.Read("OtherMenuStatus", error)) << error;
    const rapidjson::Value* view =
        ScreenLevel::FieldsOf(*status.Root(), "Vantor.Menus.OtherMenuStatus.OtherMenuStatusView");
    ASSERT_NE(view, nullptr);
    for (const char* field : {"charactersContainer", "camera3d", "cameraUI"})
        ASSERT_TRUE(view->HasMember(field)) << field;
    const std::string container = (*view)["charactersContainer"]["ref"].GetString();
    EXPECT_EQ(container.find("UI Root"), std::string::npos) << container;
    EXPECT_NE(status.Top(container.c_str()), nullptr) << container;
    const rapidjson::Value* figures = cameraOf(status.Top((*view)["camera3d"]["ref"].GetString()));
    const rapidjson::Value* ui = cameraOf(status.At("Camera"));
    ASSERT_NE(figures, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_NE((*figures)["m_CullingMask"]["m_Bits"].GetInt64() & (int64_t(1) << 22), 0);
    EXPECT_LT((*figures)["m_Depth"].GetInt(), (*ui)["m_Depth"].GetInt());

    for (const char* lit : {"QuestStageSelect", "SoulTree"}) {
        ScreenLevel level;
        ASSERT_TRUE(level.Read(lit, error)) << error;
        const rapidjson::Value* light = level.Top("CharacterLight");
        ASSERT_NE(light, nullptr) << lit << ": no light for the figure";
        int lights = 0;
        for (const rapidjson::Value& c : (*light)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Light" &&
                c["fields"]["m_Type"].GetInt() == 1 && c["fields"]["m_Intensity"].GetFloat() > 0.5f)
                ++lights;
        EXPECT_EQ(lights, 1) << lit << ": a directional light";
    }
}

// The main-quest stage select is a level of its own: the sample is made with it, the view, scene, platform, road
// and progress strip name parts of the level, and the buttons reach the view's handlers.
TEST_F(EngineObjectsTest, TheQuestStageSelectLevelIsWired) {
    ExpectSceneInSample("QuestStageSelect");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("QuestStageSelect", error)) << error;
    const rapidjson::Value* screen = level.At("QuestStageSelect");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.QuestStageSelect.QuestStageSelectView", true), 34);
    // The leader's camera draws only the menu models' layer ("Playable", 22) first, clearing the screen; the UI
    // camera draws the map and the popups over it, clearing depth only (a popup over the map covers the leader).
    auto cameraOf = [](const rapidjson::Value* object) -> const rapidjson::Value* {
        if (object == nullptr) return nullptr;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    const rapidjson::Value* leaderCamera = cameraOf(level.Top("CharacterCamera"));
    const rapidjson::Value* uiCamera = cameraOf(level.At("Camera"));
    ASSERT_NE(leaderCamera, nullptr);
    ASSERT_NE(uiCamera, nullptr);
    EXPECT_EQ((*leaderCamera)["m_CullingMask"]["m_Bits"].GetInt64(), int64_t(1) << 22);
    EXPECT_EQ((*leaderCamera)["m_ClearFlags"].GetInt(), 2) << "a solid colour";
    EXPECT_EQ((*uiCamera)["m_ClearFlags"].GetInt(), 3) << "depth only";
    EXPECT_LT((*leaderCamera)["m_Depth"].GetInt(), (*uiCamera)["m_Depth"].GetInt());
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.QuestStageSelect.QuestStageSelectScene"), 1);
    const rapidjson::Value* platform = level.At("QuestStageSelect/Prefabs/Platform");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*platform, "Vantor.Menus.QuestStageSelect.QuestStageSelectPlatform"), 14);
    const rapidjson::Value* road = level.At("QuestStageSelect/Prefabs/Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*road, "Vantor.Menus.QuestStageSelect.QuestPlatformRoadView"), 5);
    const rapidjson::Value* strip = level.At("QuestStageSelect/ProgressMap");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*strip, "Vantor.Menus.QuestStageSelect.QuestStageProgressMapView"), 8);
    const std::pair<const char*, const char*> buttons[] = {
        {"QuestStageSelect/LeftArrow", "LeftArrowPressed"},
        {"QuestStageSelect/RightArrow", "RightArrowPressed"},
        {"QuestStageSelect/Difficulty", "OnDifficultyChangeToggleButtonClick"},
        {"QuestStageSelect/WorldMap", "OnWorldMapSelectButtonClicked"},
        {"QuestStageSelect/TeamEdit", "OnClickTeamEdit"},
        {"QuestStageSelect/Gacha", "OnClickGacha"},
        {"QuestStageSelect/Events/Event", "OnEventQuestSelectButtonClicked"},
        {"QuestStageSelect/Events/Guerrilla", "OnEventQuestSelectButtonClicked"},
        {"QuestStageSelect/Prefabs/Platform", "OnPlatformClick"},
    };
    for (const auto& [at, handler] : buttons) {
        SCOPED_TRACE(at);
        const rapidjson::Value* object = level.At(at);
        ASSERT_NE(object, nullptr);
        const rapidjson::Value* button = ScreenLevel::FieldsOf(*object, "Vantor.Common.ButtonController");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::string((*button)["clickAction"].GetString()), handler);
        EXPECT_NE(level.At(std::string((*button)["target"]["ref"].GetString()).substr(8)), nullptr);
    }
    // The boss-clear band and flash end by their clip's event, which their finish bridge hears (the band's end
    // opens the next stage; without it the map stayed blocked), and remove themselves.
    for (const char* effect : {"QuestStageSelect/Prefabs/BossClear", "QuestStageSelect/Prefabs/BossClearFlash"}) {
        SCOPED_TRACE(effect);
        const rapidjson::Value* object = level.At(effect);
        ASSERT_NE(object, nullptr);
        std::string clip;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation")
                clip = c["fields"]["m_Animation"]["asset"].GetString();
        EXPECT_EQ(clip.rfind("clip:QuestBossClear", 0), 0u) << clip;
        const rapidjson::Value* bridge = ScreenLevel::FieldsOf(*object, "Vantor.Common.AnimatorFinishedEventBridge");
        ASSERT_NE(bridge, nullptr);
        EXPECT_TRUE((*bridge)["forceDestroy"].GetBool());
    }
    // The world map's unlock finds the blocker by name and switches its collider on: off until then.
    const rapidjson::Value* blocker = level.At("UntargetableObject");
    ASSERT_NE(blocker, nullptr);
    bool colliderOff = false;
    for (const rapidjson::Value& c : (*blocker)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider")
            colliderOff = c["fields"].HasMember("m_Enabled") && !c["fields"]["m_Enabled"].GetBool();
    EXPECT_TRUE(colliderOff);
}

// The world map's card plays its unlock on its own animator, whose one clip ends by calling the card's UnLock:
// without that call the card stays locked and the scene's blocker keeps every tap from the popup. The memory view
// has the animator and the picture renderer it drives (without them the picture never shows).
TEST_F(EngineObjectsTest, TheWorldMapCardsUnlockEndsByCallingUnLock) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    // Both chapters' memory pictures are published (the second shows as its card unlocks).
    for (const char* memory : {"memories_1", "memories_2"})
        EXPECT_TRUE(RawImagePublished(options, std::string("WorldMap/Memories/") + memory + ".pb")) << memory;
    SetBaseFolder(options.bundle + "/Data");
    CreatePathNamePersistentManager(2);
    Morva::GameObject* popup = nullptr;
    for (int32_t pathID = 1; pathID < 12000 && popup == nullptr; ++pathID) {
        auto* go = dynamic_object_cast<Morva::GameObject>(
            ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID)));
        if (go != nullptr && std::string(go->GetName()) == "QuestWorldMapPopup" &&
            go->GetTransform()->GetParent() == nullptr)
            popup = go;
    }
    ASSERT_NE(popup, nullptr);
    auto child = [](Morva::GameObject* parent, const char* name) -> Morva::GameObject* {
        Morva::Transform* t = parent->GetTransform();
        for (int i = 0; i < t->GetChildCount(); ++i)
            if (std::string(t->GetChild(i)->GetGameObjectPtr()->GetName()) == name)
                return t->GetChild(i)->GetGameObjectPtr();
        return nullptr;
    };
    Morva::GameObject* prefabs = child(popup, "Prefabs");
    ASSERT_NE(prefabs, nullptr);
    Morva::GameObject* card = child(prefabs, "Card");
    ASSERT_NE(card, nullptr);
    Morva::Animator* animator = card->QueryComponent<Morva::Animator>();
    ASSERT_NE(animator, nullptr);
    auto* controller = dynamic_cast<AnimatorController*>(animator->GetRuntimeAnimatorController());
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->GetAnimationClips().size(), 1u);
    auto* play = dynamic_object_cast<Morva::AnimationClip>(
        ResolveObjectReference(controller->GetAnimationClips()[0].instanceID));
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->GetEvents().size(), 1u);
    EXPECT_EQ(play->GetEvents()[0].functionName, "UnLock");
    EXPECT_LT(play->GetEvents()[0].time, play->GetLength());

    // The memory picture: an animator with the bools and the trigger the memory view sets, and the picture's quad
    // in its own material drawn one queue above the popup panel's first draw call (its dim background).
    Morva::GameObject* memory = child(popup, "Memory");
    ASSERT_NE(memory, nullptr);
    Morva::Animator* memoryAnimator = memory->QueryComponent<Morva::Animator>();
    ASSERT_NE(memoryAnimator, nullptr);
    auto* memoryController = dynamic_cast<AnimatorController*>(memoryAnimator->GetRuntimeAnimatorController());
    ASSERT_NE(memoryController, nullptr);
    ASSERT_NE(memoryController->GetAsset(), nullptr) << "a consistent constant";
    std::map<std::string, uint32_t> parameters;
    const kinetra::ValueArrayConstant& values = *memoryController->GetAsset()->m_Values;
    for (uint32_t i = 0; i < values.m_Count; ++i)
        parameters[memoryController->StringFromID(values.m_ValueArray[i].m_ID)] = values.m_ValueArray[i].m_Type;
    EXPECT_EQ(parameters,
              (std::map<std::string, uint32_t>{
                  {"Open", kinetra::kBoolType}, {"Select", kinetra::kTriggerType}, {"UnLock", kinetra::kBoolType}}));
    EXPECT_EQ(memoryController->GetAnimationClips().size(), 4u);
    Morva::GameObject* picture = child(memory, "Picture");
    ASSERT_NE(picture, nullptr);
    auto* renderer = picture->QueryComponent<Morva::Renderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    Morva::Material* material = renderer->GetMaterial(0);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetCustomRenderQueue(), 3401);
    ASSERT_NE(picture->QueryComponent<Morva::MeshFilter>(), nullptr);
    EXPECT_NE(picture->QueryComponent<Morva::MeshFilter>()->GetSharedMesh(), nullptr);
    DestroyGameObjectHierarchy(*popup);
    DestroyPersistentManager();
}

// The quest preparation is a level of its own: the sample is made with it, its view and scene name parts of the
// level, the buttons reach the view's handlers, and the stage detail and event-quest popups and the list items the
// screens load by path are in the resources.
TEST_F(EngineObjectsTest, TheQuestPreparationLevelAndStageDetailPopupAreWired) {
    ExpectSceneInSample("QuestSelectPrepare");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("QuestSelectPrepare", error)) << error;
    const rapidjson::Value* screen = level.At("QuestSelectPrepare");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen,
                                            "Vantor.Menus.QuestStageSelect.Prepare.View.QuestStageSelectPrepareView"),
              18);
    EXPECT_EQ(level.ExpectReferencesResolve(
                  *screen, "Vantor.Scripts.Menus.QuestStageSelect.Prepare.QuestStageSelectPrepareScene"),
              1);
    // Three team tabs whose clicks reach the view's tab handler.
    const rapidjson::Value* tabs = level.At("QuestSelectPrepare/Tabs");
    ASSERT_NE(tabs, nullptr);
    const rapidjson::Value* bar = ScreenLevel::FieldsOf(*tabs, "Vantor.Common.UI.TabController");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string((*bar)["clickTabAction"].GetString()), "OnTabClicked");
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_NE(level.At("QuestSelectPrepare/Tabs/TabBtnContainer/TabBtn_" + std::to_string(tab)), nullptr);
        EXPECT_NE(level.At("QuestSelectPrepare/Tabs/Container_" + std::to_string(tab)), nullptr);
    }
    // The go animation plays its clip once shown, and the clip's event reaches the finish bridge beside it.
    const rapidjson::Value* go = level.At("QuestSelectPrepare/GoAnimation");
    ASSERT_NE(go, nullptr);
    std::string clip;
    for (const rapidjson::Value& c : (*go)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation")
            clip = c["fields"]["m_Animation"]["asset"].GetString();
    EXPECT_EQ(clip, "clip:QuestGoToBattle");
    EXPECT_NE(ScreenLevel::FieldsOf(*go, "Vantor.Common.AnimatorFinishedEventBridge"), nullptr);
    const std::pair<const char*, const char*> buttons[] = {
        {"QuestSelectPrepare/Go", "OnGotoQuestButtonClicked"},
        {"QuestSelectPrepare/TimeBuff/Buy", "OnBuyTimeBuffItemButtonClicked"}};
    for (const auto& [at, handler] : buttons) {
        SCOPED_TRACE(at);
        const rapidjson::Value* object = level.At(at);
        ASSERT_NE(object, nullptr);
        const rapidjson::Value* button = ScreenLevel::FieldsOf(*object, "Vantor.Common.ButtonController");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(std::string((*button)["clickAction"].GetString()), handler);
        EXPECT_EQ(std::string((*button)["target"]["ref"].GetString()), "UI Root/QuestSelectPrepare");
    }
    // The stage detail's view names its preparation button (the tutorial's arrow and the sample's finger find it
    // there), a button on the object whose click reaches the view's handler.
    Description detail;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/QuestStageDetail.json",
                                    "prefabs", detail, error))
        << error;
    const rapidjson::Value* prepareButton = nullptr;
    for (const rapidjson::Value& child : (*detail.document)["children"].GetArray())
        if (std::string(child["name"].GetString()) == "PrepareButton") prepareButton = &child;
    ASSERT_NE(prepareButton, nullptr);
    const rapidjson::Value* detailView =
        ScreenLevel::FieldsOf(*detail.document, "Vantor.Menus.QuestStageDetail.QuestStageDetailView");
    ASSERT_NE(detailView, nullptr);
    ASSERT_TRUE(detailView->HasMember("questPrepareButton"));
    EXPECT_EQ(std::string((*detailView)["questPrepareButton"]["ref"].GetString()), "QuestStageDetail/PrepareButton");
    EXPECT_EQ(std::string((*detailView)["questPrepareButton"]["component"].GetString()), "UIButton");
    bool hasButton = false;
    for (const rapidjson::Value& c : (*prepareButton)["components"].GetArray())
        hasButton = hasButton || (c.HasMember("script") && std::string(c["script"].GetString()) == "UIButton");
    EXPECT_TRUE(hasButton);
    EXPECT_EQ(
        std::string(
            (*ScreenLevel::FieldsOf(*prepareButton, "Vantor.Common.ButtonController"))["clickAction"].GetString()),
        "QuestPrepareButtonClicked");
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* path :
         {"default/prefabs/popupscenes/queststagedetail", "default/prefabs/menus/queststageselect/prepare/frienditem",
          "default/prefabs/menus/queststageselect/prepare/buffitem", "default/prefabs/popupscenes/eventquestselect",
          "default/prefabs/menus/queststageselect/eventselect/eventquestitem",
          "default/prefabs/menus/queststageselect/eventselect/eventquestdifficultybutton",
          "default/prefabs/menus/queststageselect/eventselect/missionstar"})
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
}

// The mission screen is a level of its own: the sample is made with it, the view and scene name every part they
// use, the tab bar has a button with its badge and a container with its grid per tab, and the buttons reach the
// view's and scene's handlers.
TEST_F(EngineObjectsTest, TheMissionLevelIsWired) {
    ExpectSceneInSample("Mission");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("Mission", error)) << error;
    auto path = [&](const rapidjson::Value* from, const std::string& at) { return level.At(at, from); };
    auto fieldsOf = &ScreenLevel::FieldsOf;
    const rapidjson::Value* screen = level.At("Mission");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.Mission.MissionView"), 20);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.Mission.MissionScene"), 2);
    const rapidjson::Value* tabs = path(screen, "Tabs");
    ASSERT_NE(tabs, nullptr);
    const rapidjson::Value* bar = fieldsOf(*tabs, "Vantor.Common.UI.TabController");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(std::string((*bar)["changeTabAction"].GetString()), "OnChangeTab");
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        const std::string button = "TabBtnContainer/TabBtn_" + std::to_string(tab);
        ASSERT_NE(path(tabs, button), nullptr);
        EXPECT_NE(fieldsOf(*path(tabs, button), "Vantor.Common.ButtonController"), nullptr);
        EXPECT_NE(path(tabs, button + "/Badge/Count"), nullptr);
        EXPECT_NE(path(tabs, "Container_" + std::to_string(tab) + "/Scroll/Grid"), nullptr);
    }
    EXPECT_EQ(path(tabs, "TabBtnContainer/TabBtn_4"), nullptr);
    const std::pair<const char*, const char*> buttons[] = {{"ReceiveAll", "OnClickRewardAll"},
                                                           {"Close", "OnClickClose"}};
    for (const auto& [name, action] : buttons) {
        const rapidjson::Value* b = path(screen, name);
        ASSERT_NE(b, nullptr) << name;
        const rapidjson::Value* fields = fieldsOf(*b, "Vantor.Common.ButtonController");
        ASSERT_NE(fields, nullptr) << name;
        EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), action);
        EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/Mission");
    }
}

// The home page is a level of its own: its scene script sits on the root "Controller" (the entry sequence finds it
// by "/Controller"), every one of its 30 widget fields is set, the ten menu buttons reach the ten handlers, the
// UI root that the theaters it plays find by name is there, and its stage camera is the main camera.
TEST_F(EngineObjectsTest, TheHomeLevelIsWired) {
    ExpectSceneInSample("MyPage");
    Description d;
    std::string error;
    ASSERT_TRUE(
        ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/MyPage.json", "levels", d, error))
        << error;
    const rapidjson::Value* controller = nullptr;
    bool uiRoot = false;
    std::string mainCamera;
    for (const rapidjson::Value& o : (*d.document)["objects"].GetArray()) {
        if (!o.HasMember("name")) continue;
        if (std::string(o["name"].GetString()) == "Controller") controller = &o;
        uiRoot |= std::string(o["name"].GetString()) == "UI Root";
        if (o.HasMember("tag") && std::string(o["tag"].GetString()) == "MainCamera") mainCamera = o["name"].GetString();
    }
    EXPECT_TRUE(uiRoot);
    ASSERT_NE(controller, nullptr);
    const rapidjson::Value* scene = ScreenLevel::FieldsOf(*controller, "Vantor.Menus.MyPage.MyPageScene");
    ASSERT_NE(scene, nullptr);
    // A finger on a character model reaches it through the main camera's ray: without one no model takes a tap.
    EXPECT_EQ(mainCamera, "Camera3D");
    EXPECT_EQ(std::string((*scene)["camera3d"]["ref"].GetString()), mainCamera);
    int refs = 0;
    for (const auto& member : scene->GetObject()) refs += member.value.IsObject() && member.value.HasMember("ref");
    EXPECT_EQ(refs, 30);
    // The handlers the buttons name, through a plain button or a swelling one.
    std::set<std::string> handlers;
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& o) {
        if (o.HasMember("components"))
            for (const rapidjson::Value& c : o["components"].GetArray()) {
                if (!c.HasMember("script") || !c.HasMember("fields")) continue;
                const std::string script = c["script"].GetString();
                const rapidjson::Value& f = c["fields"];
                if (script == "UIButton" && f.HasMember("onClick"))
                    for (const rapidjson::Value& call : f["onClick"].GetArray())
                        if (std::string(call["mTarget"]["ref"].GetString()) == "Controller")
                            handlers.insert(call["mMethodName"].GetString());
                if (script == "Vantor.Common.ButtonController" && f.HasMember("clickAction") &&
                    std::string(f["target"]["ref"].GetString()) == "Controller")
                    handlers.insert(f["clickAction"].GetString());
            }
        if (o.HasMember("children"))
            for (const rapidjson::Value& child : o["children"].GetArray()) walk(child);
    };
    for (const rapidjson::Value& o : (*d.document)["objects"].GetArray()) walk(o);
    EXPECT_EQ(handlers, (std::set<std::string>{"OnClickQuest", "OnClickGacha", "OnClickTeamEdit", "OnClickFriend",
                                               "OnClickMission", "OnClickChat", "OnClickOtherMenu", "OnClickBattle",
                                               "OnClickItem", "OnClickEvent"}));
}

// The character detail is a level of its own: every reference of its view and scene names an object of the level,
// its buttons reach the view's handlers by name, the slot templates sit under an inactive root and the link bar is
// 350 wide; so is its introduction page, every reference of whose scene resolves.
TEST_F(EngineObjectsTest, TheCharacterDetailLevelIsWired) {
    ExpectSceneInSample("CharacterDetail");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("CharacterDetail", error)) << error;
    const rapidjson::Value* screen = level.At("CharacterDetail");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.CharacterDetail.CharacterDetailView"), 58);
    // The experience gauge fills its bar sprite up to the bar's laid-out width.
    const rapidjson::Value* gauge = level.At("CharacterDetail/Status/ExpGauge");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*gauge, "Vantor.Common.UI.Gauge"), 1);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.CharacterDetail.CharacterDetailScene"), 4);
    const std::pair<const char*, const char*> buttons[] = {
        {"CharacterDetail/Sell", "OnClickSell"},
        {"CharacterDetail/Home", "OnClickMyPage"},
        {"CharacterDetail/Detail/Powerup", "OnClickPowerup"},
        {"CharacterDetail/Detail/Soul", "OnClickSoul"},
        {"CharacterDetail/Detail/TeamEdit", "OnClickCharacterEdit"},
        {"CharacterDetail/Gacha/CharacterGet/RetryGold", "OnClickBuy"},
        {"CharacterDetail/Gacha/CharacterGet/RetryTicket", "OnClickUse"},
        {"CharacterDetail/Gacha/CharacterGet/Back", "OnClickBack"}};
    for (const auto& [name, action] : buttons) {
        const rapidjson::Value* b = level.At(name);
        ASSERT_NE(b, nullptr) << name;
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*b, "Vantor.Common.ButtonController");
        ASSERT_NE(fields, nullptr) << name;
        EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), action);
        EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/CharacterDetail");
    }
    const rapidjson::Value* templates = level.At("CharacterDetail/SlotTemplates");
    ASSERT_NE(templates, nullptr);
    EXPECT_FALSE((*templates)["active"].GetBool());
    // The link row's cell (the bar's width over a rarity's slot count) holds a linked character's small thumbnail
    // for every rarity, so neighbours' pictures and level labels stand apart; the grids share the bar's scale, and
    // centre their cells on it.
    const rapidjson::Value* barObject = level.At("CharacterDetail/Status/SlotBg");
    ASSERT_NE(barObject, nullptr);
    const rapidjson::Value* bar = ScreenLevel::FieldsOf(*barObject, "UISprite");
    ASSERT_NE(bar, nullptr);
    for (const char* grid : {"CharacterDetail/Status/LinkBgGrid", "CharacterDetail/Status/LinkGrid"}) {
        const rapidjson::Value* g = level.At(grid);
        ASSERT_NE(g, nullptr) << grid;
        EXPECT_EQ((*g)["scale"], (*barObject)["scale"]) << grid;
        EXPECT_EQ((*g)["position"], (*barObject)["position"]) << grid;
        EXPECT_EQ((*ScreenLevel::FieldsOf(*g, "UIGrid"))["pivot"].GetInt(), 4) << grid;  // centred
    }
    DescriptionSet set;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* small = set.Find(set.prefabs, "CharacterThumbnailSmall");
    ASSERT_NE(small, nullptr);
    const int thumbnail = small->Root()["components"][0]["fields"]["mWidth"].GetInt();
    int rarities = 0;
    for (const MasterTable& t : set.tables) {
        if (t.name != "m_character_link_slot") continue;
        size_t quantity = 0;
        while (quantity < t.columns.size() && t.columns[quantity].name != "slot_quantity") ++quantity;
        ASSERT_LT(quantity, t.columns.size());
        for (const auto& row : t.rows) {
            ++rarities;
            const int slots = std::stoi(row[quantity].value_or("0"));
            ASSERT_GT(slots, 0);
            EXPECT_GE((*bar)["mWidth"].GetInt() / slots, thumbnail) << slots << " slots";
        }
    }
    EXPECT_EQ(rarities, 5);
    // Its introduction page is a level of its own too.
    ScreenLevel introduction;
    ASSERT_TRUE(introduction.Read("CharacterDetailIntroduction", error)) << error;
    const rapidjson::Value* page = introduction.At("CharacterDetailIntroduction");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(
        introduction.ExpectReferencesResolve(*page, "Vantor.Menus.CharacterDetail.CharacterDetailIntroductionScene"),
        8);
}

// The item box's character row: a linked character's thumbnail, shrunk into its link slot, fits the slots' cell;
// the most slots a rarity has end left of the arrow, which ends left of the "Base" and "Linked" captions; the slots
// lie below the row's limit-break marks, and the marks below the level. (The 96-wide thumbnails had stood at full
// size in 40-wide cells, over each other and the marks, and the arrow over the caption.)
TEST_F(EngineObjectsTest, TheItemBoxRowsLinkSlotsStandApart) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* row = set.Find(set.prefabs, "BoxCharacterItem");
    const Description* small = set.Find(set.prefabs, "CharacterThumbnailSmall");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(small, nullptr);
    ScreenLevel none;
    auto at = [&](const char* path) {
        const rapidjson::Value* o = none.At(path, &row->Root());
        EXPECT_NE(o, nullptr) << path;
        return o;
    };
    auto position = [](const rapidjson::Value* o, int axis) {
        return o != nullptr && o->HasMember("position") ? (*o)["position"][axis].GetFloat() : 0.0f;
    };
    auto field = [](const rapidjson::Value* o, const char* script, const char* name) {
        const rapidjson::Value* fields = o != nullptr ? ScreenLevel::FieldsOf(*o, script) : nullptr;
        return fields != nullptr && fields->HasMember(name) ? (*fields)[name].GetFloat() : 0.0f;
    };
    const rapidjson::Value* links = at("Links");
    const rapidjson::Value* slots = at("Links/Slots");
    const rapidjson::Value* thumbnail = at("Templates/LinkSlot/Thumbnail");
    const rapidjson::Value* arrow = at("LinkedArrow");
    ASSERT_TRUE(links && slots && thumbnail && arrow);
    ASSERT_TRUE(thumbnail->HasMember("scale"));
    const float cell = field(slots, "UIGrid", "cellWidth");
    const float half =
        (*thumbnail)["scale"][0].GetFloat() * small->Root()["components"][0]["fields"]["mWidth"].GetFloat() / 2;
    EXPECT_LE(2 * half, cell);

    int most = 0;
    for (const MasterTable& t : set.tables) {
        if (t.name != "m_character_link_slot") continue;
        size_t quantity = 0;
        while (quantity < t.columns.size() && t.columns[quantity].name != "slot_quantity") ++quantity;
        ASSERT_LT(quantity, t.columns.size());
        for (const auto& r : t.rows) most = std::max(most, std::stoi(r[quantity].value_or("0")));
    }
    ASSERT_GT(most, 0);
    const float slotsX = position(links, 0) + position(slots, 0), slotsY = position(links, 1) + position(slots, 1);
    const float arrowLeft = position(arrow, 0) - field(arrow, "UISprite", "mWidth") / 2;
    EXPECT_LT(slotsX + float(most - 1) * cell + half, arrowLeft);
    for (const char* caption : {"Links/Parent", "Links/Linked"}) {
        const rapidjson::Value* label = at(caption);
        EXPECT_LE(position(arrow, 0) + field(arrow, "UISprite", "mWidth") / 2,
                  position(links, 0) + position(label, 0) - field(label, "UILabel", "mWidth") / 2)
            << caption;
    }
    const rapidjson::Value* marks = at("LimitBreak");
    const rapidjson::Value* mark = at("LimitBreak/Mark_0");
    const rapidjson::Value* level = at("Level");
    const float markHalf = field(mark, "UISprite", "mHeight") / 2;
    EXPECT_LT(slotsY + half, position(marks, 1) - markHalf);
    EXPECT_LT(position(marks, 1) + markHalf, position(level, 1) - field(level, "UILabel", "mHeight") / 2);
    // A slot's background lies over the row's frame and under every part of a linked thumbnail.
    const float background = field(at("Templates/EmptySlot"), "UISprite", "mDepth");
    EXPECT_GT(background, field(at("Frame"), "UISprite", "mDepth"));
    for (const rapidjson::Value& part : small->Root()["children"].GetArray()) {
        if (!part.HasMember("components")) continue;
        for (const rapidjson::Value& component : part["components"].GetArray()) {
            if (component.HasMember("fields") && component["fields"].HasMember("mDepth")) {
                EXPECT_LT(background, component["fields"]["mDepth"].GetFloat()) << part["name"].GetString();
            }
        }
    }
}

// The book's table lays its rarity groups out from its own place as their left edge: it stands half a group's width
// left of the middle, so the groups, their titles and grids stand in the middle of any screen (the titles had run past
// the right edge of a 960-wide screen).
TEST_F(EngineObjectsTest, TheBooksGroupsStandInTheMiddle) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("OtherMenuBook", error)) << error;
    const rapidjson::Value* cells = level.At("Cells");
    ASSERT_NE(cells, nullptr);
    ASSERT_NE(ScreenLevel::FieldsOf(*cells, "UITable"), nullptr);
    DescriptionSet set;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* group = set.Find(set.prefabs, "OtherMenuBookList");
    ASSERT_NE(group, nullptr);
    const rapidjson::Value* widget = ScreenLevel::FieldsOf(group->Root(), "UIWidget");
    ASSERT_NE(widget, nullptr);
    EXPECT_FLOAT_EQ((*cells)["position"][0].GetFloat() + (*widget)["mWidth"].GetFloat() / 2, 0.0f);
}

// The present box is a level of its own: every reference of its scene, view, manager, tab bar, tab buttons and
// containers names an object of the level; three tab buttons each own the container of their index, named
// "Container_" and the index, as the container's badge update reads it.
TEST_F(EngineObjectsTest, ThePresentBoxLevelIsWired) {
    ExpectSceneInSample("PresentBox");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("PresentBox", error)) << error;
    const rapidjson::Value* screen = level.At("PresentBox");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.PresentBox.PresentBoxView"), 2);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.PresentBox.PresentBoxScene"), 9);
    ASSERT_NE(level.At("PresentBox/UIManager"), nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*level.At("PresentBox/UIManager"), "Vantor.Menus.PresentBox.UIManager"), 4);
    ASSERT_NE(level.At("PresentBox/Tabs"), nullptr);
    EXPECT_EQ(
        level.ExpectReferencesResolve(*level.At("PresentBox/Tabs"), "Vantor.Menus.PresentBox.PresentBoxTabController"),
        4);
    for (int tab = 0; tab < 3; ++tab) {
        SCOPED_TRACE(tab);
        const std::string container = "PresentBox/Container_" + std::to_string(tab);
        const rapidjson::Value* button = level.At("PresentBox/Tabs/TabBtn_" + std::to_string(tab));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(level.ExpectReferencesResolve(*button, "Vantor.Menus.PresentBox.PresentBoxTabBtn"), 7);
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*button, "Vantor.Menus.PresentBox.PresentBoxTabBtn");
        ASSERT_NE(fields, nullptr);
        EXPECT_EQ(std::string((*fields)["Container"]["ref"].GetString()), "UI Root/" + container);
        // The tab's release comes through its event trigger.
        bool trigger = false;
        for (const rapidjson::Value& c : (*button)["components"].GetArray())
            trigger |= c.HasMember("script") && std::string(c["script"].GetString()) == "UIEventTrigger";
        EXPECT_TRUE(trigger);
        ASSERT_NE(level.At(container), nullptr);
        EXPECT_EQ(level.ExpectReferencesResolve(*level.At(container), "Vantor.Menus.PresentBox.ContainerController"),
                  8);
    }
    EXPECT_EQ(level.At("PresentBox/Tabs/TabBtn_3"), nullptr);
}

// The item box is a level of its own: every reference of its view and scene names an object of the level, the tab
// bar owns "Container_0" and "Container_1" and sends its messages to the view, and the buttons reach the view.
TEST_F(EngineObjectsTest, TheItemBoxLevelIsWired) {
    ExpectSceneInSample("ItemBox");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("ItemBox", error)) << error;
    const rapidjson::Value* screen = level.At("ItemBox");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.ItemBox.ItemBoxView"), 11);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.ItemBox.ItemBoxScene"), 1);
    for (const char* container : {"ItemBox/Tabs/Container_0", "ItemBox/Tabs/Container_1",
                                  "ItemBox/Tabs/TabBtnContainer/TabBtn_0", "ItemBox/Tabs/TabBtnContainer/TabBtn_1"})
        EXPECT_NE(level.At(container), nullptr) << container;
    const std::pair<const char*, const char*> buttons[] = {
        {"ItemBox/Tabs/Container_1/Sell", "OnClickSellCharacters"},
        {"ItemBox/Tabs/Container_1/Extend", "OnClickExtendMaxCharacter"},
        {"ItemBox/Sort", "OnClickSort"}};
    for (const auto& [name, action] : buttons) {
        const rapidjson::Value* b = level.At(name);
        ASSERT_NE(b, nullptr) << name;
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*b, "Vantor.Common.ButtonController");
        ASSERT_NE(fields, nullptr) << name;
        EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), action);
        EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/ItemBox");
    }
    // The sort panel waits hidden for the sort button (the view only shows it): shown, its blocker would take every
    // tap on the box.
    const rapidjson::Value* sortPanel = level.At("SortCharacterPanel");
    ASSERT_NE(sortPanel, nullptr);
    EXPECT_TRUE(sortPanel->HasMember("active") && !(*sortPanel)["active"].GetBool());
}

// The team edit: the view on the UI root refers to objects of the level (the back button is the menu header's),
// five team tabs over their containers, three effect rows of a name and two stat rows each, the list's background
// "CharactersBg" that takes drops, the tutorial layer with its finger hint, and the sort button opening the sort
// panel, whose buttons follow the panel's naming and click it.
TEST_F(EngineObjectsTest, TheTeamEditLevelIsWired) {
    ExpectSceneInSample("TeamEdit");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamEdit", error)) << error;
    const rapidjson::Value* view = ScreenLevel::FieldsOf(*level.Root(), "Vantor.Menus.TeamEdit.TeamEditView");
    ASSERT_NE(view, nullptr);
    int refs = 0;
    for (const auto& member : view->GetObject()) {
        std::vector<const rapidjson::Value*> values;
        if (member.value.IsArray())
            for (const rapidjson::Value& v : member.value.GetArray()) values.push_back(&v);
        else
            values.push_back(&member.value);
        for (const rapidjson::Value* v : values) {
            if (!v->IsObject() || !v->HasMember("ref")) continue;
            ++refs;
            const std::string to = (*v)["ref"].GetString();
            ASSERT_EQ(to.rfind("UI Root/", 0), 0u) << to;
            if (to == "UI Root/MenuHeader/Back") continue;
            EXPECT_NE(level.At(to.substr(8)), nullptr) << member.name.GetString() << " -> " << to;
        }
    }
    EXPECT_EQ(refs, 13);
    EXPECT_EQ((*view)["teamEffectViews"].Size(), 3u);
    for (int i = 0; i < 5; ++i) {
        const std::string tab = "Tabs/TabBtnContainer/TabBtn_" + std::to_string(i);
        ASSERT_NE(level.At(tab), nullptr) << tab;
        EXPECT_NE(ScreenLevel::FieldsOf(*level.At(tab), "Vantor.Common.ButtonController"), nullptr) << tab;
        EXPECT_NE(level.At("Tabs/Container_" + std::to_string(i)), nullptr) << i;
    }
    EXPECT_EQ(level.At("Tabs/TabBtnContainer/TabBtn_5"), nullptr);
    for (int row = 1; row <= 3; ++row)
        for (const char* part :
             {"Param1/Icon", "Param1/Name", "Param1/Value", "Param2/Icon", "Param2/Name", "Param2/Value", "Name"}) {
            const std::string path = "Effects/Effect" + std::to_string(row) + "/" + part;
            EXPECT_NE(level.At(path), nullptr) << path;
        }
    const rapidjson::Value* background = level.At("CharactersBg");
    ASSERT_NE(background, nullptr);
    bool collider = false;
    for (const rapidjson::Value& c : (*background)["components"].GetArray())
        collider |= c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider";
    EXPECT_TRUE(collider);
    ASSERT_NE(level.At("Tutorial/FingerDash"), nullptr);
    EXPECT_NE(ScreenLevel::FieldsOf(*level.At("Tutorial/FingerDash"), "Vantor.Games.QuestBattle.UI.FingerDashUI"),
              nullptr);
    const rapidjson::Value* sort = ScreenLevel::FieldsOf(*level.At("Sort"), "Vantor.Common.ButtonController");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(std::string((*sort)["clickAction"].GetString()), "OnClickSort");
    EXPECT_EQ(std::string((*sort)["target"]["ref"].GetString()), "UI Root");

    Description panel;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/SortCharacterPanel.json",
                                    "prefabs", panel, error))
        << error;
    auto child = [](const rapidjson::Value* o, const std::string& name) -> const rapidjson::Value* {
        if (o == nullptr || !o->HasMember("children")) return nullptr;
        for (const rapidjson::Value& c : (*o)["children"].GetArray())
            if (c.HasMember("name") && name == c["name"].GetString()) return &c;
        return nullptr;
    };
    const rapidjson::Value* content = child(panel.document.get(), "Content");
    ASSERT_NE(content, nullptr);
    const std::pair<const char*, int> groups[] = {{"Attr", 5}, {"Other", 5}, {"Order", 2}};
    for (const auto& [group, count] : groups) {
        const rapidjson::Value* grid = child(child(content, group), "Grid");
        ASSERT_NE(grid, nullptr) << group;
        EXPECT_EQ((*grid)["children"].Size(), size_t(count)) << group;
        for (int n = 1; n <= count; ++n) {
            const std::string name = group + std::to_string(n) + "Btn";
            const rapidjson::Value* b = child(grid, name);
            ASSERT_NE(b, nullptr) << name;
            EXPECT_NE(child(b, "Check"), nullptr) << name;
            const rapidjson::Value* fields = ScreenLevel::FieldsOf(*b, "Vantor.Common.ButtonController");
            ASSERT_NE(fields, nullptr) << name;
            EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), "OnClickSort") << name;
            EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/SortCharacterPanel") << name;
        }
    }
    const rapidjson::Value* ok = ScreenLevel::FieldsOf(*child(content, "Ok"), "Vantor.Common.ButtonController");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(std::string((*ok)["clickAction"].GetString()), "OnClickOk");
}

// The league preparation's go-to-battle object (shown, moved onto the chosen rival) holds a free battle's and a
// gold battle's animation, each hidden until its play answer, playing its clip once shown and keeping its object
// for the view to hide when the clip's event reaches the finish bridge; the view refers to both bridges.
TEST_F(EngineObjectsTest, TheLeaguePreparationsGoToBattleAnimationsAreWired) {
    ExpectSceneInSample("TeamBattlePrepare");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamBattlePrepare", error)) << error;
    const rapidjson::Value* screen = level.At("TeamBattlePrepare");
    ASSERT_NE(screen, nullptr);
    const rapidjson::Value* view =
        ScreenLevel::FieldsOf(*screen, "Vantor.Menus.TeamBattle.Prepare.TeamBattlePrepareView");
    ASSERT_NE(view, nullptr);
    const rapidjson::Value* holder = level.At("TeamBattlePrepare/GoToBattle");
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->HasMember("active") && !(*holder)["active"].GetBool());
    const std::pair<const char*, const char*> animations[] = {{"gotoBattleAnimation", "Normal"},
                                                              {"gotoBattleGoldAnimation", "Gold"}};
    for (const auto& [field, name] : animations) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(view->HasMember(field));
        EXPECT_EQ(std::string((*view)[field]["ref"].GetString()),
                  std::string("UI Root/TeamBattlePrepare/GoToBattle/") + name);
        const rapidjson::Value* go = level.At(std::string("TeamBattlePrepare/GoToBattle/") + name);
        ASSERT_NE(go, nullptr);
        EXPECT_FALSE((*go)["active"].GetBool());
        std::string clip;
        bool autoPlay = false;
        for (const rapidjson::Value& c : (*go)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation") {
                clip = c["fields"]["m_Animation"]["asset"].GetString();
                autoPlay = c["fields"]["m_PlayAutomatically"].GetBool();
            }
        EXPECT_EQ(clip, "clip:TeamBattleGoToBattle");
        EXPECT_TRUE(autoPlay);
        const rapidjson::Value* bridge = ScreenLevel::FieldsOf(*go, "Vantor.Common.AnimatorFinishedEventBridge");
        ASSERT_NE(bridge, nullptr);
        EXPECT_FALSE((*bridge)["forceDestroy"].GetBool());
    }
}

// The league battle's HUD: the team panels, the banner title, the tactics panels and the team-effect slots each
// play their own animator of the sample's HUD controllers, which their scripts refer to; the developer panel is in
// the level but switched off, its body too, and every reference of its scripts names an object of the level.
TEST(ScreenLevels, TheLeagueBattleHudAnimatesItsPanelsAndKeepsItsDebugPanelOff) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamBattleCore", error)) << error;
    struct Animated {
        std::string path;
        const char* script;
        const char* field;
        const char* controller;
    };
    const std::string ui = "TeamBattleUI/", enhance = "TeamBattleUI/Enhance/";
    std::vector<Animated> animated = {
        {ui + "Game/MyTeam", "Vantor.Games.TeamBattleCore.UI.TeamUI", "appearAnimator", "TeamBattleTeamUi"},
        {ui + "Game/OpponentTeam", "Vantor.Games.TeamBattleCore.UI.TeamUI", "appearAnimator", "TeamBattleTeamUiRev"},
        {enhance + "Title", "Vantor.Games.TeamBattleCore.UI.EnhanceTitleUI", "effectAnimator",
         "TeamBattleEnhanceTitle"},
        {enhance + "MyTeamTactics", "Vantor.Games.TeamBattleCore.UI.TacticsEnhanceUI", "tacticsAnimator",
         "TeamBattleTactics"},
        {enhance + "OpponentTeamTactics", "Vantor.Games.TeamBattleCore.UI.TacticsEnhanceUI", "tacticsAnimator",
         "TeamBattleTacticsRev"},
    };
    for (const char* side : {"MyTeamTeamEffects", "OpponentTeamTeamEffects"})
        for (int i = 0; i < 3; ++i)
            animated.push_back({enhance + side + "/Single" + std::to_string(i),
                                "Vantor.Games.TeamBattleCore.UI.TeamEffectsSingleUI", "teamEffectsAnimator",
                                "TeamBattleTeamEffects"});
    for (const Animated& a : animated) {
        SCOPED_TRACE(a.path);
        const rapidjson::Value* go = level.At(a.path);
        ASSERT_NE(go, nullptr);
        std::string controller;
        for (const rapidjson::Value& c : (*go)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Animator")
                controller = c["fields"]["m_Controller"]["asset"].GetString();
        EXPECT_EQ(controller, std::string("controller:") + a.controller);
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*go, a.script);
        ASSERT_NE(fields, nullptr);
        ASSERT_TRUE(fields->HasMember(a.field));
        EXPECT_EQ(std::string((*fields)[a.field]["ref"].GetString()), "UI Root/" + a.path);
        EXPECT_EQ(std::string((*fields)[a.field]["component"].GetString()), "Animator");
    }

    const rapidjson::Value* panel = level.At("DebugPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE((*panel)["active"].GetBool());
    const rapidjson::Value* body = level.At("DebugPanel/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE((*body)["active"].GetBool());
    EXPECT_EQ(level.ExpectReferencesResolve(*panel, "Vantor.Games.TeamBattleCore.Debugger.DebugGuiBridge"), 8);
    EXPECT_EQ(level.ExpectReferencesResolve(*level.At("DebugPanel/Switch"),
                                            "Vantor.Games.TeamBattleCore.Debugger.DebugGuiSwitchPanelVisible"),
              2);
    EXPECT_EQ(level.ExpectReferencesResolve(*level.At("DebugPanel/Body/Tabs"),
                                            "Vantor.Games.TeamBattleCore.Debugger.DebugGuiChange"),
              4);
    for (const char* slider :
         {"Character/MoveSpeed", "Character/CollisionRadius", "Ai/StateInterval", "Ai/AttackInterval"}) {
        const rapidjson::Value* go = level.At(std::string("DebugPanel/Body/Tabs/") + slider);
        ASSERT_NE(go, nullptr) << slider;
        EXPECT_EQ(level.ExpectReferencesResolve(*go, "Vantor.Common.UI.SliderFloat"), 3) << slider;
    }
}

// The league battle's camera draws the field, the fighters' sides, their rings and effects, but neither the UI (its
// own camera's) nor the menu background's layer nor the mission banner's: the background's panel stays in the scene
// under the battle (its camera switched off), and the battle camera drew it as a grey pane at the field's middle; the
// banner, kept across levels with its own camera, it drew as a small dark strip with its title and message on the
// field beside the left team panel.
TEST(ScreenLevels, TheLeagueBattleCameraLeavesOutTheUiAndTheMenuBackground) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamBattleCore", error)) << error;
    const rapidjson::Value* camera = level.Top("Main Camera");
    ASSERT_NE(camera, nullptr);
    const rapidjson::Value* fields = nullptr;
    for (const rapidjson::Value& c : (*camera)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") fields = &c["fields"];
    ASSERT_NE(fields, nullptr);
    const uint64_t mask = (*fields)["m_CullingMask"]["m_Bits"].GetUint64();
    Description background;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/MenuBg.json", "prefabs",
                                    background, error))
        << error;
    const int backgroundLayer = (*background.document)["layer"].GetInt();
    Description banner;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/MissionBanner.json", "prefabs",
                                    banner, error))
        << error;
    const int bannerLayer = (*banner.document)["layer"].GetInt();
    for (const int hidden : {5, backgroundLayer, bannerLayer}) EXPECT_EQ(mask & (uint64_t(1) << hidden), 0u) << hidden;
    // The field and its objects and the two sides (29, 30).
    for (const int shown : {0, 20, 29, 30}) EXPECT_NE(mask & (uint64_t(1) << shown), 0u) << shown;
}

// The power-up screen's link tab at 960x640 (the UI 960 wide: the screen's height is its 640): the tab bar shows
// the tab at the screen's middle, so its base column (the thumbnail, level, limit-break marks and the five stats with
// a sign, a value and a bonus each) and its list's clipped window lie inside the screen, with room for every figure a
// stat shows (its widget's width, which the value's up to six figures at its size stay within). The stats stood 14 to
// 19 px past the left edge before the tab had three columns.
// The stage select's present badge, right-aligned and at its widest (two figures), stays off the world map button's
// caption; and the platforms' panel draws after the roads' dot panels, so a road's dots pass under its platforms.
TEST(ScreenLevels, TheStageSelectsBadgeClearsItsCaptionAndItsPlatformsCoverTheRoads) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("QuestStageSelect", error)) << error;
    const rapidjson::Value* badge = level.At("QuestStageSelect/Badge");
    const rapidjson::Value* button = level.At("QuestStageSelect/WorldMap");
    const rapidjson::Value* caption = level.At("QuestStageSelect/WorldMap/Picture");
    ASSERT_TRUE(badge && button && caption);
    const rapidjson::Value* badgeSprite = ScreenLevel::FieldsOf(*badge, "UISprite");
    const rapidjson::Value* captionPicture = ScreenLevel::FieldsOf(*caption, "UITexture");
    ASSERT_TRUE(badgeSprite && captionPicture);
    ASSERT_EQ((*badgeSprite)["mPivot"].GetInt(), 5) << "the badge grows to the left from its place";
    auto at = [](const rapidjson::Value& object, int axis) { return object["position"][axis].GetFloat(); };
    const float badgeRight = at(*badge, 0), badgeLeft = badgeRight - 48;
    const float badgeBottom = at(*badge, 1) - (*badgeSprite)["mHeight"].GetFloat() / 2;
    const float captionX = at(*button, 0) + at(*caption, 0), captionY = at(*button, 1) + at(*caption, 1);
    const float captionHalfWidth = (*captionPicture)["mWidth"].GetFloat() / 2;
    const float captionTop = captionY + (*captionPicture)["mHeight"].GetFloat() / 2;
    const bool apart = badgeLeft >= captionX + captionHalfWidth || badgeRight <= captionX - captionHalfWidth ||
                       badgeBottom >= captionTop;
    EXPECT_TRUE(apart) << "badge x " << badgeLeft << ".." << badgeRight << " from y " << badgeBottom
                       << ", caption to x " << captionX + captionHalfWidth << " and y " << captionTop;
    const rapidjson::Value* platforms = level.At("QuestStageSelect/Map/Platforms");
    const rapidjson::Value* dots = level.At("QuestStageSelect/Prefabs/Road/Panel");
    ASSERT_TRUE(platforms && dots);
    const rapidjson::Value* platformPanel = ScreenLevel::FieldsOf(*platforms, "UIPanel");
    const rapidjson::Value* dotPanel = ScreenLevel::FieldsOf(*dots, "UIPanel");
    ASSERT_TRUE(platformPanel && dotPanel);
    EXPECT_GT((*platformPanel)["mDepth"].GetInt(), (*dotPanel)["mDepth"].GetInt());
}

// The home page's clouds drift behind the team: their panel's layer is drawn by a camera of its own after the menu
// background's and before the stage's, and neither the stage's nor the UI camera draws it (under the UI root they
// drew over the characters' heads). Their picture is one even white with soft edges only, drawn near the largest
// size a cloud is shown: overlapping half-clear shapes left brighter blocks where they met, stretched into steps.
TEST(ScreenLevels, TheHomePagesCloudsDriftBehindTheTeamInOneEvenWhite) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("MyPage", error)) << error;
    const rapidjson::Value* scene = ScreenLevel::FieldsOf(*level.Top("Controller"), "Vantor.Menus.MyPage.MyPageScene");
    ASSERT_NE(scene, nullptr);
    const std::string ref = (*scene)["cloudsContainer"]["ref"].GetString();
    ASSERT_EQ(ref.rfind("UI Root/", 0), 0u);
    const rapidjson::Value* clouds = level.At(ref.substr(8));
    ASSERT_NE(clouds, nullptr);
    bool panel = false;
    if (clouds->HasMember("components"))
        for (const rapidjson::Value& c : (*clouds)["components"].GetArray())
            panel |= c.HasMember("script") && std::string(c["script"].GetString()) == "UIPanel";
    EXPECT_TRUE(panel) << "the clouds' layer needs a panel of its own";
    const int layer = (*clouds)["layer"].GetInt();
    const uint32_t bit = 1u << layer;
    float stage = 0, ui = 0, background = 0, cloudCamera = 0;
    int cloudCameras = 0;
    auto camera = [](const rapidjson::Value* object) -> const rapidjson::Value* {
        if (object == nullptr || !object->HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : (*object)["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    auto mask = [](const rapidjson::Value& fields) { return uint32_t(fields["m_CullingMask"]["m_Bits"].GetUint()); };
    const rapidjson::Value* stageCamera = camera(level.Top("Camera3D"));
    const rapidjson::Value* uiCamera = camera(level.At("Camera"));
    ASSERT_TRUE(stageCamera && uiCamera);
    stage = (*stageCamera)["m_Depth"].GetFloat();
    ui = (*uiCamera)["m_Depth"].GetFloat();
    EXPECT_EQ(mask(*stageCamera) & bit, 0u);
    EXPECT_EQ(mask(*uiCamera) & bit, 0u);
    for (const rapidjson::Value& child : (*level.Root())["children"].GetArray())
        if (const rapidjson::Value* fields = camera(&child); fields != nullptr && (mask(*fields) & bit) != 0) {
            ++cloudCameras;
            cloudCamera = (*fields)["m_Depth"].GetFloat();
        }
    const Description* bg = set.Find(set.prefabs, "MenuBg");
    ASSERT_NE(bg, nullptr);
    ForEachCamera(*bg, [&](bool, const rapidjson::Value& fields) { background = fields["m_Depth"].GetFloat(); });
    ASSERT_EQ(cloudCameras, 1);
    EXPECT_LT(background, cloudCamera);
    EXPECT_LT(cloudCamera, stage);
    EXPECT_LT(stage, ui);
    int widest = 0;
    for (const char* name : {"MyPageCloud01", "MyPageCloud02", "MyPageCloud03"}) {
        const Description* cloud = set.Find(set.prefabs, name);
        ASSERT_NE(cloud, nullptr) << name;
        EXPECT_EQ(cloud->Root()["layer"].GetInt(), layer) << name << " would be moved to its panel's layer";
        const rapidjson::Value* texture = ScreenLevel::FieldsOf(cloud->Root(), "UITexture");
        ASSERT_NE(texture, nullptr) << name;
        widest = std::max(widest, (*texture)["mWidth"].GetInt());
    }
    const Description* picture = set.Find(set.pictures, "MyPageCloud");
    ASSERT_NE(picture, nullptr);
    PackedPicture packed;
    ASSERT_TRUE(PackPicture(*picture, packed, error)) << error;
    const float largestShown = float(widest) * 1.8f;  // the page's largest cloud scale
    EXPECT_LE(largestShown / float(packed.image.width), 1.5f) << "stretched into steps";
    int inked = 0, partial = 0;
    for (size_t i = 0; i < packed.image.rgba.size(); i += 4) {
        const uint8_t* p = &packed.image.rgba[i];
        if (p[3] == 0) continue;
        ++inked;
        partial += p[3] < 250;
        EXPECT_TRUE(p[0] == 255 && p[1] == 255 && p[2] == 255) << "pixel " << i / 4 << " is not white";
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) break;
    }
    EXPECT_GT(inked, int(packed.image.rgba.size() / 4 / 3));
    EXPECT_LT(partial, inked / 20) << "partly clear pixels away from the edges";
}

// The world select's hopping character is a character's picture, not a plain block, standing clear of the title
// above and the buttons below at the top of its hop (24 units).
TEST(ScreenLevels, TheWorldSelectsCharacterIsAPictureBetweenTheTitleAndTheButtons) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("WorldSelect", error)) << error;
    const rapidjson::Value* character = level.At("WorldSelect/Character");
    const rapidjson::Value* title = level.At("WorldSelect/Title");
    const rapidjson::Value* japan = level.At("WorldSelect/JapanButton");
    ASSERT_TRUE(character && title && japan);
    const rapidjson::Value* texture = ScreenLevel::FieldsOf(*character, "UITexture");
    ASSERT_NE(texture, nullptr);
    const std::string asset = (*texture)["mTexture"]["asset"].GetString();
    ASSERT_EQ(asset.rfind("picture:", 0), 0u) << asset;
    const Description* picture = set.Find(set.pictures, asset.substr(8));
    ASSERT_NE(picture, nullptr) << asset;
    bool figure = false;
    for (const rapidjson::Value& shape : picture->Root()["shapes"].GetArray())
        figure |= std::string(shape["shape"].GetString()) == "figure";
    EXPECT_TRUE(figure) << asset << " draws no character";
    EXPECT_FALSE(texture->HasMember("mColor")) << "a tint would colour the picture";
    auto y = [](const rapidjson::Value& o) { return o["position"][1].GetFloat(); };
    auto height = [](const rapidjson::Value& o, const char* script) {
        return (*ScreenLevel::FieldsOf(o, script))["mHeight"].GetFloat();
    };
    const float half = (*texture)["mHeight"].GetFloat() / 2;
    EXPECT_LE(y(*character) + half + 24, y(*title) - height(*title, "UILabel") / 2);
    EXPECT_GE(y(*character) - half, y(*japan) + height(*japan, "UITexture") / 2);
}

// The home page's shop icon (swinging 20 degrees each way while the shop has a story waiting) is the shop clerk's
// badge with its glow, over the gacha button that opens the shop and clear of it at either tilt: it was a grey
// stand-in body at the screen's left edge, its glow a widget with nothing to draw.
TEST(ScreenLevels, TheHomePagesShopIconIsTheClerksBadgeOverTheGachaButton) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("MyPage", error)) << error;
    const rapidjson::Value* icon = level.At("ShopIcon");
    const rapidjson::Value* glow = level.At("ShopIcon/Effect");
    const rapidjson::Value* gacha = level.At("Buttons/Gacha");
    ASSERT_TRUE(icon && glow && gacha);
    auto pictureOf = [&](const rapidjson::Value& o) -> const Description* {
        const rapidjson::Value* texture = ScreenLevel::FieldsOf(o, "UITexture");
        if (texture == nullptr || !texture->HasMember("mTexture")) return nullptr;
        const std::string asset = (*texture)["mTexture"]["asset"].GetString();
        return asset.rfind("picture:", 0) == 0 ? set.Find(set.pictures, asset.substr(8)) : nullptr;
    };
    const Description* badge = pictureOf(*icon);
    ASSERT_NE(badge, nullptr) << "the shop icon shows no picture";
    bool clerk = false;
    for (const rapidjson::Value& shape : badge->Root()["shapes"].GetArray())
        clerk |= std::string(shape["shape"].GetString()) == "figure" &&
                 std::string(shape["model"].GetString()) == "ch10002_base_00_mdl";
    EXPECT_TRUE(clerk) << badge->path << " draws no shop clerk";
    EXPECT_NE(pictureOf(*glow), nullptr) << "the glow has nothing to draw";
    const rapidjson::Value& at = (*icon)["position"];
    const rapidjson::Value& button = (*gacha)["position"];
    const rapidjson::Value* sprite = ScreenLevel::FieldsOf(*gacha, "UISprite");
    const rapidjson::Value* texture = ScreenLevel::FieldsOf(*icon, "UITexture");
    const float half = (*texture)["mWidth"].GetFloat() / 2;
    // The square's corners at 20 degrees reach this far from its middle.
    const float reach = half * (std::cos(0.349f) + std::sin(0.349f));
    EXPECT_NEAR(at[0].GetFloat(), button[0].GetFloat(), (*sprite)["mWidth"].GetFloat() / 2);
    EXPECT_GE(at[1].GetFloat() - reach, button[1].GetFloat() + (*sprite)["mHeight"].GetFloat() / 2);
}

// The title's download tips are about characters (a tip's name, title and lines; the name again in large faint
// letters), and a tip panel shows the tip's picture as the character's figure with its shadow: each tip's picture is
// the figure of the character it names. They were the menu backgrounds (landscapes stretched to a standing figure's
// shape) and a grey stand-in body.
TEST(ScreenLevels, EachDownloadTipShowsTheCharacterItNames) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::map<std::string, std::set<std::string>> modelsByName;  // English name -> its characters' models
    for (const MasterTable& table : set.tables) {
        if (table.name != "m_character") continue;
        size_t name = 0, model = 0;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (table.columns[i].name == "name") name = i;
            if (table.columns[i].name == "resource_3d_id") model = i;
        }
        ASSERT_TRUE(name > 0 && model > 0);
        for (const auto& row : table.rows)
            if (row[name] && row[model]) modelsByName[*row[name]].insert(*row[model] + "_mdl");
    }
    std::map<std::string, std::string> english;  // the dictionary's English texts by key
    {
        std::ifstream in(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/resources/Default/I18n/common.txt");
        for (std::string line; std::getline(in, line);) {
            const size_t a = line.find('\t'), b = line.find('\t', a + 1);
            if (a != std::string::npos && b != std::string::npos) english[line.substr(0, a)] = line.substr(b + 1);
        }
    }
    Description title;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/TitleScreen.json", "prefabs",
                                    title, error))
        << error;
    const rapidjson::Value* download = nullptr;
    std::function<void(const rapidjson::Value&)> find = [&](const rapidjson::Value& o) {
        if (const rapidjson::Value* fields = ScreenLevel::FieldsOf(o, "Vantor.Menus.Title.DownloadView"))
            download = fields;
        if (o.HasMember("children"))
            for (const rapidjson::Value& child : o["children"].GetArray()) find(child);
    };
    find(*title.document);
    ASSERT_NE(download, nullptr);
    const rapidjson::Value& pictures = (*download)["bgTextures"];
    ASSERT_EQ(pictures.Size(), 7u);
    for (rapidjson::SizeType tip = 0; tip < pictures.Size(); ++tip) {
        SCOPED_TRACE("tip " + std::to_string(tip));
        char key[40];
        std::snprintf(key, sizeof key, "ui_download_tips_name%02u", tip);
        ASSERT_EQ(english.count(key), 1u) << key;
        const std::set<std::string>& models = modelsByName[english[key]];
        ASSERT_FALSE(models.empty()) << english[key] << " is no character";
        const std::string asset = pictures[tip]["asset"].GetString();
        ASSERT_EQ(asset.rfind("picture:", 0), 0u) << asset;
        const Description* picture = set.Find(set.pictures, asset.substr(8));
        ASSERT_NE(picture, nullptr) << asset;
        bool figure = false;
        for (const rapidjson::Value& shape : picture->Root()["shapes"].GetArray())
            figure |= std::string(shape["shape"].GetString()) == "figure" &&
                      models.count(shape["model"].GetString()) == 1 &&
                      std::string(shape["framing"].GetString()) == "full";
        EXPECT_TRUE(figure) << asset << " is not " << english[key] << "'s figure";
    }
}

// The tutorial's guide arrow swings between points the tutorial manager sets well off the element it points at (the
// home page's gacha arrow 85 to 127 units up and right of its anchor, turned to point down-left), so a head centred on
// the arrow's origin pointed at the button from across the screen: the head reaches ahead of the origin, at least 40
// units, its shaft behind it.
TEST(ScreenLevels, TheGuideArrowsHeadReachesAheadOfItsOrigin) {
    Description arrow;
    std::string error;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/MenuGuideArrow.json",
                                    "prefabs", arrow, error))
        << error;
    float tip = 0, tail = 0;
    for (const rapidjson::Value& child : (*arrow.document)["children"].GetArray()) {
        const rapidjson::Value* sprite = ScreenLevel::FieldsOf(child, "UISprite");
        ASSERT_NE(sprite, nullptr);
        const float y = child.HasMember("position") ? child["position"][1].GetFloat() : 0.0f;
        const float half = (*sprite)["mHeight"].GetFloat() / 2;
        if (std::string((*sprite)["mSpriteName"].GetString()) == "arrow_down") tip = y - half;
        tail = std::max(tail, y + half);
    }
    EXPECT_LE(tip, -40.0f) << "the head's point stands " << -tip << " ahead of the origin";
    EXPECT_GT(tail, 0.0f) << "no shaft behind the head";
}

// The stage detail popup covers the stage select with its own panel, which hides the screen under it (at 0.94 the
// stage select's labels read through the popup's text), and keeps what it shows at least 12 units inside a 960-wide
// screen: its close button's right edge stood on the screen's edge.
TEST(ScreenLevels, TheStageDetailPopupHidesTheScreenUnderItAndStaysInsideA960WideScreen) {
    Description popup;
    std::string error;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/QuestStageDetail.json",
                                    "prefabs", popup, error))
        << error;
    int widgets = 0;
    bool panel = false;
    std::function<void(const rapidjson::Value&, float, const std::string&)> walk =
        [&](const rapidjson::Value& o, float parentX, const std::string& path) {
            const float x = parentX + (o.HasMember("position") ? o["position"][0].GetFloat() : 0.0f);
            const std::string at = path + "/" + o["name"].GetString();
            if (o.HasMember("components"))
                for (const rapidjson::Value& c : o["components"].GetArray()) {
                    if (!c.HasMember("fields")) continue;
                    const rapidjson::Value& f = c["fields"];
                    float width = -1;
                    if (f.HasMember("mWidth")) width = f["mWidth"].GetFloat();
                    if (f.HasMember("m_Size")) width = f["m_Size"][0].GetFloat();
                    if (width < 0) continue;
                    if (width >= 960) {
                        // The panel across the screen: opaque.
                        if (f.HasMember("mColor")) {
                            panel = true;
                            EXPECT_EQ(f["mColor"][3].GetFloat(), 1.0f) << at << " lets the screen under it through";
                        }
                        continue;
                    }
                    ++widgets;
                    EXPECT_LE(std::fabs(x) + width / 2, 480.0f - 12.0f) << at << " reaches the screen's edge at 960";
                }
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child, x, at);
        };
    walk(*popup.document, 0.0f, "");
    EXPECT_TRUE(panel);
    EXPECT_GT(widgets, 20);
}

// The intro, the world choice and the co-op waiting room stand before a backdrop drawn for them, across the widest
// screen, as the other screens do: they showed a plain colour (a camera's clear, a white picture tinted). Where the
// screen's own camera draws figures or the game's name (the intro's, the waiting room's), the backdrop is on a layer
// of its own that a camera drawing earlier shows, and the screen's camera clears depth only and leaves that layer out.
TEST(ScreenLevels, TheIntroWorldChoiceAndWaitingRoomStandBeforeABackdropOfTheirOwn) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const struct {
        const char* level;
        const char* backdrop;  // under "UI Root"
        const char* camera;    // the screen's own camera over the backdrop, by its path from the level's top
    } cases[] = {{"Intro", "Backdrop/Picture", "Main Camera"},
                 {"WorldSelect", "WorldSelect/Background", nullptr},
                 {"CoQuestBattleCore", "WaitingRoomPanel/Backdrop/Picture", "WaitingRoom/Camera"}};
    auto cameraFields = [](const rapidjson::Value& o) -> const rapidjson::Value* {
        if (!o.HasMember("components")) return nullptr;
        for (const rapidjson::Value& c : o["components"].GetArray())
            if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") return &c["fields"];
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ScreenLevel level;
        ASSERT_TRUE(level.Read(c.level, error)) << error;
        const rapidjson::Value* backdrop = level.At(c.backdrop);
        ASSERT_NE(backdrop, nullptr);
        const rapidjson::Value* texture = ScreenLevel::FieldsOf(*backdrop, "UITexture");
        ASSERT_NE(texture, nullptr);
        EXPECT_GE((*texture)["mWidth"].GetInt(), 1136);
        EXPECT_GE((*texture)["mHeight"].GetInt(), 640);
        EXPECT_FALSE(texture->HasMember("mColor")) << "a tint would colour the picture";
        const std::string asset = (*texture)["mTexture"]["asset"].GetString();
        ASSERT_EQ(asset.rfind("picture:", 0), 0u) << asset;
        const Description* picture = set.Find(set.pictures, asset.substr(8));
        ASSERT_NE(picture, nullptr) << asset;
        EXPECT_NE(asset, "picture:SceneWhite");
        EXPECT_GE(picture->Root()["shapes"].Size(), 12u) << asset << " is next to plain";
        if (c.camera == nullptr) continue;
        const int layer = (*backdrop)["layer"].GetInt();
        EXPECT_NE(layer, 5) << "the backdrop on the UI's layer would cover the screen's figures";
        // The screen's camera, and the camera that shows the backdrop's layer.
        const std::string path = c.camera;
        const rapidjson::Value* own = level.Top(path.substr(0, path.find('/')).c_str());
        if (own != nullptr && path.find('/') != std::string::npos) {
            const rapidjson::Value* under = nullptr;
            for (const rapidjson::Value& child : (*own)["children"].GetArray())
                if (path.substr(path.find('/') + 1) == child["name"].GetString()) under = &child;
            own = under;
        }
        ASSERT_NE(own, nullptr) << c.camera;
        const rapidjson::Value* ownLens = cameraFields(*own);
        ASSERT_NE(ownLens, nullptr);
        EXPECT_EQ((*ownLens)["m_ClearFlags"].GetInt(), 3) << "the screen's camera clears the backdrop away";
        EXPECT_EQ((*ownLens)["m_CullingMask"]["m_Bits"].GetUint() & (1u << layer), 0u);
        const float ownDepth = ownLens->HasMember("m_Depth") ? (*ownLens)["m_Depth"].GetFloat() : 0.0f;
        bool shown = false;
        std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& o) {
            if (const rapidjson::Value* lens = cameraFields(o))
                if (((*lens)["m_CullingMask"]["m_Bits"].GetUint() & (1u << layer)) != 0)
                    shown = shown || (*lens)["m_Depth"].GetFloat() < ownDepth;
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child);
        };
        for (const char* top : {"UI Root", "WaitingRoom"})
            if (const rapidjson::Value* o = level.Top(top)) walk(*o);
        EXPECT_TRUE(shown) << "no camera draws the backdrop's layer before the screen's";
    }
}

// The home page's mission button lights up while a mission reward waits: its light is a soft glow round the button,
// reaching out above and below it and clear of the buttons either side. It was a flat square box a little larger than
// the rounded button, a frame rather than a light.
TEST(ScreenLevels, TheMissionButtonsLightGlowsRoundIt) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("MyPage", error)) << error;
    const rapidjson::Value* mission = level.At("Buttons/Mission");
    const rapidjson::Value* light = level.At("Buttons/Mission/Light");
    ASSERT_TRUE(mission && light);
    const rapidjson::Value* button = ScreenLevel::FieldsOf(*mission, "UISprite");
    const rapidjson::Value* glow = ScreenLevel::FieldsOf(*light, "UISprite");
    ASSERT_TRUE(button && glow);
    const std::string name = (*glow)["mSpriteName"].GetString();
    const Description* atlas = set.Find(set.atlases, "sample_ui");
    ASSERT_NE(atlas, nullptr);
    std::string shape;
    for (const rapidjson::Value& sprite : atlas->Root()["sprites"].GetArray())
        if (sprite.HasMember("shape") && name == sprite["name"].GetString()) shape = sprite["shape"].GetString();
    EXPECT_EQ(shape, "glow") << "the light shows \"" << name << "\"";
    EXPECT_GE((*glow)["mHeight"].GetFloat(), (*button)["mHeight"].GetFloat() + 24)
        << "the glow hides behind the button";
    // The next buttons' near edges.
    const float x = (*mission)["position"][0].GetFloat();
    float room = 1e9f;
    for (const rapidjson::Value& other : level.At("Buttons")->operator[]("children").GetArray()) {
        if (&other == mission || !other.HasMember("position")) continue;
        const rapidjson::Value* sprite = ScreenLevel::FieldsOf(other, "UISprite");
        if (sprite == nullptr || std::fabs(other["position"][1].GetFloat() - (*mission)["position"][1].GetFloat()) > 1)
            continue;
        room = std::min(room, std::fabs(other["position"][0].GetFloat() - x) - (*sprite)["mWidth"].GetFloat() / 2);
    }
    EXPECT_LT((*glow)["mWidth"].GetFloat() / 2, room) << "the glow reaches the next button";
}

// The character detail's model stands in the left door's panel as tall as the panel lets it: the view puts its feet
// at the model anchor, 10 units before the character camera, so the camera's field of view sizes it. At 30 degrees
// every character stood under a quarter of the screen's height in the panel's upper half; it reaches from just above
// the link row to under the menu header's bar (68 of the 640 units) whatever the character.
TEST(ScreenLevels, TheCharacterDetailsModelStandsTheHeightOfItsPanel) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("CharacterDetail", error)) << error;
    const rapidjson::Value* camera = level.At("CharacterCamera");
    const rapidjson::Value* screen = level.At("CharacterDetail");
    const rapidjson::Value* anchor = level.At("CharacterDetail/ModelAnchor");
    const rapidjson::Value* slots = level.At("CharacterDetail/Status/SlotBg");
    ASSERT_TRUE(camera && screen && anchor && slots);
    const rapidjson::Value* lens = nullptr;
    for (const rapidjson::Value& c : (*camera)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") lens = &c["fields"];
    ASSERT_NE(lens, nullptr);
    const float fov = (*lens)["field of view"].GetFloat() * 3.14159265f / 180.0f;
    const float unitsPerMetre = 640.0f / (2.0f * 10.0f * std::tan(fov / 2.0f));
    const float scale = (*screen)["scale"][1].GetFloat();
    const float feet = (*anchor)["position"][1].GetFloat() * scale;
    const float slotsTop =
        ((*slots)["position"][1].GetFloat() + (*ScreenLevel::FieldsOf(*slots, "UISprite"))["mHeight"].GetFloat() / 2) *
        scale;
    EXPECT_GE(feet, slotsTop) << "the feet stand in the link row";
    int characters = 0;
    for (const SampleFigure& figure : figures) {
        if (figure.kind != "character") continue;
        ++characters;
        const float tall = figure.height * unitsPerMetre;
        EXPECT_GE(tall, 0.4f * 640.0f) << figure.model << " stands " << tall << " of 640 units";
        EXPECT_LE(feet + tall, 320.0f - 68.0f) << figure.model << "'s head under the header's bar";
    }
    EXPECT_GT(characters, 10);
}

// The detail's model casts its shadow to the left of its feet; its camera must see the feet from under their ground,
// where the shadow's fade hides it: from a hair above (the anchor low in a narrow view of a level camera), the shadow
// showed in full, laid almost edge-on, as a long thin line left of the feet.
TEST(ScreenLevels, TheCharacterDetailsCameraSeesTheFeetFromUnderTheirGround) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("CharacterDetail", error)) << error;
    const rapidjson::Value* camera = level.At("CharacterCamera");
    const rapidjson::Value* screen = level.At("CharacterDetail");
    const rapidjson::Value* anchor = level.At("CharacterDetail/ModelAnchor");
    ASSERT_TRUE(camera && screen && anchor);
    const rapidjson::Value* lens = nullptr;
    for (const rapidjson::Value& c : (*camera)["components"].GetArray())
        if (c.HasMember("class") && std::string(c["class"].GetString()) == "Camera") lens = &c["fields"];
    ASSERT_NE(lens, nullptr);
    const float degree = 3.14159265f / 180.0f;
    const float fov = (*lens)["field of view"].GetFloat() * degree;
    const float pitch = camera->HasMember("rotation") ? (*camera)["rotation"][0].GetFloat() * degree : 0.0f;
    // The feet's height on the 640-unit screen, from its middle; a pitch above 0 looks down.
    const float feet = (*anchor)["position"][1].GetFloat() * (*screen)["scale"][1].GetFloat();
    const float rise = std::atan(feet / 320.0f * std::tan(fov / 2.0f)) - pitch;
    EXPECT_GT(rise / degree, 0.5f) << "the camera looks down onto the feet's ground";
}

// A friend row's plate (the quest preparation's, the friend screen's, a request's, the league top's player panel) lies
// under the leader's thumbnail its holder builds, and the preparation's dimming mask over it: with the plate between
// (the holder's depth moves only the thumbnail's root, which draws nothing), the thumbnail read as faded under it.
TEST(ScreenLevels, TheFriendRowsThumbnailsDrawOverTheirPlates) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* thumbnail = set.Find(set.prefabs, "CharacterThumbnailLarge");  // the holders' size 1
    ASSERT_NE(thumbnail, nullptr);
    // The depths of the drawn widgets (sprites, textures, labels) of an object tree.
    auto depths = [](const rapidjson::Value& root) {
        std::vector<int> found;
        std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& o) {
            if (o.HasMember("components"))
                for (const rapidjson::Value& c : o["components"].GetArray()) {
                    const std::string script = c.HasMember("script") ? c["script"].GetString() : "";
                    if ((script == "UISprite" || script == "UITexture" || script == "UILabel") &&
                        c["fields"].HasMember("mDepth"))
                        found.push_back(c["fields"]["mDepth"].GetInt());
                }
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child);
        };
        walk(root);
        return found;
    };
    const std::vector<int> drawn = depths(thumbnail->Root());
    ASSERT_FALSE(drawn.empty());
    const int lowest = *std::min_element(drawn.begin(), drawn.end());
    const int highest = *std::max_element(drawn.begin(), drawn.end());
    for (const char* name : {"FriendItem", "FriendListItem", "DemandListItem"}) {
        const Description* row = set.Find(set.prefabs, name);
        ASSERT_NE(row, nullptr) << name;
        const rapidjson::Value* plate = ScreenLevel::FieldsOf(row->Root(), "UISprite");
        ASSERT_NE(plate, nullptr) << name;
        EXPECT_LT((*plate)["mDepth"].GetInt(), lowest) << name;
        for (const rapidjson::Value& child : row->Root()["children"].GetArray())
            if (std::string(child["name"].GetString()) == "Mask") {
                EXPECT_GT((*ScreenLevel::FieldsOf(child, "UISprite"))["mDepth"].GetInt(), highest) << name;
            }
    }
    // The league top's player panel the same, over the screen's background.
    ScreenLevel league;
    ASSERT_TRUE(league.Read("TeamBattle", error)) << error;
    const rapidjson::Value* panel = league.At("TeamBattle/PlayerPanel");
    const rapidjson::Value* background = league.At("TeamBattle/Background");
    ASSERT_TRUE(panel && background);
    const int plate = (*ScreenLevel::FieldsOf(*panel, "UISprite"))["mDepth"].GetInt();
    EXPECT_LT(plate, lowest);
    EXPECT_LT((*ScreenLevel::FieldsOf(*background, "UITexture"))["mDepth"].GetInt(), plate);
}

// The mission banner slides at the height its clip keeps (the clip once held it at the screen's middle), with its
// bar above the title download view's tips, where the day's first banner shows, and under the screen's top.
TEST(ScreenLevels, TheMissionBannerSlidesAboveTheDownloadTips) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* mission = set.Find(set.prefabs, "MissionBanner");
    const Description* title = set.Find(set.prefabs, "TitleScreen");
    ASSERT_TRUE(mission && title);
    auto child = [](const rapidjson::Value& o, const char* name) -> const rapidjson::Value* {
        if (!o.HasMember("children")) return nullptr;
        for (const rapidjson::Value& c : o["children"].GetArray())
            if (std::string(c["name"].GetString()) == name) return &c;
        return nullptr;
    };
    auto y = [](const rapidjson::Value& o) { return o.HasMember("position") ? o["position"][1].GetFloat() : 0.0f; };
    const rapidjson::Value* banner = child(mission->Root(), "Banner");
    const rapidjson::Value* bar = banner != nullptr ? child(*banner, "Bar") : nullptr;
    ASSERT_TRUE(banner && bar);
    EXPECT_FLOAT_EQ(y(*banner), SampleData::kMissionBannerY) << "it waits at the height it slides at";
    const float half = (*ScreenLevel::FieldsOf(*bar, "UISprite"))["mHeight"].GetFloat() / 2;
    const rapidjson::Value* view = child(title->Root(), "DownloadView");
    const rapidjson::Value* carousel = view != nullptr ? child(*view, "Carousel") : nullptr;
    ASSERT_TRUE(view && carousel);
    float tipsTop = -1000;
    for (const char* panel : {"Panel1", "Panel2"}) {
        const rapidjson::Value* p = child(*carousel, panel);
        ASSERT_NE(p, nullptr) << panel;
        for (const rapidjson::Value& c : (*p)["children"].GetArray())
            if (const rapidjson::Value* label = ScreenLevel::FieldsOf(c, "UILabel"))
                tipsTop =
                    std::max(tipsTop, y(*view) + y(*carousel) + y(*p) + y(c) + (*label)["mHeight"].GetFloat() / 2);
    }
    EXPECT_GE(SampleData::kMissionBannerY - half, tipsTop);
    EXPECT_LE(SampleData::kMissionBannerY + half, 320.0f);
}

// The present box's page arrows keep clear of the receive-all button on every tab (the right one touched it).
TEST(ScreenLevels, ThePresentBoxsPageArrowsKeepClearOfReceiveAll) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("PresentBox", error)) << error;
    const rapidjson::Value* receiveAll = level.At("PresentBox/ReceiveAll");
    ASSERT_NE(receiveAll, nullptr);
    auto x = [](const rapidjson::Value& o) { return o["position"][0].GetFloat(); };
    auto width = [](const rapidjson::Value& o) { return (*ScreenLevel::FieldsOf(o, "UISprite"))["mWidth"].GetFloat(); };
    const float receiveLeft = x(*receiveAll) - width(*receiveAll) / 2;
    for (int tab = 0; tab < 3; ++tab) {
        const std::string pager = "PresentBox/Container_" + std::to_string(tab) + "/Pager";
        const rapidjson::Value* at = level.At(pager);
        const rapidjson::Value* right = level.At(pager + "/Right");
        ASSERT_TRUE(at && right) << pager;
        EXPECT_GE(receiveLeft - (x(*at) + x(*right) + width(*right) / 2), 16.0f) << pager;
    }
}

TEST(ScreenLevels, TheLinkTabLiesWithinA960WideScreen) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* tab = set.Find(set.prefabs, "CharacterLinkTab");
    ASSERT_NE(tab, nullptr);
    constexpr float kHalfScreen = 480, kEdge = 1.5f;
    int held = 0;
    std::function<void(const rapidjson::Value&, float)> walk = [&](const rapidjson::Value& object, float x) {
        if (object.HasMember("position")) x += object["position"][0].GetFloat();
        const std::string name = object.HasMember("name") ? object["name"].GetString() : "";
        for (const char* script : {"UISprite", "UILabel", "UIWidget"}) {
            const rapidjson::Value* fields = ScreenLevel::FieldsOf(object, script);
            if (fields == nullptr || !fields->HasMember("mWidth") || name == "CharacterLinkTab") continue;
            ASSERT_FALSE(fields->HasMember("mPivot")) << name << ": the widths are held about the middle";
            const float half = (*fields)["mWidth"].GetFloat() / 2;
            EXPECT_GE(x - half, -kHalfScreen + kEdge) << name;
            EXPECT_LE(x + half, kHalfScreen - kEdge) << name;
            if (std::string(script) == "UILabel" && name.find("Value") != std::string::npos) {
                EXPECT_GE(2 * half, 6 * 0.62f * (*fields)["mFontSize"].GetFloat()) << name;
            }
            ++held;
        }
        if (const rapidjson::Value* panel = ScreenLevel::FieldsOf(object, "UIPanel");
            panel && panel->HasMember("mClipRange")) {
            const float centre = x + (*panel)["mClipRange"][0].GetFloat(),
                        half = (*panel)["mClipRange"][2].GetFloat() / 2;
            EXPECT_GE(centre - half, -kHalfScreen) << name;
            EXPECT_LE(centre + half, kHalfScreen) << name;
            ++held;
        }
        if (object.HasMember("children"))
            for (const rapidjson::Value& child : object["children"].GetArray()) walk(child, x);
    };
    walk(tab->Root(), 0);
    EXPECT_GE(held, 25);
}

// The growth board's experience node (the view's special node, which opens the exp-orb popup) shows no parameter under
// it, so its icon ("bt_tree_" and its type, "exp") has to say what it is: a plain light-blue disc read as nothing.
// Its middle shows a sign in a colour of its own over the disc's.
TEST(ImagePacking, TheGrowthBoardsExpNodeWearsASign) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("SoulTree", error)) << error;
    const rapidjson::Value* special = level.At("SoulTree/Tree/Special");
    ASSERT_NE(special, nullptr);
    const rapidjson::Value* node = ScreenLevel::FieldsOf(*special, "Vantor.Menus.SoulPiece.SoulPieceNode");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE((*node)["isSpecialNode"].GetBool());
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    const PackedSprite* icon = SpriteNamed(ui, "bt_tree_exp");
    ASSERT_NE(icon, nullptr);
    std::set<std::vector<uint8_t>> colours;
    for (int y = icon->height / 3; y < icon->height * 2 / 3; ++y)
        for (int x = icon->width / 3; x < icon->width * 2 / 3; ++x) {
            const uint8_t* p = &ui.image.rgba[(size_t(icon->y + y) * size_t(ui.image.width) + size_t(icon->x + x)) * 4];
            if (p[3] == 255) colours.insert({uint8_t(p[0] / 64), uint8_t(p[1] / 64), uint8_t(p[2] / 64)});
        }
    EXPECT_GE(colours.size(), 2u) << "the experience node's middle is one plain colour";
}

// The growth board's status panel names each stat as the board's nodes do (the dictionary's "common_" words) and
// keeps the name, the value before and the value after apart inside the window's sliced border, each value with
// room for five figures (a value grows to the left from its right edge): the values stood without their names.
TEST(ScreenLevels, TheGrowthBoardsStatusPanelNamesItsStatsAndHoldsItsValues) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("SoulTree", error)) << error;
    const rapidjson::Value* panel = level.At("SoulTree/Status/Panel");
    ASSERT_NE(panel, nullptr);
    const rapidjson::Value* window = ScreenLevel::FieldsOf(*panel, "UISprite");
    ASSERT_NE(window, nullptr);
    constexpr float kBorder = 8;  // the "window" sprite's slice
    const float inside = (*window)["mWidth"].GetFloat() / 2 - kBorder;
    const std::pair<const char*, const char*> stats[] = {{"Hp", "common_hp"},
                                                         {"Attack", "common_atk"},
                                                         {"Defense", "common_def"},
                                                         {"Critical", "common_crt"},
                                                         {"Sp", "common_sp"}};
    for (const auto& [stat, key] : stats) {
        SCOPED_TRACE(stat);
        float before = -inside;  // the right end of what stands to the left
        for (const std::string& part : std::vector<std::string>{"Name", "Value", "Diff"}) {
            const rapidjson::Value* object = level.At("SoulTree/Status/Panel/" + std::string(stat) + part);
            ASSERT_NE(object, nullptr) << part;
            const rapidjson::Value* label = ScreenLevel::FieldsOf(*object, "UILabel");
            ASSERT_NE(label, nullptr) << part;
            const float x = (*object)["position"][0].GetFloat(), width = (*label)["mWidth"].GetFloat();
            const int pivot = label->HasMember("mPivot") ? (*label)["mPivot"].GetInt() : 4;  // 3 left, 5 right
            const float left = pivot == 3 ? x : pivot == 5 ? x - width : x - width / 2;
            EXPECT_GE(left, before) << part << " runs into what stands to its left";
            EXPECT_LE(left + width, inside) << part << " runs into the window's edge";
            if (part != "Name") {
                EXPECT_EQ(pivot, 5) << part << ": a value ends where its column ends";
                EXPECT_GE(width, 5 * 0.62f * (*label)["mFontSize"].GetFloat()) << part;
            }
            before = left + width;
        }
        const rapidjson::Value* name = ScreenLevel::FieldsOf(
            *level.At("SoulTree/Status/Panel/" + std::string(stat) + "Name"), "Vantor.Common.UI.LabelLocalization");
        ASSERT_NE(name, nullptr);
        EXPECT_STREQ((*name)["key"].GetString(), key);
    }
}

// The shop's character panel names its three maximum stats as the growth board does, each name before its value,
// the columns apart inside the window with room for a five-figure value: the values stood alone.
TEST(ScreenLevels, TheShopsCharacterPanelNamesItsStats) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("Shop", error)) << error;
    const rapidjson::Value* panel = level.At("Shop/CharacterInfo");
    ASSERT_NE(panel, nullptr);
    const rapidjson::Value* window = ScreenLevel::FieldsOf(*panel, "UISprite");
    ASSERT_NE(window, nullptr);
    const float inside = (*window)["mWidth"].GetFloat() / 2 - 8;  // the "window" sprite's slice
    float before = -inside;
    const std::pair<const char*, const char*> stats[] = {
        {"Hp", "common_hp"}, {"Atk", "common_atk"}, {"Def", "common_def"}};
    for (const auto& [stat, key] : stats) {
        SCOPED_TRACE(stat);
        for (const std::string& part : std::vector<std::string>{std::string(stat) + "Name", stat}) {
            const rapidjson::Value* object = level.At("Shop/CharacterInfo/" + part);
            ASSERT_NE(object, nullptr) << part;
            const rapidjson::Value* label = ScreenLevel::FieldsOf(*object, "UILabel");
            ASSERT_NE(label, nullptr) << part;
            const float x = (*object)["position"][0].GetFloat(), width = (*label)["mWidth"].GetFloat();
            const bool name = part != stat;
            ASSERT_EQ((*label)["mPivot"].GetInt(), name ? 3 : 5) << part;
            const float left = name ? x : x - width, right = name ? x + width : x;
            EXPECT_GE(left, before) << part << " runs into what stands to its left";
            EXPECT_LE(right, inside) << part;
            if (!name) {
                EXPECT_GE(width, 5 * 0.62f * (*label)["mFontSize"].GetFloat()) << part;
            } else {
                const rapidjson::Value* words = ScreenLevel::FieldsOf(*object, "Vantor.Common.UI.LabelLocalization");
                ASSERT_NE(words, nullptr);
                EXPECT_STREQ((*words)["key"].GetString(), key);
            }
            before = right;
        }
    }
}

// The sign-up's background is drawn at the shape of the widget it fills, so its moon stays round, and the moon
// stands inside the middle 960 columns a narrower screen shows, clear of the title: drawn at 2:1 and stretched over
// 1136 x 640 the moon was an upright oval that ran behind the title and to within a few columns of a 960 screen's
// edge.
TEST(ScreenLevels, TheSignupsMoonIsRoundAndInSightAt960) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* picture = set.Find(set.pictures, "SignupBackground");
    ASSERT_NE(picture, nullptr);
    ScreenLevel level;
    ASSERT_TRUE(level.Read("Signup", error)) << error;
    const rapidjson::Value* background = level.At("Signup/Background");
    const rapidjson::Value* title = level.At("Signup/Title");
    ASSERT_TRUE(background && title);
    const rapidjson::Value* widget = ScreenLevel::FieldsOf(*background, "UITexture");
    const rapidjson::Value* caption = ScreenLevel::FieldsOf(*title, "UILabel");
    ASSERT_TRUE(widget && caption);
    const float width = (*widget)["mWidth"].GetFloat(), height = (*widget)["mHeight"].GetFloat();
    const rapidjson::Value& size = picture->Root()["size"];
    EXPECT_NEAR(size[0].GetFloat() / size[1].GetFloat(), width / height, 0.01f);
    const float scale = width / size[0].GetFloat();
    const rapidjson::Value* moon = nullptr;
    for (const rapidjson::Value& shape : picture->Root()["shapes"].GetArray())
        if (std::string(shape["shape"].GetString()) == "circle") moon = &shape;
    ASSERT_NE(moon, nullptr);
    // In the level's units about the screen's middle, y up.
    const float left = (*moon)["position"][0].GetFloat() * scale - width / 2;
    const float right = left + (*moon)["size"][0].GetFloat() * scale;
    const float top = height / 2 - (*moon)["position"][1].GetFloat() * scale;
    const float bottom = top - (*moon)["size"][1].GetFloat() * scale;
    EXPECT_GE(left, -480);
    EXPECT_LE(right, 480);
    const float titleX = (*title)["position"][0].GetFloat(), titleY = (*title)["position"][1].GetFloat();
    const float titleHalfWidth = (*caption)["mWidth"].GetFloat() / 2,
                titleHalfHeight = (*caption)["mHeight"].GetFloat() / 2;
    const bool apart = left >= titleX + titleHalfWidth || right <= titleX - titleHalfWidth ||
                       bottom >= titleY + titleHalfHeight || top <= titleY - titleHalfHeight;
    EXPECT_TRUE(apart) << "the moon " << left << ".." << right << " x " << bottom << ".." << top;
}

// The team edit's tabs past the player's teams are locked, and the tab bar shows a locked tab's "Lock" (its buttons
// keep their colours): each tab holds one, hidden until then, whose plate covers the tab's caption whole in the tab's
// shape, with a padlock and the dictionary's "Lock" side by side on it. Without it a locked tab looked like any other.
TEST(ScreenLevels, TheTeamEditsLockedTabsReadAsLocked) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamEdit", error)) << error;
    auto fields = [](const rapidjson::Value* o, const char* script) {
        return o != nullptr ? ScreenLevel::FieldsOf(*o, script) : nullptr;
    };
    auto x = [](const rapidjson::Value* o) { return o->HasMember("position") ? (*o)["position"][0].GetFloat() : 0.0f; };
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        const std::string button = "Tabs/TabBtnContainer/TabBtn_" + std::to_string(tab);
        const rapidjson::Value* lock = level.At(button + "/Lock");
        ASSERT_NE(lock, nullptr);
        EXPECT_TRUE(lock->HasMember("active") && !(*lock)["active"].GetBool());
        const rapidjson::Value* tabSprite = fields(level.At(button), "UISprite");
        const rapidjson::Value* caption = fields(level.At(button + "/Label"), "UILabel");
        const rapidjson::Value* plate = fields(level.At(button + "/Lock/Plate"), "UISprite");
        const rapidjson::Value* iconObject = level.At(button + "/Lock/Icon");
        const rapidjson::Value* labelObject = level.At(button + "/Lock/Label");
        const rapidjson::Value* icon = fields(iconObject, "UISprite");
        const rapidjson::Value* label = fields(labelObject, "UILabel");
        ASSERT_TRUE(tabSprite && caption && plate && icon && label);
        EXPECT_EQ((*plate)["mWidth"], (*tabSprite)["mWidth"]);
        EXPECT_EQ((*plate)["mHeight"], (*tabSprite)["mHeight"]);
        EXPECT_GE((*plate)["mWidth"].GetInt(), (*caption)["mWidth"].GetInt());
        EXPECT_GT((*plate)["mDepth"].GetInt(), (*caption)["mDepth"].GetInt());
        EXPECT_GT((*icon)["mDepth"].GetInt(), (*plate)["mDepth"].GetInt());
        EXPECT_GT((*label)["mDepth"].GetInt(), (*plate)["mDepth"].GetInt());
        EXPECT_EQ(std::string((*icon)["mSpriteName"].GetString()), "ico_lock_s");
        const rapidjson::Value* key = fields(labelObject, "Vantor.Common.UI.LabelLocalization");
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(std::string((*key)["key"].GetString()), "label_lock");
        // Side by side within the plate.
        const float half = (*plate)["mWidth"].GetFloat() / 2;
        const float iconRight = x(iconObject) + (*icon)["mWidth"].GetFloat() / 2;
        const float labelLeft = x(labelObject) - (*label)["mWidth"].GetFloat() / 2;
        EXPECT_LE(iconRight, labelLeft);
        EXPECT_GE(x(iconObject) - (*icon)["mWidth"].GetFloat() / 2, -half);
        EXPECT_LE(x(labelObject) + (*label)["mWidth"].GetFloat() / 2, half);
    }
}

// The team edit's tutorial asks the player to drag the drawn character, the list's first, into the team's second
// slot, and its finger hint shows that drag: the screen moves the hint's hand from (120, -90) to (10, -90) of its
// object, so the object's turn and place put those two points on the list's first cell and the team's second slot.
// Unturned at the screen's middle, the hand slid sideways across the list's empty middle, pointing at nothing.
TEST(ScreenLevels, TheTeamEditsDragHintRunsFromTheListToTheTeam) {
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("TeamEdit", error)) << error;
    const rapidjson::Value* tutorial = level.At("Tutorial");
    const rapidjson::Value* hint = level.At("Tutorial/FingerDash");
    const rapidjson::Value* list = level.At("List");
    const rapidjson::Value* characters = level.At("List/CharactersGrid");
    const rapidjson::Value* team = level.At("TeamGrid");
    ASSERT_TRUE(tutorial && hint && list && characters && team);
    // A hint over the layout on purpose.
    EXPECT_TRUE(tutorial->HasMember("tag") && std::string((*tutorial)["tag"].GetString()) == "Overlay");
    auto at = [](const rapidjson::Value* o, int axis) {
        return o->HasMember("position") ? (*o)["position"][axis].GetFloat() : 0.0f;
    };
    const float turn = hint->HasMember("rotation") ? (*hint)["rotation"][2].GetFloat() * 3.14159265f / 180 : 0.0f;
    // A point of the hint's object on the screen (the tutorial layer sits at the root's origin, unturned).
    auto onScreen = [&](float x, float y) {
        return std::pair{at(tutorial, 0) + at(hint, 0) + x * std::cos(turn) - y * std::sin(turn),
                         at(tutorial, 1) + at(hint, 1) + x * std::sin(turn) + y * std::cos(turn)};
    };
    const rapidjson::Value* listGrid = ScreenLevel::FieldsOf(*characters, "UIGrid");
    const rapidjson::Value* teamGrid = ScreenLevel::FieldsOf(*team, "UIGrid");
    ASSERT_TRUE(listGrid && teamGrid);
    auto inCell = [](std::pair<float, float> p, float cx, float cy, const rapidjson::Value& grid) {
        return std::fabs(p.first - cx) <= grid["cellWidth"].GetFloat() / 2 &&
               std::fabs(p.second - cy) <= grid["cellHeight"].GetFloat() / 2;
    };
    const auto start = onScreen(120, -90), end = onScreen(10, -90);
    EXPECT_TRUE(inCell(start, at(list, 0) + at(characters, 0), at(list, 1) + at(characters, 1), *listGrid))
        << start.first << ", " << start.second;
    EXPECT_TRUE(inCell(end, at(team, 0) + (*teamGrid)["cellWidth"].GetFloat(), at(team, 1), *teamGrid))
        << end.first << ", " << end.second;
}

// The character book's rarity groups show their titles on a bar the list view names by the group's rarity
// ("index_other" for the two common ones, "index_rare", "index_superrare", "index_ultrarare"): each of those is a
// sliced sprite of the atlas the bar draws from, and the bar is drawn sliced. Named but missing from its atlas, the
// bar drew nothing and the titles stood bare over the screen's background.
TEST(ScreenLevels, TheBooksRarityTitlesStandOnTheirBars) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    const Description* list = set.Find(set.prefabs, "OtherMenuBookList");
    ASSERT_NE(list, nullptr);
    ScreenLevel none;
    const rapidjson::Value* base = none.At("TitleBase", &list->Root());
    ASSERT_NE(base, nullptr);
    const rapidjson::Value* sprite = ScreenLevel::FieldsOf(*base, "UISprite");
    ASSERT_NE(sprite, nullptr);
    const std::string atlasName = (*sprite)["mAtlas"]["ref"].GetString();
    ASSERT_EQ(art.atlases.count(atlasName), 1u) << atlasName;
    const PackedAtlas& ui = art.atlases.at(atlasName);
    // The prefab carries the atlas it draws from.
    bool carried = false;
    for (const rapidjson::Value& used : list->Root()["uses"].GetArray())
        carried = carried || atlasName == used.GetString();
    EXPECT_TRUE(carried) << atlasName;
    for (const char* name : {"index_other", "index_rare", "index_superrare", "index_ultrarare"}) {
        const PackedSprite* sprite = SpriteNamed(ui, name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_GT(sprite->borderLeft, 0) << name;
        EXPECT_GT(sprite->borderRight, 0) << name;
        // Opaque in its middle: a bar, not an outline.
        const uint8_t* middle = &ui.image.rgba[(size_t(sprite->y + sprite->height / 2) * size_t(ui.image.width) +
                                                size_t(sprite->x + sprite->width / 2)) *
                                               4];
        EXPECT_EQ(middle[3], 255) << name;
    }
    EXPECT_EQ(std::string((*sprite)["mSpriteName"].GetString()).rfind("index_", 0), 0u);
    EXPECT_TRUE(SpriteNamed(ui, (*sprite)["mSpriteName"].GetString()) != nullptr);
    EXPECT_TRUE(sprite->HasMember("mType") && (*sprite)["mType"].GetInt() == 1) << "the bar is drawn unsliced";
}

namespace {

// A widget's rectangle in its prefab's units, found by the object's "/"-separated path below the prefab's root:
// the positions and scales of the objects above it, its size and its pivot (3 left, 5 right, the rest about the
// middle across; 0-2 top, 6-8 bottom, the rest about the middle up and down).
struct PrefabWidget {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const rapidjson::Value* object = nullptr;
    const rapidjson::Value* fields = nullptr;
    float Middle() const { return (y0 + y1) / 2; }
};
bool FindPrefabWidget(const rapidjson::Value& root, const std::string& path, const char* script, PrefabWidget& out) {
    const rapidjson::Value* o = &root;
    float x = 0, y = 0, scale = 1;
    for (size_t start = 0;;) {
        if (o->HasMember("position")) {
            x += scale * (*o)["position"][0].GetFloat();
            y += scale * (*o)["position"][1].GetFloat();
        }
        if (o->HasMember("scale")) scale *= (*o)["scale"][0].GetFloat();
        if (start > path.size() || path.empty()) break;  // an empty path: the root's own widget
        const size_t bar = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, bar - start);
        start = bar + 1;
        const rapidjson::Value* next = nullptr;
        if (o->HasMember("children"))
            for (const rapidjson::Value& child : (*o)["children"].GetArray())
                if (name == child["name"].GetString()) next = &child;
        if (next == nullptr) return false;
        o = next;
    }
    out.object = o;
    out.fields = ScreenLevel::FieldsOf(*o, script);
    if (out.fields == nullptr) return false;
    const float w = scale * (*out.fields)["mWidth"].GetFloat(), h = scale * (*out.fields)["mHeight"].GetFloat();
    const int pivot = out.fields->HasMember("mPivot") ? (*out.fields)["mPivot"].GetInt() : 4;
    out.x0 = pivot % 3 == 0 ? x : pivot % 3 == 2 ? x - w : x - w / 2;
    out.y1 = pivot / 3 == 0 ? y : pivot / 3 == 2 ? y + h : y + h / 2;
    out.x1 = out.x0 + w;
    out.y0 = out.y1 - h;
    return true;
}
bool Apart(const PrefabWidget& a, const PrefabWidget& b) {
    return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
}

}  // namespace

// The growth board's exp-orb popup names each value it shows: "Lv." before the current and the previewed level, the
// exp left to the next level and the exp the chosen orbs give each after a caption of the dictionary on its row, and
// the exp shown of the level's span beside the bar. They stood as bare numbers ("0/1000" over a lone "1000", a
// "0" over the close button), as the limit-break tab's statuses, level, exp and coins and the character detail's
// level and exp did.
TEST(ScreenLevels, TheLevelsAndExpStandBesideTheirCaptions) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* popup = set.Find(set.prefabs, "SoulTreeOrbSelectPopup");
    ASSERT_NE(popup, nullptr);
    std::ifstream labels(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/resources/Default/I18n/labels.txt");
    std::set<std::string> keys;
    for (std::string line; std::getline(labels, line);) keys.insert(line.substr(0, line.find('\t')));
    const struct {
        const char* value;
        const char* caption;
    } rows[] = {{"CurrentLevel", "CurrentLevelCaption"},
                {"AfterLevel", "AfterLevelCaption"},
                {"LeftExp", "LeftExpCaption"},
                {"TotalExp", "TotalExpCaption"}};
    std::vector<PrefabWidget> shown;
    for (const auto& row : rows) {
        PrefabWidget value, caption;
        ASSERT_TRUE(FindPrefabWidget(popup->Root(), std::string("MainPanel/") + row.value, "UILabel", value))
            << row.value;
        ASSERT_TRUE(FindPrefabWidget(popup->Root(), std::string("MainPanel/") + row.caption, "UILabel", caption))
            << row.value << " has no caption";
        EXPECT_NEAR(caption.Middle(), value.Middle(), 1.0f) << row.value;
        EXPECT_LE(caption.x1, value.x0) << row.value;
        EXPECT_LE(value.x0 - caption.x1, 12.0f) << row.value << " stands away from its caption";
        const rapidjson::Value* named = nullptr;
        for (const rapidjson::Value& c : (*caption.object)["components"].GetArray())
            if (c.HasMember("script") && std::string(c["script"].GetString()) == "Vantor.Common.UI.LabelLocalization")
                named = &c["fields"]["key"];
        if (named != nullptr)
            EXPECT_EQ(keys.count(named->GetString()), 1u) << named->GetString();
        else
            EXPECT_STREQ((*caption.fields)["mText"].GetString(), "Lv.") << row.caption;
        shown.push_back(value);
        shown.push_back(caption);
    }
    PrefabWidget progress, bar;
    ASSERT_TRUE(FindPrefabWidget(popup->Root(), "MainPanel/Gauge/Progress", "UILabel", progress));
    ASSERT_TRUE(FindPrefabWidget(popup->Root(), "MainPanel/Gauge/Current", "UISprite", bar));
    EXPECT_TRUE(Apart(progress, bar));
    shown.push_back(progress);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_TRUE(Apart(shown[i], shown[j])) << i << " and " << j;

    // The limit-break tab's statuses, level, the exp its materials give and the coins they cost the same (the
    // statuses' names are the master dictionary's).
    std::ifstream master(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/master/m_dictionary.tsv");
    for (std::string line; std::getline(master, line);) keys.insert(line.substr(0, line.find('\t')));
    const Description* tab = set.Find(set.prefabs, "LimitBreakTab");
    ASSERT_NE(tab, nullptr);
    std::vector<PrefabWidget> tabShown;
    for (const char* name :
         {"Status/Hp", "Status/Atk", "Status/Def", "Status/Crt", "Status/Sp", "Level", "GainExp", "Coin"}) {
        PrefabWidget value, caption;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), std::string("Info/") + name, "UILabel", value)) << name;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), std::string("Info/") + name + "Caption", "UILabel", caption))
            << name << " has no caption";
        EXPECT_NEAR(caption.Middle(), value.Middle(), 1.0f) << name;
        EXPECT_LE(caption.x1, value.x0) << name;
        const rapidjson::Value* named = nullptr;
        for (const rapidjson::Value& c : (*caption.object)["components"].GetArray())
            if (c.HasMember("script") && std::string(c["script"].GetString()) == "Vantor.Common.UI.LabelLocalization")
                named = &c["fields"]["key"];
        if (named != nullptr)
            EXPECT_EQ(keys.count(named->GetString()), 1u) << named->GetString();
        else
            EXPECT_STREQ((*caption.fields)["mText"].GetString(), "Lv.") << name;
        tabShown.push_back(value);
        tabShown.push_back(caption);
    }
    for (size_t i = 0; i < tabShown.size(); ++i)
        for (size_t j = i + 1; j < tabShown.size(); ++j)
            EXPECT_TRUE(Apart(tabShown[i], tabShown[j])) << "limit break " << i << " and " << j;

    // The character detail's level ("11/60") and exp ("0/1000") the same, the exp clear of its bar.
    ScreenLevel detail;
    ASSERT_TRUE(detail.Read("CharacterDetail", error)) << error;
    const rapidjson::Value* status = detail.At("CharacterDetail/Status");
    ASSERT_NE(status, nullptr);
    PrefabWidget gauge;
    ASSERT_TRUE(FindPrefabWidget(*status, "ExpGauge/Bg", "UISprite", gauge));
    for (const char* name : {"Level", "Exp"}) {
        PrefabWidget value, caption;
        ASSERT_TRUE(FindPrefabWidget(*status, name, "UILabel", value)) << name;
        ASSERT_TRUE(FindPrefabWidget(*status, std::string(name) + "Caption", "UILabel", caption)) << name;
        EXPECT_NEAR(caption.Middle(), value.Middle(), 1.0f) << name;
        EXPECT_LE(caption.x1, value.x0) << name;
        EXPECT_TRUE(Apart(value, gauge)) << name;
    }
    // The right-hand buttons keep a margin from the 960-wide screen's edge (at 500 they stood 7 px from it).
    for (const char* name : {"Detail/TeamEdit", "Sell"}) {
        PrefabWidget button;
        ASSERT_TRUE(FindPrefabWidget(*detail.At("CharacterDetail"), name, "UISprite", button)) << name;
        EXPECT_LE(button.x1, 480.0f - 16) << name;
    }
}

// The gacha reveal's rarity letters (each rarity's picture, shown at its own size) lie on the band inside the
// narrowest screen, 960 wide, with a margin, clear of the drawn character's name: at 1280's place they touched the
// left edge at 960.
TEST(ScreenLevels, TheGachaRevealsRarityLettersLieInsideA960WideScreen) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("CharaGachaAnimation", error)) << error;
    for (int rarity = 2; rarity <= 5; ++rarity) {
        const std::string cut = "Gacha/Rarity" + std::to_string(rarity) + "/cut04Obi";
        const rapidjson::Value* letters = level.At(cut + "/chara_moji");
        const rapidjson::Value* name = level.At(cut + "/Name");
        const Description* picture = set.Find(set.pictures, "GachaRarity" + std::to_string(rarity));
        ASSERT_TRUE(letters && name && picture) << cut;
        float width = 0;
        for (const rapidjson::Value& raw : picture->Root()["raw"].GetArray())
            if (std::string(raw["path"].GetString()).find("chara_moji") != std::string::npos)
                width = std::max(width, raw["size"][0].GetFloat());
        ASSERT_GT(width, 0) << cut;
        const float x = (*letters)["position"][0].GetFloat();
        EXPECT_GE(x - width / 2, -480 + 24) << cut;
        const float nameLeft =
            (*name)["position"][0].GetFloat() - (*ScreenLevel::FieldsOf(*name, "UILabel"))["mWidth"].GetFloat() / 2;
        EXPECT_LE(x + width / 2, nameLeft) << cut;
    }
}

// Texts over the screens' own pictures keep off the screen's edge and read on any picture: the home page's player
// name below the header's bar (it stood 6 units from the edge, white on the passing clouds), and the download tip's
// name as large faint lettering from the left edge across the tip's picture, where the view places it for the
// screen's aspect (-315 times the aspect: it was a small label alone in the far left margin).
TEST(ScreenLevels, TheHeadersNameAndTheTipsLetteringReadOverTheirPictures) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* header = set.Find(set.prefabs, "MenuHeader");
    ASSERT_NE(header, nullptr);
    PrefabWidget left, name;
    ASSERT_TRUE(FindPrefabWidget(header->Root(), "Left", "UIWidget", left));
    ASSERT_TRUE(FindPrefabWidget(header->Root(), "Left/PlayerName/Value", "UILabel", name));
    EXPECT_GE(name.x0 - left.x0, 12.0f);
    EXPECT_TRUE(name.fields->HasMember("mEffectStyle") && (*name.fields)["mEffectStyle"].GetInt() != 0);

    const Description* title = set.Find(set.prefabs, "TitleScreen");
    ASSERT_NE(title, nullptr);
    for (const char* panel : {"Panel1", "Panel2"}) {
        const std::string at = std::string("DownloadView/Carousel/") + panel;
        PrefabWidget lettering, tipName;
        ASSERT_TRUE(FindPrefabWidget(title->Root(), at + "/NameBG", "UILabel", lettering)) << panel;
        ASSERT_TRUE(FindPrefabWidget(title->Root(), at + "/Name", "UILabel", tipName)) << panel;
        const rapidjson::Value& f = *lettering.fields;
        EXPECT_EQ(f["mPivot"].GetInt(), 3) << panel << ": it reads from the left edge";
        EXPECT_GE(f["mFontSize"].GetFloat(), 3 * (*tipName.fields)["mFontSize"].GetFloat()) << panel;
        EXPECT_TRUE(f.HasMember("mColor") && f["mColor"][3].GetFloat() <= 0.35f) << panel << ": faint";
        for (const float aspect : {1.5f, 1136.0f / 640}) {
            const float x = aspect * -315, halfScreen = 320 * aspect;
            EXPECT_GE(x, -halfScreen) << panel;
            // Five capitals at most ("SORA", "REN"), each about 0.75 of the size wide.
            EXPECT_LE(x + 5 * 0.75f * f["mFontSize"].GetFloat(), x + f["mWidth"].GetFloat()) << panel;
            EXPECT_LE(x + f["mWidth"].GetFloat(), aspect * 110 - (*tipName.fields)["mWidth"].GetFloat() / 2 + 1)
                << panel << ": it keeps clear of the tip's own name";
        }
    }
}

// The quest preparation's friend row shows its leader's level once, as the leader's thumbnail's "Lv." text: a level
// label of the row's own repeated it as a bare number beside the name ("32" and "Lv.32").
TEST(ScreenLevels, TheFriendRowShowsItsLeadersLevelOnce) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* row = set.Find(set.prefabs, "FriendItem");
    ASSERT_NE(row, nullptr);
    const rapidjson::Value* view =
        ScreenLevel::FieldsOf(row->Root(), "Vantor.Menus.QuestStageSelect.Prepare.Friend.FriendItemView");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->HasMember("userLevelLabel"));
    PrefabWidget name, points;
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Name", "UILabel", name));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Points", "UILabel", points));
    EXPECT_TRUE(Apart(name, points));
    int labels = 0;
    for (const rapidjson::Value& child : row->Root()["children"].GetArray())
        labels += ScreenLevel::FieldsOf(child, "UILabel") != nullptr;
    EXPECT_EQ(labels, 2) << "the name and the friend points";
}

namespace {
// The keys of the screens' fixed captions (labels.txt) and of the master dictionary.
std::set<std::string> CaptionKeys() {
    std::set<std::string> keys;
    for (const char* file : {"/resources/Default/I18n/labels.txt", "/master/m_dictionary.tsv"}) {
        std::ifstream in(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + file);
        for (std::string line; std::getline(in, line);) keys.insert(line.substr(0, line.find('\t')));
    }
    return keys;
}
// The localization key a label's object carries, or "" without one.
std::string CaptionKeyOf(const rapidjson::Value& object) {
    const rapidjson::Value* named = ScreenLevel::FieldsOf(object, "Vantor.Common.UI.LabelLocalization");
    return named != nullptr && named->HasMember("key") ? (*named)["key"].GetString() : "";
}
// Calls `visit` with every object of a description whose object and parents are all active.
void ForEachActiveObject(const rapidjson::Value& o, const std::string& path,
                         const std::function<void(const rapidjson::Value&, const std::string&)>& visit) {
    if (o.HasMember("active") && !o["active"].GetBool()) return;
    const std::string at = path + "/" + (o.HasMember("name") ? o["name"].GetString() : "");
    visit(o, at);
    if (o.HasMember("children"))
        for (const rapidjson::Value& child : o["children"].GetArray()) ForEachActiveObject(child, at, visit);
    if (o.HasMember("objects"))
        for (const rapidjson::Value& child : o["objects"].GetArray()) ForEachActiveObject(child, at, visit);
}
}  // namespace

// A gauge with nothing in it shows nothing filled, and a gauge's track reads as a bar: no sprite of a layout stands
// shown at a zero size (the toolkit draws it at its least size: the exp-orb popup's animated bar, shown at rest,
// drew a red stub of the bar), and no ring sprite is stretched out of its round (the limit-break gauge's track was
// the ring stretched to 300 x 20, an empty dark ellipse). The character detail's exp bar spans the status column
// (it was 100 units, about 84 pixels), and the limit-break tab shows the marks a character can reach as blank marks
// under the lit ones (at 0 the tab showed none), as the link tab does (it showed five).
TEST(ScreenLevels, GaugesShowNothingFilledAtZeroAndReadAsBars) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::set<std::string> rings;
    for (const Description& atlas : set.atlases)
        if (atlas.Root().HasMember("sprites"))
            for (const rapidjson::Value& sprite : atlas.Root()["sprites"].GetArray())
                if (sprite.HasMember("shape") && std::string(sprite["shape"].GetString()) == "ring")
                    rings.insert(sprite["name"].GetString());
    ASSERT_FALSE(rings.empty());
    size_t sprites = 0;
    for (const std::vector<Description>* kind : {&set.prefabs, &set.levels})
        for (const Description& d : *kind)
            ForEachActiveObject(d.Root(), d.name, [&](const rapidjson::Value& o, const std::string& at) {
                const rapidjson::Value* f = ScreenLevel::FieldsOf(o, "UISprite");
                if (f == nullptr || !f->HasMember("mWidth") || !f->HasMember("mHeight")) return;
                ++sprites;
                const int w = (*f)["mWidth"].GetInt(), h = (*f)["mHeight"].GetInt();
                EXPECT_TRUE(w > 0 && h > 0) << at << " is shown at " << w << " x " << h;
                if (f->HasMember("mSpriteName") && rings.count((*f)["mSpriteName"].GetString())) {
                    EXPECT_EQ(w, h) << at << " stretches a ring";
                }
            });
    EXPECT_GT(sprites, 500u);

    ScreenLevel detail;
    ASSERT_TRUE(detail.Read("CharacterDetail", error)) << error;
    PrefabWidget bar;
    ASSERT_TRUE(FindPrefabWidget(*detail.At("CharacterDetail/Status"), "ExpGauge/Bg", "UISprite", bar));
    EXPECT_GE(bar.x1 - bar.x0, 200.0f);

    const Description* tab = set.Find(set.prefabs, "LimitBreakTab");
    ASSERT_NE(tab, nullptr);
    ScreenLevel none;
    const rapidjson::Value* pips = none.At("Info/Pips", &tab->Root());
    ASSERT_NE(pips, nullptr);
    int blanks = 0;
    for (const rapidjson::Value& pip : (*pips)["children"].GetArray()) {
        const rapidjson::Value* f = ScreenLevel::FieldsOf(pip, "UISprite");
        if (f != nullptr && std::string((*f)["mSpriteName"].GetString()) == "limitbreak_off") {
            ++blanks;
            const rapidjson::Value* lit = none.At(std::string("Pip_") + (pip["name"].GetString() + 6), pips);
            ASSERT_NE(lit, nullptr) << pip["name"].GetString();
            EXPECT_EQ(pip["position"][0].GetFloat(), (*lit)["position"][0].GetFloat());
            EXPECT_LT((*f)["mDepth"].GetInt(), (*ScreenLevel::FieldsOf(*lit, "UISprite"))["mDepth"].GetInt());
        }
    }
    std::ifstream constants(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/master/m_constant.tsv");
    int reachable = 0;
    for (std::string line; std::getline(constants, line);)
        if (line.rfind("character.limit_break.max\t", 0) == 0) reachable = std::stoi(line.substr(line.find('\t') + 1));
    EXPECT_GT(reachable, 0);
    EXPECT_EQ(blanks, reachable);
    // The link tab shows as many marks (it showed five).
    const Description* link = set.Find(set.prefabs, "CharacterLinkTab");
    ASSERT_NE(link, nullptr);
    const rapidjson::Value* marks = none.At("Base/Marks", &link->Root());
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(int((*marks)["children"].Size()), reachable);
    // The marks keep clear of the statuses, the level and the gauge (they stood over the last status row).
    std::vector<PrefabWidget> around;
    for (const char* name : {"Status/Hp", "Status/Atk", "Status/Def", "Status/Crt", "Status/Sp", "Status/SpCaption",
                             "Level", "LevelCaption"}) {
        PrefabWidget w;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), std::string("Info/") + name, "UILabel", w)) << name;
        around.push_back(w);
    }
    PrefabWidget track;
    ASSERT_TRUE(FindPrefabWidget(tab->Root(), "Info/Gauge/Back", "UISprite", track));
    around.push_back(track);
    for (int i = 0; i < blanks; ++i) {
        PrefabWidget mark;
        ASSERT_TRUE(FindPrefabWidget(tab->Root(), "Info/Pips/Blank_" + std::to_string(i), "UISprite", mark));
        for (size_t k = 0; k < around.size(); ++k) EXPECT_TRUE(Apart(mark, around[k])) << i << " and " << k;
    }
}

// Every number the friend, team-edit and preparation screens show is said for what it is: the player's id and the
// friend count after their captions and each row's player level after "Lv." (the rows showed a bare "32" and the screen
// an uncaptioned id), as the power-up's link tab does its character's level, and a followable friend's points after the
// friend points' mark; the team edit's effect rows under their caption (three bare "-" for a team that earns no
// effect), inside a 960-wide screen and clear of the count and its buttons (a second bonus stood past the edge); the
// quest preparation's boost panel says when no boost runs and names the rate and the time left of one that does (an
// empty panel); a thumbnail's loupe is a lens and its link mark a chain, not plain blue plates.
TEST(ScreenLevels, TheFriendTeamAndPreparationScreensSayWhatTheirNumbersAre) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const std::set<std::string> keys = CaptionKeys();
    auto expectCaptioned = [&](const rapidjson::Value& root, const std::string& value, const std::string& caption,
                               const char* text) {
        PrefabWidget v, c;
        ASSERT_TRUE(FindPrefabWidget(root, value, "UILabel", v)) << value;
        ASSERT_TRUE(FindPrefabWidget(root, caption, "UILabel", c)) << caption;
        EXPECT_NEAR(c.Middle(), v.Middle(), 1.0f) << value;
        EXPECT_LE(c.x1, v.x0) << value;
        EXPECT_LE(v.x0 - c.x1, 12.0f) << value << " stands away from its caption";
        const std::string key = CaptionKeyOf(*c.object);
        if (text != nullptr) {
            EXPECT_STREQ((*c.fields)["mText"].GetString(), text) << caption;
        } else {
            EXPECT_EQ(keys.count(key), 1u) << caption << ": " << key;
        }
    };
    ScreenLevel friends;
    ASSERT_TRUE(friends.Read("Friend", error)) << error;
    const rapidjson::Value* screen = friends.At("Friend");
    ASSERT_NE(screen, nullptr);
    expectCaptioned(*screen, "UserId", "UserIdCaption", nullptr);
    expectCaptioned(*screen, "Count", "CountCaption", nullptr);
    PrefabWidget count, sort;
    ASSERT_TRUE(FindPrefabWidget(*screen, "Count", "UILabel", count));
    ASSERT_TRUE(FindPrefabWidget(*screen, "Sort", "UISprite", sort));
    EXPECT_TRUE(Apart(count, sort));
    for (const char* row : {"FriendListItem", "DemandListItem", "SearchListItem"}) {
        const Description* prefab = set.Find(set.prefabs, row);
        ASSERT_NE(prefab, nullptr) << row;
        expectCaptioned(prefab->Root(), "Level", "LevelCaption", "Lv.");
    }
    const Description* link = set.Find(set.prefabs, "CharacterLinkTab");
    ASSERT_NE(link, nullptr);
    expectCaptioned(link->Root(), "Base/Level", "Base/LevelCaption", "Lv.");
    // The quest preparation's friend row: the friend points a follow brings ("+10") after the points' mark.
    const Description* follow = set.Find(set.prefabs, "FriendItem");
    ASSERT_NE(follow, nullptr);
    PrefabWidget points, mark;
    ASSERT_TRUE(FindPrefabWidget(follow->Root(), "Points", "UILabel", points));
    ASSERT_TRUE(FindPrefabWidget(follow->Root(), "PointsMark", "UISprite", mark));
    EXPECT_EQ(std::string((*mark.fields)["mSpriteName"].GetString()), "icon-friend");
    EXPECT_LE(mark.x1, points.x0);
    EXPECT_NEAR(mark.Middle(), points.Middle(), 1.0f);
    EXPECT_EQ((*points.fields)["mPivot"].GetInt(), 3) << "the points read from the mark";

    // The exp-orb popup's two counts of each orb ("x6" owned, "x0" to use) stand under their column captions.
    const Description* orbs = set.Find(set.prefabs, "SoulTreeOrbSelectPopup");
    ASSERT_NE(orbs, nullptr);
    PrefabWidget left;
    ASSERT_TRUE(FindPrefabWidget(orbs->Root(), "MainPanel/LeftExp", "UILabel", left));
    for (const auto& [column, name] : {std::pair{"Possession", "OwnedCaption"}, {"Selection", "UseCaption"}}) {
        PrefabWidget head, first;
        ASSERT_TRUE(FindPrefabWidget(orbs->Root(), std::string("MainPanel/") + name, "UILabel", head)) << name;
        ASSERT_TRUE(FindPrefabWidget(orbs->Root(), std::string("MainPanel/Orbs/Small/") + column, "UILabel", first));
        EXPECT_EQ(keys.count(CaptionKeyOf(*head.object)), 1u) << name;
        EXPECT_NEAR((head.x0 + head.x1) / 2, (first.x0 + first.x1) / 2, 1.0f) << name;
        EXPECT_GE(head.y0, first.y1) << name;
        EXPECT_TRUE(Apart(head, left)) << name;
    }

    ScreenLevel team;
    ASSERT_TRUE(team.Read("TeamEdit", error)) << error;
    const rapidjson::Value* effects = team.At("Effects");
    ASSERT_NE(effects, nullptr);
    PrefabWidget caption;
    ASSERT_TRUE(FindPrefabWidget(*effects, "Caption", "UILabel", caption));
    EXPECT_EQ(keys.count(CaptionKeyOf(*caption.object)), 1u);
    std::vector<PrefabWidget> others(3);
    ASSERT_TRUE(FindPrefabWidget(*team.At("Num"), "", "UILabel", others[0]));
    ASSERT_TRUE(FindPrefabWidget(*team.At("Extend"), "", "UISprite", others[1]));
    ASSERT_TRUE(FindPrefabWidget(*team.At("Sort"), "", "UISprite", others[2]));
    for (int row = 1; row <= 3; ++row) {
        const std::string at = "Effect" + std::to_string(row);
        PrefabWidget name;
        ASSERT_TRUE(FindPrefabWidget(*effects, at + "/Name", "UILabel", name)) << at;
        EXPECT_LT(name.y1, caption.y0 + 1) << at << " stands under the caption";
        std::vector<PrefabWidget> shown{name};
        for (const char* part : {"Param1/Name", "Param1/Value", "Param2/Name", "Param2/Value"}) {
            PrefabWidget w;
            ASSERT_TRUE(FindPrefabWidget(*effects, at + "/" + part, "UILabel", w)) << at << part;
            shown.push_back(w);
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_GE(shown[i].x0, -480.0f) << at << " " << i;
            EXPECT_LE(shown[i].x1, 480.0f) << at << " " << i;
            for (const PrefabWidget& other : others) EXPECT_TRUE(Apart(shown[i], other)) << at << " " << i;
            for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_TRUE(Apart(shown[i], shown[j])) << at << i << j;
        }
    }

    ScreenLevel prepare;
    ASSERT_TRUE(prepare.Read("QuestSelectPrepare", error)) << error;
    const rapidjson::Value* boost = prepare.At("QuestSelectPrepare/TimeBuff");
    ASSERT_NE(boost, nullptr);
    PrefabWidget notSet;
    ASSERT_TRUE(FindPrefabWidget(*boost, "NotSet", "UILabel", notSet));
    EXPECT_EQ(keys.count(CaptionKeyOf(*notSet.object)), 1u);
    expectCaptioned(*boost, "Increase/Value", "Increase/Caption", nullptr);
    expectCaptioned(*boost, "Rest/Value", "Rest/Caption", nullptr);
    std::map<std::string, std::string> emblems;
    for (const Description& atlas : set.atlases)
        if (atlas.Root().HasMember("sprites"))
            for (const rapidjson::Value& sprite : atlas.Root()["sprites"].GetArray())
                if (sprite.HasMember("emblem")) emblems[sprite["name"].GetString()] = sprite["emblem"].GetString();
    for (const char* thumbnail : {"CharacterThumbnail", "CharacterThumbnailLarge", "CharacterThumbnailSmall"}) {
        const Description* prefab = set.Find(set.prefabs, thumbnail);
        ASSERT_NE(prefab, nullptr) << thumbnail;
        for (const auto& [badge, emblem] : {std::pair{"Loupe", "loupe"}, {"Link", "link"}}) {
            PrefabWidget w;
            ASSERT_TRUE(FindPrefabWidget(prefab->Root(), badge, "UISprite", w)) << thumbnail << badge;
            EXPECT_EQ(emblems[(*w.fields)["mSpriteName"].GetString()], emblem) << thumbnail << " " << badge;
        }
    }
}

// The league preparation's rival rows keep the points badge inside the row, clear of the name, the power and the
// battle button (it stood over the row's top edge, over the first row's name), and its team's three slots keep
// inside the left column, clear of the screen's edge at 960 wide (the first stood 10 units from it).
TEST(ScreenLevels, TheLeaguePreparationKeepsItsBadgeInItsRowAndItsTeamOffTheEdge) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* row = set.Find(set.prefabs, "EnemyListItem");
    ASSERT_NE(row, nullptr);
    PrefabWidget plate, badge;
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "", "UISprite", plate));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "ScoreUp", "UISprite", badge));
    EXPECT_GE(badge.y0, plate.y0);
    EXPECT_LE(badge.y1, plate.y1);
    for (const auto& [path, script] : {std::pair{"Name", "UILabel"}, {"Power", "UILabel"}, {"Battle", "UISprite"}}) {
        PrefabWidget w;
        ASSERT_TRUE(FindPrefabWidget(row->Root(), path, script, w)) << path;
        EXPECT_TRUE(Apart(badge, w)) << path;
    }
    // The battle-point mark stands inside the battle button, clear of its caption picture's lettering.
    PrefabWidget button, caption, mark;
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Battle", "UISprite", button));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Battle/Caption", "UITexture", caption));
    ASSERT_TRUE(FindPrefabWidget(row->Root(), "Battle/Bp", "UISprite", mark));
    EXPECT_TRUE(Apart(mark, caption));
    for (const PrefabWidget* w : {&mark, &caption}) {
        EXPECT_GE(w->x0, button.x0);
        EXPECT_LE(w->x1, button.x1);
        EXPECT_GE(w->y0, button.y0);
        EXPECT_LE(w->y1, button.y1);
    }

    ScreenLevel prepare;
    ASSERT_TRUE(prepare.Read("TeamBattlePrepare", error)) << error;
    const rapidjson::Value* team = prepare.At("TeamBattlePrepare/Team");
    const rapidjson::Value* grid = ScreenLevel::FieldsOf(*prepare.At("Grid", team), "UIGrid");
    const Description* slot = set.Find(set.prefabs, "CharacterThumbnail");
    ASSERT_TRUE(team && grid && slot);
    const float scale = team->HasMember("scale") ? (*team)["scale"][0].GetFloat() : 1.0f;
    const float size = (*ScreenLevel::FieldsOf(slot->Root(), "UIWidget"))["mWidth"].GetFloat();
    const float first =
        (*team)["position"][0].GetFloat() + scale * (*prepare.At("Grid", team))["position"][0].GetFloat();
    const float left = first - scale * size / 2,
                right = first + scale * (2 * (*grid)["cellWidth"].GetFloat() + size / 2);
    EXPECT_GE(left, -480.0f + 20) << "the first slot stands at the screen's edge";
    PrefabWidget tab;
    ASSERT_TRUE(FindPrefabWidget(*prepare.At("TeamBattlePrepare/Tabs/TabBtnContainer"), "TabBtn_0", "UISprite", tab));
    EXPECT_GE(left, tab.x0 - 12);
    PrefabWidget power;
    ASSERT_TRUE(FindPrefabWidget(*prepare.At("TeamBattlePrepare/Power"), "", "UISprite", power));
    EXPECT_LE(right, power.x1 + 12);
}

// The popups a home page shows (the account-link guidance at the tutorial's last step, the other menu's
// account-linking index, the coin popup and the message box after a purchase) are no larger than their contents need,
// so the team shows around them: at 620 or 600 units wide they covered the three stands at both screen sizes. The
// guidance stands at three quarters of its size and still holds its rows' toggles at the width the scene gives them
// (592), its texts large enough to read.
TEST(ScreenLevels, ThePopupsOverTheHomePageLeaveTheTeamInSight) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const struct {
        const char* prefab;
        const char* window;
        const char* script;
    } popups[] = {{"DataLinkingGuidancePopup", "Center/Frame", "UISprite"},
                  {"DataLinkingIndexPopup", "Center/Frame", "UISprite"},
                  {"CoinPopup", "Window", "UITexture"},
                  {"CommonPopup", "Container/Window", "UISprite"}};
    for (const auto& popup : popups) {
        const Description* prefab = set.Find(set.prefabs, popup.prefab);
        ASSERT_NE(prefab, nullptr) << popup.prefab;
        PrefabWidget window;
        ASSERT_TRUE(FindPrefabWidget(prefab->Root(), popup.window, popup.script, window)) << popup.prefab;
        EXPECT_LE(window.x1 - window.x0, 500.0f) << popup.prefab;
    }
    const Description* guidance = set.Find(set.prefabs, "DataLinkingGuidancePopup");
    PrefabWidget window, row;
    ASSERT_TRUE(FindPrefabWidget(guidance->Root(), "Center/Frame", "UISprite", window));
    ASSERT_TRUE(FindPrefabWidget(guidance->Root(), "Center/Frame/Facebook", "UISprite", row));
    const float scale = (row.x1 - row.x0) / (*row.fields)["mWidth"].GetFloat();
    EXPECT_LE(592 * scale, window.x1 - window.x0);
    for (const char* label : {"Title", "Facebook/Name", "VilkorId/Name", "Close/Label"}) {
        PrefabWidget text;
        ASSERT_TRUE(FindPrefabWidget(guidance->Root(), std::string("Center/Frame/") + label, "UILabel", text)) << label;
        EXPECT_GE(scale * (*text.fields)["mFontSize"].GetFloat(), 16.0f) << label << " reads at the popup's scale";
    }
    // The other menu's account-linking index stands over the home page too, its texts as readable.
    const Description* index = set.Find(set.prefabs, "DataLinkingIndexPopup");
    ASSERT_NE(index, nullptr);
    for (const char* label : {"Title", "GameService/Name", "Facebook/Name", "Facebook/Description", "Close/Label"}) {
        PrefabWidget text;
        ASSERT_TRUE(FindPrefabWidget(index->Root(), std::string("Center/Frame/") + label, "UILabel", text)) << label;
        EXPECT_GE(scale * (*text.fields)["mFontSize"].GetFloat(), 15.0f) << label << " reads at the popup's scale";
    }
}

// The status page's completion rows (a season and its rate, one grid for hard, one for normal) stand on the values'
// backdrop, under its two columns: the hard grid's seasons stood left of it, white on the sky.
TEST_F(EngineObjectsTest, TheStatusPagesCompletionRowsStandOnTheBackdrop) {
    ScreenLevel status;
    std::string error;
    ASSERT_TRUE(status.Read("OtherMenuStatus", error)) << error;
    DescriptionSet set;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* item = set.Find(set.prefabs, "CompleteRateItem");
    ASSERT_NE(item, nullptr);
    PrefabWidget chapter, rate;
    ASSERT_TRUE(FindPrefabWidget(item->Root(), "Chapter", "UILabel", chapter));
    ASSERT_TRUE(FindPrefabWidget(item->Root(), "Rate", "UILabel", rate));
    const rapidjson::Value* profile = status.At("Profile");
    ASSERT_NE(profile, nullptr);
    const rapidjson::Value* backdropObject = status.At("Backdrop", profile);
    ASSERT_NE(backdropObject, nullptr);
    const rapidjson::Value* fields = ScreenLevel::FieldsOf(*backdropObject, "UITexture");
    ASSERT_NE(fields, nullptr);
    PrefabWidget backdrop;  // centred on its place
    backdrop.x0 = (*profile)["position"][0].GetFloat() + (*backdropObject)["position"][0].GetFloat() -
                  (*fields)["mWidth"].GetFloat() / 2;
    backdrop.x1 = backdrop.x0 + (*fields)["mWidth"].GetFloat();
    backdrop.y0 = (*profile)["position"][1].GetFloat() + (*backdropObject)["position"][1].GetFloat() -
                  (*fields)["mHeight"].GetFloat() / 2;
    backdrop.y1 = backdrop.y0 + (*fields)["mHeight"].GetFloat();
    for (const char* grid : {"CompleteRateHard", "CompleteRateNormal"}) {
        const rapidjson::Value* at = status.At(grid, profile);
        ASSERT_NE(at, nullptr) << grid;
        const float x = (*profile)["position"][0].GetFloat() + (*at)["position"][0].GetFloat();
        const float y = (*profile)["position"][1].GetFloat() + (*at)["position"][1].GetFloat();
        EXPECT_GE(x + chapter.x0, backdrop.x0) << grid;
        EXPECT_LE(x + rate.x1, backdrop.x1 + 30) << grid << ": the rate's text is short";
        EXPECT_GT(y + chapter.y0, backdrop.y0) << grid;
        EXPECT_LT(y + chapter.y1, backdrop.y1) << grid;
        // Each grid is headed by its caption in the device's language (the rows read "シーズン1 -" under nothing,
        // the two grids alike): above the first row, clear of it, and on the backdrop too.
        const std::string name = std::string(grid) + "Caption";
        const rapidjson::Value* caption = status.At(name, profile);
        ASSERT_NE(caption, nullptr) << name;
        const rapidjson::Value* text = ScreenLevel::FieldsOf(*caption, "UILabel");
        const rapidjson::Value* localization = ScreenLevel::FieldsOf(*caption, "Vantor.Common.UI.LabelLocalization");
        ASSERT_NE(text, nullptr) << name;
        ASSERT_NE(localization, nullptr) << name;
        EXPECT_NE(std::string((*localization)["key"].GetString()), "") << name;
        const float captionY = (*profile)["position"][1].GetFloat() + (*caption)["position"][1].GetFloat();
        const float captionX = (*profile)["position"][0].GetFloat() + (*caption)["position"][0].GetFloat();
        const float half = (*text)["mHeight"].GetFloat() / 2;
        EXPECT_GE(captionY - half, y + chapter.y1) << name << " overlaps the first row";
        EXPECT_LT(captionY + half, backdrop.y1) << name;
        EXPECT_NEAR(captionX, x, 1.0f) << name << " heads its own grid";
    }
}

// The result's reward cells show an appear effect as each thing comes in and another as a dropped character is
// revealed: each plays once and fades to nothing, so the thing stays in sight (the effects' stars stayed over every
// item and over the character's face for the rest of the screen).
TEST(ScreenLevels, TheResultsRewardEffectsFadeAway) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* result = set.Find(set.prefabs, "QuestResultViewsUI");
    ASSERT_NE(result, nullptr);
    for (const char* effect : {"GetFx", "OpenFx"}) {
        PrefabWidget fx;
        ASSERT_TRUE(
            FindPrefabWidget(result->Root(), std::string("Phase2/ItemsWindow/itemBase/") + effect, "UISprite", fx))
            << effect;
        const rapidjson::Value* fade = ScreenLevel::FieldsOf(*fx.object, "TweenAlpha");
        ASSERT_NE(fade, nullptr) << effect << " never fades";
        EXPECT_EQ((*fade)["to"].GetFloat(), 0.0f) << effect;
        EXPECT_FALSE(fade->HasMember("m_Enabled") && !(*fade)["m_Enabled"].GetBool())
            << effect << " fades only if asked";
        EXPECT_LE((*fade)["duration"].GetFloat(), 1.0f) << effect;
    }
}

// The quest HUD's EX stock markers read as one thing: the bombs stood loose above the buttons with nothing saying
// what they count. They stand on a sliced plate of the HUD atlas that holds all of them, under a caption in the
// device's language that stands clear of the plate and over it.
TEST(ScreenLevels, TheExStockMarkersStandOnACaptionedPlate) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const PackedSampleArt art = PackSampleArt(set);
    ScreenLevel level;
    ASSERT_TRUE(level.Read("QuestBattle", error)) << error;
    const rapidjson::Value* attack = level.At("HUD/AttackUI");
    ASSERT_NE(attack, nullptr);
    const rapidjson::Value* view = ScreenLevel::FieldsOf(*attack, "Vantor.Games.QuestBattle.UI.AttackUI");
    ASSERT_NE(view, nullptr);
    struct Box {
        float x0, y0, x1, y1;
    };
    auto box = [](const rapidjson::Value& object, const rapidjson::Value& fields) {
        const float x = object.HasMember("position") ? object["position"][0].GetFloat() : 0;
        const float y = object.HasMember("position") ? object["position"][1].GetFloat() : 0;
        const float w = fields["mWidth"].GetFloat() / 2, h = fields["mHeight"].GetFloat() / 2;
        return Box{x - w, y - h, x + w, y + h};
    };
    std::vector<Box> markers;
    for (const rapidjson::Value& ref : (*view)["exBombs"].GetArray()) {
        const std::string path = ref["ref"].GetString();
        const rapidjson::Value* marker = level.At(path.substr(std::strlen("UI Root/")));
        ASSERT_NE(marker, nullptr) << path;
        markers.push_back(box(*marker, *ScreenLevel::FieldsOf(*marker, "UISprite")));
    }
    ASSERT_GE(markers.size(), 3u);
    std::set<std::string> keys;
    std::ifstream labels(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/resources/Default/I18n/labels.txt");
    for (std::string line; std::getline(labels, line);)
        if (std::count(line.begin(), line.end(), '\t') == 2) keys.insert(line.substr(0, line.find('\t')));
    std::vector<Box> plates, captions;
    for (const rapidjson::Value& child : (*attack)["children"].GetArray()) {
        if (const rapidjson::Value* sprite = ScreenLevel::FieldsOf(child, "UISprite")) {
            const auto atlas = art.atlases.find((*sprite)["mAtlas"]["ref"].GetString());
            ASSERT_NE(atlas, art.atlases.end());
            const PackedSprite* packed = SpriteNamed(atlas->second, (*sprite)["mSpriteName"].GetString());
            ASSERT_NE(packed, nullptr) << (*sprite)["mSpriteName"].GetString();
            const Box b = box(child, *sprite);
            bool holdsAll = true;
            for (const Box& m : markers)
                holdsAll = holdsAll && b.x0 <= m.x0 && b.x1 >= m.x1 && b.y0 <= m.y0 && b.y1 >= m.y1;
            if (holdsAll && packed->borderLeft > 0 && sprite->HasMember("mType") && (*sprite)["mType"].GetInt() == 1)
                plates.push_back(b);
        }
        const rapidjson::Value* label = ScreenLevel::FieldsOf(child, "UILabel");
        const rapidjson::Value* localization = ScreenLevel::FieldsOf(child, "Vantor.Common.UI.LabelLocalization");
        if (label != nullptr && localization != nullptr && keys.count((*localization)["key"].GetString()))
            captions.push_back(box(child, *label));
    }
    ASSERT_EQ(plates.size(), 1u) << "a sliced plate holding every marker";
    const Box& plate = plates.front();
    bool captioned = false;
    for (const Box& c : captions)
        captioned = captioned || (c.y0 >= plate.y1 && c.y0 - plate.y1 < 12 && c.x0 < plate.x1 && c.x1 > plate.x0);
    EXPECT_TRUE(captioned) << "no localized caption just above the plate";
}

// The growth board is a level of its own: every reference of its view and scene names an object of the level (the
// 3D camera and model container beside the UI root), a rank for each depth of the tree holds its node views, and the
// item box button reaches the view.
TEST_F(EngineObjectsTest, TheGrowthBoardLevelIsWired) {
    ExpectSceneInSample("SoulTree");
    ScreenLevel level;
    std::string error;
    ASSERT_TRUE(level.Read("SoulTree", error)) << error;
    const rapidjson::Value* screen = level.At("SoulTree");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.SoulPiece.SoulPieceView", true), 59);
    EXPECT_EQ(level.ExpectReferencesResolve(*screen, "Vantor.Menus.SoulPiece.SoulPieceScene"), 1);
    // Each node view resolves its own parts, taps into NodeClicked on itself and, below the first rank, its road
    // plays the sample's controller; only the special node says it is one. A rank for each depth of the tree: the
    // root, its two children, their four, the six chains' two ranks and the node below the first chain.
    std::vector<std::string> nodes{"SoulTree/Tree/Special"};
    const unsigned perRank[] = {1, 2, 4, 6, 6, 1};
    for (int r = 0; r < 6; ++r) {
        const std::string rank = "SoulTree/Tree/Scroll/Holder/Rank" + std::to_string(r);
        ASSERT_NE(level.At(rank), nullptr) << r;
        EXPECT_EQ((*level.At(rank))["children"].Size(), perRank[r]) << r;
        for (unsigned i = 0; i < perRank[r]; ++i) nodes.push_back(rank + "/Node" + std::to_string(i));
    }
    for (const std::string& path : nodes) {
        const rapidjson::Value* node = level.At(path);
        ASSERT_NE(node, nullptr) << path;
        // The first rank has nothing above it: its nodes draw no road up.
        const bool firstRank = path.find("/Rank0/") != std::string::npos;
        EXPECT_EQ(level.ExpectReferencesResolve(*node, "Vantor.Menus.SoulPiece.SoulPieceNode"), firstRank ? 6 : 7)
            << path;
        EXPECT_EQ((*ScreenLevel::FieldsOf(*node, "Vantor.Menus.SoulPiece.SoulPieceNode"))["isSpecialNode"].GetBool(),
                  path == nodes.front());
        const rapidjson::Value* tap = ScreenLevel::FieldsOf(*node, "Vantor.Common.ButtonController");
        ASSERT_NE(tap, nullptr) << path;
        EXPECT_EQ(std::string((*tap)["clickAction"].GetString()), "NodeClicked");
        EXPECT_EQ(std::string((*tap)["target"]["ref"].GetString()), "UI Root/" + path);
        const rapidjson::Value* road = level.At("Road", node);
        if (firstRank) {
            EXPECT_EQ(road, nullptr) << path;
            continue;
        }
        ASSERT_NE(road, nullptr) << path;
        EXPECT_EQ(level.ExpectReferencesResolve(*road, "Vantor.Menus.SoulPiece.View.SoulPieceRoadView"), 4) << path;
        const rapidjson::Value* line = level.At("Road/AvailableLine", node);
        ASSERT_NE(line, nullptr) << path;
        bool animator = false;
        for (const rapidjson::Value& c : (*line)["components"].GetArray())
            animator |= c.HasMember("class") && std::string(c["class"].GetString()) == "Animator" &&
                        std::string(c["fields"]["m_Controller"]["asset"].GetString()) == "controller:SoulPieceRoad";
        EXPECT_TRUE(animator) << path;
    }
    const rapidjson::Value* item = level.At("SoulTree/ItemBox");
    ASSERT_NE(item, nullptr);
    const rapidjson::Value* fields = ScreenLevel::FieldsOf(*item, "Vantor.Common.ButtonController");
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), "OnClickGoToItem");
    EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/SoulTree");
}

// The growth board's two popups are resource prefabs the scene manager finds by name: the scene sits beside
// "MainPanel" (its transition target, found from the scene's parent), the view is on "MainPanel", and every tap,
// press and release names a method of the scene, view or orb selector it is sent to.
TEST_F(EngineObjectsTest, TheGrowthBoardPopupsAreWired) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    struct Popup {
        const char* name;
        const char* scene;
        const char* view;
        std::set<std::string> actions;
    };
    const Popup popups[] = {
        {"SoulTreeStatusUpPopup",
         "Vantor.Menus.SoulPiece.View.PowerUp.Status.StatusUpPopupScene",
         "Vantor.Menus.SoulPiece.View.PowerUp.Status.StatusUpPopupView",
         {"OnClickStrengthenWithCoin", "OnStrengthenWithGold", "OnClickStrengthenJumpup", "OnClickClose"}},
        {"SoulTreeOrbSelectPopup",
         "Vantor.Menus.SoulPiece.View.PowerUp.Exp.ExpSelectionPopupScene",
         "Vantor.Menus.SoulPiece.View.PowerUp.Exp.ExpSelectionPopupView",
         {"OnClickOk", "OnClickCancel", "PlusButtonClick", "MinusButtonClick", "ButtonRelease"}}};
    for (const Popup& popup : popups) {
        std::string path = std::string("default/prefabs/popupscenes/") + popup.name;
        std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
        Description d;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/" + popup.name + ".json",
                                        "prefabs", d, error))
            << error;
        const rapidjson::Value& root = *d.document;
        const rapidjson::Value* scene = nullptr;
        const rapidjson::Value* main = nullptr;
        for (const rapidjson::Value& child : root["children"].GetArray()) {
            if (std::string(child["name"].GetString()) == "MainPanel") main = &child;
            if (ScreenLevel::FieldsOf(child, popup.scene) != nullptr) scene = &child;
        }
        ASSERT_NE(scene, nullptr) << popup.name;
        ASSERT_NE(main, nullptr) << popup.name;
        const rapidjson::Value* view = ScreenLevel::FieldsOf(*main, popup.view);
        ASSERT_NE(view, nullptr) << popup.name;
        EXPECT_EQ(std::string((*ScreenLevel::FieldsOf(*scene, popup.scene))["view"]["ref"].GetString()),
                  std::string(popup.name) + "/MainPanel");
        // Every tap target: the action is one the popup's classes have, and each of them is used.
        std::set<std::string> used;
        std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& o) {
            for (const rapidjson::Value& c : o["components"].GetArray()) {
                if (!c.HasMember("fields")) continue;
                const rapidjson::Value& f = c["fields"];
                if (f.HasMember("clickAction")) used.insert(f["clickAction"].GetString());
                for (const char* list : {"onClick", "onPress", "onRelease"})
                    if (f.HasMember(list))
                        for (const rapidjson::Value& e : f[list].GetArray()) used.insert(e["mMethodName"].GetString());
            }
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child);
        };
        walk(root);
        EXPECT_EQ(used, popup.actions) << popup.name;
    }
}

// The character whitelist: each code point once, ascending and big-endian after the count; mistakes name
// their line.
TEST(WhitelistDescriptions, CodePointsAreWrittenOnceInOrderAndMistakesNameTheirLine) {
    const auto words = [](const std::string& bytes) {
        std::vector<uint32_t> out;
        for (size_t i = 0; i + 3 < bytes.size(); i += 4)
            out.push_back(uint32_t(uint8_t(bytes[i])) << 24 | uint32_t(uint8_t(bytes[i + 1])) << 16 |
                          uint32_t(uint8_t(bytes[i + 2])) << 8 | uint32_t(uint8_t(bytes[i + 3])));
        return out;
    };
    TextDescription d;
    d.path = "texts/Test.whitelist";
    d.text = "# letters\nU+0042-U+0043\r\nchars: A\u3042B\U0001F600  # B again\n\nU+0041\n";
    std::string bytes, error;
    ASSERT_TRUE(WhitelistBytes(d, bytes, error)) << error;
    EXPECT_EQ(words(bytes), (std::vector<uint32_t>{5, 0x41, 0x42, 0x43, 0x3042, 0x1F600}));

    const std::pair<const char*, const char*> mistakes[] = {
        {"U+0041\nU+0043-U+0041\n", "texts/Test.whitelist:2:"},
        {"U+110000\n", "texts/Test.whitelist:1:"},
        {"A\n", "texts/Test.whitelist:1:"},
        {"\nchars: \xC3\n", "texts/Test.whitelist:2:"},
    };
    for (const auto& [text, where] : mistakes) {
        SCOPED_TRACE(text);
        d.text = text;
        EXPECT_FALSE(WhitelistBytes(d, bytes, error));
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    }

    // The sample's list: ASCII letters and digits, the kana and the kanji of its texts, in order.
    DescriptionSet set;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const TextDescription* sample = nullptr;
    for (const TextDescription& t : set.texts)
        if (t.name == "CharacterWhitelist") sample = &t;
    ASSERT_NE(sample, nullptr);
    ASSERT_TRUE(WhitelistBytes(*sample, bytes, error)) << error;
    const std::vector<uint32_t> list = words(bytes);
    ASSERT_GT(list.size(), 1u);
    EXPECT_EQ(list[0], list.size() - 1);
    EXPECT_TRUE(std::is_sorted(list.begin() + 1, list.end()));
    EXPECT_EQ(std::adjacent_find(list.begin() + 1, list.end()), list.end());
    for (uint32_t c : {0x30u, 0x5Au, 0x7Au, 0x3042u, 0x30A2u, 0x30FCu, 0x65E5u})
        EXPECT_TRUE(std::binary_search(list.begin() + 1, list.end(), c)) << std::hex << c;
    EXPECT_FALSE(std::binary_search(list.begin() + 1, list.end(), uint32_t('@')));
}

TEST(SoundBankDescriptions, BanksAreBuiltFromTonesAndBrokenOnesNameTheirDescription) {
    Description good = JsonDescription("Bank", R"({
        "parameters": [{"name": "VOL", "min": 0, "max": 10, "default": 5}],
        "media": [{"name": "tone", "frequency": 440, "seconds": 0.01, "amplitude": 0.5}],
        "events": [{"name": "Play", "actions": [{"play": "tone", "loop": true, "volume": "VOL"}]},
                   {"name": "Stop", "actions": [{"stop": "Play", "global": true, "transitionMs": 100}]},
                   {"name": "All", "actions": [{"stopAll": true}]}]})");
    good.path = "sounds/Bank.json";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(BuildSoundBank(good, bytes, error)) << error;
    soundengine::SoundBankData bank;
    ASSERT_EQ(soundengine::ReadSoundBank(bytes.data(), bytes.size(), &bank, &error), soundengine::BankReadStatus::Ok);
    ASSERT_EQ(bank.media.size(), 1u);
    EXPECT_EQ(bank.media[0].data.size(), 44u + 480u * 2u);  // a 16-bit mono WAV of 10 ms at 48 kHz
    EXPECT_TRUE(bank.events[0].actions[0].looping);
    EXPECT_EQ(bank.events[1].actions[0].kind, soundengine::ActionKind::Stop);
    EXPECT_EQ(bank.events[1].actions[0].scope, soundengine::ActionScope::Global);
    EXPECT_EQ(bank.events[2].actions[0].kind, soundengine::ActionKind::StopAll);
    const char* broken[][2] = {
        {R"({"events": [{"name": "E", "actions": [{"play": "missing"}]}]})", "no medium \"missing\""},
        {R"({"media": [{"name": "t", "frequency": 0}]})", "out of range"},
        {R"({"parameters": [{"name": "P", "min": 1, "max": 1}]})", "min < max"},
        {R"({"events": [{"name": "E", "actions": [{}]}]})", "an action plays"},
        {R"({"events": [{"name": "E"}]})", "lists its \"actions\""},
    };
    for (const auto& c : broken) {
        Description d = JsonDescription("Broken", c[0]);
        d.path = "sounds/Broken.json";
        error.clear();
        EXPECT_FALSE(BuildSoundBank(d, bytes, error)) << c[0];
        EXPECT_NE(error.find("sounds/Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

// Every sound the sample's events play is heard: a waveform well above silence yet short of full scale, no two
// play events of the sample sound alike (each hit, tap, voice and tune is its own), and the scenes' tunes sit
// under the effects' level.
TEST(SoundBankDescriptions, EverySampleEventPlaysASoundOfItsOwn) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::map<std::vector<uint8_t>, std::string> heard;
    std::vector<double> tunes, effects;
    int plays = 0;
    for (const Description& d : set.sounds) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(BuildSoundBank(d, bytes, error)) << error;
        soundengine::SoundBankData bank;
        ASSERT_EQ(soundengine::ReadSoundBank(bytes.data(), bytes.size(), &bank, &error),
                  soundengine::BankReadStatus::Ok);
        for (const soundengine::BankEvent& event : bank.events)
            for (const soundengine::BankAction& action : event.actions) {
                if (action.kind != soundengine::ActionKind::Play) continue;
                ++plays;
                const std::vector<uint8_t>& wav = bank.media.at(action.medium).data;
                ASSERT_GT(wav.size(), 44u + 200u) << event.name;
                double energy = 0;
                const size_t samples = (wav.size() - 44) / 2;
                for (size_t i = 0; i < samples; ++i) {
                    const double v = double(int16_t(uint16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8))) / 32768.0;
                    energy += v * v;
                }
                const double rms = std::sqrt(energy / double(samples));
                EXPECT_GT(rms, 0.03) << d.name << " " << event.name << " is too quiet";
                // Headroom: no sound reaches full scale, where the mixer's sum of a few would clip.
                int peak = 0;
                for (size_t i = 0; i < samples; ++i)
                    peak = std::max(peak, std::abs(int(int16_t(uint16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8)))));
                EXPECT_LT(peak, 29500) << d.name << " " << event.name << " is too loud";
                (action.volumeParameter == "VOL_BGM_MASTER" ? tunes : effects).push_back(rms);
                auto [at, added] = heard.emplace(wav, event.name);
                EXPECT_TRUE(added) << event.name << " sounds the same as " << at->second;
            }
    }
    EXPECT_GT(plays, 100);
    // The music lies under the effects: no scene's tune is louder than the middle of the effects, taps and voices.
    ASSERT_GE(tunes.size(), 7u);
    ASSERT_GT(effects.size(), 50u);
    std::nth_element(effects.begin(), effects.begin() + long(effects.size() / 2), effects.end());
    for (const double tune : tunes) EXPECT_LE(tune, effects[effects.size() / 2]);
}

// Every sound a battle figure's motion settings name is in a bank, so the game finds it (an event no bank holds
// is never posted): each character's cries, last words and skill shouts, its own and not another's, and the line
// each playable character starts a quest with, named by its identity. None of the characters' voices was there.
TEST(SoundBankDescriptions, TheCharactersVoicesTheBattlesAskForAreInTheBanks) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::set<std::string> events;
    for (const Description& d : set.sounds)
        if (d.Root().HasMember("events"))
            for (const rapidjson::Value& event : d.Root()["events"].GetArray())
                events.insert(event["name"].GetString());
    const std::regex named("Play_[A-Za-z0-9_]+");
    int voices = 0;
    for (const TextDescription& text : set.texts) {
        if (text.name.rfind("_Settings/", 0) != 0) continue;
        const std::string model = text.name.substr(10, text.name.find("_base_00") - 10);
        for (auto it = std::sregex_iterator(text.text.begin(), text.text.end(), named); it != std::sregex_iterator();
             ++it) {
            const std::string event = it->str();
            EXPECT_TRUE(events.count(event)) << text.name << " names " << event << ", which no bank holds";
            if (event.rfind("Play_VOX_", 0) != 0) continue;
            ++voices;
            EXPECT_NE(event.find("Play_VOX_" + model + "_"), std::string::npos)
                << text.name << " speaks with " << event;
        }
    }
    EXPECT_GT(voices, 60);
    int starts = 0;
    for (const MasterTable& table : set.tables) {
        if (table.name != "m_character") continue;
        size_t identity = 0;
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == "chara_identity_id") identity = c;
        ASSERT_GT(identity, 0u);
        for (const auto& row : table.rows) {
            ++starts;
            const std::string event = "Play_VOX_" + row[identity].value_or("") + "_START";
            EXPECT_TRUE(events.count(event)) << event;
        }
    }
    EXPECT_GE(starts, 22);
}

// Built objects stay asleep in the generator: a script's Awake would rearrange what is written (the radius
// of a sleeping enemy moves itself and its enemy around when it wakes).
TEST_F(EngineObjectsTest, BuiltObjectsKeepTheirScriptsAsleep) {
    DescriptionSet set;
    Description level = JsonDescription("Nest", R"({"objects": [{"name": "Enemy", "children": [
        {"name": "Radius", "components": [{"class": "SphereCollider", "fields": {"m_IsTrigger": true, "m_Radius": 9}},
                                          {"script": "DisableOutsideRadius"}]}]}]})");
    AssetTable assets;
    ObjectBuilder builder(set, assets);
    std::string error;
    ASSERT_TRUE(BuildLevel(level, builder, error)) << error;
    ASSERT_EQ(builder.Roots().size(), 1u);
    Morva::GameObject* enemy = builder.Roots()[0];
    EXPECT_STREQ(enemy->GetName(), "Enemy");
    EXPECT_TRUE(enemy->IsActive());
    ASSERT_EQ(enemy->GetTransform()->GetChildCount(), 1);
    EXPECT_STREQ(enemy->GetTransform()->GetChild(0)->GetGameObjectPtr()->GetName(), "Radius");
}

// The engine sample's described levels: every description of the folder makes its asset, the arena's and the
// image effects' objects resolve every reference (the effects' shaders and pictures among them), and each
// level is written, the arena with its touch script beside it.
TEST_F(EngineObjectsTest, TheDescribedArenaIsWrittenWithItsAssetsAndTouchScript) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/engine", set, error)) << error;
    ASSERT_EQ(DescribedLevelPaths(set),
              (std::vector<std::string>{"Assets/ImageEffects.scene", "Assets/SampleArena.scene"}));
    const std::string folder = TempFolder("described");
    ASSERT_TRUE(WriteDescribedLevels(set, folder, 4, error)) << error;
    for (const char* file : {"/level3", "/sharedassets4.assets", "/level4", "/sharedassets5.assets"})
        EXPECT_TRUE(std::filesystem::exists(folder + file)) << file;
    std::string touches;
    ASSERT_TRUE(ReadWholeFile(folder + "/SampleArena.touches", touches));
    EXPECT_NE(touches.find("frames "), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(EngineObjectsTest, DescribedAssetsThatCannotBeMadeAreRefusedNamingTheirDescription) {
    struct Case {
        const char* kind;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"materials", R"({"shader": "shader:Missing"})", "no shader \"shader:Missing\""},
        {"materials", R"({"shader": "shader:Sample/Lit", "textures": {"_MainTex": "atlas:none"}})", "made picture"},
        {"materials", R"({"shader": "shader:Sample/Lit", "color": [1, 0, 0]})", "[r, g, b, a]"},
        {"clips", R"({"curves": [{"path": "A", "rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]})", "key times rise"},
        {"clips", R"({"wrap": "bounce", "curves": []})", "wraps"},
        {"clips", R"({"curves": [{"path": "A", "position": [[0, 1, 2]]}]})", "[time, x, y, z]"},
        {"clips", R"({"curves": []})", "at least one curve"},
        {"meshes", R"({"box": [1, 2]})", "an array of numbers"},
    };
    for (const Case& c : cases) {
        DescriptionSet set;
        Description d = JsonDescription("Broken", c.text);
        d.path = std::string(c.kind) + "/Broken.json";
        std::string kind = c.kind;
        (kind == "materials" ? set.materials : kind == "clips" ? set.clips : set.meshes).push_back(std::move(d));
        const std::string folder = TempFolder("broken");
        std::string error;
        EXPECT_FALSE(WriteDescribedLevels(set, folder, 1, error)) << c.text;
        EXPECT_NE(error.find(std::string(c.kind) + "/Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        std::filesystem::remove_all(folder);
    }
}

TEST(TouchScripts, LinesBecomeEventsAndMistakesNameTheirLine) {
    Sample::TouchScript script;
    std::string error;
    ASSERT_TRUE(
        Sample::ParseTouchScript("# fingers\nframes 40\n\n3 began 1 90 90\n3 began 2 800 100.5\n"
                                 "5 moved 1 120 90\n9 ended 1 120 90\n12 began 1 10 10\n",
                                 script, error))
        << error;
    EXPECT_EQ(script.frames, 40);
    ASSERT_EQ(script.events.size(), 5u);
    EXPECT_EQ(script.events[1].finger, 2);
    EXPECT_FLOAT_EQ(script.events[1].y, 100.5f);
    EXPECT_EQ(script.events[2].phase, 1);
    EXPECT_EQ(script.events[3].phase, 3);
    EXPECT_EQ(script.events[4].frame, 12);  // a finger that ended may begin again

    // Keyboard lines: the rest of the line is the text, spaces kept.
    ASSERT_TRUE(Sample::ParseTouchScript("2 began 0 1 1\n3 type good  day\n3 ended 0 1 1\n4 done\n", script, error))
        << error;
    ASSERT_EQ(script.keyboard.size(), 2u);
    EXPECT_EQ(script.keyboard[0].frame, 3);
    EXPECT_EQ(script.keyboard[0].text, "good  day");
    EXPECT_TRUE(script.keyboard[1].done);
    EXPECT_EQ(script.events.size(), 2u);

    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"frames 0\n", "line 1: \"frames N\""},
        {"1 began 1 0 0\n1 began 1 0 0\n", "line 2: the finger is down already"},
        {"2 moved 1 0 0\n", "line 1: the finger is not down"},
        {"5 began 1 0 0\n4 ended 1 0 0\n", "line 2: frames go forward"},
        {"1 pressed 1 0 0\n", "the phase is began, moved or ended"},
        {"1 began 16 0 0\n", "a finger from 0 to 15"},
        {"1 began 1 nan 0\n", "X and Y are numbers"},
        {"1 began 1 5e9 0\n", "X and Y are numbers"},
        {"0 began 1 0 0\n", "a frame number from 1"},
        {"-3 began 1 0 0\n", "a frame number from 1"},
        {"1 began 1 0\n", "FRAME began|moved|ended FINGER X Y"},
        {"4 done now\n", "line 1: \"FRAME done\" takes nothing more"},
        {"5 type a\n4 done\n", "line 2: frames go forward"},
        {"0 type a\n", "a frame number from 1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Sample::ParseTouchScript(c.text, script, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A play's lines: every step form with its targets, quoted texts with escapes and the bound on waiting; mistakes
// name their line, and an application sent away must come back before anything else.
TEST(PlayScripts, EveryStepFormReadsAndMistakesNameTheirLine) {
    Sample::PlayScript play;
    std::string error;
    ASSERT_TRUE(
        Sample::ParsePlayScript("# a play\n"
                                "tap \"UI Root/Panel/Start\"\n"
                                "tap label \"Say \\\"hi\\\" \\\\ there\" within 2.5\n"
                                "tap at 10 20.5\n"
                                "wait label \"OK\"\n"
                                "wait 3 frames\n"
                                "wait 1.5 s\n"
                                "screen MyPage within 300\n"
                                "type \"Ren  Aoi\"\n"
                                "done\n"
                                "app background\n"
                                "app foreground\n"
                                "expect popup\n"
                                "expect popup \"Error\"\n"
                                "expect browser\n"
                                "scene WorldSelect\n"
                                "capture home-1.png\n"
                                "tap link \"Close\"\n"
                                "hold at 480 320 for 0.5\n"
                                "tap at 480 320 until screen MyPage within 90\n"
                                "tap at 1 1 until label \"OK\"\n"
                                "tap at 1 1 until no theater\n",
                                play, error))
        << error;
    ASSERT_EQ(play.steps.size(), 21u);
    using K = Sample::PlayStepKind;
    using T = Sample::PlayTargetKind;
    EXPECT_EQ(play.steps[0].kind, K::Tap);
    EXPECT_EQ(play.steps[0].target, T::Path);
    EXPECT_EQ(play.steps[0].text, "UI Root/Panel/Start");
    EXPECT_EQ(play.steps[0].line, 2);
    EXPECT_EQ(play.steps[0].within, 60);
    EXPECT_EQ(play.steps[1].target, T::Label);
    EXPECT_EQ(play.steps[1].text, "Say \"hi\" \\ there");
    EXPECT_EQ(play.steps[1].within, 2.5);
    EXPECT_EQ(play.steps[2].target, T::Point);
    EXPECT_FLOAT_EQ(play.steps[2].y, 20.5f);
    EXPECT_EQ(play.steps[3].kind, K::Wait);
    EXPECT_EQ(play.steps[4].kind, K::WaitFrames);
    EXPECT_EQ(play.steps[4].frames, 3);
    EXPECT_EQ(play.steps[5].kind, K::WaitSeconds);
    EXPECT_EQ(play.steps[5].seconds, 1.5);
    EXPECT_EQ(play.steps[6].kind, K::Screen);
    EXPECT_EQ(play.steps[6].within, 300);
    EXPECT_EQ(play.steps[7].text, "Ren  Aoi");  // spaces inside a text are kept
    EXPECT_EQ(play.steps[8].kind, K::Done);
    EXPECT_EQ(play.steps[9].app, Sample::PlayAppEvent::Background);
    EXPECT_EQ(play.steps[10].app, Sample::PlayAppEvent::Foreground);
    EXPECT_EQ(play.steps[11].text, "");
    EXPECT_EQ(play.steps[12].text, "Error");
    EXPECT_EQ(play.steps[13].kind, K::ExpectBrowser);
    EXPECT_EQ(play.steps[14].kind, K::Scene);
    EXPECT_EQ(play.steps[15].text, "home-1.png");
    EXPECT_EQ(play.steps[15].source, "capture home-1.png");
    EXPECT_EQ(play.steps[16].target, T::Link);
    EXPECT_EQ(play.steps[16].text, "Close");
    EXPECT_EQ(play.steps[17].kind, K::Hold);
    EXPECT_EQ(play.steps[17].target, T::Point);
    EXPECT_EQ(play.steps[17].seconds, 0.5);
    EXPECT_TRUE(play.steps[18].repeat);
    EXPECT_EQ(play.steps[18].untilKind, K::Screen);
    EXPECT_EQ(play.steps[18].untilText, "MyPage");
    EXPECT_EQ(play.steps[18].within, 90);
    EXPECT_EQ(play.steps[19].untilTarget, T::Label);
    EXPECT_EQ(play.steps[19].untilText, "OK");
    EXPECT_EQ(play.steps[20].untilKind, K::NoTheater);

    // A battle's two hands: a thumb down on the pad while the other finger holds the attack, again and again.
    ASSERT_TRUE(
        Sample::ParsePlayScript("press at 300 280 to 300 200\n"
                                "hold at 900 100 for 1 until no \"Enemies/Boss(Clone)\" within 90\n"
                                "hold at 900 100 for 0.5 until screen MyPage\n"
                                "lift\n"
                                "press at 10 20\n"
                                "wait no \"UI Root/WaitingRoomPanel\"\n"
                                "lift\n",
                                play, error))
        << error;
    ASSERT_EQ(play.steps.size(), 7u);
    EXPECT_EQ(play.steps[0].kind, K::Press);
    EXPECT_FLOAT_EQ(play.steps[0].x, 300);
    EXPECT_FLOAT_EQ(play.steps[0].toY, 200);
    EXPECT_EQ(play.steps[1].kind, K::Hold);
    EXPECT_TRUE(play.steps[1].repeat);
    EXPECT_TRUE(play.steps[1].untilGone);
    EXPECT_EQ(play.steps[1].untilText, "Enemies/Boss(Clone)");
    EXPECT_EQ(play.steps[1].seconds, 1);
    EXPECT_EQ(play.steps[1].within, 90);
    EXPECT_FALSE(play.steps[2].untilGone);
    EXPECT_EQ(play.steps[2].untilKind, K::Screen);
    EXPECT_EQ(play.steps[3].kind, K::Lift);
    EXPECT_FLOAT_EQ(play.steps[4].toX, 10);  // without "to" the thumb stays where it went down
    EXPECT_FLOAT_EQ(play.steps[4].toY, 20);
    EXPECT_EQ(play.steps[5].kind, K::Wait);
    EXPECT_TRUE(play.steps[5].untilGone);
    EXPECT_EQ(play.steps[5].text, "UI Root/WaitingRoomPanel");

    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait 1 frames\ntap\n", "play line 2: \"tap\" takes one target"},
        {"tap \"\"\n", "\"tap\" takes one target"},
        {"tap label OK\n", "\"tap\" takes one target"},
        {"tap at 1\n", "\"tap\" takes one target"},
        {"tap at 1 nan\n", "\"tap\" takes one target"},
        {"tap \"A\" \"B\"\n", "\"tap\" takes one target"},
        {"wait at 1 2\n", "\"wait\" takes an object or a label"},
        {"wait link \"Close\"\n", "\"wait\" takes an object or a label"},
        {"tap link \"\"\n", "\"tap\" takes one target"},
        {"hold at 1 2\n", "\"hold\" takes a target"},
        {"hold at 1 2 for 0\n", "\"hold\" takes a target"},
        {"hold link \"A\" for 1\n", "\"hold\" takes a target"},
        {"tap \"A\" until screen MyPage\n", "only \"tap at X Y\" and \"hold at X Y\" repeat"},
        {"wait label \"A\" until screen MyPage\n", "only \"tap at X Y\" and \"hold at X Y\" repeat"},
        {"tap at 1 2 until\n", "\"until\" takes"},
        {"tap at 1 2 until screen\n", "\"until\" takes"},
        {"wait 0 frames\n", "\"wait N frames\""},
        {"wait -1 s\n", "\"wait S s\""},
        {"tap \"A\" within 0\n", "\"within S\" takes seconds above 0"},
        {"tap \"A\" within inf\n", "\"within S\""},
        {"tap \"A\n", "a text without its closing quote"},
        {"tap \"A\"B\n", "a text runs into the next word"},
        {"tap \"A\\n\"\n", "a backslash in a text goes before"},
        {"type Ren\n", "\"type\" takes one quoted text"},
        {"done now\n", "\"done\" takes nothing more"},
        {"app sleep\n", "\"app\" takes resign"},
        {"expect dialog\n", "\"expect\" takes popup"},
        {"expect browser now\n", "\"expect browser\" takes nothing more"},
        {"screen\n", "\"screen\" takes a screen's name"},
        {"capture ../outside\n", "\"capture\" takes a name"},
        {"capture .hidden\n", "\"capture\" takes a name"},
        {"capture a/b\n", "\"capture\" takes a name"},
        {"jump\n", "play line 1: no step \"jump\""},
        {"app resign\ntap \"A\"\n", "play line 2: after \"app resign\""},
        {"app background\n", "the play ends with the application away"},
        {"hold \"A\" for 1 until screen MyPage\n", "\"hold at X Y\" repeat"},
        {"wait no label \"A\"\n", "\"wait\" takes one target"},
        {"tap at 1 2 until no label \"A\"\n", "\"until\" takes"},
        {"press \"A\"\nlift\n", "\"press\" takes at X Y"},
        {"press at 1 2 to 3\nlift\n", "\"press\" takes at X Y"},
        {"press at 1 2 until screen A\nlift\n", "only \"tap at X Y\" and \"hold at X Y\" repeat"},
        {"press at 1 2\npress at 3 4\n", "play line 2: a thumb is already down since line 1"},
        {"lift\n", "\"lift\" without a thumb down"},
        {"lift now\n", "\"lift\" takes nothing more"},
        {"wait 1 s\npress at 1 2\nwait 1 s\n", "play line 2: the play ends with this thumb down"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Sample::ParsePlayScript(c.text, play, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
    }
    // A text past its bound, and more steps than the limit.
    EXPECT_FALSE(Sample::ParsePlayScript("type \"" + std::string(Sample::kMaxPlayText + 1, 'a') + "\"\n", play, error));
    EXPECT_NE(error.find("a text longer than"), std::string::npos) << error;
    std::string many;
    for (size_t i = 0; i <= Sample::kMaxPlaySteps; ++i) many += "done\n";
    EXPECT_FALSE(Sample::ParsePlayScript(many, play, error));
    EXPECT_NE(error.find("more than 10000 steps"), std::string::npos) << error;
}

// The start-up screens the title leads to: the sign-up and world-select levels and the consent popup are in the
// sample with every reference set, the popup's four buttons call its handlers beside "Center", and the sign-up
// constants name raw-image rows whose pictures the asset host serves.
TEST_F(EngineObjectsTest, TheStartScreensAreWiredAndTheSignupPicturesArePublished) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* text : {"Assets/Scenes/Signup.scene", "Assets/Scenes/WorldSelect.scene",
                             "default/prefabs/popupscenes/userpolicypopup"})
        EXPECT_NE(mainData.find(text), std::string::npos) << text;

    std::string master;
    ASSERT_TRUE(ReadWholeFile(options.server + "/master/master.db", master));
    std::vector<uint8_t> plain;
    ASSERT_TRUE(DecipherBlocks256(std::vector<uint8_t>(master.begin(), master.end()),
                                  SampleMasterDatabaseKey(options.seed), plain));
    sqlite3* db = OpenInMemory(plain);
    ASSERT_NE(db, nullptr);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT c.id, r.path, r.version FROM m_constant c LEFT JOIN m_raw_image r "
                                 "ON r.id = CAST(c.value AS INTEGER) WHERE c.id LIKE 'signup.%' ORDER BY c.id",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> named;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        ASSERT_NE(path, nullptr) << id << " names no raw image";
        named.push_back(std::string(id) + " " + path);
        EXPECT_TRUE(std::filesystem::exists(options.server + "/raw_image/" +
                                            std::to_string(sqlite3_column_int(statement, 2)) + "/" + path))
            << path;
    }
    sqlite3_finalize(statement);
    // Every other raw image still has a row of its own: the fixed ids are passed over, not shared.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*), COUNT(DISTINCT id), COUNT(DISTINCT path) FROM m_raw_image", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1));
    EXPECT_EQ(sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 2));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    EXPECT_EQ(named, (std::vector<std::string>{"signup.chara_background_raw_image_id bg/signup.pb",
                                               "signup.chara_raw_image_id Characters/signup/chara.pb"}));

    auto named_ = [](const rapidjson::Value& list, const char* name) -> const rapidjson::Value* {
        if (!list.IsArray()) return nullptr;
        for (const rapidjson::Value& o : list.GetArray())
            if (o.IsObject() && o.HasMember("name") && std::string(o["name"].GetString()) == name) return &o;
        return nullptr;
    };
    auto child = [&](const rapidjson::Value* o, std::initializer_list<const char*> names) {
        for (const char* name : names)
            o = o != nullptr && o->HasMember("children") ? named_((*o)["children"], name) : nullptr;
        return o;
    };
    auto fieldsOf = [](const rapidjson::Value* o, const std::string& script) -> const rapidjson::Value* {
        if (o == nullptr) return nullptr;
        for (const rapidjson::Value& c : (*o)["components"].GetArray())
            if (c.HasMember("script") && c["script"].GetString() == script)
                return c.HasMember("fields") ? &c["fields"] : &c;
        return nullptr;
    };
    struct Screen {
        const char* file;
        std::vector<const char*> path;  // below the level's "UI Root", or the prefab's root
        const char* script;
        std::vector<const char*> references;
    };
    const Screen screens[] = {
        {"levels/Signup.json",
         {"Signup"},
         "Vantor.Menus.Signup.SignupView",
         {"inputName", "characterFilterSource", "nameCount", "signupButton"}},
        {"levels/Signup.json",
         {"Signup"},
         "Vantor.Menus.Signup.SignupScene",
         {"view", "debugButton", "charaImage", "characterShadowImage", "background"}},
        {"levels/WorldSelect.json", {"WorldSelect"}, "Vantor.Menus.WorldSelect.WorldSelectScene", {"charactor"}},
        {"prefabs/UserPolicyPopup.json", {"Scene"}, "Vantor.Menus.UserPolicy.UserPolicyScene", {}},
        {"prefabs/TitleScreen.json",
         {},
         "Vantor.Menus.Title.TitleScene",
         {"debugButton", "publicKey", "menuBgPrefab", "titleView", "downloadView", "effect"}},
        {"prefabs/TitleScreen.json",
         {"TitleView"},
         "Vantor.Menus.Title.TitleView",
         {"gameStart", "dataLink", "dataRecovery", "playerIdView"}},
        {"prefabs/TitleScreen.json",
         {"DownloadView"},
         "Vantor.Menus.Title.DownloadView",
         {"progressBar", "progressSmallBar", "progressLabel", "state", "carouselParent", "playerIdView",
          "downloadView1", "downloadView2"}},
        {"prefabs/TitleScreen.json",
         {"DownloadView", "Carousel", "Panel2"},
         "Vantor.Menus.Title.DownloadBGView",
         {"charaTexture", "shadowTexture", "nameLabel", "nameBGLabel", "titleLabel", "messageLabel"}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::string(screen.file) + " " + screen.script);
        Description d;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/" + screen.file,
                                        std::string(screen.file).substr(0, std::string(screen.file).find('/')), d,
                                        error))
            << error;
        const rapidjson::Value* root =
            d.document->HasMember("objects") ? named_((*d.document)["objects"], "UI Root") : &*d.document;
        ASSERT_NE(root, nullptr);
        const rapidjson::Value* at = root;
        for (const char* name : screen.path) at = child(at, {name});
        const rapidjson::Value* fields = fieldsOf(at, screen.script);
        ASSERT_NE(fields, nullptr);
        for (const char* name : screen.references)
            EXPECT_TRUE(fields->HasMember(name) &&
                        ((*fields)[name].HasMember("ref") || (*fields)[name].HasMember("asset")))
                << name;
    }
    // The title's download view: five indicators for the carousel and a picture for each of the seven tips.
    Description title;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/TitleScreen.json", "prefabs",
                                    title, error))
        << error;
    const rapidjson::Value* indicators = child(&*title.document, {"DownloadView", "Indicators"});
    ASSERT_NE(indicators, nullptr);
    EXPECT_EQ((*indicators)["children"].Size(), 5u);
    const rapidjson::Value* download =
        fieldsOf(child(&*title.document, {"DownloadView"}), "Vantor.Menus.Title.DownloadView");
    ASSERT_TRUE(download != nullptr && (*download)["bgTextures"].IsArray());
    EXPECT_EQ((*download)["bgTextures"].Size(), 7u);
    // The popup scales "Center", its scene script's sibling; each button calls one of the four handlers.
    Description popup;
    ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/UserPolicyPopup.json",
                                    "prefabs", popup, error))
        << error;
    std::set<std::string> handlers;
    for (const char* button : {"UserPolicy", "PrivacyPolicy", "Agree", "Disagree"}) {
        const rapidjson::Value* fields = fieldsOf(child(&*popup.document, {"Center", button}), "UIButton");
        ASSERT_NE(fields, nullptr) << button;
        const rapidjson::Value& click = (*fields)["onClick"][0];
        EXPECT_EQ(std::string(click["mTarget"]["ref"].GetString()), "UserPolicyPopup/Scene") << button;
        handlers.insert(click["mMethodName"].GetString());
    }
    EXPECT_EQ(handlers,
              (std::set<std::string>{"OnClickUserPolicy", "OnClickPrivacyPolicy", "OnClickAgree", "OnClickDisagree"}));
    // The sign-up field's change and submit reach the view, which refers to the field in turn.
    Description signup;
    ASSERT_TRUE(
        ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/Signup.json", "levels", signup, error))
        << error;
    const rapidjson::Value* input =
        fieldsOf(child(named_((*signup.document)["objects"], "UI Root"), {"Signup", "Input"}), "UIInput");
    ASSERT_NE(input, nullptr);
    for (const auto& [list, method] : {std::pair{"onChange", "OnInputChange"}, std::pair{"onSubmit", "OnSubmit"}}) {
        ASSERT_TRUE(input->HasMember(list)) << list;
        const rapidjson::Value& call = (*input)[list][0];
        EXPECT_EQ(std::string(call["mTarget"]["ref"].GetString()), "UI Root/Signup") << list;
        EXPECT_EQ(std::string(call["mMethodName"].GetString()), method) << list;
    }
}

// The mission row's badge, which says a reward waits, carries its mark: it had been a blank red square.
TEST(GameDescriptions, TheMissionRowsBadgeCarriesItsMark) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    const Description* row = set.Find(set.prefabs, "MissionItem");
    ASSERT_NE(row, nullptr);
    const rapidjson::Value* badge = nullptr;
    std::function<void(const rapidjson::Value&)> find = [&](const rapidjson::Value& object) {
        if (object.HasMember("name") && std::string(object["name"].GetString()) == "NewBadge") badge = &object;
        if (object.HasMember("children"))
            for (const rapidjson::Value& child : object["children"].GetArray()) find(child);
    };
    find(row->Root());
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

}  // namespace

// The gacha screens are levels of their own: the draw animation's view, controller and four path managers refer to
// objects of the level (a rarity's stars and, from rarity 4, its sparks), each cut object carries the cut component
// and a clip, the skip button calls the view; the result's view and scene refer to theirs and its buttons call the
// view by name; the debug level's view holds its five anchors and the input.
TEST_F(EngineObjectsTest, TheGachaLevelsAreWired) {
    ExpectSceneInSample("CharaGachaAnimation");
    ExpectSceneInSample("CharaGachaResult");
    ScreenLevel animation;
    std::string error;
    ASSERT_TRUE(animation.Read("CharaGachaAnimation", error)) << error;
    const rapidjson::Value* gacha = animation.At("Gacha");
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(animation.ExpectReferencesResolve(*gacha, "Vantor.Menus.Gacha.GachaAnimationView"), 2);
    EXPECT_EQ(
        animation.ExpectReferencesResolve(*animation.At("Gacha/Controller"), "Vantor.Menus.Gacha.CharaGachaController"),
        5);
    for (int rarity = 2; rarity <= 5; ++rarity) {
        SCOPED_TRACE(rarity);
        const rapidjson::Value* manager = animation.At("Gacha/Rarity" + std::to_string(rarity));
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(animation.ExpectReferencesResolve(*manager, "Vantor.Menus.Gacha.CharaGachaPathManager"),
                  21 + rarity + (rarity >= 4 ? 1 : 0));
        for (const rapidjson::Value& cut : (*manager)["children"].GetArray()) {
            EXPECT_FALSE(cut["active"].GetBool()) << cut["name"].GetString();
            bool view = false, clip = false;
            for (const rapidjson::Value& c : cut["components"].GetArray()) {
                view = view || (c.HasMember("script") &&
                                std::string(c["script"].GetString()) == "Vantor.Menus.Gacha.AnimationCutView");
                clip = clip || (c.HasMember("class") && std::string(c["class"].GetString()) == "Animation");
            }
            EXPECT_TRUE(view && clip) << cut["name"].GetString();
        }
    }
    const rapidjson::Value* skip = ScreenLevel::FieldsOf(*animation.At("Gacha/Skip"), "Vantor.Common.ButtonController");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(std::string((*skip)["clickAction"].GetString()), "SkipClicked");
    EXPECT_EQ(std::string((*skip)["target"]["ref"].GetString()), "UI Root/Gacha");

    ScreenLevel result;
    ASSERT_TRUE(result.Read("CharaGachaResult", error)) << error;
    const rapidjson::Value* screen = result.At("CharaGachaResult");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(result.ExpectReferencesResolve(*screen, "Vantor.Menus.CharaGachaResult.CharaGachaResultView"), 14);
    EXPECT_EQ(result.ExpectReferencesResolve(*screen, "Vantor.Menus.CharaGachaResult.CharaGachaResultScene"), 1);
    const std::pair<const char*, const char*> buttons[] = {{"CharaGachaResult/Buy", "OnClickBuy"},
                                                           {"CharaGachaResult/TeamEdit", "OnClickCharacterEdit"},
                                                           {"CharaGachaResult/Extend", "OnClickExtendMaxCharacter"}};
    for (const auto& [name, action] : buttons) {
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*result.At(name), "Vantor.Common.ButtonController");
        ASSERT_NE(fields, nullptr) << name;
        EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), action);
        EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), "UI Root/CharaGachaResult");
    }
    for (int star = 1; star <= 5; ++star)
        EXPECT_NE(result.At("CharaGachaResult/Picture/Stars/chara_hoshi0" + std::to_string(star)), nullptr) << star;

    ScreenLevel debug;
    ASSERT_TRUE(debug.Read("GachaAnimationDebug", error)) << error;
    EXPECT_EQ(debug.ExpectReferencesResolve(*debug.At("Debug"), "Vantor.Menus.Gacha.Debug.DebugCharacterGachaView"), 6);
    EXPECT_EQ(debug.ExpectReferencesResolve(*debug.At("Debug/Scale"), "Vantor.Menus.Gacha.CharacterScaleController"),
              2);
    for (const char* path :
         {"Debug/AnchorBottom/cut04_chara_rarity_3/cut04_rarity_all/chara_all/chara/chara_rarity_3",
          "Debug/AnchorCenter/cut03_ray_rarity_5/ray_rarity_5", "Debug/AnchorLeftBottom/cut04_sparks_rarity_4",
          "Debug/AnchorBottom/cut03_dialog_telop/cut03_telop/Label"})
        EXPECT_NE(debug.At(path), nullptr) << path;
    EXPECT_EQ(debug.At("Debug/AnchorLeftBottom/cut04_sparks_rarity_3"), nullptr) << "sparks only from rarity 4";
}

// The shop takes no tap until every banner's picture has loaded: a layout row naming an unpublished picture kept
// the main job's shop behind its loading indicator for good.
// A theater row that brings in a visual waits for its standing picture, and the loader never answers for a
// picture the server lacks: the shop's short story stopped at its third row for want of one.
TEST_F(EngineObjectsTest, EveryTheaterVisualsStandingPictureIsPublished) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    auto column = [](const MasterTable& table, const std::string& name) {
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == name) return static_cast<int>(c);
        return -1;
    };
    std::set<std::string> shown;                 // visual ids a theater row places in a slot
    std::map<std::string, std::string> folders;  // visual id -> 2-D id
    for (const MasterTable& table : tables) {
        if (table.name == "m_character_theater") {
            for (const char* slot :
                 {"m_character_visual_id_left", "m_character_visual_id_center", "m_character_visual_id_right"}) {
                const int c = column(table, slot);
                ASSERT_GE(c, 0) << slot;
                for (const auto& row : table.rows)
                    if (row[c].has_value() && *row[c] != "0") shown.insert(*row[c]);
            }
        } else if (table.name == "m_character_visual") {
            const int id = column(table, "id"), folder = column(table, "resource_2d_id");
            ASSERT_GE(id, 0);
            ASSERT_GE(folder, 0);
            for (const auto& row : table.rows)
                if (row[id].has_value() && row[folder].has_value()) folders[*row[id]] = *row[folder];
        }
    }
    ASSERT_FALSE(shown.empty());
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    for (const std::string& visual : shown) {
        ASSERT_TRUE(folders.count(visual)) << "visual " << visual << " has no m_character_visual row";
        const std::string& id = folders[visual];
        if (id.empty() || id == "0") continue;  // no images
        EXPECT_TRUE(RawImagePublished(options, "Characters/" + id + "/stand.pb"))
            << "visual " << visual << " (Characters/" << id << ")";
    }
}

TEST_F(EngineObjectsTest, TheShopBannerPicturesArePublished) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::set<std::string> pictures;
    for (const MasterTable& table : tables) {
        if (table.name != "m_gacha_layout") continue;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const std::string& name = table.columns[c].name;
            if (name != "main_img_path" && name != "decoration_img_path") continue;
            for (const auto& row : table.rows)
                if (row[c].has_value() && !row[c]->empty()) pictures.insert(*row[c]);
        }
    }
    ASSERT_FALSE(pictures.empty());
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    for (const std::string& picture : pictures) EXPECT_TRUE(RawImagePublished(options, picture + ".pb")) << picture;
}

// The battle's result screen and popups are built-in prefabs: every reference their scripts hold (lists included)
// names an object of the prefab, the result's lists hold what the screen indexes, its exit buttons carry the names
// the screen places by, and the sample is made with all five under their paths.
TEST_F(EngineObjectsTest, TheQuestResultScreenAndBattlePopupsAreWired) {
    struct Check {
        const char* prefab;
        const char* script;
        int references;
    };
    const Check checks[] = {
        {"QuestResultViewsUI", "Vantor.Games.QuestBattle.Result.QuestResultViewController", 47},
        {"QuestBattleContinue", "Vantor.Battle.QuestBattleContinue.QuestBattleContinueView", 5},
        {"QuestBattlePause", "Vantor.Battle.QuestBattlePause.QuestBattlePauseView", 8},
        {"QuestBattlePause", "Vantor.Battle.QuestBattlePause.QuestBattlePauseScene", 2},
        {"QuestMission", "Vantor.Battle.QuestBattlePause.StageMissionControl", 2},
        {"PresentItemS", "Vantor.Games.QuestBattle.Result.GridItem.ResultPresentItemView", 2},
    };
    std::map<std::string, std::set<std::string>> paths;  // every object's path by prefab
    for (const Check& c : checks) {
        SCOPED_TRACE(c.prefab);
        Description prefab;
        std::string error;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/" + c.prefab + ".json",
                                        "prefabs", prefab, error))
            << error;
        const rapidjson::Value& root = *prefab.document;
        std::set<std::string>& known = paths[c.prefab];
        std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& o,
                                                                                    const std::string& at) {
            const std::string here = at.empty() ? o["name"].GetString() : at + "/" + o["name"].GetString();
            known.insert(here);
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child, here);
        };
        walk(root, "");
        const rapidjson::Value* fields = nullptr;
        std::function<const rapidjson::Value*(const rapidjson::Value&)> find = [&](const rapidjson::Value& o) {
            if (const rapidjson::Value* f = ScreenLevel::FieldsOf(o, c.script)) return f;
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray())
                    if (const rapidjson::Value* f = find(child)) return f;
            return static_cast<const rapidjson::Value*>(nullptr);
        };
        fields = find(root);
        ASSERT_NE(fields, nullptr) << c.script;
        int references = 0;
        for (const auto& member : fields->GetObject()) {
            auto check = [&](const rapidjson::Value& v) {
                if (!v.IsObject() || !v.HasMember("ref")) return;
                ++references;
                EXPECT_TRUE(known.count(v["ref"].GetString()))
                    << member.name.GetString() << " -> " << v["ref"].GetString();
            };
            if (member.value.IsArray())
                for (const rapidjson::Value& v : member.value.GetArray()) check(v);
            else
                check(member.value);
        }
        EXPECT_EQ(references, c.references);
        if (std::string(c.prefab) == "QuestResultViewsUI") {
            EXPECT_EQ((*fields)["UiItems"].Size(), 7u);
            for (const char* three :
                 {"UiAnimStars", "UiFixStars", "UiStarsBase", "UiStarBoard", "UiStarBoardText", "partyCharas"})
                EXPECT_EQ((*fields)[three].Size(), 3u) << three;
            std::set<std::string> buttons;
            for (const rapidjson::Value& b : (*fields)["bottomButtons"].GetArray()) {
                const std::string to = b["ref"].GetString();
                buttons.insert(to.substr(to.rfind('/') + 1));
            }
            for (const char* name : {"result_btn_next", "result_btn_shop", "result_btn_story", "result_btn_home"})
                EXPECT_TRUE(buttons.count(name)) << name;
            // Spawned over the battle with no parent, the view draws and takes taps through its own cameras: a
            // pixel-perfect UI root, a 2-D camera with its UICamera on the view's layer (not the battle HUD's), every
            // widget on that layer, and the 3-D camera drawing only the "UI" layer the staged character is put on.
            const int layer = root["layer"].GetInt();
            EXPECT_NE(layer, 5);
            const rapidjson::Value* uiRoot = ScreenLevel::FieldsOf(root, "UIRoot");
            ASSERT_NE(uiRoot, nullptr);
            EXPECT_EQ((*uiRoot)["manualHeight"].GetInt(), 640);
            auto classFields = [](const rapidjson::Value& o, const char* name) -> const rapidjson::Value* {
                for (const rapidjson::Value& c : o["components"].GetArray())
                    if (c.HasMember("class") && std::string(c["class"].GetString()) == name) return &c["fields"];
                return nullptr;
            };
            const rapidjson::Value* camera2d = nullptr;
            const rapidjson::Value* camera3d = nullptr;
            for (const rapidjson::Value& child : root["children"].GetArray()) {
                const std::string name = child["name"].GetString();
                if (name == "Camera") camera2d = &child;
                if (name == "Camera3d") camera3d = &child;
            }
            ASSERT_NE(camera2d, nullptr);
            ASSERT_NE(camera3d, nullptr);
            const rapidjson::Value* flat = classFields(*camera2d, "Camera");
            const rapidjson::Value* events = ScreenLevel::FieldsOf(*camera2d, "UICamera");
            ASSERT_NE(flat, nullptr);
            ASSERT_NE(events, nullptr);
            EXPECT_TRUE((*flat)["orthographic"].GetBool());
            EXPECT_EQ((*flat)["orthographic size"].GetFloat(), 1.0f);
            EXPECT_EQ((*flat)["m_CullingMask"]["m_Bits"].GetUint64(), 1u << layer);
            EXPECT_EQ((*events)["eventReceiverMask"]["m_Bits"].GetUint64(), 1u << layer);
            const rapidjson::Value* perspective = classFields(*camera3d, "Camera");
            ASSERT_NE(perspective, nullptr);
            EXPECT_EQ((*perspective)["m_CullingMask"]["m_Bits"].GetUint64(), 1u << 5);
            EXPECT_GT((*perspective)["m_Depth"].GetFloat(), -1.0f);
            EXPECT_LT((*perspective)["m_Depth"].GetFloat(), (*flat)["m_Depth"].GetFloat()) << "widgets over the model";
            std::function<void(const rapidjson::Value&)> onLayer = [&](const rapidjson::Value& o) {
                const std::string name = o["name"].GetString();
                if (name == "Player3d" || name == "Camera3d" || name == "Guide3d") return;
                EXPECT_TRUE(o.HasMember("layer") && o["layer"].GetInt() == layer) << name;
                if (o.HasMember("children"))
                    for (const rapidjson::Value& child : o["children"].GetArray()) onLayer(child);
            };
            onLayer(root);
            // "Nothing obtained" fades in only when the grid stays empty: the screen enables its fade then, so a
            // fade enabled in the prefab ran at once and showed the text beside the things obtained.
            std::function<const rapidjson::Value*(const rapidjson::Value&)> noItem =
                [&](const rapidjson::Value& o) -> const rapidjson::Value* {
                if (std::string(o["name"].GetString()) == "NoItem") return &o;
                if (o.HasMember("children"))
                    for (const rapidjson::Value& child : o["children"].GetArray())
                        if (const rapidjson::Value* found = noItem(child)) return found;
                return nullptr;
            };
            const rapidjson::Value* nothing = noItem(root);
            ASSERT_NE(nothing, nullptr);
            const rapidjson::Value* fade = ScreenLevel::FieldsOf(*nothing, "TweenAlpha");
            ASSERT_NE(fade, nullptr);
            EXPECT_TRUE(fade->HasMember("m_Enabled") && !(*fade)["m_Enabled"].GetBool());
        }
    }
    // The quest battle's HUD holds the tutorial's overlays, every one wired to the container.
    ScreenLevel battle;
    std::string levelError;
    ASSERT_TRUE(battle.Read("QuestBattle", levelError)) << levelError;
    const rapidjson::Value* tutorial = battle.At("Tutorial");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*tutorial, "Vantor.Games.QuestBattle.UI.TutorialUI"), 7);
    for (const char* overlay : {"FingerTapPoint", "DialogBox", "FingerTap"})
        EXPECT_NE(battle.At(std::string("Tutorial/") + overlay), nullptr) << overlay;
    // The buff strip's six icons: the controller's start lays them out and stops on a missing one.
    const rapidjson::Value* buffs = battle.At("HUD/BuffItems");
    ASSERT_NE(buffs, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*buffs, "Vantor.Games.QuestBattle.UI.BuffItemsUI"), 6);
    // The pad's band (the start hides it) with its two ends and three joints.
    const rapidjson::Value* pad = battle.At("HUD/VirtualPad");
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*pad, "Vantor.Games.QuestBattle.UI.VirtualPad"), 1);
    const rapidjson::Value* band = battle.At("HUD/VirtualPad/Controller");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*band, "Vantor.Games.QuestBattle.UI.VirtualController"), 5);
    // The HUD binds a status panel to each party member when the party is made: each panel has its eight widgets
    // (portrait holder, cool-time shadow, HP bar and trail, numbers, heal points, element, level), the portraits'
    // anchors are wired, the second and third portraits change characters, and the enemies' and bosses' gauges
    // have their containers.
    const rapidjson::Value* hud = battle.At("HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*hud, "Vantor.Games.QuestBattle.UI.UIController"), 18);
    const rapidjson::Value* hudFields = ScreenLevel::FieldsOf(*hud, "Vantor.Games.QuestBattle.UI.UIController");
    for (const char* field : {"CharacterStatusUI", "TutorialUI", "baseGaugeContainer", "bossesGaugeContainer"})
        EXPECT_TRUE(hudFields->HasMember(field)) << field;
    const rapidjson::Value* portraits = battle.At("HUD/Status");
    ASSERT_NE(portraits, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*portraits, "Vantor.Games.QuestBattle.UI.CharacterStatusUI"), 4);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string at = "HUD/Status/StatusUI" + std::to_string(i);
        const rapidjson::Value* panel = battle.At(at);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(battle.ExpectReferencesResolve(*panel, "Vantor.Games.QuestBattle.UI.StatusUI"), 8);
        const rapidjson::Value* portrait = battle.At(at + "/Portrait");
        ASSERT_NE(portrait, nullptr);
        const rapidjson::Value* button = ScreenLevel::FieldsOf(*portrait, "UIButton");
        ASSERT_EQ(button != nullptr, i > 0);
        if (button != nullptr) {
            EXPECT_EQ(std::string((*button)["onClick"][0]["mMethodName"].GetString()),
                      "SubCharacter" + std::to_string(i) + "Pressed");
        }
    }
    // The heavy buttons play their effects when a cool time starts and ends (auto play's first heavy attack
    // stopped on the missing ones).
    for (const char* heavy :
         {"HUD/AttackUI/Heavy1Slot/Heavy1", "HUD/AttackUI/Heavy2Slot/Heavy2", "HUD/AttackUI/Heavy3Slot/Heavy3"}) {
        const rapidjson::Value* button = battle.At(heavy);
        ASSERT_NE(button, nullptr) << heavy;
        EXPECT_EQ(battle.ExpectReferencesResolve(*button, "Vantor.Games.QuestBattle.UI.ChargeButton"), 4) << heavy;
    }
    // Each action button sits in a slot of its own (the layout places and hides a button's parent; with the attack
    // UI itself as their parent it moved the whole panel to the top left); the layout's four arc slots are the heavy
    // and EX buttons (with the attack button first the first heavy attack's button was never shown), and the input
    // controller holds the attack button by its transform (without it a held attack touch was taken for a HUD button
    // and attacked nothing).
    {
        const rapidjson::Value* panel = battle.At("HUD/AttackUI");
        ASSERT_NE(panel, nullptr);
        const rapidjson::Value* fields = ScreenLevel::FieldsOf(*panel, "Vantor.Games.QuestBattle.UI.AttackUI");
        ASSERT_TRUE(fields != nullptr && fields->HasMember("attackButtons"));
        const rapidjson::Value& slots = (*fields)["attackButtons"];
        ASSERT_EQ(slots.Size(), 4u);
        const char* expected[] = {"Heavy1", "Heavy2", "Heavy3", "Ex"};
        for (rapidjson::SizeType i = 0; i < 4; ++i)
            EXPECT_EQ(std::string(slots[i]["ref"].GetString()),
                      std::string("UI Root/HUD/AttackUI/") + expected[i] + "Slot/" + expected[i]);
        // The panel keeps to the bottom-right corner at every width (placed from the centre it was cut at the
        // right edge at 960x640), and the left-handed option moves that anchor to the other corner.
        const rapidjson::Value* anchor = ScreenLevel::FieldsOf(*panel, "UIAnchor");
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ((*anchor)["side"].GetInt(), 6);
    }
    const rapidjson::Value* input = battle.At("HUD/InputController");
    ASSERT_NE(input, nullptr);
    const rapidjson::Value* inputFields = ScreenLevel::FieldsOf(*input, "Vantor.Games.QuestBattle.InputController");
    ASSERT_TRUE(inputFields != nullptr && inputFields->HasMember("attackButton"));
    EXPECT_EQ(std::string((*inputFields)["attackButton"]["ref"].GetString()), "UI Root/HUD/AttackUI/AttackSlot/Attack");
    // The auto button toggles the auto play through the top bar.
    const rapidjson::Value* autoButton = battle.At("HUD/OptionsUI/Right/Auto");
    ASSERT_NE(autoButton, nullptr);
    const rapidjson::Value* autoClick = ScreenLevel::FieldsOf(*autoButton, "UIButton");
    ASSERT_NE(autoClick, nullptr);
    EXPECT_EQ(std::string((*autoClick)["onClick"][0]["mMethodName"].GetString()), "AutoplayButtonPressed");
    // The picture the auto toggle switches is not the button's own widget: the button puts its first picture back
    // whenever it is enabled again, so the HUD shown again after a theater or an EX showed "off" with auto play on.
    const rapidjson::Value* toggle = ScreenLevel::FieldsOf(*autoButton, "Vantor.Games.QuestBattle.UI.AutoModeButtonUI");
    ASSERT_TRUE(toggle != nullptr && toggle->HasMember("autoplayButton"));
    const std::string picture = (*toggle)["autoplayButton"]["ref"].GetString();
    EXPECT_NE(picture, "UI Root/HUD/OptionsUI/Right/Auto");
    EXPECT_FALSE(autoClick->HasMember("tweenTarget") &&
                 std::string((*autoClick)["tweenTarget"]["ref"].GetString()) == picture);
    // The top bar's counters hang from the screen's top left corner and its buttons from the top right: each group
    // is anchored to its corner and every picture and collider in it lies within half the narrowest screen's width
    // (960) of that corner. Laid at fixed places for the widest screen, the pause button and the present box
    // counter lay wholly off a 960 wide one. The tutorial switches the auto button's group off, not the whole bar.
    const rapidjson::Value* topBar = battle.At("HUD/OptionsUI");
    ASSERT_NE(topBar, nullptr);
    EXPECT_EQ(battle.ExpectReferencesResolve(*topBar, "Vantor.Games.QuestBattle.UI.OptionsUI"), 7);
    for (const auto& [group, side, sign] : {std::tuple{"Left", 2, 1.0f}, std::tuple{"Right", 4, -1.0f}}) {
        SCOPED_TRACE(group);
        const rapidjson::Value* holder = battle.At(std::string("HUD/OptionsUI/") + group);
        ASSERT_NE(holder, nullptr);
        const rapidjson::Value* anchor = ScreenLevel::FieldsOf(*holder, "UIAnchor");
        ASSERT_NE(anchor, nullptr);
        EXPECT_EQ((*anchor)["side"].GetInt(), side);
        int placed = 0;
        for (const rapidjson::Value& child : (*holder)["children"].GetArray()) {
            SCOPED_TRACE(child["name"].GetString());
            const float x = child["position"][0].GetFloat() * sign;
            float half = 0;
            if (const rapidjson::Value* sprite = ScreenLevel::FieldsOf(child, "UISprite"))
                half = (*sprite)["mWidth"].GetFloat() / 2;
            if (child.HasMember("components"))
                for (const rapidjson::Value& c : child["components"].GetArray())
                    if (c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider")
                        half = std::max(half, c["fields"]["m_Size"][0].GetFloat() / 2);
            if (half == 0) continue;
            ++placed;
            EXPECT_GE(x - half, 0.0f);
            EXPECT_LE(x + half, 480.0f);
        }
        EXPECT_GE(placed, 2);
    }
    const rapidjson::Value* pictureObject = battle.At(picture.substr(std::string("UI Root/").size()));
    ASSERT_NE(pictureObject, nullptr) << picture;
    EXPECT_NE(ScreenLevel::FieldsOf(*pictureObject, "UISprite"), nullptr) << picture;
    EXPECT_EQ(ScreenLevel::FieldsOf(*pictureObject, "UIButton"), nullptr) << picture;
    // The attack, heavy and EX buttons take taps: a collider for the UI camera and the press sent to the attack panel
    // (the quest finger's EX tap in the boss block plays the EX with its cut-in).
    const std::pair<const char*, const char*> attackButtons[] = {{"Attack", "AttackButtonPressed"},
                                                                 {"Heavy1", "SpecialAttack1ButtonPressed"},
                                                                 {"Heavy2", "SpecialAttack2ButtonPressed"},
                                                                 {"Heavy3", "SpecialAttack3ButtonPressed"},
                                                                 {"Ex", "EXButtonPressed"}};
    for (const auto& [name, method] : attackButtons) {
        SCOPED_TRACE(name);
        const rapidjson::Value* button = battle.At(std::string("HUD/AttackUI/") + name + "Slot/" + name);
        ASSERT_NE(button, nullptr);
        bool collider = false;
        for (const rapidjson::Value& c : (*button)["components"].GetArray())
            collider = collider || (c.HasMember("class") && std::string(c["class"].GetString()) == "BoxCollider");
        EXPECT_TRUE(collider);
        const rapidjson::Value* click = ScreenLevel::FieldsOf(*button, "UIButton");
        ASSERT_NE(click, nullptr);
        EXPECT_EQ(std::string((*click)["onClick"][0]["mMethodName"].GetString()), method);
        EXPECT_EQ(std::string((*click)["onClick"][0]["mTarget"]["component"].GetString()),
                  "Vantor.Games.QuestBattle.UI.AttackUI");
        EXPECT_EQ(std::string((*click)["onClick"][0]["mTarget"]["ref"].GetString()), "UI Root/HUD/AttackUI");
        // The HUD sets the attack's and the skills' pictures to the character's icons; a button tweening its own
        // picture puts the level's icon back at each release, so those buttons tween a target with no picture.
        if (std::string(name) == "Ex") continue;
        ASSERT_TRUE(click->HasMember("tweenTarget"));
        const std::string target = (*click)["tweenTarget"]["ref"].GetString();
        EXPECT_NE(target, std::string("UI Root/HUD/AttackUI/") + name + "Slot/" + name);
        const rapidjson::Value* targetObject = battle.At(target.substr(std::string("UI Root/").size()));
        ASSERT_NE(targetObject, nullptr) << target;
        EXPECT_EQ(ScreenLevel::FieldsOf(*targetObject, "UISprite"), nullptr) << target;
        // A target without a widget makes the button take its own picture again at its next press.
        EXPECT_NE(ScreenLevel::FieldsOf(*targetObject, "UIWidget"), nullptr) << target;
    }
    // The controller plays the stage's story theaters through the level's theater player (without one it skipped
    // them, logging an error), which draws over "UI Root".
    const rapidjson::Value* controller = battle.Top("Controller");
    ASSERT_NE(controller, nullptr);
    const rapidjson::Value* controllerFields =
        ScreenLevel::FieldsOf(*controller, "Vantor.Games.QuestBattle.QuestBattleController");
    ASSERT_TRUE(controllerFields != nullptr && controllerFields->HasMember("characterTheater"));
    const rapidjson::Value& theaterRef = (*controllerFields)["characterTheater"];
    EXPECT_EQ(std::string(theaterRef["component"].GetString()),
              "Vantor.Menus.CharacterTheater.CharacterTheaterController");
    const rapidjson::Value* theater = battle.Top(theaterRef["ref"].GetString());
    ASSERT_NE(theater, nullptr);
    const rapidjson::Value* theaterFields =
        ScreenLevel::FieldsOf(*theater, "Vantor.Menus.CharacterTheater.CharacterTheaterController");
    ASSERT_TRUE(theaterFields != nullptr && theaterFields->HasMember("UiRoot"));
    EXPECT_EQ(std::string((*theaterFields)["UiRoot"]["ref"].GetString()), "UI Root");
    // The playable model carries an Animator: the battle's character manager gives it the motion's controller.
    DescriptionSet described;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, described, levelError)) << levelError;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(described, figures, levelError)) << levelError;
    auto ren = std::find_if(figures.begin(), figures.end(),
                            [](const SampleFigure& f) { return f.model == "ch10001_base_00_mdl"; });
    ASSERT_NE(ren, figures.end());
    const Description& model = ren->prefab;
    bool hasAnimator = false;
    for (const rapidjson::Value& c : (*model.document)["components"].GetArray())
        hasAnimator = hasAnimator || (c.HasMember("class") && std::string(c["class"].GetString()) == "Animator");
    EXPECT_TRUE(hasAnimator);
    // Its body is drawn by a skinned renderer in the toon shader's skin, and the bones the battle character looks up
    // by name stand under "Root/center" (each missing one was an error line at every character's set-up).
    std::set<std::string> nodes;
    std::function<void(const rapidjson::Value&, const std::string&)> walkNodes = [&](const rapidjson::Value& o,
                                                                                     const std::string& at) {
        if (!o.HasMember("children")) return;
        for (const rapidjson::Value& child : o["children"].GetArray()) {
            const std::string path = at + (at.empty() ? "" : "/") + child["name"].GetString();
            nodes.insert(path);
            walkNodes(child, path);
        }
    };
    walkNodes(*model.document, "");
    for (const char* node : {"Root/center", "Root/center/Hip", "Root/center/Spine_01", "Root/center/Spine_01/Spine_02",
                             "Root/center/Spine_01/Spine_02/Head"})
        EXPECT_EQ(nodes.count(node), 1u) << node;
    const rapidjson::Value& body = (*model.document)["children"][0];
    EXPECT_EQ(std::string(body["name"].GetString()), "mdl");
    const rapidjson::Value& skin = body["components"][0];
    EXPECT_EQ(std::string(skin["class"].GetString()), "SkinnedMeshRenderer");
    EXPECT_EQ(std::string(skin["fields"]["m_Materials"][0]["asset"].GetString()),
              "material:Figure_ch10001_base_00_mdl");
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* path :
         {"default/prefabs/questbattle/ui/questresultviewsui", "default/prefabs/questbattle/ui/questmission",
          "default/prefabs/questbattle/result/presentitems", "default/prefabs/popupscenes/questbattlecontinue",
          "default/prefabs/popupscenes/questbattlepause"})
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
}

// The built-in prefabs the quest, team and co-op battles load by path: the damage numbers' patterns (every colour
// and action pattern, each colour starting where its gradient says), the four quest cut-ins (an animator whose clip
// reports the end to the cut-in), the target guide, the bullet carrier, the present boxes, the coin trail, the
// barricade's wall and the soul pieces' absorb bursts; and the downloaded bound items carry the parts the bound item
// moves.
TEST_F(EngineObjectsTest, TheBattlesBuiltInPrefabsAreThereAndWired) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    std::vector<std::string> paths{"questbattle/ui/damageuipatterns", "effects/game/common/battle/gv targetcursol",
                                   "bullets/bulletbaseobj", "effects/game/common/battle/fx_itm/fx_itm_001",
                                   "effects/game/common/battle/fx_map/fx_map_002"};
    for (const char* n : {"001", "002", "003", "004"}) paths.push_back(std::string("questbattle/cutin/ui_qua_") + n);
    for (const char* box : {"gold", "silver", "bronze", "white"})
        paths.push_back(std::string("effects/game/common/battle/dropitem/itembox") + box);
    for (int n = 19; n <= 23; ++n) paths.push_back("effects/game/common/battle/fx_itm/fx_itm_0" + std::to_string(n));
    for (const std::string& path : paths)
        EXPECT_NE(mainData.find("default/prefabs/" + path), std::string::npos) << path;
    // The battle's banks hold what a hit, a status and an enemy play: hits by effect type with their heavy form,
    // the looping statuses with their stops, the enemies' appearance.
    auto bankEvents = [&](const char* bank) {
        std::string file;
        soundengine::SoundBankData data;
        std::string why;
        EXPECT_TRUE(ReadWholeFile(options.bundle + "/Data/Raw/Audio/" + bank + ".bnk", file)) << bank;
        EXPECT_EQ(soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &data, &why),
                  soundengine::BankReadStatus::Ok)
            << bank << ": " << why;
        std::set<std::string> names;
        for (const auto& event : data.events) names.insert(event.name);
        return names;
    };
    const std::set<std::string> actionSounds = bankEvents("SE_ACT");
    for (const char* kind : {"PUNCH", "SWORD", "BOW", "ZELT"})
        for (const char* size : {"", "_BIG"})
            EXPECT_EQ(actionSounds.count(std::string("Play_SE_DMG_EFF_") + kind + size), 1u) << kind << size;
    for (const char* status : {"POISON", "PARALYSIS", "BURN", "CONFUSION", "SLOW_DOWN"})
        for (const char* verb : {"Play", "Stop"})
            EXPECT_EQ(actionSounds.count(std::string(verb) + "_SE_CONDITION_" + status), 1u) << verb << status;
    const std::set<std::string> enemies = bankEvents("_ZK_COMMON");
    for (const char* model : {"ZK_0001", "ZK_0009", "ZK_0010", "BS_0001"})
        EXPECT_EQ(enemies.count(std::string("Play_SE_") + model + "_SPAWN"), 1u) << model;

    SetBaseFolder(options.bundle + "/Data");
    CreatePathNamePersistentManager(2);
    const std::set<std::string> wanted{"DamageUIPatterns", "UI_QUA_001",    "UI_QUA_002", "UI_QUA_004",
                                       "GV TargetCursol",  "BulletBaseObj", "ItemBoxGold"};
    std::map<std::string, Morva::GameObject*> roots;
    for (int32_t pathID = 1; pathID < 12000; ++pathID) {
        auto* go = dynamic_object_cast<Morva::GameObject>(
            ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID)));
        if (go != nullptr && wanted.count(go->GetName()) != 0 && go->GetTransform()->GetParent() == nullptr)
            roots[go->GetName()] = go;
    }
    ASSERT_EQ(roots.size(), wanted.size());
    auto script = [](Morva::GameObject* go, const char* name) -> Morva::MonoBehaviour* {
        for (int i = 0; i < go->GetComponentCount(); ++i) {
            auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(go->GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetClass() != nullptr && behaviour->GetClass()->GetName() == name)
                return behaviour;
        }
        return nullptr;
    };
    auto field = [](System::Object* instance, const char* name) -> System::Object* {
        const managed::Field* f = instance->GetClass()->FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return f ? *reinterpret_cast<System::Object**>(reinterpret_cast<char*>(instance) + f->GetOffset()) : nullptr;
    };
    auto element = [](System::Object* array, int32_t i) {
        return static_cast<System::Object**>(reinterpret_cast<managed::ArrayBase*>(array)->Data())[i];
    };

    Morva::MonoBehaviour* patterns = script(roots.at("DamageUIPatterns"), "DamageUIPatterns");
    ASSERT_NE(patterns, nullptr);
    System::Object* colours = field(patterns->GetInstance(), "colPatterns");
    System::Object* actions = field(patterns->GetInstance(), "actPatterns");
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(actions, nullptr);
    ASSERT_EQ(reinterpret_cast<managed::ArrayBase*>(colours)->Length(), 15);
    ASSERT_EQ(reinterpret_cast<managed::ArrayBase*>(actions)->Length(), 8);
    EXPECT_NE(field(patterns->GetInstance(), "alphaPattern"), nullptr);
    // A pattern's colour at the start of a number's life (its gradient at 0), by ColorType.
    auto startColour = [&](int32_t type, const char* which) {
        System::Object* gradient = field(element(colours, type), which);
        EXPECT_NE(gradient, nullptr) << type;
        if (gradient == nullptr) return ColorRGBA32();
        auto* native = reinterpret_cast<Morva::Gradient*>(field(gradient, "m_Ptr"));
        return native != nullptr ? native->Evaluate(0.0f) : ColorRGBA32();
    };
    struct Start {
        int32_t type;
        ColorRGBA32 colour;
    };
    const Start starts[] = {{0, ColorRGBA32(255, 255, 255, 255)},   // Normal
                            {1, ColorRGBA32(255, 140, 26, 255)},    // Advantage
                            {6, ColorRGBA32(255, 64, 64, 255)},     // EnemyNormal
                            {9, ColorRGBA32(89, 153, 255, 255)},    // TeamA_Normal
                            {11, ColorRGBA32(255, 89, 89, 255)},    // TeamB_Normal
                            {14, ColorRGBA32(77, 255, 102, 255)}};  // Healing
    for (const Start& start : starts) {
        const ColorRGBA32 got = startColour(start.type, "mainColor");
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(int((&got.r)[c]), int((&start.colour.r)[c]), 1) << "type " << start.type << " channel " << c;
    }
    for (int32_t type = 0; type < 15; ++type) EXPECT_EQ(startColour(type, "subColor").a, 255) << type;
    for (int32_t type = 0; type < 8; ++type) {
        System::Object* action = element(actions, type);
        ASSERT_NE(action, nullptr) << type;
        EXPECT_NE(field(action, "animSize"), nullptr) << type;
        EXPECT_NE(field(action, "animVertical"), nullptr) << type;
    }

    // A cut-in ends by its clip's event: without it the battle would wait for ever.
    for (const char* cut : {"UI_QUA_001", "UI_QUA_002", "UI_QUA_004"}) {
        Morva::Animator* animator = roots.at(cut)->QueryComponent<Morva::Animator>();
        ASSERT_NE(animator, nullptr) << cut;
        auto* controller = dynamic_cast<AnimatorController*>(animator->GetRuntimeAnimatorController());
        ASSERT_NE(controller, nullptr) << cut;
        ASSERT_EQ(controller->GetAnimationClips().size(), 1u) << cut;
        auto* play = dynamic_object_cast<Morva::AnimationClip>(
            ResolveObjectReference(controller->GetAnimationClips()[0].instanceID));
        ASSERT_NE(play, nullptr) << cut;
        ASSERT_EQ(play->GetEvents().size(), 1u) << cut;
        EXPECT_EQ(play->GetEvents()[0].functionName, "Finished") << cut;
        EXPECT_LT(play->GetEvents()[0].time, play->GetLength()) << cut;
        // The animator plays no legacy clip: its event would never come and the cut-in would stay on the HUD.
        EXPECT_NE(play->GetAnimationType(), Morva::AnimationClip::kLegacy) << cut;
    }
    // The boss cut-in frames the boss at its point (without it the cut-in ends at once and stays).
    bool bossPoint = false;
    Morva::Transform* boss = roots.at("UI_QUA_002")->GetTransform();
    for (int i = 0; i < boss->GetChildCount(); ++i)
        bossPoint = bossPoint || std::string(boss->GetChild(i)->GetGameObjectPtr()->GetName()) == "boss_point_01";
    EXPECT_TRUE(bossPoint);
    Morva::MonoBehaviour* guide = script(roots.at("GV TargetCursol"), "PlayerTargetGuideController");
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(field(guide->GetInstance(), "arrow"), nullptr);
    EXPECT_NE(field(guide->GetInstance(), "circle"), nullptr);
    EXPECT_NE(script(roots.at("BulletBaseObj"), "BulletControl"), nullptr);
    for (const auto& [name, root] : roots) DestroyGameObjectHierarchy(*root);
    DestroyPersistentManager();

    // The downloaded bound items: a body that bounces, the sphere it lands on, the bound item, the flight's trail;
    // the coin also has its own model (the carrier takes a soul piece's or box's).
    for (const char* prefab : {"BattleBoundCoin", "BattleBoundCarrier", "BattleBall"}) {
        SCOPED_TRACE(prefab);
        Description d;
        ASSERT_TRUE(ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/prefabs/" + prefab + ".json",
                                        "prefabs", d, error))
            << error;
        std::set<std::string> parts;
        std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& o) {
            if (o.HasMember("components"))
                for (const rapidjson::Value& c : o["components"].GetArray())
                    parts.insert(c.HasMember("class") ? c["class"].GetString() : c["script"].GetString());
            if (o.HasMember("children"))
                for (const rapidjson::Value& child : o["children"].GetArray()) walk(child);
        };
        walk(*d.document);
        const bool ball = std::string(prefab) == "BattleBall";
        for (const char* part : {"Rigidbody", "SphereCollider", "TrailRenderer"})
            EXPECT_EQ(parts.count(part), ball ? 0u : 1u) << part;
        EXPECT_EQ(parts.count("Vantor.Games.QuestBattle.Battle.BoundItem"), ball ? 0u : 1u);
        // The balls carry their BombItem, which the effect manager takes and starts.
        EXPECT_EQ(parts.count("Vantor.Games.QuestBattle.Battle.BombItem"), ball ? 1u : 0u);
        EXPECT_EQ(parts.count("MeshRenderer"), std::string(prefab) == "BattleBoundCoin" ? 1u : 0u);
    }
}

// The quest party's characters play their attacks by themselves under auto play: each attack and heavy attack opens
// the next input only after its hit (a chain started before the hit never hits) and ends its input, and the controller
// runs on "IsRunning" (the battle moves a playable only while its animator is in Run).
TEST_F(EngineObjectsTest, TheQuestPartysMotionsAttackAndRun) {
    // Every playable's setting (the league's rivals wear the party's clips, and a clip carries one setting's events).
    int attacks = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings")) {
        const std::string name = file.path().filename().string();
        if (name.rfind("ch", 0) != 0) continue;
        SCOPED_TRACE(name);
        std::string setting;
        ASSERT_TRUE(ReadWholeFile(file.path().string(), setting));
        std::istringstream lines(setting);
        std::string state;
        std::map<std::string, std::map<std::string, float>> events;  // state -> function -> time
        for (std::string line; std::getline(lines, line);) {
            if (std::count(line.begin(), line.end(), ',') == 2) {
                state = line.substr(0, line.find(','));
                continue;
            }
            const size_t comma = line.find(',');
            if (state.empty() || comma == std::string::npos) continue;
            events[state][line.substr(0, comma)] = std::stof(line.substr(comma + 1));
        }
        for (const char* attack : {"Attack1", "Attack2", "Attack3", "Sp1"}) {
            SCOPED_TRACE(attack);
            if (!events.count(attack)) continue;
            ++attacks;
            auto& e = events[attack];
            ASSERT_TRUE(e.count("OnFinishedHitJudge"));
            ASSERT_TRUE(e.count("OnStartedInput"));
            ASSERT_TRUE(e.count("OnFinishedInput"));
            EXPECT_GE(e["OnStartedInput"], e["OnFinishedHitJudge"]);
            EXPECT_GT(e["OnFinishedInput"], e["OnStartedInput"]);
        }
    }
    EXPECT_GE(attacks, 4 * 14);
    std::vector<Morva::AnimationClip*> clips;
    for (const SampleData::SampleCharacterState& s : SampleData::SampleCharacterStates())
        clips.push_back(SampleData::MakeSampleBattleStateClip(s.clip, s.state));
    AnimatorController* controller = SampleData::MakeSampleCharacterController("ch10001_base_00_ctrl", clips);
    const kinetra::ControllerConstant* constant = controller->GetAsset();
    ASSERT_NE(constant, nullptr);
    ASSERT_EQ(constant->m_Values->m_Count, 1u);
    const kinetra::ValueConstant& running = constant->m_Values->m_ValueArray[0];
    EXPECT_EQ(running.m_Type, uint32_t(kinetra::kBoolType));
    const kinetra::StateMachineConstant* machine = constant->m_StateMachineArray[0].Get();
    auto stateIndex = [](const char* wanted) {
        const auto& states = SampleData::SampleCharacterStates();
        for (size_t i = 0; i < states.size(); ++i)
            if (std::string(states[i].state) == wanted) return uint32_t(i);
        return uint32_t(~0u);
    };
    // Idle to Run while the parameter is set (mode 1), back while it is not (mode 2).
    const std::pair<const char*, const char*> changes[] = {{"Idle", "Run"}, {"Run", "Idle"}};
    for (const auto& [from, to] : changes) {
        SCOPED_TRACE(from);
        const kinetra::StateConstant* s = machine->m_StateConstantArray[stateIndex(from)].Get();
        bool found = false;
        for (uint32_t t = 0; t < s->m_TransitionConstantCount; ++t) {
            const kinetra::TransitionConstant* transition = s->m_TransitionConstantArray[t].Get();
            if (transition->m_DestinationState != stateIndex(to) || transition->m_ConditionConstantCount != 1) continue;
            const kinetra::ConditionConstant* condition = transition->m_ConditionConstantArray[0].Get();
            EXPECT_EQ(condition->m_ConditionMode, std::string(from) == "Idle" ? 1u : 2u);
            EXPECT_EQ(condition->m_EventID, running.m_ID);
            found = true;
        }
        EXPECT_TRUE(found) << from << " -> " << to;
    }
    // A dash and a hit's flinch go back to Idle at their clip's end (mode 5): a looping dash held the player's
    // character in place for the rest of the tutorial's battle.
    for (const char* once : {"Dash", "Damage"}) {
        SCOPED_TRACE(once);
        const kinetra::StateConstant* s = machine->m_StateConstantArray[stateIndex(once)].Get();
        ASSERT_GE(s->m_TransitionConstantCount, 1u);
        const kinetra::TransitionConstant* back = s->m_TransitionConstantArray[0].Get();
        EXPECT_EQ(back->m_DestinationState, stateIndex("Idle"));
        ASSERT_EQ(back->m_ConditionConstantCount, 1u);
        EXPECT_EQ(back->m_ConditionConstantArray[0].Get()->m_ConditionMode, 5u);
    }
}

// The quest's enemies and bosses strike: every state their settings name plays an animator clip (a legacy clip under
// an animator fires none of the hit windows the battle adds to it, and no enemy ever hurt the party), each hit
// window opens within its attack's one play, and an attack's readiness and a getting-up go back to Idle at their end
// (the enemy strikes only once its ready motion has left the state, a looping one held every enemy at the ready; a
// knocked-down enemy fights on once back in Idle).
TEST_F(EngineObjectsTest, TheQuestEnemiesAttacksOpenTheirHitWindows) {
    int models = 0, windows = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings")) {
        const std::string name = file.path().filename().string();
        if (name.rfind("ZK_", 0) != 0 && name.rfind("BS_", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++models;
        std::string setting;
        ASSERT_TRUE(ReadWholeFile(file.path().string(), setting));
        std::istringstream lines(setting);
        std::vector<std::string> states, clipNames;
        std::map<std::string, float> opens;  // state -> the hit window's start
        for (std::string line; std::getline(lines, line);) {
            if (std::count(line.begin(), line.end(), ',') == 2) {
                states.push_back(line.substr(0, line.find(',')));
                const size_t a = line.find(',');
                clipNames.push_back(line.substr(a + 1, line.find(',', a + 1) - a - 1));
                continue;
            }
            if (!states.empty() && line.rfind("OnStartedHitJudge,", 0) == 0)
                opens[states.back()] = std::stof(line.substr(line.find(',') + 1));
        }
        std::vector<Morva::AnimationClip*> clips;
        AnimatorController* controller = SampleData::MakeSampleBattleModelController("ctrl", states, clipNames, clips);
        ASSERT_EQ(clips.size(), states.size());
        for (size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE(states[i]);
            EXPECT_NE(clips[i]->GetAnimationType(), int(Morva::AnimationClip::kLegacy));
            ASSERT_NE(clips[i]->GetMuscleClip(), nullptr);
            if (!opens.count(states[i])) continue;
            ++windows;
            EXPECT_FALSE(clips[i]->GetMuscleClip()->m_LoopTime);
            EXPECT_LT(opens[states[i]], clips[i]->GetMuscleClip()->m_StopTime);
        }
        const kinetra::ControllerConstant* constant = controller->GetAsset();
        ASSERT_NE(constant, nullptr);
        const kinetra::StateMachineConstant* machine = constant->m_StateMachineArray[0].Get();
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].find("Ready") == std::string::npos && states[i] != "StandUp") continue;
            SCOPED_TRACE(states[i]);
            const kinetra::StateConstant* s = machine->m_StateConstantArray[uint32_t(i)].Get();
            ASSERT_GE(s->m_TransitionConstantCount, 1u);
            const kinetra::TransitionConstant* back = s->m_TransitionConstantArray[0].Get();
            EXPECT_EQ(back->m_DestinationState, 0u) << "Idle";
            ASSERT_EQ(back->m_ConditionConstantCount, 1u);
            EXPECT_EQ(back->m_ConditionConstantArray[0].Get()->m_ConditionMode, 5u);
        }
    }
    EXPECT_EQ(models, 4);
    EXPECT_GE(windows, 4 * 3);
}

// The battle's figures: one for every model a motion setting or a bundle names, standing on the ground, in parts on
// the seven bones the clips move (not one box), closed with their faces outward (a positive signed volume: nothing
// inside-out), a character's face on the front of its head only; every figure's texture unlike every other's, each
// enemy kind's build unlike the characters' and the other kinds', the boss half again as tall as any other; and the
// clips pose those bones, each state its own way.
TEST_F(EngineObjectsTest, TheFiguresDifferByKindAndCarryTheBonesTheBattleMoves) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    std::map<std::string, const SampleFigure*> byModel;
    for (const SampleFigure& f : figures) byModel[f.model] = &f;
    for (const TextDescription& t : set.texts) {
        if (t.name.rfind("_Settings/", 0) != 0) continue;
        const std::string first = t.text.substr(0, t.text.find('\n'));
        const std::string model = first.substr(first.rfind('/') + 1);
        if (model == "ch10001ex_base_00_mdl") continue;  // Ren's EX form wears Ren's figure
        EXPECT_EQ(byModel.count(model), 1u) << t.name << " names " << model;
    }
    int bundled = 0;
    for (const Description& b : set.bundles)
        for (const rapidjson::Value& entry : b.Root()["assets"].GetArray()) {
            const std::string name = entry["name"].GetString();
            if (!entry.HasMember("prefab") || name.size() < 4 || name.compare(name.size() - 4, 4, "_mdl") != 0 ||
                (name.rfind("Prefabs/Chara/", 0) != 0 && name.rfind("Prefabs/Enemy/", 0) != 0 &&
                 name.rfind("Prefabs/Boss/", 0) != 0))
                continue;
            ++bundled;
            EXPECT_EQ(byModel.count(entry["prefab"].GetString()), 1u) << name;
        }
    EXPECT_EQ(bundled, 27);  // 22 characters, Ren's EX form, 3 enemy kinds and the boss

    float boss = 0, tallestOther = 0;
    // A build: how many vertices each bone carries.
    auto build = [](const SampleFigure& f) {
        std::vector<size_t> counts(SampleFigureBonePaths().size());
        for (const SampleFigureVertex& v : f.vertices) ++counts.at(size_t(v.bone));
        return counts;
    };
    std::set<std::vector<size_t>> characterBuilds;
    for (const SampleFigure& f : figures)
        if (f.kind == "character") characterBuilds.insert(build(f));
    // Each weapon the characters carry is its own shape in the right hand: bows, staves, swords and bare fists.
    const auto rightArm =
        std::find_if(SampleFigureBonePaths().begin(), SampleFigureBonePaths().end(),
                     [](const std::string& p) { return p.size() > 5 && p.substr(p.size() - 5) == "Arm_R"; });
    ASSERT_NE(rightArm, SampleFigureBonePaths().end());
    std::map<std::string, std::set<size_t>> armsOfWeapon;
    for (const SampleFigure& f : figures)
        if (f.kind == "character" && f.model != "ch10001ex_base_00_mdl") {
            const Description* d = set.Find(set.figures, f.model);
            ASSERT_NE(d, nullptr) << f.model;
            armsOfWeapon[d->Root()["weapon"].GetString()].insert(
                build(f).at(size_t(rightArm - SampleFigureBonePaths().begin())));
        }
    std::set<size_t> armShapes;
    for (const auto& [weapon, arms] : armsOfWeapon) {
        EXPECT_EQ(arms.size(), 1u) << weapon;
        armShapes.insert(arms.begin(), arms.end());
    }
    EXPECT_EQ(armsOfWeapon.size(), 4u);
    EXPECT_EQ(armShapes.size(), armsOfWeapon.size()) << "two weapons drawn alike";
    for (const SampleFigure& f : figures) {
        SCOPED_TRACE(f.model);
        std::set<std::string> nodes;
        std::function<void(const rapidjson::Value&, const std::string&)> walk = [&](const rapidjson::Value& o,
                                                                                    const std::string& at) {
            if (!o.HasMember("children")) return;
            for (const rapidjson::Value& child : o["children"].GetArray()) {
                const std::string path = at + (at.empty() ? "" : "/") + child["name"].GetString();
                nodes.insert(path);
                walk(child, path);
            }
        };
        walk(f.prefab.Root(), "");
        for (const char* node : {"Root/center", "Root/center/Hip", "Root/center/Spine_01",
                                 "Root/center/Spine_01/Spine_02", "Root/center/Spine_01/Spine_02/Head"})
            EXPECT_EQ(nodes.count(node), 1u) << node;
        const rapidjson::Value& skin = f.prefab.Root()["children"][0]["components"][0];
        ASSERT_EQ(std::string(skin["class"].GetString()), "SkinnedMeshRenderer");
        const rapidjson::Value& bones = skin["fields"]["m_Bones"];
        ASSERT_EQ(bones.Size(), SampleFigureBonePaths().size());
        for (size_t b = 0; b < SampleFigureBonePaths().size(); ++b) {
            EXPECT_EQ(nodes.count(SampleFigureBonePaths()[b]), 1u) << SampleFigureBonePaths()[b];
            EXPECT_EQ(std::string(bones[rapidjson::SizeType(b)]["ref"].GetString()),
                      f.model + "/" + SampleFigureBonePaths()[b]);
        }
        std::set<int> used;
        float lowest = 1e9f;
        double volume = 0;
        int front = 0, elsewhere = 0;
        ASSERT_EQ(f.vertices.size() % 3, 0u);
        for (size_t i = 0; i < f.vertices.size(); i += 3) {
            const float* a = f.vertices[i].position;
            const float* b = f.vertices[i + 1].position;
            const float* c = f.vertices[i + 2].position;
            volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) /
                      6.0;
            for (size_t k = i; k < i + 3; ++k) {
                used.insert(f.vertices[k].bone);
                lowest = std::min(lowest, f.vertices[k].position[1]);
            }
            if (f.vertices[i].uv[0] < 0.5f) (f.vertices[i].normal[2] > 0.2f ? front : elsewhere) += 1;
        }
        EXPECT_EQ(used.size(), SampleFigureBonePaths().size());
        EXPECT_NEAR(lowest, 0.0f, 0.02f) << "its feet on the ground";
        EXPECT_GT(volume, 0.0) << "inside-out";
        EXPECT_EQ(elsewhere, 0) << "face texels off the head's front";
        if (f.kind == "character") {
            EXPECT_GT(front, 20);
            EXPECT_GT(f.height, 1.1f);
            EXPECT_LT(f.height, 1.3f);
        } else {
            EXPECT_EQ(characterBuilds.count(build(f)), 0u) << "an enemy built as a character";
        }
        (f.kind == "boss" ? boss : tallestOther) = std::max(f.kind == "boss" ? boss : tallestOther, f.height);
    }
    EXPECT_GT(boss, 1.5f * tallestOther);
    for (size_t i = 0; i < figures.size(); ++i)
        for (size_t j = i + 1; j < figures.size(); ++j) {
            EXPECT_NE(figures[i].texture.rgba, figures[j].texture.rgba) << figures[i].model << " " << figures[j].model;
            if (figures[i].kind != "character" && figures[j].kind != "character") {
                EXPECT_NE(build(figures[i]), build(figures[j])) << figures[i].model << " " << figures[j].model;
            }
        }
    ASSERT_EQ(byModel.count("ZK_0001_mdl"), 1u);
    ASSERT_EQ(byModel.at("ZK_0001_mdl")->variations.size(), 1u);
    EXPECT_EQ(byModel.at("ZK_0001_mdl")->variations[0].picture, "EnemyZK0001BodyB");
    EXPECT_NE(byModel.at("ZK_0001_mdl")->variations[0].texture.rgba, byModel.at("ZK_0001_mdl")->texture.rgba);

    // The clips: every state binds the pelvis's place and the seven bones' turns; the states' poses differ.
    Morva::AnimationClip* clip = MakeSampleBattleStateClip("attack", "Attack1", kSampleCharacterPelvis);
    std::multiset<std::pair<uint32_t, uint32_t>> bound;
    for (const GenericBinding& b : clip->GetBindingConstant().genericBindings) bound.insert({b.path, b.attribute});
    DestroySingleObject(clip);
    EXPECT_EQ(bound.count({kinetra::HashName("Root/center"), 1u}), 1u);
    EXPECT_EQ(bound.count({kinetra::HashName("mdl/Pelvis"), 1u}), 1u);
    for (const std::string& path : SampleFigureBonePaths())
        EXPECT_EQ(bound.count({kinetra::HashName(path.c_str()), 2u}), 1u) << path;
    const char* const states[] = {"Idle",    "Run",     "Dash", "Damage", "Dead",  "Clear",        "Attack1",
                                  "Attack2", "Attack3", "Sp1",  "Skill",  "Guard", "Attack1Ready", "StandUp"};
    auto apart = [](const SampleFigurePose& a, const SampleFigurePose& b) {
        float d = std::fabs(a.down - b.down) * 90.0f;
        for (int bone = 0; bone < 7; ++bone)
            for (int axis = 0; axis < 3; ++axis) d += std::fabs(a.euler[bone][axis] - b.euler[bone][axis]);
        return d;
    };
    for (const char* a : states)
        for (const char* b : states) {
            if (std::string(a) >= b) continue;
            float most = 0;
            for (const float t : {0.0f, 0.1f, 0.2f, 0.3f, 0.5f, 0.8f})
                most = std::max(most, apart(SampleFigurePoseAt(a, t), SampleFigurePoseAt(b, t)));
            EXPECT_GT(most, 20.0f) << a << " and " << b << " move alike";
        }
    EXPECT_FLOAT_EQ(SampleFigurePoseAt("Dead", 1.0f).down, 1.0f);
    EXPECT_FLOAT_EQ(SampleFigurePoseAt("StandUp", 1.0f).down, 0.0f);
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
// of the block's start, spawn areas, boxes and bosses, and one that never goes away lies against the 60 x 40
// ground's edge, where nobody can be caught behind it. (Block 1002's wall across its spawn circle kept an enemy on
// its far side: the automatic player stood 2.8 from it, out of its reach, for good.)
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
            if (lasts) {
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
                EXPECT_LT(gap, kCharacterWidth) << "a lasting wall stands " << gap << " from the ground's edge";
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 1);
}

// A cleared block goes on when the controlled character leaves the screen at the bottom (below 0.05 of the
// viewport), so the follow camera must stop before the ground's bottom edge: each map's camera range keeps the
// look-at point far enough inside that the party, standing at the wall where its end marker leads, is off the
// screen's bottom, at the map camera's distance and at the near one the zoom option chooses. (A range as deep as
// the 60 x 40 ground kept the character mid-screen at the wall and the quest never reached its next block.)
TEST_F(EngineObjectsTest, TheQuestCameraStopsSoACharacterAtTheBottomWallLeavesTheScreen) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    auto table = [&](const std::string& name) -> const MasterTable* {
        for (const MasterTable& t : tables)
            if (t.name == name) return &t;
        return nullptr;
    };
    auto column = [](const MasterTable& t, const std::string& name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        ADD_FAILURE() << t.name << " has no " << name;
        return size_t{0};
    };
    auto row = [](const MasterTable& t,
                  const std::optional<std::string>& id) -> const std::vector<std::optional<std::string>>* {
        if (!id) return nullptr;
        for (const auto& r : t.rows)
            if (r[0] == id) return &r;
        return nullptr;
    };
    const MasterTable *events = table("m_quest_block_event"), *blocks = table("m_quest_block"),
                      *maps = table("m_map_model"), *cameras = table("m_map_camera");
    ASSERT_TRUE(events && blocks && maps && cameras);

    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("QuestCamera");
    auto* camera = static_cast<Morva::Camera*>(AddComponentByName(*go, "Camera", &error));
    ASSERT_NE(camera, nullptr) << error;
    constexpr float kHalfWidth = 30, kHalfDepth = 20, kCharacterRadius = 0.5f, kNearLength = 10, kBottomMargin = 0.05f;
    int checked = 0;
    for (const auto& e : events->rows) {
        const std::optional<std::string>& location = e[column(*events, "event1_location")];
        if (!location || location->empty()) continue;  // a boss block has no end
        const auto* block = row(*blocks, e[0]);
        ASSERT_NE(block, nullptr) << *e[0];
        const auto* map = row(*maps, (*block)[column(*blocks, "model_id")]);
        ASSERT_NE(map, nullptr) << *e[0];
        SCOPED_TRACE("block " + *e[0] + " map " + *(*map)[0]);
        auto number = [&](const std::string& name) { return std::stof(*(*map)[column(*maps, name)]) / 100; };
        float width = number("camera_range_width"), height = number("camera_range_height");
        float offsetX = number("camera_range_offset_x"), offsetZ = number("camera_range_offset_y");
        if (width == 0) width = 60, height = 40, offsetX = 0, offsetZ = 0;  // the default range
        float angle = 40, length = 13, fov = 40;                            // the follow camera's defaults
        if (const auto* cam = row(*cameras, (*map)[column(*maps, "m_map_camera_id")])) {
            angle = std::stof(*(*cam)[column(*cameras, "elevation_angle")]);
            length = std::stof(*(*cam)[column(*cameras, "elevation_length")]);
            fov = std::stof(*(*cam)[column(*cameras, "field_of_view")]);
        }
        // Where the party stops: the end marker, 20 behind the event, held inside the walls.
        const size_t a = location->find('&'), b = location->find('&', a + 1);
        ASSERT_NE(b, std::string::npos);
        const float turn = std::stof(location->substr(b + 1)) * 3.14159265f / 180;
        const float markerX = std::stof(location->substr(0, a)) / 100 - std::sin(turn) * 20;
        const float markerZ = std::stof(location->substr(a + 1, b - a - 1)) / 100 - std::cos(turn) * 20;
        ASSERT_GT(markerZ, kHalfDepth) << "the sample blocks end at the bottom edge";
        const Vector3f stand(std::clamp(markerX, -kHalfWidth + kCharacterRadius, kHalfWidth - kCharacterRadius), 0,
                             kHalfDepth - kCharacterRadius);
        const Vector3f lookAt(std::clamp(stand.x, offsetX - width / 2, offsetX + width / 2), 0,
                              std::clamp(stand.z, offsetZ - height / 2, offsetZ + height / 2));
        for (float distance : {length, kNearLength}) {
            const float elevation = angle * 3.14159265f / 180;
            const Vector3f body = lookAt + Vector3f(0, std::sin(elevation), std::cos(elevation)) * distance;
            Quaternionf facing;
            ASSERT_TRUE(LookRotationToQuaternion(lookAt - body, Vector3f(0, 1, 0), &facing));
            go->GetTransform()->SetPosition(body);
            go->GetTransform()->SetRotation(facing);
            camera->SetFieldOfView(fov);
            const Vector3f viewport = camera->WorldToViewportPoint(stand);
            EXPECT_LE(viewport.y, kBottomMargin) << "distance " << distance << " look-at z " << lookAt.z;
        }
        ++checked;
    }
    EXPECT_GE(checked, 1);
    DestroyGameObjectHierarchy(*go);
}
