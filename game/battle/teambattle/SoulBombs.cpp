/*
 * Runs a soul bomb from pooled box to reward, together with the timer that brings boxes out. The
 * manager fills its pool in Setup, and StartBattle starts a counter that Update drives; when the
 * counter completes, a hidden box is moved to a drawn point and shown. A hit from a team battle
 * fighter breaks the box, a delay later the box raises its event, and the manager passes that on
 * to its own subscribers. A second delay hides the box, which makes it free for reuse. Two
 * separate states steer all this: the active flag says whether a box is in use, isDead whether it
 * can still be hit.
 */
#include "game/battle/teambattle/SoulBombs.h"

#include <string>

#include "framework/async/ReadyOperations.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Counters.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"

namespace Vantor::Games::TeamBattleCore::Item {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using String = System::String;

template <class F>
System::Action* Act(F f) {
    return managed::NewDelegate<System::Action>(f);
}

// Counted from the hit: at 0 s the box breaks and the bomb shows, at 1.0 s Disappear raises the
// event, at 2.0 s the box is hidden. Until then it still counts as active and holds back the next
// one.
constexpr float BreakToTakeDelay = 1.0f;
constexpr float TakeToHideDelay = 1.0f;
constexpr float AppearEffectLifeTime = 1.0f;

// Removes each "(Clone)" mark, 7 characters long, that instantiating adds to a name:
// "Box(Clone)(Clone)" becomes "Box". A null object is accepted, since a prefab may have failed to
// load.
void StripClone(GameObject* go) {
    if (go == nullptr) return;
    std::string name = go->get_name()->ToUTF8();
    for (size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
    go->set_name(String::New(name.c_str()));
}

GameObject* LoadFromBundle(const char* path, MorvaEngine::Transform* parent) {
    return Vantor::Common::AssetBundleLoader::LoadGameObject(String::New(path), parent, Pellings::CategoryEnum::Default,
                                                             Pellings::LifeTimeEnum::Immediate);
}

// Gives null for a null parent as well as for a missing child, so a box model without these parts
// leaves the fields null and Appear skips them.
GameObject* ChildObject(MorvaEngine::Transform* parent, const char* name) {
    MorvaEngine::Transform* t = parent != nullptr ? parent->Find(String::New(name)) : nullptr;
    return t != nullptr ? t->get_gameObject() : nullptr;
}
}  // namespace

// Only the box itself is essential: without it there is nothing to carry the component, and the
// result is null. The bomb and the effect may be null, which Setup and the later steps test for.
// Both are loaded as children of the box, so they move and hide with it.
SoulBomb* SoulBomb::Create(MorvaEngine::Transform* parent, Vector3 position) {
    GameObject* box = LoadFromBundle(BoxPrefabPath, parent);
    if (box == nullptr) return nullptr;
    GameObject* bomb = LoadFromBundle(PrefabPath, box->get_transform());
    GameObject* disappear = LoadFromBundle(DisappearPrefabPath, box->get_transform());
    auto* soulBomb = box->AddComponent<SoulBomb>();
    soulBomb->Setup(bomb, disappear, position);
    return soulBomb;
}

void SoulBomb::Setup(GameObject* soulBombObject, GameObject* disappearObject, Vector3 position) {
    get_transform()->set_position(position);
    StripClone(get_gameObject());
    // A pooled box counts as dead until Appear, so hits are ignored and the alive queries pass
    // over it.
    isDead = true;
    auto* box = get_gameObject()->AddComponent<MorvaEngine::BoxCollider>();
    // Height 2 centred at y = 1 makes the volume reach from 0 to 2 above the box's origin, so it
    // stands on the ground point rather than being half sunk in it.
    box->set_size(Vector3{1, 2, 1});
    box->set_center(Vector3{0, 1, 0});
    // As a trigger the volume detects overlaps without blocking fighters, and the kinematic body
    // below keeps physics from moving the box.
    box->set_isTrigger(true);
    auto* body = get_gameObject()->AddComponent<MorvaEngine::Rigidbody>();
    body->set_isKinematic(true);
    // Done after the bomb and the effect have been parented to the box, so the recursive call
    // covers them too.
    if (auto* layers = Common::LayerManager::get_Instance()) {
        Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), layers->get_LayerMap());
    }
    soulBombGameObject = soulBombObject;
    disappearEffectGameObject = disappearObject;
    if (soulBombObject != nullptr) {
        StripClone(soulBombObject);
        // CreateSoulBombAll sets boxes up at the origin, so this puts the bomb 0.5 above the box's
        // origin; as a child it keeps that offset when Appear moves the box.
        soulBombObject->get_transform()->set_position(Vector3{0, 0.5f, 0});
    }
    if (disappearObject != nullptr) {
        StripClone(disappearObject);
        if (soulBombObject != nullptr) {
            // The effect has to play where the bomb is seen, so it takes over the bomb's position,
            // then stays off until Disappear.
            disappearObject->get_transform()->set_position(soulBombObject->get_transform()->get_position());
        }
        disappearObject->SetActive(false);
    }
    boxAnimator = GetComponent<MorvaEngine::Animator>();
    MorvaEngine::Transform* master = get_transform()->Find(MORVA_LITERAL("wood_box_01_master"));
    boxNormalGameObject = ChildObject(master, "wood_box_01_mdl");
    boxBrokenGameObject = ChildObject(master, "wood_box_02_mdl");
}

