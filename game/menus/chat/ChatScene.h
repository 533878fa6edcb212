#pragma once
// The chat screen: a popup over any screen (a quest battle included) with the kept history and every
// new line, the text field and its send button, the room line and the room button (room change while
// connected, reconnect after a loss), and the small room-number dialog. It talks to the chat only
// through the controller, and takes the header's one-line bar's place as a listener while it is open.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
class TextAsset;
class Transform;
}  // namespace MorvaEngine
namespace WhitelistCharacterMatcher {
class VantorWhitelistCharacterMatcher;
}
namespace Vantor::Common {
class PopupButton;
}
class UIButton;
class UIInput;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITable;

namespace Vantor::Menus::Chat {

class ChatController;
class ChatMessage;

// The room-number dialog: two buttons, a number field, scaled in and out; one press per dialog.
class RoomSelectPopup : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Chat", RoomSelectPopup, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UIInput> inputText;
    managed::Ref<UILabel> dialogTitle;
    managed::Ref<UISprite> leftButton;
    managed::Ref<UISprite> rightButton;
    managed::Ptr<Vantor::Common::PopupButton> leftButtonInfo;
    managed::Ptr<Vantor::Common::PopupButton> rightButtonInfo;
    managed::Ref<MorvaEngine::GameObject> container;
    bool isButtonPressed = false;

    void Open(Vantor::Common::PopupButton* left, Vantor::Common::PopupButton* right);
    void Close();
    void TransitionIn();
    void TransitionOut();
    void ScaleTo(System::String* onComplete, MorvaEngine::Vector3 scale);
    void OnClickLeft();
    void OnClickRight();
    void OnClose();
    // The number field's text; empty without a field.
    System::String* get_InputText();

  private:
    void OnShowText() {}
};

class ChatScene : public Vantor::Common::BasePopupScene {
    MORVA_CLASS("Vantor.Menus.Chat", ChatScene, Vantor::Common::BasePopupScene)
  public:
    static constexpr const char* ChatPrefabPath = "Menus/Chat/Message";
    static constexpr const char* RoomSelectPopupPrefabPath = "Menus/Chat/RoomSelectPopup";
    static constexpr const char* DictionaryKeyErrorMessageNgWord = "error_exception_forbidden-words";
    static constexpr const char* DictionaryKeyChatErrorMessageInvalidMovingRoomNumber =
        "ui_chat_error_message_invalid_moving_room_number";
    static constexpr const char* DictionaryKeyDialogChancel = "ui_cancel";
    static constexpr const char* DictionaryKeyDialogOk = "ui_ok";
    static constexpr const char* DictionaryKeyDialogClose = "ui_close";
    // The screen keeps as many lines as the controller's history; older ones go.
    static constexpr int32_t MaxChatLineCount = 150;

    managed::Ref<UIButton> submitBtn;
    managed::Ref<UIButton> roomSelectBtn;
    managed::Ref<UILabel> roomChangeLabel;
    managed::Ref<UILabel> roomNumberLabel;
    managed::Ref<UITable> chatTable;
    managed::Ref<UIInput> messageInput;
    managed::Ref<UIScrollView> messageScroll;
    managed::Ref<UIPanel> messageScrollPanel;
    managed::Ref<MorvaEngine::Transform> leftPosRef;
    managed::Ref<MorvaEngine::Transform> rightPosRef;
    managed::Ref<MorvaEngine::Transform> topPosRef;
    managed::Ref<MorvaEngine::Transform> bottomPosRef;
    managed::Ref<MorvaEngine::TextAsset> characterFilterSource;
    managed::Ref<MorvaEngine::GameObject> closeBtn;
    managed::Ref<MorvaEngine::GameObject> chatContainer;
    managed::Ref<MorvaEngine::GameObject> chatTitle;
    managed::Ref<MorvaEngine::GameObject> chatTitleBase;
    managed::Ref<ChatController> chat;
    int32_t chatMessageWidth = 0;
    managed::Ptr<WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher> matcher;

    void Initialize();
    void OnUpdate() override {}
    managed::Enumerator SceneStart();
    managed::Enumerator SceneEnd(System::Action* callback);

    // The widgets' handlers (wired in the prefab).
    void OnChangeInput();
    void OnSubmit();
    void OnClickClose();
    void OnClickRoomSelect();

    void AddChatChild(ChatMessage* message);
    void AddHandler();
    void RemoveHandler();
    void CloseChatScene();
    void InitializeChatMessage();
    void InitChatObject();
    void SetAlpha(float alpha);
    void CompleteHandler();
    void SetupRoomSelectBtnEvent(System::String* label, System::Action* action);
    void SetupRoomSelectBtnPopupEvent(System::String* label);
    void SetupRoomSelectBtnReconnectEvent(System::String* label);
    void OpenSelectRoomPopup();
    void OpenErrorSelectRoomPopup();
    void Connect(System::String* roomNumber);
    void Disconnect();

    // The number typed in the room dialog as the room it names ("{0:D3}"); null when it names none
    // (empty, not decimal, or "000").
    static System::String* RoomNumberFromInput(System::String* text);

  protected:
    void RegisteringTaskPhase() override;
    void OnDestroy();

  private:
    void OnRoomSelected(RoomSelectPopup* popup);
    void SetObjectsActive(bool active);
    void SetSubmitEnabled(bool enabled);
};

}  // namespace Vantor::Menus::Chat
