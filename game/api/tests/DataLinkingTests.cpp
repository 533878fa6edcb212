// Data linking: the records (the encrypted Game Center id, the destination players by world, strict
// booleans, malformed answers) and the eight requests walked from the API table against the loopback
// game server (paths, fields in order, encrypted secrets with their IV, answers), with the class's own
// error handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "game/api/AesCrypt.h"
#include "game/api/DataLinkingApi.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SimpleRequest.h"
#include "game/common/World.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "testsupport/game-api/ApiTable.h"
#include "tools/sample-server/AccountCrypto.h"

namespace apitest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::DataLinkingApi;
using Vantor::Common::Api::JsonReader;
using Vantor::Model::DataLinkingResponse;
using Vantor::Model::DataLinkModel;

// Builds answers from plain JSON text for the first two tests, which read records without sending
// anything. The other three go through DataLinkingApi and look at what the loopback server
// received and which callback or popup followed. Both directions of the cipher rest on
// kSessionKey: EncryptedForClient plays the sending server, and DataLinkModel::Decrypt later opens
// what the client sent. Tests that call the API directly must pump until a callback or a popup
// marks the end, because the reply arrives only after the call has returned.
JsonReader* Reader(const std::string& text) { return managed::New<JsonReader>(S(text.c_str())); }

// The server's side of the cipher: the id encrypted with the session key under a fixed IV.
std::string EncryptedForClient(const std::string& plain, const std::string& iv) {
    // An AES vector is one block of 16 bytes. The copy takes its length from iv, so a caller must
    // pass no more than 16 characters.
    auto* ivBytes = managed::Array<uint8_t>::New(16);
    std::copy(iv.begin(), iv.end(), ivBytes->Get());
    // 32 bytes make the 256-bit key. The copy runs over the whole of kSessionKey, so that constant
    // has to fit this length.
    auto* key = managed::Array<uint8_t>::New(32);
    std::copy(kSessionKey.begin(), kSessionKey.end(), key->Get());
    auto* data = managed::Array<uint8_t>::New(int32_t(plain.size()));
    std::copy(plain.begin(), plain.end(), data->Get());
    return U(managed::corlib::Managed::ToBase64String(Vantor::Common::AesCrypt::Encrypt256(ivBytes, key, data)));
}

class DataLinkingTest : public ApiWorldTest {};

TEST_F(DataLinkingTest, TheLinkRecordReadsEachIdAndOpensTheGameCenterIdWithTheSessionKey) {
    const std::string iv = "0123456789abcdef";
    const std::string ivText = MorvaSampleServer::Base64Encode(iv);
    const std::string cipher = EncryptedForClient("G:1234567", iv);
    // An id without any vector member is dropped quietly, but a vector that is present and null,
    // or not base64, costs a warning. "AAAA" is good base64 yet decodes to 3 bytes, less than one
    // 16-byte AES block, so there the id fails and not the vector.
    const struct {
        std::string json;
        const char* gameCenter;
        const char* gpgs;
        const char* facebook;
        int warnings;
    } cases[] = {
        {R"({"gpgs_id":"g-1"})", "<null>", "g-1", "<null>", 0},
        {R"({"facebook_id":"f-1","apple_game_center_id":")" + cipher + R"("})", "<null>", "<null>", "f-1", 0},
        {R"({"initialization_vector":")" + ivText + R"(","apple_game_center_id":")" + cipher + R"("})", "G:1234567",
         "<null>", "<null>", 0},
        {R"({"initialization_vector":"not base64!","apple_game_center_id":")" + cipher + R"("})", "<null>", "<null>",
         "<null>", 1},
        {R"({"initialization_vector":")" + ivText + R"(","apple_game_center_id":"AAAA"})", "<null>", "<null>", "<null>",
         1},
        {R"({"initialization_vector":null,"apple_game_center_id":")" + cipher + R"("})", "<null>", "<null>", "<null>",
         1},
    };
    for (const auto& c : cases) {
        // Drains what earlier cases logged, so the count below belongs to this record alone.
        TakeLoggerLines();
        DataLinkModel* model = DataLinkModel::CreateFromJson(Reader(c.json));
        // A missing id is expected as "<null>", so a record that gave an empty string instead
        // would fail here.
        EXPECT_EQ(U(model->get_AppleGameCenterId()), c.gameCenter) << c.json;
        EXPECT_EQ(U(model->get_GpgsId()), c.gpgs) << c.json;
        EXPECT_EQ(U(model->get_FacebookId()), c.facebook) << c.json;
        int warnings = 0;
        for (const std::string& line : TakeLoggerLines("Warn")) {
            // Adds one for a line that mentions the Game Center id; other warnings do not count
            // towards the expected number.
            warnings += line.find("Game Center id") != std::string::npos;
            EXPECT_EQ(line.find("G:1234567"), std::string::npos);  // the id never reaches the log
        }
        EXPECT_EQ(warnings, c.warnings) << c.json;
    }
}

