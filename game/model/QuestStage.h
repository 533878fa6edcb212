#pragma once
// A quest stage as a battle plays it: its map blocks prepared with their layout, the reward coefficients,
// the three stage missions and the theater scenes around the battle. The server names a stage by id and
// quest kind; the rest comes from the master database. QuestStageModel loads the rows of a whole batch of
// stages with one query per table, QuestBlockSequence walks a stage's blocks during a battle.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
namespace Collections::Generic {
template <class T>
class List;
}
}  // namespace System

namespace Vantor::Model::Orvels {
class IQuest;
class MQuestBlock;
class MStageMission;
class MQuestBlockAssignment;
class MMapModel;
class MEnemy;
class MBoss;
class MBossAi;
class MQuestBoxModel;
class MQuestBlockEvent;
class MQuestBlockBarricade;
namespace QuestStageMaster {
class IQuestStageMaster;
}
}  // namespace Vantor::Model::Orvels

namespace Vantor::Model {

class QuestBlockSequence;

enum class QuestType : int32_t { Main = 0, Guerrilla = 1, Weekly = 2, Limited = 3 };
MORVA_ENUM("Vantor.Model", QuestType, Main, Guerrilla, Weekly, Limited)

class Quest : public System::Object {
    MORVA_CLASS("Vantor.Model", Quest, System::Object)
  public:
    // The quest record of the kind by primary key; null for another kind or no row.
    static Orvels::IQuest* Load(QuestType type, int32_t questId);
    // "Limited", "Weekly", "Guerrilla"; "Main" for every other value.
    static System::String* GetQuestTypeNameString(QuestType type);
};

// The rows of one batch of stages; every list is shared by the stages built from it.
class QuestStageModel : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestStageModel, System::Object)
  public:
    template <class T>
    using List = System::Collections::Generic::List<T>;
    using MasterList = List<Orvels::QuestStageMaster::IQuestStageMaster*>;

    // Eleven queries, whatever the number of stages: blocks, missions, assignments, maps, enemies, their
    // thumbnails, bosses, boss AIs, box models, events and barricades.
    explicit QuestStageModel(MasterList* masters);

    // First match by id; null when the batch has none.
    Orvels::MQuestBlock* FindBlock(int32_t id) const;
    Orvels::MStageMission* FindStageMission(int32_t id) const;
    Orvels::MQuestBlockAssignment* FindAssignment(int32_t id) const;
    Orvels::MMapModel* FindMap(int32_t id) const;
    Orvels::MBoss* FindBoss(int32_t id) const;
    Orvels::MBossAi* FindBossAi(int32_t id) const;
    Orvels::MQuestBoxModel* FindBoxModel(int32_t id) const;
    Orvels::MQuestBlockEvent* FindBlockEvent(int32_t id) const;
    Orvels::MQuestBlockBarricade* FindBarricade(int32_t id) const;

    managed::Ptr<List<Orvels::MQuestBlock*>> blocks;
    managed::Ptr<List<Orvels::MStageMission*>> stageMissions;
    managed::Ptr<List<Orvels::MQuestBlockAssignment*>> assignments;
    managed::Ptr<List<Orvels::MMapModel*>> maps;
    managed::Ptr<List<Orvels::MEnemy*>> enemys;
    managed::Ptr<List<Orvels::MBoss*>> bosses;
    managed::Ptr<List<Orvels::MBossAi*>> bossAis;
    managed::Ptr<List<Orvels::MQuestBoxModel*>> boxModels;
    managed::Ptr<List<Orvels::MQuestBlockEvent*>> blockEvents;
    managed::Ptr<List<Orvels::MQuestBlockBarricade*>> questBlockBarricades;
};

