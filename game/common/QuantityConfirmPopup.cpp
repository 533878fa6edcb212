/*
 * Shows a confirm popup with a currency icon and a before and after amount, one at a time, and
 * queues further requests. Open packs its arguments into an outline; Request either queues that
 * outline or has GetNewPopup spawn a component for Show to fill. The component scales in, sends
 * clicks through Press to the button's sound and action, and destroys its object after scaling
 * out. A click alone does not close the popup: the queue advances only through
 * QuantityConfirmPopup::Close, which lets go of the current component before showing the next
 * outline.
 */
#include "game/common/QuantityConfirmPopup.h"

#include "game/common/CommonPopupLoad.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TweenUtils.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Common {

namespace {
// Holds the one instance, and through it the queue and the current popup, between calls.
managed::StaticRoot<QuantityConfirmPopup> s_quantityPopup{managed::StaticImage::Game};

// Picks the icon by enum value. The words do not line up: Coin gives "icon-gold" while Gold gives
// "icon-gem", so check both sides when adding a type. Null means the type has no icon of its own.
const char* UseItemSprite(QuantityConfirmPopup::UseItemType type) {
    using enum QuantityConfirmPopup::UseItemType;
    switch (type) {
        case Coin:
            return "icon-gold";
        case FriendPoint:
            return "icon-friend";
        case Gold:
            return "icon-gem";
        case GachaTicket:
            return "icon-ticket";
        default:
            return nullptr;
    }
}
}  // namespace

// --- the popup --------------------------------------------------------------------------------------

void QuantityConfirmPopupComponent::OpenWithTwoButtons(System::String* title, System::String* message,
                                                       PopupButton* buttonLeftInfo, PopupButton* buttonRightInfo) {
    // The popup object carries separate button sets for the two layouts, so each open method sets
    // the active state of all six buttons rather than relying on how the prefab was saved.
    SetPopupObjectActive(leftButton.Get(), true);
    SetPopupObjectActive(rightButton.Get(), true);
    SetPopupObjectActive(middleButton.Get(), false);
    SetPopupObjectActive(threeLeftButton.Get(), false);
    SetPopupObjectActive(threeRightButton.Get(), false);
    SetPopupObjectActive(threeMiddleButton.Get(), false);
    SetPopupButtonCaption(rightButton.Get(), buttonRightInfo->get_Label());
    SetPopupButtonCaption(leftButton.Get(), buttonLeftInfo->get_Label());
    leftButtonInfo = buttonLeftInfo;
    rightButtonInfo = buttonRightInfo;
    // The texts have to be filled and hidden before the transition starts, because OnShowText
    // later reveals them and reads the title back.
    InitText(title, message);
    TransitionIn();
    isButtonPressed = false;
}

// Same sequence as the two-button form, but on the three-prefixed buttons. The descriptions go
// into the same left and right fields, so OnClickLeft and OnClickRight serve both layouts.
void QuantityConfirmPopupComponent::OpenWithThreeButtons(System::String* title, System::String* message,
                                                         PopupButton* buttonLeftInfo, PopupButton* buttonMiddleInfo,
                                                         PopupButton* buttonRightInfo) {
    SetPopupObjectActive(leftButton.Get(), false);
    SetPopupObjectActive(rightButton.Get(), false);
    SetPopupObjectActive(middleButton.Get(), false);
    SetPopupObjectActive(threeLeftButton.Get(), true);
    SetPopupObjectActive(threeRightButton.Get(), true);
    SetPopupObjectActive(threeMiddleButton.Get(), true);
    SetPopupButtonCaption(threeRightButton.Get(), buttonRightInfo->get_Label());
    SetPopupButtonCaption(threeLeftButton.Get(), buttonLeftInfo->get_Label());
    SetPopupButtonCaption(threeMiddleButton.Get(), buttonMiddleInfo->get_Label());
    leftButtonInfo = buttonLeftInfo;
    rightButtonInfo = buttonRightInfo;
    middleButtonInfo = buttonMiddleInfo;
    InitText(title, message);
    TransitionIn();
    isButtonPressed = false;
}

void QuantityConfirmPopupComponent::SetQuantityConfirmLabel(QuantityConfirmPopup::UseItemType type, int32_t before,
                                                            int32_t after) {
    // A type without an icon leaves the sprite as it already is instead of clearing it.
    if (const char* sprite = UseItemSprite(type); sprite != nullptr)
        useItemType->set_spriteName(System::String::New(sprite));
    // The format groups thousands and still prints a digit for zero: 12500 becomes "12,500" where
    // the comma is the group separator, and 0 becomes "0".
    leftLabel->set_text(managed::corlib::FormatString(u"{0:#,0}", before));
    rightLabel->set_text(managed::corlib::FormatString(u"{0:#,0}", after));
}

