/*
 * Builds quest block records from master data rows and answers questions about their numbered
 * slots. The constructor and the field table describe the same columns in the same order, and the
 * load methods go through one shared table type to reach the database. Slot methods pick the
 * column for a number counted from 1 and turn a missing value into 0, no value or the origin,
 * depending on the method. Slot counts come from database constants, capped at the columns a
 * record has. The binding at the end sets which of this is reachable by name from the managed
 * side.
 */
#include "game/masterdata/records/MQuestBlock.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/model/QuestStage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Model::Orvels {
namespace questblocks {
using BlockTable = family::Table<MQuestBlock>;

// Folds a missing column value into 0, so callers cannot tell a null column from a stored 0. Code
// that needs the difference has to use the plain column getters, which return the Nullable itself.
int32_t SlotValue(const managed::Nullable<int32_t>& v) { return v.hasValue ? v.value : 0; }

// Loads the constant record on every call and keeps no copy, so each read costs a lookup and a
// parse. A key without a record raises KeyNotFoundException with the key in its message instead of
// falling back to a default.
int32_t ConstantValue(const char* key) {
    MConstant* constant = MConstant::LoadById(key);
    if (constant == nullptr) {
        managed::ThrowNew<System::Collections::Generic::KeyNotFoundException>("No constant %s for quest blocks", key);
    }
    // The constant's value is held as text, so it has to be parsed before it can serve as a count.
    return managed::corlib::ParseInt32(constant->get_Value());
}
// The null test must stay first, because Length is read through the pointer. Blanks count as text:
// a string of one space has length 1 and goes on to the location parser.
bool HasText(System::String* text) { return text != nullptr && text->Length() != 0; }

// Keeps null and empty texts away from the parser and reports them as no value, which marks a slot
// without a place. Other texts are parsed anew at each call, and a parse failure passes through to
// the caller.
managed::Nullable<Vantor::Model::Point> LocationOrNone(System::String* text) {
    if (!HasText(text)) return {};
    return Vantor::Model::Point::FromString(text);
}
}  // namespace questblocks
using namespace questblocks;

// Takes the columns in the order of SELECT_STMT and Fields, so a new column has to be added at the
// same position in all three. Many neighbouring parameters share a type, so two swapped arguments
// would still compile. String pointers are stored as given. The battle layout is not set here: the
// map, the assignment and the lists start out unset, the time as Day and the clear condition as
// Unknown.
MQuestBlock::MQuestBlock(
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
    System::String* boxPoint2Location, managed::Nullable<int32_t> boxPoint2ModelId, System::String* boxPoint3Location,
    managed::Nullable<int32_t> boxPoint3ModelId, int32_t mMapDecorationModelId)
    : id_(id),
      modelId_(modelId),
      startPoint_(startPoint),
      clearCondition_(clearCondition),
      spawnPoint1FormationType_(spawnPoint1FormationType),
      spawnPoint1FormationAmount_(spawnPoint1FormationAmount),
      spawnPoint1FormationRange_(spawnPoint1FormationRange),
      spawnPoint1FormationParam_(spawnPoint1FormationParam),
      spawnPoint1Location_(spawnPoint1Location),
      spawnPoint2FormationType_(spawnPoint2FormationType),
      spawnPoint2FormationAmount_(spawnPoint2FormationAmount),
      spawnPoint2FormationRange_(spawnPoint2FormationRange),
      spawnPoint2FormationParam_(spawnPoint2FormationParam),
      spawnPoint2Location_(spawnPoint2Location),
      spawnPoint3FormationType_(spawnPoint3FormationType),
      spawnPoint3FormationAmount_(spawnPoint3FormationAmount),
      spawnPoint3FormationRange_(spawnPoint3FormationRange),
      spawnPoint3FormationParam_(spawnPoint3FormationParam),
      spawnPoint3Location_(spawnPoint3Location),
      spawnPoint4FormationType_(spawnPoint4FormationType),
      spawnPoint4FormationAmount_(spawnPoint4FormationAmount),
      spawnPoint4FormationRange_(spawnPoint4FormationRange),
      spawnPoint4FormationParam_(spawnPoint4FormationParam),
      spawnPoint4Location_(spawnPoint4Location),
      spawnPoint5FormationType_(spawnPoint5FormationType),
      spawnPoint5FormationAmount_(spawnPoint5FormationAmount),
      spawnPoint5FormationRange_(spawnPoint5FormationRange),
      spawnPoint5FormationParam_(spawnPoint5FormationParam),
      spawnPoint5Location_(spawnPoint5Location),
      spawnPoint6FormationType_(spawnPoint6FormationType),
      spawnPoint6FormationAmount_(spawnPoint6FormationAmount),
      spawnPoint6FormationRange_(spawnPoint6FormationRange),
      spawnPoint6FormationParam_(spawnPoint6FormationParam),
      spawnPoint6Location_(spawnPoint6Location),
      bossLocation1_(bossLocation1),
      bossLocation2_(bossLocation2),
      boxPoint1Location_(boxPoint1Location),
      boxPoint1ModelId_(boxPoint1ModelId),
      boxPoint2Location_(boxPoint2Location),
      boxPoint2ModelId_(boxPoint2ModelId),
      boxPoint3Location_(boxPoint3Location),
      boxPoint3ModelId_(boxPoint3ModelId),
      mMapDecorationModelId_(mMapDecorationModelId) {}

