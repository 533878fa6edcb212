/*
 * Keeps a capped count of bombs and moves the released balls from rest to pick-up. A stock changes
 * its count through use, adding, overlimit or resume, and tells its listener only from UseStock
 * and AddStock. A ball needs Init before Update does anything: it rests for Lifetime, then either
 * ends or flies to the controlled character. Both ways lead to DestroySelf, which returns the ball
 * to the resource manager and then calls the finish listener.
 */
#include "game/battle/quest/BombStock.h"

#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::QuestBattle::Battle {

namespace {
using MorvaEngine::Vector3;

// Widens each byte to one UTF-16 unit, which is right only for ASCII, as the literals passed below
// are. The cast to unsigned char keeps bytes above 127 from being sign-extended.
std::u16string Text(const char* utf8) {
    std::u16string out;
    for (const char* p = utf8; *p != '\0'; ++p) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return out;
}
}  // namespace

// Takes both numbers as given; current is not limited to max.
BombStock::BombStock(int32_t current, int32_t max) : currentNum(current), maxNum(max) {
    // The game's debug log: built and discarded.
    ::Debug::Log(System::String::New("必殺技ボムストックの初期設定を行いました。 current=" + std::to_string(current) +
                                     "/max=" + std::to_string(max)));
}

void BombStock::Notify() {
    if (OnBombStockUpdated != nullptr) OnBombStockUpdated->Invoke(currentNum);
}

bool BombStock::UseStock(int32_t n) {
    // This check precedes the overlimit one, so even in overlimit a request for more than is held
    // fails. With 3 held, UseStock(2) leaves 1 and notifies; in overlimit with 5 held it returns
    // true and leaves 5.
    if (currentNum < n) return false;
    if (isOverlimit) return true;
    currentNum -= n;
    Notify();
    return true;
}

void BombStock::AddStock() {
    // Also pulls down a count that Resume set too high: with a maximum of 5, both 4 and 7 become
    // 5.
    currentNum = currentNum + 1 < maxNum ? currentNum + 1 : maxNum;
    Notify();
}

// Fills the stock so that requests up to the maximum pass UseStock. The listener is not called,
// and no method of this class ends the mode.
void BombStock::SetOverlimit() {
    isOverlimit = true;
    currentNum = maxNum;
}

System::String* BombStock::GetDebugString() const {
    using managed::corlib::ToString;
    const std::u16string text = Text("BombStockData current=") + ToString(static_cast<int64_t>(currentNum)) +
                                Text("/max=") + ToString(static_cast<int64_t>(maxNum)) + Text("/rate=") +
                                ToString(get_NumRate()) + Text("/OverLimit=") + ToString(isOverlimit);
    return System::String::NewUtf16(text);
}

// --- BombItem ---

void BombItem::Init() {
    // Lifetime, BombItemType and IsAbsorbable are not reset here, so they must be set separately
    // for each use.
    isPickup = true;
    deltaTime = 0;
    upVelocity = UpVelocityDefault;
    speed = BaseSpeed;
}

void BombItem::Update() {
    if (!isPickup) return;
    const float dt = MorvaEngine::Time::get_deltaTime();
    deltaTime += dt;
    if (deltaTime < Lifetime) return;
    if (!IsAbsorbable) {
        DestroySelf();
        return;
    }
    // The lift fades as the pull grows. From the starting values and a 0.02 s frame, upVelocity
    // drops from 0.4 to 0.36, speed rises from 5 to 5.32, and the ball then closes about 10.6
    // percent of the gap to its goal.
    upVelocity -= upVelocity * dt * speed;
    speed += dt * 16.0f;
    // The controlled character is none between a death and the next character: the goal keeps its last
    // value until one is controlled again.
    MorvaEngine::Transform* self = get_transform();
    Vector3 position = self->get_position();
    Managers::PlayablesManager* party = Managers::PlayablesManager::get_Instance();
    Characters::Playable* controlled = party != nullptr ? party->get_Playable() : nullptr;
    if (managed::IsAlive(controlled)) {
        goal = controlled->get_transform()->get_position() + Vector3::get_up();
        hasGoal = true;
    }
    // With no goal known yet, the ball aims at its own place, so only the lift moves it. A lift of
    // 0.36 is below the 0.7 limit tested at the end, so the ball finishes in this same update.
    if (!hasGoal) goal = position;
    position = position + (goal - position) * (dt * speed);
    position = position + Vector3::get_up() * upVelocity;
    self->set_position(position);
    if (Vector3::Distance(goal, position) < 0.7f) DestroySelf();
}

