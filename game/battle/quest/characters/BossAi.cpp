/*
 * Turns a boss's master rows into attack patterns that can be drawn and fired. The data passes
 * through three shapes: AiParameter holds one row entry in its raw integer units, BossAiDetails
 * copies it and adds the animation states, and BossAiPatternControl builds the Attack for it,
 * scaling the units on the way. The control then answers range queries by a weighted draw and
 * hands out the EX pattern separately. VitalChecker stands apart from this path and decides when a
 * HP threshold is crossed. List order is kept from the first step to the last.
 */
#include "game/battle/quest/characters/BossAi.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/StoredValues.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "scripting-api/math/Random.h"

namespace Vantor::Games::QuestBattle::Characters {
namespace {
using System::String;
using Vantor::Model::Orvels::MBoss;
using Vantor::Model::Orvels::MBossAi;
using Vantor::Model::Orvels::MCharacter;
using Vantor::Model::Orvels::MCharacterAttack;
using P = BossAiPatternType;

// Ends each report about one skipped attack, so the wording stays the same for a bad icon, a bad
// parameter and an empty group.
constexpr const char* kLeftOut = "the attack is left out";

// The status effect parameter a master text holds; false, said once, when it is no decimal integer.
bool ReadParameter(String* text, int32_t& value) {
    return ::Vantor::Common::StoredValues::TryReadInt32(text, value, "a boss attack's status effect parameter",
                                                        kLeftOut);
}

// The icon's number once its suffix is gone ("3_heavy1" without "_heavy1" is 3); false, said once, when none reads.
bool ReadIconNumber(String* icon, const char16_t* suffix, int32_t& value) {
    String* number = nullptr;
    if (icon != nullptr) {
        std::u16string text(icon->View());
        const std::u16string cut(suffix);
        // Every occurrence goes, and the search restarts from the front after each cut, so one
        // formed by joining the two sides is removed too. The suffix must not be empty: an empty
        // text is found at every position and the loop would not end.
        for (size_t at = text.find(cut); at != std::u16string::npos; at = text.find(cut)) text.erase(at, cut.size());
        number = String::NewUtf16(text);
    }
    return ::Vantor::Common::StoredValues::TryReadInt32(number, value, "a boss attack's icon", kLeftOut);
}

// Formats through the managed StringBuilder, not std::to_string, which would print six decimals
// whatever the value.
String* AiNumber(float value) {
    auto* text = managed::New<System::Text::StringBuilder>();
    text->Append(value);
    return text->ToString();
}
}  // namespace

// Stores the values as the rows give them; magnification and ready time stay integers here and are
// scaled only when BossAiPatternControl builds the attack.
AiParameter::AiParameter(int32_t attackNumber, int32_t ratio, RangeRadiusType range, BossAiPatternType pattern,
                         int32_t collisionId, int32_t magnification, String* statusEffect, int32_t probability,
                         int32_t time, int32_t parameter, int32_t readyTime, int32_t weaponAttribute)
    : AttackNumber(attackNumber),
      Ratio(ratio),
      Pattern(pattern),
      CollisionId(collisionId),
      AttackMagnification(magnification),
      StatusEffect(statusEffect),
      StatusEffectProbability(probability),
      StatusEffectTime(time),
      StatusEffectParameter(parameter),
      ReadyTime(readyTime),
      WeaponAttribute(weaponAttribute),
      RangeRadType(range) {}

// Chooses the source of the patterns: a non-zero base character id takes the character's attacks,
// otherwise the AI row's own three are used. The two are never mixed, and the result is a list,
// possibly empty, not null.
AiParameter::ParameterList* AiParameter::Create(MBoss* boss, MBossAi* ai) {
    auto* list = managed::New<ParameterList>();
    if (boss->get_MCharacterIdBase() != 0) {
        MCharacter* character = MCharacter::LoadFromPK(boss->get_MCharacterIdBase());
        // A boss built on a character the master lacks has none of its attacks (said once), as one whose
        // attacks do not read keeps none of those.
        if (character == nullptr) {
            ::Vantor::Common::StoredValues::ReportUnreadable(
                "character", String::New(std::to_string(boss->get_MCharacterIdBase())),
                "a character-based boss (no character row)", "its attacks are left out");
            return list;
        }
        ParameterList* based = FromBaseCharacter(ai, character);
        for (int32_t i = 0; i < based->Count(); ++i)
            if ((*based)[i] != nullptr) list->Add((*based)[i]);
        return list;
    }
    // A null means the row leaves that slot unused. The others keep the order 1, 2, 3.
    for (AiParameter* p : {FromAttack1(ai), FromAttack2(ai), FromAttack3(ai)})
        if (p != nullptr) list->Add(p);
    return list;
}

// One reader for all three slots, since they differ only in the number inside the getter names. A
// type of 0 marks the slot as unused and gives null; any other value is cast directly to the range
// class. The slot's wait time becomes the ready time.
#define VANTOR_FROM_ATTACK(N)                                                                                     \
    AiParameter* AiParameter::FromAttack##N(MBossAi* ai) {                                                        \
        if (ai->get_Attack##N##Type() == 0) return nullptr;                                                       \
        return managed::New<AiParameter>(                                                                         \
            N, ai->get_Attack##N##Ratio(), static_cast<RangeRadiusType>(ai->get_Attack##N##Type()), P::Attack##N, \
            ai->get_MAttackCollisionIdAttack##N(), ai->get_Attack##N##Magnification(),                            \
            ai->get_Attack##N##StatusEffect(), ai->get_Attack##N##StatusEffectProbability(),                      \
            ai->get_Attack##N##StatusEffectTime(), ai->get_Attack##N##StatusEffectParams(),                       \
            ai->get_Attack##N##WaitTime(), ai->get_Attack##N##WeaponAttribute());                                 \
    }
// Each use needs a matching FromAttack declaration in the class, a P::Attack value of the same
// number and the numbered getters on the AI row.
VANTOR_FROM_ATTACK(1)
VANTOR_FROM_ATTACK(2)
VANTOR_FROM_ATTACK(3)
#undef VANTOR_FROM_ATTACK

AiParameter::ParameterList* AiParameter::FromBaseCharacter(MBossAi* ai, MCharacter* character) {
    // Checked before anything is read, since the table below calls getters on the character for
    // every attack at once.
    if (character == nullptr) managed::ThrowNullReference();
    auto* list = managed::New<ParameterList>();
    // One line per character attack, so that the loop below can treat normal, heavy and EX alike.
    // Weights and range classes come from the AI row, while groups, icons and status effects come
    // from the character.
    struct Entry {
        int32_t group;
        int32_t attackNumber;
        P pattern;
        int32_t ratio;
        int32_t range;
        String* icon;
        const char16_t* suffix;
        String* status;
        int32_t probability, time;
        String* params;
    };
    // The normal attack alone has number 1, which later forms its animation state names; the
    // others have fixed names and pass 0. Missing optional values become 0. EX has no icon or
    // suffix, so its weapon attribute stays 0.
    const Entry entries[] = {
        {character->get_MCharacterAttackGroupIdNormal().GetValueOrDefault(), 1, P::CBAttack,
         ai->get_CharacterBossAttackRatio(), ai->get_CharacterBossAttackType(), character->get_NormalAtkIcon(),
         u"_normal", character->get_NormalAtkStateEffect(),
         character->get_NormalAtkStateEffectProbability().GetValueOrDefault(),
         character->get_NormalAtkStateEffectTime().GetValueOrDefault(), character->get_NormalAtkStateEffectParams()},
        {character->get_MCharacterAttackGroupIdHeavy1().GetValueOrDefault(), 0, P::Sp1, ai->get_CharacterBossSp1Ratio(),
         ai->get_CharacterBossSp1Type(), character->get_HeavyAtkIcon1(), u"_heavy1",
         character->get_HeavyAtkStatusEffect1(), character->get_HeavyAtkStatusEffect1Probability().GetValueOrDefault(),
         character->get_HeavyAtkStatusEffect1Time().GetValueOrDefault(), character->get_HeavyAtkStatusEffect1Params()},
        {character->get_MCharacterAttackGroupIdHeavy2().GetValueOrDefault(), 0, P::Sp2, ai->get_CharacterBossSp2Ratio(),
         ai->get_CharacterBossSp2Type(), character->get_HeavyAtkIcon2(), u"_heavy2",
         character->get_HeavyAtkStatusEffect2(), character->get_HeavyAtkStatusEffect2Probability().GetValueOrDefault(),
         character->get_HeavyAtkStatusEffect2Time().GetValueOrDefault(), character->get_HeavyAtkStatusEffect2Params()},
        {character->get_MCharacterAttackGroupIdHeavy3().GetValueOrDefault(), 0, P::Sp3, ai->get_CharacterBossSp3Ratio(),
         ai->get_CharacterBossSp3Type(), character->get_HeavyAtkIcon3(), u"_heavy3",
         character->get_HeavyAtkStatusEffect3(), character->get_HeavyAtkStatusEffect3Probability().GetValueOrDefault(),
         character->get_HeavyAtkStatusEffect3Time().GetValueOrDefault(), character->get_HeavyAtkStatusEffect3Params()},
        {character->get_MCharacterAttackGroupIdEx().GetValueOrDefault(), 0, P::Ex, ai->get_CharacterBossExRatio(),
         ai->get_CharacterBossExType(), nullptr, nullptr, character->get_ExAtkStatusEffect(),
         character->get_ExAtkStatusEffectProbability().GetValueOrDefault(),
         character->get_ExAtkStatusEffectTime().GetValueOrDefault(), character->get_ExAtkStatusEffectParams()},
    };
    for (const Entry& e : entries) {
        // A group id of 0, which also stands for a missing one, means the character lacks this
        // attack, so it is passed over without a report.
        if (e.group == 0) continue;
        auto* rows = MCharacterAttack::LoadFromGroupId(e.group);
        // An attack whose group has no attack row, or whose icon or parameter does not read, is left out; the boss
        // keeps its other attacks.
        if (rows->Count() == 0) {
            const std::string group = std::to_string(e.group);
            ::Vantor::Common::StoredValues::ReportUnreadable("attack group", String::New(group),
                                                             "a character-based boss (no attack row)", kLeftOut);
            continue;
        }
        // Only the group's first row supplies the collision and the magnification; further rows
        // are not read here.
        MCharacterAttack* row = (*rows)[0];
        int32_t weapon = 0;
        int32_t parameter = 0;
        // The null suffix test keeps EX out of the icon reading, which would otherwise build a
        // string from a null pointer.
        if (e.suffix != nullptr && !ReadIconNumber(e.icon, e.suffix, weapon)) continue;
        if (!ReadParameter(e.params, parameter)) continue;
        // The ready time is 0 for every character attack; only the AI row's own three slots carry
        // one.
        list->Add(managed::New<AiParameter>(e.attackNumber, e.ratio, static_cast<RangeRadiusType>(e.range), e.pattern,
                                            row->get_MAttackCollisionId(), row->get_AtkMagnification(), e.status,
                                            e.probability, e.time, parameter, 0, weapon));
    }
    // The dash has no collision or status effect, and a weight of 0 or less leaves it out. The
    // attacks above are listed even at weight 0, which matters for EX: the draw cannot pick it,
    // but GetExBapm still finds it.
    if (ai->get_CharacterBossOtherAttackRatio() > 0)
        list->Add(managed::New<AiParameter>(0, ai->get_CharacterBossOtherAttackRatio(),
                                            static_cast<RangeRadiusType>(ai->get_CharacterBossOtherAttackType()),
                                            P::Dash, 0, 0, String::Empty(), 0, 0, 0, 0, 0));
    return list;
}

// Copies the parameter and works out the animation states. attackInfo keeps its default here,
// because building it takes the owner, which only BossAiPatternControl has.
BossAiDetails::BossAiDetails(AiParameter* p)
    : Pattern(p->get_Pattern()),
      Ratio(p->get_Ratio()),
      AiDataNumber(p->get_AttackNumber()),
      RangeRadType(p->get_RangeRadType()),
      CollisionId(p->get_CollisionId()),
      AtkMagni(p->get_AttackMagnification()),
      BadStaType(p->get_StatusEffect()),
      BadStaProbability(p->get_StatusEffectProbability()),
      BadStaTime(p->get_StatusEffectTime()),
      BadStaPara(p->get_StatusEffectParameter()),
      AttackReadyTime(p->get_ReadyTime()),
      WeaponAttribute(p->get_WeaponAttribute()) {
    // These defaults cover what the switch leaves alone: the three Sp patterns set no ready state,
    // and the dash sets neither.
    animStateAttack = String::Empty();
    animStateReady = MORVA_LITERAL("no state");
    const std::string number = std::to_string(AiDataNumber);
    switch (Pattern) {
        case P::Attack1:
        case P::Attack2:
        case P::Attack3:
        case P::CBAttack:
            // The number makes the names: pattern Attack2 with number 2 gives "Attack2" and
            // "Attack2Ready". A character's normal attack has number 1 and so uses the Attack1
            // states.
            animStateAttack = String::New("Attack" + number);
            animStateReady = String::New("Attack" + number + "Ready");
            break;
        case P::Sp1:
            animStateAttack = MORVA_LITERAL("Sp1");
            break;
        case P::Sp2:
            animStateAttack = MORVA_LITERAL("Sp2");
            break;
        case P::Sp3:
            animStateAttack = MORVA_LITERAL("Sp3");
            break;
        case P::Ex:
            animStateAttack = MORVA_LITERAL("Skill");
            // EX borrows the first attack's ready state for its wind-up.
            animStateReady = MORVA_LITERAL("Attack1Ready");
            break;
        default:
            break;
    }
}

// Makes one detail per parameter in the same order, so an empty parameter list gives an empty
// detail list.
BossAiDetails::DetailList* BossAiDetails::Create(MBoss* boss, MBossAi* ai) {
    auto* details = managed::New<DetailList>();
    AiParameter::ParameterList* parameters = AiParameter::Create(boss, ai);
    for (int32_t i = 0; i < parameters->Count(); ++i) details->Add(managed::New<BossAiDetails>((*parameters)[i]));
    return details;
}

// Writes the pattern as text, starting like "[Attack1:ratio=30]". The [AttackData] part reads
// attackInfo, so it shows default values until BossAiPatternControl has filled it.
String* BossAiDetails::GetDataString() {
    auto* text = managed::New<System::Text::StringBuilder>();
    auto add = [text](const std::string& part) { text->Append(String::New(part)); };
    auto addText = [text](String* part) { text->Append(part); };
    // Enums are boxed so that the managed ToString writes them; std::to_string is used for the
    // plain integers.
    addText(String::Concat(MORVA_LITERAL("["), managed::Box(Pattern)->ToString()));
    add(":ratio=" + std::to_string(Ratio) + "]");
    addText(String::Concat(MORVA_LITERAL("RangeRadType="), managed::Box(RangeRadType)->ToString()));
    add("/CollisionId=" + std::to_string(CollisionId) + "/AtkMagni=" + std::to_string(AtkMagni) + "/BadStaType=");
    addText(BadStaType);
    add("/BadStaProbability=" + std::to_string(BadStaProbability) + "/BadStaTime=" + std::to_string(BadStaTime) +
        "/BadStaPara=" + std::to_string(BadStaPara) + "/AttackReadyTime=" + std::to_string(AttackReadyTime) +
        "/:animStateAttack=");
    addText(animStateAttack);
    add("/animStateReady=");
    addText(animStateReady);
    add("\n[AttackData]AttackRange=");
    addText(AiNumber(attackInfo.get_AttackRange()));
    add("/CollisionId=" + std::to_string(attackInfo.CollisionId));
    return text->ToString();
}

// Takes the list as it is: no attacks are built, and isHasExAttack stays false even when the list
// holds an EX pattern.
BossAiPatternControl::BossAiPatternControl(BossAiDetails::DetailList* details) : bossAiDetails(details) {}

// Builds the attack of each pattern for the given owner. The owner's CharacterStatus must already
// be filled, as each attack is set up with it.
BossAiPatternControl::BossAiPatternControl(MBoss* boss, MBossAi* ai, Enemy* owner) {
    bossAiDetails = BossAiDetails::Create(boss, ai);
    for (int32_t i = 0; i < bossAiDetails->Count(); ++i) {
        BossAiDetails* detail = (*bossAiDetails)[i];
        // A dash strikes nothing, so it keeps a default attackInfo but stays in the list and can
        // still be drawn.
        if (detail->Pattern == P::None || detail->Pattern == P::Dash) continue;
        Battle::Attack attack{};
        // Scales the raw units: a magnification of 150 becomes 1.5 and a ready time of 800 becomes
        // 0.8.
        attack.Set(owner, owner->CharacterStatus.Get(),
                   Vantor::Model::Orvels::MAttackCollision::LoadFromPK(detail->CollisionId),
                   float(detail->AtkMagni) * 0.01f, float(detail->AttackReadyTime) * 0.001f);
        attack.SetBadStatus(detail->BadStaType, detail->BadStaProbability, detail->BadStaTime);
        attack.EffectType = static_cast<Battle::AttackEffectType>(detail->WeaponAttribute);
        // Only the special and EX patterns set a button type; ordinary attacks keep what the
        // attack already holds.
        switch (detail->Pattern) {
            case P::Sp1:
                attack.AttackButtonType = Battle::AttackButtonType::SP1;
                break;
            case P::Sp2:
                attack.AttackButtonType = Battle::AttackButtonType::SP2;
                break;
            case P::Sp3:
                attack.AttackButtonType = Battle::AttackButtonType::SP3;
                break;
            case P::Ex:
                attack.AttackButtonType = Battle::AttackButtonType::Ex;
                isHasExAttack = true;
                // Copied by value, so the button type and status effect have to be set before this
                // point. Later changes to the detail's attackInfo do not reach this copy.
                exAttack = attack;
                break;
            default:
                break;
        }
        detail->attackInfo = attack;
    }
}

// The boss keeps its distance by its basic attack: the first Attack1 or CBAttack entry decides. If
// that attack was left out, the answer is Short, whatever the other patterns use.
RangeRadiusType BossAiPatternControl::GetKeepRadType() {
    for (int32_t i = 0; i < bossAiDetails->Count(); ++i) {
        BossAiDetails* detail = (*bossAiDetails)[i];
        if (detail->Pattern == P::Attack1 || detail->Pattern == P::CBAttack) return detail->RangeRadType;
    }
    return RangeRadiusType::Short;
}

// Gives null when nothing can be drawn, so callers have to allow for no pattern.
BossAiDetails* BossAiPatternControl::GetPatternOnRange(RangeRadiusType range) {
    auto* candidates = managed::New<BossAiDetails::DetailList>();
    // In 64 bits: the master's weights may add up past the 32-bit range.
    int64_t sum = 0;
    for (int32_t i = 0; i < bossAiDetails->Count(); ++i)
        if ((*bossAiDetails)[i]->RangeRadType == range) {
            candidates->Add((*bossAiDetails)[i]);
            sum += (*bossAiDetails)[i]->Ratio;
        }
    // The fallback runs only when no entry has the exact class. Entries that match but weigh 0 in
    // total block it, and the result is null. The comparison relies on the enum's values rising
    // with distance.
    if (candidates->Count() == 0) {
        for (int32_t i = 0; i < bossAiDetails->Count(); ++i)
            if ((*bossAiDetails)[i]->RangeRadType >= range) {
                candidates->Add((*bossAiDetails)[i]);
                sum += (*bossAiDetails)[i]->Ratio;
            }
    }
    if (candidates->Count() == 0 || sum <= 0) return nullptr;
    // The draw takes 32-bit bounds, so a larger sum is capped instead of wrapping to a negative
    // number.
    int64_t r = MorvaEngine::Random::Range(0, int32_t(std::min<int64_t>(sum, INT32_MAX)));
    // Walks the weights, taking each one off the draw until it fits. With ratios 50, 30 and 20, a
    // draw of 65 misses the first, drops to 15 and picks the second. An entry of ratio 0 is never
    // picked, since r is not below 0.
    for (int32_t i = 0; i < candidates->Count(); ++i) {
        BossAiDetails* detail = (*candidates)[i];
        if (r < detail->Ratio) return detail;
        r -= detail->Ratio;
    }
    return nullptr;
}

// Finds the EX pattern without regard to range or weight, which lets the EX stock start it even
// when the draw would not. Null when the boss has none.
BossAiDetails* BossAiPatternControl::GetExBapm() {
    for (int32_t i = 0; i < bossAiDetails->Count(); ++i)
        if ((*bossAiDetails)[i]->Pattern == P::Ex) return (*bossAiDetails)[i];
    return nullptr;
}

// Fires at most once per checker and only strictly below the rate: at 0.5 with 1000 maximum HP,
// 500 does not fire and 499 does.
bool VitalChecker::Check(int32_t hp, int32_t hpMax) {
    if (isChecked) return false;
    // Both sides are converted first, because an integer division would give 0 for anything under
    // full HP.
    const float current = float(hp) / float(hpMax);
    if (checkRate <= current) return false;
    ::Debug::Log(
        String::Concat(String::Concat(MORVA_LITERAL("チェックレートを下回りました。check="), AiNumber(checkRate)),
                       String::Concat(MORVA_LITERAL(" current="), AiNumber(current))));
    // Stays set for good, so healing above the threshold and dropping again adds no second stock.
    isChecked = true;
    return true;
}

}  // namespace Vantor::Games::QuestBattle::Characters

MORVA_BIND(Vantor::Games::QuestBattle::Characters::AiParameter) {
    MORVA_METHOD(Create).Params("boss, ai");
    MORVA_METHOD(FromBaseCharacter).Params("ai, character");
    MORVA_METHOD(FromAttack1).Params("ai");
    MORVA_METHOD(FromAttack2).Params("ai");
    MORVA_METHOD(FromAttack3).Params("ai");
    // Each property relies on the get_ and set_ pair that the header's property macro makes for
    // the same name.
    MORVA_PROPERTY(AttackNumber);
    MORVA_PROPERTY(Ratio);
    MORVA_PROPERTY(Pattern);
    MORVA_PROPERTY(CollisionId);
    MORVA_PROPERTY(AttackMagnification);
    MORVA_PROPERTY(StatusEffect);
    MORVA_PROPERTY(StatusEffectProbability);
    MORVA_PROPERTY(StatusEffectTime);
    MORVA_PROPERTY(StatusEffectParameter);
    MORVA_PROPERTY(ReadyTime);
    MORVA_PROPERTY(WeaponAttribute);
    MORVA_PROPERTY(RangeRadType);
}

MORVA_BIND(Vantor::Games::QuestBattle::Characters::BossAiDetails) {
    MORVA_FIELD(Pattern);
    MORVA_FIELD(Ratio);
    MORVA_FIELD(attackInfo);
    MORVA_FIELD(animStateAttack);
    MORVA_FIELD(animStateReady);
    MORVA_FIELD(AiDataNumber);
    MORVA_FIELD(RangeRadType);
    MORVA_FIELD(CollisionId);
    MORVA_FIELD(AtkMagni);
    MORVA_FIELD(BadStaType);
    MORVA_FIELD(BadStaProbability);
    MORVA_FIELD(BadStaTime);
    MORVA_FIELD(BadStaPara);
    MORVA_FIELD(AttackReadyTime);
    MORVA_FIELD(WeaponAttribute);
    MORVA_METHOD(Create).Params("boss, ai");
    MORVA_METHOD(GetDataString);
    // Worked out from AttackReadyTime on each call, so it has no field of its own and follows
    // changes to that one.
    MORVA_GETTER(AttackReadyTimeSec);
}

MORVA_BIND(Vantor::Games::QuestBattle::Characters::BossAiPatternControl) {
    MORVA_FIELD(bossAiDetails);
    MORVA_FIELD(currentAiDetail);
    MORVA_FIELD(isHasExAttack);
    MORVA_FIELD(exAttack);
    MORVA_METHOD(GetKeepRadType);
    MORVA_METHOD(GetPatternOnRange).Params("range");
    MORVA_METHOD(GetExBapm);
    MORVA_GETTER(IsHasEx);
    // Returns the attack by value; changing the result leaves exAttack as it was.
    MORVA_GETTER(ExAttack);
}

MORVA_BIND(Vantor::Games::QuestBattle::Characters::VitalChecker) {
    MORVA_FIELD(isChecked);
    // A fraction such as 0.5, not the whole percent that the thresholds are listed in.
    MORVA_FIELD(checkRate);
    MORVA_METHOD(Check).Params("hp, hpMax");
}
