// Chat lines as shown: the one-line bar's shortening, the colours and the player link per place,
// localised lines, and other players' markup taken out of names and texts (no colour, no link but
// the name's own, no code formed by the brackets around a name).
#include <gtest/gtest.h>

#include <string>

#include "game/menus/chat/ChatMessage.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"

namespace chat_message_tests {

using gametest::S;
using gametest::U;
using Vantor::Menus::Chat::ChatMessage;
using Type = ChatMessage::MessageType;
using Place = ChatMessage::DisplaySceneType;

// Renders chat messages and compares the whole resulting string, so colour codes, brackets and
// link tags count as much as the words. Most checks are table rows handed to Shown, which builds
// one message and asks it for its text at a given place. The rows pass raw UTF-8 strings, which S
// and U turn into managed strings and back. The remaining checks build a message directly, where a
// default, an undeclared type or a localised key is needed.
class ChatMessageTest : public gametest::GameWorldTest {};

// Builds a new message on each call, so no row can see state left in the message by the row
// before. The id is passed as text because it becomes the link target.
std::string Shown(Type type, const std::string& name, const std::string& id, const std::string& text, Place place) {
    auto* message = managed::New<ChatMessage>(type, S(name.c_str()), S(id.c_str()), S(text.c_str()));
    return U(message->GetMessage(place));
}

TEST_F(ChatMessageTest, OneLinerShortening) {
    const std::string t40(40, 't');
    // The bar has room for 34 characters. A player's name uses its own length plus two for the
    // brackets: "abcde" takes 7 and leaves 27, so 27 letters fit while 28 are cut to 24 plus three
    // dots. A name of 29 leaves 3, enough for "hii", but "hiya" becomes just the dots. The name
    // itself is never shortened, even at 40. Tags and the space after the name are not counted. In
    // the last row a cut at 31 would fall inside the emoji's two UTF-16 units, so it moves back to
    // 30.
    const struct {
        Type type;
        std::string name;
        std::string text;
        std::string shown;
    } cases[] = {
        {Type::Player, "abcde", t40, "[98FF91][[url=7]abcde[/url]][-] " + std::string(24, 't') + "..."},
        {Type::Player, "abcde", std::string(27, 't'), "[98FF91][[url=7]abcde[/url]][-] " + std::string(27, 't')},
        {Type::Player, "abcde", std::string(28, 't'),
         "[98FF91][[url=7]abcde[/url]][-] " + std::string(24, 't') + "..."},
        {Type::Player, std::string(29, 'n'), "hii", "[98FF91][[url=7]" + std::string(29, 'n') + "[/url]][-] hii"},
        {Type::Player, std::string(29, 'n'), "hiya", "[98FF91][[url=7]" + std::string(29, 'n') + "[/url]][-] ..."},
        {Type::Player, std::string(40, 'n'), "hi", "[98FF91][[url=7]" + std::string(40, 'n') + "[/url]][-] ..."},
        {Type::Notice, "", std::string(34, 'x'), "[FFAE10]" + std::string(34, 'x') + "[-]"},
        {Type::Notice, "", std::string(35, 'x'), "[FFAE10]" + std::string(31, 'x') + "...[-]"},
        {Type::Activity, "", std::string(35, 'x'), "[8CC5FF]" + std::string(31, 'x') + "...[-]"},
        {Type::System, "", std::string(35, 'x'), std::string(31, 'x') + "..."},
        // A cut never splits a surrogate pair.
        {Type::System, "", std::string(30, 'x') + "\xF0\x9F\x98\x80" + "tail", std::string(30, 'x') + "..."},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(c.type, c.name, "7", c.text, Place::OneLiner), c.shown) << c.text;
    // Elsewhere the text stays whole.
    EXPECT_EQ(Shown(Type::Notice, "", "", std::string(35, 'x'), Place::Default),
              "[FFAE10]" + std::string(35, 'x') + "[-]");
}

TEST_F(ChatMessageTest, ColoursAndLinksByPlace) {
    // Only player lines carry a name, and only the action place shows it without a link. The last
    // row uses a place outside the enum: the name drops out but the colour, the brackets and the
    // text remain.
    const struct {
        Type type;
        Place place;
        const char* shown;
    } cases[] = {
        {Type::System, Place::Default, "hello"},
        {Type::Notice, Place::Default, "[FFAE10]hello[-]"},
        {Type::Activity, Place::Action, "[8CC5FF]hello[-]"},
        {Type::Player, Place::Default, "[98FF91][[url=1234]abc[/url]][-] hello"},
        {Type::Player, Place::OneLiner, "[98FF91][[url=1234]abc[/url]][-] hello"},
        {Type::Player, Place::Action, "[98FF91][abc][-] hello"},
        {Type::Player, Place(7), "[98FF91][][-] hello"},
    };
    // The same name and id go to every type, so the system, notice and activity rows also check
    // that both are ignored there.
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.type, "abc", "1234", "hello", c.place), c.shown) << int(c.type) << "/" << int(c.place);

    // An undeclared message type is accepted by the constructor and raises only when the text is
    // asked for, unlike the undeclared place above.
    auto* odd = managed::New<ChatMessage>(Type(9), S("a"), S("1"), S("x"));
    System::Exception* ex = managed::CatchManaged([&] { odd->GetMessage(Place::Default); });
    // An assertion, since the next line reads through the pointer.
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(U(ex->get_Message()), "invalid ChatMessage.DisplaySceneType");

    auto* empty = managed::New<ChatMessage>();
    EXPECT_EQ(empty->get_LogType(), Type::System);
    EXPECT_EQ(U(empty->get_Message()), "");
    EXPECT_EQ(U(empty->get_PlayerName()), "");
    EXPECT_FALSE(empty->get_IsI18n());
    // The shown name comes first and the link target second. Swapped arguments would still build,
    // as both are strings.
    EXPECT_EQ(U(ChatMessage::FormatUrl(S("n"), S("5"))), "[url=5]n[/url]");
    EXPECT_EQ(U(ChatMessage::FormatName(S("n"))), "[98FF91][n][-]");
}

