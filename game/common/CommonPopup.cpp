/*
 * Shows message boxes with one or two buttons, one request at a time. CommonPopup is the shared
 * front: an Open call either spawns a box at once or, while one is current, queues the request
 * until Close is called. CommonPopupComponent is the box itself; it fills in texts and buttons,
 * scales in, reveals the text, runs a button's callback on a press, and destroys itself after
 * fading out. A button does not close the box by itself: its callback has to call
 * CommonPopup::Close, which also brings up the next request.
 */
#include "game/common/CommonPopup.h"

#include "framework/core/lang/Callables.h"
#include "game/common/CommonPopupLoad.h"
#include "game/common/I18n.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TweenUtils.h"
#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Common {

namespace {
// Holds the shared instance from the first get_Instance until ResetForTests clears it.
managed::StaticRoot<CommonPopup> s_commonPopup{managed::StaticImage::Game};

bool TextIsEmpty(System::String* text) { return text == nullptr || text->Length() == 0; }
}  // namespace

MorvaEngine::GameObject* SpawnPopupPrefab(const char* path) {
    return I18n::ResourcesLoad<MorvaEngine::GameObject>(
        System::String::New(path), nullptr, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
}

// Writes to the label found below the button; a missing button or a button without a label is
// passed over.
void SetPopupButtonCaption(UISprite* button, System::String* label) {
    if (button == nullptr) return;
    if (UILabel* caption = button->GetComponentInChildren<UILabel>(); caption != nullptr) caption->set_text(label);
}

// Skips a widget that is not alive, so the box code can switch its parts on and off without
// testing each one first.
void SetPopupObjectActive(MorvaEngine::Component* widget, bool active) {
    if (managed::IsAlive(widget)) widget->get_gameObject()->SetActive(active);
}

// --- the box ----------------------------------------------------------------------------------------

void CommonPopupComponent::OpenWithOneButton(System::String* title, System::String* message, PopupButton* buttonInfo) {
    // buttonInfo must not be null: its label and sound type are read without a check.
    SetPopupObjectActive(leftButton.Get(), false);
    SetPopupObjectActive(rightButton.Get(), false);
    SetPopupObjectActive(middleButton.Get(), true);
    SetPopupButtonCaption(middleButton.Get(), buttonInfo->get_Label());
    middleButtonInfo = buttonInfo;
    InitText(title, message);
    SetButtonSprite(middleButton.Get(), buttonInfo);
    TransitionIn();
    isButtonPressed = false;
}

void CommonPopupComponent::OpenWithTwoButtons(System::String* title, System::String* message,
                                              PopupButton* buttonLeftInfo, PopupButton* buttonRightInfo,
                                              bool titleColor) {
    SetPopupObjectActive(leftButton.Get(), true);
    SetPopupObjectActive(rightButton.Get(), true);
    SetPopupObjectActive(middleButton.Get(), false);
    SetPopupButtonCaption(leftButton.Get(), buttonLeftInfo->get_Label());
    SetPopupButtonCaption(rightButton.Get(), buttonRightInfo->get_Label());
    leftButtonInfo = buttonLeftInfo;
    rightButtonInfo = buttonRightInfo;
    InitText(title, message);
    SetButtonSprite(leftButton.Get(), buttonLeftInfo);
    SetButtonSprite(rightButton.Get(), buttonRightInfo);
    TransitionIn();
    isButtonPressed = false;
    // False leaves the title in the colour it already has; there is no reset to another colour.
    if (titleColor) dialogTitle->set_color(MorvaEngine::Color::get_white());
}

// The texts are set but hidden at once, so they stay out of sight while the box scales up;
// OnShowText turns them on again.
void CommonPopupComponent::InitText(System::String* title, System::String* message) {
    dialogTitle->set_text(title);
    dialogMessage->set_text(message);
    SetPopupObjectActive(dialogTitle.Get(), false);
    SetPopupObjectActive(dialogMessage.Get(), false);
}

// The sound type also decides the look. In a two-button box whose types were both None,
// CommonPopup::Open has made the left one No and the right one Yes, so the left gets bt3_2 and the
// right bt3_1.
void CommonPopupComponent::SetButtonSprite(UISprite* button, PopupButton* info) {
    // Default and DontPlaySeYes keep the prefab's sprite.
    const char* sprite = nullptr;
    switch (info->get_SoundType()) {
        case ButtonSoundType::None:
        case ButtonSoundType::Yes:
        case ButtonSoundType::Buy:
            sprite = "bt3_1";
            break;
        case ButtonSoundType::No:
            sprite = "bt3_2";
            break;
        default:
            return;
    }
    if (button != nullptr) button->set_spriteName(System::String::New(sprite));
}

void CommonPopupComponent::TransitionIn() {
    SoundManager::get_Instance()->PlayPopupSe();
    MorvaEngine::GameObject* container = containerPanel->get_gameObject();
    // Shrinks the container before the animation starts, so the box does not appear at full size
    // first.
    ExtensionTransform::SetLocalSmallestScale(container->get_transform());
    // The callbacks are given as text, to be found on this box's object. Renaming SetScale or
    // OnShowText means changing these literals as well; Close does the same with SetAlpha and
    // OnClose.
    Utils::TransitionUtils::SmallPopupFadeIn(container, MORVA_LITERAL("SetScale"), MORVA_LITERAL("OnShowText"),
                                             get_gameObject());
}

// Scales the container evenly on all three axes: 0.5 gives (0.5, 0.5, 0.5), and 1 is full size.
void CommonPopupComponent::SetScale(float scale) {
    containerPanel->get_transform()->set_localScale(MorvaEngine::Vector3::get_one() * scale);
}

// Runs when the scale-in is done. The scroll position is reset only if the message is strictly
// taller than the clip region: 420 in a view of 300 is reset, 300 in 300 is not.
void CommonPopupComponent::OnShowText() {
    SetPopupObjectActive(dialogTitle.Get(), true);
    SetPopupObjectActive(dialogMessage.Get(), true);
    // The title's ornament object follows the text: a null or empty title, as from the
    // message-only Open, hides it.
    if (titleIndex) titleIndex->SetActive(!TextIsEmpty(dialogTitle->get_text()));
    // A message taller than its view starts at its top.
    if (scrollview && scrollview->get_panel() != nullptr &&
        scrollview->get_panel()->get_baseClipRegion().w < float(dialogMessage->get_height()))
        scrollview->ResetPosition();
}

void CommonPopupComponent::SetAlpha(float value) {
    if (containerPanel) containerPanel->set_alpha(value);
}

// End of the fade-out. The whole box object goes, not just its container.
void CommonPopupComponent::OnClose() {
    dialogTitle->set_text(System::String::Empty());
    dialogMessage->set_text(System::String::Empty());
    MorvaEngine::Object::Destroy(get_gameObject());
    isButtonPressed = false;
}

// Only starts the fade-out; the object lives on until OnClose, so a press can still arrive in
// between and is held back by isButtonPressed.
void CommonPopupComponent::Close() {
    SetPopupObjectActive(dialogTitle.Get(), false);
    SetPopupObjectActive(dialogMessage.Get(), false);
    Utils::TransitionUtils::SmallPopupFadeOut(containerPanel->get_gameObject(), MORVA_LITERAL("SetAlpha"),
                                              MORVA_LITERAL("OnClose"), get_gameObject());
}

void CommonPopupComponent::Press(PopupButton* button) {
    // A button shown without its description does nothing.
    if (button == nullptr) return;
    // The sound comes before the check, so a repeated press is still heard but does not run the
    // callback again.
    button->PlaySound();
    if (isButtonPressed) return;
    button->CallBack();
    // Set after the callback returns; a callback that throws leaves the button usable for another
    // press.
    isButtonPressed = true;
}

void CommonPopupComponent::OnClickMiddle() { Press(middleButtonInfo.Get()); }
void CommonPopupComponent::OnClickRight() { Press(rightButtonInfo.Get()); }

void CommonPopupComponent::OnClickLeft() {
    // Without a left description the box just fades out, with no button sound and no callback.
    if (leftButtonInfo.Get() == nullptr) {
        Close();
        return;
    }
    Press(leftButtonInfo.Get());
}

// A two-button box has a left description and a one-button box a middle one, so this presses
// whichever the box was opened with.
void CommonPopupComponent::OnClickLeftOrMiddle() {
    if (leftButtonInfo.Get() != nullptr) {
        OnClickLeft();
    } else if (middleButtonInfo.Get() != nullptr) {
        OnClickMiddle();
    } else {
        Close();
    }
}

// --- the requests -----------------------------------------------------------------------------------

CommonPopup::CommonPopup() : popupQueue(managed::New<System::Collections::Generic::Queue<CommonPopupOutline*>>()) {}

CommonPopup* CommonPopup::get_Instance() {
    if (s_commonPopup.Get() == nullptr) s_commonPopup = managed::New<CommonPopup>();
    return s_commonPopup.Get();
}

// Drops the instance together with its queue; the next get_Instance starts with no waiting
// requests. A box already on screen is not closed by this.
void CommonPopup::ResetForTests() { s_commonPopup = nullptr; }

void CommonPopup::Open(System::String* message, ButtonSoundType soundType) {
    Open(System::String::Empty(), message, soundType);
}

void CommonPopup::Open(System::String* title, System::String* message, ButtonSoundType soundType) {
    // The callback looks up the instance when the button is pressed, not when the box is
    // requested.
    auto* close = managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); });
    OpenWithOneButton(title, message, managed::New<PopupButton>(StaticResource::Message::get_Close(), close, soundType),
                      false);
}

