// The chat's shared context: pops hand over new lists in order and leave the queue empty, the state
// setters, two writers and a popping reader that neither lose nor repeat a message, and the room
// number cut from the login answer's channel.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/menus/chat/ChatContextBridge.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/model/ChatSharedContext.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "testsupport/GameWorld.h"

namespace chatcontexttest {
namespace {
using gametest::S;
using Vantor::Menus::Chat::ChatMessage;
using Vantor::Model::ChatSharedContext;
using Vantor::Model::LoginChatRoomResponse;

ChatMessage* Line(const std::string& text) {
    return managed::New<ChatMessage>(ChatMessage::MessageType::Notice, S(""), S(""), S(text.c_str()));
}

std::vector<std::string> Texts(ChatSharedContext::MessageList* list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list->Count(); ++i) out.push_back((*list)[i]->get_Message()->ToUTF8());
    return out;
}

class ChatSharedContextTest : public gametest::GameWorldTest {};

TEST_F(ChatSharedContextTest, PopsHandOverNewListsInOrderAndEmptyTheQueue) {
    using Add = void (ChatSharedContext::*)(ChatMessage*);
    using Pop = ChatSharedContext::MessageList* (ChatSharedContext::*)();
    const struct {
        const char* name;
        Add add;
        Pop pop;
        Pop otherPop;
    } sides[] = {
        {"received", &ChatSharedContext::AddRecvMessage, &ChatSharedContext::PopRecvMessages,
         &ChatSharedContext::PopSendMessages},
        {"to send", &ChatSharedContext::AddSendMessage, &ChatSharedContext::PopSendMessages,
         &ChatSharedContext::PopRecvMessages},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.name);
        auto* context = managed::New<ChatSharedContext>();
        auto* first = (context->*side.pop)();
        auto* second = (context->*side.pop)();
        EXPECT_EQ(first->Count(), 0);
        EXPECT_NE(first, second);
        for (const char* text : {"a", "b", "c"}) (context->*side.add)(Line(text));
        EXPECT_EQ(Texts((context->*side.otherPop)()), std::vector<std::string>{});
        auto* taken = (context->*side.pop)();
        EXPECT_EQ(Texts(taken), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ((context->*side.pop)()->Count(), 0);
        // The handed-over list is the caller's: later adds do not show up in it.
        (context->*side.add)(Line("d"));
        EXPECT_EQ(taken->Count(), 3);
        EXPECT_EQ(Texts((context->*side.pop)()), std::vector<std::string>{"d"});
    }
}

TEST_F(ChatSharedContextTest, TheStateFollowsTheLastSetterWhateverItWas) {
    auto* context = managed::New<ChatSharedContext>();
    EXPECT_TRUE(context->IsConnectStandby());
    EXPECT_FALSE(context->IsConnected());
    context->ConnectFinish();
    EXPECT_TRUE(context->IsConnected());
    context->Disconnect();
    EXPECT_FALSE(context->IsConnected());
    EXPECT_TRUE(context->IsDisConnected());
    context->ConnectFinish();
    EXPECT_TRUE(context->IsConnected());
    EXPECT_FALSE(context->IsConnectStandby());

    auto* fresh = managed::New<ChatSharedContext>();
    fresh->Disconnect();  // straight from Standby
    EXPECT_TRUE(fresh->IsDisConnected());
}

TEST_F(ChatSharedContextTest, TheChatReachesTheModelsContextThroughItsBridge) {
    namespace Bridge = Vantor::Menus::Chat::ChatContext;
    Vantor::Menus::Chat::InstallChatContextOperations(nullptr);
    System::Object* context = Bridge::Create();
    ASSERT_NE(managed::As<ChatSharedContext*>(context), nullptr);
    EXPECT_TRUE(Bridge::IsConnectStandby(context));
    Bridge::AddRecvMessage(context, Line("in"));
    Bridge::AddSendMessage(context, Line("out"));
    EXPECT_EQ(Texts(Bridge::PopRecvMessages(context)), std::vector<std::string>{"in"});
    EXPECT_EQ(Texts(Bridge::PopSendMessages(context)), std::vector<std::string>{"out"});
    Bridge::ConnectFinish(context);
    EXPECT_TRUE(Bridge::IsConnected(context));
    Bridge::Disconnect(context);
    EXPECT_TRUE(Bridge::IsDisConnected(context));
    // No context at all reads as a closed one.
    EXPECT_TRUE(Bridge::IsDisConnected(nullptr));
    EXPECT_EQ(Bridge::PopRecvMessages(nullptr)->Count(), 0);
}

TEST_F(ChatSharedContextTest, TwoWritersAndAPoppingReaderLoseAndRepeatNothing) {
    managed::Handle<ChatSharedContext> context(managed::New<ChatSharedContext>());
    constexpr int kPerWriter = 2000;
    std::atomic<int> writersLeft{2};
    auto writer = [&](const std::string& prefix) {
        managed::ThreadAttachScope attached;
        for (int i = 0; i < kPerWriter; ++i) context->AddRecvMessage(Line(prefix + std::to_string(i)));
        writersLeft.fetch_sub(1);
    };
    std::vector<std::string> seen;
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    {
        bool lastPass = false;
        while (!lastPass) {
            lastPass = writersLeft.load() == 0;
            for (const std::string& text : Texts(context->PopRecvMessages())) seen.push_back(text);
        }
    }
    a.join();
    b.join();
    ASSERT_EQ(seen.size(), 2u * kPerWriter);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size());
    // Each writer's lines keep their order.
    int nextA = 0, nextB = 0;
    for (const std::string& text : seen) {
        int& next = text[0] == 'a' ? nextA : nextB;
        EXPECT_EQ(text.substr(1), std::to_string(next));
        ++next;
    }
}

TEST_F(ChatSharedContextTest, TheRoomNumberIsTheChannelsLastThreeCharacters) {
    const struct {
        const char* answer;
        const char* number;  // null: the answer is refused
    } cases[] = {
        {R"({"channel":"room012"})", "012"},
        {R"({"channel":"abc"})", "abc"},
        {R"({"channel":"#room001","server_pass":"p"})", "001"},
        {R"({"channel":"ab"})", nullptr},
        {R"({"channel":""})", nullptr},
        {R"({})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        LoginChatRoomResponse* record = nullptr;
        System::Exception* failure = managed::CatchManaged([&] {
            record = LoginChatRoomResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(c.answer)));
        });
        if (c.number == nullptr) {
            EXPECT_NE(failure, nullptr);
            continue;
        }
        ASSERT_EQ(failure, nullptr);
        EXPECT_EQ(record->get_ChannelNumber()->ToUTF8(), c.number);
    }
    auto* full = LoginChatRoomResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(
        S(R"({"server_pass":"sp","channel":"#room002","channel_pass":"cp","auth_bot_name":"A",)"
          R"("log_bot_name":"L","news_bot_name":"N"})")));
    EXPECT_EQ(full->get_ServerPass()->ToUTF8() + full->get_ChannelPass()->ToUTF8() + full->get_AuthBotName()->ToUTF8() +
                  full->get_LogBotName()->ToUTF8() + full->get_NewsBotName()->ToUTF8(),
              "spcpALN");
    // Keys absent read as empty texts.
    auto* sparse =
        LoginChatRoomResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(R"({"channel":"r09"})")));
    EXPECT_EQ(sparse->get_ServerPass()->ToUTF8(), "");
    EXPECT_EQ(sparse->get_NewsBotName()->ToUTF8(), "");
}

}  // namespace
}  // namespace chatcontexttest
