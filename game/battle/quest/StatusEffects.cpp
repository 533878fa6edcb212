/*
 * Keeps two independent timed states for a character, a stat buff and one bad status. The buff
 * turns attack figures into multipliers and advances its own clock in TimeUpdate, while the bad
 * status stays until Finish is called. CheckChangeBadStatus and Resume are the two ways into a bad
 * status, from a hit or from saved data, and both end in the same set-up steps. Those steps depend
 * on order: StateType picks the parent node, and the effect object and sound are then made from
 * both. Finish undoes them and leaves the slot free for the next hit.
 */
#include "game/battle/quest/StatusEffects.h"

#include <charconv>
#include <cmath>
#include <string>

#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/ParticleSystem.h"

namespace Vantor::Games::QuestBattle::UI {
namespace {
using Battle::StateEffectType;
using MorvaEngine::Color;

// Scales the time by the rate for that one status: 10 seconds at a rate of 0.7 become 7. A type
// outside these six keeps its full time, so the caller sees no shortening and shows no resistance
// mark.
float ResistedTime(SoulTreeEnhancement* enhance, StateEffectType type, float time) {
    switch (type) {
        case StateEffectType::Cnf:
            return time * enhance->get_BadStTimeRateCnf();
        case StateEffectType::Frz:
            return time * enhance->get_BadStTimeRateFrz();
        case StateEffectType::Par:
            return time * enhance->get_BadStTimeRatePar();
        case StateEffectType::Brn:
            return time * enhance->get_BadStTimeRateBrn();
        case StateEffectType::Psn:
            return time * enhance->get_BadStTimeRatePsn();
        case StateEffectType::Spd:
            return time * enhance->get_BadStTimeRateSpd();
        default:
            return time;
    }
}

// Decides both the node the effect hangs on and the extra height SetNodeScale adds; the remaining
// types go to the chest.
bool UsesHead(StateEffectType type) { return type == StateEffectType::Cnf || type == StateEffectType::Psn; }

// A null dictionary, a missing key and a null value all come back as empty text, which both
// parsers below reject, so Resume needs no separate check for them.
std::string SavedText(StateEffectSingle::SavedData* data, const char* key) {
    System::Object* value = nullptr;
    if (data == nullptr || !data->TryGetValue(System::String::New(key), &value) || value == nullptr) return {};
    return value->ToString()->ToUTF8();
}

// The whole text must be consumed: "3" passes, while "3x" and "3.0" stop before the end and fail.
// A number too large for int32_t fails through the error code.
bool ParseWhole(const std::string& text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, out);
    return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

bool ParseFiniteReal(const std::string& text, float& out) {
    const char* end = text.data() + text.size();
    double v = 0;
    auto r = std::from_chars(text.data(), end, v);
    if (text.empty() || r.ec != std::errc() || r.ptr != end) return false;
    // Parsing goes through double, so a text such as 1e39 is read without error but does not fit a
    // float. The finite check runs on the narrowed value for that reason, and it also turns away
    // "inf" and "nan", which from_chars accepts.
    out = float(v);
    return std::isfinite(out);
}

void LogUnusableSave(const char* why) {
    MorvaEngine::Debug::LogWarning(System::String::New(std::string("saved bad status not resumed: ") + why));
}
}  // namespace

// The attack gives percent and milliseconds: buffAtk 20 becomes a factor of 1.2, -30 becomes 0.7,
// and buffTime 5000 becomes 5 seconds.
void CharacterBuffer::BuffStart(Battle::BuffInAttack* bia) {
    if (bia == nullptr) managed::ThrowNullReference();
    atk = 1.0f + float(bia->buffAtk) * 0.01f;
    def = 1.0f + float(bia->buffDef) * 0.01f;
    cri = 1.0f + float(bia->buffCrt) * 0.01f;
    EffectTime = float(bia->buffTime) * 0.001f;
    Progress = 0;
    isActive = true;
}

bool CharacterBuffer::TimeUpdate() {
    if (!isActive) return false;
    Progress += MorvaEngine::Time::get_deltaTime();
    // Finish also clears the clock, so the end is reported once; later calls stop at the isActive
    // check.
    if (Progress > EffectTime) {
        Finish();
        return true;
    }
    return false;
}

void CharacterBuffer::Finish() {
    EffectTime = 0;
    Progress = 0;
    // The rates go back to 1, so code that multiplies by them without looking at isActive gets an
    // unchanged value.
    atk = def = cri = 1.0f;
    isActive = false;
}

bool StateEffectSingle::get_IsConfuseNow() const { return StateType == StateEffectType::Cnf; }
bool StateEffectSingle::get_IsAnimFreezeType() const {
    return StateType == StateEffectType::Frz || StateType == StateEffectType::Par;
}
bool StateEffectSingle::get_IsSlowWalking() const { return StateType == StateEffectType::Spd; }

bool StateEffectSingle::CheckChangeBadStatus(const Battle::Attack& atk, SoulTreeEnhancement* enhance,
                                             MorvaEngine::Transform* baseTrn, MorvaEngine::Transform* headTrn,
                                             MorvaEngine::Transform* chestTrn, float scale) {
    // A running status is neither replaced nor prolonged, and no draw is made for the new one.
    if (StateType != StateEffectType::none) return false;
    Battle::BadStatusAttack* bad = atk.BadStatus;
    if (bad == nullptr) managed::ThrowNullReference();
    if (!Utils::GameCalculation::CalcStateEffectOccur(bad->Probability)) return false;
    // Checked before StateType is written, so a throw here leaves the slot empty.
    if (enhance == nullptr) managed::ThrowNullReference();
    StateType = bad->StatusType;
    EffectTime = ResistedTime(enhance, StateType, bad->Time);
    // True only when a rate below 1 shortened the time. The mark and shield sound then show the
    // resistance, but the status still starts, with the shorter time.
    if (EffectTime < bad->Time) {
        if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance()) {
            if (baseTrn == nullptr) managed::ThrowNullReference();
            if (MorvaEngine::GameObject* mark = effects->EmitFx_BadStTime(baseTrn->get_position()))
                mark->get_transform()->set_parent(baseTrn);
        }
        ::Vantor::Common::SoundManager::get_Instance()->PlaySe(::Vantor::Common::SeEvent::PlaySEConditionShield,
                                                               nullptr);
    }
    Progress = 0;
    FxScale = scale;
    // SetStateEffect reads ParentTrn, IsHeadTrn and FxScale, so the scale and the parent have to
    // be set before it runs.
    SetParentTransform(headTrn, chestTrn);
    SetStateEffect();
    SetIsFinishEffect();
    return true;
}