// Sets the texts while keeping both labels inactive, so they stay out of sight during the scale-in
// until OnShowText turns them on.
void QuantityConfirmPopupComponent::InitText(System::String* title, System::String* message) {
    dialogTitle->set_text(title);
    dialogMessage->set_text(message);
    SetPopupObjectActive(dialogTitle.Get(), false);
    SetPopupObjectActive(dialogMessage.Get(), false);
}

void QuantityConfirmPopupComponent::TransitionIn() {
    SoundManager::get_Instance()->PlayPopupSe();
    // Shrinks the container first so that the scale-in to one starts from the smallest size,
    // whatever scale the prefab has.
    ExtensionTransform::SetLocalSmallestScale(container->get_transform());
    // OnShowText is handed over as text together with this game object. Renaming the method means
    // changing this literal and its binding too; the compiler will not notice a mismatch.
    Utils::TransitionUtils::PopupScaleIn(container.Get(), MorvaEngine::Vector3::get_one(), MORVA_LITERAL("OnShowText"),
                                         get_gameObject());
}

// Counterpart of TransitionIn: scales the container to zero and names OnClose as the follow-up,
// again by text.
void QuantityConfirmPopupComponent::TransitionOut() {
    Utils::TransitionUtils::PopupScaleOut(container.Get(), MorvaEngine::Vector3::get_zero(), MORVA_LITERAL("OnClose"),
                                          get_gameObject());
}

void QuantityConfirmPopupComponent::OnShowText() {
    SetPopupObjectActive(dialogTitle.Get(), true);
    SetPopupObjectActive(dialogMessage.Get(), true);
    System::String* title = dialogTitle->get_text();
    // The title decoration is optional, and it is shown only for a non-empty title, so a popup
    // opened with a message alone has no empty heading.
    if (titleIndex) titleIndex->SetActive(title != nullptr && title->Length() != 0);
}

// Starts the closing animation only. The texts are emptied and hidden first so they do not shrink
// with the container; the object itself lives on until OnClose.
void QuantityConfirmPopupComponent::Close() {
    dialogTitle->set_text(System::String::Empty());
    dialogMessage->set_text(System::String::Empty());
    SetPopupObjectActive(dialogTitle.Get(), false);
    SetPopupObjectActive(dialogMessage.Get(), false);
    TransitionOut();
}

// Destroys the whole popup object. This belongs here and not in Close, since destroying it earlier
// would cut off the scale-out.
void QuantityConfirmPopupComponent::OnClose() {
    MorvaEngine::Object::Destroy(get_gameObject());
    isButtonPressed = false;
}

// Shared path of the three click handlers. The action runs for the first completed press only,
// whichever button it was: after a left click has run its action, a right click does nothing more
// than make its sound.
void QuantityConfirmPopupComponent::Press(PopupButton* button) {
    // A button shown without its description does nothing.
    if (button == nullptr) return;
    // Comes before the pressed check, so repeated clicks stay audible although their action is
    // skipped.
    button->PlaySound();
    if (isButtonPressed) return;
    button->CallBack();
    isButtonPressed = true;
}

void QuantityConfirmPopupComponent::OnClickLeft() { Press(leftButtonInfo.Get()); }
void QuantityConfirmPopupComponent::OnClickMiddle() { Press(middleButtonInfo.Get()); }
void QuantityConfirmPopupComponent::OnClickRight() { Press(rightButtonInfo.Get()); }

// --- the requests -----------------------------------------------------------------------------------

QuantityConfirmPopup::QuantityConfirmPopup()
    : popupQueue(managed::New<System::Collections::Generic::Queue<QuantityConfirmPopupOutline*>>()) {}

// Creates the instance on first use; after ResetForTests the next call builds a fresh one with an
// empty queue.
QuantityConfirmPopup* QuantityConfirmPopup::get_Instance() {
    if (s_quantityPopup.Get() == nullptr) s_quantityPopup = managed::New<QuantityConfirmPopup>();
    return s_quantityPopup.Get();
}

void QuantityConfirmPopup::ResetForTests() { s_quantityPopup = nullptr; }

// Turns false as soon as Close releases the popup with nothing waiting, even though the old object
// may still be scaling out.
bool QuantityConfirmPopup::get_IsShowPopup() const { return static_cast<bool>(currentPopup); }

