// The sample server's characters, teams and league as the client asks for them: the owned list and book,
// links and limit breaks kept across requests, soul-piece boards, validated team edits, and a league battle
// prepared, played and finished that moves the player's points; malformed or foreign input refused.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/sample-data/masterdb/MasterTables.h"
#include "tools/sample-server/PlayerStore.h"
#include "tools/sample-server/SampleGrowth.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/ServerContext.h"
#include "tools/sample-server/handlers/Handlers.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

class TeamServer : public ::testing::Test, protected SignedInServer {
  protected:
    void SetUp() override {
        ASSERT_TRUE(StartSignedIn("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", MorvaSampleServer::AccountKind::Ready));
    }
    static std::vector<int> Ids(const rapidjson::Value& list) {
        std::vector<int> ids;
        for (const auto& entry : list.GetArray()) ids.push_back(entry["id"].GetInt());
        return ids;
    }
    static std::string Refused(const rapidjson::Document& answer) {
        return answer.IsString() ? answer.GetString() : "answered";
    }
};

TEST_F(TeamServer, LimitBreaksAndLinksChangeTheOwnedCharactersForGood) {
    const rapidjson::Document list = Send("character/get_all");
    ASSERT_TRUE(list.IsObject());
    EXPECT_EQ(Ids(list["characters"]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Two copies of one identity (characters 1 and 7 are both row 101); the two linked characters carry an unlocked
    // soul skill each, and so do Yuki (6) and Toma (9), whom a link tab can take; the others none.
    EXPECT_EQ(list["characters"][0]["m_character_id"].GetInt(), list["characters"][6]["m_character_id"].GetInt());
    std::string skills;
    for (const auto& c : list["characters"].GetArray())
        for (const auto& skill : c["unlocked_soul_skills"].GetArray())
            skills += std::to_string(c["id"].GetInt()) + ":" + skill["type"].GetString() + "=" +
                      std::to_string(skill["value"].GetInt()) + " ";
    EXPECT_EQ(skills, "6:def=40 9:sp=20 11:atk=30 12:hp=120 ");
    const rapidjson::Document book = Send("character_book/get_all_to_update");
    ASSERT_TRUE(book.IsObject());
    // One entry a master row: characters 1 and 7 are both row 101.
    EXPECT_EQ(book["player_character_book"].Size(), 11u);
    EXPECT_EQ(book["player_character_book"][0]["m_character_id"].GetInt(), 101);

    // Team members (1-5) and the base itself are no material; the others are.
    for (const char* refused :
         {"&base_character_id=7&material_character_ids=1", "&base_character_id=7&material_character_ids=7",
          "&base_character_id=7&material_character_ids=8,8", "&base_character_id=7&material_character_ids=",
          "&base_character_id=99&material_character_ids=8", "&base_character_id=7&material_character_ids=8;9"}) {
        EXPECT_EQ(Refused(Send("limit_break/execute", refused)), "1002") << refused;
    }
    const rapidjson::Document broken = Send("limit_break/execute", "&base_character_id=7&material_character_ids=8,9");
    ASSERT_TRUE(broken.IsObject());
    EXPECT_EQ(broken["base_character"]["id"].GetInt(), 7);
    EXPECT_EQ(broken["base_character"]["limit_break_level"].GetInt(), 2);
    EXPECT_EQ(broken["material_character_ids"].Size(), 2u);
    EXPECT_TRUE(broken["player"].IsObject());
    EXPECT_EQ(Ids(Send("character/get_all")["characters"]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 10, 11, 12}));

    // The ready account starts with Sho (11) and Ema (12) linked into Haru (2): two used slots and one open.
    const rapidjson::Document start = Send("character/get_all");
    const auto& haru = start["characters"][1];
    ASSERT_EQ(haru["id"].GetInt(), 2);
    ASSERT_EQ(haru["character_link"]["linked_character_info"].Size(), 2u);
    EXPECT_EQ(haru["character_link"]["linked_character_info"][0]["id"].GetInt(), 11);
    EXPECT_EQ(haru["link_slot_count"].GetInt(), 3);
    EXPECT_EQ(start["characters"][9]["linked_character_id"].GetInt(), 2);
    // Without links a character has its rarity's slots open from the start: two for Aoi (rarity 3) and Yuki (5),
    // one for Sora (4).
    for (const auto& [index, slots] : {std::pair{0, 2}, std::pair{4, 1}, std::pair{5, 2}})
        EXPECT_EQ(start["characters"][index]["link_slot_count"].GetInt(), slots) << index;

    // Linked elsewhere already: refused.
    EXPECT_EQ(Refused(Send("character_link/apply_link", "&linked_character_ids=10%2611&character_id=6")), "1002");
    const rapidjson::Document linked = Send("character_link/apply_link", "&linked_character_ids=10&character_id=6");
    ASSERT_TRUE(linked.IsObject());
    const auto& six = linked["characters"][5];
    ASSERT_EQ(six["id"].GetInt(), 6);
    EXPECT_EQ(six["character_link"]["linked_character_info"].Size(), 1u);
    // A link takes an open slot and opens none; more links than open slots are refused.
    EXPECT_EQ(six["link_slot_count"].GetInt(), 2);
    EXPECT_EQ(Refused(Send("character_link/apply_link", "&linked_character_ids=10%267%261&character_id=6")), "1002");
    EXPECT_EQ(linked["characters"][7]["linked_character_id"].GetInt(), 6);
    EXPECT_EQ(linked["teams"].Size(), 3u);
    // A linked character can be linked to no one else, nor used up.
    EXPECT_EQ(Refused(Send("character_link/apply_link", "&linked_character_ids=10&character_id=12")), "1002");
    EXPECT_EQ(Refused(Send("limit_break/execute", "&base_character_id=7&material_character_ids=11")), "1002");
    EXPECT_EQ(Refused(Send("character_link/apply_link", "&linked_character_ids=&character_id=99")), "1002");
    const rapidjson::Document unlinked = Send("character_link/apply_link", "&linked_character_ids=&character_id=6");
    ASSERT_TRUE(unlinked.IsObject());
    EXPECT_EQ(unlinked["characters"][5]["character_link"]["linked_character_info"].Size(), 0u);
}

TEST_F(TeamServer, TeamEditsAreCheckedAndKept) {
    const std::string good =
        R"({"teams":[{"id":"1","is_main":"0","team_name":null,"character_id_1":"4","character_id_2":"null","character_id_3":"null"},)"
        R"({"id":"2","is_main":"1","team_name":null,"character_id_1":"6","character_id_2":"7","character_id_3":"1"}]})";
    const char* const refused[] = {
        R"({"teams":[{"id":"1","is_main":"1","character_id_1":"99"}]})",                          // not owned
        R"({"teams":[{"id":"1","is_main":"1","character_id_1":"4","character_id_2":"4"}]})",      // twice
        R"({"teams":[{"id":"1","is_main":"1"},{"id":"2","is_main":"0","character_id_1":"4"}]})",  // main empty
        R"({"teams":[{"id":"1","is_main":"1","character_id_1":"4"},{"id":"2","is_main":"1","character_id_1":"5"}]})",
        R"({"teams":[{"id":"9","is_main":"1","character_id_1":"4"}]})",  // not theirs
        R"({"teams":[]})",
        R"([1,2])",
        R"({"teams":[{"id":"1","is_main":"1","character_id_1":{"x":1}}]})",
    };
    for (const char* json : refused) {
        std::string body = "&json=";
        for (char c : std::string(json)) {
            char escaped[4];
            std::snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned char>(c));
            body += escaped;
        }
        EXPECT_EQ(Refused(Send("team/update_teams", body)), "1002") << json;
    }
    std::string body = "&json=";
    for (char c : good) {
        char escaped[4];
        std::snprintf(escaped, sizeof(escaped), "%%%02X", static_cast<unsigned char>(c));
        body += escaped;
    }
    const rapidjson::Document saved = Send("team/update_teams", body);
    ASSERT_TRUE(saved.IsObject());
    const rapidjson::Document teams = Send("team/get_all");
    ASSERT_TRUE(teams.IsObject());
    EXPECT_EQ(teams["max_team"].GetInt(), 5);
    const auto& list = teams["teams"];
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list[0]["is_main"].GetInt(), 0);
    EXPECT_EQ(Ids(list[0]["characters"]), std::vector<int>{4});
    EXPECT_EQ(list[1]["is_main"].GetInt(), 1);
    EXPECT_EQ(Ids(list[1]["characters"]), (std::vector<int>{6, 7, 1}));
    EXPECT_TRUE(teams["player"].IsObject());
}

