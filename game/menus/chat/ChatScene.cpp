/*
 * Runs the chat screen and its room popup on top of the shared ChatController. Initialize sets up
 * the layout, shows the stored messages and hooks named handlers, through which the controller
 * then delivers new lines and connection changes; SceneStart reveals the parts. Typed text is
 * filtered on each change, checked on submit and handed to the controller. Choosing another room
 * drops the old lines and connects again. Closing, by button or destruction, unhooks the handlers
 * once and gives the one-line bar its handler back.
 */
#include "game/menus/chat/ChatScene.h"

#include <cmath>

#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/ScenePrefabs.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/TweenUtils.h"
#include "game/common/menus/OneLinerChatHandler.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "game/menus/chat/ChatController.h"
#include "game/menus/chat/ChatMessage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIInput.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::Chat {
namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using System::String;
using TweenKit::EaseType;
using TweenKit::MakeHash;
using TweenKit::Tween;

// Null passes through as null, so callers can hand in an unset reference and test just the result.
UIWidget* WidgetOf(MorvaEngine::Component* component) {
    return component != nullptr ? component->GetComponent<UIWidget>() : nullptr;
}
UIWidget* WidgetOf(GameObject* object) { return object != nullptr ? object->GetComponent<UIWidget>() : nullptr; }

void SetActive(MorvaEngine::Component* component, bool active) {
    // Callers pass their references unchecked; one that is no longer alive is skipped.
    if (managed::IsAlive(component)) component->get_gameObject()->SetActive(active);
}
void SetActive(GameObject* object, bool active) {
    if (managed::IsAlive(object)) object->SetActive(active);
}

// The room-number line: "ui_chat_room_number_label" with "room_number".
String* RoomNumberText(ChatController* chat) {
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    String* room = chat != nullptr ? chat->get_CurrentRoomNumber() : nullptr;
    // The key is filled even without a room, so the message always gets its parameter.
    values->set_Item(MORVA_LITERAL("room_number"), room != nullptr ? room : String::Empty());
    return I18n::GetMessage(MORVA_LITERAL(ChatController::DictionaryKeyChatRoomNumberLabel), values);
}

// One parameter bag serves both classes here: the screen and the popup write the same "isOnpopup"
// key.
Model::SceneParameter* ChatParameters() {
    return Common::SceneManager::get_Instance()->GetParameter(Common::Scenes::Chat);
}
}  // namespace

// --- RoomSelectPopup ---

void RoomSelectPopup::Open(Common::PopupButton* left, Common::PopupButton* right) {
    Model::SceneParameter* bag = ChatParameters();
    bag->Set("isOnpopup", true);
    bag->Set("controller", static_cast<System::Object*>(this));
    // A label is changed only when both the button and its description exist; otherwise it keeps
    // the text it has.
    if (rightButton && right != nullptr)
        if (UILabel* label = rightButton->GetComponentInChildren<UILabel>()) label->set_text(right->get_Label());
    if (leftButton && left != nullptr)
        if (UILabel* label = leftButton->GetComponentInChildren<UILabel>()) label->set_text(left->get_Label());
    // Kept for the click handlers, which take both sound and callback from here.
    leftButtonInfo = left;
    rightButtonInfo = right;
    TransitionIn();
    isButtonPressed = false;
}

// Starts the shrinking only. The object is destroyed in OnClose, which the tween calls at its end.
void RoomSelectPopup::Close() { TransitionOut(); }

void RoomSelectPopup::TransitionIn() {
    Common::SoundManager::get_Instance()->PlayPopupSe();
    // The sound above plays even when there is no container to animate.
    if (!container) return;
    ::ExtensionTransform::SetLocalSmallestScale(container->get_transform());
    // Grows from the tiny scale set just before; without that step the popup would already stand
    // at its final size.
    ScaleTo(MORVA_LITERAL("OnShowText"), Vector3::get_one());
}

void RoomSelectPopup::TransitionOut() { ScaleTo(MORVA_LITERAL("OnClose"), Vector3::get_zero()); }

void RoomSelectPopup::ScaleTo(String* onComplete, Vector3 scale) {
    if (!container) return;
    // onComplete is a method name that is looked up on this popup's object, so it must match a
    // name bound below. The 0.3 seconds do not depend on the game's time scale.
    Tween::ScaleTo(container.Get(), MakeHash("x", scale.x, "y", scale.y, "z", scale.z, "time", 0.3f, "islocal", true,
                                             "easetype", EaseType::easeInCubic, "onComplete", onComplete,
                                             "onCompleteTarget", get_gameObject(), "ignoreTimeScale", true));
}

