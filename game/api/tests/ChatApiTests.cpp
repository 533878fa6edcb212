// The chat-room requests against the loopback game server: the room field only when a room was asked
// for, the credentials and room number handed over (also through the chat's services), a channel too
// short for a room number and a server error code reaching the caller's error callback with no popup,
// and the logout that ignores its answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/ChatApi.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/menus/chat/ChatServicesBridge.h"
#include "game/model/ChatSharedContext.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"

namespace apitest {
namespace {
using gametest::S;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::ChatApi;
using Vantor::Model::LoginChatRoomResponse;

constexpr const char* kRoomAnswer =
    R"({"server_pass":"sp","channel":"#room012","channel_pass":"cp","auth_bot_name":"auth",)"
    R"("log_bot_name":"log","news_bot_name":"news"})";

class ChatApiTest : public ApiWorldTest {
  protected:
    struct Outcome {
        std::vector<std::string> rooms;  // "channel number/server pass/channel pass/bots"
        std::vector<int> errors;
        bool Done() const { return !rooms.empty() || !errors.empty(); }
    };
    void Login(const char* room, Outcome* out) {
        auto* api = managed::New<ChatApi>(room != nullptr ? S(room) : nullptr);
        api->LoginChatRoom(
            managed::NewDelegate<Pinwale::Action<LoginChatRoomResponse*>>([out](LoginChatRoomResponse* r) {
                out->rooms.push_back(r->get_ChannelNumber()->ToUTF8() + "/" + r->get_ServerPass()->ToUTF8() + "/" +
                                     r->get_ChannelPass()->ToUTF8() + "/" + r->get_AuthBotName()->ToUTF8() + "," +
                                     r->get_LogBotName()->ToUTF8() + "," + r->get_NewsBotName()->ToUTF8());
            }),
            managed::NewDelegate<ChatApi::ErrorCallback>(
                [out](HTTPResponseWrapper* r) { out->errors.push_back(r->get_ErrorCode()); }),
            true);
        Pump([out] { return out->Done(); });
    }
};

TEST_F(ChatApiTest, TheRoomFieldGoesOutOnlyForARoomNumber) {
    Server().Answer("chat/login_chat_room", gameapitest::SignedBody(kRoomAnswer));
    const struct {
        const char* room;
        std::vector<std::pair<std::string, std::string>> fields;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"012", {{"specify_room_number", "012"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room != nullptr ? c.room : "(null)");
        const size_t before = Server().Requests().size();
        Outcome out;
        Login(c.room, &out);
        EXPECT_EQ(out.rooms, std::vector<std::string>{"012/sp/cp/auth,log,news"});
        const auto requests = Server().Requests();
        ASSERT_EQ(requests.size(), before + 1);
        const auto& form = requests.back().form;
        ASSERT_FALSE(form.empty());
        EXPECT_EQ(form.front().first, "XXX");
        const std::vector<std::pair<std::string, std::string>> sent(form.begin() + 1, form.end());
        EXPECT_EQ(sent, c.fields);
        EXPECT_TRUE(requests.back().signatureValid);
    }
}

TEST_F(ChatApiTest, FailuresReachTheCallerWithoutAPopup) {
    const struct {
        const char* name;
        gameapitest::GameReply reply;
        int code;
    } cases[] = {
        // A channel without a room number is a malformed answer.
        {"short channel", gameapitest::SignedBody(R"({"channel":"ab"})"), 0},
        {"no channel", gameapitest::SignedBody("{}"), 0},
        // Codes other requests answer with a central popup.
        {"maintenance",
         [] {
             gameapitest::GameReply r;
             r.errorCode = "9001";
             return r;
         }(),
         9001},
        {"session expired",
         [] {
             gameapitest::GameReply r;
             r.errorCode = "1001";
             return r;
         }(),
         1001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Server().Answer("chat/login_chat_room", c.reply);
        Outcome out;
        Login("", &out);
        EXPECT_TRUE(out.rooms.empty());
        EXPECT_EQ(out.errors, std::vector<int>{c.code});
        Settle(10);
        EXPECT_FALSE(Popup().shown);
    }
}

TEST_F(ChatApiTest, TheLogoutIgnoresItsAnswerAndPassesFailuresOnWhenAsked) {
    Server().Answer("chat/quit_chat_member", gameapitest::SignedBody("not json at all"));
    managed::New<ChatApi>()->LogoutChatRoom(nullptr);
    Pump([this] { return Server().RequestCount("chat/quit_chat_member") == 1; });
    Settle(10);
    gameapitest::GameReply failure;
    failure.errorCode = "9001";
    Server().Answer("chat/quit_chat_member", failure);
    managed::New<ChatApi>()->LogoutChatRoom(nullptr);
    Pump([this] { return Server().RequestCount("chat/quit_chat_member") == 2; });
    Settle(10);
    EXPECT_FALSE(Popup().shown);
    std::vector<int> codes;
    managed::New<ChatApi>()->LogoutChatRoom(managed::NewDelegate<ChatApi::ErrorCallback>(
        [&codes](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); }));
    Pump([&codes] { return !codes.empty(); });
    EXPECT_EQ(codes, std::vector<int>{9001});
}

TEST_F(ChatApiTest, TheChatServicesLogInThroughTheRequestAndNameTheSignedInPlayer) {
    namespace Chat = Vantor::Menus::Chat;
    Server().Answer("chat/login_chat_room", gameapitest::SignedBody(kRoomAnswer));
    std::vector<std::string> values;
    int failures = 0;
    auto* answered = managed::NewDelegate<Chat::ChatRoomAnswerDelegate>([&values](System::Object* answer) {
        for (auto which :
             {Chat::ChatRoomValue::ServerPass, Chat::ChatRoomValue::Channel, Chat::ChatRoomValue::ChannelPass,
              Chat::ChatRoomValue::AuthBotName, Chat::ChatRoomValue::LogBotName, Chat::ChatRoomValue::NewsBotName,
              Chat::ChatRoomValue::ChannelNumber})
            values.push_back(Chat::ChatServices::AnswerValue(answer, which)->ToUTF8());
    });
    auto* failed = managed::NewDelegate<System::Action>([&failures] { ++failures; });
    ASSERT_TRUE(Chat::ChatServices::LoginChatRoom(S("012"), answered, failed, false));
    Pump([&] { return !values.empty() || failures > 0; });
    EXPECT_EQ(values, (std::vector<std::string>{"sp", "#room012", "cp", "auth", "log", "news", "012"}));
    EXPECT_EQ(Server().Requests().back().Field("specify_room_number"), "012");

    Server().Answer("chat/login_chat_room", gameapitest::SignedBody(R"({"channel":"ab"})"));
    values.clear();
    ASSERT_TRUE(Chat::ChatServices::LoginChatRoom(S(""), answered, failed, false));
    Pump([&] { return !values.empty() || failures > 0; });
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(values.empty());

    System::String* name = nullptr;
    int32_t id = 0;
    Vantor::Common::User::set_Player(nullptr);
    EXPECT_FALSE(Chat::ChatServices::CurrentPlayer(&name, &id));
    Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":42,"name":"Mika"})"))));
    ASSERT_TRUE(Chat::ChatServices::CurrentPlayer(&name, &id));
    EXPECT_EQ(name->ToUTF8(), "Mika");
    EXPECT_EQ(id, 42);
    Vantor::Common::User::set_Player(nullptr);
}

}  // namespace
}  // namespace apitest