TEST_F(TeamServer, SoulPieceBoardsKeepTheirLevelsAndSpecialPiecesAreBounded) {
    EXPECT_EQ(
        Send("soul_piece/index", "&player_character_id=3")["player_soul_piece_chara"]["player_soul_piece_node"].Size(),
        0u);
    const rapidjson::Document update =
        Send("soul_piece/update", "&player_character_id=3&node_id=2&unlock_consume_type=GOLD&level=1%2C2");
    ASSERT_TRUE(update.IsObject());
    EXPECT_EQ(update["update_character_id"].GetInt(), 3);
    EXPECT_EQ(update["player_soul_piece_chara"]["player_soul_piece_node"].Size(), 2u);
    const rapidjson::Document board = Send("soul_piece/index", "&player_character_id=3");
    EXPECT_EQ(board["player_soul_piece_chara"]["m_soul_piece_pattern_id"].GetInt(), 1);
    EXPECT_EQ(board["player_soul_piece_chara"]["player_soul_piece_node"][1]["level"].GetInt(), 2);
    for (const char* body : {"&player_character_id=3&node_id=2&unlock_consume_type=GEMS&level=1",
                             "&player_character_id=3&node_id=21&unlock_consume_type=COIN&level=1",
                             "&player_character_id=3&node_id=2&unlock_consume_type=COIN&level=0",
                             "&player_character_id=99&node_id=2&unlock_consume_type=COIN&level=1"}) {
        EXPECT_EQ(Refused(Send("soul_piece/update", body)), "1002") << body;
    }
    const rapidjson::Document special =
        Send("soul_piece/use_special_soul_piece", "&player_character_id=3&m_item_ids=101&quantities=4");
    ASSERT_TRUE(special.IsObject());
    EXPECT_EQ(special["special_soul_piece_items"][0]["amount"].GetInt(), 6);
    // The pieces are gone: six are left to feed.
    EXPECT_EQ(Refused(Send("soul_piece/use_special_soul_piece", "&player_character_id=3&m_item_ids=101&quantities=7")),
              "1002");
    for (const char* body : {"&player_character_id=3&m_item_ids=101&quantities=11",
                             "&player_character_id=3&m_item_ids=101%2C1&quantities=1",
                             "&player_character_id=3&m_item_ids=555&quantities=1"}) {
        EXPECT_EQ(Refused(Send("soul_piece/use_special_soul_piece", body)), "1002") << body;
    }
}

