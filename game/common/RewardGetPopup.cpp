/*
 * Shows received rewards one popup at a time and queues requests that arrive while one is open.
 * Open checks the reward and the button, then OpenRewardGetPopup either spawns and fills a popup
 * or puts the request in the queue. RewardGetPopup::Close sends the current popup away and opens
 * the next request at once, while the old object destroys itself when its closing tween ends. A
 * click on the popup only runs the button's callback, so the popup stays until Close is called.
 */
#include "game/common/RewardGetPopup.h"

#include <string>

#include "game/common/CommonPopupLoad.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TweenUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/model/ObtainableThings.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Common {
namespace {
managed::StaticRoot<RewardGetPopup> s_rewardGetPopup{managed::StaticImage::Game};

System::String* Concat(System::String* a, const std::string& b) {
    return System::String::Concat(a, System::String::New(b.c_str()));
}
}  // namespace

// --- the popup --------------------------------------------------------------------------------------

System::String* RewardGetPopupComponent::RewardLine(Model::IObtainableThings* things, int32_t amount) {
    using Model::ObtainableThingsKind;
    // No record at all (a reward naming a character or item the master lacks) fails like a wrong one.
    if (things == nullptr) managed::ThrowArgumentNull("things");
    // The interface pointer is turned into a plain object so that the managed casts below can test
    // the record's real type.
    auto* record = dynamic_cast<System::Object*>(things);
    // An amount of 3 gives "x3"; zero or less adds nothing.
    const std::string suffix = amount >= 1 ? "x" + std::to_string(amount) : std::string();
    switch (things->get_ObtainableThingsKind()) {
        case ObtainableThingsKind::Character:
        case ObtainableThingsKind::MasterCharacter:
        case ObtainableThingsKind::DropCharacter: {
            // Any other record is a caller error and fails here, before the popup shows.
            auto* master = managed::Cast<Model::Orvels::MCharacter*>(record);
            // A name "Hero" with the star text "*" and rarity 5 gives "Hero *5". The amount is not
            // shown for characters.
            System::String* line = Concat(I18n::GetMessage(master->get_Name()), " ");
            line = System::String::Concat(line, I18n::GetMessage(MORVA_LITERAL("ui_rarity_star")));
            return Concat(line, std::to_string(master->get_Rarity()));
        }
        case ObtainableThingsKind::Item: {
            System::String* name = nullptr;
            // An item arrives either as a received-item model or as a master item; any other
            // record fails in the cast below.
            if (auto* received = managed::As<Model::ReceiveItemModel*>(record)) {
                // Among received items only common gold has a name here. Other content types leave
                // it empty, so their line is the amount alone.
                name = received->get_ContentType() == Model::RewardContentType::CommonGold
                           ? I18n::GetMessage(MORVA_LITERAL("common_gold"))
                           : System::String::Empty();
            } else {
                name = I18n::GetMessage(managed::Cast<Model::Orvels::MItem*>(record)->get_Name());
            }
            // No space is added: "Gold" with an amount of 100 reads "Goldx100".
            return Concat(name, suffix);
        }
        // Other kinds do not fail; their popup opens with an empty item name.
        default:
            return System::String::Empty();
    }
}

void RewardGetPopupComponent::Initialize(System::String* title, System::String* message, PopupButton* bInfo,
                                         Model::IObtainableThings* things, int32_t amount) {
    // Built before any widget is touched, so a reward that fails leaves the popup unchanged.
    System::String* line = RewardLine(things, amount);
    if (!System::String::IsNullOrEmpty(title)) {
        titleLabel->set_text(title);
        titleObj->SetActive(true);
    } else {
        // A null or empty title hides the whole title object, not just its text.
        titleObj->SetActive(false);
    }
    buttonInfo = bInfo;
    thumbnailHolder->Initialize(things);
    managed::Ref<CommonThumbnailView> thumbnail = thumbnailHolder->get_Thumbnail();
    thumbnail->CorrectDepth(50);
    messageLabel->set_text(message);
    itemNameLabel->set_text(line);
    TransitionIn();
    // Allows the button's callback to run once for this opening.
    isButtonPressed = false;
}

