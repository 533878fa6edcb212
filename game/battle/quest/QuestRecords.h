#pragma once
// The statistics of the quest battle being played: progress, times, combo and damage figures, counts,
// items, soul pieces, destroyed boxes and the drops collected so far. Characters and HUD pieces report
// into it, the battle saves it as a snapshot after every block so an interrupted quest resumes, and the
// finish request reads it.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace Pinwale {
class ILogger;
}
namespace System::Collections::Generic {
template <class T>
class List;
template <class K, class V>
class Dictionary;
}  // namespace System::Collections::Generic
namespace Vantor::Model::Orvels {
class MItemSoulPieceCategory;
class MEnemy;
class MBoss;
}  // namespace Vantor::Model::Orvels
namespace Vantor::Games::QuestBattle::Result::GridItem {
class ResultPresentItemModel;
}
namespace Vantor::Games::QuestBattle::Battle {
enum class AttackButtonType : int32_t;
}
namespace Vantor::Common {
enum class MissionCountType : int32_t;
}

namespace Vantor::Menus::Quest {

using Vantor::Games::QuestBattle::Result::GridItem::ResultPresentItemModel;
using BoxMap = System::Collections::Generic::Dictionary<System::String*, int32_t>;
using BlockBoxMap = System::Collections::Generic::Dictionary<System::String*, BoxMap*>;
using IntList = System::Collections::Generic::List<int32_t>;
using DropList = System::Collections::Generic::List<ResultPresentItemModel*>;
using EnemyList = System::Collections::Generic::List<Vantor::Model::Orvels::MEnemy*>;
using BossList = System::Collections::Generic::List<Vantor::Model::Orvels::MBoss*>;

// The boxes destroyed in each block, by block name then box name (value 1).
class QuestDroppedBoxRecords : public System::Object {
    MORVA_CLASS("Vantor.Menus.Quest", QuestDroppedBoxRecords, System::Object)
  public:
    QuestDroppedBoxRecords();
    void AddDestroyedBox(System::String* blockName, System::String* boxName);
    BlockBoxMap* GetDestroyedBoxDict() { return destroyedBoxDict.Get(); }
    QuestDroppedBoxRecords* Resume(BlockBoxMap* boxes);

    managed::Ptr<BlockBoxMap> destroyedBoxDict;
};

class QuestRecords : public System::Object {
    MORVA_CLASS("Vantor.Menus.Quest", QuestRecords, System::Object)
  public:
    using AttackButtonType = Vantor::Games::QuestBattle::Battle::AttackButtonType;
    // Enemy records a snapshot may hold; more is refused as hostile.
    static constexpr int32_t kMaxSnapshotEnemies = 10000;

    QuestRecords();
    // Made on first use.
    static QuestRecords* get_Instance();

    void Reset();
    void StartQuest();
    void FinishQuest(bool isClear);
    void MoveNextBlock() { ++currentBlockIndex; }
    void UpdateQuestBattleClearedTime(float seconds) { questBattleClearedTime += seconds; }
    void SetQuestBattleSnapshotTime() { questBattleSnapshotTime = questBattleClearedTime; }
    void IncrementCountDash() { ++countDash; }
    void ChangePlayerChara() { ++countPlayerChange; }
    void DeadPlayerChara() { ++countPlayerDead; }
    void DeadFriendChara() { ++countFriendDead; }
    void ChangedBadStatus() { ++countBadStatusChange; }
    void AddAutoTime(float seconds) { countAutoTime += seconds; }
    void IncrementAutoModeCount();
    void SetComboCount(int32_t count);
    void SetDamageMaxToEnemy(int32_t damage);
    void HitPlayerAttackToEnemy(int32_t damage) { damageEnemyTotal += damage; }
    void HitEnemyAttackToPlayer(int32_t damage, bool isBoss);
    void UsePlayerAttack(AttackButtonType buttonType);
    // Adds the horizontal length of the frame's displacement unless the character barely moved.
    void Movement(MorvaEngine::Vector3 displacement);
    void AddItem(int32_t itemId);
    void AddDroppedSoulPieces(Vantor::Model::Orvels::MItemSoulPieceCategory* soulpiece);
    void AddDefeatedEnemie(Vantor::Model::Orvels::MEnemy* enemy);
    void AddDefeatedBoss(Vantor::Model::Orvels::MBoss* boss);
    void AddDestroyedBox(System::String* blockName, System::String* boxName);
    void AddTempDroppedItems(ResultPresentItemModel* dropData);