void StateEffectSingle::SetParentTransform(MorvaEngine::Transform* headTrn, MorvaEngine::Transform* chestTrn) {
    IsHeadTrn = UsesHead(StateType);
    ParentTrn = IsHeadTrn ? headTrn : chestTrn;
}

void StateEffectSingle::SetStateEffect() {
    // Without a scene effect manager (or with effects off) the status runs with no object, as for a type
    // without an effect, and its sound plays on the sound manager's object.
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    FxObj = effects != nullptr ? effects->GetStatusEffectInstance(StateType, false) : nullptr;
    if (FxObj) SetNodeScale(FxObj.Get(), ParentTrn.Get(), FxScale, IsHeadTrn);
    // The id is kept because pausing, resuming and stopping the sound all go through it; 0 stands
    // for no playing sound.
    soundId = AttackSoundManager::get_Instance()->PlayStatusEffectSe(StateType, FxObj.Get());
}

// Only a freeze has a second effect to show when it ends; Finish reads this flag.
void StateEffectSingle::SetIsFinishEffect() { IsFinishFx = StateType == StateEffectType::Frz; }

// The effect is a child of the character's node and would turn with it. Resetting the world
// rotation keeps it level, so this has to run again after the parent has turned.
void StateEffectSingle::TransformUpdate() {
    if (StateType == StateEffectType::Spd && FxObj) {
        FxObj->get_transform()->set_rotation(MorvaEngine::Quaternion::get_identity());
    }
}