void RoomSelectPopup::OnClickLeft() {
    if (leftButtonInfo) leftButtonInfo->PlaySound();
    // The flag is shared by both buttons, so the first press wins: after a left click a right
    // click still plays its sound but runs no callback. A click before Open has set the
    // description does nothing here.
    if (!isButtonPressed && leftButtonInfo) {
        leftButtonInfo->CallBack();
        isButtonPressed = true;
    }
    ChatParameters()->Set("isOnpopup", false);
}

void RoomSelectPopup::OnClickRight() {
    if (rightButtonInfo) rightButtonInfo->PlaySound();
    // Same guard as on the left side, so a double tap cannot choose a room twice.
    if (!isButtonPressed && rightButtonInfo) {
        rightButtonInfo->CallBack();
        isButtonPressed = true;
    }
}

// Called by name when the shrinking tween ends, so the popup stays visible until then.
void RoomSelectPopup::OnClose() {
    MorvaEngine::Object::Destroy(get_gameObject());
    isButtonPressed = false;
}

String* RoomSelectPopup::get_InputText() {
    // A missing input field and a null value both become empty text, which the room parser
    // rejects.
    String* text = inputText ? inputText->get_value() : nullptr;
    return text != nullptr ? text : String::Empty();
}

// --- ChatScene ---

