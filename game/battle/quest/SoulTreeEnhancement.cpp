/*
 * Adds up the bonuses of a character's own and linked soul skills and answers battle queries from
 * the total. Setup feeds each skill into the sum and into either the own or the linked set, then
 * limits the rates that must not fall below zero. The chance queries compare the sum with a random
 * draw from one source shared by all instances, while the display getters pack sum, own and linked
 * values into an EnhanceData as whole percents. Setup has to run before the queries for the skills
 * to count.
 */
#include "game/battle/quest/SoulTreeEnhancement.h"

#include <cmath>
#include <string>

#include "framework/core/logging/Logger.h"
#include "game/battle/quest/Attack.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/model/CharacterSkillModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Random.h"

namespace Vantor::Games::QuestBattle {
namespace {
std::unique_ptr<managed::corlib::Random> s_soulTreeRandom;

// Rounds to the nearest whole number, with halves going to the even one in the default rounding
// mode: 0.125 gives 12.5 and then 12, while 0.375 gives 38.
int32_t WholePercent(float value) { return int32_t(std::nearbyint(double(value * 100.0f))); }

float AtLeastZero(float value) { return value < 0 ? 0 : value; }

EnhanceData* Line(const char* key, float sum, float mine, float link) {
    return managed::New<EnhanceData>(Vantor::Model::Orvels::MDictionary::GetTranslatedText(System::String::New(key)),
                                     sum, mine, link);
}
}  // namespace

// The three values are rounded separately, so the parts need not add up to the sum: two parts of
// 0.125 show as 12 each beside a sum of 25.
EnhanceData::EnhanceData(System::String* name, float sum, float mine, float link)
    : nameVal(name), sumVal(WholePercent(sum)), mineVal(WholePercent(mine)), linkVal(WholePercent(link)) {}

void SoulTreeEnhancement::EnhanceParam::SetSoulSkillProperty(Vantor::Model::CharacterSkillModel* skill) {
    if (skill == nullptr || skill->get_Type() == nullptr) return;
    const std::string type = skill->get_Type()->ToUTF8();
    // Skill values are percents: 15 becomes 0.15.
    const float v = float(skill->get_Value()) * 0.01f;
    struct Effect {
        const char* type;
        float EnhanceParam::*field;
        float sign;
    };
    // The sign tells whether a skill raises its field or lowers it. A last_dmg_down_rate_all skill
    // of 15 takes 0.15 off lastRcvDmgRateAll, and a second one takes off its own share as well.
    static const Effect kEffects[] = {
        {"last_atk_dmg_up_rate_normal", &EnhanceParam::lastAtkDmgRateNormal, 1},
        {"last_atk_dmg_up_rate_heavy", &EnhanceParam::lastAtkDmgRateSp, 1},
        {"last_atk_dmg_up_rate_ex", &EnhanceParam::lastAtkDmgRateEx, 1},
        {"last_dmg_down_rate_all", &EnhanceParam::lastRcvDmgRateAll, -1},
        {"cool_time_reudction_rate", &EnhanceParam::coolTimeLengthRate, -1},
        {"dmg_invalid_probability", &EnhanceParam::rcvDmgInvalidProb, 1},
        {"dying_survival_probability", &EnhanceParam::dyingSurvivalProb, 1},
        {"regist_par_time_rate", &EnhanceParam::badStTimeRatePar, -1},
        {"regist_frz_time_rate", &EnhanceParam::badStTimeRateFrz, -1},
        {"regist_cnf_time_rate", &EnhanceParam::badStTimeRateCnf, -1},
        {"regist_slow_time_rate", &EnhanceParam::badStTimeRateSpd, -1},
        {"regist_psn_time_rate", &EnhanceParam::badStTimeRatePsn, -1},
        {"regist_brn_time_rate", &EnhanceParam::badStTimeRateBrn, -1},
        {"block_start_healing_rate", &EnhanceParam::blockStartHealingRate, 1},
    };
    for (const Effect& e : kEffects) {
        // The match is exact, spelling included, and a type without an entry changes nothing.
        if (type == e.type) {
            this->*e.field += e.sign * v;
            return;
        }
    }
}

// Covers the eight fields that the effect table lowers. A rate of 0.2 reduced by 0.3 ends at 0
// instead of -0.1, so stacked reductions cannot turn a rate negative.
float SoulTreeEnhancement::EnhanceParam::CorrectValue() {
    lastRcvDmgRateAll = AtLeastZero(lastRcvDmgRateAll);
    coolTimeLengthRate = AtLeastZero(coolTimeLengthRate);
    badStTimeRatePsn = AtLeastZero(badStTimeRatePsn);
    badStTimeRateBrn = AtLeastZero(badStTimeRateBrn);
    badStTimeRatePar = AtLeastZero(badStTimeRatePar);
    badStTimeRateFrz = AtLeastZero(badStTimeRateFrz);
    badStTimeRateCnf = AtLeastZero(badStTimeRateCnf);
    badStTimeRateSpd = AtLeastZero(badStTimeRateSpd);
    return badStTimeRateSpd;
}

// A field added to EnhanceParam needs a line here too, or the own and linked sets would start with
// its constructed value.
void SoulTreeEnhancement::EnhanceParam::AllZero() {
    lastAtkDmgRateNormal = lastAtkDmgRateSp = lastAtkDmgRateEx = lastRcvDmgRateAll = 0;
    vitalAbsorbProb = vitalAbsorbRate = coolTimeLengthRate = rcvDmgInvalidProb = dyingSurvivalProb = 0;
    isDyingSurvivalUsed = false;
    badStTimeRatePsn = badStTimeRateBrn = badStTimeRatePar = badStTimeRateFrz = badStTimeRateCnf = 0;
    badStTimeRateSpd = blockStartHealingRate = 0;
}

// The own and linked sets start at zero so that they show only their contributions.
SoulTreeEnhancement::SoulTreeEnhancement()
    : logger(Pinwale::Logger::Get<SoulTreeEnhancement>()),
      mine(managed::New<EnhanceParam>()),
      link(managed::New<EnhanceParam>()),
      sum(managed::New<EnhanceParam>()) {
    // The sum is left out and keeps the values it was constructed with, which the skills then
    // raise or lower.
    mine->AllZero();
    link->AllZero();
}

void SoulTreeEnhancement::Setup(System::Collections::Generic::List<Vantor::Model::CharacterSkillModel*>* skills,
                                bool own) {
    // A null list leaves all three sets as they were.
    if (skills == nullptr) return;
    EnhanceParam* part = own ? mine.Get() : link.Get();
    for (Vantor::Model::CharacterSkillModel* skill : *skills) {
        // Values add to what earlier calls left, so own and linked skills can be set up in two
        // calls, but passing the same list twice counts it twice.
        sum->SetSoulSkillProperty(skill);
        part->SetSoulSkillProperty(skill);
    }
    sum->CorrectValue();
    mine->CorrectValue();
    link->CorrectValue();
    logger->Debug(MORVA_LITERAL("SoulTree Enhansment setup complete!"));
}

int32_t SoulTreeEnhancement::VitalAbsorbProbCalc(int32_t damage) {
    // The draw lies from 0 up to but not including 1, so a probability of 0 never succeeds and 1
    // always does. On success the share is rounded down: damage 250 at a rate of 0.05 gives 12.
    if (Draw() < double(sum->vitalAbsorbProb)) return int32_t(std::floor(float(damage) * sum->vitalAbsorbRate));
    return 0;
}

// Each read makes a new draw and may answer differently, so a caller should read it once per
// decision and keep the result.
bool SoulTreeEnhancement::get_IsRcvDmgInvalidProb() { return Draw() < double(sum->rcvDmgInvalidProb); }

bool SoulTreeEnhancement::get_IsDyingSurvivalProb() {
    // Survival succeeds at most once until AllZero clears the flag. A failed draw leaves the
    // chance open, and after a success no further draw is made.
    if (sum->isDyingSurvivalUsed) return false;
    if (Draw() < double(sum->dyingSurvivalProb)) {
        sum->isDyingSurvivalUsed = true;
        return true;
    }
    return false;
}

EnhanceData* SoulTreeEnhancement::GetRcvDmgInvalidProb() {
    return Line("soullink_dmg_invalid_probability", sum->rcvDmgInvalidProb, mine->rcvDmgInvalidProb,
                link->rcvDmgInvalidProb);
}

EnhanceData* SoulTreeEnhancement::GetDyingSurvivalProb() {
    return Line("soullink_dying_survival_probability", sum->dyingSurvivalProb, mine->dyingSurvivalProb,
                link->dyingSurvivalProb);
}

EnhanceData* SoulTreeEnhancement::GetBlockStartHealingRate() {
    return Line("soullink_block_start_healing_rate", sum->blockStartHealingRate, mine->blockStartHealingRate,
                link->blockStartHealingRate);
}

EnhanceData* SoulTreeEnhancement::GetVitalAbsorbProb() {
    // This label is passed as it stands, without the dictionary lookup that Line does for the
    // others.
    return managed::New<EnhanceData>(System::String::New("体力吸収"), sum->vitalAbsorbProb, mine->vitalAbsorbProb,
                                     link->vitalAbsorbProb);
}

void SoulTreeEnhancement::SetRandom(std::unique_ptr<managed::corlib::Random> random) {
    // Replaces the source for every instance. A seeded one makes the draws repeatable, and null
    // makes the next draw create a default one.
    s_soulTreeRandom = std::move(random);
}

double SoulTreeEnhancement::Draw() {
    if (!s_soulTreeRandom) s_soulTreeRandom = std::make_unique<managed::corlib::Random>();
    return s_soulTreeRandom->NextDouble();
}

MORVA_BIND(EnhanceData) {
    MORVA_FIELD(nameVal);
    MORVA_FIELD(sumVal);
    MORVA_FIELD(mineVal);
    MORVA_FIELD(linkVal);
    MORVA_GETTER(IsHaveMine);
    MORVA_GETTER(IsHaveLink);
}

MORVA_BIND(SoulTreeEnhancement::EnhanceParam) {
    MORVA_FIELD(lastAtkDmgRateNormal);
    MORVA_FIELD(lastAtkDmgRateSp);
    MORVA_FIELD(lastAtkDmgRateEx);
    MORVA_FIELD(lastRcvDmgRateAll);
    MORVA_FIELD(vitalAbsorbProb);
    MORVA_FIELD(vitalAbsorbRate);
    MORVA_FIELD(coolTimeLengthRate);
    MORVA_FIELD(rcvDmgInvalidProb);
    MORVA_FIELD(dyingSurvivalProb);
    MORVA_FIELD(isDyingSurvivalUsed);
    MORVA_FIELD(badStTimeRatePsn);
    MORVA_FIELD(badStTimeRateBrn);
    MORVA_FIELD(badStTimeRatePar);
    MORVA_FIELD(badStTimeRateFrz);
    MORVA_FIELD(badStTimeRateCnf);
    MORVA_FIELD(badStTimeRateSpd);
    MORVA_FIELD(blockStartHealingRate);
    MORVA_METHOD(SetSoulSkillProperty);
    MORVA_METHOD(CorrectValue);
    MORVA_METHOD(AllZero);
}

MORVA_BIND(SoulTreeEnhancement) {
    MORVA_METHOD(Setup);
    MORVA_METHOD(LastAtkDmgCalc);
    MORVA_METHOD(VitalAbsorbProbCalc);
    MORVA_GETTER(IsRcvDmgInvalidProb);
    MORVA_GETTER(IsDyingSurvivalProb);
    MORVA_METHOD(GetRcvDmgInvalidProb);
    MORVA_METHOD(GetDyingSurvivalProb);
    MORVA_METHOD(GetBlockStartHealingRate);
    MORVA_METHOD(GetVitalAbsorbProb);
    MORVA_GETTER(MineParam);
    MORVA_GETTER(LinkParam);
}

}  // namespace Vantor::Games::QuestBattle