void StateEffectSingle::Finish() {
    // Makes a repeated Finish harmless to the sound and effect calls below.
    if (StateType == StateEffectType::none) return;
    if (IsFinishFx) {
        Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
        if (MorvaEngine::GameObject* release =
                effects != nullptr ? effects->GetStatusEffectInstance(StateType, true) : nullptr) {
            // Type, parent and scale are still those of the ending status here, which is why the
            // fields are cleared only afterwards. The release effect is first placed on the node
            // and then detached, so that it no longer follows the character.
            SetNodeScale(release, ParentTrn.Get(), FxScale, IsHeadTrn);
            // The ice breaks where the character stood.
            if (StateType == StateEffectType::Frz) release->get_transform()->set_parent(nullptr);
        }
    }
    AttackSoundManager::get_Instance()->StopStatusEffectSeById(soundId);
    soundId = 0;
    StateType = StateEffectType::none;
    EffectTime = 0;
    Progress = 0;
    if (FxObj) MorvaEngine::Object::Destroy(FxObj.Get());
    FxObj = nullptr;
}

// Fits an effect object to a node. Scale, start speed and start size are multiplied onto the
// values already there, so a second call on the same object compounds them: 1.5 applied twice
// gives 2.25.
void StateEffectSingle::SetNodeScale(MorvaEngine::GameObject* go, MorvaEngine::Transform* node, float scale,
                                     bool isHead) {
    if (go == nullptr) managed::ThrowNullReference();
    MorvaEngine::Transform* t = go->get_transform();
    // The parent comes first because the zero local position is meant relative to the new node.
    t->set_parent(node);
    t->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
    t->set_rotation(MorvaEngine::Quaternion::get_identity());
    if (isHead) {
        const MorvaEngine::Vector3 p = t->get_position();
        // Raised along the world's vertical axis, whatever way the head is tilted: a scale of 2
        // lifts the effect by 1 unit.
        t->set_position(MorvaEngine::Vector3{p.x, p.y + scale * 0.5f, p.z});
    }
    const MorvaEngine::Vector3 s = t->get_localScale();
    t->set_localScale(MorvaEngine::Vector3{s.x * FxScale, s.y * FxScale, s.z * FxScale});
    auto* systems = go->GetComponentsInChildren<MorvaEngine::ParticleSystem>(false);
    for (int32_t i = 0; i < systems->Length(); ++i) {
        MorvaEngine::ParticleSystem* ps = (*systems)[i];
        ps->set_startSpeed(ps->get_startSpeed() * scale);
        ps->set_startSize(ps->get_startSize() * scale);
    }
}

// The tint depends on the global time alone, so characters with the same status pulse in step.
// Black is the answer when there is no tint.
Color StateEffectSingle::GetBadStatusColor() const {
    const float time = MorvaEngine::Time::get_time();
    auto fraction = [](float x) { return x - std::floor(x); };
    switch (StateType) {
        case StateEffectType::Cnf:
            // PingPong runs back and forth without a jump; at five times the clock one full swing
            // takes 0.4 seconds.
            return Color::Lerp(Color::Make(0.3f, 0.3f, 0), Color::Make(0, 0, 0.3f),
                               MorvaEngine::Mathf::PingPong(time * 5.0f, 1.0f));
        case StateEffectType::Frz:
            return Color::Make(0.3f, 0.6f, 1.0f);
        case StateEffectType::Par:
            // The fraction climbs to 1 and drops straight back to 0, which gives a hard flash five
            // times a second instead of a swing.
            return Color::Lerp(Color::get_black(), Color::Make(0.2f, 0.3f, 0.4f), fraction(time * 5.0f));
        case StateEffectType::Brn:
            // Fades out over each second and then jumps back: at time 2.25 a quarter is gone and
            // red stands at 0.375.
            return Color::Lerp(Color::Make(0.5f, 0.1f, 0), Color::Make(0, 0, 0), fraction(time));
        case StateEffectType::Psn:
            return Color::Lerp(Color::Make(0.5f, 0, 0.5f), Color::Make(0, 0, 0), fraction(time));
        case StateEffectType::Spd:
            // The components go below zero on purpose of darkening, so a caller must not assume a
            // range of 0 to 1.
            return Color::Lerp(Color::Make(-0.2f, -0.2f, -0.2f), Color::get_black(),
                               MorvaEngine::Mathf::PingPong(time, 1.0f));
        default:
            return Color::get_black();
    }
}