void ChatScene::RegisteringTaskPhase() {
    // The task counts as done when Initialize calls CompleteTask, not when it merely returns.
    ChatScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void ChatScene::Initialize() {
    MorvaEngine::TextAsset* source = characterFilterSource.Get();
    // Without a character list there is no matcher, and OnChangeInput then lets text through
    // unfiltered.
    matcher = source != nullptr
                  ? managed::New<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher>(source->get_bytes())
                  : nullptr;
    chat = ChatController::get_Instance();
    // The connection state decides what the room button does: choose a room when connected,
    // otherwise reconnect. The connect handlers added below switch it later.
    if (chat && chat->IsConnected())
        SetupRoomSelectBtnPopupEvent(I18n::GetMessage(ChatController::DictionaryKeyChatBtnTextChange));
    else
        SetupRoomSelectBtnReconnectEvent(I18n::GetMessage(ChatController::DictionaryKeyChatBtnTextReconnect));
    // CloseChatScene tests this flag, so without it the handlers would never be taken off.
    if (chat) chat->set_IsOpend(true);

    // Layout in whole UI units between the four markers.
    if (leftPosRef && rightPosRef && topPosRef && bottomPosRef) {
        // The markers' distance is rounded down before the conversion, so 639.8 becomes 639.
        const int32_t width =
            int32_t(std::floor(rightPosRef->get_localPosition().x - leftPosRef->get_localPosition().x));
        const int32_t height =
            int32_t(std::floor(topPosRef->get_localPosition().y - bottomPosRef->get_localPosition().y));
        // Used by AddChatChild for each new line, so it has to be known before the stored messages
        // are added. A width of 640 gives 600.
        chatMessageWidth = width - 40;
        UIWidget* inputWidget = WidgetOf(messageInput.Get());
        // Done first, because the label's width is worked out further down from the width read
        // back here.
        if (inputWidget != nullptr) inputWidget->set_width(width);
        if (UIWidget* titleBase = WidgetOf(chatTitleBase.Get())) titleBase->set_width(width);
        const int32_t inputHeight = inputWidget != nullptr ? inputWidget->get_height() : 0;
        const int32_t roomLineHeight = roomNumberLabel ? roomNumberLabel->get_height() : 0;
        // What remains for the lines: with height 900, an input of 60 and a room line of 30, clip
        // is 900 - 55 - 60 - 30 = 755.
        const int32_t clip = height - 55 - inputHeight - roomLineHeight;
        if (messageScrollPanel) {
            // The first pair is half of the second, divided as integers: width 640 and clip 755
            // give 300, 377, 600, 755.
            messageScrollPanel->set_baseClipRegion(
                MorvaEngine::Vector4{float((width - 40) / 2), float(clip / 2), float(width - 40), float(clip)});
        }
        if (messageInput && messageInput->label) {
            MorvaEngine::Transform* label = messageInput->label->get_transform();
            Vector3 at = label->get_localPosition();
            // Only x changes, to 20 units right of the left marker; y and z stay as they were.
            at.x = leftPosRef->get_localPosition().x + 20.0f;
            label->set_localPosition(at);
            UIWidget* submitWidget = WidgetOf(submitBtn.Get());
            const int32_t inputWidth = inputWidget != nullptr ? inputWidget->get_width() : 0;
            // Keeps the typed text clear of the submit button: 640 wide with a button of 120
            // leaves 475.
            messageInput->label->set_width(inputWidth - (submitWidget != nullptr ? submitWidget->get_width() : 0) - 45);
        }
    }

    // The button stays off until OnChangeInput finds text that is not blank.
    SetSubmitEnabled(false);
    InitializeChatMessage();
    // The one-line bar gets no updates while this screen is open; CloseChatScene adds its handler
    // again.
    ChatController::RemoveMessageHandler(MORVA_LITERAL(ChatController::HandlerNameUpdateOneLinerChat));
    AddHandler();
    // Hides the parts before the animation starts, so SceneStart can bring them in step by step.
    InitChatObject();
    CompleteTask();
    // Started by name, so the name must match the SceneStart entry in the bind list.
    StartCoroutine(MORVA_LITERAL("SceneStart"));
}

void ChatScene::InitializeChatMessage() {
    if (!chat) return;
    managed::List<ChatMessage*>* messages = chat->GetAllChatMessage();
    // A null list counts as empty. Lines are added from index 0 upwards, so the first entry is the
    // first to go when the line limit is reached.
    for (int32_t i = 0; messages != nullptr && i < messages->get_Count(); ++i) AddChatChild(messages->get_Item(i));
}

void ChatScene::InitChatObject() { SetObjectsActive(false); }

// The input, the submit button and the title base are left out on purpose of the animations: those
// move or fade them instead.
void ChatScene::SetObjectsActive(bool active) {
    SetActive(roomNumberLabel.Get(), active);
    SetActive(roomSelectBtn.Get(), active);
    SetActive(closeBtn.Get(), active);
    SetActive(chatTitle.Get(), active);
    SetActive(chatContainer.Get(), active);
}

void ChatScene::SetSubmitEnabled(bool enabled) {
    if (!submitBtn) return;
    submitBtn->set_isEnabled(enabled);
    // The label is greyed separately, in step with the button's state.
    if (UILabel* label = submitBtn->GetComponentInChildren<UILabel>())
        label->set_color(enabled ? MorvaEngine::Color::get_white() : MorvaEngine::Color::get_gray());
}

void ChatScene::AddHandler() {
    ChatScene* self = this;
    // The controller keeps handlers by name, not by screen. One can still be called after this
    // screen is gone, which is why each checks that the screen is alive before using it.
    ChatController::AddMessageHandler(MORVA_LITERAL(ChatController::HandlerNameUpdate),
                                      managed::NewDelegate<ChatMessageEventDelegate>([self](ChatMessage* message) {
                                          if (managed::IsAlive(self)) self->AddChatChild(message);
                                      }));
    // Connect handlers receive the new button text; which name they are registered under tells
    // whether the button opens the popup or reconnects.
    ChatController::AddConnectHandler(MORVA_LITERAL(ChatController::HandlerNameRoomBtnSelect),
                                      managed::NewDelegate<ChatConnectEventDelegate>([self](String* label) {
                                          if (managed::IsAlive(self)) self->SetupRoomSelectBtnPopupEvent(label);
                                      }));
    ChatController::AddConnectHandler(MORVA_LITERAL(ChatController::HandlerNameRoomBtnReconnect),
                                      managed::NewDelegate<ChatConnectEventDelegate>([self](String* label) {
                                          if (managed::IsAlive(self)) self->SetupRoomSelectBtnReconnectEvent(label);
                                      }));
}

// Must list the same names as AddHandler, or a callback into a closed screen would stay
// registered.
void ChatScene::RemoveHandler() {
    ChatController::RemoveMessageHandler(MORVA_LITERAL(ChatController::HandlerNameUpdate));
    ChatController::RemoveConnectHandler(MORVA_LITERAL(ChatController::HandlerNameRoomBtnSelect));
    ChatController::RemoveConnectHandler(MORVA_LITERAL(ChatController::HandlerNameRoomBtnReconnect));
}

void ChatScene::CloseChatScene() {
    // The flag makes this run once. The close button comes here first and OnDestroy again later;
    // that second call returns at once and does not add the bar's handler twice.
    if (!chat || !chat->get_IsOpend()) return;
    chat->set_IsOpend(false);
    RemoveHandler();
    AddOneLinerChatHandler();
}

// Covers leaving the screen by a way other than the close button.
void ChatScene::OnDestroy() { CloseChatScene(); }

void ChatScene::AddChatChild(ChatMessage* message) {
    if (message == nullptr || !chatTable) return;
    MorvaEngine::Transform* table = chatTable->get_transform();
    // The oldest lines go first, so chat traffic cannot grow the screen without bound.
    while (table->get_childCount() >= MaxChatLineCount) {
        MorvaEngine::Transform* oldest = table->GetChild(0);
        // Detached first so that the child count falls at once. The loop's condition depends on
        // it, whether or not Destroy takes effect immediately.
        oldest->set_parent(nullptr);
        MorvaEngine::Object::Destroy(oldest->get_gameObject());
    }
    GameObject* line = Common::SpawnScenePrefab(MORVA_LITERAL(ChatPrefabPath), nullptr, Pellings::LifeTimeEnum::Medium);
    if (line == nullptr) return;  // the load has reported it
    // The width is set before the text, so the label is filled at the line's final width.
    if (UIWidget* widget = line->GetComponent<UIWidget>()) widget->set_width(chatMessageWidth);
    if (UILabel* label = line->GetComponentInChildren<UILabel>())
        label->set_text(message->GetMessage(ChatMessage::DisplaySceneType::Default));
    line->get_transform()->set_parent(table);
    // Set after parenting, since joining a parent can change the local scale.
    line->get_transform()->set_localScale(Vector3::get_one());
    // Runs once the line is a child of the table, so the new line gets a place too.
    chatTable->Reposition();
    // Jumps to the reset position for a new line, but not while the user is dragging, which would
    // pull the text away from them.
    if (messageScroll && !messageScroll->get_isDragging()) messageScroll->ResetPosition();
}

// Called by name from the title tweens with the current value, in both directions.
void ChatScene::SetAlpha(float alpha) {
    if (UIWidget* widget = WidgetOf(chatTitleBase.Get())) widget->set_alpha(alpha);
}

// Called by name when the submit button's closing move ends; it removes the input as well, whose
// own move takes the same 0.2 seconds.
void ChatScene::CompleteHandler() {
    if (submitBtn) MorvaEngine::Object::Destroy(submitBtn->get_gameObject());
    if (messageInput) MorvaEngine::Object::Destroy(messageInput->get_gameObject());
}

// The bars come in during the first 0.2 seconds, then the buttons and labels appear, and the
// message area follows 0.1 seconds later.
managed::Enumerator ChatScene::SceneStart() {
    if (chatTitleBase)
        Tween::ValueTo(chatTitleBase.Get(), MakeHash("from", 0.0f, "to", 1.0f, "time", 0.2f, "onupdate", "SetAlpha",
                                                     "onupdatetarget", get_gameObject()));
    for (MorvaEngine::Component* rising : {static_cast<MorvaEngine::Component*>(messageInput.Get()),
                                           static_cast<MorvaEngine::Component*>(submitBtn.Get())}) {
        // Each part is optional: one that is not alive is skipped, and the other still moves.
        if (!managed::IsAlive(rising)) continue;
        GameObject* object = rising->get_gameObject();
        // The parts move from 60 units below to where they stand: one at y -400 starts at -460.
        Tween::MoveFrom(object, MakeHash("y", object->get_transform()->get_localPosition().y - 60.0f, "islocal", true,
                                         "time", 0.2f, "easetype", EaseType::easeOutBack));
    }
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.2f);
    SetActive(roomNumberLabel.Get(), true);
    SetActive(roomSelectBtn.Get(), true);
    SetActive(closeBtn.Get(), true);
    SetActive(chatTitle.Get(), true);
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.1f);
    SetActive(chatContainer.Get(), true);
}