TEST_F(TeamServer, ABoardLevelBoughtWithCoinsTakesItsPiecesAndCoinsAndWithGoldItsPrice) {
    // Node 1 level 1 takes 2 small hp pieces (101, 10 held) and 1000 of the 1500 coins.
    EXPECT_EQ(Refused(Send("soul_piece/update", "&player_character_id=3&node_id=1&unlock_consume_type=COIN&level=2")),
              "1002");  // not the next level
    const rapidjson::Document bought =
        Send("soul_piece/update", "&player_character_id=3&node_id=1&unlock_consume_type=COIN&level=1");
    ASSERT_TRUE(bought.IsObject());
    ASSERT_EQ(bought["soul_piece_item"].Size(), 1u);
    EXPECT_EQ(bought["soul_piece_item"][0]["m_item_id"].GetInt(), 101);
    EXPECT_EQ(bought["soul_piece_item"][0]["amount"].GetInt(), 8);
    EXPECT_EQ(bought["player"]["coin"].GetInt(), 500);
    // Level 2 takes 1500 coins, more than are left; with gold it costs ceil((3 x 100 + 1500) / 1000) = 2.
    EXPECT_EQ(Refused(Send("soul_piece/update", "&player_character_id=3&node_id=1&unlock_consume_type=COIN&level=2")),
              "5103");
    const int gold = bought["player"]["gold"].GetInt();
    const rapidjson::Document withGold =
        Send("soul_piece/update", "&player_character_id=3&node_id=1&unlock_consume_type=GOLD&level=2");
    ASSERT_TRUE(withGold.IsObject());
    EXPECT_EQ(withGold["player"]["gold"].GetInt(), gold - 2);
    EXPECT_EQ(withGold["soul_piece_item"].Size(), 0u);
    EXPECT_EQ(withGold["player"]["coin"].GetInt(), 500);
}

TEST_F(TeamServer, ExpOrbsFedRaiseTheCharacterThroughTheLevelTable) {
    auto field = [](const rapidjson::Value& characters, int id, const char* key) {
        for (const auto& c : characters.GetArray())
            if (c["id"].GetInt() == id) return c[key].GetInt();
        return -1;
    };
    // Character 3 starts at level 13 (6200 in the sample's table). Two middle exp orbs (117, 1000 each): 8200,
    // level 14 (7600).
    EXPECT_EQ(field(Send("item/list")["characters"], 3, "exp"), 6200);
    const rapidjson::Document fed =
        Send("soul_piece/use_special_soul_piece", "&player_character_id=3&m_item_ids=117&quantities=2");
    ASSERT_TRUE(fed.IsObject());
    EXPECT_EQ(field(fed["characters"], 3, "level"), 14);
    EXPECT_EQ(field(fed["characters"], 3, "exp"), 8200);
    EXPECT_EQ(fed["be_max_level_in_spec_character_ids"].Size(), 0u);
    // Experience short of the next level is kept: six small ones (116, 100 each) make 8800, still level 14.
    const rapidjson::Document small =
        Send("soul_piece/use_special_soul_piece", "&player_character_id=3&m_item_ids=116&quantities=6");
    ASSERT_TRUE(small.IsObject());
    EXPECT_EQ(field(small["characters"], 3, "level"), 14);
    EXPECT_EQ(field(Send("item/list")["characters"], 3, "exp"), 8800);
    // The large one (118, 10000): 18800, past levels 15-19 (17600).
    const rapidjson::Document large =
        Send("soul_piece/use_special_soul_piece", "&player_character_id=3&m_item_ids=118&quantities=1");
    ASSERT_TRUE(large.IsObject());
    EXPECT_EQ(field(large["characters"], 3, "level"), 19);
    EXPECT_EQ(large["be_max_level_in_spec_character_ids"].Size(), 0u);
    EXPECT_EQ(field(Send("item/list")["characters"], 3, "level"), 19);
    // The popup names all three sizes with the counts chosen: a size at 0 is not used, nothing chosen is refused.
    const rapidjson::Document three = Send("soul_piece/use_special_soul_piece",
                                           "&player_character_id=3&m_item_ids=116%2C117%2C118&quantities=0%2C1%2C0");
    ASSERT_TRUE(three.IsObject());
    ASSERT_EQ(three["special_soul_piece_items"].Size(), 1u);
    EXPECT_EQ(three["special_soul_piece_items"][0]["m_item_id"].GetInt(), 117);
    for (const char* body : {"&player_character_id=3&m_item_ids=116%2C117%2C118&quantities=0%2C0%2C0",
                             "&player_character_id=3&m_item_ids=116%2C117%2C118&quantities=1%2C-1%2C0"}) {
        EXPECT_EQ(Refused(Send("soul_piece/use_special_soul_piece", body)), "1002") << body;
    }
}