// Replaces None only, so an explicit choice such as DontPlaySeYes is kept. The button itself is
// changed: one made by PopupButton::Close and passed on the left becomes No and plays the cancel
// sound, and it keeps that type if used again.
void QuantityConfirmPopup::DefaultButtonSoundType(PopupButton* button, ButtonSoundType soundType) {
    managed::Ptr<PopupButton> checked = button;
    if (checked->get_SoundType() == ButtonSoundType::None) checked->set_SoundType(soundType);
}

void QuantityConfirmPopup::Open(System::String* title, System::String* message, UseItemType type, int32_t beforeValue,
                                int32_t afterValue, PopupButton* buttonLeftInfo, PopupButton* buttonRightInfo,
                                bool isCenter) {
    DefaultButtonSoundType(buttonLeftInfo, ButtonSoundType::No);
    DefaultButtonSoundType(buttonRightInfo, ButtonSoundType::Yes);
    auto* outline = managed::New<QuantityConfirmPopupOutline>(title, message, buttonLeftInfo, buttonRightInfo);
    // The amounts travel inside the outline rather than going straight to the component, so a
    // queued request keeps its own values until its turn.
    outline->SetQuantity(type, beforeValue, afterValue);
    Request(outline, isCenter);
}

void QuantityConfirmPopup::Open(System::String* title, System::String* message, UseItemType type, int32_t beforeValue,
                                int32_t afterValue, PopupButton* buttonLeftInfo, PopupButton* buttonMiddleInfo,
                                PopupButton* buttonRightInfo, bool isCenter) {
    // Show tells the layouts apart by a non-null middle button, so a null here would quietly turn
    // into a two-button popup. The check stops that before any outline is made.
    if (buttonMiddleInfo == nullptr) managed::ThrowArgumentNull("buttonMiddleInfo");
    // Only the outer buttons get a default sound. A middle button left at None stays silent.
    DefaultButtonSoundType(buttonLeftInfo, ButtonSoundType::No);
    DefaultButtonSoundType(buttonRightInfo, ButtonSoundType::Yes);
    auto* outline =
        managed::New<QuantityConfirmPopupOutline>(title, message, buttonLeftInfo, buttonMiddleInfo, buttonRightInfo);
    outline->SetQuantity(type, beforeValue, afterValue);
    Request(outline, isCenter);
}

void QuantityConfirmPopup::Request(QuantityConfirmPopupOutline* outline, bool isCenter) {
    // Played before the queue check, so a request that has to wait is heard at once.
    SoundManager::get_Instance()->PlaySe(SeEvent::PopupNomal, nullptr);
    if (currentPopup) {
        // The request waits with its own currency and amounts: the popup on screen keeps showing its own.
        popupQueue->Enqueue(outline);
        return;
    }
    GetNewPopup(isCenter);
    Show(outline);
}

// Fills the component that GetNewPopup has just put into currentPopup, so that call must come
// first. The left description comes from LeftOrMiddleButtonInfo in both layouts.
void QuantityConfirmPopup::Show(QuantityConfirmPopupOutline* outline) {
    if (!currentPopup) return;
    if (outline->get_MiddleButtonInfo() != nullptr) {
        currentPopup->OpenWithThreeButtons(outline->get_Title(), outline->get_Message(),
                                           outline->get_LeftOrMiddleButtonInfo(), outline->get_MiddleButtonInfo(),
                                           outline->get_RightButtonInfo());
    } else {
        currentPopup->OpenWithTwoButtons(outline->get_Title(), outline->get_Message(),
                                         outline->get_LeftOrMiddleButtonInfo(), outline->get_RightButtonInfo());
    }
    // Runs in the same call as the opening, while the container is still at its smallest scale, so
    // the icon and amounts are in place before the popup grows.
    currentPopup->SetQuantityConfirmLabel(outline->get_Type(), outline->get_BeforeValue(), outline->get_AfterValue());
}

void QuantityConfirmPopup::GetNewPopup(bool) {
    MorvaEngine::GameObject* popup = SpawnPopupPrefab(quantityConfirmPopupPrefabPath);
    // Without a spawned object currentPopup becomes null, which Show checks before using it.
    currentPopup = popup != nullptr ? popup->GetComponent<QuantityConfirmPopupComponent>() : nullptr;
}

// Closes the current popup and opens the oldest waiting one. With A on screen and B and C queued,
// one call starts A's scale-out and shows B, leaving C waiting.
void QuantityConfirmPopup::Close() {
    if (!currentPopup) return;
    currentPopup->Close();
    // The old component finishes its animation and destroys itself without this reference, so the
    // field is free for the next popup right away.
    currentPopup = nullptr;
    // Must precede Dequeue, which throws on an empty queue.
    if (popupQueue->get_Count() == 0) return;
    // Its open sound played when it was requested.
    QuantityConfirmPopupOutline* next = popupQueue->Dequeue();
    GetNewPopup(false);
    Show(next);
}

