/*
 * Forwards animation events from one object to a character on another through a set of delegates.
 * Initialize binds each delegate to one handler of the given character, and each event method then
 * only invokes its own delegate. Initialize therefore has to run before the first event arrives,
 * since an unset delegate raises a null reference.
 */
#include "game/battle/quest/characters/ShiftCharaEventReceiver.h"

#include "game/battle/quest/characters/CharaBase.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Games::QuestBattle::Characters {

// A null character throws before anything is assigned, so earlier bindings stay intact; a second
// call with another character replaces them all.
void ShiftCharaEventReceiver::Initialize(CharaBase* character) {
    if (character == nullptr) managed::ThrowNullReference();
    parent = character->get_gameObject();
    // Each lambda captures this pointer by value, so changing parent later does not redirect the
    // events.
    CharaBase* c = character;
    using E = MorvaEngine::AnimationEvent;
    onEffect = managed::NewDelegate<EventHandler>([c](E* e) { c->OnEffect(e); });
    onStartedInput = managed::NewDelegate<EventHandler>([c](E* e) { c->OnStartedInput(e); });
    // The virtual handlers reach the derived character's overrides.
    onFinishedInput = managed::NewDelegate<EventHandler>([c](E* e) { c->OnFinishedInput(e); });
    onStartedHitJudge = managed::NewDelegate<EventHandler>([c](E* e) { c->OnStartedHitJudge(e); });
    onFinishedHitJudge = managed::NewDelegate<EventHandler>([c](E* e) { c->OnFinishedHitJudge(e); });
    onChangedFace = managed::NewDelegate<EventHandler>([c](E* e) { c->OnChangedFace(e); });
    onSound = managed::NewDelegate<EventHandler>([c](E* e) { c->OnSound(e); });
    onExPreActionFinished = managed::NewDelegate<EventHandler>([c](E* e) { c->OnExPreActionFinished(e); });
    // This handler takes no event, hence the plain System::Action and a null check of its own in
    // OnExFinished instead of the shared Call.
    onExFinished = managed::NewDelegate<System::Action>([c] { c->OnExFinished(); });
}

void ShiftCharaEventReceiver::OnExFinished() {
    if (onExFinished == nullptr) managed::ThrowNullReference();
    onExFinished->Invoke();
}

// Only the delegate is checked; the event is passed on as it came, even when null.
void ShiftCharaEventReceiver::Call(EventHandler* handler, MorvaEngine::AnimationEvent* e) {
    if (handler == nullptr) managed::ThrowNullReference();
    handler->Invoke(e);
}

}  // namespace Vantor::Games::QuestBattle::Characters

MORVA_BIND(Vantor::Games::QuestBattle::Characters::ShiftCharaEventReceiver) {
    MORVA_FIELD(parent);
    MORVA_FIELD(onEffect);
    MORVA_FIELD(onStartedInput);
    MORVA_FIELD(onFinishedInput);
    MORVA_FIELD(onStartedHitJudge);
    MORVA_FIELD(onFinishedHitJudge);
    MORVA_FIELD(onChangedFace);
    MORVA_FIELD(onSound);
    MORVA_FIELD(onExPreActionFinished);
    MORVA_FIELD(onExFinished);
    MORVA_METHOD(Initialize).Params("character");
    MORVA_METHOD(OnEffect).Params("e");
    MORVA_METHOD(OnStartedInput).Params("e");
    MORVA_METHOD(OnFinishedInput).Params("e");
    MORVA_METHOD(OnStartedHitJudge).Params("e");
    MORVA_METHOD(OnFinishedHitJudge).Params("e");
    MORVA_METHOD(OnChangedFace).Params("e");
    MORVA_METHOD(OnSound).Params("e");
    MORVA_METHOD(OnExPreActionFinished).Params("e");
    MORVA_METHOD(OnExFinished);
}