TEST_F(TeamServer, ABoughtNodeRaisesItsStatusTheLevelLimitAndTheLinkSlots) {
    auto character = [](const rapidjson::Value& characters, int id) -> const rapidjson::Value& {
        for (const auto& c : characters.GetArray())
            if (c["id"].GetInt() == id) return c;
        return characters[0];
    };
    const rapidjson::Document before = Send("item/list");
    const int hp = character(before["characters"], 3)["hp"].GetInt();
    const int atk = character(before["characters"], 3)["atk"].GetInt();
    // Node 1 level 1 is hp +10: the answer's character has it, the other statuses stay.
    const rapidjson::Document bought =
        Send("soul_piece/update", "&player_character_id=3&node_id=1&unlock_consume_type=COIN&level=1");
    ASSERT_TRUE(bought.IsObject());
    EXPECT_EQ(character(bought["characters"], 3)["hp"].GetInt(), hp + 10);
    EXPECT_EQ(character(bought["characters"], 3)["atk"].GetInt(), atk);
    EXPECT_EQ(character(Send("item/list")["characters"], 3)["hp"].GetInt(), hp + 10);
    EXPECT_EQ(bought["player_soul_piece_chara"]["limit_level"].GetInt(), 60);
    // The unlocked level is its master row: the master's id (node 1 level 1 is row 1), type and parameter.
    const rapidjson::Value& unlocked = bought["player_soul_piece_chara"]["player_soul_piece_node"];
    ASSERT_EQ(unlocked.Size(), 1u);
    EXPECT_EQ(unlocked[0]["id"].GetInt(), 1);
    EXPECT_EQ(std::string(unlocked[0]["type"].GetString()), "hp");
    EXPECT_EQ(unlocked[0]["parameter"].GetInt(), 10);
    // What the bonus adds up: levels 1-2 of hp (10, 10), the level-limit node's 5, 5 and 10, a link slot.
    const MorvaSampleServer::SoulTreeBonus bonus = MorvaSampleServer::SoulTreeBonusOf({{1, 2}, {6, 3}, {8, 1}});
    EXPECT_EQ(bonus.stats[0], 20);
    EXPECT_EQ(bonus.stats[2], 0);
    EXPECT_EQ(bonus.maxLevel, 20);
    EXPECT_EQ(bonus.linkSlots, 1);
}

// The server answers by its own copy of the sample's soul tree, level table and open link slots: they match the
// master rows.
TEST(TeamServerGrowth, TheSoulTreeTheLevelTableAndTheOpenLinkSlotsAreTheSampleMastersRows) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    size_t levels = 0, pieces = 0, rarities = 0;
    for (const SampleData::MasterTable& table : tables) {
        auto column = [&table](const char* name) {
            size_t i = 0;
            while (i < table.columns.size() && table.columns[i].name != name) ++i;
            return i;
        };
        auto number = [](const std::optional<std::string>& cell) { return cell ? std::stoi(*cell) : 0; };
        if (table.name == "m_character_level_table") {
            for (const auto& row : table.rows) {
                const int level = number(row[column("level")]);
                EXPECT_EQ(MorvaSampleServer::LevelTotalExp(level), number(row[column("total_exp")])) << level;
                ++levels;
            }
        }
        if (table.name == "m_character_link_slot") {
            for (const auto& row : table.rows) {
                const int rarity = number(row[column("rarity")]);
                EXPECT_EQ(MorvaSampleServer::LinkSlotsOpenAtStart(rarity),
                          number(row[column("init_unlock_slot_quantity")]))
                    << rarity;
                ++rarities;
            }
        }
        if (table.name != "m_soul_piece") continue;
        for (const auto& row : table.rows) {
            if (number(row[column("pattern_id")]) != MorvaSampleServer::kSoulTreePattern) continue;
            const int node = number(row[column("node_id")]), level = number(row[column("level")]);
            const MorvaSampleServer::SoulTreeLevel* mine = MorvaSampleServer::FindSoulTreeLevel(node, level);
            ASSERT_NE(mine, nullptr) << node << "/" << level;
            EXPECT_EQ(mine->type, row[column("type")].value_or("")) << node << "/" << level;
            EXPECT_EQ(mine->parameter, number(row[column("parameter")])) << node << "/" << level;
            EXPECT_EQ(mine->pieceType, row[column("consume_piece_type")].value_or("")) << node << "/" << level;
            EXPECT_EQ(mine->small, number(row[column("small_piece")])) << node << "/" << level;
            EXPECT_EQ(mine->middle, number(row[column("middle_piece")])) << node << "/" << level;
            EXPECT_EQ(mine->large, number(row[column("large_piece")])) << node << "/" << level;
            EXPECT_EQ(mine->coin, number(row[column("consume_coin")])) << node << "/" << level;
            EXPECT_EQ(MorvaSampleServer::SoulTreeRowId(node, level), number(row[column("id")])) << node << "/" << level;
            EXPECT_EQ(MorvaSampleServer::SoulTreeLinkSkill(*mine), number(row[column("is_link_skill")]) == 1)
                << node << "/" << level;
            ++pieces;
        }
    }
    EXPECT_EQ(levels, 100u);
    EXPECT_EQ(rarities, 5u);
    EXPECT_EQ(pieces, MorvaSampleServer::SoulTreeLevels().size());
    // Past the table's top the level stops at the maximum asked.
    EXPECT_EQ(MorvaSampleServer::LevelForExp(1000000000, 60), 60);
    EXPECT_EQ(MorvaSampleServer::LevelForExp(0, 60), 1);
    EXPECT_EQ(MorvaSampleServer::LevelForExp(4000, 60), 11);
}

