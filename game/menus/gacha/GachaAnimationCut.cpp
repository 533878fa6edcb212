/*
 * Carries the end-of-clip reports from the animated cut objects to whoever plays them, and counts
 * how many a cut still needs. The view on each object turns clip events into sounds and handler
 * calls. The cut groups several such objects, hides them at first, and passes handlers and the
 * dialog voice on to their views. A cut is complete once its ended count reaches its expected
 * count, so each path that adds an expected report needs a matching one later. Handlers must be
 * set before the clips run, since a report without a handler is dropped.
 */
#include "game/menus/gacha/GachaAnimationCut.h"

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/SoundManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/util/LiroTools.h"

namespace Vantor::Menus::Gacha {

using MorvaEngine::GameObject;
using System::String;

Pinwale::ILogger* AnimationCutView::get_logger() { return Pinwale::Logger::Get<AnimationCutView>(); }

// Fetched once when the object wakes. Play and PlayAndSetEventEnd both cope with it being unset.
void AnimationCutView::Awake() { soundManager = Vantor::Common::SoundManager::get_Instance(); }

void AnimationCutView::Play(String* eventName) {
    if (soundManager) soundManager->Play(eventName, nullptr);
}

// Plays the dialog voice and reports when it ends. With a handler set, an empty bank event or a
// voice that cannot start is reported at once, because SetDialogBankEvent has already raised the
// expected count by one.
void AnimationCutView::PlayAndSetEventEnd() {
    if (!animationEndEvent) {
        get_logger()->Debug(MORVA_LITERAL("animationEndEvent is null."));
        return;
    }
    if (String::IsNullOrEmpty(dialogBankEvent.Get())) {
        get_logger()->Debug(MORVA_LITERAL("dialog_bank_event is empty"));
        AnimationEnd();
        return;
    }
    AnimationCutView* self = this;
    auto* callback = managed::NewDelegate<SoundKit::EventCallback>(
        [self](System::Object* cookie, SoundKit::CallbackType type, SoundKit::CallbackInfo* info) {
            // The voice can outlast the object that started it, so the view is checked before it
            // is used from the sound callback.
            if (managed::IsAlive(self)) self->EndCallback(cookie, type, info);
        });
    // A voice the sound engine cannot post never ends: its report is sent now, so the dialog cut completes.
    if (!soundManager || soundManager->PlayAndSetEventEnd(dialogBankEvent.Get(), callback) == 0) {
        get_logger()->Debug(String::Concat(MORVA_LITERAL("voice not posted: "), dialogBankEvent.Get()));
        AnimationEnd();
    }
}

// Any callback type counts as the end, because neither the type nor the info is examined.
void AnimationCutView::EndCallback(System::Object*, SoundKit::CallbackType, SoundKit::CallbackInfo*) { AnimationEnd(); }

void AnimationCutView::AnimationEnd() {
    if (!animationEndEvent) {
        get_logger()->Debug(MORVA_LITERAL("animationEndEvent is null."));
        return;
    }
    // The sender is the view itself, unlike the cut 04 notification below.
    animationEndEvent->Invoke(this, managed::New<System::EventArgs>());
}

// Sends the object's Animation component as the sender, so a handler must not expect an
// AnimationCutView here.
void AnimationCutView::EndAnimationCut04ForSuccessionGacha() {
    if (!notificationEndCut04Timing) return;
    notificationEndCut04Timing->Invoke(get_gameObject()->GetComponent<MorvaEngine::Animation>(),
                                       managed::New<System::EventArgs>());
}

// Adds to the handlers already there, whereas SetEndEventHander in the header replaces them all.
void AnimationCutView::add_animationEndEvent(CutEventHandler* handler) {
    animationEndEvent = managed::Combine(animationEndEvent.Get(), handler);
}
void AnimationCutView::remove_animationEndEvent(CutEventHandler* handler) {
    animationEndEvent = managed::Remove(animationEndEvent.Get(), handler);
}
void AnimationCutView::add_notificationEndCut04Timing(CutEventHandler* handler) {
    notificationEndCut04Timing = managed::Combine(notificationEndCut04Timing.Get(), handler);
}
void AnimationCutView::remove_notificationEndCut04Timing(CutEventHandler* handler) {
    notificationEndCut04Timing = managed::Remove(notificationEndCut04Timing.Get(), handler);
}

// --- cut ---

void CharacterGachaAnimationCut::Ctor(managed::Array<GameObject*>* cuts) {
    // Null or dead entries are kept out of the list but still counted. An array of four with one
    // null gives three objects in cutList and allCutNum 4.
    cutList = managed::New<ObjectList>();
    const int32_t count = cuts ? cuts->Length() : 0;
    for (int32_t i = 0; i < count; ++i) {
        GameObject* cut = (*cuts)[i];
        if (!managed::IsAlive(cut)) continue;
        cut->SetActive(false);
        cutList->Add(cut);
    }
    SetActive(false);
    // Taken from the array length, not from the list, which may be shorter.
    allCutNum = count;
    endedCutNum = 0;
}

void CharacterGachaAnimationCut::Ctor(GameObject* cut) {
    // Wraps the object in an array of one, so a null cut still leaves allCutNum at 1.
    auto* one = managed::Array<GameObject*>::New(1);
    (*one)[0] = cut;
    Ctor(one);
}

void CharacterGachaAnimationCut::AddCut(GameObject* cut) {
    // Unlike in Ctor, a dead object here is neither added nor counted.
    if (!managed::IsAlive(cut)) return;
    cutList->Add(cut);
    cut->SetActive(false);
    IncrementAllCutNum();
}

void CharacterGachaAnimationCut::SetActive(bool active) {
    // Objects can be destroyed while the list still holds them, so each is tested again before
    // use, here and in the loops below.
    for (GameObject* cut : *cutList.Get())
        if (managed::IsAlive(cut)) cut->SetActive(active);
}

// Objects without a view are passed over: they receive no handler and cannot report through one.
void CharacterGachaAnimationCut::SetEndEventHandler(CutEventHandler* handler) {
    for (GameObject* cut : *cutList.Get())
        if (auto* view = managed::IsAlive(cut) ? cut->GetComponent<AnimationCutView>() : nullptr)
            view->SetEndEventHander(handler);
}

void CharacterGachaAnimationCut::SetNotificationEndcut04TimingEventHandler(CutEventHandler* handler) {
    for (GameObject* cut : *cutList.Get())
        if (auto* view = managed::IsAlive(cut) ? cut->GetComponent<AnimationCutView>() : nullptr)
            view->SetNotificationEndCut04TimingEventHandler(handler);
}

// Call it once per run of a cut. Each call raises the expected count by one, whatever the event
// text and however many views receive it: a cut of 2 objects then waits for 3 reports.
void CharacterGachaAnimationCut::SetDialogBankEvent(String* bankEvent) {
    IncrementAllCutNum();
    for (GameObject* cut : *cutList.Get())
        if (auto* view = managed::IsAlive(cut) ? cut->GetComponent<AnimationCutView>() : nullptr)
            view->SetDialogBankEvent(bankEvent);
}

void CharacterGachaAnimationCut::CutAddChild(GameObject* parent) {
    for (GameObject* cut : *cutList.Get())
        if (managed::IsAlive(cut)) LiroTools::AddChild(parent, cut);
}

}  // namespace Vantor::Menus::Gacha

