#pragma once
// One chat line as the screens see it: who sent it, what kind it is, and how it is shortened and
// coloured for the chat screen, the action view and the header's one-line bar (the toolkit's text
// markup). A player's name and text come from other players, so they are cleared of markup before
// the line's own markup wraps them: only the name's link (to a decimal player id) and the colours
// of the line's kind are shown. Notices and activities come from the server's bots and are shown as
// received.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System

namespace Vantor::Menus::Chat {

enum class ChatMessageType : int32_t { System = 0, Notice = 1, Player = 2, Activity = 3 };
MORVA_ENUM_NAMED("Vantor.Menus.Chat", ChatMessageType, "ChatMessage/MessageType", System, Notice, Player, Activity)
enum class ChatMessageDisplaySceneType : int32_t { Default = 0, Action = 1, OneLiner = 2 };
MORVA_ENUM_NAMED("Vantor.Menus.Chat", ChatMessageDisplaySceneType, "ChatMessage/DisplaySceneType", Default, Action,
                 OneLiner)

class ChatMessage : public System::Object {
    MORVA_CLASS("Vantor.Menus.Chat", ChatMessage, System::Object)
  public:
    using MessageType = ChatMessageType;
    using DisplaySceneType = ChatMessageDisplaySceneType;
    using TextDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    static constexpr const char* PlayerNameColorCode = "98FF91";
    static constexpr const char* ActivityLogColorCode = "8CC5FF";
    static constexpr const char* NoticeMessageColorCode = "FFAE10";
    static constexpr int32_t OneLinerChatMessageLength = 34;

    // A System line with empty texts.
    ChatMessage();
    ChatMessage(MessageType logType, System::String* playerName, System::String* playerId, System::String* message);
    // A localised line: the text is the dictionary key's message with the named parameters.
    ChatMessage(MessageType logType, System::String* dictKey, TextDictionary* parameterDict);

    // The text as received or typed (CreateMessage); setting it sets the raw text.
    System::String* get_Message();
    void set_Message(System::String* value) { _message = value; }
    System::String* get_PlayerName() const { return PlayerName; }
    void set_PlayerName(System::String* value) { PlayerName = value; }
    System::String* get_PlayerId() const { return PlayerId; }
    void set_PlayerId(System::String* value) { PlayerId = value; }
    MessageType get_LogType() const { return LogType; }
    void set_LogType(MessageType value) { LogType = value; }
    System::String* get_DictKey() const { return DictKey; }
    void set_DictKey(System::String* value) { DictKey = value; }
    TextDictionary* get_ParameterDict() const { return ParameterDict; }
    void set_ParameterDict(TextDictionary* value) { ParameterDict = value; }
    bool get_IsI18n() const { return IsI18n; }
    void set_IsI18n(bool value) { IsI18n = value; }

    System::String* CreateMessage();
    // The line as shown in that place: shortened (one-line bar only), then coloured.
    System::String* GetMessage(DisplaySceneType displayType);
    // The one-line bar keeps 34 characters: a player's name, two for the separator and the text;
    // longer texts are cut and end in "...". Other places keep the text whole.
    System::String* TruncateMessage(System::String* text, DisplaySceneType displayType);
    // ArgumentException "invalid ChatMessage.DisplaySceneType" for a kind outside the enumeration.
    System::String* FormatMessage(System::String* text, DisplaySceneType displayType);
    System::String* FormatPlayerMessage(System::String* text, DisplaySceneType displayType);
    static System::String* FormatNoticeMessage(System::String* text);
    static System::String* FormatActivityLogMessage(System::String* text);
    // A link to the player: "[url=id]name[/url]".
    static System::String* FormatUrl(System::String* name, System::String* id);
    // The name in square brackets, in the player-name colour.
    static System::String* FormatName(System::String* name);

    // Text from another player with every markup code taken out (also codes that taking out others
    // would form).
    static System::String* StripPlayerText(System::String* text);
    // A sender's name for display: its codes taken out and no square bracket left, so that the
    // brackets around it cannot form a code either.
    static System::String* StripPlayerName(System::String* name);

  private:
    System::String* _message = nullptr;
    System::String* PlayerName = nullptr;
    System::String* PlayerId = nullptr;
    MessageType LogType = MessageType::System;
    System::String* DictKey = nullptr;
    TextDictionary* ParameterDict = nullptr;
    bool IsI18n = false;
};

}  // namespace Vantor::Menus::Chat