// Pairs each column's property name with the member that holds it. The return type is deduced from
// this body, so code calling it must see this definition; the declaration in the header is not
// enough.
auto MQuestBlock::Fields() {
    using family::Field;
    using C = MQuestBlock;
    // Only the stored columns are listed. Members filled in later, such as Map_, Events_ and
    // Assignment, are left out because no column of the table stands behind them.
    return std::make_tuple(
        Field{"Id", &C::id_}, Field{"ModelId", &C::modelId_}, Field{"StartPoint", &C::startPoint_},
        Field{"ClearCondition", &C::clearCondition_}, Field{"SpawnPoint1FormationType", &C::spawnPoint1FormationType_},
        Field{"SpawnPoint1FormationAmount", &C::spawnPoint1FormationAmount_},
        Field{"SpawnPoint1FormationRange", &C::spawnPoint1FormationRange_},
        Field{"SpawnPoint1FormationParam", &C::spawnPoint1FormationParam_},
        Field{"SpawnPoint1Location", &C::spawnPoint1Location_},
        Field{"SpawnPoint2FormationType", &C::spawnPoint2FormationType_},
        Field{"SpawnPoint2FormationAmount", &C::spawnPoint2FormationAmount_},
        Field{"SpawnPoint2FormationRange", &C::spawnPoint2FormationRange_},
        Field{"SpawnPoint2FormationParam", &C::spawnPoint2FormationParam_},
        Field{"SpawnPoint2Location", &C::spawnPoint2Location_},
        Field{"SpawnPoint3FormationType", &C::spawnPoint3FormationType_},
        Field{"SpawnPoint3FormationAmount", &C::spawnPoint3FormationAmount_},
        Field{"SpawnPoint3FormationRange", &C::spawnPoint3FormationRange_},
        Field{"SpawnPoint3FormationParam", &C::spawnPoint3FormationParam_},
        Field{"SpawnPoint3Location", &C::spawnPoint3Location_},
        Field{"SpawnPoint4FormationType", &C::spawnPoint4FormationType_},
        Field{"SpawnPoint4FormationAmount", &C::spawnPoint4FormationAmount_},
        Field{"SpawnPoint4FormationRange", &C::spawnPoint4FormationRange_},
        Field{"SpawnPoint4FormationParam", &C::spawnPoint4FormationParam_},
        Field{"SpawnPoint4Location", &C::spawnPoint4Location_},
        Field{"SpawnPoint5FormationType", &C::spawnPoint5FormationType_},
        Field{"SpawnPoint5FormationAmount", &C::spawnPoint5FormationAmount_},
        Field{"SpawnPoint5FormationRange", &C::spawnPoint5FormationRange_},
        Field{"SpawnPoint5FormationParam", &C::spawnPoint5FormationParam_},
        Field{"SpawnPoint5Location", &C::spawnPoint5Location_},
        Field{"SpawnPoint6FormationType", &C::spawnPoint6FormationType_},
        Field{"SpawnPoint6FormationAmount", &C::spawnPoint6FormationAmount_},
        Field{"SpawnPoint6FormationRange", &C::spawnPoint6FormationRange_},
        Field{"SpawnPoint6FormationParam", &C::spawnPoint6FormationParam_},
        Field{"SpawnPoint6Location", &C::spawnPoint6Location_}, Field{"BossLocation1", &C::bossLocation1_},
        Field{"BossLocation2", &C::bossLocation2_}, Field{"BoxPoint1Location", &C::boxPoint1Location_},
        Field{"BoxPoint1ModelId", &C::boxPoint1ModelId_}, Field{"BoxPoint2Location", &C::boxPoint2Location_},
        Field{"BoxPoint2ModelId", &C::boxPoint2ModelId_}, Field{"BoxPoint3Location", &C::boxPoint3Location_},
        Field{"BoxPoint3ModelId", &C::boxPoint3ModelId_}, Field{"MMapDecorationModelId", &C::mMapDecorationModelId_});
}

