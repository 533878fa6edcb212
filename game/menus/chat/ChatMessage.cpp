/*
 * Turns a chat line into the marked-up text a screen shows. GetMessage drives it: CreateMessage
 * picks the raw or localised text, a player's text is stripped of markup, TruncateMessage shortens
 * it for the one-line bar, and FormatMessage adds colours and the sender according to the line's
 * kind. The order matters: stripping first keeps a sender's codes out of the length count, and
 * cutting before colouring keeps the closing codes whole.
 */
#include "game/menus/chat/ChatMessage.h"

#include <string>

#include "game/common/I18n.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/text/LiroText.h"

namespace Vantor::Menus::Chat {
namespace {
// Null reads as empty text, so a localised line, whose name and id stay null, can pass through the
// helpers below.
std::u16string_view MessageView(System::String* text) { return text == nullptr ? std::u16string_view() : text->View(); }

System::String* EmptyMessageText() { return System::String::New(""); }

std::u16string AsciiToUtf16(const char* ascii) {
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The first count characters, one fewer when the cut would split a surrogate pair.
std::u16string_view MessageHead(std::u16string_view text, int32_t count) {
    size_t n = count <= 0 ? 0 : std::min(text.size(), size_t(count));
    // Example: two letters and an emoji are 4 units. With count 3 the third unit is a high
    // surrogate, so n drops to 2 and the emoji goes as a whole.
    if (n > 0 && n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    return text.substr(0, n);
}

bool IsDecimalPlayerId(std::u16string_view id) {
    // The loop below would accept an empty id, since it finds no wrong character in it.
    if (id.empty()) return false;
    for (char16_t c : id)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// True when the name in square brackets is one of the toolkit's codes.
bool BracketsFormCode(System::String* name) {
    std::u16string bracketed = u"[";
    bracketed.append(MessageView(name));
    bracketed.push_back(u']');
    int32_t index = 0;
    // The parser itself is asked, so the answer follows the toolkit's own set of codes. It needs
    // an index by reference; the value it leaves there is not used.
    return LiroText::ParseSymbol(System::String::NewUtf16(bracketed), index);
}

System::String* ColoredMessageText(const char* color, System::String* text) {
    std::u16string out = u"[" + AsciiToUtf16(color) + u"]";
    out.append(MessageView(text));
    out.append(u"[-]");
    return System::String::NewUtf16(out);
}
}  // namespace

// The other constructors may leave texts null; this one fills all three with empty strings.
ChatMessage::ChatMessage()
    : _message(EmptyMessageText()), PlayerName(EmptyMessageText()), PlayerId(EmptyMessageText()) {}

ChatMessage::ChatMessage(MessageType logType, System::String* playerName, System::String* playerId,
                         System::String* message)
    : _message(message), PlayerName(playerName), PlayerId(playerId), LogType(logType) {}

ChatMessage::ChatMessage(MessageType logType, System::String* dictKey, TextDictionary* parameterDict)
    : LogType(logType), DictKey(dictKey), ParameterDict(parameterDict), IsI18n(true) {}

System::String* ChatMessage::get_Message() { return CreateMessage(); }

System::String* ChatMessage::CreateMessage() {
    // The lookup runs anew on each call. While IsI18n is set, _message is ignored, so a text
    // stored through set_Message has no effect on the result.
    if (IsI18n) return I18n::GetMessage(DictKey, ParameterDict);
    return _message;
}

System::String* ChatMessage::GetMessage(DisplaySceneType displayType) {
    System::String* text = CreateMessage();
    if (LogType == MessageType::Player) text = StripPlayerText(text);
    return FormatMessage(TruncateMessage(text, displayType), displayType);
}

System::String* ChatMessage::TruncateMessage(System::String* text, DisplaySceneType displayType) {
    if (displayType != DisplaySceneType::OneLiner) return text;
    const std::u16string_view view = MessageView(text);
    const int64_t length = int64_t(view.size());
    const int32_t limit = OneLinerChatMessageLength;
    if (LogType == MessageType::Player) {
        // The name is measured as it will be shown, after its codes and brackets are gone.
        const int64_t nameLength = int64_t(MessageView(StripPlayerName(PlayerName)).size());
        if (nameLength + length + 2 <= limit) return text;
        // Example: a 6-character name and a 30-character text need 38, over 34. The head keeps 34
        // - 2 - 3 - 6 = 23 characters, and with "..." the total is again 6 + 2 + 26 = 34. For a
        // name of 29 or more the count is 0 or clamped to 0, and just "..." remains.
        std::u16string out(MessageHead(view, int32_t(std::max<int64_t>(0, limit - 2 - 3 - nameLength))));
        out.append(u"...");
        return System::String::NewUtf16(out);
    }
    if (length <= limit) return text;
    // The three dots count towards the limit: a 40-character notice keeps 31 characters plus
    // "...".
    std::u16string out(MessageHead(view, limit - 3));
    out.append(u"...");
    return System::String::NewUtf16(out);
}

System::String* ChatMessage::FormatMessage(System::String* text, DisplaySceneType displayType) {
    switch (LogType) {
        case MessageType::System:
            return text;
        case MessageType::Notice:
            return FormatNoticeMessage(text);
        case MessageType::Activity:
            return FormatActivityLogMessage(text);
        case MessageType::Player:
            return FormatPlayerMessage(text, displayType);
    }
    // Reached when LogType holds a number outside the enumeration, since each named kind returns
    // above.
    managed::ThrowNew<System::ArgumentException>("invalid ChatMessage.DisplaySceneType");
}

System::String* ChatMessage::FormatPlayerMessage(System::String* text, DisplaySceneType displayType) {
    System::String* name = StripPlayerName(PlayerName);
    System::String* sender = EmptyMessageText();
    switch (displayType) {
        case DisplaySceneType::Default:
        case DisplaySceneType::OneLiner:
            // Only a decimal id makes a link: anything else in the target could end it early.
            sender = IsDecimalPlayerId(MessageView(PlayerId)) ? FormatUrl(name, PlayerId) : name;
            break;
        case DisplaySceneType::Action:
            sender = name;
            break;
    }
    // A linked sender gives "[98FF91][[url=12]Ann[/url]][-] hi"; in the action view the same line
    // is "[98FF91][Ann][-] hi".
    std::u16string out(FormatName(sender)->View());
    // This compares pointers: sender is name itself exactly when no link was built, as FormatUrl
    // returns a new string. Within a link the url code stands between the bracket and the name, so
    // the two cannot join into a code.
    if (sender == name && BracketsFormCode(name)) {
        // A bare name such as "b" or "FF0000" would turn its brackets into a code: shown without them.
        out.assign(ColoredMessageText(PlayerNameColorCode, name)->View());
    }
    out.push_back(u' ');
    out.append(MessageView(text));
    return System::String::NewUtf16(out);
}

namespace {
// A bot's line keeps only the links the chat opens (a player's decimal id); any other link target (an address, a
// scheme the game never opens) is dropped and its text stays as plain text.
System::String* KeepOpenableLinks(System::String* text) {
    if (text == nullptr) return text;
    const std::u16string_view view = text->View();
    // Text without a link opener is returned as the same string, with no copy made.
    if (view.find(u"[url=") == std::u16string_view::npos) return text;
    std::u16string out;
    size_t at = 0;
    // Example: "[url=shop]go[/url] [url=7]Al[/url]" becomes "go [url=7]Al[/url]". Here at marks
    // the first character not yet copied or dropped, and each pass moves it forward, so the loop
    // ends.
    for (size_t open = view.find(u"[url=", at); open != std::u16string_view::npos; open = view.find(u"[url=", at)) {
        const size_t close = view.find(u']', open);
        // An opener that is not closed stays in the remainder, which the append after the loop
        // copies.
        if (close == std::u16string_view::npos) break;
        out.append(view.substr(at, open - at));
        // The 5 is the length of "[url=", so target is what stands between it and the bracket.
        const std::u16string_view target = view.substr(open + 5, close - open - 5);
        if (IsDecimalPlayerId(target)) {
            out.append(view.substr(open, close + 1 - open));
            // Only the opening tag is copied here; the link's text and its end tag follow with the
            // next piece or the remainder.
            at = close + 1;
            continue;
        }
        at = close + 1;
        const size_t end = view.find(u"[/url]", at);
        // With no end tag, only the opening tag is dropped, and the text after it is copied later.
        if (end == std::u16string_view::npos) continue;
        out.append(view.substr(at, end - at));
        // Steps over "[/url]", 6 characters, so that the end tag of a dropped link goes too.
        at = end + 6;
    }
    out.append(view.substr(at));
    return System::String::NewUtf16(out);
}
}  // namespace

System::String* ChatMessage::FormatNoticeMessage(System::String* text) {
    // Links are filtered before the colour is added, so the filter sees just the received text.
    return ColoredMessageText(NoticeMessageColorCode, KeepOpenableLinks(text));
}

System::String* ChatMessage::FormatActivityLogMessage(System::String* text) {
    return ColoredMessageText(ActivityLogColorCode, KeepOpenableLinks(text));
}

System::String* ChatMessage::FormatUrl(System::String* name, System::String* id) {
    std::u16string out = u"[url=";
    out.append(MessageView(id));
    out.push_back(u']');
    out.append(MessageView(name));
    out.append(u"[/url]");
    return System::String::NewUtf16(out);
}

System::String* ChatMessage::FormatName(System::String* name) {
    std::u16string inner = u"[";
    inner.append(MessageView(name));
    inner.push_back(u']');
    return ColoredMessageText(PlayerNameColorCode, System::String::NewUtf16(inner));
}

System::String* ChatMessage::StripPlayerText(System::String* text) {
    if (text == nullptr) return EmptyMessageText();
    // One pass can join the pieces around a removed code into a new one ("[[b]b]"), so repeat until
    // nothing changes; every pass that changes the text shortens it.
    for (;;) {
        System::String* stripped = LiroText::StripSymbols(text);
        // Pointers are compared, not contents. The loop ends when StripSymbols hands back the
        // string it was given, so it relies on that call returning its argument when there is
        // nothing to strip.
        if (stripped == text) return text;
        text = stripped;
    }
}

System::String* ChatMessage::StripPlayerName(System::String* name) {
    // Never null, even for a null name, because StripPlayerText turns null into an empty string.
    System::String* stripped = StripPlayerText(name);
    const std::u16string_view view = stripped->View();
    if (view.find_first_of(u"[]") == std::u16string_view::npos) return stripped;
    std::u16string out;
    // Brackets that belong to no code are dropped one by one: "a]b" becomes "ab".
    for (char16_t c : view)
        if (c != u'[' && c != u']') out.push_back(c);
    return System::String::NewUtf16(out);
}

MORVA_BIND(ChatMessage) {
    using namespace managed;
    // Marks the formatters that need no line object; the methods bound without it read the line's
    // own fields.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_PROPERTY(Message);
    MORVA_PROPERTY(PlayerName);
    MORVA_PROPERTY(PlayerId);
    MORVA_PROPERTY(LogType);
    MORVA_PROPERTY(DictKey);
    MORVA_PROPERTY(ParameterDict);
    MORVA_PROPERTY(IsI18n);
    MORVA_METHOD(CreateMessage);
    MORVA_METHOD(GetMessage).Params("displayType");
    MORVA_METHOD(TruncateMessage).Params("text, displayType");
    MORVA_METHOD(FormatMessage).Params("text, displayType");
    MORVA_METHOD(FormatPlayerMessage).Params("text, displayType");
    MORVA_METHOD(FormatNoticeMessage, kStatic).Params("text");
    MORVA_METHOD(FormatActivityLogMessage, kStatic).Params("text");
    MORVA_METHOD(FormatUrl, kStatic).Params("name, id");
    MORVA_METHOD(FormatName, kStatic).Params("name");
}

}  // namespace Vantor::Menus::Chat