// Each round offers three NPC players, one of whom pays 1.5 times the points, and one of the sample's other players
// (a real player: a plain name, no bonus), whom the player can fight and who is named as such in the answers.
TEST_F(TeamServer, TheRivalsAreThreeNpcPlayersAndOneOtherPlayer) {
    const rapidjson::Document prepare = Send("team_battle/prepare_battle");
    ASSERT_TRUE(prepare.IsObject());
    ASSERT_EQ(prepare["enemy"].Size(), 4u);
    int npcs = 0, bonus = 0;
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        const auto& npc = prepare["enemy"][i];
        npcs += npc["is_npc"].GetInt();
        bonus += npc["point_rate"].GetDouble() == 1.5 ? 1 : 0;
        EXPECT_EQ(std::string(npc["name"].GetString()).rfind("npc_name_", 0), 0u) << i;
    }
    EXPECT_EQ(npcs, 3);
    EXPECT_EQ(bonus, 1);
    const auto& other = prepare["enemy"][3];
    EXPECT_EQ(other["is_npc"].GetInt(), 0);
    EXPECT_EQ(other["player_id"].GetInt(), 900001);
    EXPECT_EQ(std::string(other["name"].GetString()), "Mira");
    EXPECT_EQ(other["point_rate"].GetDouble(), 1.0);
    EXPECT_EQ(std::string(other["comment"].GetString()), "チャットで声をかけてね！");
    // Her status screen has her details.
    const rapidjson::Document detail = Send("friend_list/detail", "&friend_id=900001");
    ASSERT_TRUE(detail.IsObject());
    EXPECT_EQ(std::string(detail["friend"]["name"].GetString()), "Mira");

    const std::string order = "&order=%7B%221%22%3A%222%2C2%2C2%22%7D";
    const rapidjson::Document play =
        Send("team_battle/play", "&team_id=1" + order + "&enemy_player_id=900001&additional_battle=0");
    ASSERT_TRUE(play.IsObject());
    for (const char* slot : {"1", "2", "3"}) {
        const int fighter = play["enemy_team"][slot]["m_character_id"].GetInt();
        EXPECT_TRUE(fighter >= 101 && fighter <= 112) << slot << ": " << fighter;
    }
    EXPECT_EQ(play["enemy"][0]["is_npc"].GetInt(), 0);
    EXPECT_EQ(std::string(play["enemy"][0]["friend_status"].GetString()), "friend");
    const rapidjson::Document won =
        Send("team_battle/finish", "&battle_id=" + std::to_string(play["battle_id"].GetInt()) +
                                       "&result_json=%7B%22player_hp%22%3A%2250.0%22%2C%22enemy_hp%22%3A%220.0%22%7D");
    ASSERT_TRUE(won.IsObject());
    EXPECT_EQ(won["enemy"][0]["player_id"].GetInt(), 900001);
    // The next round offers the next other player.
    const rapidjson::Document next = Send("team_battle/prepare_battle");
    ASSERT_TRUE(next.IsObject());
    EXPECT_EQ(std::string(next["enemy"][3]["name"].GetString()), "Taro");
    EXPECT_EQ(Refused(Send("team_battle/play", "&team_id=1" + order + "&enemy_player_id=900009&additional_battle=0")),
              "1002");
}

// Three free battles an in-game day (UTC+9), counted by the plays; a rematching uses none; past them a battle costs
// five gold, refused when the player has less.
TEST_F(TeamServer, TheLeagueGivesThreeFreeBattlesAnInGameDayThenBattlesForGold) {
    const std::string order = "&order=%7B%221%22%3A%222%2C2%2C2%22%7D";
    auto play = [&](bool gold) {
        const rapidjson::Document offered = Send("team_battle/prepare_battle");
        const std::string rival = std::to_string(offered["enemy"][0]["player_id"].GetInt());
        return Send("team_battle/play",
                    "&team_id=1" + order + "&enemy_player_id=" + rival + "&additional_battle=" + (gold ? "1" : "0"));
    };
    const std::string lost = "&result_json=%7B%22player_hp%22%3A%220.0%22%2C%22enemy_hp%22%3A%2240.0%22%7D";
    ASSERT_TRUE(Send("team_battle/rematching").IsObject());
    for (int left : {3, 2, 1}) {
        EXPECT_EQ(Send("team_battle/prepare_battle")["free_battle_count"].GetInt(), left);
        const rapidjson::Document battle = play(false);
        ASSERT_TRUE(battle.IsObject()) << left;
        ASSERT_TRUE(
            Send("team_battle/finish", "&battle_id=" + std::to_string(battle["battle_id"].GetInt()) + lost).IsObject());
    }
    EXPECT_EQ(Send("team_battle/index")["free_battle_count"].GetInt(), 0);
    EXPECT_EQ(Refused(play(false)), "1002");
    const int gold = Send("team_battle/rematching")["player"]["gold"].GetInt();
    const rapidjson::Document paid = play(true);
    ASSERT_TRUE(paid.IsObject());
    EXPECT_EQ(paid["player"]["gold"].GetInt(), gold - 5);

    // The day turns at midnight in the game's zone: 15:00 UTC.
    MorvaSampleServer::LeagueStanding standing;
    const int64_t lastSecond = 1700060399;  // 2023-11-15 23:59:59 UTC+9
    standing.freeDay = MorvaSampleServer::InGameDay(lastSecond);
    standing.freeUsed = 3;
    EXPECT_EQ(MorvaSampleServer::InGameDay(lastSecond + 1), standing.freeDay + 1);
    EXPECT_EQ(MorvaSampleServer::FreeLeagueBattlesLeft(standing, lastSecond), 0);
    EXPECT_EQ(MorvaSampleServer::FreeLeagueBattlesLeft(standing, lastSecond + 1), 3);
    standing.freeUsed = 1;
    EXPECT_EQ(MorvaSampleServer::FreeLeagueBattlesLeft(standing, lastSecond - 86399), 2);
}