// The clip events find these methods by name, so a renamed method must be renamed in the clips as
// well. The two handler fields are not bound as fields but reached through their set, add and
// remove methods.
MORVA_BIND(Vantor::Menus::Gacha::AnimationCutView) {
    using namespace Vantor::Menus::Gacha;
    MORVA_FIELD(dialogBankEvent, managed::FieldAttr::Private);
    MORVA_FIELD(soundManager, managed::FieldAttr::Private);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Play).Params("eventName");
    MORVA_METHOD(PlayAndSetEventEnd);
    MORVA_METHOD(EndCallback);
    MORVA_METHOD(AnimationEnd);
    MORVA_METHOD(EndAnimationCut04ForSuccessionGacha);
    MORVA_METHOD(SetDialogBankEvent).Params("bankEvent");
    MORVA_METHOD(SetEndEventHander).Params("handler");
    MORVA_METHOD(SetNotificationEndCut04TimingEventHandler).Params("handler");
    MORVA_METHOD(add_animationEndEvent);
    MORVA_METHOD(remove_animationEndEvent);
    MORVA_METHOD(add_notificationEndCut04Timing);
    MORVA_METHOD(remove_notificationEndCut04Timing);
}

MORVA_BIND(Vantor::Menus::Gacha::CharacterGachaAnimationCut) {
    using namespace Vantor::Menus::Gacha;
    MORVA_FIELD(cutList, managed::FieldAttr::Private);
    MORVA_FIELD(allCutNum, managed::FieldAttr::Private);
    MORVA_FIELD(endedCutNum, managed::FieldAttr::Private);
    // Both constructors' bodies share the name Ctor, so each is bound by its signature.
    MORVA_OVERLOAD(Ctor, (void(managed::Array<MorvaEngine::GameObject*>*))).Params("cuts");
    MORVA_OVERLOAD(Ctor, (void(MorvaEngine::GameObject*))).Params("cut");
    MORVA_METHOD(AddCut).Params("cut");
    MORVA_METHOD(SetActive).Params("active");
    MORVA_METHOD(SetEndEventHandler).Params("handler");
    MORVA_METHOD(SetNotificationEndcut04TimingEventHandler).Params("handler");
    MORVA_METHOD(SetDialogBankEvent).Params("bankEvent");
    MORVA_METHOD(OneAnimationEnd);
    MORVA_METHOD(IsAllAnimationEnd);
    MORVA_METHOD(IncrementAllCutNum);
    MORVA_METHOD(CutAddChild).Params("parent");
}
