// The sample's data read as a player reads it: figures that follow a character's rarity, pictures in the colour
// their names say, every product and mission with a text of its own.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/SoundBank.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"

namespace sampleconsistency {
namespace {

using SampleData::MasterTable;
using Row = std::vector<std::optional<std::string>>;

class SampleTables {
  public:
    SampleTables() {
        std::string error;
        EXPECT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables_, error)) << error;
    }
    const MasterTable& Table(const std::string& name) const {
        for (const MasterTable& table : tables_)
            if (table.name == name) return table;
        ADD_FAILURE() << "no table " << name;
        static const MasterTable none;
        return none;
    }
    static std::string Cell(const MasterTable& table, const Row& row, const std::string& column) {
        for (size_t c = 0; c < table.columns.size(); ++c)
            if (table.columns[c].name == column) return row[c].value_or("");
        ADD_FAILURE() << "no column " << column << " in " << table.name;
        return {};
    }
    // The dictionary's texts in one language ("content_ja", "content_en") by key.
    std::map<std::string, std::string> Texts(const std::string& language) const {
        std::map<std::string, std::string> texts;
        const MasterTable& dictionary = Table("m_dictionary");
        for (const Row& row : dictionary.rows)
            texts[Cell(dictionary, row, "dictkey")] = Cell(dictionary, row, language);
        return texts;
    }

  private:
    std::vector<MasterTable> tables_;
};

// A drawn character's figures grow with its rarity: every character of a higher rarity outweighs, in hit points,
// attack and defence together, every one of a lower rarity, at its first level and at both caps, and no two
// characters of different rarities show the same figures.
TEST(SampleConsistency, CharactersFiguresFollowTheirRarity) {
    const SampleTables sample;
    const MasterTable& characters = sample.Table("m_character");
    struct Figures {
        int rarity;
        std::string id;
        int initial, first, second;
        std::tuple<std::string, std::string, std::string> shown;
    };
    std::vector<Figures> drawn;
    for (const Row& row : characters.rows) {
        const std::string id = SampleTables::Cell(characters, row, "id");
        if (std::stoi(id) < 101 || std::stoi(id) > 999) continue;  // the team members and the gachas' characters
        auto sum = [&](const char* stage) {
            int total = 0;
            for (const char* stat : {"hp", "atk", "def"})
                total += std::stoi(SampleTables::Cell(characters, row, std::string(stage) + stat));
            return total;
        };
        drawn.push_back(
            {std::stoi(SampleTables::Cell(characters, row, "rarity")),
             id,
             sum("init_"),
             sum("first_max_"),
             sum("second_max_"),
             {SampleTables::Cell(characters, row, "init_hp"), SampleTables::Cell(characters, row, "init_atk"),
              SampleTables::Cell(characters, row, "init_def")}});
    }
    ASSERT_GE(drawn.size(), 15u);
    std::set<int> rarities;
    for (const Figures& a : drawn) {
        rarities.insert(a.rarity);
        for (const Figures& b : drawn) {
            if (a.rarity <= b.rarity) continue;
            EXPECT_GT(a.initial, b.initial) << a.id << " (rarity " << a.rarity << ") against " << b.id;
            EXPECT_GT(a.first, b.first) << a.id << " against " << b.id;
            EXPECT_GT(a.second, b.second) << a.id << " against " << b.id;
            EXPECT_NE(a.shown, b.shown) << a.id << " and " << b.id << " show the same figures";
        }
    }
    EXPECT_GE(rarities.size(), 3u);
}

// A hue in degrees (0 red, 120 green, 240 blue) of an RGB colour.
double Hue(double r, double g, double b) {
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high - low < 1e-6) return -1;
    double h = high == r ? (g - b) / (high - low) : high == g ? 2 + (b - r) / (high - low) : 4 + (r - g) / (high - low);
    h *= 60;
    return h < 0 ? h + 360 : h;
}

