#include "game/masterdata/records/MAttackCollision.h"

#include <string>

#include "game/masterdata/store/MasterRecordImpl.h"
#include "game/masterdata/store/Sqlite.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"

namespace Vantor::Model::Orvels {
namespace attackcollision {
using CollisionTable = family::Table<MAttackCollision>;

// A stored figure in the battle's unit: the whole number (0 when absent) divided in single precision, as
// the battle's figures were made (not multiplied by the reciprocal, which differs in the last bit).
float Scaled(const managed::Nullable<int32_t>& stored, float divisor) {
    return float(stored.hasValue ? stored.value : 0) / divisor;
}
int32_t ValueOr0(const managed::Nullable<int32_t>& stored) { return stored.hasValue ? stored.value : 0; }
}  // namespace attackcollision
using namespace attackcollision;

auto MAttackCollision::Fields() {
    using C = MAttackCollision;
    return std::make_tuple(
        family::Field{"Id", &C::id_}, family::Field{"Memo", &C::memo_}, family::Field{"RangeType", &C::rangeType_},
        family::Field{"ShapeType", &C::shapeType_}, family::Field{"CollisionRadius", &C::collisionRadius_},
        family::Field{"CollisionAngle", &C::collisionAngle_}, family::Field{"BeltShapeWidth", &C::beltShapeWidth_},
        family::Field{"BeltShapeLength", &C::beltShapeLength_},
        family::Field{"CircleShapeDistance", &C::circleShapeDistance_},
        family::Field{"ProjectileType", &C::projectileType_}, family::Field{"ProjectileWidth", &C::projectileWidth_},
        family::Field{"ProjectileLength", &C::projectileLength_},
        family::Field{"ProjectileSpeed", &C::projectileSpeed_}, family::Field{"ProjectileTime", &C::projectileTime_},
        family::Field{"ProjectileImpactRadius", &C::projectileImpactRadius_});
}

FightingAttackCollision* MAttackCollision::get_Fighting() {
    if (rangeType_ != int32_t(AttackRangeType::Fighting)) return nullptr;
    return managed::New<FightingAttackCollision>(
        ShapeType(ValueOr0(shapeType_)), Scaled(collisionRadius_, 100.0f), ValueOr0(collisionAngle_),
        Scaled(beltShapeWidth_, 100.0f), Scaled(beltShapeLength_, 100.0f), Scaled(circleShapeDistance_, 100.0f));
}

ProjectileAttackCollision* MAttackCollision::get_Projectile() {
    if (rangeType_ != int32_t(AttackRangeType::Projectile)) return nullptr;
    return managed::New<ProjectileAttackCollision>(Scaled(projectileWidth_, 100.0f), Scaled(projectileLength_, 100.0f),
                                                   Scaled(projectileSpeed_, 100.0f), Scaled(projectileTime_, 1000.0f),
                                                   ImpactType(ValueOr0(projectileType_)),
                                                   Scaled(projectileImpactRadius_, 100.0f));
}

// Kept by id, an id the table lacks too, while the database file stays the one they were read from (a rewritten
// or replaced file is read again; a file written just now at every call): the enemies' and attacks' getters look
// their hit area up per record, and a query each made reading a long table a query per row.
MAttackCollision* MAttackCollision::LoadFromPK(int32_t id) {
    static uint64_t keptStamp = 0;  // the file the kept records came from; under the caches' lock
    uint64_t stamp = 0;
    if (!Sqlite::SettledFileStamp(MORVA_LITERAL("_master.db"), stamp)) return CollisionTable::LoadFromPK("id", id);
    System::String* cacheKey = MORVA_LITERAL("Vantor.Model.Orvels.MAttackCollision by id");
    System::String* key = System::String::New(std::to_string(id));
    {
        RecordCache::Guard guard;
        RecordCache* kept = GetCacheByKey(cacheKey);
        BaseMasterData* found = nullptr;
        if (keptStamp != stamp) {
            kept->Clear();
            keptStamp = stamp;
        } else if (kept->TryGetValue(key, &found)) {
            return static_cast<MAttackCollision*>(found);
        }
    }
    MAttackCollision* record = CollisionTable::LoadFromPK("id", id);
    RecordCache::Guard guard;
    if (keptStamp == stamp) SetCacheByKey(cacheKey, managed::New<RecordCache>(), 0)->Put(key, record);
    return record;
}

MasterRecordSequence* MAttackCollision::LoadAll(System::String* whereClause) {
    return CollisionTable::LoadAll(whereClause);
}

System::Collections::Generic::List<MAttackCollision*>* MAttackCollision::LoadFromIds(
    System::Collections::Generic::List<int32_t>* ids) {
    std::string joined;
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i)
        joined += (i == 0 ? "" : ",") + std::to_string(ids->get_Item(i));
    return CollisionTable::ToList(CollisionTable::LoadAll(std::string_view("id IN (" + joined + ")")));
}

System::String* MAttackCollision::ToString() { return CollisionTable::ToString(this); }

MORVA_BIND(MAttackCollision) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(RangeType);
    MORVA_GETTER(AttackRangeType);
    MORVA_GETTER(Fighting);
    MORVA_GETTER(Projectile);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromIds).Params("ids");
}

}  // namespace Vantor::Model::Orvels
