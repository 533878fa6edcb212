/*
 * Takes one server line apart from left to right in the constructor: first the optional prefix,
 * then the trailing parameter, then the words between them. The first word becomes EventCode and
 * the rest go to Args in order. A line that cannot be split raises from the constructor, so the
 * caller never gets a half-filled event.
 */
#include "game/menus/chat/IrcEvent.h"

#include <string_view>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::Chat {
namespace {
[[noreturn]] void ThrowMisformedIrcLine(System::String* raw) {
    const std::string line = raw == nullptr ? std::string() : raw->ToUTF8();
    managed::ThrowNew<System::FormatException>("Misformed data from server:%s", line.c_str());
}

System::String* IrcEventPiece(std::u16string_view text) { return System::String::NewUtf16(text); }
}  // namespace

IrcEvent::IrcEvent(System::String* raw) : Raw(raw) {
    Args = managed::New<managed::List<System::String*>>();
    std::u16string_view rest = raw == nullptr ? std::u16string_view() : raw->View();
    if (rest.empty()) ThrowMisformedIrcLine(raw);
    if (rest[0] == u':') {
        const size_t space = rest.find(u' ');
        if (space == std::u16string_view::npos) ThrowMisformedIrcLine(raw);
        const std::u16string_view source = rest.substr(1, space - 1);
        Source = IrcEventPiece(source);
        rest = rest.substr(space + 1);
        // Source is kept for any prefix, but Nick, User and Host stay null unless both marks
        // occur. ":_XYZ_42!~app@host JOIN #r" gives Nick "_XYZ_42", User "app" (leading "~"
        // dropped) and Host "host".
        const size_t bang = source.find(u'!');
        if (bang != std::u16string_view::npos && source.find(u'@') != std::u16string_view::npos) {
            const std::u16string_view afterBang = source.substr(bang + 1);
            // The test above accepts an "@" anywhere in the source, so "a@b!c" gets this far and
            // is refused here.
            const size_t at = afterBang.find(u'@');
            if (at == std::u16string_view::npos) ThrowMisformedIrcLine(raw);
            std::u16string_view user = afterBang.substr(0, at);
            while (!user.empty() && user.front() == u'~') user.remove_prefix(1);
            Nick = IrcEventPiece(source.substr(0, bang));
            User = IrcEventPiece(user);
            Host = IrcEventPiece(afterBang.substr(at + 1));
        }
    }
    // Only the first " :" counts: "PRIVMSG #r :a :b" yields Args "#r" and "a :b". Without one,
    // substr with npos takes the whole rest as words.
    const size_t trailing = rest.find(u" :");
    const std::u16string_view words = rest.substr(0, trailing);
    bool first = true;
    // Splits at every single space, so two spaces in a row add an empty parameter, and an empty
    // rest still gives an EventCode of "".
    for (size_t start = 0;;) {
        const size_t space = words.find(u' ', start);
        const std::u16string_view word =
            words.substr(start, space == std::u16string_view::npos ? words.npos : space - start);
        if (first)
            EventCode = IrcEventPiece(word);
        else
            Args->Add(IrcEventPiece(word));
        first = false;
        if (space == std::u16string_view::npos) break;
        start = space + 1;
    }
    if (trailing != std::u16string_view::npos) Args->Add(IrcEventPiece(rest.substr(trailing + 2)));
}

System::String* IrcEvent::GetMessage() {
    // Args is null only for an event made by the default constructor or set so.
    if (Args == nullptr || Args->get_Count() == 0) return System::String::New("");
    return Args->get_Item(Args->get_Count() - 1);
}

MORVA_BIND(IrcEvent) {
    MORVA_METHOD(GetMessage);
    MORVA_PROPERTY(EventCode);
    MORVA_PROPERTY(Raw);
    MORVA_PROPERTY(Nick);
    MORVA_PROPERTY(Host);
    MORVA_PROPERTY(Source);
    MORVA_PROPERTY(User);
    MORVA_PROPERTY(Args);
}

}  // namespace Vantor::Menus::Chat
