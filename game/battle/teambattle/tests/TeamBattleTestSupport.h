#pragma once
// What the team battle's suites build their sides from: master rows of six characters with one normal
// attack and an EX group, the element table, the foot ring's prefab, and a side made as the factory makes
// it but on code-made bodies (no motion setting, no animator).
#include <string>
#include <vector>

#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace teambattletest {

inline MorvaEngine::GameObject* NewObject(const char* name, MorvaEngine::Transform* parent = nullptr) {
    auto* go = managed::New<MorvaEngine::GameObject>(System::String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent, false);
    return go;
}

inline modeltest::Cells CharacterRow(int id) {
    return {{"id", std::to_string(id)},
            {"m_character_attack_group_id_normal", "11"},
            {"m_character_attack_group_id_heavy1", modeltest::kNull},
            {"m_character_attack_group_id_heavy2", modeltest::kNull},
            {"m_character_attack_group_id_heavy3", modeltest::kNull},
            {"m_character_attack_group_id_ex", "15"},
            {"ex_atk_resource_3d_id", modeltest::kNull},
            {"resource_3d_id", "CHR_" + std::to_string(id)},
            {"dash_type", "CommonDash"}};
}

inline modeltest::Cells AttackRow(int id, int group) {
    return {{"id", std::to_string(id)},
            {"group_id", std::to_string(group)},
            {"m_attack_collision_id", "3"},
            {"heal_type", "0"},
            {"heal_value", "0"},
            {"buff_effect_time", "0"},
            {"atk_magnification", "100"},
            {"weight", "100"}};
}

inline modeltest::Cells ElementRow(int id, int effective, int nonEffective) {
    return {{"id", std::to_string(id)},
            {"effective_magnification", std::to_string(effective)},
            {"non_effective_magnification", std::to_string(nonEffective)},
            {"crt_effective_magnification", "100"},
            {"crt_non_effective_magnification", "100"}};
}

// Characters 2001-2006. Effective rates by the attacker's row, the weak side's by the defender's: Hp beats
// Def at 1.5, Sp Crt at 1.1, Atk Hp at 1.2, Def Atk at 1.3; Hp against Atk and Def against Hp give 0.9, Atk
// against Def 1.0.
inline std::vector<SampleData::MasterTable> BattleTables() {
    std::vector<modeltest::Cells> characters;
    for (int id = 2001; id <= 2006; ++id) characters.push_back(CharacterRow(id));
    return {modeltest::RowsLike("m_character", characters),
            modeltest::RowsLike("m_character_attack", {AttackRow(101, 11), AttackRow(501, 15)}),
            modeltest::SampleTable("m_attack_collision"),
            modeltest::RowsLike("m_character_element",
                                {ElementRow(1, 150, 90), ElementRow(2, 110, 100), ElementRow(3, 120, 90),
                                 ElementRow(4, 130, 100), ElementRow(5, 100, 100)}),
            modeltest::SampleTable("m_constant")};
}

inline Vantor::Model::TeamBattleCharacterModel* Fighter(int id, int hp = 100) {
    auto* m = managed::New<Vantor::Model::TeamBattleCharacterModel>();
    m->MCharacterId = id;
    m->Hp = hp;
    m->Attack = 30;
    m->Defence = 5;
    return m;
}

// The foot ring's prefab: an object with the ring component (no renderer).
inline MorvaEngine::GameObject* RingPrefab() {
    MorvaEngine::GameObject* ring = NewObject("CharacterCircle");
    ring->AddComponent<Vantor::Games::TeamBattleCore::Character::CharacterCircle>();
    return ring;
}

// A side of the given characters (hit points x 10 of hps, 100 by default), its first one the leader.
inline Vantor::Games::TeamBattleCore::Character::Team* BuildTeam(bool mine, const std::vector<int>& ids,
                                                                 const std::vector<int>& hps = {}, int tactics = 1) {
    namespace chara = Vantor::Games::TeamBattleCore::Character;
    auto* go = NewObject(mine ? "Mine" : "Theirs");
    auto* team = go->AddComponent<chara::Team>();
    auto* data = managed::New<chara::Team::SetupData>();
    data->IsMine = mine;
    data->TeamId = mine ? 1 : 2;
    data->PlayerName = System::String::New(mine ? "me" : "rival");
    data->Tactics = managed::Array<int32_t>::New(static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) (*data->Tactics)[static_cast<int32_t>(i)] = tactics;
    auto* list = managed::New<chara::Team::CharacterList>();
    for (size_t i = 0; i < ids.size(); ++i) {
        auto* body = NewObject(("Body" + std::to_string(ids[i])).c_str(), go->get_transform());
        auto* c = body->AddComponent<chara::Character>();
        c->SetUp(nullptr, Fighter(ids[i], i < hps.size() ? hps[i] : 100), team, mine, i == 0,
                 static_cast<chara::BattleTactics>(tactics));
        c->add_OnDead(managed::NewDelegate<chara::Character::DeadHandler>(
            [team](Vantor::Games::Common::Character::Character* dead) {
                team->OnCharacterDead(static_cast<chara::Character*>(dead));
            }));
        list->Add(c);
    }
    team->SetUp(data, list);
    return team;
}

}  // namespace teambattletest