void BombItem::DestroySelf() {
    // Stops Update from acting on the returned object until Init is called again.
    isPickup = false;
    deltaTime = 0;
    upVelocity = UpVelocityDefault;
    speed = BaseSpeed;
    // Runs before Unspawn because the effect is placed at the ball's current position. Healing
    // balls vanish without effect or sound.
    if (BombItemType == Battle::BombItemType::Ex) {
        InstantiateDisappearEffect(System::String::New(DisapearEffectPrefabPath));
        ::Vantor::Common::SoundManager::get_Instance()->PlaySe(::Vantor::Common::SeEvent::PlaySeCureSoul, nullptr);
    }
    Pellings::ResourceManager::Unspawn(get_gameObject());
    // Called last, when the ball has already been handed back.
    if (OnBombEffectFinished != nullptr) OnBombEffectFinished->Invoke();
}

void BombItem::InstantiateDisappearEffect(System::String* path) {
    disappearEffect = Managers::EffectManager::LoadGameObject(path);
    // If nothing was loaded, no delayed clean-up is scheduled.
    if (!disappearEffect) return;
    MorvaEngine::Transform* t = disappearEffect->get_transform();
    t->set_localScale(Vector3::get_one());
    t->set_position(get_transform()->get_position());
    // Finds DestroyEffect by its name, so renaming that method means changing this string and its
    // binding as well.
    Invoke(MORVA_LITERAL("DestroyEffect"), 1.0f);
}

void BombItem::DestroyEffect() {
    if (disappearEffect) Pellings::ResourceManager::Unspawn(disappearEffect.Get());
    // Clearing the reference makes a repeated call harmless to an effect already returned.
    disappearEffect = nullptr;
}

MORVA_BIND(BombStock) {
    MORVA_GETTER(IsFull);
    MORVA_GETTER(IsEmpty);
    MORVA_GETTER(CurrentNum);
    MORVA_GETTER(MaxNum);
    MORVA_GETTER(NumRate);
    MORVA_GETTER(IsOverlimit);
    MORVA_METHOD(CheckEnough).Params("n");
    MORVA_METHOD(UseStock).Params("n");
    MORVA_METHOD(AddStock);
    MORVA_METHOD(SetOverlimit);
    MORVA_METHOD(Resume).Params("n");
    MORVA_METHOD(GetDebugString);
    MORVA_FIELD(OnBombStockUpdated);
    MORVA_FIELD(currentNum, managed::FieldAttr::Private);
    MORVA_FIELD(maxNum, managed::FieldAttr::Private);
    MORVA_FIELD(isOverlimit, managed::FieldAttr::Private);
}

// goal and hasGoal are not bound here, unlike the other state fields of the flight.
MORVA_BIND(BombItem) {
    MORVA_METHOD(Init);
    MORVA_METHOD(Update);
    MORVA_METHOD(DestroySelf);
    MORVA_METHOD(InstantiateDisappearEffect).Params("path");
    MORVA_METHOD(DestroyEffect);
    MORVA_FIELD(OnBombEffectFinished);
    MORVA_FIELD(Lifetime);
    MORVA_FIELD(BombItemType);
    MORVA_FIELD(IsAbsorbable);
    MORVA_FIELD(deltaTime, managed::FieldAttr::Private);
    MORVA_FIELD(upVelocity, managed::FieldAttr::Private);
    MORVA_FIELD(speed, managed::FieldAttr::Private);
    MORVA_FIELD(disappearEffect, managed::FieldAttr::Private);
    MORVA_FIELD(isPickup, managed::FieldAttr::Private);
}

}  // namespace Vantor::Games::QuestBattle::Battle