MQuestBlock* MQuestBlock::LoadFromPK(int32_t id) { return BlockTable::LoadFromPK("id", id); }
MasterRecordSequence* MQuestBlock::LoadAll(System::String* whereClause) { return BlockTable::LoadAll(whereClause); }

// Fetches the rows with one query, indexes them by id, then walks the wanted ids to build the
// result. The index is needed because a query without an ordering promises no row order, while the
// result must follow the input. For ids 7, 3, 7 the list holds block 7, block 3 and the same block
// 7 object again.
System::Collections::Generic::List<MQuestBlock*>* MQuestBlock::LoadFromIds(IntList* ids) {
    if (ids == nullptr) managed::ThrowNew<System::ArgumentNullException>("ids");
    // One copy of the ids serves both the query and the result, so the two cannot disagree.
    std::vector<int32_t> wanted;
    // Count is read through ids, so this has to come after the null check.
    wanted.reserve(size_t(ids->Count()));
    for (int32_t i = 0; i < ids->Count(); ++i) wanted.push_back(ids->get_Item(i));
    std::string condition = "id IN (";
    // The comma goes before every id but the first, so 7, 3, 7 gives "id IN (7,3,7)". The ids are
    // integers turned into digits, so they need no quoting, and a repeated id does not make the
    // database return its row twice.
    for (size_t i = 0; i < wanted.size(); ++i) condition += (i == 0 ? "" : ",") + std::to_string(wanted[i]);
    condition += ')';
    auto* byId = managed::New<System::Collections::Generic::Dictionary<int32_t, MQuestBlock*>>();
    // set_Item overwrites an existing key, where the dictionary's Add would raise on a duplicate.
    managed::ForEach<MQuestBlock*>(BlockTable::LoadAll(std::string_view(condition))->GetEnumerator(),
                                   [byId](MQuestBlock* block) { byId->set_Item(block->get_Id(), block); });
    // The capacity is the number of wanted ids, repeats included, which is the exact length of a
    // finished list.
    auto* blocks = managed::New<System::Collections::Generic::List<MQuestBlock*>>(int32_t(wanted.size()));
    // get_Item raises KeyNotFoundException for an id that got no row, so a caller receives the
    // full list or none.
    for (int32_t id : wanted) blocks->Add(byId->get_Item(id));
    return blocks;
}

System::String* MQuestBlock::ToString() { return BlockTable::ToString(this); }

// These three readers return the constant uncapped, so the value may exceed the number of columns.
// Loops over slots should take their bound from the slot counts below.
int32_t MQuestBlock::get_MaxSpawnPoints() { return ConstantValue("quest.block.max_spwn_point"); }
int32_t MQuestBlock::get_MaxBoxes() { return ConstantValue("quest.block.max_box_point"); }
int32_t MQuestBlock::get_MaxBosses() { return ConstantValue("quest.block.max_bosses"); }

// The 6 matches the highest case in the spawn point switches: a constant of 4 gives 4 and a
// constant of 9 gives 6. There is no lower limit, so 0 or a negative constant comes back
// unchanged, and a loop counting up from 1 then visits no slot. A further slot would need new
// columns, new cases in each switch and a higher cap here.
int32_t MQuestBlock::SpawnPointSlots() { return std::min(get_MaxSpawnPoints(), 6); }
// Three is the number of box columns handled by GetBoxModelId and BoxLocation.
int32_t MQuestBlock::BoxSlots() { return std::min(get_MaxBoxes(), 3); }
// Two matches the pair of boss texts that GetBossLocation chooses between.
int32_t MQuestBlock::BossSlots() { return std::min(get_MaxBosses(), 2); }