TEST_F(DataLinkingTest, TheLinkingAnswerTakesThePlayersByWorldAndOnlyRealBooleans) {
    // Only "jp" has a player, so the record must file it as the other world's player and leave the
    // destination empty.
    const std::string other = R"({"destination_users":{"jp":{"id":5,"opened_guerrilla_quest_event_ids":[]}}})";
    DataLinkingResponse* record = DataLinkingResponse::CreateFromJson(Reader(other));
    EXPECT_EQ(record->get_DestinationPlayer(), nullptr);  // Global is selected
    ASSERT_NE(record->get_AnotherWorldPlayer(), nullptr);
    EXPECT_EQ(record->get_AnotherWorldPlayer()->get_Id(), 5);
    // The number 1 does not count as true, while the text "TRUE" does whatever its case. Other
    // text and an absent member both read as false.
    const struct {
        const char* json;
        bool updated;
    } flags[] = {{R"({"updated":1})", false},
                 {R"({"updated":true})", true},
                 {R"({"updated":"TRUE"})", true},
                 {R"({"updated":"yes"})", false},
                 {R"({})", false}};
    for (const auto& f : flags) {
        EXPECT_EQ(DataLinkingResponse::CreateFromJson(Reader(f.json))->get_Updated(), f.updated) << f.json;
    }
    // A list where the worlds' object belongs must raise and not pass as an answer without
    // players; CatchManaged returns the exception, or null when there was none.
    EXPECT_NE(
        managed::CatchManaged([] { DataLinkingResponse::CreateFromJson(Reader(R"({"destination_users":[1]})")); }),
        nullptr);
}

TEST_F(DataLinkingTest, EveryOperationSendsItsFieldsInOrderWithItsSecretsEncrypted) {
    for (const gameapitest::ApiRow& row : gameapitest::ApiTable()) {
        // The table also serves other API classes, whose rows are skipped here.
        if (std::string(row.className) != "DataLinkingApi") continue;
        SCOPED_TRACE(std::string(row.className) + "." + row.operation + "(" + row.arguments + ")");
        // The server's list grows from row to row, so each row is measured against the count it
        // started with.
        const size_t before = Server().Requests().size();
        const gameapitest::ApiOutcome outcome = SendAnswered(row);
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.record, "destination 78");  // the "gl" player of the answer
        // Kept in a local because sent below refers to an element of it.
        const auto requests = Server().Requests();
        ASSERT_EQ(requests.size(), before + 1);
        const gameapitest::GameRequest& sent = requests.back();
        EXPECT_EQ(sent.raw.path, std::string("/") + row.path);
        EXPECT_TRUE(sent.signatureValid);
        EXPECT_EQ(sent.missingHeaders, std::vector<std::string>{});
        std::vector<std::string> names;
        for (const auto& field : sent.form) names.push_back(field.first);
        // The form opens with this field before the operation's own, so the row's fields are
        // appended after it and the order is compared as a whole.
        std::vector<std::string> expected = {"XXX"};
        expected.insert(expected.end(), row.fields.begin(), row.fields.end());
        EXPECT_EQ(names, expected);
        // The vector header must appear exactly when the row has encrypted fields, so a request
        // without secrets must not carry one.
        EXPECT_EQ(sent.raw.HasHeader("X-VECTOR"), !row.encryptedFields.empty());
        for (const char* field : row.encryptedFields) {
            // What the client sent opens with the session key and the IV it named.
            std::string iv, cipher;
            // These two checks stop the test on failure, since the copy into the 16-byte array
            // below relies on a decoded vector of exactly that size.
            ASSERT_TRUE(MorvaSampleServer::Base64Decode(sent.raw.Header("X-VECTOR"), iv));
            ASSERT_EQ(iv.size(), 16u);
            auto* ivBytes = managed::Array<uint8_t>::New(16);
            std::copy(iv.begin(), iv.end(), ivBytes->Get());
            System::String* plain = DataLinkModel::Decrypt(ivBytes, S(sent.Field(field).c_str()));
            EXPECT_FALSE(U(plain).empty()) << field;
            // Looks for the opened secret inside the field as sent. The check for empty text has
            // to come along with it, because searching for an empty string finds it at position 0.
            EXPECT_EQ(sent.Field(field).find(U(plain)), std::string::npos) << field;
        }
    }
}

