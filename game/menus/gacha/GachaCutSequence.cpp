/*
 * Plays the cuts of a draw animation in order and holds the helpers that prepare a draw. BuildCuts
 * fills the list, then the two handler setters attach to the cuts in it, so they must run after
 * it. nextAnimationCutNum is the index of the cut to start next, which puts the playing cut one
 * below it. An ended cut starts its successor, except for the last one, which reports its
 * hand-over point through OnPlayedCut04 instead.
 */
#include "game/menus/gacha/GachaCutSequence.h"

#include "framework/async/ReadyOperations.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/model/GachaModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace Vantor::Menus::Gacha {

using MorvaEngine::GameObject;
using System::String;

namespace {
// Null in either slot means that the standard loader is used.
managed::StaticRoot<GachaTextureLoaders::Loader> s_raw{managed::StaticImage::Game};
managed::StaticRoot<GachaTextureLoaders::Loader> s_localized{managed::StaticImage::Game};
}  // namespace

GachaTextureLoaders::Loader* GachaTextureLoaders::Raw() {
    if (s_raw.Get() != nullptr) return s_raw.Get();
    // Without a replacement each call makes a new delegate, so two results must not be compared to
    // see whether they are the same loader.
    return managed::NewDelegate<Loader>(
        [](String* name, Callback* callback) { Vantor::Common::RawImageLoader::LoadAsync(name, callback); });
}

GachaTextureLoaders::Loader* GachaTextureLoaders::Localized() {
    if (s_localized.Get() != nullptr) return s_localized.Get();
    return managed::NewDelegate<Loader>(
        [](String* name, Callback* callback) { Vantor::Common::LocalizeImageLoader::LoadAsync(name, callback); });
}

// The two slots are independent, and passing null for one brings its standard loader back.
void GachaTextureLoaders::Replace(Loader* raw, Loader* localized) {
    s_raw = raw;
    s_localized = localized;
}

// Swaps rather than shifts: rarities 3, 5, 4, 5 become 5, 3, 4, 5, and the draws in between keep
// their places.
void MoveBestDrawFirst(managed::Array<Model::GachaDrawInfo*>* infos) {
    if (infos == nullptr) return;
    int32_t best = 0;
    int32_t bestIndex = 0;
    for (int32_t i = 0; i < infos->Length(); ++i) {
        Model::GachaDrawInfo* info = (*infos)[i];
        // The strict comparison lets the earliest of equal rarities win. Null entries are passed
        // over, and a rarity of 0 or less is never chosen.
        if (info != nullptr && info->get_Rarity() > best) {
            best = info->get_Rarity();
            bestIndex = i;
        }
    }
    // Covers an empty array too, so the swap below does not read element 0 of nothing.
    if (bestIndex == 0) return;
    Model::GachaDrawInfo* first = (*infos)[0];
    (*infos)[0] = (*infos)[bestIndex];
    (*infos)[bestIndex] = first;
}

managed::Array<String*>* GachaNames(std::initializer_list<String*> names) {
    auto* out = managed::Array<String*>::New(static_cast<int32_t>(names.size()));
    int32_t i = 0;
    for (String* name : names) (*out)[i++] = name;
    return out;
}

void StopGachaSounds() {
    if (auto* sound = Vantor::Common::SoundManager::get_Instance()) sound->StopAllExceptHomeBGM();
}

// Clamps to 2 through 5: 1 becomes 2, 4 stays 4 and 7 becomes 5.
int32_t ContentRarity(int32_t rarity) { return rarity < 2 ? 2 : rarity > 5 ? 5 : rarity; }

// --- cut sequence ---

GachaCutSequence::GachaCutSequence() : animationCutList(managed::New<CutList>()) {}

// Other methods rely on these positions: 0 cut01, 1 cut02, 2 ray, 3 the dialog if there is one,
// and cut04 last. The list then has 4 or 5 entries. Cuts are appended without clearing the list,
// so this is meant for one call per sequence.
void GachaCutSequence::BuildCuts(GameObject* cut01, GameObject* cut02, GameObject* ray, bool needDialog,
                                 GameObject* dialog, GameObject* telop, managed::Array<GameObject*>* cut04) {
    animationCutList->Add(managed::New<CharacterGachaAnimationCut>(cut01));
    animationCutList->Add(managed::New<CharacterGachaAnimationCut>(cut02));
    animationCutList->Add(managed::New<CharacterGachaAnimationCut>(ray));
    hasDialogCut = false;
    if (needDialog) {
        if (managed::IsAlive(dialog)) {
            auto* cut = managed::New<CharacterGachaAnimationCut>(dialog);
            // The telop joins the dialog's cut instead of getting its own place, so the two start
            // together and the positions do not move.
            cut->AddCut(telop);
            animationCutList->Add(cut);
            hasDialogCut = true;
        } else {
            // A requested dialog without a live object is logged and left out; the sequence then
            // runs from the ray straight to cut04.
            Pinwale::Logger::Get<GachaCutSequence>()->Error(String::Concat(
                MORVA_LITERAL("no dialog object for direction "), character && character->get_GachaMessageDirection()
                                                                      ? character->get_GachaMessageDirection()
                                                                      : MORVA_LITERAL("(none)")));
        }
    }
    // Must stay the last entry, because the start, skip and end code finds cut04 as count - 1.
    animationCutList->Add(managed::New<CharacterGachaAnimationCut>(cut04));
}

void GachaCutSequence::SetActive(bool active) {
    for (CharacterGachaAnimationCut* cut : *animationCutList.Get()) cut->SetActive(active);
}

String* GachaCutSequence::GetDialogBankEvent() {
    String* bankEvent = character ? character->get_GachaMessageBankEvent() : nullptr;
    // A missing character or event name gives an empty string, so the cut is not handed null.
    return String::IsNullOrEmpty(bankEvent) ? String::Empty() : bankEvent;
}