class QuestStage : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestStage, System::Object)
  public:
    using IntList = System::Collections::Generic::List<int32_t>;
    using BlockList = System::Collections::Generic::List<Orvels::MQuestBlock*>;
    using StringList = System::Collections::Generic::List<System::String*>;
    using StageList = System::Collections::Generic::List<QuestStage*>;

    // Built by single-row reads, every block prepared.
    explicit QuestStage(Orvels::QuestStageMaster::IQuestStageMaster* master);
    // Built from the batch's rows; reads nothing.
    QuestStage(Orvels::QuestStageMaster::IQuestStageMaster* master, QuestStageModel* model);

    // The type name is "Main", "Guerrilla", "Weekly" or "Limited", case included; another name, no row or
    // a layout that does not read (said once) gives null.
    static QuestStage* GetById(int32_t id, System::String* questTypeName);
    // One batch, the stages in the table's row order; ids without a row and stages whose layout does not
    // read (said once) are left out, another type name gives an empty list.
    static StageList* GetByIds(IntList* ids, System::String* questTypeName);
    // Every main stage id, ascending.
    static IntList* GetAllQuestId();
    // The constant "quest.stage.max_blocks", read at every use.
    static int32_t get_MaxBlocks();

    BlockList* get_Blocks() const { return Blocks_; }
    int32_t get_Id() const { return Id_; }
    float get_CoinCoefficient() const { return CoinCoefficient_; }
    float get_ExpCoefficient() const { return ExpCoefficient_; }
    Orvels::MStageMission* get_StageMission1() const { return StageMission1_; }
    Orvels::MStageMission* get_StageMission2() const { return StageMission2_; }
    Orvels::MStageMission* get_StageMission3() const { return StageMission3_; }
    int32_t get_MCharacterTheaterIdBeforeAction() const { return MCharacterTheaterIdBeforeAction_; }
    int32_t get_MCharacterTheaterIdBeforeBoss1() const { return MCharacterTheaterIdBeforeBoss1_; }
    int32_t get_MCharacterTheaterIdBeforeBoss2() const { return MCharacterTheaterIdBeforeBoss2_; }
    int32_t get_MCharacterTheaterIdResult() const { return MCharacterTheaterIdResult_; }
    System::String* get_Boss2TheaterPlayTiming() const { return Boss2TheaterPlayTiming_; }
    System::String* get_ResultTheaterPlayTiming() const { return ResultTheaterPlayTiming_; }
    bool get_HasTheaterBeforeAction() const { return MCharacterTheaterIdBeforeAction_ != 0; }
    bool get_HasTheaterBeforeBoss1() const { return MCharacterTheaterIdBeforeBoss1_ != 0; }
    bool get_HasTheaterBeforeBoss2() const { return MCharacterTheaterIdBeforeBoss2_ != 0; }
    bool get_HasTheaterResult() const { return MCharacterTheaterIdResult_ != 0; }
    // The stage's one list, refilled at every read.
    IntList* get_TheaterIds();

    QuestBlockSequence* GetSequence();
    // Model names ("<resource>_mdl") of every spawned enemy and boss, block by block, each once.
    StringList* GetAllSpawnEnemyModelIds();
    StringList* GetTextureVariationPathEnemyAndBoss();

  private:
    void SetCommon(Orvels::QuestStageMaster::IQuestStageMaster* master);
    void SetTheaters(Orvels::QuestStageMaster::IQuestStageMaster* master);
    // The raw-image rows of the thumbnails of the stage's distinct enemies.
    void PreloadEnemyThumbnails();

    BlockList* Blocks_ = nullptr;
    int32_t Id_ = 0;
    float CoinCoefficient_ = 0.0f;
    float ExpCoefficient_ = 0.0f;
    Orvels::MStageMission* StageMission1_ = nullptr;
    Orvels::MStageMission* StageMission2_ = nullptr;
    Orvels::MStageMission* StageMission3_ = nullptr;
    int32_t MCharacterTheaterIdBeforeAction_ = 0;
    int32_t MCharacterTheaterIdBeforeBoss1_ = 0;
    int32_t MCharacterTheaterIdBeforeBoss2_ = 0;
    int32_t MCharacterTheaterIdResult_ = 0;
    System::String* Boss2TheaterPlayTiming_ = nullptr;
    System::String* ResultTheaterPlayTiming_ = nullptr;
    IntList* theaterIds = nullptr;
};

// One battle's walk over a stage's blocks.
class QuestBlockSequence : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBlockSequence, System::Object)
  public:
    explicit QuestBlockSequence(QuestStage* stage) : Stage(stage) {}

    bool get_HasNext();
    // Null for a stage without blocks.
    Orvels::MQuestBlock* GetCurrent();
    // One block further and that block; null, staying put, at the last one.
    Orvels::MQuestBlock* GetNext();
    void Reset() { blockIndex = 0; }
    int32_t GetCurrentBlockIndex() const { return blockIndex; }
    int32_t GetCurrentStageBlockCount();

    int32_t blockIndex = 0;
    managed::Ptr<QuestStage> Stage;
};

}  // namespace Vantor::Model