// Goes through the normal click path, so the sound, the action and the single-press rule apply as
// for a real click.
void QuantityConfirmPopup::ForceOnClickLeftButton() {
    if (currentPopup) currentPopup->OnClickLeft();
}

// Leaves out the popup on screen: one shown and two queued gives 2.
int32_t QuantityConfirmPopup::get_WaitingCount() const { return popupQueue->get_Count(); }

MORVA_BIND(QuantityConfirmPopup::QuantityConfirmPopupOutline) {
    MORVA_FIELD(Title, managed::FieldAttr::Private);
    MORVA_FIELD(Message, managed::FieldAttr::Private);
    MORVA_FIELD(LeftOrMiddleButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(RightButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(MiddleButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(Type, managed::FieldAttr::Private);
    MORVA_FIELD(BeforeValue, managed::FieldAttr::Private);
    MORVA_FIELD(AfterValue, managed::FieldAttr::Private);
    MORVA_GETTER(Title);
    MORVA_GETTER(Message);
    MORVA_GETTER(LeftOrMiddleButtonInfo);
    MORVA_GETTER(RightButtonInfo);
    MORVA_GETTER(MiddleButtonInfo);
    MORVA_GETTER(Type);
    MORVA_GETTER(BeforeValue);
    MORVA_GETTER(AfterValue);
    MORVA_METHOD(SetQuantity);
}

MORVA_BIND(QuantityConfirmPopup) {
    MORVA_FIELD(popupQueue, managed::FieldAttr::Private);
    MORVA_FIELD(currentPopup, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShowPopup);
    // Both overloads share the name Open, so each is registered with its full signature to select
    // the right one.
    MORVA_OVERLOAD(
        Open, (void(System::String*, System::String*, UseItemType, int32_t, int32_t, PopupButton*, PopupButton*, bool)))
        .Params("title, message, type, beforeValue, afterValue, buttonLeftInfo, buttonRightInfo, isCenter");
    MORVA_OVERLOAD(Open, (void(System::String*, System::String*, UseItemType, int32_t, int32_t, PopupButton*,
                               PopupButton*, PopupButton*, bool)))
        .Params(
            "title, message, type, beforeValue, afterValue, buttonLeftInfo, buttonMiddleInfo, buttonRightInfo, "
            "isCenter");
    MORVA_METHOD(Close);
    MORVA_METHOD(ForceOnClickLeftButton);
    MORVA_METHOD(GetNewPopup, managed::MethodAttr::Private);
    MORVA_METHOD(DefaultButtonSoundType, managed::MethodAttr::Private);
}

MORVA_BIND(QuantityConfirmPopupComponent) {
    MORVA_FIELD(dialogTitle);
    MORVA_FIELD(dialogMessage);
    MORVA_FIELD(leftButton);
    MORVA_FIELD(rightButton);
    MORVA_FIELD(middleButton);
    MORVA_FIELD(threeLeftButton);
    MORVA_FIELD(threeMiddleButton);
    MORVA_FIELD(threeRightButton);
    MORVA_FIELD(useItemType);
    MORVA_FIELD(leftLabel);
    MORVA_FIELD(rightLabel);
    MORVA_FIELD(container);
    MORVA_FIELD(middleButtonInfo);
    MORVA_FIELD(titleIndex);
    MORVA_FIELD(leftButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(rightButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(isButtonPressed, managed::FieldAttr::Private);
    MORVA_METHOD(OpenWithTwoButtons);
    MORVA_METHOD(OpenWithThreeButtons);
    MORVA_METHOD(SetQuantityConfirmLabel);
    MORVA_METHOD(Close);
    MORVA_METHOD(OnClickLeft);
    MORVA_METHOD(OnClickMiddle);
    MORVA_METHOD(OnClickRight);
    MORVA_METHOD(InitText, managed::MethodAttr::Private);
    MORVA_METHOD(TransitionIn, managed::MethodAttr::Private);
    MORVA_METHOD(TransitionOut, managed::MethodAttr::Private);
    // OnShowText and OnClose have no direct caller here; the transitions refer to them by these
    // names.
    MORVA_METHOD(OnShowText, managed::MethodAttr::Private);
    MORVA_METHOD(OnClose, managed::MethodAttr::Private);
}

}  // namespace Vantor::Common
