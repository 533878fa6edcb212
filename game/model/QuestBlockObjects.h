#pragma once
// What a prepared quest block holds for the battle, on the block's ground plane: enemy groups with their
// formation, boss places, breakable boxes, event areas and barricades. Sizes in the master rows are
// "width&length" in hundredths of a world unit.
#include <cstdint>

#include "game/model/Point.h"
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
class MEnemy;
class MBoss;
class MBossAi;
class MQuestBoxModel;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Model {

class QuestStageModel;

enum class EnemyFormationType : int32_t { Inline = 1, Triangle = 2, Block = 3, Circle = 4, Circle_Exploded = 5 };
MORVA_ENUM("Vantor.Model", EnemyFormationType, Inline, Triangle, Block, Circle, Circle_Exploded)

// A row without a type reads 0.
enum class QuestBlockEventType : int32_t { GoNextBlock = 1 };
MORVA_ENUM("Vantor.Model", QuestBlockEventType, GoNextBlock)

class QuestEnemySpawnPoint : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestEnemySpawnPoint, System::Object)
  public:
    using EnemyList = System::Collections::Generic::List<Orvels::MEnemy*>;
    // The range in world units.
    QuestEnemySpawnPoint(EnemyFormationType formationType, int32_t amount, EnemyList* enemies, Point location,
                         float formationRange)
        : FormationType_(formationType),
          Enemies_(enemies),
          Amount_(amount),
          FormationRange_(formationRange),
          Location_(location) {}

    EnemyFormationType get_FormationType() const { return FormationType_; }
    EnemyList* get_Enemies() const { return Enemies_; }
    int32_t get_Amount() const { return Amount_; }
    float get_FormationRange() const { return FormationRange_; }
    Point get_Location() const { return Location_; }

  private:
    EnemyFormationType FormationType_;
    EnemyList* Enemies_;
    int32_t Amount_;
    float FormationRange_;
    Point Location_;
};

class QuestBossesSpawnPoint : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBossesSpawnPoint, System::Object)
  public:
    // The boss takes the slot's level before anything else is stored (a shared boss record carries the
    // level of the slot prepared last).
    QuestBossesSpawnPoint(Orvels::MBoss* boss, int32_t level, Orvels::MBossAi* ai, Point location);

    Orvels::MBoss* get_Boss() const { return Boss_; }
    Orvels::MBossAi* get_Ai() const { return Ai_; }
    Point get_Location() const { return Location_; }

  private:
    Orvels::MBoss* Boss_ = nullptr;
    Orvels::MBossAi* Ai_ = nullptr;
    Point Location_;
};

class QuestBoxSpawnPoint : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBoxSpawnPoint, System::Object)
  public:
    // A box whose model id has no row has no model.
    QuestBoxSpawnPoint(Orvels::MQuestBoxModel* model, Point location) : Model_(model), Location_(location) {}

    Orvels::MQuestBoxModel* get_Model() const { return Model_; }
    Point get_Location() const { return Location_; }

  private:
    Orvels::MQuestBoxModel* Model_;
    Point Location_;
};

class QuestBlockEvent : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBlockEvent, System::Object)
  public:
    QuestBlockEvent(Point location, System::String* parameter, QuestBlockEventType type, float width, float length)
        : Location_(location), Width_(width), Length_(length), Parameter_(parameter), Type_(type) {}

    Point get_Location() const { return Location_; }
    float get_Width() const { return Width_; }
    float get_Length() const { return Length_; }
    System::String* get_Parameter() const { return Parameter_; }
    QuestBlockEventType get_Type() const { return Type_; }

  private:
    Point Location_;
    float Width_;
    float Length_;
    System::String* Parameter_;
    QuestBlockEventType Type_;
};

class QuestBlockBarricade : public System::Object {
    MORVA_CLASS("Vantor.Model", QuestBlockBarricade, System::Object)
  public:
    using BarricadeList = System::Collections::Generic::List<QuestBlockBarricade*>;
    QuestBlockBarricade(Point location, float width, float length, bool isDestroyable)
        : Location_(location), Width_(width), Length_(length), IsDestroyable_(isDestroyable) {}

    Point get_Location() const { return Location_; }
    float get_Width() const { return Width_; }
    float get_Length() const { return Length_; }
    bool get_IsDestroyable() const { return IsDestroyable_; }

    // The barricades of the block's row, slots 1 to 3 in order, empty slots left out. The row comes from
    // the batch's model when there is one (nothing is read then), else from the database. No row: a
    // debug line and an empty list. A malformed location or size text fails the call.
    static BarricadeList* GetById(int32_t blockId, QuestStageModel* model);

  private:
    Point Location_;
    float Width_;
    float Length_;
    bool IsDestroyable_;
};

namespace QuestBlockSize {
// "width&length" in hundredths as world units. A null text raises NullReferenceException, fewer than two
// parts IndexOutOfRangeException, a part that is no number FormatException.
void Parse(System::String* text, float& width, float& length);
}  // namespace QuestBlockSize

}  // namespace Vantor::Model
