#pragma once
// One map section of a quest stage (table m_quest_block): the map and its decoration, the party's start,
// the clear condition, up to six enemy groups with their formations, up to two boss places and up to
// three box points with their box models. The block's id also keys its assignment, event and barricade
// rows. Locations are "x&z[&angle]" in hundredths of a world unit; a formation type of 0 or none, or a
// box point without a location, leaves the slot unused.
#include <cstdint>

#include "game/model/Point.h"
#include "game/model/QuestBlockObjects.h"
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

namespace Vantor::Model {
class QuestStage;
class QuestStageModel;

enum class MapTime : int32_t { Day = 0, Night = 1 };
MORVA_ENUM("Vantor.Model", MapTime, Day, Night)
enum class QuestClearCondition : int32_t { Unknown = 0, DestroyAllEnemy = 1 };
MORVA_ENUM("Vantor.Model", QuestClearCondition, Unknown, DestroyAllEnemy)
}  // namespace Vantor::Model

namespace Vantor::Model::Orvels {

class MasterRecordSequence;
class MMapModel;
class MQuestBlockAssignment;
class MEnemy;
class MBoss;

class MQuestBlock : public System::Object {
    MORVA_CLASS("Vantor.Model.Orvels", MQuestBlock, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    static constexpr const char* SELECT_STMT =
        "SELECT id, model_id, start_point, clear_condition, spawn_point1_formation_type, "
        "spawn_point1_formation_amount, spawn_point1_formation_range, spawn_point1_formation_param, "
        "spawn_point1_location, spawn_point2_formation_type, spawn_point2_formation_amount, "
        "spawn_point2_formation_range, spawn_point2_formation_param, spawn_point2_location, "
        "spawn_point3_formation_type, spawn_point3_formation_amount, spawn_point3_formation_range, "
        "spawn_point3_formation_param, spawn_point3_location, spawn_point4_formation_type, "
        "spawn_point4_formation_amount, spawn_point4_formation_range, spawn_point4_formation_param, "
        "spawn_point4_location, spawn_point5_formation_type, spawn_point5_formation_amount, "
        "spawn_point5_formation_range, spawn_point5_formation_param, spawn_point5_location, "
        "spawn_point6_formation_type, spawn_point6_formation_amount, spawn_point6_formation_range, "
        "spawn_point6_formation_param, spawn_point6_location, boss_location1, boss_location2, "
        "box_point1_location, box_point1_model_id, box_point2_location, box_point2_model_id, "
        "box_point3_location, box_point3_model_id, m_map_decoration_model_id FROM m_quest_block";

    MQuestBlock(
        int32_t id, int32_t modelId, System::String* startPoint, int32_t clearCondition,
        managed::Nullable<int32_t> spawnPoint1FormationType, managed::Nullable<int32_t> spawnPoint1FormationAmount,
        managed::Nullable<int32_t> spawnPoint1FormationRange, int32_t spawnPoint1FormationParam,
        System::String* spawnPoint1Location, managed::Nullable<int32_t> spawnPoint2FormationType,
        managed::Nullable<int32_t> spawnPoint2FormationAmount, managed::Nullable<int32_t> spawnPoint2FormationRange,
        int32_t spawnPoint2FormationParam, System::String* spawnPoint2Location,
        managed::Nullable<int32_t> spawnPoint3FormationType, managed::Nullable<int32_t> spawnPoint3FormationAmount,
        managed::Nullable<int32_t> spawnPoint3FormationRange, int32_t spawnPoint3FormationParam,
        System::String* spawnPoint3Location, managed::Nullable<int32_t> spawnPoint4FormationType,
        managed::Nullable<int32_t> spawnPoint4FormationAmount, managed::Nullable<int32_t> spawnPoint4FormationRange,
        int32_t spawnPoint4FormationParam, System::String* spawnPoint4Location,
        managed::Nullable<int32_t> spawnPoint5FormationType, managed::Nullable<int32_t> spawnPoint5FormationAmount,
        managed::Nullable<int32_t> spawnPoint5FormationRange, int32_t spawnPoint5FormationParam,
        System::String* spawnPoint5Location, managed::Nullable<int32_t> spawnPoint6FormationType,
        managed::Nullable<int32_t> spawnPoint6FormationAmount, managed::Nullable<int32_t> spawnPoint6FormationRange,
        int32_t spawnPoint6FormationParam, System::String* spawnPoint6Location, System::String* bossLocation1,
        System::String* bossLocation2, System::String* boxPoint1Location, managed::Nullable<int32_t> boxPoint1ModelId,
        System::String* boxPoint2Location, managed::Nullable<int32_t> boxPoint2ModelId,
        System::String* boxPoint3Location, managed::Nullable<int32_t> boxPoint3ModelId, int32_t mMapDecorationModelId);

    int32_t get_Id() const { return id_; }
    int32_t get_ModelId() const { return modelId_; }
    System::String* get_StartPoint() const { return startPoint_; }
    int32_t get_ClearCondition() const { return clearCondition_; }
    managed::Nullable<int32_t> get_SpawnPoint1FormationType() const { return spawnPoint1FormationType_; }
    managed::Nullable<int32_t> get_SpawnPoint1FormationAmount() const { return spawnPoint1FormationAmount_; }
    managed::Nullable<int32_t> get_SpawnPoint1FormationRange() const { return spawnPoint1FormationRange_; }
    int32_t get_SpawnPoint1FormationParam() const { return spawnPoint1FormationParam_; }
    System::String* get_SpawnPoint1Location() const { return spawnPoint1Location_; }
    managed::Nullable<int32_t> get_SpawnPoint2FormationType() const { return spawnPoint2FormationType_; }
    managed::Nullable<int32_t> get_SpawnPoint2FormationAmount() const { return spawnPoint2FormationAmount_; }
    managed::Nullable<int32_t> get_SpawnPoint2FormationRange() const { return spawnPoint2FormationRange_; }
    int32_t get_SpawnPoint2FormationParam() const { return spawnPoint2FormationParam_; }
    System::String* get_SpawnPoint2Location() const { return spawnPoint2Location_; }
    managed::Nullable<int32_t> get_SpawnPoint3FormationType() const { return spawnPoint3FormationType_; }
    managed::Nullable<int32_t> get_SpawnPoint3FormationAmount() const { return spawnPoint3FormationAmount_; }
    managed::Nullable<int32_t> get_SpawnPoint3FormationRange() const { return spawnPoint3FormationRange_; }
    int32_t get_SpawnPoint3FormationParam() const { return spawnPoint3FormationParam_; }
    System::String* get_SpawnPoint3Location() const { return spawnPoint3Location_; }
    managed::Nullable<int32_t> get_SpawnPoint4FormationType() const { return spawnPoint4FormationType_; }
    managed::Nullable<int32_t> get_SpawnPoint4FormationAmount() const { return spawnPoint4FormationAmount_; }
    managed::Nullable<int32_t> get_SpawnPoint4FormationRange() const { return spawnPoint4FormationRange_; }
    int32_t get_SpawnPoint4FormationParam() const { return spawnPoint4FormationParam_; }
    System::String* get_SpawnPoint4Location() const { return spawnPoint4Location_; }
    managed::Nullable<int32_t> get_SpawnPoint5FormationType() const { return spawnPoint5FormationType_; }
    managed::Nullable<int32_t> get_SpawnPoint5FormationAmount() const { return spawnPoint5FormationAmount_; }
    managed::Nullable<int32_t> get_SpawnPoint5FormationRange() const { return spawnPoint5FormationRange_; }
    int32_t get_SpawnPoint5FormationParam() const { return spawnPoint5FormationParam_; }
    System::String* get_SpawnPoint5Location() const { return spawnPoint5Location_; }
    managed::Nullable<int32_t> get_SpawnPoint6FormationType() const { return spawnPoint6FormationType_; }
    managed::Nullable<int32_t> get_SpawnPoint6FormationAmount() const { return spawnPoint6FormationAmount_; }
    managed::Nullable<int32_t> get_SpawnPoint6FormationRange() const { return spawnPoint6FormationRange_; }
    int32_t get_SpawnPoint6FormationParam() const { return spawnPoint6FormationParam_; }
    System::String* get_SpawnPoint6Location() const { return spawnPoint6Location_; }
    System::String* get_BossLocation1() const { return bossLocation1_; }
    System::String* get_BossLocation2() const { return bossLocation2_; }
    System::String* get_BoxPoint1Location() const { return boxPoint1Location_; }
    managed::Nullable<int32_t> get_BoxPoint1ModelId() const { return boxPoint1ModelId_; }
    System::String* get_BoxPoint2Location() const { return boxPoint2Location_; }
    managed::Nullable<int32_t> get_BoxPoint2ModelId() const { return boxPoint2ModelId_; }
    System::String* get_BoxPoint3Location() const { return boxPoint3Location_; }
    managed::Nullable<int32_t> get_BoxPoint3ModelId() const { return boxPoint3ModelId_; }
    int32_t get_MMapDecorationModelId() const { return mMapDecorationModelId_; }

    static MQuestBlock* LoadFromPK(int32_t id);
    static MasterRecordSequence* LoadAll(System::String* whereClause);
    // One query for all ids; the record of each id in input order, a repeated id giving the same object
    // again. KeyNotFoundException, and no list, when an id has no row.
    static System::Collections::Generic::List<MQuestBlock*>* LoadFromIds(IntList* ids);
    System::String* ToString() override;

    // The constants "quest.block.max_spwn_point", "quest.block.max_box_point" and "quest.block.max_bosses",
    // asked for at every read.
    static int32_t get_MaxSpawnPoints();
    static int32_t get_MaxBoxes();
    static int32_t get_MaxBosses();
    // How many slots a walk over them takes: the constant read once (raising as above), never more than the
    // columns the record has, whose later slots hold nothing; a hostile count would walk billions of them.
    static int32_t SpawnPointSlots();
    static int32_t BoxSlots();
    static int32_t BossSlots();

    // Slots count from 1; a slot outside the range, or one without a value, reads 0.
    int32_t GetSpawnPointEnemyFormationType(int32_t n) const;
    int32_t GetSpawnPointEnemyFormationAmount(int32_t n) const;
    // In world units.
    float GetSpawnPointEnemyFormationRange(int32_t n) const;
    int32_t GetBoxModelId(int32_t n) const;
    // No value for another slot or a slot without a location text. A text that is no location raises what
    // Point.FromString raises.
    managed::Nullable<Vantor::Model::Point> GetSpawnPointLocation(int32_t n) const;
    managed::Nullable<Vantor::Model::Point> GetBoxLocation(int32_t n) const;
    // Always a value: the origin facing 0 for another slot or an empty text (the assignment's boss id
    // decides whether a boss stands there).
    managed::Nullable<Vantor::Model::Point> GetBossLocation(int32_t n) const;

    // The battle layout, built from the block's assignment, map, enemies, bosses, boxes, events and
    // barricades; every list replaced by a new one. The first form reads each record from the database
    // (enemies and bosses fresh, a boss without its AI row gets the default plan); the second takes them
    // from the batch's model (enemies copied, bosses the batch's shared records, no default plan) and
    // reads nothing. Either stops at the first failure with what was set before it kept: no assignment
    // (after Map), no start point, a used spawn point without a location, an unknown enemy or boss, no
    // event row (before Barricades).
    void PreLoad(Vantor::Model::QuestStage* stage);
    void PreLoad(Vantor::Model::QuestStage* stage, Vantor::Model::QuestStageModel* stageModel);

    // Every enemy of every group in order; a prepared block only (NullReferenceException otherwise).
    System::Collections::Generic::List<MEnemy*>* GetAllSpawnedEnemies();
    System::Collections::Generic::List<MBoss*>* GetAllSpawnedBosses();
    // The assignment removes a destroyed boss's body from the field.
    bool get_IsBossDestroyable();

    MMapModel* get_Map() const { return Map_; }
    Vantor::Model::MapTime get_IsNight() const { return IsNight_; }
    Vantor::Model::Point get_StartPointData() const { return StartPointData_; }
    Vantor::Model::QuestClearCondition get_ClearConditionType() const { return ClearConditionType_; }
    System::Collections::Generic::List<Vantor::Model::QuestEnemySpawnPoint*>* get_EnemiesSpawnPoints() const {
        return EnemiesSpawnPoints_;
    }
    System::Collections::Generic::List<Vantor::Model::QuestBossesSpawnPoint*>* get_BossesSpawnPoints() const {
        return BossesSpawnPoints_;
    }
    System::Collections::Generic::List<Vantor::Model::QuestBoxSpawnPoint*>* get_Boxes() const { return Boxes_; }
    System::Collections::Generic::List<Vantor::Model::QuestBlockEvent*>* get_Events() const { return Events_; }
    System::Collections::Generic::List<Vantor::Model::QuestBlockBarricade*>* get_Barricades() const {
        return Barricades_;
    }
    MQuestBlockAssignment* get_Assignment() const { return Assignment; }
    void set_Assignment(MQuestBlockAssignment* value) { Assignment = value; }

    // Filled when the block is prepared for battle; unset in a record straight from the database.
    managed::Ptr<MQuestBlockAssignment> Assignment;

    static auto Fields();

  private:
    template <class Source>
    void Prepare(Vantor::Model::QuestStage* stage, Source& source);

    System::String* SpawnPointLocation(int32_t n) const;
    System::String* BoxLocation(int32_t n) const;

    int32_t id_;
    int32_t modelId_;
    System::String* startPoint_;
    int32_t clearCondition_;
    managed::Nullable<int32_t> spawnPoint1FormationType_;
    managed::Nullable<int32_t> spawnPoint1FormationAmount_;
    managed::Nullable<int32_t> spawnPoint1FormationRange_;
    int32_t spawnPoint1FormationParam_;
    System::String* spawnPoint1Location_;
    managed::Nullable<int32_t> spawnPoint2FormationType_;
    managed::Nullable<int32_t> spawnPoint2FormationAmount_;
    managed::Nullable<int32_t> spawnPoint2FormationRange_;
    int32_t spawnPoint2FormationParam_;
    System::String* spawnPoint2Location_;
    managed::Nullable<int32_t> spawnPoint3FormationType_;
    managed::Nullable<int32_t> spawnPoint3FormationAmount_;
    managed::Nullable<int32_t> spawnPoint3FormationRange_;
    int32_t spawnPoint3FormationParam_;
    System::String* spawnPoint3Location_;
    managed::Nullable<int32_t> spawnPoint4FormationType_;
    managed::Nullable<int32_t> spawnPoint4FormationAmount_;
    managed::Nullable<int32_t> spawnPoint4FormationRange_;
    int32_t spawnPoint4FormationParam_;
    System::String* spawnPoint4Location_;
    managed::Nullable<int32_t> spawnPoint5FormationType_;
    managed::Nullable<int32_t> spawnPoint5FormationAmount_;
    managed::Nullable<int32_t> spawnPoint5FormationRange_;
    int32_t spawnPoint5FormationParam_;
    System::String* spawnPoint5Location_;
    managed::Nullable<int32_t> spawnPoint6FormationType_;
    managed::Nullable<int32_t> spawnPoint6FormationAmount_;
    managed::Nullable<int32_t> spawnPoint6FormationRange_;
    int32_t spawnPoint6FormationParam_;
    System::String* spawnPoint6Location_;
    System::String* bossLocation1_;
    System::String* bossLocation2_;
    System::String* boxPoint1Location_;
    managed::Nullable<int32_t> boxPoint1ModelId_;
    System::String* boxPoint2Location_;
    managed::Nullable<int32_t> boxPoint2ModelId_;
    System::String* boxPoint3Location_;
    managed::Nullable<int32_t> boxPoint3ModelId_;
    int32_t mMapDecorationModelId_;

    MMapModel* Map_ = nullptr;
    Vantor::Model::MapTime IsNight_ = Vantor::Model::MapTime::Day;
    Vantor::Model::Point StartPointData_;
    Vantor::Model::QuestClearCondition ClearConditionType_ = Vantor::Model::QuestClearCondition::Unknown;
    System::Collections::Generic::List<Vantor::Model::QuestEnemySpawnPoint*>* EnemiesSpawnPoints_ = nullptr;
    System::Collections::Generic::List<Vantor::Model::QuestBossesSpawnPoint*>* BossesSpawnPoints_ = nullptr;
    System::Collections::Generic::List<Vantor::Model::QuestBoxSpawnPoint*>* Boxes_ = nullptr;
    System::Collections::Generic::List<Vantor::Model::QuestBlockEvent*>* Events_ = nullptr;
    System::Collections::Generic::List<Vantor::Model::QuestBlockBarricade*>* Barricades_ = nullptr;
};

}  // namespace Vantor::Model::Orvels
