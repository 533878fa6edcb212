/*
 * Loads enemy rows and turns their whole numbers into the figures a stage works with. A record has
 * two parts: the row's values, set once through the constructor, and the stage state (reward
 * coefficients, level, element type, size), which is set afterwards. LoadFromIds therefore gives
 * out a separate ShallowCopy for each requested enemy, so that the state of one does not show up
 * in another. The getters for rewards, range, magnification, collisions and names compute their
 * result on each call from these two parts and store nothing back.
 */
#include "game/masterdata/records/MEnemy.h"

#include <cmath>
#include <string>

#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/store/MasterRecordImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/corlib/StringOps.h"

namespace Vantor::Model::Orvels {
namespace enemies {
using EnemyTable = family::Table<MEnemy>;

// The reward on the stage: the product and its ceiling in single precision, so 100 x 1.2f gives 121 as the
// battle's figures do. A result outside int32 converts as the managed conversion does on this hardware
// (the lowest int32) instead of being undefined.
int32_t OnStage(int32_t value, float coefficient) {
    // The ceiling lifts any fraction to the next whole number: 25 x 1.5f is 37.5 and gives 38,
    // while 10 x 1.5f is exactly 15 and stays 15. A float holds every whole number only up to
    // 16777216, so larger rewards may already be rounded before the product.
    const float raised = std::ceil(float(value) * coefficient);
    // The test is written as a negated "in range" so that NaN, for which both comparisons are
    // false, also ends here. The upper bound is exclusive because 2147483647 has no exact float;
    // the nearest one is 2147483648, which no longer fits an int32.
    if (!(raised >= -2147483648.0f && raised < 2147483648.0f)) return INT32_MIN;
    return int32_t(raised);
}

// Id 0 stands for "no collision" and gives null without a lookup.
MAttackCollision* CollisionOrNone(int32_t id) { return id == 0 ? nullptr : MAttackCollision::LoadFromPK(id); }
}  // namespace enemies
using namespace enemies;

// Takes the row's values only; the stage state is not among the parameters. Long runs of
// neighbouring parameters are int32, so two swapped arguments would still compile and silently mix
// up the figures. The order here has to match the argument list in ShallowCopy.
MEnemy::MEnemy(int32_t id, System::String* memo, System::String* resource3DId, System::String* variation,
               int32_t movementSpeed, int32_t initHp, int32_t initAtk, int32_t initDef, int32_t initCrt, int32_t maxHp,
               int32_t maxAtk, int32_t maxDef, int32_t maxCrt, int32_t atkRange, int32_t atkWaitTime,
               int32_t atkWaitTimeBlur, int32_t behaviorType, int32_t personalityType, System::String* modelSpecies,
               double collisionSize, int32_t mAttackCollisionId1, int32_t atkType1, int32_t weaponAttribute1,
               int32_t atkMagnification1, System::String* atkStatusEffect1, int32_t atkStatusEffect1Probability,
               int32_t atkStatusEffect1Time, System::String* atkStatusEffect1Params, int32_t mAttackCollisionId2,
               int32_t atkType2, int32_t weaponAttribute2, int32_t atkMagnification2, System::String* atkStatusEffect2,
               int32_t atkStatusEffect2Probability, int32_t atkStatusEffect2Time,
               System::String* atkStatusEffect2Params, int32_t mAttackCollisionId3, int32_t atkType3,
               int32_t weaponAttribute3, int32_t atkMagnification3, System::String* atkStatusEffect3,
               int32_t atkStatusEffect3Probability, int32_t atkStatusEffect3Time,
               System::String* atkStatusEffect3Params, int32_t nextAttackTime, int32_t nextAttackTimeBlur, int32_t exp,
               int32_t coin)
    : id_(id),
      memo_(memo),
      resource3DId_(resource3DId),
      variation_(variation),
      movementSpeed_(movementSpeed),
      initHp_(initHp),
      initAtk_(initAtk),
      initDef_(initDef),
      initCrt_(initCrt),
      maxHp_(maxHp),
      maxAtk_(maxAtk),
      maxDef_(maxDef),
      maxCrt_(maxCrt),
      atkRange_(atkRange),
      atkWaitTime_(atkWaitTime),
      atkWaitTimeBlur_(atkWaitTimeBlur),
      behaviorType_(behaviorType),
      personalityType_(personalityType),
      modelSpecies_(modelSpecies),
      collisionSize_(collisionSize),
      mAttackCollisionId1_(mAttackCollisionId1),
      atkType1_(atkType1),
      weaponAttribute1_(weaponAttribute1),
      atkMagnification1_(atkMagnification1),
      atkStatusEffect1_(atkStatusEffect1),
      atkStatusEffect1Probability_(atkStatusEffect1Probability),
      atkStatusEffect1Time_(atkStatusEffect1Time),
      atkStatusEffect1Params_(atkStatusEffect1Params),
      mAttackCollisionId2_(mAttackCollisionId2),
      atkType2_(atkType2),
      weaponAttribute2_(weaponAttribute2),
      atkMagnification2_(atkMagnification2),
      atkStatusEffect2_(atkStatusEffect2),
      atkStatusEffect2Probability_(atkStatusEffect2Probability),
      atkStatusEffect2Time_(atkStatusEffect2Time),
      atkStatusEffect2Params_(atkStatusEffect2Params),
      mAttackCollisionId3_(mAttackCollisionId3),
      atkType3_(atkType3),
      weaponAttribute3_(weaponAttribute3),
      atkMagnification3_(atkMagnification3),
      atkStatusEffect3_(atkStatusEffect3),
      atkStatusEffect3Probability_(atkStatusEffect3Probability),
      atkStatusEffect3Time_(atkStatusEffect3Time),
      atkStatusEffect3Params_(atkStatusEffect3Params),
      nextAttackTime_(nextAttackTime),
      nextAttackTimeBlur_(nextAttackTimeBlur),
      exp_(exp),
      coin_(coin) {}

auto MEnemy::Fields() {
    using family::Field;
    using C = MEnemy;
    // Same order as the constructor's parameters. Each of the three attacks takes a block of eight
    // entries, from its collision id to its status effect's params, and the blocks differ only in
    // the digit. A new row value needs an entry here as well as a constructor parameter and an
    // argument in ShallowCopy.
    return std::make_tuple(
        Field{"Id", &C::id_}, Field{"Memo", &C::memo_}, Field{"Resource3DId", &C::resource3DId_},
        Field{"Variation", &C::variation_}, Field{"MovementSpeed", &C::movementSpeed_}, Field{"InitHp", &C::initHp_},
        Field{"InitAtk", &C::initAtk_}, Field{"InitDef", &C::initDef_}, Field{"InitCrt", &C::initCrt_},
        Field{"MaxHp", &C::maxHp_}, Field{"MaxAtk", &C::maxAtk_}, Field{"MaxDef", &C::maxDef_},
        Field{"MaxCrt", &C::maxCrt_}, Field{"AtkRange", &C::atkRange_}, Field{"AtkWaitTime", &C::atkWaitTime_},
        Field{"AtkWaitTimeBlur", &C::atkWaitTimeBlur_}, Field{"BehaviorType", &C::behaviorType_},
        Field{"PersonalityType", &C::personalityType_}, Field{"ModelSpecies", &C::modelSpecies_},
        Field{"CollisionSize", &C::collisionSize_}, Field{"MAttackCollisionId1", &C::mAttackCollisionId1_},
        Field{"AtkType1", &C::atkType1_}, Field{"WeaponAttribute1", &C::weaponAttribute1_},
        Field{"AtkMagnification1", &C::atkMagnification1_}, Field{"AtkStatusEffect1", &C::atkStatusEffect1_},
        Field{"AtkStatusEffect1Probability", &C::atkStatusEffect1Probability_},
        Field{"AtkStatusEffect1Time", &C::atkStatusEffect1Time_},
        Field{"AtkStatusEffect1Params", &C::atkStatusEffect1Params_},
        Field{"MAttackCollisionId2", &C::mAttackCollisionId2_}, Field{"AtkType2", &C::atkType2_},
        Field{"WeaponAttribute2", &C::weaponAttribute2_}, Field{"AtkMagnification2", &C::atkMagnification2_},
        Field{"AtkStatusEffect2", &C::atkStatusEffect2_},
        Field{"AtkStatusEffect2Probability", &C::atkStatusEffect2Probability_},
        Field{"AtkStatusEffect2Time", &C::atkStatusEffect2Time_},
        Field{"AtkStatusEffect2Params", &C::atkStatusEffect2Params_},
        Field{"MAttackCollisionId3", &C::mAttackCollisionId3_}, Field{"AtkType3", &C::atkType3_},
        Field{"WeaponAttribute3", &C::weaponAttribute3_}, Field{"AtkMagnification3", &C::atkMagnification3_},
        Field{"AtkStatusEffect3", &C::atkStatusEffect3_},
        Field{"AtkStatusEffect3Probability", &C::atkStatusEffect3Probability_},
        Field{"AtkStatusEffect3Time", &C::atkStatusEffect3Time_},
        Field{"AtkStatusEffect3Params", &C::atkStatusEffect3Params_}, Field{"NextAttackTime", &C::nextAttackTime_},
        Field{"NextAttackTimeBlur", &C::nextAttackTimeBlur_}, Field{"Exp", &C::exp_}, Field{"Coin", &C::coin_});
}

// Hands on the table's record itself, not a copy as LoadFromIds does, so stage state set on it
// stays on that record.
MEnemy* MEnemy::LoadFromPK(int32_t id) { return EnemyTable::LoadFromPK("id", id); }
MasterRecordSequence* MEnemy::LoadAll(System::String* whereClause) { return EnemyTable::LoadAll(whereClause); }

// The result follows the request, not the database: one entry per requested id, in the caller's
// order. For the ids 7, 3, 7 the condition is "id IN (7,3,7)", the query finds two rows, and the
// list holds three separate copies, the first and last both of enemy 7.
System::Collections::Generic::List<MEnemy*>* MEnemy::LoadFromIds(IntList* ids) {
    if (ids == nullptr) managed::ThrowNew<System::ArgumentNullException>("ids");
    std::string condition = "id IN (";
    // The comma goes before every id but the first, so none trails at the end. An empty list
    // leaves "id IN ()", and the query is still made with it.
    for (int32_t i = 0; i < ids->Count(); ++i) condition += (i == 0 ? "" : ",") + std::to_string(ids->get_Item(i));
    condition += ')';
    auto* byId = managed::New<System::Collections::Generic::Dictionary<int32_t, MEnemy*>>();
    // The rows may arrive in any order, so they are first indexed by id. LoadAll gets only a view
    // of the condition's text; the string has to stay alive and unchanged until this loop is done.
    managed::ForEach<MEnemy*>(EnemyTable::LoadAll(std::string_view(condition))->GetEnumerator(),
                              [byId](MEnemy* enemy) { byId->set_Item(enemy->get_Id(), enemy); });
    // The loaded records stay here: each placed enemy carries its stage state in a copy of its own.
    auto* copies = managed::New<System::Collections::Generic::List<MEnemy*>>(ids->Count());
    // The indexer throws for an id that has no row, so one unknown id fails the whole call instead
    // of shortening the list or leaving a null in it.
    for (int32_t i = 0; i < ids->Count(); ++i) copies->Add(byId->get_Item(ids->get_Item(i))->ShallowCopy());
    return copies;
}

// Strings are shared with the source, as only their pointers are passed on; numbers are the copy's
// own.
MEnemy* MEnemy::ShallowCopy() {
    auto* copy = managed::New<MEnemy>(
        id_, memo_, resource3DId_, variation_, movementSpeed_, initHp_, initAtk_, initDef_, initCrt_, maxHp_, maxAtk_,
        maxDef_, maxCrt_, atkRange_, atkWaitTime_, atkWaitTimeBlur_, behaviorType_, personalityType_, modelSpecies_,
        collisionSize_, mAttackCollisionId1_, atkType1_, weaponAttribute1_, atkMagnification1_, atkStatusEffect1_,
        atkStatusEffect1Probability_, atkStatusEffect1Time_, atkStatusEffect1Params_, mAttackCollisionId2_, atkType2_,
        weaponAttribute2_, atkMagnification2_, atkStatusEffect2_, atkStatusEffect2Probability_, atkStatusEffect2Time_,
        atkStatusEffect2Params_, mAttackCollisionId3_, atkType3_, weaponAttribute3_, atkMagnification3_,
        atkStatusEffect3_, atkStatusEffect3Probability_, atkStatusEffect3Time_, atkStatusEffect3Params_,
        nextAttackTime_, nextAttackTimeBlur_, exp_, coin_);
    // The constructor does not know these values, so they are carried over by hand. Any stage
    // state added to the class needs a line here too, or copies would start with its initial value
    // instead of the source's.
    copy->expCoefficient_ = expCoefficient_;
    copy->coinCoefficient_ = coinCoefficient_;
    copy->level_ = level_;
    copy->characterElementType_ = characterElementType_;
    copy->set_Size(get_Size());
    return copy;
}

System::String* MEnemy::ToString() { return EnemyTable::ToString(this); }

// The coefficient is applied to the row's figure anew each time and exp_ itself is not changed, so
// repeated calls do not compound.
int32_t MEnemy::get_ExpOnStage() const { return OnStage(exp_, expCoefficient_); }
int32_t MEnemy::get_CoinOnStage() const { return OnStage(coin_, coinCoefficient_); }

// The row holds the range in hundredths: 250 gives 2.5. The conversion to float comes before the
// division, since dividing whole numbers would cut this to 2.
float MEnemy::get_AttackRange() const { return float(atkRange_) / 100.0f; }
// Magnifications are percentages in the row and factors here: 150 gives 1.5, and 100 leaves a
// value multiplied by it unchanged.
float MEnemy::get_AttackMagnification1() const { return float(atkMagnification1_) / 100.0f; }
float MEnemy::get_AttackMagnification2() const { return float(atkMagnification2_) / 100.0f; }
float MEnemy::get_AttackMagnification3() const { return float(atkMagnification3_) / 100.0f; }

// The first attack's collision is looked up whatever its id is, without the test for 0 that the
// other two go through.
MAttackCollision* MEnemy::get_AttackCollision1() const { return MAttackCollision::LoadFromPK(mAttackCollisionId1_); }
// Callers must expect null here and for the third attack, namely when the row has 0 as the
// collision id.
MAttackCollision* MEnemy::get_AttackCollision2() const { return CollisionOrNone(mAttackCollisionId2_); }
MAttackCollision* MEnemy::get_AttackCollision3() const { return CollisionOrNone(mAttackCollisionId3_); }

// Only the stored species is raised to upper case, so the code has to be passed in upper case: a
// stored "hum" matches u"HUM" but not u"hum". The whole text must be equal; a prefix is not
// enough. The invariant conversion keeps the result independent of the device's language.
bool MEnemy::CheckModelSpecies(std::u16string_view code) const {
    // An enemy without a species matches no code at all.
    if (modelSpecies_ == nullptr) return false;
    System::String* species = managed::StringOps::ToUpperInvariant(modelSpecies_);
    return species->View() == code;
}

System::String* MEnemy::get_BackgroundSpriteName() const {
    // The sprite's name ends in the element's number, so value 3 gives "zk_frame_bgelement_3".
    // Renumbering the enum would point to other sprites. The element is stage state, so the name
    // can differ between copies of the same enemy.
    return System::String::New("zk_frame_bgelement_" + std::to_string(int32_t(characterElementType_)));
}

System::String* MEnemy::get_ResourceId() const {
    // A missing resource id becomes the empty text, so the result can be used as a string without
    // a null test.
    if (resource3DId_ == nullptr) return System::String::Empty();
    return managed::StringOps::ToLowerInvariant(resource3DId_);
}

MORVA_BIND(MEnemy) {
    // The variable b is not declared here; it comes from the MORVA_BIND macro.
    b.Interface<IObtainableThings>();
    MORVA_GETTER(Id);
    MORVA_GETTER(Memo);
    MORVA_GETTER(Resource3DId);
    MORVA_GETTER(Variation);
    MORVA_GETTER(MovementSpeed);
    MORVA_GETTER(InitHp);
    MORVA_GETTER(InitAtk);
    MORVA_GETTER(InitDef);
    MORVA_GETTER(InitCrt);
    MORVA_GETTER(MaxHp);
    MORVA_GETTER(MaxAtk);
    MORVA_GETTER(MaxDef);
    MORVA_GETTER(MaxCrt);
    MORVA_GETTER(AtkRange);
    MORVA_GETTER(AtkWaitTime);
    MORVA_GETTER(AtkWaitTimeBlur);
    MORVA_GETTER(BehaviorType);
    MORVA_GETTER(PersonalityType);
    MORVA_GETTER(ModelSpecies);
    MORVA_GETTER(CollisionSize);
    MORVA_GETTER(MAttackCollisionId1);
    MORVA_GETTER(AtkType1);
    MORVA_GETTER(WeaponAttribute1);
    MORVA_GETTER(AtkMagnification1);
    MORVA_GETTER(AtkStatusEffect1);
    MORVA_GETTER(AtkStatusEffect1Probability);
    MORVA_GETTER(AtkStatusEffect1Time);
    MORVA_GETTER(AtkStatusEffect1Params);
    MORVA_GETTER(MAttackCollisionId2);
    MORVA_GETTER(AtkType2);
    MORVA_GETTER(WeaponAttribute2);
    MORVA_GETTER(AtkMagnification2);
    MORVA_GETTER(AtkStatusEffect2);
    MORVA_GETTER(AtkStatusEffect2Probability);
    MORVA_GETTER(AtkStatusEffect2Time);
    MORVA_GETTER(AtkStatusEffect2Params);
    MORVA_GETTER(MAttackCollisionId3);
    MORVA_GETTER(AtkType3);
    MORVA_GETTER(WeaponAttribute3);
    MORVA_GETTER(AtkMagnification3);
    MORVA_GETTER(AtkStatusEffect3);
    MORVA_GETTER(AtkStatusEffect3Probability);
    MORVA_GETTER(AtkStatusEffect3Time);
    MORVA_GETTER(AtkStatusEffect3Params);
    MORVA_GETTER(NextAttackTime);
    MORVA_GETTER(NextAttackTimeBlur);
    MORVA_GETTER(Exp);
    MORVA_GETTER(Coin);
    MORVA_METHOD(LoadFromPK).Params("id");
    MORVA_METHOD(LoadAll).Params("whereClause");
    MORVA_METHOD(LoadFromIds).Params("ids");
    MORVA_METHOD(ShallowCopy);
    // Level, element type and, further down, Size are bound as properties, whereas the row's
    // values are bound through getters: these three are stage state, set after loading.
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(CharacterElementType);
    MORVA_METHOD(UpdateExpCoefficient).Params("coefficient");
    MORVA_METHOD(UpdateCoinCoefficient).Params("coefficient");
    MORVA_GETTER(ExpOnStage);
    MORVA_GETTER(CoinOnStage);
    MORVA_GETTER(AttackRange);
    MORVA_GETTER(AttackMagnification1);
    MORVA_GETTER(AttackMagnification2);
    MORVA_GETTER(AttackMagnification3);
    MORVA_GETTER(AttackCollision1);
    MORVA_GETTER(AttackCollision2);
    MORVA_GETTER(AttackCollision3);
    MORVA_GETTER(IsModelSpeciesHum);
    MORVA_GETTER(IsModelSpeciesZor);
    MORVA_GETTER(IsModelSpeciesYul);
    MORVA_GETTER(IsModelSpeciesWix);
    MORVA_GETTER(IsModelSpeciesJeb);
    MORVA_GETTER(IsModelSpeciesFub);
    MORVA_GETTER(BackgroundSpriteName);
    MORVA_GETTER(ObtainableThingsKind);
    MORVA_GETTER(Rarity);
    MORVA_GETTER(ResourceId);
    MORVA_PROPERTY(Size);
    // The coefficients are bound as private fields under their C++ names, underscore included, so
    // renaming a member also changes its bound name.
    MORVA_FIELD(expCoefficient_, managed::FieldAttr::Private);
    MORVA_FIELD(coinCoefficient_, managed::FieldAttr::Private);
}

}  // namespace Vantor::Model::Orvels