void RewardGetPopupComponent::TransitionIn() {
    MorvaEngine::GameObject* body = container.Get();
    // The body is shrunk before the tween starts, so it grows from its smallest scale instead of
    // appearing at full size first.
    ExtensionTransform::SetLocalSmallestScale(body->get_transform());
    Utils::TransitionUtils::PopupScaleIn(body, MorvaEngine::Vector3::get_one(), MORVA_LITERAL("Opened"),
                                         get_gameObject());
}

// The tween calls OnClose on this object by name when it ends, and only then is the popup
// destroyed.
void RewardGetPopupComponent::TransitionOut() {
    Utils::TransitionUtils::PopupScaleOut(container.Get(), MorvaEngine::Vector3{0.0f, 0.0f, 0.0f},
                                          MORVA_LITERAL("OnClose"), get_gameObject());
}

void RewardGetPopupComponent::Close() {
    // Clearing the button first is what makes OnClickClose ignore clicks during the closing tween.
    buttonInfo = nullptr;
    TransitionOut();
}

void RewardGetPopupComponent::OnClose() {
    MorvaEngine::Object::Destroy(get_gameObject());
    isButtonPressed = false;
}

void RewardGetPopupComponent::OnClickClose() {
    // Clicks while scaling out do nothing.
    if (buttonInfo.Get() == nullptr) return;
    // The sound plays on every accepted click, before the pressed check; the callback runs only on
    // the first.
    buttonInfo->PlaySound();
    if (isButtonPressed) return;
    buttonInfo->CallBack();
    isButtonPressed = true;
}

// --- the requests -----------------------------------------------------------------------------------

RewardGetPopup::RewardGetPopupOutline::RewardGetPopupOutline(System::String* title, System::String* message,
                                                             PopupButton* buttonInfo, Model::IObtainableThings* item,
                                                             int32_t amount)
    : Title(title),
      Message(message),
      ButtonInfo(buttonInfo),
      Item(dynamic_cast<System::Object*>(item)),
      Amount(amount) {}

// The reward is stored as a plain object and turned back into its interface on each read.
Model::IObtainableThings* RewardGetPopup::RewardGetPopupOutline::get_Item() const {
    return managed::InterfaceCast<Model::IObtainableThings>(Item);
}

RewardGetPopup::RewardGetPopup()
    : popupQueue(managed::New<System::Collections::Generic::Queue<RewardGetPopupOutline*>>()) {}

RewardGetPopup* RewardGetPopup::get_Instance() {
    if (s_rewardGetPopup.Get() == nullptr) s_rewardGetPopup = managed::New<RewardGetPopup>();
    return s_rewardGetPopup.Get();
}

// Requests still waiting go with the old instance's queue. A popup already on screen is not closed
// by this.
void RewardGetPopup::ResetForTests() { s_rewardGetPopup = nullptr; }

int32_t RewardGetPopup::get_WaitingCount() const { return popupQueue->get_Count(); }

void RewardGetPopup::DefaultButtonSoundType(PopupButton* button, ButtonSoundType soundType) {
    managed::Ptr<PopupButton> checked = button;
    // Only a button without a sound is changed, and the change is made on the caller's own object,
    // so it stays if that button is used again.
    if (checked->get_SoundType() == ButtonSoundType::None) checked->set_SoundType(soundType);
}

void RewardGetPopup::Open(System::String* title, System::String* message, PopupButton* buttonInfo,
                          Model::IObtainableThings* item, int32_t amount, bool isCenter) {
    // A reward the line cannot name (a character kind that is not a master record) fails before anything shows.
    RewardGetPopupComponent::RewardLine(item, amount);
    DefaultButtonSoundType(buttonInfo, ButtonSoundType::Yes);
    OpenRewardGetPopup(title, message, buttonInfo, item, amount, isCenter);
}