// A result of 0 can mean a null column, a stored 0 or a slot number outside 1 to 6. All three read
// as an unused slot, so callers need no separate range check.
int32_t MQuestBlock::GetSpawnPointEnemyFormationType(int32_t n) const {
    switch (n) {
        case 1:
            return SlotValue(spawnPoint1FormationType_);
        case 2:
            return SlotValue(spawnPoint2FormationType_);
        case 3:
            return SlotValue(spawnPoint3FormationType_);
        case 4:
            return SlotValue(spawnPoint4FormationType_);
        case 5:
            return SlotValue(spawnPoint5FormationType_);
        case 6:
            return SlotValue(spawnPoint6FormationType_);
        default:
            return 0;
    }
}

// Follows the same slot rules as the formation type, so an unset amount reads as an empty group.
int32_t MQuestBlock::GetSpawnPointEnemyFormationAmount(int32_t n) const {
    switch (n) {
        case 1:
            return SlotValue(spawnPoint1FormationAmount_);
        case 2:
            return SlotValue(spawnPoint2FormationAmount_);
        case 3:
            return SlotValue(spawnPoint3FormationAmount_);
        case 4:
            return SlotValue(spawnPoint4FormationAmount_);
        case 5:
            return SlotValue(spawnPoint5FormationAmount_);
        case 6:
            return SlotValue(spawnPoint6FormationAmount_);
        default:
            return 0;
    }
}

// The column stores hundredths as a whole number, and the switch only picks that number so the
// conversion is written once at the end.
float MQuestBlock::GetSpawnPointEnemyFormationRange(int32_t n) const {
    int32_t range = 0;
    switch (n) {
        case 1:
            range = SlotValue(spawnPoint1FormationRange_);
            break;
        case 2:
            range = SlotValue(spawnPoint2FormationRange_);
            break;
        case 3:
            range = SlotValue(spawnPoint3FormationRange_);
            break;
        case 4:
            range = SlotValue(spawnPoint4FormationRange_);
            break;
        case 5:
            range = SlotValue(spawnPoint5FormationRange_);
            break;
        case 6:
            range = SlotValue(spawnPoint6FormationRange_);
            break;
        // An unknown slot keeps the starting 0 and so returns 0.0.
        default:
            break;
    }
    // Dividing as double keeps the fraction that integer division would drop: 250 becomes 2.5,
    // where 250 / 100 in integers would give 2. The result is narrowed to float only at the end.
    return float(double(range) / 100.0);
}

// A 0 means that no model is set or that n is outside 1 to 3. It does not tell whether the box
// point is used; that depends on its location.
int32_t MQuestBlock::GetBoxModelId(int32_t n) const {
    switch (n) {
        case 1:
            return SlotValue(boxPoint1ModelId_);
        case 2:
            return SlotValue(boxPoint2ModelId_);
        case 3:
            return SlotValue(boxPoint3ModelId_);
        default:
            return 0;
    }
}

// Returns the raw column text, unparsed. The null for an unknown slot looks the same as an empty
// column, and GetSpawnPointLocation relies on this to give no value in both cases.
System::String* MQuestBlock::SpawnPointLocation(int32_t n) const {
    switch (n) {
        case 1:
            return spawnPoint1Location_;
        case 2:
            return spawnPoint2Location_;
        case 3:
            return spawnPoint3Location_;
        case 4:
            return spawnPoint4Location_;
        case 5:
            return spawnPoint5Location_;
        case 6:
            return spawnPoint6Location_;
        default:
            return nullptr;
    }
}

// Works as the spawn point version does, over three slots, and feeds GetBoxLocation.
System::String* MQuestBlock::BoxLocation(int32_t n) const {
    switch (n) {
        case 1:
            return boxPoint1Location_;
        case 2:
            return boxPoint2Location_;
        case 3:
            return boxPoint3Location_;
        default:
            return nullptr;
    }
}

// Choosing the text and parsing it are separate steps, so the range check sits in the switch and
// the empty check in LocationOrNone.
managed::Nullable<Vantor::Model::Point> MQuestBlock::GetSpawnPointLocation(int32_t n) const {
    return LocationOrNone(SpawnPointLocation(n));
}

