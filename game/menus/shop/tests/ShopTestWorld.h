#pragma once
// The shop suites' master data: the sample's schema with the suite's own gachas, banners, characters and
// texts (each case passes what it needs), over the request suites' world with its loopback game server.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/receive-confirm/tests/RewardsTestWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/List.h"

namespace shoptest {

using rewardstest::Values;

// A gacha row: id, type, layout category, price, second draw count ("" for none), ticket id ("" for none), end.
inline Values Gacha(int id, const char* type, const char* category, int price, const char* drawCount2 = "",
                    const char* ticket = "", const char* end = "2099-12-31 23:59:59", const char* news = "") {
    Values row = {{"id", std::to_string(id)},
                  {"name", "gacha_name_" + std::to_string(id)},
                  {"description", "gacha_description_" + std::to_string(id)},
                  {"gacha_type", type},
                  {"payment_method", "gold"},
                  {"price", std::to_string(price)},
                  {"gacha_content_type", "character"},
                  {"gacha_draw_count_1", "1"},
                  {"layout_category", category},
                  {"start_date", "2020-01-01 00:00:00"},
                  {"end_date", end}};
    // Unset nullable columns stay NULL.
    for (auto [column, value] : {std::pair{"gacha_draw_count_2", drawCount2}, std::pair{"gacha_ticket_id", ticket},
                                 std::pair{"news_id", news}})
        if (*value) row.push_back({column, value});
    return row;
}
inline Values Layout(int id, int gacha, int order, int content, const char* decoration = "") {
    return {{"id", std::to_string(id)},
            {"m_gacha_id", std::to_string(gacha)},
            {"layout_order", std::to_string(order)},
            {"main_img_path", "Shop/Banner/banner_" + std::to_string(id)},
            {"decoration_img_path", decoration},
            {"content_id", std::to_string(content)}};
}
inline Values Character(int id, int rarity, int pattern = 0) {
    return {{"id", std::to_string(id)},
            {"name", "chara_name_" + std::to_string(id)},
            {"resource_2d_id", std::to_string(id)},
            {"resource_3d_id", "chara_" + std::to_string(id)},
            {"rarity", std::to_string(rarity)},
            {"second_max_hp", "1000"},
            {"second_max_atk", "500"},
            {"second_max_def", "300"},
            {"m_soul_piece_pattern_id", std::to_string(pattern)},
            {"ex_introduction_name", "ex_name_" + std::to_string(id)},
            {"ex_introduction_description", "ex_description_" + std::to_string(id)},
            {"character_element", "2"}};
}

// The sample's schema with these rows; m_character defaults to the rewards world's two characters.
inline std::vector<SampleData::MasterTable> ShopMaster(
    const rewardstest::Texts& texts, const std::vector<std::pair<const char*, std::vector<Values>>>& rows) {
    // Nullable columns the rows leave unnamed go NULL rather than 0, as a real row keeps them.
    std::vector<SampleData::MasterTable> tables = rewardstest::RewardsMaster(texts, rows);
    for (SampleData::MasterTable& table : tables) {
        if (table.name != "m_gacha" && table.name != "m_gacha_layout") continue;
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const auto& named = [&]() -> const std::vector<Values>& {
                for (const auto& [name, list] : rows)
                    if (table.name == name) return list;
                static const std::vector<Values> none;
                return none;
            }();
            if (r >= named.size()) continue;
            for (size_t c = 0; c < table.columns.size(); ++c) {
                bool given = false;
                for (const auto& [column, value] : named[r]) given = given || table.columns[c].name == column;
                if (!given && table.columns[c].type == "INTEGER" && table.columns[c].name != "id")
                    table.rows[r][c] = std::nullopt;
            }
        }
    }
    return tables;
}

inline void SetPlayer(int gold, int maxCharacters, int characters) {
    auto* player = managed::New<Vantor::Model::PlayerModel>();
    player->set_Gold(gold);
    player->set_MaxCharacter(maxCharacters);
    player->set_UserType(1);  // past the tutorial
    Vantor::Common::User::set_Player(player);
    auto* box = managed::New<Vantor::Common::User::CharacterList>();
    for (int i = 0; i < characters; ++i) box->Add(managed::New<Vantor::Model::CharacterModel>());
    Vantor::Common::User::set_Characters(box);
}

inline void SetItems(const std::vector<std::pair<int, int>>& items) {
    auto* list = managed::New<Vantor::Common::User::ItemList>();
    for (auto [id, amount] : items) {
        auto* item = managed::New<Vantor::Model::BaseItemModel>();
        item->set_MItemId(id);
        item->set_Amount(amount);
        list->Add(item);
    }
    Vantor::Common::User::set_Items(list);
}

// A draw answer of these master ids (character ids from 100), the new ones listed, the player's gold after it.
inline std::string DrawAnswer(const std::vector<int>& ids, const std::vector<int>& newIds, int gold = 0) {
    std::string out = R"({"characters":[)";
    for (size_t i = 0; i < ids.size(); ++i)
        out += std::string(i ? "," : "") + "{\"id\":" + std::to_string(100 + i) +
               ",\"m_character_id\":" + std::to_string(ids[i]) + "}";
    out += R"(],"new_content_ids":[)";
    for (size_t i = 0; i < newIds.size(); ++i) out += std::string(i ? "," : "") + std::to_string(newIds[i]);
    return out + R"(],"player":{"id":1,"gold":)" + std::to_string(gold) +
           R"(,"max_character":100,"user_type":1},"items":[]})";
}

class ShopWorldTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {};

}  // namespace shoptest
