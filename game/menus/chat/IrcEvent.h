#pragma once
// One line received from the chat server, taken apart: the optional ":prefix" (with the sender's
// nick, user and host when it has the nick!user@host form), the command, and its parameters, the
// trailing one (after " :") last and whole.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Menus::Chat {

class IrcEvent : public System::Object {
    MORVA_CLASS("Vantor.Menus.Chat", IrcEvent, System::Object)
  public:
    static constexpr const char* IrcEventWelcome = "001";
    static constexpr const char* IrcEventPing = "PING";
    static constexpr const char* IrcEventJoin = "JOIN";
    static constexpr const char* IrcEventNotice = "NOTICE";
    static constexpr const char* IrcEventPrivmsg = "PRIVMSG";
    static constexpr const char* IrcEventInvite = "INVITE";
    static constexpr const char* IrcEventPart = "PART";
    static constexpr const char* IrcEventQuit = "QUIT";

    IrcEvent() = default;
    // Parses the line. FormatException "Misformed data from server:" followed by the line for an
    // empty line, a prefix without a following space, or a "!" in the prefix with no "@" after it.
    explicit IrcEvent(System::String* raw);

    // The trailing parameter (the last one); "" when there is none.
    System::String* GetMessage();

    System::String* get_EventCode() const { return EventCode; }
    void set_EventCode(System::String* value) { EventCode = value; }
    System::String* get_Raw() const { return Raw; }
    void set_Raw(System::String* value) { Raw = value; }
    System::String* get_Nick() const { return Nick; }
    void set_Nick(System::String* value) { Nick = value; }
    System::String* get_Host() const { return Host; }
    void set_Host(System::String* value) { Host = value; }
    System::String* get_Source() const { return Source; }
    void set_Source(System::String* value) { Source = value; }
    System::String* get_User() const { return User; }
    void set_User(System::String* value) { User = value; }
    System::Collections::Generic::List<System::String*>* get_Args() const { return Args; }
    void set_Args(System::Collections::Generic::List<System::String*>* value) { Args = value; }

  private:
    System::String* EventCode = nullptr;
    System::String* Raw = nullptr;
    System::String* Nick = nullptr;
    System::String* Host = nullptr;
    System::String* Source = nullptr;
    System::String* User = nullptr;
    System::Collections::Generic::List<System::String*>* Args = nullptr;
};

}  // namespace Vantor::Menus::Chat