managed::Nullable<Vantor::Model::Point> MQuestBlock::GetBoxLocation(int32_t n) const {
    return LocationOrNone(BoxLocation(n));
}

// Differs from the two lookups above: the result has a value even when no text is stored, so
// hasValue says nothing about whether a boss is placed. For n = 3, or for n = 2 with an empty
// second text, the result is Point(0, 0, 0).
managed::Nullable<Vantor::Model::Point> MQuestBlock::GetBossLocation(int32_t n) const {
    System::String* text = n == 1 ? bossLocation1_ : n == 2 ? bossLocation2_ : nullptr;
    if (!HasText(text)) return Vantor::Model::Point(0, 0, 0);
    return Vantor::Model::Point::FromString(text);
}

// The optional formation and box columns stay C++ only.
MORVA_BIND(MQuestBlock) {
    // Getters that read stored columns come first. The names listed in this block are what the
    // managed side sees, so renaming one here changes that interface.
    MORVA_GETTER(Id);
    MORVA_GETTER(ModelId);
    MORVA_GETTER(StartPoint);
    MORVA_GETTER(ClearCondition);
    MORVA_GETTER(SpawnPoint1FormationParam);
    MORVA_GETTER(SpawnPoint1Location);
    MORVA_GETTER(SpawnPoint2FormationParam);
    MORVA_GETTER(SpawnPoint2Location);
    MORVA_GETTER(SpawnPoint3FormationParam);
    MORVA_GETTER(SpawnPoint3Location);
    MORVA_GETTER(SpawnPoint4FormationParam);
    MORVA_GETTER(SpawnPoint4Location);
    MORVA_GETTER(SpawnPoint5FormationParam);
    MORVA_GETTER(SpawnPoint5Location);
    MORVA_GETTER(SpawnPoint6FormationParam);
    MORVA_GETTER(SpawnPoint6Location);
    MORVA_GETTER(BossLocation1);
    MORVA_GETTER(BossLocation2);
    MORVA_GETTER(BoxPoint1Location);
    MORVA_GETTER(BoxPoint2Location);
    MORVA_GETTER(BoxPoint3Location);
    MORVA_GETTER(MMapDecorationModelId);
    // These three are static and give the raw constants. The capped slot counts are not bound, so
    // a managed caller looping up to MaxSpawnPoints may pass slots beyond 6, which the slot
    // methods answer with 0.
    MORVA_GETTER(MaxSpawnPoints);
    MORVA_GETTER(MaxBoxes);
    MORVA_GETTER(MaxBosses);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromIds).Params("ids");
    // These methods are how the managed side reaches the formation and box model values, with null
    // already folded to 0 and the range already in world units.
    MORVA_METHOD(GetSpawnPointEnemyFormationType).Params("n");
    MORVA_METHOD(GetSpawnPointEnemyFormationAmount).Params("n");
    MORVA_METHOD(GetSpawnPointEnemyFormationRange).Params("n");
    MORVA_METHOD(GetBoxModelId).Params("n");
    // PreLoad has two forms, so its name alone is ambiguous and each entry spells out the
    // parameter types to select one.
    MORVA_OVERLOAD(PreLoad, (void(Vantor::Model::QuestStage*))).Params("stage");
    MORVA_OVERLOAD(PreLoad, (void(Vantor::Model::QuestStage*, Vantor::Model::QuestStageModel*)))
        .Params("stage, stageModel");
    MORVA_METHOD(GetAllSpawnedEnemies);
    MORVA_METHOD(GetAllSpawnedBosses);
    MORVA_GETTER(IsBossDestroyable);
    // From here to Barricades the getters return the prepared layout. Before PreLoad has run, Map
    // and the lists are null, the time reads Day and the clear condition Unknown.
    MORVA_GETTER(Map);
    MORVA_GETTER(IsNight);
    MORVA_GETTER(StartPointData);
    MORVA_GETTER(ClearConditionType);
    MORVA_GETTER(EnemiesSpawnPoints);
    MORVA_GETTER(BossesSpawnPoints);
    MORVA_GETTER(Boxes);
    MORVA_GETTER(Events);
    MORVA_GETTER(Barricades);
    // Bound as a property, unlike the getters above, because the class has both get_Assignment and
    // set_Assignment.
    MORVA_PROPERTY(Assignment);
}

}  // namespace Vantor::Model::Orvels