void GachaCutSequence::SetDialogBankEvent() {
    // Without a dialog, index 3 is cut04, which must not receive the dialog's event.
    if (hasDialogCut) animationCutList->get_Item(3)->SetDialogBankEvent(GetDialogBankEvent());
}

void GachaCutSequence::SetEndEventHandler() {
    GachaCutSequence* self = this;
    for (CharacterGachaAnimationCut* cut : *animationCutList.Get())
        cut->SetEndEventHandler(
            managed::NewDelegate<CutEventHandler>([self](System::Object* sender, System::EventArgs* arguments) {
                self->AnimationCutEndedEvent(sender, arguments);
            }));
}

void GachaCutSequence::SetNotificationEndcut04TimingEventHandler() {
    // Keeps the index below from becoming -1 on an empty list.
    if (animationCutList->get_Count() == 0) return;
    GachaCutSequence* self = this;
    animationCutList->get_Item(animationCutList->get_Count() - 1)
        ->SetNotificationEndcut04TimingEventHandler(
            managed::NewDelegate<CutEventHandler>([self](System::Object* sender, System::EventArgs* arguments) {
                self->NotificationCut04EndtimingForSuccessionGacha(sender, arguments);
            }));
}

void GachaCutSequence::AnimationStart() {
    nextAnimationCutNum = 0;
    NextAnimationCutStart();
}

void GachaCutSequence::AnimationStartCut03() {
    // Index 2 is the ray, so cut01 and cut02 are passed over.
    nextAnimationCutNum = 2;
    NextAnimationCutStart();
}

void GachaCutSequence::AnimationStartCut04() {
    // On an empty list this is -1, which NextAnimationCutStart rejects.
    nextAnimationCutNum = animationCutList->get_Count() - 1;
    NextAnimationCutStart();
}

void GachaCutSequence::NextAnimationCutStart() {
    // A start past the end does nothing, so callers need no check of their own.
    if (nextAnimationCutNum < 0 || nextAnimationCutNum >= animationCutList->get_Count()) return;
    animationCutList->get_Item(nextAnimationCutNum)->SetActive(true);
    ++nextAnimationCutNum;
}

// The delay keeps the old cut active while its successor starts, so there is no frame with
// neither. The lambda holds the cut itself, because nextAnimationCutNum has moved on by the time
// it runs.
void GachaCutSequence::DeactivateAfterTwoFrames(CharacterGachaAnimationCut* cut) {
    MorvaOps::MorvaAsync::InvokeAfterFrame::Call(managed::NewDelegate<System::Action>([cut] { cut->SetActive(false); }),
                                                 2);
}

bool GachaCutSequence::SkipToCut04() {
    const int32_t count = animationCutList->get_Count();
    // Returns false when nothing has started, or when cut04 has already been started and the index
    // equals the count. The caller can then treat the tap as unused.
    if (nextAnimationCutNum == 0 || nextAnimationCutNum >= count) return false;
    DeactivateAfterTwoFrames(animationCutList->get_Item(nextAnimationCutNum - 1));
    // With 5 cuts and cut02 playing, the index is 2: cut 1 is scheduled to go off, the index jumps
    // to 4, cut04 starts and the index ends at 5.
    nextAnimationCutNum = count - 1;
    NextAnimationCutStart();
    return true;
}

void GachaCutSequence::EndAnimation() { SetActive(false); }

void GachaCutSequence::AnimationCutEndedEvent(System::Object*, System::EventArgs*) {
    const int32_t index = nextAnimationCutNum - 1;
    // An end event that comes before any start has index -1 and is ignored.
    if (index < 0 || index >= animationCutList->get_Count()) return;
    CharacterGachaAnimationCut* cut = animationCutList->get_Item(index);
    cut->OneAnimationEnd();
    // A cut may hold several animations, such as dialog and telop. Each event counts one as ended,
    // and the sequence waits until all of them are.
    if (!cut->IsAllAnimationEnd()) return;
    // Cut04's end moves nothing on: the hand-over point does.
    if (index == animationCutList->get_Count() - 1) return;
    DeactivateAfterTwoFrames(cut);
    NextAnimationCutStart();
}

void GachaCutSequence::NotificationCut04EndtimingForSuccessionGacha(System::Object*, System::EventArgs*) {
    // The callback is optional; without one the hand-over point passes unnoticed.
    if (OnPlayedCut04) OnPlayedCut04->Invoke();
}

}  // namespace Vantor::Menus::Gacha

MORVA_BIND(Vantor::Menus::Gacha::GachaCutSequence) {
    MORVA_FIELD(OnPlayedCut04);
    MORVA_FIELD(animationCutList, managed::FieldAttr::Private);
    MORVA_FIELD(nextAnimationCutNum, managed::FieldAttr::Private);
    MORVA_METHOD(SetActive).Params("active");
    MORVA_METHOD(SetDialogBankEvent);
    MORVA_METHOD(GetDialogBankEvent);
    MORVA_METHOD(SetEndEventHandler);
    MORVA_METHOD(SetNotificationEndcut04TimingEventHandler);
    MORVA_METHOD(AnimationStart);
    MORVA_METHOD(AnimationStartCut03);
    MORVA_METHOD(AnimationStartCut04);
    MORVA_METHOD(NextAnimationCutStart);
    MORVA_METHOD(SkipToCut04);
    MORVA_METHOD(EndAnimation);
    // The definition leaves both parameters unnamed, so their names are given here as text.
    MORVA_METHOD(AnimationCutEndedEvent).Params("sender, arguments");
    MORVA_METHOD(NotificationCut04EndtimingForSuccessionGacha).Params("sender, arguments");
}
