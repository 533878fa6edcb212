#pragma once
// The growth board's world: the request suites' world (loopback game server, popups) with a master database of
// the suite's own board pattern, orbs, link slots and level table, and a board view whose rows, node views,
// roads and status-panel widgets are made in code.
#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/tests/UserWorld.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/ManagedText.h"

namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Menus::SoulPiece {
class SoulPieceCommand;
class SoulPieceNode;
class SoulPieceView;
class SoulPieceViewModel;
}  // namespace Vantor::Menus::SoulPiece

namespace soulboardtest {

// Master character 401 (rarity 4, pattern 7) and 301 (rarity 3, pattern 7).
constexpr int32_t kCharacter = 401;
constexpr int32_t kRarity3 = 301;
constexpr int32_t kPattern = 7;

using managedtest::U;

MorvaEngine::GameObject* Node(MorvaEngine::GameObject* parent, const char* name);
template <class W>
W* Part(MorvaEngine::GameObject* parent, const char* name) {
    return Node(parent, name)->template AddComponent<W>();
}

// The pattern: node 1 hp (ids 1-3, 10/20/30), node 2 atk (4-6, 50 each, unlock 10), node 3 max_level (7-9,
// 5/5/10, unlock 30), node 4 a "crt_rate" link skill (10, 3), node 5 link_slot (11, 1), node 0 exp (12),
// nodes 6 and 7 one hp level each (13, 14; node 7's parent is node 3). Orbs of "hp": 101 small, 102 middle,
// 103 large worth 100, 1000, 10000 exp; "sp" orbs: 104 small (unreadable exp) and 102 middle;
// exp orbs 116, 117, 118 worth 100, 1000, 10000.
std::vector<SampleData::MasterTable> BoardMaster();

// One unlocked row as the server sends it.
std::string Row(int32_t id, int32_t node, int32_t level, const char* type, int32_t parameter, int32_t link = 0);
// An owned character as the server sends it.
std::string CharacterJson(int32_t id, int32_t master, int32_t level, int32_t maxLevel, const std::string& more = "");

class SoulBoardWorld : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override;
    void TearDown() override;

    static Vantor::Model::CharacterModel* Owned(const std::string& json);
    // The view of `rows` rows of three node views each, with roads and every status-panel widget.
    Vantor::Menus::SoulPiece::SoulPieceView* MakeView(int32_t rows);
    // Index answer holding these unlocked rows.
    static std::string IndexAnswer(const std::vector<std::string>& rows);
    // Update answer: the character json, the unlocked rows and the soul-piece item amounts.
    static std::string UpdateAnswer(const std::string& character, int32_t characterId,
                                    const std::vector<std::string>& rows, const std::string& items = "[]");

    managed::Handle<MorvaEngine::GameObject> root_;
    managed::Handle<MorvaEngine::GameObject> prefab_;
};

}  // namespace soulboardtest