TEST_F(ChatMessageTest, LocalisedLines) {
    // Each row of the resource holds a key and two texts, separated by tabs. The expected line
    // comes from the last column, with {room_number} replaced by the dictionary entry of that
    // name.
    AddTextResources({{"Default/I18n/chat", "ui_chat_room_number_label\t{room_number}号室\tRoom {room_number}\n"}});
    auto* values = managed::New<ChatMessage::TextDictionary>();
    values->set_Item(S("room_number"), S("002"));
    auto* message = managed::New<ChatMessage>(Type::System, S("ui_chat_room_number_label"), values);
    EXPECT_TRUE(message->get_IsI18n());
    EXPECT_EQ(U(message->GetMessage(Place::Default)), "Room 002");
    // A localised message keeps building its text from the key and the values, so setting plain
    // text afterwards does not show.
    message->set_Message(S("ignored while localised"));
    EXPECT_EQ(U(message->CreateMessage()), "Room 002");
}

TEST_F(ChatMessageTest, OtherPlayersMarkupIsTakenOut) {
    // Removal has to repeat until nothing more matches: taking [b] out of "[[b]b]" once leaves
    // "[b]", a new code, and a second pass leaves nothing. An id that is empty or not a plain
    // number gives a name without a link. At the action place the brackets go too when they would
    // form a code with the name: "b" and "FF0000" stand bare, while "bob" keeps its brackets.
    const struct {
        const char* name;
        const char* id;
        const char* text;
        Place place;
        const char* shown;
    } cases[] = {
        {"[url=9]x[/url]", "1234", "[FF0000]red[-]", Place::Default, "[98FF91][[url=1234]x[/url]][-] red"},
        {"[[b]b]", "1234", "[[-]-]x", Place::Default, "[98FF91][[url=1234][/url]][-] x"},
        {"a]b[c", "1234", "[u]under[/u]", Place::Default, "[98FF91][[url=1234]abc[/url]][-] under"},
        {"x", "12]x[/url][url=666", "hi", Place::Default, "[98FF91][x][-] hi"},
        {"x", "", "hi", Place::OneLiner, "[98FF91][x][-] hi"},
        {"b", "1", "hi", Place::Action, "[98FF91]b[-] hi"},
        {"FF0000", "1", "hi", Place::Action, "[98FF91]FF0000[-] hi"},
        {"bob", "1", "[url=5]click[/url]", Place::Action, "[98FF91][bob][-] click"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(Type::Player, c.name, c.id, c.text, c.place), c.shown) << c.name << " / " << c.text;
    // Bots' lines are shown as received, but for their links: only a player's id stays a link; any other target
    // (an address, a scheme the game does not open) leaves its text alone.
    const struct {
        const char* text;
        const char* shown;
    } bots[] = {
        {"[FF0000]news[-]", "[FFAE10][FF0000]news[-][-]"},
        {"see [url=77]Mira[/url]", "[FFAE10]see [url=77]Mira[/url][-]"},
        {"[url=javascript:alert(1)]tap[/url] now", "[FFAE10]tap now[-]"},
        {"[url=https://elsewhere.example/]win[/url]", "[FFAE10]win[-]"},
        {"[url=file:///etc/passwd]x", "[FFAE10]x[-]"},
    };
    // Colour codes inside a notice survive, so the first row ends in two closers, its own and the
    // line's. An opening link tag with no closing tag is removed as well.
    for (const auto& c : bots) EXPECT_EQ(Shown(Type::Notice, "", "", c.text, Place::Default), c.shown) << c.text;
}

}  // namespace chat_message_tests