TEST_F(DataLinkingTest, TwoLinksOfOneIdCarryDifferentVectorsAndCiphertexts) {
    Server().Answer("data_linking/link_with_game_center", gameapitest::SignedBody(R"({"updated":true})"));
    int done = 0;
    auto* onSuccess = managed::NewDelegate<DataLinkingApi::LinkCallback>([&done](DataLinkingResponse*) { ++done; });
    // Both requests leave before the first pump, each from its own API object, so neither can lean
    // on the other's reply.
    for (int i = 0; i < 2; ++i) managed::New<DataLinkingApi>()->LinkWithGameCenter(S("G:1"), onSuccess, nullptr);
    Pump([&] { return done == 2; });
    const auto requests = Server().Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The id and the session key are the same in both requests, so only a new vector per request
    // can make the ciphertexts differ.
    EXPECT_NE(requests[0].raw.Header("X-VECTOR"), requests[1].raw.Header("X-VECTOR"));
    EXPECT_NE(requests[0].Field("apple_game_center_id"), requests[1].Field("apple_game_center_id"));
}

TEST_F(DataLinkingTest, TheClassHandlesItsOwnAccountErrorsAndLeavesTheLinkConflictsToTheCaller) {
    // The transfer flag picks the request and popup tells who deals with the code: 5501, 5504 and
    // 5507 end in the class's own popup, 5505 and 5506 reach the caller's callback.
    struct Case {
        int code;
        bool transfer;
        bool popup;
    } cases[] = {
        {5501, true, true}, {5504, false, true}, {5507, false, true}, {5505, false, false}, {5506, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A popup left from the previous code would satisfy the wait below before this reply had
        // come.
        ClearPopups();
        const char* path = c.transfer ? "data_linking/transfer_with_facebook" : "data_linking/link_with_facebook";
        Server().Fail(path, c.code, "error_link");
        std::vector<int> codes;
        auto* onError = managed::NewDelegate<DataLinkingApi::ErrorCallback>(
            [&codes](HTTPResponseWrapper* r) { codes.push_back(r->get_ErrorCode()); });
        auto* api = managed::New<DataLinkingApi>();
        if (c.transfer) {
            api->TransferWithFacebook(S("fb"), S("token"), nullptr, onError, nullptr);
            // Read before any pumping, so the mark must be set by the call itself and not by the
            // reply.
            EXPECT_TRUE(api->transfer);  // marked even without a player given up
        } else {
            api->LinkWithFacebook(S("fb"), S("token"), nullptr, onError);
        }
        // Either outcome ends the wait; the two checks after it then require the one and rule out
        // the other.
        Pump([&] { return !codes.empty() || Popup().shown; });
        EXPECT_EQ(Popup().shown, c.popup);
        EXPECT_EQ(codes.empty(), c.popup);
        if (!c.popup) continue;
        const PopupView popup = Popup();
        EXPECT_EQ(popup.title, "");
        EXPECT_EQ(popup.message, "Link error");
        EXPECT_EQ(popup.middle, "OK");
        // Emptied before the press, so that what is logged from here on comes from closing the
        // popup.
        TakeEngineLog();
        PressLeftOrMiddle();
        // Gives the popup time to close and a level request time to appear before both are
        // checked.
        Settle(90);
        EXPECT_FALSE(Popup().shown);
        EXPECT_EQ(LevelRequested("Intro"), c.transfer);  // a failed transfer leaves for the intro
    }
}

}  // namespace
}  // namespace apitest
