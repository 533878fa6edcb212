#pragma once
// Who fills a quest block's places (table m_quest_block_assignment, keyed by the block's id): the
// enemies of each of its six spawn points with their levels and elements, up to two bosses with their
// AI, level and element, and whether the block is played at night.
//
// A spawn point's enemy list is "entry&entry&...", each entry "id=level" or "id=element@level" (decimal
// integers): 1001=5&1002=3@7 is enemy 1001 at level 5 with the default element (Hp) and enemy 1002 of
// element 3 (Atk) at level 7.
#include <cstdint>

#include "game/model/CharacterElementType.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "platform/managed/corlib/Collections.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System
namespace Pinwale {
class ILogger;
}

namespace Vantor::Model::Orvels {

class MasterRecordSequence;

class MQuestBlockAssignment : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MQuestBlockAssignment, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, is_night, spawn_point1_enemy_ids, spawn_point2_enemy_ids, spawn_point3_enemy_ids, "
        "spawn_point4_enemy_ids, spawn_point5_enemy_ids, spawn_point6_enemy_ids, boss_id1, boss_id1_ai, "
        "boss_id1_level, boss_id1_character_element, boss_id2, boss_id2_ai, boss_id2_level, "
        "boss_id2_character_element, remove_destroyed_boss, box_point1_id, box_point2_id, box_point3_id FROM "
        "m_quest_block_assignment";

    MQuestBlockAssignment(int32_t id, int32_t isNight, System::String* spawnPoint1EnemyIds,
                          System::String* spawnPoint2EnemyIds, System::String* spawnPoint3EnemyIds,
                          System::String* spawnPoint4EnemyIds, System::String* spawnPoint5EnemyIds,
                          System::String* spawnPoint6EnemyIds, managed::Nullable<int32_t> bossId1, int32_t bossId1Ai,
                          int32_t bossId1Level, int32_t bossId1CharacterElement, managed::Nullable<int32_t> bossId2,
                          int32_t bossId2Ai, int32_t bossId2Level, int32_t bossId2CharacterElement,
                          int32_t removeDestroyedBoss, managed::Nullable<int32_t> boxPoint1Id,
                          managed::Nullable<int32_t> boxPoint2Id, managed::Nullable<int32_t> boxPoint3Id);

    int32_t get_Id() const { return id_; }
    int32_t get_IsNight() const { return isNight_; }
    System::String* get_SpawnPoint1EnemyIds() const { return spawnPoint1EnemyIds_; }
    System::String* get_SpawnPoint2EnemyIds() const { return spawnPoint2EnemyIds_; }
    System::String* get_SpawnPoint3EnemyIds() const { return spawnPoint3EnemyIds_; }
    System::String* get_SpawnPoint4EnemyIds() const { return spawnPoint4EnemyIds_; }
    System::String* get_SpawnPoint5EnemyIds() const { return spawnPoint5EnemyIds_; }
    System::String* get_SpawnPoint6EnemyIds() const { return spawnPoint6EnemyIds_; }
    managed::Nullable<int32_t> get_BossId1() const { return bossId1_; }
    int32_t get_BossId1Ai() const { return bossId1Ai_; }
    int32_t get_BossId1Level() const { return bossId1Level_; }
    int32_t get_BossId1CharacterElement() const { return bossId1CharacterElement_; }
    managed::Nullable<int32_t> get_BossId2() const { return bossId2_; }
    int32_t get_BossId2Ai() const { return bossId2Ai_; }
    int32_t get_BossId2Level() const { return bossId2Level_; }
    int32_t get_BossId2CharacterElement() const { return bossId2CharacterElement_; }
    int32_t get_RemoveDestroyedBoss() const { return removeDestroyedBoss_; }
    managed::Nullable<int32_t> get_BoxPoint1Id() const { return boxPoint1Id_; }
    managed::Nullable<int32_t> get_BoxPoint2Id() const { return boxPoint2Id_; }
    managed::Nullable<int32_t> get_BoxPoint3Id() const { return boxPoint3Id_; }

    static MQuestBlockAssignment* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    System::String* ToString() override;

    // Spawn points 1 to 6, each call a new list with one element per entry of the point's enemy list, in
    // list order (empty for no text or another slot). An id or level that is no decimal integer raises
    // FormatException; an entry without "=" IndexOutOfRangeException from the level and element lists.
    IntList* GetSpawnPointEnemyIds(int32_t n) const;
    IntList* GetSpawnPointEnemyLevels(int32_t n) const;
    // An entry without an element, or with one that is no number, gives Hp.
    System::Collections::Generic::List<Vantor::Common::CharacterElementType>* GetSpawnPointEnemyCharacterElements(
        int32_t n) const;

    // Bosses 1 and 2 (box points 1 to 3); another slot, or a boss or box without an id, reads 0.
    int32_t GetBossId(int32_t n) const;
    int32_t GetBossAiId(int32_t n) const;
    int32_t GetBossLevel(int32_t n) const;
    int32_t GetBoxId(int32_t n) const;
    // Another slot logs an error naming the block and gives Hp.
    Vantor::Common::CharacterElementType GetBossCharacterelement(int32_t n) const;

    static auto Fields();

  private:
    System::String* SpawnPointEnemyIds(int32_t n) const;

    managed::Ptr<Pinwale::ILogger> logger_;
    int32_t id_;
    int32_t isNight_;
    System::String* spawnPoint1EnemyIds_;
    System::String* spawnPoint2EnemyIds_;
    System::String* spawnPoint3EnemyIds_;
    System::String* spawnPoint4EnemyIds_;
    System::String* spawnPoint5EnemyIds_;
    System::String* spawnPoint6EnemyIds_;
    managed::Nullable<int32_t> bossId1_;
    int32_t bossId1Ai_;
    int32_t bossId1Level_;
    int32_t bossId1CharacterElement_;
    managed::Nullable<int32_t> bossId2_;
    int32_t bossId2Ai_;
    int32_t bossId2Level_;
    int32_t bossId2CharacterElement_;
    int32_t removeDestroyedBoss_;
    managed::Nullable<int32_t> boxPoint1Id_;
    managed::Nullable<int32_t> boxPoint2Id_;
    managed::Nullable<int32_t> boxPoint3Id_;
};

}  // namespace Vantor::Model::Orvels