// Without a playing instance there is nothing of this status to address.
void StateEffectSingle::PauseSe() {
    if (soundId == 0) return;
    AttackSoundManager::get_Instance()->PauseStatusEffectSe(StateType, soundId, FxObj.Get());
}

void StateEffectSingle::ResumeSe() {
    // Finish sets the id to 0, so a status that ended during a pause does not start sounding
    // again.
    if (soundId == 0) return;
    AttackSoundManager::get_Instance()->ResumeStatusEffectSe(StateType, soundId, FxObj.Get());
}

// Effect object, sound id and parent are left out; Resume builds them anew from the type.
StateEffectSingle::SavedData* StateEffectSingle::ToDictionary() const {
    auto* data = managed::New<SavedData>();
    data->set_Item(System::String::New(KeyStateType), managed::Box(int32_t(StateType)));
    data->set_Item(System::String::New(KeyEffectTime), managed::Box(EffectTime));
    data->set_Item(System::String::New(KeyProgress), managed::Box(Progress));
    return data;
}

void StateEffectSingle::Resume(SavedData* resumedData, MorvaEngine::Transform* headTrn,
                               MorvaEngine::Transform* chestTrn) {
    // The save is outside input: an unknown type would index the effect tables, a non-finite time never ends.
    int32_t type = 0;
    float effectTime = 0, progress = 0;
    // The three figures are parsed into locals first, so a save that fails at any of them leaves
    // this object as it was.
    if (!ParseWhole(SavedText(resumedData, KeyStateType), type) || type < 0 || type > 7)
        return LogUnusableSave("bad state_type");
    if (!ParseFiniteReal(SavedText(resumedData, KeyEffectTime), effectTime)) return LogUnusableSave("bad effect_time");
    if (!ParseFiniteReal(SavedText(resumedData, KeyProgress), progress)) return LogUnusableSave("bad progress");
    StateType = StateEffectType(type);
    // Taken as saved, without ResistedTime: the stored time was already shortened when the status
    // was inflicted.
    EffectTime = effectTime;
    Progress = progress;
    SetIsFinishEffect();
    // Same order as in CheckChangeBadStatus. FxScale is not part of the save, so the value this
    // object already holds sizes the effect.
    SetParentTransform(headTrn, chestTrn);
    SetStateEffect();
}

MORVA_BIND(CharacterBuffer) {
    MORVA_FIELD(isActive);
    MORVA_FIELD(EffectTime);
    MORVA_FIELD(Progress);
    MORVA_FIELD(atk);
    MORVA_FIELD(def);
    MORVA_FIELD(cri);
    MORVA_METHOD(BuffStart);
    MORVA_METHOD(TimeUpdate);
    MORVA_METHOD(Finish);
}

// Members are listed by identifier, so renaming one in the class needs the same change here.
MORVA_BIND(StateEffectSingle) {
    MORVA_FIELD(StateType);
    MORVA_FIELD(ParentTrn);
    MORVA_FIELD(IsHeadTrn);
    MORVA_FIELD(FxScale);
    MORVA_FIELD(EffectTime);
    MORVA_FIELD(Progress);
    MORVA_FIELD(FxObj);
    MORVA_FIELD(IsFinishFx);
    MORVA_FIELD(soundId);
    MORVA_METHOD(SetIsFinishEffect);
    MORVA_METHOD(TransformUpdate);
    MORVA_METHOD(Finish);
    MORVA_METHOD(GetBadStatusColor);
    MORVA_METHOD(PauseSe);
    MORVA_METHOD(ResumeSe);
    MORVA_METHOD(ToDictionary);
}

}  // namespace Vantor::Games::QuestBattle::UI