managed::Enumerator ChatScene::SceneEnd(System::Action* callback) {
    // These vanish at once, while the title fades and the bars slide out.
    SetObjectsActive(false);
    if (chatTitleBase)
        Tween::ValueTo(chatTitleBase.Get(), MakeHash("from", 1.0f, "to", 0.0f, "time", 0.2f, "onupdate", "SetAlpha",
                                                     "onupdatetarget", get_gameObject()));
    if (messageInput) {
        GameObject* object = messageInput->get_gameObject();
        Tween::MoveTo(object, MakeHash("y", object->get_transform()->get_localPosition().y - 60.0f, "islocal", true,
                                       "time", 0.2f, "easetype", EaseType::easeInOutQuad));
    }
    if (submitBtn) {
        GameObject* object = submitBtn->get_gameObject();
        // The handler lives on the screen, not on the button the tween moves.
        Tween::MoveTo(object, MakeHash("y", object->get_transform()->get_localPosition().y - 60.0f, "islocal", true,
                                       "time", 0.2f, "easetype", EaseType::easeInOutQuad, "oncomplete",
                                       "CompleteHandler", "oncompletetarget", get_gameObject()));
    }
    // Waits longer than the 0.2-second tweens, so they and CompleteHandler have time to finish
    // before the callback leaves the scene.
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.3f);
    if (callback != nullptr) callback->Invoke();
}