    // The snapshot text, keys in their fixed order.
    System::String* ToJson();
    // Takes over a snapshot's records, appending its enemies (each id loaded once, copied per record) and
    // bosses; a text that is not a snapshot (bad syntax, a value of the wrong kind, an id, level, count or box
    // value that is no whole number, a negative count, too many enemy records, an enemy or boss id without a
    // row) throws FormatException and changes nothing.
    QuestRecords* CreateFromJson(System::String* json);

    int32_t get_CurrentBlockIndex() const { return currentBlockIndex; }
    int32_t get_Coins() const;
    float get_GameStartTime() const { return gameStartTime; }
    float get_GameEndTime() const { return gameEndTime; }
    bool get_IsStageClear() const { return isStageClear; }
    int32_t get_ComboMax() const { return comboMax; }
    int32_t get_DamageMaxToEnemey() const { return damageMaxToEnemey; }
    int32_t get_DamagePlayerTotal() const { return damagePlayerTotal; }
    int32_t get_DamagePlayerTotalFromBoss() const { return damagePlayerTotalFromBoss; }
    int32_t get_DamageEnemyTotal() const { return damageEnemyTotal; }
    AttackButtonType get_LastAttackType() const { return lastAttackType; }
    float get_MovementDistance() const { return movementDistance; }
    int32_t get_CountDash() const { return countDash; }
    int32_t get_CountNormalAttack() const { return countNormalAttack; }
    int32_t get_CountSpAttack() const { return countSpAttack; }
    int32_t get_CountExAttack() const { return countExAttack; }
    int32_t get_CountPlayerChange() const { return countPlayerChange; }
    float get_QuestBattleClearedTime() const { return questBattleClearedTime; }
    float get_QuestBattleSnapshotTime() const { return questBattleSnapshotTime; }
    int32_t get_CountBadStatusChange() const { return countBadStatusChange; }
    int32_t get_CountPlayerDead() const { return countPlayerDead; }
    int32_t get_CountFriendDead() const { return countFriendDead; }
    float get_CountAutoTime() const { return countAutoTime; }
    int32_t get_AutoModeCount() const { return autoModeCount; }
    EnemyList* get_DefeatedEnemies() const { return defeatedEnemies.Get(); }
    BossList* get_DefeatedBosses() const { return defeatedBosses.Get(); }
    IntList* get_GetItems() const { return getItems.Get(); }
    IntList* get_DroppedSoulPiecesList() const { return droppedSoulPiecesList.Get(); }
    BlockBoxMap* GetDestroyedBoxDict() { return droppedBoxRecords->GetDestroyedBoxDict(); }
    DropList* GetTempDroppedItems() { return tempDroppedItems.Get(); }
    bool get_Rsp_no_bad_status() const { return countBadStatusChange == 0; }
    bool get_Rsp_no_character_defeated() const { return countPlayerDead == 0; }
    bool get_Rsp_no_following_friend_defeated() const { return countFriendDead == 0; }

    Pinwale::ILogger* logger = nullptr;
    int32_t currentBlockIndex = 0;
    float gameStartTime = 0;
    float gameEndTime = 0;
    bool isStageClear = false;
    int32_t comboMax = 0;
    int32_t damageMaxToEnemey = 0;
    int32_t damagePlayerTotal = 0;
    int32_t damagePlayerTotalFromBoss = 0;
    int32_t damageEnemyTotal = 0;
    AttackButtonType lastAttackType{};
    float movementDistance = 0;
    int32_t countDash = 0;
    int32_t countNormalAttack = 0;
    int32_t countSpAttack = 0;
    int32_t countExAttack = 0;
    int32_t countPlayerChange = 0;
    float questBattleClearedTime = 0;
    float questBattleSnapshotTime = 0;
    int32_t countBadStatusChange = 0;
    int32_t countPlayerDead = 0;
    int32_t countFriendDead = 0;
    float countAutoTime = 0;
    int32_t autoModeCount = 0;
    managed::Ptr<EnemyList> defeatedEnemies;
    managed::Ptr<BossList> defeatedBosses;
    managed::Ptr<IntList> getItems;
    managed::Ptr<IntList> droppedSoulPiecesList;
    managed::Ptr<QuestDroppedBoxRecords> droppedBoxRecords;
    managed::Ptr<DropList> tempDroppedItems;

  private:
    void TakeOver(QuestRecords* read);
    // One more toward every unfinished mission of the kind.
    static void CountMission(Vantor::Common::MissionCountType type);
};

}  // namespace Vantor::Menus::Quest
