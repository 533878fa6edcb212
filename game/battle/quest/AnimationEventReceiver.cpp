/*
 * Hands five animation events on to another game object. Each public handler passes its own name
 * and the event to one shared relay, which sends them to the target as a message. The target has
 * to be set, through the setter or the bound field, before the first event arrives; Start only
 * logs that it is absent and lets the component go on.
 */
#include "game/battle/quest/AnimationEventReceiver.h"

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Games::QuestBattle {

void AnimationEventReceiver::Start() {
    if (sendTarget) return;
    ::Debug::LogError(System::String::Concat(MORVA_LITERAL("No Send Target... "), get_name()));
}

// The target's handler of the same name gets the event; without a target the relay fails loudly.
void AnimationEventReceiver::Relay(const char* functionName, MorvaEngine::AnimationEvent* e) {
    if (!sendTarget) managed::ThrowNullReference();
    sendTarget->SendMessage(System::String::New(functionName), e, MorvaEngine::SendMessageOptions::RequireReceiver);
}

// The message is looked up by this text, so each string has to equal the target's method name.
// Renaming a handler means changing the string, the binding below and the target together.
void AnimationEventReceiver::OnStartedHitJudge(MorvaEngine::AnimationEvent* e) { Relay("OnStartedHitJudge", e); }
void AnimationEventReceiver::OnFinishedHitJudge(MorvaEngine::AnimationEvent* e) { Relay("OnFinishedHitJudge", e); }
void AnimationEventReceiver::OnFinishedInput(MorvaEngine::AnimationEvent* e) { Relay("OnFinishedInput", e); }
void AnimationEventReceiver::OnShootingTime(MorvaEngine::AnimationEvent* e) { Relay("OnShootingTime", e); }
void AnimationEventReceiver::OnEffect(MorvaEngine::AnimationEvent* e) { Relay("OnEffect", e); }

MORVA_BIND(AnimationEventReceiver) {
    MORVA_FIELD(sendTarget);
    MORVA_METHOD(Start);
    MORVA_METHOD(SetSendTarget);
    MORVA_METHOD(OnStartedHitJudge);
    MORVA_METHOD(OnFinishedHitJudge);
    MORVA_METHOD(OnFinishedInput);
    MORVA_METHOD(OnShootingTime);
    MORVA_METHOD(OnEffect);
}

}  // namespace Vantor::Games::QuestBattle