void ChatScene::OnChangeInput() {
    if (!messageInput) return;
    String* value = messageInput->get_value();
    if (value == nullptr) value = String::Empty();
    // Without a matcher, filtered is value itself, so the comparison below finds no change.
    String* filtered = matcher ? matcher->Filter(value) : value;
    // Setting the value calls this handler again; the second pass changes nothing.
    if (!String::Equals(filtered, value)) messageInput->set_value(filtered);
    // Trimming serves this test alone: text of just spaces keeps the button off, but the spaces
    // stay in the field.
    SetSubmitEnabled(!String::IsNullOrEmpty(managed::StringOps::Trim(filtered)));
}

void ChatScene::OnSubmit() {
    if (!messageInput) return;
    // Read before the field is cleared below; afterwards the text would be lost.
    String* text = messageInput->get_value();
    if (text == nullptr) text = String::Empty();
    // This also triggers OnChangeInput, which turns the submit button off again.
    messageInput->set_value(String::Empty());
    messageInput->RemoveFocus();
    // A text with a banned word is not sent and does not return to the field: the user gets a
    // popup and has to type again.
    if (Utils::StringUtils::HasNgWord(text)) {
        auto* close = managed::NewDelegate<System::Action>([] { Common::CommonPopup::get_Instance()->Close(); });
        Common::CommonPopup::get_Instance()->Open(
            String::Empty(), I18n::GetMessage(DictionaryKeyErrorMessageNgWord),
            managed::New<Common::PopupButton>(I18n::GetMessage(DictionaryKeyDialogClose), close,
                                              Common::ButtonSoundType::None),
            true);
        return;
    }
    if (chat) chat->SendMessage(text);
}

void ChatScene::OnClickClose() {
    // Unhooks first, so no new line arrives during the closing animation.
    CloseChatScene();
    auto* back = managed::NewDelegate<System::Action>([] { Common::SceneManager::get_Instance()->BackScene(); });
    // The step back happens as the callback of SceneEnd, after its 0.3 seconds; calling it
    // directly would cut the animation off.
    StartCoroutine(SceneEnd(back));
}

void ChatScene::SetupRoomSelectBtnEvent(String* label, System::Action* action) {
    if (roomSelectBtn) {
        auto* callback = managed::NewDelegate<EventDelegate::Callback>([action] {
            if (action != nullptr) action->Invoke();
        });
        // Set replaces what the button did before. Adding instead would make one click both open
        // the popup and reconnect after a change of state.
        EventDelegate::Set(roomSelectBtn->onClick, callback);
    }
    // Independent of the button: the text changes even if the button is not set.
    if (roomChangeLabel) roomChangeLabel->set_text(label);
}

void ChatScene::SetupRoomSelectBtnPopupEvent(String* label) {
    ChatScene* self = this;
    SetupRoomSelectBtnEvent(label, managed::NewDelegate<System::Action>([self] {
                                if (managed::IsAlive(self)) self->OnClickRoomSelect();
                            }));
    // Reads the room from the controller at this moment, so the number has to be current when the
    // handler is called.
    if (roomNumberLabel) roomNumberLabel->set_text(RoomNumberText(chat.Get()));
}

