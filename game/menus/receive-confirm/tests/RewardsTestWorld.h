/*
 * Turns a compact list of named values into full master tables, and builds a bare thumbnail
 * hierarchy for the view to run on. RewardsMaster takes the table and column layout from the
 * game's schema, then replaces the rows of chosen tables, so a suite writes down just the columns
 * it cares about. ThumbnailPrefab composes Child and Part, which create an object, attach it to
 * its parent and then add the widget. Nothing is shared between calls: each one returns new tables
 * or new objects.
 */
#pragma once
// The reward screens' master data and objects: the sample's tables with two characters (ids 7 "chara_seven",
// 8 "chara_eight", each named by a dictionary key) and two items (ids 1 "item_one", 2 "item_two"), the suites'
// texts as m_dictionary; children made in code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/common/CommonThumbnail.h"
#include "game/common/tests/UserWorld.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace rewardstest {

using Texts = std::vector<std::pair<const char*, const char*>>;
using Values = std::vector<std::pair<const char*, std::string>>;

// Extra rows by table name (each row's unnamed columns 0 or empty).
inline std::vector<SampleData::MasterTable> RewardsMaster(
    const Texts& texts, const std::vector<std::pair<const char*, std::vector<Values>>>& extra = {}) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    // A failed schema read marks the test as failed but does not stop it, so the code below still
    // runs on whatever tables were read.
    EXPECT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    const auto fill = [](SampleData::MasterTable& table, const std::vector<Values>& rows) {
        table.rows.clear();
        for (const Values& values : rows) {
            usertest::Row row(table.columns.size());
            // A column gets its default first and a named value then overwrites it. If a name is
            // given twice the later value wins, and a name that matches no column is ignored.
            for (size_t c = 0; c < table.columns.size(); ++c) {
                row[c] = table.columns[c].type == "INTEGER" ? "0" : "";
                for (const auto& [name, value] : values)
                    if (table.columns[c].name == name) row[c] = value;
            }
            table.rows.push_back(row);
        }
    };
    for (SampleData::MasterTable& table : tables) {
        bool filled = false;
        // Extra rows replace a table's defaults instead of joining them: extra rows for "m_item"
        // remove items 1 and 2, and extra rows for "m_dictionary" drop the texts argument.
        for (const auto& [name, rows] : extra)
            if (table.name == name) fill(table, rows), filled = true;
        if (filled) continue;
        if (table.name == "m_character")
            fill(table, {{{"id", "7"}, {"name", "chara_seven"}, {"rarity", "3"}, {"resource_2d_id", "0007"}},
                         {{"id", "8"}, {"name", "chara_eight"}, {"rarity", "4"}, {"resource_2d_id", "0008"}}});
        if (table.name == "m_item")
            fill(table, {{{"id", "1"}, {"name", "item_one"}, {"resource_2d_id", "item_1"}},
                         {{"id", "2"}, {"name", "item_two"}, {"resource_2d_id", "item_2"}}});
        if (table.name != "m_dictionary") continue;
        std::vector<Values> rows;
        // The same text goes into both language columns, so a lookup gives one result in either
        // language.
        for (const auto& [key, en] : texts) rows.push_back({{"dictkey", key}, {"content_ja", en}, {"content_en", en}});
        fill(table, rows);
    }
    return tables;
}

inline MorvaEngine::GameObject* Child(MorvaEngine::GameObject* parent, const char* name) {
    auto* object = managed::New<MorvaEngine::GameObject>(gametest::S(name));
    if (parent != nullptr) object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}

template <class W>
W* Part(MorvaEngine::GameObject* parent, const char* name) {
    // The child is parented before the component is added, so the widget starts its life inside
    // the hierarchy.
    return Child(parent, name)->AddComponent<W>();
}

// The small common thumbnail's view with every part, inactive as a served prefab is; the suites serve it at
// "Default/Prefabs/Common/CommonThumbnail".
inline MorvaEngine::GameObject* ThumbnailPrefab() {
    using Vantor::Common::CommonThumbnailView;
    MorvaEngine::GameObject* root = Child(nullptr, "CommonThumbnail");
    // Done before any component or child is added, so all parts are attached under an inactive
    // root.
    root->SetActive(false);
    root->AddComponent<UISprite>();
    auto* view = root->AddComponent<CommonThumbnailView>();
    view->size = CommonThumbnailView::ThumbnailSize::Small;
    view->background = Part<UITexture>(root, "Background");
    view->thumbnail = Part<UITexture>(root, "Thumbnail");
    view->frame = Part<UISprite>(root, "Frame");
    view->enemyElement = Part<UISprite>(root, "EnemyElement");
    view->characterElement = Part<UISprite>(root, "CharacterElement");
    view->mask = Part<UISprite>(root, "Mask");
    view->enemyElement->set_enabled(false);
    view->characterElement->set_enabled(false);
    return root;
}

}  // namespace rewardstest