// The item box names a soul piece's row by its colour (the atk row "red", the crt row "orange", ...): each gem's
// picture is drawn in the colour its row's name says, at every size.
TEST(SampleConsistency, SoulGemsAreDrawnInTheColourTheirNamesSay) {
    const SampleTables sample;
    const std::map<std::string, std::string> japanese = sample.Texts("content_ja");
    // The item box's name keys by type, and the hues each colour word spans.
    const struct {
        const char* type;
        const char* key;
        const char* word;
        double from, to;
    } colours[] = {
        {"atk", "item_name_soulpiece_red", "赤", -15, 15},    {"hp", "item_name_soulpiece_green", "緑", 90, 150},
        {"def", "item_name_soulpiece_blue", "青", 195, 240},  {"crt", "item_name_soulpiece_orange", "橙", 20, 38},
        {"sp", "item_name_soulpiece_purple", "紫", 260, 300}, {"exp", "item_name_soulpiece_gold", "金", 40, 56}};
    std::ifstream in(std::filesystem::path(MORVA_GAME_DESCRIPTIONS_DIR) / "pictures" / "ThumbItem.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.c_str());
    ASSERT_FALSE(document.HasParseError());
    for (const auto& colour : colours) {
        const auto name = japanese.find(colour.key);
        ASSERT_NE(name, japanese.end()) << colour.key;
        EXPECT_NE(name->second.find(colour.word), std::string::npos) << colour.key << " reads " << name->second;
        int gems = 0;
        for (const auto& raw : document["raw"].GetArray()) {
            const std::string path = raw["path"].GetString();
            if (path.rfind(std::string("Items/soul_") + colour.type + "_", 0) != 0) continue;
            const auto& gem = raw["shapes"][0];  // the gem itself; the rest are its shine and its sign
            ASSERT_STREQ(gem["shape"].GetString(), "star") << path;
            const auto& fill = gem["fill"];
            double hue = Hue(fill[0].GetDouble(), fill[1].GetDouble(), fill[2].GetDouble());
            if (hue > 180 && colour.from < 0) hue -= 360;
            EXPECT_TRUE(hue >= colour.from && hue <= colour.to) << path << ": hue " << hue << " for " << name->second;
            ++gems;
        }
        EXPECT_EQ(gems, 3) << colour.type;
    }
}

// Every product a shop lists has its name in both languages (a key the dictionary lacks shows an empty row).
TEST(SampleConsistency, EveryProductIsNamedInBothLanguages) {
    const SampleTables sample;
    for (const char* language : {"content_ja", "content_en"}) {
        const std::map<std::string, std::string> texts = sample.Texts(language);
        for (const char* list : {"m_product", "m_apple_product", "m_google_product"}) {
            const MasterTable& products = sample.Table(list);
            ASSERT_FALSE(products.rows.empty()) << list;
            for (const Row& row : products.rows) {
                const std::string key = SampleTables::Cell(products, row, "name");
                const auto found = texts.find(key);
                EXPECT_TRUE(found != texts.end() && !found->second.empty()) << language << ": " << list << " " << key;
            }
        }
    }
}

// A limit break asks to confirm a rare material before it counts the coins: with costs past a new player's coins
// (the sample server's sign-ups hold 1,500) every limit break asked and then refused. One material at any base
// rarity, at the base's first limit-break level, is within them; the cost rises with the level.
TEST(SampleConsistency, AFirstLimitBreakIsWithinANewPlayersCoins) {
    const SampleTables sample;
    const MasterTable& costs = sample.Table("m_limit_break_necessary_coin");
    std::map<int, std::map<int, int>> byRarity;
    for (const Row& row : costs.rows)
        byRarity[std::stoi(SampleTables::Cell(costs, row, "base_character_rarity"))]
                [std::stoi(SampleTables::Cell(costs, row, "base_character_limit_break_level"))] =
                    std::stoi(SampleTables::Cell(costs, row, "necessary_coin"));
    ASSERT_EQ(byRarity.size(), 5u);
    for (const auto& [rarity, levels] : byRarity) {
        ASSERT_TRUE(levels.count(0)) << rarity;
        EXPECT_LE(levels.at(0), 1500) << "rarity " << rarity;
        int before = 0;
        for (const auto& [level, coins] : levels) {
            EXPECT_GT(coins, before) << "rarity " << rarity << " level " << level;
            before = coins;
        }
    }
}

// A stage's story plays before the battle's music starts (or after it ended, before the result's), and the gacha's
// reveal after the home music is muted: without music of their own a player heard 12 to 14 s of silence. Each
// story's first row starts a looping tune of the banks; the draw's music, posted by each character's first cut,
// starts again instead of playing twice at once.
TEST(SampleConsistency, TheStagesStoriesAndTheGachaRevealHaveTheirMusic) {
    const SampleTables sample;
    std::map<std::string, const soundengine::BankEvent*> events;  // by lower-case name
    std::vector<soundengine::SoundBankData> banks;
    banks.reserve(64);
    std::string error;
    for (const SampleData::Description& d : SampleDataTest::SampleDescriptions().sounds) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(SampleData::BuildSoundBank(d, bytes, error)) << error;
        banks.emplace_back();
        ASSERT_EQ(soundengine::ReadSoundBank(bytes.data(), bytes.size(), &banks.back(), &error),
                  soundengine::BankReadStatus::Ok);
    }
    auto lower = [](std::string text) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (const soundengine::SoundBankData& bank : banks)
        for (const soundengine::BankEvent& event : bank.events) events[lower(event.name)] = &event;
    auto music = [&](const std::string& name) {
        const auto found = events.find(lower(name));
        if (found == events.end()) return false;
        for (const soundengine::BankAction& action : found->second->actions)
            if (action.kind == soundengine::ActionKind::Play && action.looping &&
                action.volumeParameter == "VOL_BGM_MASTER")
                return true;
        return false;
    };

    const MasterTable& stages = sample.Table("m_quest_stage");
    std::set<std::string> stories;
    for (const Row& row : stages.rows)
        for (const char* column : {"m_character_theater_id_before_action", "m_character_theater_id_before_boss1",
                                   "m_character_theater_id_before_boss2", "m_character_theater_id_result"}) {
            const std::string id = SampleTables::Cell(stages, row, column);
            if (!id.empty() && id != "0") stories.insert(id);
        }
    ASSERT_GE(stories.size(), 4u);
    const MasterTable& theaters = sample.Table("m_character_theater");
    for (const std::string& story : stories) {
        const Row* first = nullptr;
        for (const Row& row : theaters.rows)
            if (SampleTables::Cell(theaters, row, "theater_id") == story &&
                (first == nullptr || std::stoll(SampleTables::Cell(theaters, row, "id")) <
                                         std::stoll(SampleTables::Cell(theaters, *first, "id"))))
                first = &row;
        ASSERT_NE(first, nullptr) << "story " << story;
        const std::string bgm = SampleTables::Cell(theaters, *first, "bgm_event_name");
        EXPECT_TRUE(music(bgm)) << "story " << story << " starts no music (\"" << bgm << "\")";
        EXPECT_NE(SampleTables::Cell(theaters, *first, "bgm_start_timing"), "0") << "story " << story;
    }

    ASSERT_TRUE(music("Play_BGM03_GACHA"));
    const soundengine::BankEvent& draw = *events.at(lower("Play_BGM03_GACHA"));
    ASSERT_FALSE(draw.actions.empty());
    EXPECT_EQ(draw.actions.front().kind, soundengine::ActionKind::Stop);
    EXPECT_EQ(lower(draw.actions.front().target), lower("Play_BGM03_GACHA"));
}

}  // namespace
}  // namespace sampleconsistency