void ChatScene::SetupRoomSelectBtnReconnectEvent(String* label) {
    ChatScene* self = this;
    SetupRoomSelectBtnEvent(label, managed::NewDelegate<System::Action>([self] {
                                // Reconnecting passes an empty room number, not the one shown.
                                if (managed::IsAlive(self)) self->Connect(String::Empty());
                            }));
    if (!roomNumberLabel) return;
    // Cleared first, then filled again only if the controller still knows a room, so no label text
    // with a blank number appears.
    roomNumberLabel->set_text(String::Empty());
    String* room = chat ? chat->get_CurrentRoomNumber() : nullptr;
    if (!String::IsNullOrEmpty(room)) roomNumberLabel->set_text(RoomNumberText(chat.Get()));
}

void ChatScene::OnClickRoomSelect() {
    // Set before the prefab is loaded; the popup's Open writes the same value again.
    ChatParameters()->Set("isOnpopup", true);
    OpenSelectRoomPopup();
}

void ChatScene::OpenSelectRoomPopup() {
    GameObject* object =
        Common::SpawnScenePrefab(MORVA_LITERAL(RoomSelectPopupPrefabPath), nullptr, Pellings::LifeTimeEnum::Medium);
    // The popup component may sit below the prefab's root, so the children are searched as well.
    RoomSelectPopup* popup = object != nullptr ? object->GetComponentInChildren<RoomSelectPopup>() : nullptr;
    if (popup == nullptr) return;  // the load has reported it
    ChatScene* self = this;
    auto* cancel = managed::NewDelegate<System::Action>([popup] {
        // The callbacks hold plain pointers and can run after either object is destroyed, hence
        // the checks.
        if (managed::IsAlive(popup)) popup->Close();
    });
    auto* ok = managed::NewDelegate<System::Action>([self, popup] {
        if (managed::IsAlive(self)) self->OnRoomSelected(popup);
    });
    // Cancel goes left and OK right, matching the parameter order of Open.
    popup->Open(
        managed::New<Common::PopupButton>(I18n::GetMessage(DictionaryKeyDialogChancel), cancel,
                                          Common::ButtonSoundType::No),
        managed::New<Common::PopupButton>(I18n::GetMessage(DictionaryKeyDialogOk), ok, Common::ButtonSoundType::Yes));
}

String* ChatScene::RoomNumberFromInput(String* text) {
    int32_t number = 0;
    // Empty text and text that is not a number, such as "abc", give null, which the caller treats
    // as invalid.
    if (String::IsNullOrEmpty(text) || !managed::corlib::TryParseInt32(text->View(), number)) return nullptr;
    // Pads to at least three digits so that the text can be compared with the current room: "7"
    // becomes "007", while "1234" stays as it is.
    String* room = managed::corlib::FormatString(u"{0:D3}", number);
    // Entries such as "0" and "000" both end up here and are refused.
    if (String::Equals(room, MORVA_LITERAL("000"))) return nullptr;
    return room;
}

void ChatScene::OnRoomSelected(RoomSelectPopup* popup) {
    String* room = RoomNumberFromInput(managed::IsAlive(popup) ? popup->get_InputText() : nullptr);
    if (room == nullptr) {
        // The room popup is closed before the error opens, as the error's button opens a fresh
        // one.
        if (managed::IsAlive(popup)) popup->Close();
        OpenErrorSelectRoomPopup();
        return;
    }
    // Entering the current room again changes nothing: the connection and the lines stay, and the
    // popup just closes.
    if (!String::Equals(room, chat ? chat->get_CurrentRoomNumber() : nullptr)) {
        // Clears the controller's stored messages too, so the old room's lines are gone from both
        // the store and the screen before the new room connects.
        Disconnect();
        if (chatTable) {
            MorvaEngine::Transform* table = chatTable->get_transform();
            // Counts down because detaching a child shifts the later ones: going up through three
            // lines, removing index 0 would make index 1 skip one.
            for (int32_t i = table->get_childCount() - 1; i >= 0; --i) {
                MorvaEngine::Transform* line = table->GetChild(i);
                line->set_parent(nullptr);
                MorvaEngine::Object::Destroy(line->get_gameObject());
            }
        }
        Connect(room);
    }
    if (managed::IsAlive(popup)) popup->Close();
}