// Stays true while a broken box plays out its sequence and turns false only with Hide. Use
// get_IsDead to ask whether the box can still be hit.
bool SoulBomb::get_IsAppear() { return get_gameObject()->get_activeSelf(); }

// Undoes what the last use left behind, since the same box is used again: whole model on, broken
// model, bomb and effect off, breaker forgotten.
void SoulBomb::Appear(Vector3 position) {
    if (boxNormalGameObject) boxNormalGameObject->SetActive(true);
    if (boxBrokenGameObject) boxBrokenGameObject->SetActive(false);
    if (soulBombGameObject) soulBombGameObject->SetActive(false);
    if (disappearEffectGameObject) disappearEffectGameObject->SetActive(false);
    whoBroke = nullptr;
    if (auto* effect = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(AppearEffectPath))) {
        effect->get_transform()->set_position(position);
        // The appear effect is not part of the pooled box, so it needs its own removal. It may
        // already be gone after 1.0 s, for instance with its scene, hence the check before
        // Destroy.
        MorvaOps::MorvaAsync::InvokeAfterDelay::Call(AppearEffectLifeTime, Act([effect] {
                                                         if (managed::IsAlive(effect))
                                                             MorvaEngine::Object::Destroy(effect);
                                                     }));
    }
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::PlaySeUiCharaChange, nullptr);
    Show();
    get_transform()->set_position(position);
    get_transform()->set_rotation(MorvaEngine::Quaternion::get_identity());
    // Set after the box is shown and placed; from here on OnCollisionAttack accepts a hit.
    isDead = false;
}

void SoulBomb::Show() { get_gameObject()->SetActive(true); }
void SoulBomb::Hide() { get_gameObject()->SetActive(false); }

// An attack without info or owner, or one from any other kind of map object, leaves the box whole.
// The type test is also what makes the cast to the team battle's Character valid. Break sets
// isDead, so if two attacks land in one frame the second returns here and the first fighter keeps
// the bomb.
void SoulBomb::OnCollisionAttack(AttackAction* attackAction) {
    if (attackAction == nullptr) return;
    Common::Character::Attack::AttackInfo* info = attackAction->get_CurrentAttackInfo();
    Common::Character::Character* owner = info != nullptr ? info->get_Owner() : nullptr;
    if (owner == nullptr || owner->get_MapObjectType() != Common::MapObjectType::TeamBattleCharacter) return;
    if (isDead) return;
    Break(static_cast<Character::Character*>(owner));
}

void SoulBomb::Break(Character::Character* character) {
    if (boxAnimator) boxAnimator->Play(MORVA_LITERAL("Broke"), 0);
    QuestBattle::AttackSoundManager::get_Instance()->PlayBreakBox(1);
    // The box may be destroyed during the wait, or revived by Appear, which clears isDead; in both
    // cases the pending call does nothing.
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(BreakToTakeDelay, Act([self = this] {
                                                     if (managed::IsAlive(self) && self->isDead) self->Disappear();
                                                 }));
    if (soulBombGameObject) soulBombGameObject->SetActive(true);
    isDead = true;
    // Remembered here because the event is raised only after the delay, when the attack is long
    // over.
    whoBroke = character;
}

