// The sample's texts: every key the game asks for has its dictionary text in both languages, labels and lettering
// follow the device's language, and the word whitelist is written as its description says.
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
#include "tools/sample-data/game/WebPages.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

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
    const DescriptionSet& set = SampleDescriptions();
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
    const DescriptionSet& set = SampleDescriptions();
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

TEST(WebPageDescriptions, TheTermsAndNoticesAreWrittenAsPagesInBothLanguagesWithTheirCloseLink) {
    const GameSampleOptions& sample = WrittenGameSample();
    ASSERT_TRUE(WrittenGameSampleError().empty()) << WrittenGameSampleError();
    struct Case {
        const char* file;
        const char* japanese;  // a text each language's page holds
        const char* english;
    };
    const Case cases[] = {
        {"page/terms", "<h1>利用規約</h1>", "<h1>Terms of Use</h1>"},
        {"page/privacy", "<h1>プライバシーポリシー</h1>", "<h1>Privacy Policy</h1>"},
        {"news/index", "<a href=\"view?id=1\">期間限定イベント", "<a href=\"view?id=1\">Limited event"},
        {"news/view-1", "<h1>期間限定イベント「星降る夜の祭」開催！</h1>", "<h1>Limited event: the Festival"},
        {"news/view-3", "ようこそ", "Welcome"},
    };
    for (const Case& c : cases) {
        for (const auto& [language, text, close] :
             {std::tuple{"ja", c.japanese, "閉じる"}, std::tuple{"en", c.english, "Close"}}) {
            std::string page;
            const std::string path = sample.server + "/pages/" + c.file + "." + language + ".html";
            ASSERT_TRUE(ReadWholeFile(path, page)) << path;
            EXPECT_NE(page.find(text), std::string::npos) << path;
            EXPECT_NE(page.find(std::string("window.morva.send('command=close');return false;\">") + close + "</a>"),
                      std::string::npos)
                << path;
            EXPECT_NE(page.find("<body bgcolor=\"#f7f4ec\" text=\"#1f2937\">"), std::string::npos) << path;
        }
    }

    // A description that would write outside the pages' folder, or that the road could not serve, is refused.
    for (const char* bad : {R"({"path": "../page/terms", "title": ["a", "b"], "blocks": []})",
                            R"({"path": "page/a/b", "title": ["a", "b"], "blocks": []})",
                            R"({"path": "page/terms", "title": ["a", "b"], "blocks": [["script", "x", "y"]]})",
                            R"({"path": "news/index", "title": ["a", "b"], "notices": [{"id": -1, "date": "d",
                                "title": ["a", "b"], "blocks": []}]})"}) {
        const std::string folder = TempFolder("web-pages");
        std::filesystem::create_directories(folder + "/descriptions/pages");
        std::ofstream(folder + "/descriptions/pages/bad.json") << bad;
        std::string error;
        EXPECT_FALSE(WriteWebPages(folder + "/descriptions", folder + "/server", error)) << bad;
        EXPECT_NE(error.find("pages/bad.json"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(folder + "/page")) << bad;
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