void ChatScene::OpenErrorSelectRoomPopup() {
    ChatScene* self = this;
    auto* again = managed::NewDelegate<System::Action>([self] {
        // The error is closed whether or not the screen is still alive; only reopening the room
        // popup needs the screen.
        Common::CommonPopup::get_Instance()->Close();
        if (managed::IsAlive(self)) self->OpenSelectRoomPopup();
    });
    Common::CommonPopup::get_Instance()->Open(String::Empty(),
                                              I18n::GetMessage(DictionaryKeyChatErrorMessageInvalidMovingRoomNumber),
                                              managed::New<Common::PopupButton>(I18n::GetMessage(DictionaryKeyDialogOk),
                                                                                again, Common::ButtonSoundType::None),
                                              true);
}

void ChatScene::Connect(String* roomNumber) {
    // The two optional arguments stay null, so this screen gets news of the connection through its
    // named handlers.
    if (chat) chat->Connect(roomNumber, nullptr, nullptr);
}

void ChatScene::Disconnect() {
    if (!chat) return;
    // Messages are cleared before the connection is dropped, while the controller still holds this
    // room.
    chat->ClerChatMessage();
    chat->Disconnect();
}

MORVA_BIND(RoomSelectPopup) {
    using namespace managed;
    MORVA_FIELD(inputText);
    MORVA_FIELD(dialogTitle);
    MORVA_FIELD(leftButton);
    MORVA_FIELD(rightButton);
    MORVA_FIELD(leftButtonInfo);
    MORVA_FIELD(rightButtonInfo);
    MORVA_FIELD(container);
    MORVA_FIELD(isButtonPressed);
    MORVA_METHOD(Open).Params("leftButton, rightButton");
    MORVA_METHOD(Close);
    MORVA_METHOD(TransitionIn);
    MORVA_METHOD(TransitionOut);
    MORVA_METHOD(ScaleTo).Params("onComplete, scale");
    MORVA_METHOD(OnClickLeft);
    MORVA_METHOD(OnClickRight);
    MORVA_METHOD(OnClose);
    // TransitionIn passes this name to its tween as the completion call, so it has to stay bound
    // under it.
    MORVA_METHOD(OnShowText, MethodAttr::Private);
    MORVA_GETTER(InputText);
}

MORVA_BIND(ChatScene) {
    using namespace managed;
    // Despite the constant's name, the flags are private and virtual.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(submitBtn);
    MORVA_FIELD(roomSelectBtn);
    MORVA_FIELD(roomChangeLabel);
    MORVA_FIELD(roomNumberLabel);
    MORVA_FIELD(chatTable);
    MORVA_FIELD(messageInput);
    MORVA_FIELD(messageScroll);
    MORVA_FIELD(messageScrollPanel);
    MORVA_FIELD(leftPosRef);
    MORVA_FIELD(rightPosRef);
    MORVA_FIELD(topPosRef);
    MORVA_FIELD(bottomPosRef);
    MORVA_FIELD(characterFilterSource);
    MORVA_FIELD(closeBtn);
    MORVA_FIELD(chatContainer);
    MORVA_FIELD(chatTitle);
    MORVA_FIELD(chatTitleBase);
    MORVA_FIELD(chat);
    MORVA_FIELD(chatMessageWidth);
    MORVA_FIELD(matcher);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnUpdate);
    // SceneStart, SetAlpha and CompleteHandler are also used as strings above, so renaming one
    // means changing both places.
    MORVA_METHOD(SceneStart);
    MORVA_METHOD(SceneEnd).Params("callback");
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
    MORVA_METHOD(OnChangeInput);
    MORVA_METHOD(OnSubmit);
    MORVA_METHOD(OnClickClose);
    MORVA_METHOD(OnClickRoomSelect, MethodAttr::Private);
    MORVA_METHOD(AddChatChild).Params("message");
    MORVA_METHOD(AddHandler);
    MORVA_METHOD(RemoveHandler);
    MORVA_METHOD(CloseChatScene);
    MORVA_METHOD(InitializeChatMessage);
    MORVA_METHOD(InitChatObject);
    MORVA_METHOD(SetAlpha).Params("alpha");
    MORVA_METHOD(CompleteHandler);
    MORVA_METHOD(SetupRoomSelectBtnEvent).Params("label, action");
    MORVA_METHOD(SetupRoomSelectBtnPopupEvent).Params("label");
    MORVA_METHOD(SetupRoomSelectBtnReconnectEvent).Params("label");
    MORVA_METHOD(OpenSelectRoomPopup);
    MORVA_METHOD(OpenErrorSelectRoomPopup);
    MORVA_METHOD(Connect).Params("roomNumber");
    MORVA_METHOD(Disconnect);
}

}  // namespace Vantor::Menus::Chat