// A play's server starts its clock at noon of the day it is run (--start-time noon), so a play begun a second
// before midnight still has twelve hours before its day turns; the clock runs on from there.
TEST(ServerClock, APlayStartsAtNoonOfItsDayAndRunsOn) {
    const int64_t lastSecond = 1700060399;  // 2023-11-15 23:59:59 UTC+9
    const int64_t noon = 1700017200;        // 2023-11-15 12:00:00 UTC+9
    const struct {
        int64_t moment;
        int64_t noon;
    } cases[] = {
        {lastSecond, noon},
        {lastSecond - 86399, noon},      // the day's first second
        {lastSecond + 1, noon + 86400},  // the next day's first second
        {noon, noon},
        {0, 10800},                // 1970-01-01 09:00 UTC+9
        {-32401, -86400 + 10800},  // 1969-12-31 23:59:59 UTC+9
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MorvaSampleServer::InGameNoon(c.moment), c.noon) << c.moment;
        EXPECT_EQ(MorvaSampleServer::InGameDay(MorvaSampleServer::InGameNoon(c.moment)),
                  MorvaSampleServer::InGameDay(c.moment))
            << c.moment;
    }

    MorvaSampleServer::ServerClock clock;
    clock.StartAt(MorvaSampleServer::InGameNoon(lastSecond));
    const int64_t first = clock.Now();
    EXPECT_GE(first, noon);
    EXPECT_LE(first, noon + 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_GT(clock.Now(), first);
    EXPECT_EQ(MorvaSampleServer::InGameDay(clock.Now()), MorvaSampleServer::InGameDay(lastSecond));
    // A fixed moment still wins over a start.
    clock.Fix(lastSecond);
    EXPECT_EQ(clock.Now(), lastSecond);
}