// The questName argument is the popup's message: Open passes its message here, and it ends up in
// the message label.
void RewardGetPopup::OpenRewardGetPopup(System::String* title, System::String* questName, PopupButton* buttonInfo,
                                        Model::IObtainableThings* item, int32_t amount, bool isCenter) {
    auto* outline = managed::New<RewardGetPopupOutline>(title, questName, buttonInfo, item, amount);
    // Played for every request, including one that only joins the queue. Close opens the next
    // request without playing it again.
    SoundManager::get_Instance()->PlaySe(SeEvent::PopupNomal, nullptr);
    if (currentPopup) {
        // The outline keeps everything the popup needs except isCenter, which GetNewPopup ignores
        // anyway.
        popupQueue->Enqueue(outline);
        return;
    }
    GetNewPopup(isCenter);
    if (currentPopup) currentPopup->Initialize(title, questName, buttonInfo, item, amount);
}

void RewardGetPopup::GetNewPopup(bool) {
    MorvaEngine::GameObject* popup = SpawnPopupPrefab(RewardGetPopupPrefabPath);
    // When no prefab is spawned, or it lacks the component, the reference is empty; both callers
    // test it before filling the popup.
    currentPopup = popup != nullptr ? popup->GetComponent<RewardGetPopupComponent>() : nullptr;
}

void RewardGetPopup::Close() {
    if (!currentPopup) return;
    currentPopup->Close();
    // Forgotten right away, before its tween has ended, so the next popup can take its place while
    // the old one is still scaling out.
    currentPopup = nullptr;
    if (popupQueue->get_Count() == 0) return;
    // Requests leave the queue in the order they came, one for each Close.
    RewardGetPopupOutline* next = popupQueue->Dequeue();
    GetNewPopup(false);
    if (currentPopup) {
        currentPopup->Initialize(next->get_Title(), next->get_Message(), next->get_ButtonInfo(), next->get_Item(),
                                 next->get_Amount());
    }
}

}  // namespace Vantor::Common

using Vantor::Common::RewardGetPopup;
using Vantor::Common::RewardGetPopupComponent;

MORVA_BIND(RewardGetPopupComponent) {
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(messageLabel);
    MORVA_FIELD(itemNameLabel);
    MORVA_FIELD(buttonLabel);
    MORVA_FIELD(thumbnailHolder);
    MORVA_FIELD(titleObj);
    MORVA_FIELD(container);
    MORVA_FIELD(buttonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(isButtonPressed, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Close);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(TransitionIn, managed::MethodAttr::Private);
    MORVA_METHOD(TransitionOut, managed::MethodAttr::Private);
    // The closing tween reaches this method by name, so the binding and the text in TransitionOut
    // must stay the same.
    MORVA_METHOD(OnClose, managed::MethodAttr::Private);
}

MORVA_BIND(RewardGetPopup::RewardGetPopupOutline) {
    MORVA_FIELD(Title, managed::FieldAttr::Private);
    MORVA_FIELD(Message, managed::FieldAttr::Private);
    MORVA_FIELD(ButtonInfo, managed::FieldAttr::Private);
    MORVA_FIELD(Item, managed::FieldAttr::Private);
    MORVA_FIELD(Amount, managed::FieldAttr::Private);
    MORVA_GETTER(Title);
    MORVA_GETTER(Message);
    MORVA_GETTER(ButtonInfo);
    MORVA_GETTER(Item);
    MORVA_GETTER(Amount);
}

MORVA_BIND(RewardGetPopup) {
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShowPopup);
    MORVA_METHOD(Open);
    MORVA_METHOD(Close);
    MORVA_FIELD(popupQueue, managed::FieldAttr::Private);
    MORVA_FIELD(currentPopup, managed::FieldAttr::Private);
    MORVA_METHOD(OpenRewardGetPopup, managed::MethodAttr::Private);
    MORVA_METHOD(GetNewPopup, managed::MethodAttr::Private);
    MORVA_METHOD(DefaultButtonSoundType, managed::MethodAttr::Private);
}