void SoulBomb::Disappear() {
    if (disappearEffectGameObject) disappearEffectGameObject->SetActive(true);
    if (soulBombGameObject) soulBombGameObject->SetActive(false);
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::PlaySeCureSoul, nullptr);
    // Raised before the box is hidden and before whoBroke is cleared, so handlers can still read
    // both from the box. The character is null if Disappear is called without a Break before it.
    if (OnDisappear) OnDisappear->Invoke(this, whoBroke.Get());
    // Leaves the effect 1.0 s to be seen. Hide is what returns the box to the pool, as
    // GetNotActiveSoulBomb looks only at the active flag.
    MorvaOps::MorvaAsync::InvokeAfterDelay::Call(TakeToHideDelay, Act([self = this] {
                                                     if (!managed::IsAlive(self)) return;
                                                     self->Hide();
                                                     self->whoBroke = nullptr;
                                                 }));
}

// Scaling by the frame time keeps the spin independent of the frame rate: at 16.0 per second, a
// 0.02 s frame turns the bomb by 0.32. World space keeps the axis upright however the bomb is
// tilted.
void SoulBomb::Update() {
    if (!soulBombGameObject) return;
    soulBombGameObject->get_transform()->Rotate(Vector3{0, 1, 0}, RotationSpeed * MorvaEngine::Time::get_deltaTime(),
                                                MorvaEngine::Space::World);
}

void SoulBomb::add_OnDisappear(DisappearEvent* handler) { OnDisappear = managed::Combine(OnDisappear.Get(), handler); }

MORVA_BIND(SoulBomb) {
    MORVA_FIELD(isDead);
    MORVA_FIELD(soulBombGameObject);
    MORVA_FIELD(disappearEffectGameObject);
    MORVA_FIELD(boxAnimator);
    MORVA_FIELD(boxNormalGameObject);
    MORVA_FIELD(boxBrokenGameObject);
    MORVA_FIELD(whoBroke);
    MORVA_FIELD(OnDisappear);
    MORVA_METHOD(Create);
    MORVA_METHOD(Setup);
    MORVA_METHOD(Appear);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(Break);
    MORVA_METHOD(Disappear);
    MORVA_GETTER(IsAppear);
}

}  // namespace Vantor::Games::TeamBattleCore::Item