void CommonPopup::Open(System::String* title, System::String* message, PopupButton* buttonInfo, bool isCenter) {
    managed::Ptr<PopupButton> button = buttonInfo;
    // Default keeps the prefab's sprite, where None would select bt3_1. The change is made on the
    // caller's own button object, so it is still there if that object is used again.
    if (button->get_SoundType() == ButtonSoundType::None) button->set_SoundType(ButtonSoundType::Default);
    OpenWithOneButton(title, message, buttonInfo, isCenter);
}

void CommonPopup::Open(System::String* title, System::String* message, PopupButton* buttonLeftInfo,
                       PopupButton* buttonRightInfo, bool isCenter, bool isTitleColor) {
    managed::Ptr<PopupButton> left = buttonLeftInfo;
    managed::Ptr<PopupButton> right = buttonRightInfo;
    // Only None is replaced; a type the caller chose stays. As above, the caller's objects are
    // changed.
    if (left->get_SoundType() == ButtonSoundType::None) left->set_SoundType(ButtonSoundType::No);
    if (right->get_SoundType() == ButtonSoundType::None) right->set_SoundType(ButtonSoundType::Yes);
    OpenWithTwoButtons(title, message, buttonLeftInfo, buttonRightInfo, isCenter, isTitleColor);
}

void CommonPopup::OpenWithOneButton(System::String* title, System::String* message, PopupButton* button, bool) {
    // The null right button marks this as a one-button request, which is what Close tests when it
    // takes the request from the queue.
    auto* outline = managed::New<CommonPopupOutline>(title, message, button, nullptr);
    // Played when the request arrives, even if it has to wait; the box plays its own sound later,
    // in TransitionIn.
    SoundManager::get_Instance()->PlaySe(SeEvent::PopupNomal, nullptr);
    if (currentPopup) {
        // Requests are shown in order of arrival: with A on screen, B and then C wait, and closing
        // A shows B.
        popupQueue->Enqueue(outline);
        return;
    }
    GetNewPopup();
    if (currentPopup) currentPopup->OpenWithOneButton(title, message, button);
}

