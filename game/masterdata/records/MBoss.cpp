/*
 * Maps boss rows onto MBoss objects: identity and model data, two sets of four stats (initial and
 * maximum), and the experience and coin values. The constructor and Fields cover the same eighteen
 * columns in the same order, and family::Table does the loading and text output. Level and element
 * type stand apart from these columns and appear only in the binding.
 */
#include "game/masterdata/records/MBoss.h"

#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"

namespace Vantor::Model::Orvels {
namespace bosses {
using BossTable = family::Table<MBoss>;
}  // namespace bosses

// Long runs of parameters share the type int32_t, so two swapped arguments, such as initAtk and
// initDef, would compile without complaint and exchange the stats. Collision size and model height
// are the two doubles.
MBoss::MBoss(int32_t id, System::String* name, System::String* resource3DId, System::String* variation,
             int32_t mCharacterIdBase, int32_t behaviorType, double collisionSize, double modelHeight, int32_t initHp,
             int32_t initAtk, int32_t initDef, int32_t initCrt, int32_t maxHp, int32_t maxAtk, int32_t maxDef,
             int32_t maxCrt, int32_t exp, int32_t coin)
    : id_(id),
      name_(name),
      resource3DId_(resource3DId),
      variation_(variation),
      mCharacterIdBase_(mCharacterIdBase),
      behaviorType_(behaviorType),
      collisionSize_(collisionSize),
      modelHeight_(modelHeight),
      initHp_(initHp),
      initAtk_(initAtk),
      initDef_(initDef),
      initCrt_(initCrt),
      maxHp_(maxHp),
      maxAtk_(maxAtk),
      maxDef_(maxDef),
      maxCrt_(maxCrt),
      exp_(exp),
      coin_(coin) {}

// Keep this order equal to the constructor's when adding a column; the names are the record's, not
// the database's.
auto MBoss::Fields() {
    using family::Field;
    using C = MBoss;
    return std::make_tuple(Field{"Id", &C::id_}, Field{"Name", &C::name_}, Field{"Resource3DId", &C::resource3DId_},
                           Field{"Variation", &C::variation_}, Field{"MCharacterIdBase", &C::mCharacterIdBase_},
                           Field{"BehaviorType", &C::behaviorType_}, Field{"CollisionSize", &C::collisionSize_},
                           Field{"ModelHeight", &C::modelHeight_}, Field{"InitHp", &C::initHp_},
                           Field{"InitAtk", &C::initAtk_}, Field{"InitDef", &C::initDef_},
                           Field{"InitCrt", &C::initCrt_}, Field{"MaxHp", &C::maxHp_}, Field{"MaxAtk", &C::maxAtk_},
                           Field{"MaxDef", &C::maxDef_}, Field{"MaxCrt", &C::maxCrt_}, Field{"Exp", &C::exp_},
                           Field{"Coin", &C::coin_});
}

// No cache is consulted here, so callers that need the same boss repeatedly should hold on to the
// record.
MBoss* MBoss::LoadFromPK(int32_t id) { return bosses::BossTable::LoadFromPK("id", id); }
MasterRecordSequence* MBoss::LoadAll(System::String* whereClause) { return bosses::BossTable::LoadAll(whereClause); }
System::String* MBoss::ToString() { return bosses::BossTable::ToString(this); }

MORVA_BIND(MBoss) {
    MORVA_GETTER(Id);
    MORVA_GETTER(Name);
    MORVA_GETTER(Resource3DId);
    MORVA_GETTER(Variation);
    MORVA_GETTER(MCharacterIdBase);
    MORVA_GETTER(BehaviorType);
    MORVA_GETTER(CollisionSize);
    MORVA_GETTER(ModelHeight);
    MORVA_GETTER(InitHp);
    MORVA_GETTER(InitAtk);
    MORVA_GETTER(InitDef);
    MORVA_GETTER(InitCrt);
    MORVA_GETTER(MaxHp);
    MORVA_GETTER(MaxAtk);
    MORVA_GETTER(MaxDef);
    MORVA_GETTER(MaxCrt);
    MORVA_GETTER(Exp);
    MORVA_GETTER(Coin);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    // The level is not a table column: neither the constructor nor Fields mentions it, so loading
    // a row does not supply it.
    MORVA_GETTER(Level);
    MORVA_METHOD(UpdateLevel).Params("level");
    MORVA_GETTER(IsPlayableCharacter);
    // These two are registered as fields rather than through getters, level_ with the private
    // attribute. Neither is set in the constructor's initialiser list.
    MORVA_FIELD(CharacterElementType);
    MORVA_FIELD(level_, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