TEST_F(TeamServer, ALeagueBattleMovesThePointsAndTheRankings) {
    const rapidjson::Document index = Send("team_battle/index");
    ASSERT_TRUE(index.IsObject());
    EXPECT_EQ(index["point"].GetInt(), 0);
    EXPECT_EQ(index["league_id"].GetInt(), 1);
    EXPECT_EQ(index["ranking_present"]["presents"].Size(), 1u);
    // The first visit still has last week's result to show (a rise, 0); later ones have seen it (a stay, 1).
    EXPECT_EQ(index["is_rank_up_view"].GetInt(), 0);
    EXPECT_EQ(index["rank_updown"].GetInt(), 0);
    const rapidjson::Document revisit = Send("team_battle/index");
    ASSERT_TRUE(revisit.IsObject());
    EXPECT_EQ(revisit["is_rank_up_view"].GetInt(), 1);
    EXPECT_EQ(revisit["rank_updown"].GetInt(), 1);
    const rapidjson::Document prepare = Send("team_battle/prepare_battle");
    ASSERT_TRUE(prepare.IsObject());
    EXPECT_EQ(Ids(prepare["team"]), (std::vector<int>{1, 2}));
    ASSERT_EQ(prepare["enemy"].Size(), 4u);
    const int enemy = prepare["enemy"][0]["player_id"].GetInt();
    const std::string order = "&order=%7B%221%22%3A%222%2C2%2C2%22%2C%222%22%3A%221%2C1%2C1%22%7D";
    const std::string enemyField = "&enemy_player_id=" + std::to_string(enemy);
    for (const std::string& body :
         {"&team_id=3" + order + enemyField + "&additional_battle=0",  // no members
          "&team_id=1" + order + "&enemy_player_id=5&additional_battle=0",
          "&team_id=1&order=%7B%221%22%3A%222%2C3%22%7D" + enemyField + "&additional_battle=0",
          "&team_id=1&order=%7B%229%22%3A%222%22%7D" + enemyField + "&additional_battle=0",
          "&team_id=1" + order + enemyField + "&additional_battle=2"}) {
        EXPECT_EQ(Refused(Send("team_battle/play", body)), "1002") << body;
    }
    EXPECT_EQ(Refused(Send("team_battle/finish",
                           "&battle_id=1&result_json=%7B%22player_hp%22%3A%2250.0%22%2C%22enemy_hp%22%3A%220.0%22%7D")),
              "1002");  // no battle in progress
    const rapidjson::Document play =
        Send("team_battle/play", "&team_id=1" + order + enemyField + "&additional_battle=1&buff_items=3%2C8");
    ASSERT_TRUE(play.IsObject());
    EXPECT_EQ(play["player_team"]["team_id"].GetInt(), 1);
    EXPECT_EQ(play["player_team"]["order"]["1"].GetInt(), 2);
    EXPECT_TRUE(play["player_team"].HasMember("3"));
    // The battle plays ten times a fighter's HP under a cap of 9999 (a fighter above it could not be hurt).
    for (const char* side : {"player_team", "enemy_team"}) {
        for (const char* slot : {"1", "2", "3"}) {
            if (!play[side].HasMember(slot)) continue;
            const int hp = play[side][slot]["hp"].GetInt();
            EXPECT_TRUE(hp > 0 && hp * 10 <= 9999) << side << " " << slot << ": " << hp;
        }
    }
    EXPECT_EQ(play["enemy"][0]["player_id"].GetInt(), enemy);
    // The rival fights as strong as the power the preparation showed for it, whatever its level: a rival shown
    // weaker than the player's team fields weaker fighters.
    const int rivalPower = play["enemy_team"]["combat_power"].GetInt();
    EXPECT_LT(rivalPower, play["player_team"]["combat_power"].GetInt());
    for (const char* slot : {"1", "2", "3"}) {
        EXPECT_EQ(play["enemy_team"][slot]["atk"].GetInt(), 320 + rivalPower / 40) << slot;
        EXPECT_LT(play["enemy_team"][slot]["atk"].GetInt(), play["player_team"]["1"]["atk"].GetInt()) << slot;
    }
    const int battle = play["battle_id"].GetInt();
    const std::string id = "&battle_id=" + std::to_string(battle);
    EXPECT_EQ(Refused(Send("team_battle/finish", id + "&result_json=%7B%22player_hp%22%3A%22-1%22%7D")), "1002");
    const rapidjson::Document won =
        Send("team_battle/finish", id + "&result_json=%7B%22player_hp%22%3A%2250.0%22%2C%22enemy_hp%22%3A%220.0%22%2C%"
                                        "22battle_detail%22%3A%22hogehoge%22%7D");
    ASSERT_TRUE(won.IsObject());
    EXPECT_EQ(won["battle_result"].GetInt(), 1);
    EXPECT_EQ(won["before_point"].GetInt(), 0);
    EXPECT_EQ(won["now_point"].GetInt(), 15);
    EXPECT_EQ(won["advice_comment"].GetInt(), 0);
    // The battle is over: a second finish is refused.
    EXPECT_EQ(Refused(Send("team_battle/finish",
                           id + "&result_json=%7B%22player_hp%22%3A%2250.0%22%2C%22enemy_hp%22%3A%220.0%22%7D")),
              "1002");
    EXPECT_EQ(Send("team_battle/index")["point"].GetInt(), 15);
    // The status page's league row is the standing's: its league, the victory and the points.
    const rapidjson::Document profile = Send("player/profile");
    ASSERT_TRUE(profile.IsObject());
    EXPECT_EQ(profile["team_battle"]["league_id"].GetInt(), 1) << "league 0 names no league";
    EXPECT_EQ(profile["team_battle"]["total_victories_count"].GetInt(), 1);
    EXPECT_EQ(profile["team_battle"]["max_successive_victories_count"].GetInt(), 1);
    EXPECT_EQ(profile["team_battle"]["total_point"].GetInt(), 15);

    const rapidjson::Document weekly = Send("team_battle/weekly_ranking_page", "&is_self=1&league_id=4");
    ASSERT_TRUE(weekly.IsObject());
    EXPECT_EQ(weekly["ranking_league_id"].GetInt(), 4);
    EXPECT_EQ(weekly["ranking"].Size(), 10u);
    bool found = false;
    for (const auto& row : weekly["ranking"].GetArray()) {
        if (!row["is_npc"].GetBool()) found = row["point"].GetInt() == 15;
    }
    EXPECT_TRUE(found);
    const rapidjson::Document total = Send("team_battle/total_ranking_page", "&is_self=0");
    ASSERT_TRUE(total.IsObject());
    EXPECT_EQ(total["page"].GetInt(), 1);
    EXPECT_EQ(total["total_page"].GetInt(), 1);
    EXPECT_EQ(Refused(Send("team_battle/weekly_ranking_page", "&is_self=1&league_id=10")), "1002");
    // League 0, as the ranking screen's first page asks: the player's own league (15 points: league 1).
    const rapidjson::Document own = Send("team_battle/weekly_ranking_page", "&is_self=1&league_id=0");
    ASSERT_TRUE(own.IsObject());
    EXPECT_EQ(own["ranking_league_id"].GetInt(), 1);
    const rapidjson::Document rematch = Send("team_battle/rematching");
    ASSERT_TRUE(rematch.IsObject());
    EXPECT_EQ(rematch["enemy"].Size(), 4u);
    EXPECT_TRUE(rematch["player"].IsObject());
    // Even rates go to the player.
    const rapidjson::Document again =
        Send("team_battle/play", "&team_id=1" + order +
                                     "&enemy_player_id=" + std::to_string(rematch["enemy"][0]["player_id"].GetInt()) +
                                     "&additional_battle=1");
    ASSERT_TRUE(again.IsObject());
    const rapidjson::Document even =
        Send("team_battle/finish", "&battle_id=" + std::to_string(again["battle_id"].GetInt()) +
                                       "&result_json=%7B%22player_hp%22%3A%220.5%22%2C%22enemy_hp%22%3A%220.5%22%7D");
    ASSERT_TRUE(even.IsObject());
    EXPECT_EQ(even["battle_result"].GetInt(), 1);
    // Losses in a row: the second brings the lose advice, the first and the third do not; a win starts over.
    const std::string lost = "&result_json=%7B%22player_hp%22%3A%220.0%22%2C%22enemy_hp%22%3A%2240.0%22%7D";
    const std::string won2 = "&result_json=%7B%22player_hp%22%3A%2240.0%22%2C%22enemy_hp%22%3A%220.0%22%7D";
    const struct {
        const std::string& result;
        int advice;
    } rounds[] = {{lost, 0}, {lost, 1}, {lost, 0}, {won2, 0}, {lost, 0}, {lost, 1}};
    for (size_t i = 0; i < std::size(rounds); ++i) {
        const rapidjson::Document offered = Send("team_battle/rematching");
        ASSERT_TRUE(offered.IsObject()) << i;
        const rapidjson::Document round = Send(
            "team_battle/play", "&team_id=1" + order + "&enemy_player_id=" +
                                    std::to_string(offered["enemy"][0]["player_id"].GetInt()) + "&additional_battle=1");
        ASSERT_TRUE(round.IsObject()) << i;
        const rapidjson::Document finished =
            Send("team_battle/finish", "&battle_id=" + std::to_string(round["battle_id"].GetInt()) + rounds[i].result);
        ASSERT_TRUE(finished.IsObject()) << i;
        EXPECT_EQ(finished["advice_comment"].GetInt(), rounds[i].advice) << "round " << i;
    }
}