void CommonPopup::OpenWithTwoButtons(System::String* title, System::String* message, PopupButton* left,
                                     PopupButton* right, bool, bool isTitleColor) {
    auto* outline = managed::New<CommonPopupOutline>(title, message, left, right);
    SoundManager::get_Instance()->PlaySe(SeEvent::PopupNomal, nullptr);
    if (currentPopup) {
        popupQueue->Enqueue(outline);
        return;
    }
    GetNewPopup();
    if (currentPopup) currentPopup->OpenWithTwoButtons(title, message, left, right, isTitleColor);
}

// currentPopup ends up null if the prefab gives no object or the object has no
// CommonPopupComponent, so callers test it again before use.
void CommonPopup::GetNewPopup() {
    MorvaEngine::GameObject* box = SpawnPopupPrefab(commonPopupPrefabPath);
    currentPopup = box != nullptr ? box->GetComponent<CommonPopupComponent>() : nullptr;
}

void CommonPopup::Close() {
    if (!currentPopup) return;
    currentPopup->Close();
    // Cleared at once, while the old box is still fading. With an empty queue, this is what lets
    // the next Open show its box directly instead of queueing it.
    currentPopup = nullptr;
    if (popupQueue->get_Count() == 0) return;
    CommonPopupOutline* next = popupQueue->Dequeue();
    GetNewPopup();
    if (!currentPopup) return;
    // A waiting request's white title is not kept.
    if (next->get_RightButtonInfo() != nullptr) {
        currentPopup->OpenWithTwoButtons(next->get_Title(), next->get_Message(), next->get_LeftOrMiddleButtonInfo(),
                                         next->get_RightButtonInfo(), false);
    } else {
        currentPopup->OpenWithOneButton(next->get_Title(), next->get_Message(), next->get_LeftOrMiddleButtonInfo());
    }
}