namespace Vantor::Games::TeamBattleCore {

// Empty lists from the start let points be added and the pool be searched before Setup has run.
SoulBombsManager::SoulBombsManager() {
    soulBombs = managed::New<SoulBombList>();
    appearSoulBombPoints = managed::New<PointList>();
}

// Fills the pool and resets the draw, but starts no timer; that is StartBattle's part. Points
// added earlier are kept, and -1 means that no point has been used yet.
void SoulBombsManager::Setup() {
    CreateSoulBombAll(SoulBombCacheCount);
    appearCounter = managed::New<Common::FloatCounter>();
    previousAppearPointindex = -1;
}

// The count is an upper limit: a box that fails to load is left out, so the pool may be smaller or
// even empty.
void SoulBombsManager::CreateSoulBombAll(int32_t count) {
    soulBombs = managed::New<SoulBombList>();
    for (int32_t i = 0; i < count; ++i) {
        SoulBomb* bomb = SoulBomb::Create(get_transform(), MorvaEngine::Vector3{0, 0, 0});
        if (bomb == nullptr) continue;
        bomb->add_OnDisappear(managed::NewDelegate<DisappearEvent>(this, &SoulBombsManager::DisappearSoulBomb));
        // A box has to be inactive to count as free; left active, it would look like the one in
        // play and block the timer's next appearance.
        bomb->Hide();
        soulBombs->Add(bomb);
    }
}

// Serves both as the battle's start and as each repeat. Clearing battleEnded lets a battle start
// again after EndBattle, and appearInterval is read anew each time, so a changed value applies
// from the next run.
void SoulBombsManager::StartAppearIntervalRepeat() {
    if (!appearCounter) appearCounter = managed::New<Common::FloatCounter>();
    battleEnded = false;
    appearCounter->Start(
        0.0f, appearInterval, 0.0f,
        managed::NewDelegate<Pinwale::Action<float>>(this, &SoulBombsManager::OnCompletedAppearInterval));
    // A restart keeps a pause asked for while the counter was between runs.
    if (isPaused) appearCounter->Pause();
}

void SoulBombsManager::OnCompletedAppearInterval(float) {
    // A box still active costs this round, and a full interval follows. With 5.0 s, a box shown at
    // 5 s and hit at 9.5 s is hidden at 11.5 s; the round at 10 s brings nothing, and the next box
    // comes at about 15 s.
    if (GetActiveSoulBomb() == nullptr) {
        SoulBomb* bomb = AppearSoulBombRandomPoint();
        // The bomb is null when the pool is empty, and handlers receive that null.
        if (OnAppearSoulBomb) OnAppearSoulBomb->Invoke(bomb);
    }
    appearCounter->Stop();
    // This runs as the counter's own callback, so the restart waits a frame instead of calling
    // Start from inside it. The battle may end or the manager be destroyed in that frame, hence
    // both checks.
    MorvaOps::MorvaAsync::InvokeNextFrame::Call(managed::NewDelegate<System::Action>([self = this] {
        if (managed::IsAlive(self) && !self->battleEnded) self->StartAppearIntervalRepeat();
    }));
}

void SoulBombsManager::Update() {
    if (appearCounter) appearCounter->Update(MorvaEngine::Time::get_deltaTime());
}

void SoulBombsManager::EndBattle() {
    // Stopping the counter alone would not cancel a restart already queued for the next frame; the
    // flag does. Boxes already out are left as they are.
    battleEnded = true;
    if (appearCounter) appearCounter->Stop();
}

// The flag outlives the counter's runs, and even a pause requested before Setup holds; only
// ResumeAppearSoulBomb clears it. Break and disappear delays of a box already hit carry on.
void SoulBombsManager::PauseAppearSoulBomb() {
    isPaused = true;
    if (appearCounter) appearCounter->Pause();
}

void SoulBombsManager::ResumeAppearSoulBomb() {
    isPaused = false;
    if (appearCounter) appearCounter->Resume();
}

// Needs at least one point; AppearSoulBombRandomPoint checks that before calling.
int32_t SoulBombsManager::DrawPointIndex() {
    const int32_t count = appearSoulBombPoints->get_Count();
    // One point: excluding the last one would leave nothing, so it is used again.
    if (count == 1) return 0;
    // No usable last index, either on the first draw or because the list has become shorter, so
    // every point may be drawn.
    if (previousAppearPointindex < 0 || previousAppearPointindex >= count) {
        return MorvaEngine::Random::Range(0, count);
    }
    // Draws from one place fewer and steps over the last index, which gives the others equal
    // chances without redrawing. With 4 points and last index 1, the draws 0, 1, 2 become 0, 2, 3.
    const int32_t drawn = MorvaEngine::Random::Range(0, count - 1);
    return drawn >= previousAppearPointindex ? drawn + 1 : drawn;
}

// Without configured points the box appears at the origin. The point is drawn and remembered
// before a box is looked for, so it counts as used even if no box is free and null is returned.
SoulBombsManager::SoulBomb* SoulBombsManager::AppearSoulBombRandomPoint() {
    MorvaEngine::Vector3 point{0, 0, 0};
    if (appearSoulBombPoints->get_Count() > 0) {
        const int32_t index = DrawPointIndex();
        point = appearSoulBombPoints->get_Item(index);
        previousAppearPointindex = index;
    }
    SoulBomb* bomb = GetNotActiveSoulBomb();
    if (bomb != nullptr) bomb->Appear(point);
    return bomb;
}

// Takes the first free box in pool order. The timer calls only when no box is active, so its
// appearances reuse the first box; the others serve when AppearSoulBombRandomPoint is called while
// one is out.
SoulBombsManager::SoulBomb* SoulBombsManager::GetNotActiveSoulBomb() {
    for (SoulBomb* b : *soulBombs) {
        if (!b->get_IsAppear()) return b;
    }
    return nullptr;
}

SoulBombsManager::SoulBomb* SoulBombsManager::GetActiveSoulBomb() {
    for (SoulBomb* b : *soulBombs) {
        if (b->get_IsAppear()) return b;
    }
    return nullptr;
}

// Alive is narrower than active: for the 2.0 s after a hit a box is found by GetActiveSoulBomb but
// not here.
SoulBombsManager::SoulBomb* SoulBombsManager::GetAliveSoulBomb() {
    for (SoulBomb* b : *soulBombs) {
        if (!b->get_IsDead()) return b;
    }
    return nullptr;
}

// Builds a new list on each call, empty if nothing matches, so the caller may change it without
// touching the pool.
SoulBombsManager::SoulBombList* SoulBombsManager::GetAliveSoulBombAll() {
    auto* list = managed::New<SoulBombList>();
    for (SoulBomb* b : *soulBombs) {
        if (!b->get_IsDead()) list->Add(b);
    }
    return list;
}

SoulBombsManager::SoulBombList* SoulBombsManager::GetActiveSoulBombAll() {
    auto* list = managed::New<SoulBombList>();
    for (SoulBomb* b : *soulBombs) {
        if (b->get_IsAppear()) list->Add(b);
    }
    return list;
}

// Receives each pooled box's event. Without a breaker nobody can be given the bomb, so the
// manager's subscribers are not told.
void SoulBombsManager::DisappearSoulBomb(SoulBomb* soulBomb, Character::Character* character) {
    if (soulBomb == nullptr || character == nullptr) return;
    if (OnDisappearSoulBomb) OnDisappearSoulBomb->Invoke(soulBomb, character);
}

void SoulBombsManager::AddAppearSoulBombPoint(MorvaEngine::Vector3 point) { appearSoulBombPoints->Add(point); }
// The last index is kept, so it also bars a point of the next list: after index 2, a new list of
// three points first yields 0 or 1.
void SoulBombsManager::ClearAppearSoulBombPoint() { appearSoulBombPoints->Clear(); }

void SoulBombsManager::add_OnAppearSoulBomb(AppearEvent* handler) {
    OnAppearSoulBomb = managed::Combine(OnAppearSoulBomb.Get(), handler);
}
void SoulBombsManager::add_OnDisappearSoulBomb(DisappearEvent* handler) {
    OnDisappearSoulBomb = managed::Combine(OnDisappearSoulBomb.Get(), handler);
}

// isPaused and battleEnded are not bound here. A renamed member has to be changed in this list as
// well as in the header.
MORVA_BIND(SoulBombsManager) {
    MORVA_FIELD(soulBombs);
    MORVA_FIELD(appearCounter);
    MORVA_FIELD(appearInterval);
    MORVA_FIELD(appearSoulBombPoints);
    MORVA_FIELD(previousAppearPointindex);
    MORVA_FIELD(OnAppearSoulBomb);
    MORVA_FIELD(OnDisappearSoulBomb);
    MORVA_METHOD(Setup);
    MORVA_METHOD(CreateSoulBombAll);
    MORVA_METHOD(StartAppearIntervalRepeat);
    MORVA_METHOD(StartBattle);
    MORVA_METHOD(Update);
    MORVA_METHOD(EndBattle);
    MORVA_METHOD(PauseAppearSoulBomb);
    MORVA_METHOD(ResumeAppearSoulBomb);
    MORVA_METHOD(AppearSoulBombRandomPoint);
    MORVA_METHOD(GetNotActiveSoulBomb);
    MORVA_METHOD(GetActiveSoulBomb);
    MORVA_METHOD(GetAliveSoulBomb);
    MORVA_METHOD(GetAliveSoulBombAll);
    MORVA_METHOD(GetActiveSoulBombAll);
    MORVA_METHOD(DisappearSoulBomb);
    MORVA_METHOD(AddAppearSoulBombPoint);
    MORVA_METHOD(ClearAppearSoulBombPoint);
}

}  // namespace Vantor::Games::TeamBattleCore