TEST_F(TeamServer, ADrawnCharacterJoinsTheCollectionUntilALimitBreakUsesItUp) {
    // A first change stores the collection; a character drawn after it still joins the list.
    ASSERT_TRUE(Send("limit_break/execute", "&base_character_id=7&material_character_ids=8").IsObject());
    ASSERT_TRUE(Send("apple_feature_delivery/deliver",
                     "&receipt=" + ReceiptField(ReceiptSigner::Tests().Receipt("com.vantor.sample.gold_100", "t-1")))
                    .IsObject());
    const rapidjson::Document draw = Send("gacha/play", "&gacha_id=1");
    ASSERT_TRUE(draw.IsObject());
    const int drawn = draw["characters"][0]["id"].GetInt();
    std::vector<int> ids = Ids(Send("character/get_all")["characters"]);
    ASSERT_EQ(ids.back(), drawn);
    ASSERT_TRUE(
        Send("limit_break/execute", "&base_character_id=7&material_character_ids=" + std::to_string(drawn)).IsObject());
    ids = Ids(Send("character/get_all")["characters"]);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), drawn), 0);
    EXPECT_EQ(Send("character/get_all")["characters"][6]["limit_break_level"].GetInt(), 2);
}

TEST_F(TeamServer, MaterialsPastTheLastBreakBreakToTheMaximumAndAMaximumTakesNoMore) {
    // Two breaks left and three materials (the client's gauge goes past the last break): the limit is broken to its
    // maximum and all three are used up. The power-up road's later runs on one account were refused here, and the
    // game went back to its title.
    ASSERT_TRUE(Send("limit_break/execute", "&base_character_id=7&material_character_ids=8,9").IsObject());
    std::vector<std::string> materials{"10"};
    for (const char* receipt : {"t-1", "t-2"}) {
        ASSERT_TRUE(Send("apple_feature_delivery/deliver", "&receipt=" + ReceiptField(ReceiptSigner::Tests().Receipt(
                                                                             "com.vantor.sample.gold_100", receipt)))
                        .IsObject());
        const rapidjson::Document draw = Send("gacha/play", "&gacha_id=1");
        ASSERT_TRUE(draw.IsObject());
        materials.push_back(std::to_string(draw["characters"][0]["id"].GetInt()));
    }
    const std::string list = materials[0] + "," + materials[1] + "," + materials[2];
    const rapidjson::Document broken =
        Send("limit_break/execute", "&base_character_id=7&material_character_ids=" + list);
    ASSERT_TRUE(broken.IsObject()) << list;
    EXPECT_EQ(broken["base_character"]["limit_break_level"].GetInt(), 4);
    EXPECT_EQ(broken["material_character_ids"].Size(), 3u);
    const std::vector<int> ids = Ids(Send("character/get_all")["characters"]);
    for (const std::string& used : materials) EXPECT_EQ(std::count(ids.begin(), ids.end(), std::stoi(used)), 0) << used;
    // At its maximum nothing more breaks, and the material offered stays.
    ASSERT_TRUE(Send("apple_feature_delivery/deliver",
                     "&receipt=" + ReceiptField(ReceiptSigner::Tests().Receipt("com.vantor.sample.gold_100", "t-3")))
                    .IsObject());
    const int spare = Send("gacha/play", "&gacha_id=1")["characters"][0]["id"].GetInt();
    EXPECT_EQ(
        Refused(Send("limit_break/execute", "&base_character_id=7&material_character_ids=" + std::to_string(spare))),
        "1002");
    const std::vector<int> after = Ids(Send("character/get_all")["characters"]);
    EXPECT_EQ(std::count(after.begin(), after.end(), spare), 1);
}

}  // namespace