// Presses the button from code, through the same path as a tap, so the sound and the single
// callback apply. With no box open it does nothing.
void CommonPopup::ForceOnClickLeftButton() {
    if (currentPopup) currentPopup->OnClickLeftOrMiddle();
}

// The box on screen is not counted: one shown and two waiting gives 2.
int32_t CommonPopup::get_WaitingCount() const { return popupQueue->get_Count(); }

MORVA_BIND(CommonPopupComponent) {
    MORVA_FIELD(dialogTitle);
    MORVA_FIELD(dialogMessage);
    MORVA_FIELD(leftButton);
    MORVA_FIELD(rightButton);
    MORVA_FIELD(middleButton);
    MORVA_FIELD(containerPanel);
    MORVA_FIELD(scrollview);
    MORVA_FIELD(titleIndex);
    MORVA_FIELD(leftButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(rightButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(middleButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(isButtonPressed, managed::FieldAttr::Private);
    MORVA_METHOD(OpenWithOneButton);
    MORVA_METHOD(OpenWithTwoButtons);
    MORVA_METHOD(Close);
    MORVA_METHOD(OnClickLeft);
    MORVA_METHOD(OnClickRight);
    MORVA_METHOD(OnClickMiddle);
    MORVA_METHOD(OnClickLeftOrMiddle);
    // These four are the methods that the fade-in and fade-out refer to by name, so their bindings
    // must stay although they are private.
    MORVA_METHOD(SetScale, managed::MethodAttr::Private);
    MORVA_METHOD(OnShowText, managed::MethodAttr::Private);
    MORVA_METHOD(SetAlpha, managed::MethodAttr::Private);
    MORVA_METHOD(OnClose, managed::MethodAttr::Private);
    MORVA_METHOD(InitText, managed::MethodAttr::Private);
    MORVA_METHOD(SetButtonSprite, managed::MethodAttr::Private);
    MORVA_METHOD(TransitionIn, managed::MethodAttr::Private);
}

MORVA_BIND(CommonPopup::CommonPopupOutline) {
    MORVA_FIELD(Title, managed::FieldAttr::Private);
    MORVA_FIELD(Message, managed::FieldAttr::Private);
    MORVA_FIELD(LeftOrMiddleButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(RightButtonInfo, managed::FieldAttr::Private);
    MORVA_GETTER(Title);
    MORVA_GETTER(Message);
    MORVA_GETTER(LeftOrMiddleButtonInfo);
    MORVA_GETTER(RightButtonInfo);
}

MORVA_BIND(CommonPopup) {
    MORVA_FIELD(popupQueue, managed::FieldAttr::Private);
    MORVA_FIELD(currentPopup, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShowPopup);
    // Open is overloaded, so each binding spells out its full signature; a changed parameter list
    // must be changed here too, along with the names in Params.
    MORVA_OVERLOAD(Open, (void(System::String*, ButtonSoundType))).Params("message, soundType");
    MORVA_OVERLOAD(Open, (void(System::String*, System::String*, ButtonSoundType))).Params("title, message, soundType");
    MORVA_OVERLOAD(Open, (void(System::String*, System::String*, PopupButton*, bool)))
        .Params("title, message, buttonInfo, isCenter");
    MORVA_OVERLOAD(Open, (void(System::String*, System::String*, PopupButton*, PopupButton*, bool, bool)))
        .Params("title, message, buttonLeftInfo, buttonRightInfo, isCenter, isTitleColor");
    MORVA_METHOD(Close);
    MORVA_METHOD(ForceOnClickLeftButton);
    MORVA_METHOD(OpenWithOneButton, managed::MethodAttr::Private);
    MORVA_METHOD(OpenWithTwoButtons, managed::MethodAttr::Private);
    MORVA_METHOD(GetNewPopup, managed::MethodAttr::Private);
}

}  // namespace Vantor::Common
