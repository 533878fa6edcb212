// Writes the fuzz targets' seed corpora with our own writers: serialized files of a small scene
// (and of the hostile shapes the repairs handle), bundle streams holding them (LZMA and stored),
// a preferences store, response headers, patterns, values of every parsed kind, XML, shader texts and
// 2D physics records; make-shader-fuzz-seeds and make-terrain-fuzz-seeds, run from here, add the
// stored shader and terrain assets.
//
//   make-fuzz-seeds OUT_DIR     (makes OUT_DIR/<target>/seed-N for every target)
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/BundleStreamWriter.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"
#include "Runtime/Navigation/Pathing/NavMeshStore.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "fuzz/FuzzCipher.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MeshFuzzSeeds.h"
#include "fuzz/NavFuzzTiles.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/MovieAsset.h"
#include "platform/ios/PlistValue.h"
#include "platform/ios/Store.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/BinaryFormat.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/crypto/Hash.h"
#include "platform/managed/crypto/Symmetric.h"
#include "platform/managed/json/Json.h"
#include "platform/managed/xml/Xml.h"
#include "platform/rooms/RoomWire.h"
#include "plugins/ios/QMPBilling.h"
#include "testsupport/AnimationConstantBuilder.h"
#include "testsupport/ShaderTextSamples.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace {

std::string s_SeedRoot;

void WriteSeed(const std::string& target, int index, const std::string& bytes) {
    const std::string folder = s_SeedRoot + "/" + target;
    ::mkdir(folder.c_str(), 0755);
    std::ofstream out(folder + "/seed-" + std::to_string(index), std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}
void WriteSeed(const std::string& target, int index, const std::vector<uint8_t>& bytes) {
    WriteSeed(target, index, std::string(bytes.begin(), bytes.end()));
}

// A stored font as its binary form holds it: the name, then the font's layout written by its own
// transfer. Static: three glyph records, kerning pairs and names; dynamic: the font file's bytes.
std::vector<uint8_t> StoredFontSeed(bool dynamic, const std::vector<char>& fontFile) {
    FontLayout layout;
    layout.m_FontSize = 16;
    layout.m_LineSpacing = 19;
    layout.m_FontNames = {"Seed Sans", "Seed Sans Bold"};
    if (dynamic) {
        layout.m_ConvertCase = FontLayout::kDynamicFont;
        layout.m_FontData = fontFile;
    } else {
        layout.m_ConvertCase = 2;
        layout.m_AsciiStartOffset = 32;
        for (uint32_t i = 0; i < 3; ++i) {
            CharacterInfo record;
            record.index = 33 + i;
            record.uv = {0.1f * float(i), 0.5f, 0.1f, -0.1f};
            record.vert = {0, 0, 8, -12};
            record.width = 9;
            record.flipped = i == 2;
            layout.m_CharacterRects.push_back(record);
        }
        layout.m_KerningValues[{'A', 'V'}] = -1;
        layout.m_KerningValues[{'T', 'o'}] = -2;
    }
    std::vector<uint8_t> out;
    MemoryCacheWriter cache(out);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    std::string name = "Seed Font";
    transfer.Transfer(name, "m_Name");
    layout.Transfer(transfer);
    writer.CompleteWriting();
    return out;
}

// A root with two children (one nested), written in the given format.
std::vector<uint8_t> SceneFile(uint32_t formatVersion, bool mismatchedEntry) {
    Morva::GameObject* root = Morva::CreateGameObjectWithTransform("Root");
    Morva::GameObject* child = Morva::CreateGameObjectWithTransform("Child");
    Morva::GameObject* leaf = Morva::CreateGameObjectWithTransform("Leaf");
    child->GetTransform()->SetParent(root->GetTransform(), false);
    leaf->GetTransform()->SetParent(child->GetTransform(), false);
    child->GetTransform()->SetLocalPosition(Vector3f(1, 2, 3));
    SerializedFileWriter writer;
    for (Morva::GameObject* gameObject : {root, child, leaf}) {
        writer.AddObject(*gameObject);
        writer.AddObject(*gameObject->GetTransform());
    }
    // The leaf's transform entry recorded as a plain component: the repair's class check.
    if (mismatchedEntry) leaf->GetComponentContainerInternal()[0].first = 2;
    SerializedFileWriteOptions options;
    options.formatVersion = formatVersion;
    std::vector<uint8_t> bytes;
    writer.Write(bytes, options);
    if (mismatchedEntry) leaf->GetComponentContainerInternal()[0].first = Morva::Transform::kClassID;
    DestroyObjectImmediate(root);
    return bytes;
}

// Stored shaders, name tables and materials come from make-shader-fuzz-seeds beside this program, stored
// terrain assets from make-terrain-fuzz-seeds, and stored components, settings and clips from
// make-component-fuzz-seeds (they link the graphics library, which this one cannot link whole beside its
// partial class-library copies).
int RunSeedProgram(const char* self, const char* name) {
    std::string program = self;
    const size_t slash = program.rfind('/');
    program = (slash == std::string::npos ? std::string() : program.substr(0, slash + 1)) + name;
    char* const arguments[] = {program.data(), s_SeedRoot.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", program.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-fuzz-seeds OUT_DIR\n");
        return 2;
    }
    s_SeedRoot = argv[1];
    ::mkdir(s_SeedRoot.c_str(), 0755);
    fuzzsupport::StartEngineOnce();

    const std::vector<uint8_t> scene9 = SceneFile(9, false);
    WriteSeed("fuzz_serialized_file", 0, scene9);
    WriteSeed("fuzz_serialized_file", 1, SceneFile(8, false));
    WriteSeed("fuzz_serialized_file", 2, SceneFile(9, true));

    int bundleSeed = 0;
    for (bool compressed : {true, false}) {
        BundleStreamOptions options;
        options.compressed = compressed;
        options.dictionarySize = 1u << 16;
        std::vector<uint8_t> stream;
        std::string error;
        if (WriteBundleStream({{"CAB-scene", scene9}, {"CAB-more", SceneFile(9, true)}}, options, &stream, &error))
            WriteSeed("fuzz_bundle_stream", bundleSeed++, stream);
        else
            std::fprintf(stderr, "bundle seed not written: %s\n", error.c_str());
    }

    {
        const std::string path = s_SeedRoot + "/prefs.tmp";
        std::remove(path.c_str());
        ios::UserDefaults store;
        store.Open(path);
        store.SetInteger("highscore", 1234);
        store.SetBool("sound", true);
        store.SetFloat("volume", 0.75f);
        store.SetString("name", "Player One");
        store.SetString("empty", "");
        store.Synchronize();
        std::ifstream in(path, std::ios::binary);
        WriteSeed("fuzz_player_prefs", 0, std::string(std::istreambuf_iterator<char>(in), {}));
        std::remove(path.c_str());
    }

    {
        ios::PlistValue info = ios::PlistValue::MakeDictionary();
        info.Set("CFBundleIdentifier", ios::PlistValue::String("com.morva.sample"));
        info.Set("UIStatusBarHidden", ios::PlistValue::Boolean(true));
        info.Set("Count", ios::PlistValue::Integer(-3));
        info.Set("Scale", ios::PlistValue::Real(1.5));
        info.Set("Blob", ios::PlistValue::Data({0, 1, 2, 255}));
        ios::PlistValue orientations = ios::PlistValue::MakeArray();
        orientations.Append(ios::PlistValue::String("UIInterfaceOrientationPortrait"));
        orientations.Append(ios::PlistValue::String("A & <B>"));
        info.Set("UISupportedInterfaceOrientations", orientations);
        WriteSeed("fuzz_info_plist", 0, ios::WritePlistXML(info));
    }

    {
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", "https://127.0.0.1:8443/");
        deployment.SetInteger("chatPort", 6667);
        deployment.SetString("caFile", "certs/ca.pem");
        deployment.SetBool("debug", false);
        deployment.SetString("note", "quote \" and \u00e9");
        WriteSeed("fuzz_deployment_settings", 0, ios::WriteDeploymentSettings(deployment));
    }

    {
        // The store stand-in's files and the store plug-in's messages, by their own writers.
        const std::string folder = s_SeedRoot + "/store.tmp";
        ::mkdir(folder.c_str(), 0700);
        ios::SetStoreStatePath(folder + "/StoreQueue.json");
        ios::StoreQueueState state;
        state.lastTransactionNumber = 1700000000000000;
        ios::StoredTransaction purchased;
        purchased.transaction.productIdentifier = "gold.120";
        purchased.transaction.state = ios::TransactionState::Purchased;
        purchased.transaction.transactionIdentifier = "1700000000000001";
        purchased.transaction.transactionDate = 1700000000.5;
        ios::StoredTransaction cancelled;
        cancelled.transaction.productIdentifier = "gold.980";
        cancelled.transaction.state = ios::TransactionState::Failed;
        cancelled.transaction.error = ios::MakeStoreError(ios::StoreErrorCode::PaymentCancelled);
        ios::StoredTransaction waiting;
        waiting.transaction.productIdentifier = "gold.120";
        waiting.transaction.applicationUsername = "player";
        waiting.outcome = ios::PaymentOutcome::Defer();
        state.transactions = {purchased, cancelled, waiting};
        WriteSeed("fuzz_ios_store_queue_file", 0, std::string(1, '\0') + ios::WriteStoreQueue(state));
        const std::vector<ios::StoreProduct> products = {{"gold.120", "120 gold", "A pile", "120", "ja_JP"},
                                                         {"gold.099", "Gold", "\u00e9", "0.99", "en_US"}};
        WriteSeed("fuzz_ios_store_queue_file", 1, std::string("\x01") + ios::WriteStoreCatalogue(products));

        using morva::plugins::WritePrettyJson;
        ios::PlistValue answer = ios::PlistValue::MakeDictionary();
        ios::PlistValue list = ios::PlistValue::MakeArray();
        for (const ios::StoreProduct& product : products) list.Append(morva::plugins::ProductDictionary(product));
        ios::PlistValue invalid = ios::PlistValue::MakeArray();
        invalid.Append(ios::PlistValue::String("gold.unknown"));
        answer.Set("products", list);
        answer.Set("invalidProductIdentifiers", invalid);
        std::string text;
        if (WritePrettyJson(answer, text)) WriteSeed("fuzz_pinwale_storekit_messages", 0, std::string(1, '\0') + text);
        if (WritePrettyJson(morva::plugins::ErrorDictionary(ios::MakeStoreError(ios::StoreErrorCode::Unknown)), text))
            WriteSeed("fuzz_pinwale_storekit_messages", 1, "\x01" + text);
        morva::plugins::QMBillingService& service = morva::plugins::QMBillingService::sharedInstance();
        int index = 2;
        for (const ios::StoredTransaction& stored : state.transactions) {
            if (WritePrettyJson(service.dictionaryByTransaction(stored.transaction), text)) {
                WriteSeed("fuzz_pinwale_storekit_messages", index++, "\x02" + text);
                WriteSeed("fuzz_pinwale_storekit_messages", index++, "\x1a" + text);  // a purchase current
            }
        }
        morva::plugins::ResetBillingPluginForTests();
        std::remove((folder + "/StoreQueue.json").c_str());
        ::rmdir(folder.c_str());
    }
    WriteSeed("fuzz_plugins_query_string", 0, "a=1&b&=3&c=&k[]=1&k[]=2&n%20m=v%26w&%E3%81%82=%e2%9c%93");
    // Navigations: a page message from the loaded page, one from a frame under a foreign page, a link
    // out, a look-alike of the allowed site, a script's redirect.
    WriteSeed("fuzz_plugins_webview_navigation", 0, "\x15morva://com/hello%20world%E3%81%82");
    WriteSeed("fuzz_plugins_webview_navigation", 1, "\x1dmorva://com/steal\nhttps://evil.example.net/");
    WriteSeed("fuzz_plugins_webview_navigation", 2, std::string(1, '\x10') + "https://shop.example.org/item?id=1");
    WriteSeed("fuzz_plugins_webview_navigation", 3, "\x10https://news.example.com.evil.net/");
    WriteSeed("fuzz_plugins_webview_navigation", 4, "\x15https://news.example.com@evil.net/x");
    // Launch URLs: an invitation with a code and more path, an encoded code, a path too short.
    WriteSeed("fuzz_plugins_invitation_url", 0, "vantor://friends-invitation/code/ABC/7/twitter?x=1#y");
    WriteSeed("fuzz_plugins_invitation_url", 1, "vantor://friends-invitation/code/A%20B%E3%81%82");
    WriteSeed("fuzz_plugins_invitation_url", 2, "vantor://friends-invitation/code");

    WriteSeed("fuzz_www_headers", 0,
              "HTTP/1.1 301 Moved\r\nLocation: /x\r\n\r\nHTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
              "Set-Cookie: a=1\r\nset-cookie: b=2\r\nX-Folded: one\r\n two\r\nContent-Length: 5\r\n\r\n");

    // Response heads and bodies as the framework's transports read them: a head with a redirect, a
    // repeated and a folded field; a selector byte before it for the response fuzzer; bodies as
    // sent, gzip- and zlib-encoded, under their selector bytes.
    const std::string head =
        "HTTP/1.1 302 Found\r\nLocation: /y\r\n\r\nHTTP/1.1 404 Not Found\r\nX-Error-Code: 7\r\n"
        "X-SIGNATURE: a\r\nX-SIGNATURE: b\r\nX-Folded: one\r\n two\r\nContent-Length: 0\r\n\r\n";
    WriteSeed("fuzz_pinwale_response_headers", 0, head);
    WriteSeed("fuzz_pinwale_http_response", 0, std::string("\x03") + head + "404: not found");
    {
        const std::string body = "{\"user\":{\"id\":42,\"name\":\"quell\"},\"items\":[1,2,3,4,5,6,7,8]}";
        auto encode = [&body](int windowBits) {
            z_stream z{};
            deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
            std::string out(deflateBound(&z, uLong(body.size())), '\0');
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
            z.avail_in = uInt(body.size());
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, Z_FINISH);
            out.resize(z.total_out);
            deflateEnd(&z);
            return out;
        };
        WriteSeed("fuzz_pinwale_response_body", 0, std::string("\x08") + body);
        WriteSeed("fuzz_pinwale_response_body", 1, std::string("\x01") + encode(31));
        WriteSeed("fuzz_pinwale_response_body", 2, std::string("\x0a") + encode(15));
    }

    // Requests to the sample server as the client forms them: the login's placeholder body, a sign-up,
    // a request carrying JSON in a field; and a chat session (pieces cut at \x01, each led by the byte
    // that picks its connection) that registers, enters a room, talks and pings.
    {
        // Answers of the account scheme made with the fuzz target's fixed secrets, so that seeds reach the
        // successful reads: Base64 of the masked keys, signatures over the fixed request id.
        const std::string common = "fuzz common key of 32 bytes.....";
        const std::string session = "fuzz session key of 32 bytes....";
        const std::string createRandom = "0123456789abcdefghijklmnopqrstuv";
        const std::string loginRandom = "zyxwvutsrqponmlkjihgfedcba987654";
        const std::string requestId = "00112233445566778899aabbccddeeff";
        auto xorWith = [](std::string data, const std::string& key) {
            for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(data[i] ^ key[i % key.size()]);
            return data;
        };
        auto base64 = [](const std::string& bytes) {
            return managed::corlib::Base64::ToBase64Ascii(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        };
        auto signature = [&](const std::string& key, const std::string& text) {
            managed::crypto::Bytes mac;
            managed::crypto::Hmac::Compute(managed::crypto::HashAlgorithm::SHA1, managed::crypto::AsBytes(key),
                                           managed::crypto::AsBytes(text), mac);
            return base64(managed::crypto::ToHexLower(mac));
        };
        const std::string loginBody = "{\"player\":{\"id\":1}}";
        WriteSeed("fuzz_pinwale_account_responses", 0,
                  std::string(1, '\0') + "X-USER-ID: 1\nX-DEVICE-ID: 0f8fad5b-d9cb-469f-a165-70867728950e\n" +
                      "X-AUTHORIZATION-KEY: " + base64(xorWith(common, createRandom)) + "\n\n{\"user_id\":1}");
        WriteSeed("fuzz_pinwale_account_responses", 1,
                  std::string("\x01") + "X-SESSION-KEY: " + base64(xorWith(xorWith(session, common), loginRandom)) +
                      "\nX-SIGNATURE: " + signature(session, requestId + "-" + loginBody) + "\n\n" + loginBody);
        WriteSeed("fuzz_pinwale_account_responses", 2,
                  std::string("\x02") + "X-SIGNATURE: " + signature(session, requestId + "-{}") + "\n\n{}");
        WriteSeed("fuzz_pinwale_account_responses", 3,
                  std::string("\x03") + "X-ERROR-CODE: 4102\nX-AUTH-COUNT: 7\n\n{\"message\":\"\"}");
        WriteSeed("fuzz_pinwale_account_responses", 4, std::string("\x07") + "Error: ConnectFailure\nX-USER-ID: 1\n\n");

        ios::KeyStoreItems items;
        items[{"com.example.game", "-1877970673"}] = base64(common);
        items[{"com.example.game", "96354"}] = std::string("\0\x01 \n", 4);
        WriteSeed("fuzz_ios_key_store_file", 0, ios::WriteKeyStoreText(items));
        WriteSeed("fuzz_ios_key_store_file", 1, ios::WriteKeyStoreText(items) + "7376 6a 6\n");
    }
    WriteSeed("fuzz_sample_server_request", 0, "dummy=dummy");
    WriteSeed("fuzz_sample_server_request", 1, "platform=APPLE&name=name");
    WriteSeed("fuzz_sample_server_request", 2,
              "XXX=XXX&json=%7B%22teams%22%3A%5B%7B%22id%22%3A1%2C%22members%22%3A%5B3%2C4%5D%7D%5D%7D");
    {
        // A store receipt as the store plug-in sends it: Base64 of the application receipt's JSON.
        const std::string receipt = R"({"bundleId":"b","purchase":{"productId":"p","transactionId":"t-1"},)"
                                    R"("inApp":[{"productId":"p","transactionId":"t-2"},{"productId":"q"}]})";
        WriteSeed(
            "fuzz_sample_server_request", 3,
            managed::corlib::Base64::ToBase64Ascii(reinterpret_cast<const uint8_t*>(receipt.data()), receipt.size()));
    }
    WriteSeed("fuzz_sample_chat", 0,
              std::string("\x00PASS pass\nNICK _MFRGG_1\nUSER 1 0 * :_MFRGG_1\n\x01") +
                  "\x00PRIVMSG morva_auth auth:#room1:room\nPRIVMSG morva_log logplease:#room1\nJOIN #room1\n\x01" +
                  "\x01PASS pass\nNICK _MJRGE_2\nUSER 2 0 * :_MJRGE_2\nPRIVMSG morva_auth auth:#room1:room\n"
                  "JOIN #room1\n\x01" +
                  "\x00PRIVMSG #room1 :hello :) there\nPRIVMSG morva_auth activity:#room1:12\nPING :x\n\x01" +
                  "\x41PONG :morva.chat\nPART #room1 :bye\nQUIT :done\n");

    // The chat client's side: a whole room entry as the server sends it (a byte-order mark, CR LF and
    // LF lines, history of every kind, the own JOIN, live lines), and other players' chat lines.
    const std::string ircEntry =
        "\xEF\xBB\xBF:chat NOTICE * :hello\r\n:chat 001 _MFRGG_1234 :Welcome\r\n"
        ":auth_bot!bot@chat INVITE _MFRGG_1234 #room001\n"
        ":log_bot!bot@chat PRIVMSG _MFRGG_1234 :p[_MJXWE_77] hi :) there\n"
        ":log_bot!bot@chat PRIVMSG _MFRGG_1234 :aan activity\n:log_bot!bot@chat PRIVMSG _MFRGG_1234 :notice\n"
        ":log_bot!bot@chat PRIVMSG _MFRGG_1234 :__LOG_EOF__\n:_MFRGG_1234!~abc@host JOIN #room001\n"
        ":_MJXWE_77!~bob@host PRIVMSG #room001 :[FF0000]red[-] :)\n:news_bot!bot@chat NOTICE #room001 :news\n"
        ":auth_bot!bot@chat NOTICE #room001 :bob activity 5\nPING :chat\r:x!u@h PART #room001\n";
    WriteSeed("fuzz_irc_line", 0, std::string("\x06") + ircEntry);
    WriteSeed("fuzz_irc_line", 1, std::string(1, '\0') + ircEntry);
    WriteSeed("fuzz_irc_line", 2,
              std::string("\x1E:chat 001 me :hi\n:auth_bot!bot@chat PRIVMSG _MFRGG_1234 :invalid channelpass\n"));
    // Room frames of our writer: what a server sends a client (a room with two players, a call and a
    // stream pass) and what a client sends a server (connect, join, properties, calls to each target).
    {
        using namespace RoomKit;
        auto frames = [](std::initializer_list<Message> list) {
            std::string out;
            for (const auto& m : list) out += EncodeFrame(m);
            return out;
        };
        const Value props = Value::MakeTable(
            {{"playerId", Value::Int(1)}, {"mCharacterId", Value::Int(10001)}, {"readyToStart", Value::Bool(false)}});
        WriteSeed(
            "fuzz_room_frames", 0,
            std::string(1, '\0') +
                frames(
                    {{MessageKind::Connected, {}},
                     {MessageKind::JoinedLobby, {}},
                     {MessageKind::JoinedRoom,
                      {Value::Int(2), Value::Int(1),
                       Value::Array({Value::Array({Value::Int(1), Value::String("host"), props}),
                                     Value::Array({Value::Int(2), Value::String("me"), props})})}},
                     {MessageKind::PropertiesChanged, {Value::Int(1), props}},
                     {MessageKind::RpcFrom,
                      {Value::Int(1), Value::Int(1), Value::String("SpawnBoss"),
                       Value::Array({Value::Int(1001), Value::Int(1001), Value::Int(1001), Value::Vector3(0, 0, 5)})}},
                     {MessageKind::SerializeFrom,
                      {Value::Int(1), Value::Int(1001),
                       Value::Array(
                           {Value::Quaternion(0, 0, 0, 1), Value::Array({Value::Custom(67, std::string(29, '\0'))})})}},
                     {MessageKind::PlayerLeft, {Value::Int(1), Value::Int(2)}}}));
        WriteSeed(
            "fuzz_room_frames", 1,
            std::string(1, '\1') +
                frames({{MessageKind::Connect, {Value::String("v0.0"), Value::String("peer")}},
                        {MessageKind::JoinOrCreateRoom, {Value::String("test"), Value::Bool(true), Value::Int(4)}},
                        {MessageKind::SetProperties, {props}},
                        {MessageKind::Rpc,
                         {Value::Int(1), Value::String("ChangeStateToPlay"), Value::Int(5), Value::Array({})}},
                        {MessageKind::Rpc,
                         {Value::Int(1), Value::String("NotifyDamage"), Value::Int(2), Value::Array({Value::Int(10)})}},
                        {MessageKind::Serialize, {Value::Int(2001), Value::Array({Value::Bool(true)})}}}));
    }
    // The mission readers' two answer objects, nick names, invitation arguments and NG-word inputs.
    WriteSeed("fuzz_mission_json", 0, std::string(1, '\0') + R"({"free":[1,2,404],"period":[101]})");
    WriteSeed("fuzz_mission_json", 1,
              std::string("\x01") + R"({"mission_free":[{"type":"total_destroy_enemy","parameter":8},"x"],)"
                                    R"("mission_period":[{"m_mission_period_id":101,"parameter":2147483646}]})");
    // The wallet's balance and a page of its records.
    WriteSeed(
        "fuzz_wallet_history", 0,
        std::string(1, '\0') + R"({"charged_gold":1234567,"common_gold":3,"gold":1234570,"request_time":1766000000})");
    WriteSeed("fuzz_wallet_history", 1,
              std::string("\x01") +
                  R"({"history":[{"payment_type":"gold","charged_gold":100,"common_gold":10,"yen":"120",)"
                  R"("charge_name_dict_key":"k","charge_name_dict_param":{"n":1}},{}],"page":1,"page_count":2})");
    WriteSeed("fuzz_base32", 0, "MZXW6YTBOI");
    WriteSeed("fuzz_base32", 1, "mzxw6===");
    WriteSeed("fuzz_invitation_args", 0, "AB12/camp%2001/twitter");
    WriteSeed("fuzz_invitation_args", 1, "AB%2F12/camp");
    WriteSeed("fuzz_ng_word", 0,
              std::string(1, '\0') + "\xE3\x81\xB0 \xE3\x81\x8B SPAM \xEF\xBE\x8A\xEF\xBE\x9E\xEF\xBD\xB6");
    WriteSeed("fuzz_ng_word", 1, "\x01\xE3\x81\x8B\xE3\x81\xAA");
    const std::string nul(1, '\0');
    WriteSeed("fuzz_chat_message", 0, "\x02[url=9]x[/url]" + nul + "1234" + nul + "[FF0000]red[-]");
    WriteSeed("fuzz_chat_message", 1, "\x0A[[b]b]" + nul + "12]x[/url][url=6" + nul + "hi");
    WriteSeed("fuzz_chat_message", 2,
              "\x06"
              "b" +
                  nul + "7" + nul + "a very long line of chat text here");
    WriteSeed("fuzz_chat_message", 3, "\x01" + nul + nul + "[FFAE10]news[-]");
    WriteSeed("fuzz_present_description", 0,
              R"({"presents":{"other":[{"id":1,"player_id":1,"description":"present_from",)"
              R"("description_params":{"{sender}":{"key":"nest","params":{"{inner}":{"key":"leaf"}}},"count":3,)"
              R"("{odd}":[1,{"key":2}],"{bare}":"text"},"content_type":"coin","content_id":0,"amount":1,)"
              R"("created":"2015-06-30 10:00:00","expiration":"2015-07-30 10:00:00"}]}})");
    WriteSeed(
        "fuzz_team_edit", 0,
        std::string(R"({"max_team":3,"teams":[{"id":1,"is_main":0,"characters":[{"id":7,"chara_identity_id":"a"}]},)"
                    R"({"id":2,"is_main":1,"characters":[]}]})") +
            nul + R"({"max_character":60,"characters":[{"id":7,"chara_identity_id":"a"},)" +
            R"({"id":8,"chara_identity_id":"b"},{"id":9,"chara_identity_id":"a"}]})" + nul +
            std::string("\x00\x01\x00\x02\x03\x00\x00\x81\x01\x10\x02\x00\x04\x00\x03\x01\x02\x00", 18));
    WriteSeed("fuzz_league_views", 0,
              std::string(R"({"free_battle_count":3,"league_id":2,"league_rate":150,"rank":-4,"score":2147483647,)"
                          R"("winning_count":5,"is_already_show_rank_change":0,"league_rank_change":"up"})") +
                  nul +
                  R"({"ranking_league_id":2,"ranking":[{"player_id":1,"name":"npc_x","is_npc":1,"rank":0,)"
                  R"("point":-5,"m_character_ids":[101,102,101,102,999]},{"player_id":2,"name":"b","rank":1}]})" +
                  nul + R"({"battle_result":2,"advice_comment":7,"new_rank":-1})");
    WriteSeed("fuzz_league_views", 1,
              std::string(R"({"league_id":99,"league_rate":-30,"winning_count":-1})") + nul + R"({"ranking":{}})" +
                  nul + "{");
    WriteSeed(
        "fuzz_friend_rows", 0,
        R"({"friend":[{"id":1,"player_id":11,"name":"[FF0000]Red[-]","comment":"\ud83d\ude00\ud83d\ude00)"
        R"(\ud83d\ude00\ud83d\ude00\ud83d\ude00\ud83d\ude00\ud83d\ude00\ud83d\ude00\ud83d\ude00\ud83d\ude00 [url=1]x[/url]",)"
        R"("leader_id":1,"level":2147483647,"last_login":-90000,"allow_limit":2147483647,"status":"Friend"}],)"
        R"("sns_friends":{"facebook":[{"id":2,"player_id":12,"name":"b","comment":"","leader_id":"x","level":-1,)"
        R"("last_login":0,"allow_limit":-86400,"status":"??"}]},"send_demand":[],"receive_demand":[{"id":3,)"
        R"("player_id":12,"name":"c","comment":"abcdefghijklmnopqrstu","leader_id":2,"level":-1,)"
        R"("last_login":59,"allow_limit":86399,"status":"receive","is_new":true}],"search_result":[]})");

    const char* patterns[][2] = {{"\\[(\\w+)\\]([^\\[\\]]+)\\[-\\]", "[b]bold[-] text"},
                                 {"(?<year>\\d{4})-(\\d\\d)", "on 2024-05 and 1999-12"},
                                 {"^\\s*(a|b)+?$", "abab"},
                                 {"(?=x)x\\1?|(?!y)\\B\\w*", "xyz yx"},
                                 {"[^a-z\\d\\s]{2,}", "AB cd ##"}};
    int regexSeed = 0;
    for (const auto& [pattern, input] : patterns) {
        std::string seed(1, char(regexSeed & 0x17));
        seed += pattern;
        seed.push_back('\0');
        seed += input;
        WriteSeed("fuzz_regex", regexSeed++, seed);
    }

    const char* values[] = {"-12,345",
                            "1.5e-3",
                            "true",
                            "2024-02-29T12:34:56.789Z",
                            "1.02:03:04.5",
                            "2024-01-01 10:00:00 +02:00",
                            "https://user@host:8080/a/../b?q=1#f",
                            "SGVsbG8gd29ybGQ=",
                            "{0f8fad5b-d9cb-469f-a165-70867728950e}",
                            "yyyy-MM-dd|2024-12-31"};
    for (int i = 0; i < 10; ++i) WriteSeed("fuzz_corlib_text", i, std::string(1, char(i)) + values[i]);
    {
        // TOC folders as the resource cache index writes them: "abc" at version 1, "bg/01" at version 3
        // (its Base64 name holds "=" and its file name "_" in place of "/"), and a file with a bad hash.
        auto record = [](const std::string& name, int32_t version, bool goodHash) {
            const uint32_t v = static_cast<uint32_t>(version);
            const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
            managed::crypto::Bytes digest;
            managed::crypto::ComputeHash(managed::crypto::HashAlgorithm::MD5, managed::crypto::ByteView(bytes, 4),
                                         digest);
            std::string hash = managed::crypto::ToHexLower(digest);
            if (!goodHash) hash[0] = hash[0] == '0' ? '1' : '0';
            const std::string content = hash + "," + std::to_string(version);
            return std::string(1, char(name.size())) + name + std::string(1, char(content.size())) + content;
        };
        WriteSeed("fuzz_resource_toc", 0, record("YWJj", 1, true));
        WriteSeed("fuzz_resource_toc", 1, record("YmcvMDE=", 3, true) + record("YWJj", 258, false));
    }
    {
        // Downloaded assets as the asset build enciphers them (Rijndael 256/256 ECB, no padding, under the
        // target's test key): a bundle stream of our writer, and a PNG image of our encoder as an enciphered
        // image; each behind its selector byte and plain size.
        auto payload = [](uint8_t selector, std::vector<uint8_t> plain) {
            const uint32_t plainSize = uint32_t(plain.size());
            plain.resize((plain.size() + 31) / 32 * 32, 0);
            auto cipher = managed::crypto::SymmetricAlgorithm::Create(managed::crypto::CipherAlgorithm::Rijndael);
            cipher->SetBlockSize(256);
            cipher->SetKey(managed::crypto::AsBytes("fuzz-asset-key-0123456789abcdefg"));
            cipher->SetMode(managed::crypto::CipherMode::ECB);
            cipher->SetPadding(managed::crypto::PaddingMode::None);
            managed::crypto::Bytes out;
            cipher->CreateEncryptor()->TransformFinalBlock(managed::crypto::ByteView(plain.data(), plain.size()), out);
            std::vector<uint8_t> seed = {selector, uint8_t(plainSize), uint8_t(plainSize >> 8),
                                         uint8_t(plainSize >> 16), uint8_t(plainSize >> 24)};
            seed.insert(seed.end(), out.begin(), out.end());
            return seed;
        };
        BundleStreamOptions options;
        options.compressed = false;
        std::vector<uint8_t> stream;
        std::string error;
        if (WriteBundleStream({{"CAB-scene", scene9}}, options, &stream, &error))
            WriteSeed("fuzz_resource_decrypted_payload", 0, payload(0, stream));
        uint8_t rgba[4 * 3 * 4];
        for (size_t i = 0; i < sizeof(rgba); ++i) rgba[i] = uint8_t(i * 11);
        std::vector<uint8_t> png;
        if (EncodeImageToPNG(ImageReference(4, 3, 16, kTexFormatRGBA32, rgba), png))
            WriteSeed("fuzz_resource_decrypted_payload", 1, payload(1, png));
    }

    WriteSeed("fuzz_metal_program", 0,
              "metal_vs\nstruct xlatMtlShaderInput { float4 _glesVertex [[attribute(0)]]; };\n"
              "struct xlatMtlShaderOutput {\n  float4 gl_Position [[position]];\n};\n"
              "struct xlatMtlShaderUniform { float4x4 glstate_matrix_mvp; };\n"
              "vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
              "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
              "{\n  xlatMtlShaderOutput _mtl_o;\n  return _mtl_o;\n}\n");
    WriteSeed("fuzz_metal_program", 1,
              "metal_fs\nstruct xlatMtlShaderInput {\n  float4 gl_Position [[position]];\n};\n"
              "struct xlatMtlShaderOutput {\n  half4 _glesFragData_0 [[color(0)]];\n};\n"
              "struct xlatMtlShaderUniform { float4 _Color; };\n"
              "fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], "
              "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])\n"
              "{\n  xlatMtlShaderOutput _mtl_o;\n  return _mtl_o;\n}\n");
    WriteSeed("fuzz_metal_program", 2, "metal_vs\nvertex float4 xlatMtlMain() { return float4(0); }\n");

    {
        managed::xml::XmlWriter writer;
        writer.WriteStartElement("root");
        writer.WriteAttributeString("name", "a&b");
        writer.WriteElementString("string", "text <with> entities");
        writer.WriteStartElement("int");
        writer.WriteString("42");
        writer.WriteEndElement();
        writer.WriteEndElement();
        std::string xml;
        writer.ToString(xml);
        WriteSeed("fuzz_xml", 0, xml);
        WriteSeed("fuzz_xml", 1, "<?xml version=\"1.0\"?><!-- c --><a x='1'><b/>t<c>u</c></a>");
    }

    // Link-tab characters: a base with two links, a copy of its identity, a team member, a character linked elsewhere.
    WriteSeed("fuzz_character_links", 0,
              R"({"characters":[{"id":1,"rarity":4,"chara_identity_id":"a","link_slot_count":3,)"
              R"("character_link":{"id":1,"linked_character_info":[{"id":2},{"id":9}]}},)"
              R"({"id":2,"chara_identity_id":"b","linked_character_id":1,)"
              R"("unlocked_soul_skills":[{"type":"atk","value":5}]},{"id":3,"chara_identity_id":"a"},)"
              R"({"id":4,"chara_identity_id":"c","is_in_team":true},{"id":5,"chara_identity_id":"d",)"
              R"("linked_character_id":7,"unlocked_soul_skills":[{"type":"hp","value":-3}]}]})");
    // The limit break's rows as the sample master gives them, one base short of the maximum, and rows of 0.
    WriteSeed("fuzz_limit_break", 0, "400\n5\n1.5\n3:60,4:120,5:240\n0:1000,1:1500,2:2000\n0,150\n3,4*,5\n300\n");
    WriteSeed("fuzz_limit_break", 1, "100\n4\n1.0\n2:40\n3:400\n3,390\n2,2\n300\n");
    WriteSeed("fuzz_limit_break", 2, "0\n0\n\n\n\n0,0\n1*\n0\n");

    // The growth board: bytes read as counts and small numbers, a dozen rows over a few nodes and a few answers.
    {
        std::string board;
        for (int i = 0; i < 160; ++i) board.push_back(char((i * 37 + 11) % 251));
        WriteSeed("fuzz_growth_board", 0, board);
        WriteSeed("fuzz_growth_board", 1, std::string(64, '\x03'));
        WriteSeed("fuzz_growth_popups", 0, board);
        WriteSeed("fuzz_growth_popups", 1, std::string(96, '\x05'));
    }

    // JSON texts written by the JSON layer: an answer-shaped object with every kind of value, and the
    // answers of the records the answer fuzzer builds (selector byte first).
    {
        managed::Initialize();
        namespace json = managed::json;
        auto text = [](const char* s) { return System::String::New(s); };
        auto* skill = managed::New<json::JsonObject>();
        skill->set_Item(text("type"), text("hp"));
        skill->set_Item(text("value"), managed::Box(int64_t{12}));
        auto* skills = managed::New<json::JsonArray>();
        skills->Add(skill);
        skills->Add(nullptr);
        auto* player = managed::New<json::JsonObject>();
        player->set_Item(text("name"), text("Ren \"\xE3\x83\xAC\xE3\x83\xB3\" \xF0\x9F\x98\x80"));
        player->set_Item(text("level"), managed::Box(int64_t{12}));
        player->set_Item(text("ap_rest_second"), managed::Box(650.5));
        player->set_Item(text("rates"), managed::Box(2.0));
        player->set_Item(text("big"), managed::Box(1e21));
        player->set_Item(text("flag"), managed::Box(true));
        player->set_Item(text("date"), text("2024-06-01 12:30:00"));
        player->set_Item(text("ids"), text("[1,\"2\"]"));
        auto* answer = managed::New<json::JsonObject>();
        answer->set_Item(text("player"), player);
        answer->set_Item(text("unlocked_soul_skills"), skills);
        answer->set_Item(text("count"), text(" 12 "));
        answer->set_Item(text("none"), nullptr);
        WriteSeed("fuzz_json_value", 0, json::Write(answer));
        WriteSeed("fuzz_json_value", 1, json::Write(skills));
        WriteSeed("fuzz_api_answer", 0, std::string(1, '\0') + json::Write(skill));
        skill->set_Item(text("value"), text("7"));
        skill->set_Item(text("type"), nullptr);
        WriteSeed("fuzz_api_answer", 1, std::string(1, '\0') + json::Write(skill));
        // The player and profile records: builders 1 to 7 of the answer fuzzer.
        const std::string playerText =
            R"({"id":42,"name":"Mira","level":12,"ap":30,"ap_rest_second":600,"coin":1500,"user_type":1,)"
            R"("last_login_date":"2015-12-31T23:00:00+00:00","present_count":3,"opened_guerrilla_quest_event_ids":[7,"8"]})";
        WriteSeed("fuzz_api_answer", 2, std::string(1, '\1') + playerText);
        WriteSeed("fuzz_api_answer", 3, std::string(1, '\2') + playerText);
        WriteSeed("fuzz_api_answer", 4, std::string(1, '\3') + R"({"player":)" + playerText + "}");
        WriteSeed(
            "fuzz_api_answer", 5,
            std::string(1, '\4') +
                R"({"favorite_character_id":1,"character":{"character_book":{"count":5},"play_count_top":)"
                R"([{"m_character_id":3,"count":8}]},"main_quest":{"progress":{"hard":{},"normal":{}},)"
                R"("mission_complete_rate":{"hard":{"1":100,"2":40},"normal":{}}},"team_battle":{},"statistics":{}})");
        WriteSeed("fuzz_api_answer", 6, std::string(1, '\5') + R"({"message_speed":0.5,"is_heavy_atk_zoom":2})");
        WriteSeed("fuzz_api_answer", 7,
                  std::string(1, '\6') + R"({"show_popup":true,"message":"m","id":3,"require_agreement":false})");
        WriteSeed("fuzz_api_answer", 8,
                  std::string(1, '\7') + R"({"expired_at":"2015-07-01T12:00:00+09:00","using_now":true})");
        WriteSeed("fuzz_api_answer", 9,
                  std::string(1, '\10') +
                      R"({"gpgs_id":"g-1","facebook_id":"f-1","initialization_vector":"MDEyMzQ1Njc4OWFiY2RlZg==",)"
                      R"("apple_game_center_id":"AAAAAAAAAAAAAAAAAAAAAA=="})");
        WriteSeed("fuzz_api_answer", 10,
                  std::string(1, '\11') +
                      R"({"updated":true,"delete_current_user":"false","destination_users":{"jp":)" + playerText +
                      R"(,"gl":)" + playerText + "}}");
        // The quest state's records: builders 24 to 31 of the answer fuzzer (seed files 25 to 30).
        WriteSeed("fuzz_api_answer", 25,
                  std::string(1, '\30') +
                      R"({"main":{"mission_complete_rate":{"normal":{"1":20},"hard":{},"nightmare":{}},)"
                      R"("exp_up_item":{}},"event":{"limited":{"opened_quest_ids":[30]},"guerrilla":{},"weekly":{}}})");
        WriteSeed("fuzz_api_answer", 26,
                  std::string(1, '\32') +
                      R"({"limited":{"announce_event_ids":[5],"progresses":[{"quest_id":6,"stage_missions":{}}],)"
                      R"("schedule":[{"event_id":5}]},"guerrilla":{},"weekly":{"closed_event_ids":[1]}})");
        WriteSeed("fuzz_api_answer", 27,
                  std::string(1, '\33') + R"({"quest_id":1,"has_cleared_normal":true,"stage_missions":)"
                                          R"({"normal":[true,false]},"clear_time":{"normal":95}})");
        WriteSeed("fuzz_api_answer", 28,
                  std::string(1, '\34') + R"({"event_id":2,"quest_start_date":"2015-07-01T00:00:00+09:00"})");
        WriteSeed("fuzz_api_answer", 29, std::string(1, '\35') + R"({"3":50,"1":20})");
        WriteSeed("fuzz_api_answer", 30,
                  std::string(1, '\37') + R"({"fid":8,"lv":3,"name":"Ko","nfd":"2015-07-01T00:00:00+09:00"})");
        // The request base's answers: a signed success, a plain error with custom values, a maintenance code.
        WriteSeed("fuzz_api_response", 0,
                  std::string(1, '\2') + "\n" + R"({"request_time":1700000000,"clear_missions":[1]})");
        WriteSeed("fuzz_api_response", 1,
                  std::string(1, '\1') + "X-ERROR-CODE: 9002\nX-ERROR-DICTKEY: error_update\n\n" +
                      R"({"message":"m","custom_message":{"app_store_url":"https://apps.example/x"}})");
        WriteSeed("fuzz_api_response", 2,
                  std::string(1, '\0') + "X-ERROR-CODE: 9001\n\n" + R"({"custom_message":{"message":"later"}})");
        // Characters, teams, soul pieces, items and received contents: builders 10 to 22.
        const std::string character =
            R"({"id":1,"m_character_id":101,"level":10,"max_level":"60","linked_team_ids":[1],)"
            R"("unlocked_soul_skills":[{"type":"hp","value":5}],"character_link":{"id":2,"linked_character_info":)"
            R"([{"id":3,"m_character_id":102,"link_skills":[{"type":"atk","value":1}]}]},"linked_character_id":4})";
        const std::string team = R"({"id":1,"is_main":1,"characters":[)" + character +
                                 R"(,{"id":2,"m_character_id":102},{"id":3,"m_character_id":103}],)"
                                 R"("character_link":[{"id":1,"character_id":1,"linked_character_ids":[4]}]})";
        const std::string seeds[] = {
            character,
            R"({"mid":101,"lv":30,"hp":100,"atk":20})",
            R"({"max_character":100,"characters":[)" + character + R"(,{"id":2}]})",
            R"({"character_link":{"id":1,"linked_character_info":[{"id":1},{"id":2}]}})",
            team,
            R"({"max_team":3,"teams":[)" + team + R"(,{"id":2,"is_main":0}],"player":{"id":1}})",
            R"({"teams":[)" + team + R"(],"characters":[)" + character + "]}",
            R"({"player_soul_piece_chara":{"m_soul_piece_pattern_id":1,"player_soul_piece_node":[{"id":1,"node_id":1}]}})",
            R"({"update_character_id":1,"characters":[)" + character +
                R"(],"soul_piece_item":[{"m_item_id":101,"amount":2}],)"
                R"("player_soul_piece_chara":{"player_soul_piece_node":[{"id":1,"node_id":1,"level":1}]}})",
            R"({"characters":[)" + character + R"(],"soulpieces":[{"m_item_id":101,"type":"hp","size":"SMALL"}]})",
            R"({"m_item_id":101,"player_id":1,"amount":3})",
            R"({"content_type":"character","content_id":101,"amount":1})",
            R"({"content_type":"bp","content_amount":2})",
        };
        for (size_t i = 0; i < std::size(seeds); ++i) {
            WriteSeed("fuzz_api_answer", static_cast<int>(11 + i),
                      std::string(1, static_cast<char>(10 + i)) + seeds[i]);
        }
        // The start-up answer: builder 23.
        WriteSeed("fuzz_api_answer", 24,
                  std::string(1, '\27') + R"({"player":)" + playerText + R"(,"teams":[)" + team +
                      R"(],"characters":[)" + character +
                      R"(],"items":[{"m_item_id":101,"amount":2}],)"
                      R"("data_link":{"gpgs_id":"g"},"warning":{"show_popup":false},"message_speed":2,)"
                      R"("is_ex_cut_in_skip":true,"using_exp_up_item":{"expired_at":"2015-07-01T12:00:00+09:00"}})");
        // Presents, missions and login bonuses: builders 32 to 37.
        WriteSeed("fuzz_api_answer", 33,
                  std::string(1, '\40') +
                      R"({"presents":{"other":[{"id":1,"player_id":2,"description":"d","description_params":{"n":1},)"
                      R"("content_type":"coin","content_id":0,"amount":5,"created":"c","expiration":null}],"ap":[]}})");
        WriteSeed("fuzz_api_answer", 34,
                  std::string(1, '\41') + R"({"received_ids":[1,"2"],"over_flow":1,"player":)" + playerText +
                      R"(,"characters":[],"items":[{"m_item_id":1,"amount":2}],)"
                      R"("receive_contents":[{"content_type":"ap","amount":1,"content_id":0}]})");
        WriteSeed("fuzz_api_answer", 35, std::string(1, '\42') + R"({"received_id":3,"player":)" + playerText + "}");
        WriteSeed("fuzz_api_answer", 36,
                  std::string(1, '\43') +
                      R"({"mission_free":[{"m_mission_free_id":1,"is_receive":0,"id":2}],"mission_period_progress":)"
                      R"([{"m_mission_period_id":3,"id":4,"parameter":5,"updated":"u"}]})");
        WriteSeed("fuzz_api_answer", 37,
                  std::string(1, '\44') +
                      R"({"received_id":2,"over_flow":0,"contents":[{"content_type":"bp","content_amount":3}]})");
        WriteSeed(
            "fuzz_api_answer", 38,
            std::string(1, '\45') + R"({"normal_login_day":"2","beginner_login_day":1.0,"player":)" + playerText + "}");
        // Sales, serial codes and the sample record: builders 38 to 42.
        const std::string sale =
            R"({"player":)" + playerText + R"(,"characters":[{"id":1},{"id":2}],"items":[{"m_item_id":4}]})";
        for (int i = 0; i < 3; ++i)
            WriteSeed("fuzz_api_answer", 39 + i, std::string(1, static_cast<char>(38 + i)) + sale);
        WriteSeed("fuzz_api_answer", 42,
                  std::string(1, static_cast<char>(41)) +
                      R"({"player_present_count":2,"title_dictionary_id":"ui_ok","description_dictionary_id":""})");
        WriteSeed("fuzz_api_answer", 43,
                  std::string(1, static_cast<char>(42)) + R"({"id":1,"player_id":2,"title":"a","description":"b"})");
        // The shop's answers, a gacha draw and the wallet: builders 43 to 48.
        const std::string shopSeeds[] = {
            R"({"max_character":105,"player":)" + playerText + "}",
            R"({"player":)" + playerText + R"(,"expired_at":"2015-07-01T12:00:00+09:00","using_now":true})",
            R"({"process_response":{"developer_payload":"p"}})",
            R"({"new_content_ids":[101],"characters":[{"id":1,"m_character_id":101},{"id":2,"m_character_id":101}],)"
            R"("player":)" +
                playerText + R"(,"items":[{"m_item_id":101,"amount":2}],"activity_log_id":7})",
            R"({"player_id":1,"charged_coin":2,"coin":3,"gold":4,"request_time":1700000000})",
            R"({"history":[{"reason":"r","created":"c"}],"page":2,"page_count":3})",
        };
        for (size_t i = 0; i < std::size(shopSeeds); ++i) {
            WriteSeed("fuzz_api_answer", static_cast<int>(44 + i),
                      std::string(1, static_cast<char>(43 + i)) + shopSeeds[i]);
        }
        WriteSeed("fuzz_api_answer", 50,
                  std::string(1, static_cast<char>(49)) +
                      R"({"server_pass":"p","channel":"#room001","channel_pass":"c","auth_bot_name":"a",)"
                      R"("log_bot_name":"l","news_bot_name":"n"})");
        // Friends, invitations and the social network's friends: builders 50 to 55.
        const std::string friendObject =
            R"({"id":4,"player_id":9,"name":"M","comment":"","leader_id":101,"level":3,"last_login":5,"is_new":1})";
        const std::string friendSeeds[] = {
            R"({"friend":[)" + friendObject + R"(],"sns_friends":{"facebook":[)" + friendObject +
                R"(]},"receive_demand":[)" + friendObject + R"(],"demand_result_id":2})",
            R"({"search_result":[)" + friendObject + "]}",
            R"({"friend":)" + friendObject +
                R"(,"team":{"id":1,"characters":[{"id":1,"m_character_id":101}]},"profile":{"character":)"
                R"({"character_book":{}},"main_quest":{"progress":{"hard":{},"normal":{}},"mission_complete_rate":)"
                R"({"hard":{},"normal":{}}},"team_battle":{},"statistics":{}}})",
            R"({"invited_user_number":2,"campaign":1})",
            R"({"invitation_url":{"facebook":"f","twitter":"t","line":"l","email":"e","other":"o"},)"
            R"("invitation_messages":{"twitter":2,"line":2,"email":1},"image_url":"i"})",
            R"({"data":[{"id":"1","name":"A","picture":{"data":{"url":"u","is_silhouette":false}}},{"id":"2"}]})",
        };
        for (size_t i = 0; i < std::size(friendSeeds); ++i) {
            WriteSeed("fuzz_api_answer", static_cast<int>(51 + i),
                      std::string(1, static_cast<char>(50 + i)) + friendSeeds[i]);
        }
        // Character growth, soul pieces and the team-battle league: builders 56 to 78.
        const std::string fighter = R"({"m_character_id":101,"level":20,"hp":900,"atk":80,"effect1_hp":3})";
        const std::string opponent =
            R"({"player_id":9001,"name":"npc_name_1","is_npc":1,"leader_character":102,"level":12,"point":40,)"
            R"("combat_power":800,"last_login":"2015-07-01 12:00:00","friend_status":"receive"})";
        const std::string league[] = {
            R"({"base_character":{"id":7,"m_character_id":101},"teams":[{"id":1,"characters":[{"id":7}]}],)"
            R"("material_character_ids":[3,4],"player":)" +
                playerText + "}",
            R"({"player_character_book":[{"m_character_id":101,"is_new":1,"is_max_level_in_spec":0}]})",
            R"({"teams":[{"id":1,"is_main":1,"characters":[]}],"characters":[{"id":7,"m_character_id":101}]})",
            R"({"player":)" + playerText +
                R"(,"characters":[{"id":7}],"update_character_id":7,"teams":[],)"
                R"("special_soul_piece_items":[{"m_item_id":101,"amount":3}],"be_max_level_in_spec_character_ids":[7]})",
            R"({"battle_id":5,"player_team":{"1":)" + fighter +
                R"(,"3":{},"team_id":1,"combat_power":900,"order":{"1":2,"3":-1},"team_effect":[1]},)"
                R"("enemy_team":{"2":)" +
                fighter + R"(,"order":{"2":1}},"league_id":2,"is_cancel_gold":0,"player":)" + playerText +
                R"(,"enemy":[)" + opponent + R"(],"use_buff_items":[3,8]})",
            R"({"battle_id":6,"player_team":{"order":{}},"enemy_team":{"order":{}},"enemy":[]})",
            fighter,
            opponent,
            R"({"free_battle_count":3,"is_rank_up_view":1,"rank_updown":2,"point":120,"rank":4,"league_id":2,)"
            R"("ranking_present":{"ranking_num":1,"presents":[{"type":"coin","id":0,"amount":100}]}})",
            R"({"type":"character","id":101,"amount":1})",
            R"({"free_battle_count":2,"league_id":1,"team":[{"id":1,"combat_power":700,"battle_order":{"1":3}}],)"
            R"("enemy":[)" +
                opponent + "]}",
            R"({"team":[],"enemy":[{}]})",
            R"({"id":2,"combat_power":50,"battle_order":{"1":2,"2":2,"3":2}})",
            R"({"id":3,"battle_order":{}})",
            R"({"player_id":4,"name":"n","is_npc":0,"point_rate":1.5,"comment":"c","rank":2})",
            R"({"leader_character":999999})",
            R"({"enemy":[)" + opponent + R"(],"player":)" + playerText + "}",
            R"({"battle_result":1,"get_normal_point":20,"now_point":140,"before_point":120,"advice_comment":1,)"
            R"("enemy":[)" +
                opponent + "]}",
            R"({"battle_result":2,"advice_comment":0})",
            R"({"point":140,"rank":3,"player_league_id":2,"ranking":[{"player_id":1,"name":"me",)"
            R"("m_character_ids":[101,102],"is_npc":false,"point":140,"rank":1}]})",
            R"({"page":2,"total_page":3,"ranking":[]})",
            R"({"player_id":9,"m_character_ids":[103],"point":6000000000})",
            R"({"is_npc":true})",
        };
        for (size_t i = 0; i < std::size(league); ++i)
            WriteSeed("fuzz_api_answer", static_cast<int>(57 + i),
                      std::string(1, static_cast<char>(56 + i)) + league[i]);
        // The quest battle's play, finish and continue answers: builders 79 to 81.
        const std::string play =
            R"({"player":)" + playerText +
            R"(,"play_log_id":5,"characters":[{"id":1}],"following_friend":{"mid":101,"lv":3,"fid":9},)"
            R"("pre_dropped_boxes":{"block1":{"box1":{"drop_content_type":"coin","content_id":0,"amount":50}},)"
            R"("block2":{"box2":{"drop_content_type":"hp","amount":1}}},"pre_enemy_dropped_contents":[{"drop_id":1,)"
            R"("content":{"content_type":"item","content_id":1,"amount":1}}],"pre_dropped_soul_pieces":[7,15],)"
            R"("used_buff_items":[2],"exp_up_item":{"enabled":true},"default_auto_mode_use":0})";
        WriteSeed("fuzz_api_answer", 80, std::string(1, static_cast<char>(79)) + play);
        WriteSeed("fuzz_api_answer", 81,
                  std::string(1, static_cast<char>(80)) +
                      R"({"quest_id":1,"clear_time":{"time":83500,"is_new_record":true},"character_result":[{)"
                      R"("character_id":1,"before":{"level":1,"exp":0},"after":{"level":2,"exp":50}}],"rewards":[{}],)"
                      R"("teams":[{"id":1,"characters":[{"id":1}]}],"stage_missions":[{"m_stage_mission_id":1,)"
                      R"("reward":{"content_type":"coin","amount":3}}],"player":)" +
                      playerText + R"(,"next_quest_id":2,"items":[{"m_item_id":1}],"clear":1,"quest_stage_id":101})");
        WriteSeed("fuzz_api_answer", 82, std::string(1, static_cast<char>(81)) + R"({"player":)" + playerText + "}");
        WriteSeed("fuzz_pre_drawn_drops", 0, play);
        WriteSeed("fuzz_pre_drawn_drops", 1, R"({"pre_dropped_boxes":{"block6":{},"block3":{"box3":[]}}})");
    }

    // Team effects: shape byte (members - 1 is shape % 5, rows - 1 is (shape >> 3) % 8), then per member rarity and
    // group bits, then per row kind (type kind % 9, group (kind >> 4) % 5), rarity, period, higher-group bits,
    // view order, hp and atk.
    {
        const std::vector<uint8_t> trioAndCombi = {0x0c, 0, 1, 1, 1, 2,   1,    // three members of G
                                                   0x00, 0, 0, 0, 5, 100, 0,    // trio of G, hp 100
                                                   0x01, 0, 1, 0, 3, 0,   20};  // combi of G, current
        WriteSeed("fuzz_team_effect", 0, trioAndCombi);
        const std::vector<uint8_t> cycle = {0x0c, 0, 3, 1, 3, 2,  3,   // members of G and H
                                            0x00, 0, 0, 2, 1, 16, 0,   // trio of G below H
                                            0x10, 0, 0, 1, 1, 16, 0};  // trio of H below G
        WriteSeed("fuzz_team_effect", 1, cycle);
        WriteSeed("fuzz_team_effect", 2, std::vector<uint8_t>{0x01, 0, 1, 1, 1, 0x01, 0, 2, 0, 1, 5, 5});
    }

    // The co-op battle's views: a command record of type Run at (1, 2, 3) facing forward (mode 0), a pass of a
    // rotation and a command array (mode 1), a pass of an integer where the rotation belongs, and a vector (mode 2).
    {
        std::vector<uint8_t> record{0, 2, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0};
        for (int i = 0; i < 12; ++i) record.push_back(0);
        for (uint8_t b : {0x3F, 0x80, 0, 0}) record.push_back(b);
        WriteSeed("fuzz_coop_views", 0, record);
        WriteSeed("fuzz_coop_views", 1, std::vector<uint8_t>{1, 0, 1, 1, 3});
        WriteSeed("fuzz_coop_views", 2, std::vector<uint8_t>{1, 3, 7, 1, 2});
        WriteSeed("fuzz_coop_views", 3, std::vector<uint8_t>{2, 0x3F, 0x80, 0, 0, 0x40, 0, 0, 0, 0x40, 0x40, 0, 0});
    }

    // The team battle's start record: the sample server's play answer for three against three (characters of the
    // sample table), and one whose tactics are one short.
    {
        const std::string fighters =
            R"("1":{"m_character_id":101,"hp":10,"attack":5,"defence":5,"sp":1,"crt":1,"level":1},)"
            R"("2":{"m_character_id":102,"hp":10,"attack":5,"defence":5,"sp":1,"crt":1,"level":1},)"
            R"("3":{"m_character_id":103,"hp":10,"attack":5,"defence":5,"sp":1,"crt":1,"level":1},)";
        const std::string record = R"({"battle_id":5,"player_team":{)" + fighters +
                                   R"("team_id":1,"combat_power":10,"order":{"1":1,"2":1,"3":1},"team_effect":[]},)"
                                   R"("enemy_team":{)" +
                                   fighters +
                                   R"("team_id":1,"combat_power":10,"order":{"1":3,"2":3,"3":3},"team_effect":[]},)"
                                   R"("league_id":1,"player":{"id":8,"name":"me"},)"
                                   R"("enemy":[{"player_id":9001,"name":"npc_1","is_npc":1}],"use_buff_items":[]})";
        WriteSeed("fuzz_teambattle_start", 0, record);
        std::string shortTactics = record;
        shortTactics.replace(shortTactics.find(R"("order":{"1":1,"2":1,"3":1})"), 27, R"("order":{"1":1,"2":1})");
        WriteSeed("fuzz_teambattle_start", 1, shortTactics);
    }

    // The client's common readers: binary strings as SetBinaryString stores them (raw bytes, and Base64 after a
    // selector byte), dictionary lines and build properties, time texts, and a response with an error code.
    {
        namespace corlib = managed::corlib;
        const std::vector<uint8_t> written = corlib::BinaryFormat::SerializeString(u"クエスト {\"stage\":3}");
        WriteSeed("fuzz_prefs_binary_string", 0, std::string(written.begin(), written.end()));
        WriteSeed("fuzz_prefs_binary_string", 1,
                  "\x01" + corlib::Base64::ToBase64Ascii(written.data(), written.size()));
        WriteSeed("fuzz_local_dictionary", 0,
                  "\x02ui_ok\tはい\tOK\n// note\t\t\nwelcome\tようこそ{name}\tWelcome\\n{name}!\textra\r\n\tno key\n");
        WriteSeed("fuzz_local_dictionary", 1, "\x01{\"build_no\":\"1042\",\"build_env\":\"sample\"}");
        WriteSeed("fuzz_app_time_parse", 0, "2015-07-01 15:00:00+09:00");
        WriteSeed("fuzz_app_time_parse", 1, "2015-07-01T06:00:00Z");
        WriteSeed("fuzz_app_time_parse", 2, "2015/07/01 15:00");
        WriteSeed(
            "fuzz_response_wrapper", 0,
            "X-ERROR-CODE: 9001\nX-ERROR-DICTKEY: error_maintenance\n\n{\"custom_message\":{\"until\":\"12:00\"}}");
        WriteSeed("fuzz_response_wrapper", 1, "\n{\"request_time\":1435734000,\"maint_start_time\":0}");
    }

    // Master databases: the sample's tables with their rows, and the same file with a page damaged; the
    // server's answers about the current database.
    {
        std::vector<SampleData::MasterTable> tables;
        std::vector<uint8_t> database;
        std::string error;
        if (SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error) &&
            SampleData::BuildMasterDatabase(tables, database, error)) {
            WriteSeed("fuzz_master_db_reader", 0, database);
            if (database.size() > 4096 + 64) {
                for (size_t i = 4096; i < 4096 + 64; ++i) database[i] ^= 0x5a;
            }
            WriteSeed("fuzz_master_db_reader", 1, database);
            // The download's check: the whole sample database enciphered by the target and announced by its
            // own hash (bits 0 and 1), so it is taken and read; the same bytes served as they are, cut short.
            WriteSeed("fuzz_master_download", 0, std::string("\x03") + std::string(database.begin(), database.end()));
            WriteSeed("fuzz_master_download", 1,
                      std::string("\x02") + std::string(database.begin(), database.begin() + 4000));
        } else {
            std::fprintf(stderr, "master database seeds: %s\n", error.c_str());
        }
        WriteSeed(
            "fuzz_master_state_json", 0,
            std::string(R"({"hash":"0123456789abcdef0123456789abcdef","url":"https://127.0.0.1/master/master.db"})"));
        WriteSeed("fuzz_master_state_json", 1, std::string(R"({"hash":null,"url":12,"extra":[1,{"a":"b"}]})"));
        WriteSeed(
            "fuzz_soul_piece_json", 0,
            std::string(1, '\2') +
                R"({"id":7,"node_id":3,"level":2,"type":"atk","parameter":10,"unlock_character_level":15,)"
                R"("consume_piece_type":"atk","small_piece":2,"middle_piece":1,"large_piece":0,"is_link_skill":false})");
        WriteSeed("fuzz_soul_piece_json", 1, std::string(1, '\0') + R"({"id":"9"})");
    }

    // Battle data: a motion setting of two states sharing a clip (an effect line, a ten-field sound line, a
    // full line) and one whose event count runs past its lines; event parameters as the encoders write them;
    // quest play snapshots.
    {
        const std::string setting =
            "Default/Prefabs/Chara/ch001\nDefault/Prefabs/Chara/ch001_ctrl\n2\n"
            "Attack,attack01,2\nOnEffect,0.5,Default/Prefabs/FX/fx_01,0,1,0,0,90,0,se_hit\n"
            "OnStartedHitJudge,0.5,,,,,,,,0,1,0,,0,,0,0,2\n"
            "Attack2,attack01,1\r\nOnSound,0.5,,,,,,,,VOX_ch001_01\r\n";
        WriteSeed("fuzz_motion_setting", 0, setting);
        WriteSeed("fuzz_motion_setting", 1, "a\nb\n1\nIdle,idle,9\nOnSound,0,,,,,,,,x\n");
        WriteSeed("fuzz_battle_event_params", 0, "_SND_VOX_ch001_01_SND_");
        WriteSeed("fuzz_battle_event_params", 1,
                  "_EFF_FX/fx_01_EFF_(0.1, 0.3, 0.0)_EFF_(0.0, 90.0, 0.0)_EFF_True_EFF_False_EFF_False_EFF__EFF_"
                  "False_EFF_se_hit_EFF_False_EFF_2_EFF_");
        WriteSeed("fuzz_battle_event_params", 2,
                  "_EFF_p_EFF_(1, 2, 3)_EFF_(0,0,0)_EFF_false_EFF_TRUE_EFF_False_EFF__EFF_true_EFF_se");
        WriteSeed("fuzz_chara_effect_string", 0,
                  "_EFF_FX/slash_EFF_(0, 1.5, 0)_EFF_0,0,90_EFF_True_EFF_false_EFF_FALSE_EFF_FX/hit_EFF_true");
        WriteSeed(
            "fuzz_chara_effect_string", 1,
            "_EFF_FX/buff_EFF_0,0,0_EFF_0,0,0_EFF_true_EFF_false_EFF_false_EFF__EFF_false_EFF_se_EFF_true_EFF_0.5");
        WriteSeed("fuzz_chara_effect_string", 2, "x_SND_VOX_01_SND_y");
        WriteSeed("fuzz_motion_event_text", 0,
                  "_EFF_Effects/fx_menu_EFF_(0.3, 1.0, 2.0)_EFF_(0.0, 90.0, 0.0)_EFF_True_EFF_False_EFF_False_EFF_"
                  "\x05\x10\x01\x01\xfe\x07\x01\x01\x5a\x01\x01\x01\x03");
        WriteSeed("fuzz_motion_event_text", 1, "_EFF_p_EFF_(1,)_EFF_()_EFF_true_EFF_FALSE_EFF_False_EFF_");
        WriteSeed("fuzz_motion_event_text", 2, "_EFF_p_EFF_(1-2, 3)_EFF_x");
        // Three gachas (a normal one, its ten-draw, a ticket one) and four banners, then held tickets.
        WriteSeed(
            "fuzz_shop_master", 0,
            std::string{'\x03', '\x01', '\x00', '\x32', '\x00', '\x04', '\x21', '\x00', '\x0a', '\x00', '\x00', '\x05',
                        '\x41', '\x01', '\x02', '\x02', '\x04', '\x01', '\x01', '\x03', '\x02', '\x01', '\x02', '\x00',
                        '\x03', '\x04', '\x01', '\x05', '\x02', '\x02', '\x01', '\x05', '\x02', '\x03'});
        // Two ticket gachas of two of the table's end dates, one ending before the other, and no banner.
        WriteSeed("fuzz_shop_master", 1, std::string{'\x02', '\x05', '\x41', '\x01', '\x01', '\x02', '\x06', '\x41',
                                                     '\x01', '\x01', '\x04', '\x00', '\x00', '\x00', '\x00', '\x00',
                                                     '\x00', '\x00', '\x00', '\x00', '\x00', '\x00', '\x00'});
        // Three products (coins for gold with a bonus, coins for friend points, tickets without a quantity), one
        // bonus, two gold packs (one with a bonus part) and the constants 1000 and 5000.
        WriteSeed("fuzz_currency_popups", 0, std::string{'\x03', '\x10', '\x0a', '\x04', '\x01', '\x01', '\x05', '\x03',
                                                         '\x05', '\x0c', '\x01', '\x02', '\x02', '\x03', '\x03', '\x06',
                                                         '\x03', '\x02', '\x03', '\x04', '\x02', '\x00', '\x06'});
        // Junk constants and a pack without a price.
        WriteSeed("fuzz_currency_popups", 1,
                  std::string{'\x01', '\x00', '\x05', '\x04', '\x00', '\x01', '\x01', '\x04', '\x04', '\x03'});
        // Four characters (rarity 3 unvoiced, 5 voiced to the left, 2 with an unknown direction, 4 voiced to the
        // right with a subtitle key), a five-draw of them, every picture answered, then ends, taps and hand-overs.
        WriteSeed(
            "fuzz_gacha_draw", 0,
            std::string{'\x04', '\x00', '\x04', '\x64', '\x01', '\x06', '\x50', '\x84', '\x03', '\x78', '\x41', '\x05',
                        '\x64', '\x01', '\x05', '\x01', '\x02', '\x03', '\x04', '\x02', '\x02', '\x01', '\x10', '\x01',
                        '\x10', '\x01', '\x10', '\x01', '\x10', '\x00', '\x03', '\x00', '\x05', '\x02', '\x09', '\x03',
                        '\x00', '\x01', '\x11', '\x04', '\x12', '\x02', '\x20', '\x03', '\x00', '\x03', '\x00'});
        // One character of rarity 6 (no scene content) and an answer that is no JSON.
        WriteSeed("fuzz_gacha_draw", 1, std::string{'\x01', '\x00', '\x07', '\x00', '\x00'} + "{\"characters\":[{");
        // Two theaters (repeat counts 1 and 2, reset at 04:00), their stored counts and moments (one damaged), the
        // clock a little after the reset in Tokyo, and one ticket gacha ending in 2099.
        WriteSeed("fuzz_shop_theater", 0, std::string{'\x02', '\x00', '\x01', '\x01', '\x00', '\x00', '\x01', '\x00',
                                                      '\x01', '\x02', '\x00', '\x00', '\x01', '\x01', '\x01', '\x01',
                                                      '\x30', '\x05', '\x01', '\x01', '\x01', '\x02', '\x04', '\x03'});
        WriteSeed("fuzz_web_view_message", 0, "scene=Shop&tab=2");
        WriteSeed("fuzz_web_view_message", 1, "command=error&message=Hello+world");
        WriteSeed("fuzz_web_view_message", 2, "command=playSe&seEvent=Play_SE_UI_YES&x=%E3%81%82");
        WriteSeed("fuzz_web_view_message", 3, "scene=NoSuchScene&command=close&");
        WriteSeed("fuzz_web_view_message", 4, "command=mainte&command=close");
        {
            // Every row present: short numbers, then a list, a boolean word and an empty value among them.
            std::string rows;
            for (int i = 0; i < 71; ++i)
                rows += i == 26 ? std::string("\x05\x06\x0b\x04\x0b\x03") : std::string("\x01\x02");
            WriteSeed("fuzz_game_constant_rows", 0, rows);
            WriteSeed("fuzz_game_constant_rows", 1, std::string(30, '\x01') + "\x17");
        }
        {
            // 4,096 offers that read (coin and friend point in turn, durations and picture ids of plain digits) with
            // the percentage row; then a few of every kind with texts that do not read, and no percentage row.
            std::string offers = {'\x10', '\x00'};
            for (int i = 0; i < 4096; ++i)
                offers += std::string{char(0x40 | (i % 2)), char(i % 251), char(i % 253), '\x00', '\x00', '\x01',
                                      char(i % 200)};
            WriteSeed("fuzz_boost_offers", 0, offers + std::string{'\x01', '\x02', '2', '0'});
            std::string hostile = {'\x00', '\x0e'};
            for (int i = 0; i < 14; ++i)
                hostile += std::string{char(i * 9 % 64), '\x05', '\x0b', '\x01', '\x03', '\x0a', '\x12',
                                       '\x13',           '\x01', '\x00', '\x00', '\x07', '\x01', '\x03'};
            WriteSeed("fuzz_boost_offers", 1, hostile + std::string{'\x00'});
        }
        {
            // 512 boss plans from bytes that cycle through every slot's shapes, and one plan built on a character.
            std::string plans = {'\x02', '\x00'};
            uint32_t state = 1;
            for (int i = 0; i < 512 * 96; ++i) {
                state = state * 1103515245u + 12345u;
                plans += char(state >> 16);
            }
            WriteSeed("fuzz_boss_ai_texts", 0, plans);
            WriteSeed("fuzz_boss_ai_texts", 1,
                      std::string{'\x00', '\x01', '\x02', '\x10', '\x00', '\x05', '\x07', '\x01', '\x01', '\x00',
                                  '\x00', '\x00', '\x00', '\x00', '\x00', '\x00'} +
                          std::string(60, '\x01') + std::string{'\x00', '\x01', '\x31', '3', '\x02', '\x22'});
        }
        WriteSeed("fuzz_quest_record_snapshot", 0,
                  R"({"current_block_index":2,"get_coins":0,"game_start_time":1.5,"is_stage_clear":true,)"
                  R"("combo_max":12,"last_attack_type":2,"movement_distance":14.25,"get_items":[1,3],)"
                  R"("dropped_soul_pieces":[2],"dropped_box_records":{"Block_01":{"Box_a":1}},)"
                  R"("temp_dropped_items":{"0":{"content_id":1,"content_type":2,"amount":3,"size":0}},)"
                  R"("defeated_enemies":{"1":{"5":2,"7":1}},"defeated_bosses":[2]})");
        WriteSeed("fuzz_quest_record_snapshot", 1, R"({"defeated_enemies":{"1":{"5":-1}}})");
    }

    // The text-input whitelist: a header and four entries with a text of listed, unlisted and paired
    // characters; a list ending in half an entry with a text holding a stray surrogate.
    {
        auto whitelist = [](const std::vector<uint32_t>& words, size_t extra, const std::u16string& text) {
            std::string bytes;
            const size_t length = 4 * words.size() + extra;
            bytes.push_back(char(length & 0xff));
            bytes.push_back(char(length >> 8));
            for (uint32_t w : words)
                for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char((w >> shift) & 0xff));
            bytes.append(extra, '\0');
            for (char16_t c : text) {
                bytes.push_back(char(c & 0xff));
                bytes.push_back(char(c >> 8));
            }
            return bytes;
        };
        WriteSeed("fuzz_whitelist_matcher", 0, whitelist({0, 0x41, 0x42, 0x3042, 0x1F600}, 0, u"A\u3042C\U0001F600"));
        WriteSeed("fuzz_whitelist_matcher", 1,
                  whitelist({0x41, 0x41}, 2,
                            u"A\xD83D"
                            u"A"));
    }

    // Stored sort-attribute texts: the defaults, and one with lower-case names and a switch off.
    WriteSeed("fuzz_sort_attr_json", 0, R"({"Attr1":true,"Attr2":true,"Attr3":true,"Attr4":true,"Attr5":true})");
    WriteSeed("fuzz_sort_attr_json", 1, R"({"attr2":false,"ATTR5":true})");

    // Theater window texts: a talk row with spans, page breaks and line feeds at a narrow and a wide label, a
    // big one-line row, one whose tag does not parse, and one as UTF-16 with a lone surrogate.
    {
        WriteSeed("fuzz_theater_text", 0,
                  std::string("\x00\x20", 2) + "[red]Hold[-] on.\r\nThe gate is [blue]open[-] now[p]Run!\n\n");
        WriteSeed("fuzz_theater_text", 1,
                  std::string("\x00\xf0", 2) + "A long line of plain words that wraps " +
                      "at spaces, [green]coloured words[-] too, [p][p] then more.");
        WriteSeed("fuzz_theater_text", 2, std::string("\x01\x30", 2) + "Big[p]text[-] [p]abc[-]");
        WriteSeed("fuzz_theater_text", 3, std::string("\x00\x10", 2) + "[Red]x[-] and x[y]z");
        const char16_t units[] = {u'a', u'[', u'p', u']', 0xD800, u'\r', u'b', u' ', u'c'};
        std::string utf16("\x02\x08", 2);
        for (char16_t unit : units) {
            utf16.push_back(static_cast<char>(unit & 0xFF));
            utf16.push_back(static_cast<char>(unit >> 8));
        }
        WriteSeed("fuzz_theater_text", 4, utf16);
    }

    // Sound files: a short 16-bit WAV, mono and stereo, for each suggested-type byte.
    {
        auto wav = [](int channels) {
            std::string out = "RIFF";
            auto put = [&out](uint32_t v, int n) {
                for (int i = 0; i < n; ++i) out.push_back(char(v >> (8 * i)));
            };
            const uint32_t frames = 64, bytes = frames * uint32_t(channels) * 2;
            put(36 + bytes, 4);
            out += "WAVEfmt ";
            put(16, 4), put(1, 2), put(uint32_t(channels), 2), put(8000, 4), put(8000u * uint32_t(channels) * 2, 4);
            put(uint32_t(channels) * 2, 2), put(16, 2);
            out += "data";
            put(bytes, 4);
            for (uint32_t i = 0; i < frames * uint32_t(channels); ++i) put(uint32_t(int16_t(i * 512)), 2);
            return out;
        };
        WriteSeed("fuzz_audio_decoders", 0, std::string(1, '\0') + wav(1));
        WriteSeed("fuzz_audio_decoders", 1, std::string(1, '\1') + wav(2));

        // Sound banks: a parameter, a medium and events of every action kind; and an empty bank.
        soundengine::SoundBankData bank;
        bank.name = "Seed";
        bank.parameters.push_back(soundengine::BankParameter{"VOL_SE_MASTER", 0.0f, 100.0f, 70.0f});
        const std::string medium = wav(1);
        bank.media.push_back(soundengine::BankMedium{"tone", std::vector<uint8_t>(medium.begin(), medium.end())});
        soundengine::BankAction play;
        play.volumeParameter = "VOL_SE_MASTER";
        play.looping = true;
        soundengine::BankAction stop;
        stop.kind = soundengine::ActionKind::Stop;
        stop.target = "Play_TONE";
        stop.transitionMs = 100;
        soundengine::BankAction stopAll;
        stopAll.kind = soundengine::ActionKind::StopAll;
        stopAll.scope = soundengine::ActionScope::Global;
        bank.events.push_back(soundengine::BankEvent{"Play_TONE", {play}});
        bank.events.push_back(soundengine::BankEvent{"Stop_TONE", {stop}});
        bank.events.push_back(soundengine::BankEvent{"Stop_ALL", {stopAll}});
        WriteSeed("fuzz_audio_sound_banks", 0, soundengine::WriteSoundBank(bank));
        soundengine::SoundBankData empty;
        empty.name = "Empty";
        WriteSeed("fuzz_audio_sound_banks", 1, soundengine::WriteSoundBank(empty));
    }

    // Avatars and controllers: the first byte picks the class, the rest is the asset's bytes.
    {
        int animationSeed = 0;
        auto writeAsset = [&animationSeed](uint8_t kind, Morva::Object& asset) {
            std::vector<uint8_t> bytes(1, kind);
            std::vector<uint8_t> stored = testsupport::WriteAsset(asset);
            bytes.insert(bytes.end(), stored.begin(), stored.end());
            WriteSeed("fuzz_animation_constants", animationSeed++, bytes);
            DestroySingleObject(&asset);
        };
        testsupport::AvatarTable human;
        human.skeleton = {{"Root", -1}, {"Hips", 0}, {"Spine", 1}, {"Head", 2}};
        human.human = true;
        human.humanSkeleton = human.skeleton;
        human.humanBones = {{0, 1}, {7, 2}, {10, 3}};
        human.rootMotionBone = 1;
        Avatar* avatar = CreateObject<Avatar>();
        testsupport::AnimationTOS avatarNames;
        avatar->SetAvatarConstant(testsupport::BuildAvatarConstant(human, avatar->GetBlobAllocator(), &avatarNames),
                                  avatarNames, 0);
        writeAsset(0, *avatar);
        writeAsset(0, *CreateObject<Avatar>());

        testsupport::ControllerTable table;
        table.parameters = {{"Speed", 1, 0.5f}, {"Jump", 9, 0}, {"Mode", 3, 1}};
        testsupport::BlendNodeRow blend, walk, run, left, right;
        blend.parameter = "Speed";
        blend.children = {1, 2};
        blend.thresholds = {0, 1};
        walk.clip = "walk";
        run.clip = "run";
        testsupport::BlendNodeRow plane = blend;
        plane.type = 2;
        plane.parameterY = "Speed";
        plane.positions = {Vector2f(0, 1), Vector2f(1, 0)};
        left.clip = "left";
        right.clip = "right";
        testsupport::StateRow move, strafe;
        move.name = "Move";
        move.motionSets = {{blend, walk, run}};
        strafe.name = "Strafe";
        strafe.motionSets = {{plane, left, right}};
        testsupport::TransitionRow go;
        go.destination = 1;
        go.conditions = {{3, "Speed", 0.1f, 0}};
        move.transitions = {go};
        testsupport::StateMachineRow machine;
        machine.states = {move, strafe};
        table.machines = {machine};
        testsupport::LayerRow upper;
        upper.weight = 0.5f;
        upper.mask = {{"Hips/Spine", 1.0f}};
        table.layers = {testsupport::LayerRow{}, upper};
        AnimatorController* controller = CreateObject<AnimatorController>();
        testsupport::AnimationTOS controllerNames;
        controller->SetControllerConstant(
            testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &controllerNames),
            controllerNames, 0);
        // The same controller played by an animator: its bytes behind their length, then the drive.
        {
            std::vector<uint8_t> stored = testsupport::WriteAsset(*controller);
            std::vector<uint8_t> played = {1, uint8_t(stored.size()), uint8_t(stored.size() >> 8)};
            played.insert(played.end(), stored.begin(), stored.end());
            for (int i = 0; i < 96; ++i) played.push_back(uint8_t(i * 37));
            if (stored.size() <= 0xFFFF) WriteSeed("fuzz_animator", 0, played);
        }
        // A stored override controller (byte 2): its base is the controller above (before it is
        // written and destroyed below), one pair.
        {
            Morva::AnimatorOverrideController* overrides = CreateObject<Morva::AnimatorOverrideController>();
            overrides->SetController(controller);
            overrides->SetClips({AnimationClipOverride{{1}, {2}}});
            std::vector<uint8_t> bytes(1, 2);
            std::vector<uint8_t> stored = testsupport::WriteAsset(*overrides);
            bytes.insert(bytes.end(), stored.begin(), stored.end());
            WriteSeed("fuzz_animator", 2, bytes);
            DestroySingleObject(overrides);
        }
        writeAsset(1, *controller);
        writeAsset(1, *CreateObject<AnimatorController>());
        // A stored Animator component.
        {
            Morva::Object* animator = CreateObjectOfClass(95, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
            std::vector<uint8_t> bytes(1, 0);
            std::vector<uint8_t> stored = testsupport::WriteAsset(*animator);
            bytes.insert(bytes.end(), stored.begin(), stored.end());
            WriteSeed("fuzz_animator", 1, bytes);
            DestroySingleObject(animator);
        }
        // Stored clips behind an odd byte: a compressed legacy clip, and a generic clip with a
        // default muscle clip.
        {
            Morva::AnimationClip* legacy = CreateObject<Morva::AnimationClip>();
            legacy->SetCompressed(true);
            QuaternionCurve rotation;
            rotation.path = "Child";
            KeyframeTpl<Quaternionf> keys[2] = {KeyframeTpl<Quaternionf>(0.0f, Quaternionf(0, 0, 0, 1)),
                                                KeyframeTpl<Quaternionf>(0.5f, Quaternionf(0, 0.6f, 0, 0.8f))};
            rotation.curve.Assign(keys, keys + 2);
            legacy->GetRotationCurves().push_back(rotation);
            Vector3Curve position;
            KeyframeTpl<Vector3f> steps[2] = {KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 0, 0)),
                                              KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 2, 3))};
            position.curve.Assign(steps, steps + 2);
            legacy->GetPositionCurves().push_back(position);
            Morva::AnimationEvent event;
            event.time = 0.25f;
            event.functionName = "OnStep";
            legacy->AddEvent(event);
            Morva::AnimationClip* generic = CreateObject<Morva::AnimationClip>();
            generic->SetAnimationType(Morva::AnimationClip::kGeneric);
            generic->SetMuscleClip(generic->GetMuscleClipMemory().Construct<kinetra::ClipMuscleConstant>(), 1024);
            int clipSeed = 0;
            for (Morva::AnimationClip* clip : {legacy, generic}) {
                std::vector<uint8_t> bytes(1, 1);
                std::vector<uint8_t> stored = testsupport::WriteAsset(*clip);
                bytes.insert(bytes.end(), stored.begin(), stored.end());
                WriteSeed("fuzz_legacy_animation", clipSeed++, bytes);
                DestroySingleObject(clip);
            }
        }
    }
    {
        // Shader texts: the generated one and the small forms, for both platform selectors.
        const std::vector<std::string> shaders = testsupport::ShaderTextSamples();
        for (size_t i = 0; i < shaders.size(); ++i)
            WriteSeed("fuzz_shader_text", int(i), std::string(1, char(i & 1)) + shaders[i]);
    }
    std::printf("fuzz seeds written to %s\n", s_SeedRoot.c_str());
    // Navigation mesh sets: two tiles joined by a portal and a connection, and one tile alone.
    {
        const std::vector<uint8_t> a = fuzzsupport::NavFuzzTile(0);
        const float origin[3] = {0, 0, 0};
        WriteSeed("fuzz_navmesh_set", 0, fuzzsupport::NavFuzzFloor());
        WriteSeed("fuzz_navmesh_set", 1,
                  MorvaNav::WriteMeshSet(origin, 10, 10, 1, 16, {{1u << 4, a.data(), static_cast<int>(a.size())}}));
    }
    // Party snapshots as the controller writes them: a full party, and the bare counts.
    WriteSeed("fuzz_quest_playable_snapshot", 0,
              std::string(R"({"playable_index":2,"bomb_stock_num":1,"playable":{"0":{"atk_adjust_rate":1.0,)"
                          R"("def_adjust_rate":1.0,"hp":120,"state_effect":{"state_type":0,"effect_time":0,)"
                          R"("progress":0}},"1":{"atk_adjust_rate":1.5,"def_adjust_rate":0.5,"hp":0,)"
                          R"("state_effect":{"state_type":3,"effect_time":5,"progress":0.5}}}})"));
    WriteSeed("fuzz_quest_playable_snapshot", 1, std::string(R"({"playable_index":0,"bomb_stock_num":3})"));
    // Pathfinding source meshes: a 4 x 4 grid of cells with the middle one left out, and one triangle.
    {
        std::string grid;
        auto put = [&grid](const void* p, size_t n) { grid.append(static_cast<const char*>(p), n); };
        const uint16_t count = 25;
        put(&count, 2);
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x) {
                const float v[3] = {float(x), 0, float(z)};
                put(v, sizeof(v));
            }
        std::string triangle = grid.substr(0, 2 + 12 * 25);
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) {
                if (x == 1 && z == 1) continue;
                const int32_t a = z * 5 + x, b = a + 1, c = a + 6, d = a + 5;
                const int32_t tris[6] = {a, b, c, a, c, d};
                put(tris, sizeof(tris));
            }
        WriteSeed("fuzz_pathfinding_mesh", 0, grid);
        const int32_t one[3] = {0, 1, 5};
        triangle.append(reinterpret_cast<const char*>(one), sizeof(one));
        WriteSeed("fuzz_pathfinding_mesh", 1, triangle);
    }
    // Program-binary cache files as the cache writes them: a small binary, and the smallest file read.
    {
        const std::string path = s_SeedRoot + "/program-binary.tmp";
        const uint8_t binary[16] = {0x4D, 0x6F, 0x72, 0x76, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        const size_t sizes[2] = {sizeof(binary), 1};
        for (int seed = 0; seed < 2; ++seed) {
            if (!WriteProgramBinaryCacheFile(path, 0x8741u + uint32_t(seed), binary, sizes[seed])) continue;
            std::ifstream in(path, std::ios::binary);
            WriteSeed("fuzz_program_binary_cache", seed, std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::remove(path.c_str());
    }
    // Fonts: a static and a dynamic stored font (selector 0), a font file whole and cut short (selector 1).
    {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<uint8_t> stored = StoredFontSeed(false, file);
        WriteSeed("fuzz_font", 0, std::string(1, '\0') + std::string(stored.begin(), stored.end()));
        if (!file.empty()) {
            const std::vector<uint8_t> dynamic = StoredFontSeed(true, file);
            WriteSeed("fuzz_font", 1, std::string(1, '\0') + std::string(dynamic.begin(), dynamic.end()));
            WriteSeed("fuzz_font", 2, std::string(1, '\1') + std::string(file.begin(), file.end()));
            WriteSeed("fuzz_font", 3,
                      std::string(1, '\x81') + std::string(file.begin(), file.begin() + file.size() / 8));
        }
    }
    // Cooked collision meshes: a box's triangles and its hull (selector byte 0 and 1).
    {
        const float corners[] = {-1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, -1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1};
        const uint16_t faces[] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                  2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        NxTriangleMeshDesc triangles;
        triangles.numVertices = 8;
        triangles.numTriangles = 12;
        triangles.triangleStrideBytes = 6;
        triangles.points = corners;
        triangles.triangles = faces;
        triangles.flags = NX_MF_16_BIT_INDICES;
        NxConvexMeshDesc hull;
        hull.numVertices = 8;
        hull.points = corners;
        hull.flags = NX_CF_COMPUTE_CONVEX;
        for (int convex = 0; convex < 2; ++convex) {
            MemoryStream stream(nullptr, 0);
            if (convex ? NxCookConvexMesh(hull, stream) : NxCookTriangleMesh(triangles, stream))
                WriteSeed("fuzz_cooked_mesh", convex,
                          std::string(1, char(convex)) +
                              std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()));
        }
    }
    // Cooked cloth meshes: a 3 x 3 grid of quads, plain and tearable (the first byte asks for tearing).
    {
        std::vector<float> points;
        for (int z = 0; z < 4; ++z)
            for (int x = 0; x < 4; ++x) points.insert(points.end(), {float(x), 0.0f, float(z)});
        std::vector<uint16_t> indices;
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x) {
                const uint16_t a = uint16_t(z * 4 + x), b = uint16_t(a + 1), c = uint16_t(a + 4), d = uint16_t(a + 5);
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
        for (int tearable = 0; tearable < 2; ++tearable) {
            NxClothMeshDesc cloth;
            cloth.numVertices = 16;
            cloth.numTriangles = uint32_t(indices.size() / 3);
            cloth.triangleStrideBytes = 6;
            cloth.points = points.data();
            cloth.triangles = indices.data();
            cloth.flags = NX_MF_16_BIT_INDICES | (tearable ? uint32_t(NX_CLOTH_MESH_TEARABLE) : 0u);
            MemoryStream stream(nullptr, 0);
            if (NxCookClothMesh(cloth, stream))
                WriteSeed("fuzz_cloth_mesh", tearable,
                          std::string(1, char(tearable)) +
                              std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength()));
        }
    }
    // Frame-sequence movies: two 2 x 2 frames at 30 frames per second, with and without an audio track.
    {
        ios::MovieAsset movie;
        movie.width = 2, movie.height = 2, movie.framesPerSecond = 30, movie.frameCount = 2;
        for (int i = 0; i < 2 * 2 * 2 * 4; ++i) movie.frames.push_back(uint8_t(i * 7));
        WriteSeed("fuzz_movie_asset", 0, ios::WriteMovieAsset(movie));
        movie.audioTracks = 1;
        WriteSeed("fuzz_movie_asset", 1, ios::WriteMovieAsset(movie));
    }
    // Meshes: plain, skinned with blend shapes, as an object copy, compressed at each level, not readable.
    {
        int meshSeed = 0;
        for (const std::vector<uint8_t>& seed : MakeMeshFuzzSeeds()) WriteSeed("fuzz_mesh", meshSeed++, seed);
    }
    // 2D physics: records of [kind][length][bytes] (kind 10: the queries, 11: switch an object, 12: a
    // world step) around the scene the target builds; the stored forms grow from these by mutation.
    {
        auto record = [](std::string& out, uint8_t kind, std::initializer_list<float> floats) {
            out.push_back(char(kind));
            out.push_back(char(floats.size() * sizeof(float)));
            for (float value : floats) out.append(reinterpret_cast<const char*>(&value), sizeof(value));
        };
        std::string steps;
        record(steps, 12, {});
        record(steps, 10, {-5, 2, 5, 2, 0.5f});
        record(steps, 12, {});
        record(steps, 10, {0, 5, 0, -5, 1});
        WriteSeed("fuzz_physics2d", 0, steps);
        std::string toggles = std::string("\x0B\x01\x00", 3);  // the child switched off (odd length)
        record(toggles, 12, {});
        record(toggles, 25, {0});  // the floor switched on
        record(toggles, 12, {});
        record(toggles, 10, {0, 0, 1, 1, 2});
        WriteSeed("fuzz_physics2d", 1, toggles);
    }
    // Sprites (selector 0): a quad sprite's stored form, byte for byte as the sprite writes it (an empty
    // name, rectangles, a null texture, four vertices, three indices padded to 4 bytes, settings with
    // the uv-transform bit); a sprite renderer (selector 1) grows from a few bytes; outlines (selector
    // 2): a 12 x 12 ring and a 16 x 8 blob of pixels.
    {
        std::string sprite(1, '\0');
        auto put = [&sprite](const void* p, size_t n) { sprite.append(static_cast<const char*>(p), n); };
        auto putFloats = [&put](std::initializer_list<float> values) {
            for (float v : values) put(&v, 4);
        };
        auto putInt = [&put](int32_t v) { put(&v, 4); };
        putInt(0);                        // name
        putFloats({0, 0, 32, 32, 0, 0});  // rect, offset
        putFloats({2, 2, 2, 2, 100});     // border, pixels per unit
        putInt(1);                        // extrude
        putInt(0);                        // texture file ID
        putInt(0);                        // texture path ID
        putInt(4);                        // vertices
        putFloats({-16, -16, 0, 16, -16, 0, 16, 16, 0, -16, 16, 0});
        putInt(3);  // indices
        const uint16_t indices[4] = {0, 1, 2, 0};
        put(indices, 8);                  // three and the padding
        putFloats({0, 0, 32, 32, 0, 0});  // texture rect, its offset
        putInt(0x80);                     // settings
        putFloats({100, 16, 100, 16});    // uv transform
        WriteSeed("fuzz_sprite", 0, sprite);
        WriteSeed("fuzz_sprite", 1, std::string("\x01\x00\x00\x00\x00\x01\x00\x00\x00", 9));
        std::string ring("\x02\x0C\x0C\x80\x01\x00\x01\x19", 8);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool solid = x >= 1 && x < 11 && y >= 1 && y < 11 && !(x >= 4 && x < 8 && y >= 4 && y < 8);
                ring.append(solid ? "\xFF\xFF\xFF\xFF" : std::string(4, '\0'));
            }
        WriteSeed("fuzz_sprite", 2, ring);
        std::string blob("\x02\x10\x08\x00\x00\x02\x00\xE7", 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) {
                const int dx = 2 * x - 15, dy = 2 * y - 7;
                blob.append(dx * dx + 4 * dy * dy < 200 ? "\xFF\xFF\xFF\xC0" : std::string(4, '\0'));
            }
        WriteSeed("fuzz_sprite", 3, blob);
    }
    // Time zones: TZ rules (selector 1) and a zone file of the system's database (selector 0).
    {
        for (const char* rule : {"EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30", "UTC0"})
            WriteSeed("fuzz_time_zones", int(std::string(rule).size()), std::string(1, '\1') + rule);
        std::ifstream in("/usr/share/zoneinfo/Europe/Berlin", std::ios::binary);
        WriteSeed("fuzz_time_zones", 0, std::string(1, '\0') + std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Byte decoding: a text in each encoding (selector 0), and a message encrypted by each cipher the
    // selector can pick (fuzz/FuzzCipher.h), so decryption reaches valid padding.
    {
        const std::u16string text = u"utf-8 Gr\u00fc\u00dfe \u4e16\u754c \U0001F600";
        int index = 0;
        for (const managed::corlib::Encoding* encoding :
             {&managed::corlib::Encoding::UTF8(), &managed::corlib::Encoding::Unicode(),
              &managed::corlib::Encoding::BigEndianUnicode(), &managed::corlib::Encoding::ASCII()}) {
            const std::vector<uint8_t> bytes = encoding->GetBytes(text);
            WriteSeed("fuzz_byte_decoding", index++, std::string(1, '\0') + std::string(bytes.begin(), bytes.end()));
        }
        const std::string message = "a message of forty-one bytes to decrypt.";
        for (int selector = 1; selector < 128; selector += 6) {
            std::unique_ptr<managed::crypto::SymmetricAlgorithm> cipher =
                fuzzsupport::MakeFuzzCipher(uint8_t(selector));
            managed::crypto::Bytes sealed;
            // No padding takes whole blocks only.
            const std::string plain = message.substr(0, message.size() / 32 * 32);
            if (!cipher->Encrypt(
                    managed::crypto::AsBytes(cipher->Padding() == managed::crypto::PaddingMode::None ? plain : message),
                    sealed))
                continue;
            WriteSeed("fuzz_byte_decoding", index++,
                      std::string(1, char(selector)) + std::string(sealed.begin(), sealed.end()));
        }
    }
    // Web texts: a response's headers with a charset, URL escapes, quoted-printable bytes, a query string.
    {
        WriteSeed(
            "fuzz_web_text", 0,
            std::string(1, '\0') + "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=\"utf-16\"\r\nX-Seed: a: b\n");
        WriteSeed("fuzz_web_text", 1, std::string("\1a%20b+c%E3%81%82%u3044%zz"));
        WriteSeed("fuzz_web_text", 2, std::string("\2=41=4a_x=\r\n%41+"));
        WriteSeed("fuzz_web_text", 3, std::string("\3?a=1&b=%41%42&a=2&&flag&=z"));
    }
    // Shell messages: a remote notification's payload as the property-list writer writes it (selector 1)
    // and plug-in messages to the target's objects (selector 0).
    {
        ios::PlistValue alert = ios::PlistValue::MakeDictionary();
        alert.Set("body", ios::PlistValue::String("A new quest"));
        alert.Set("show-view", ios::PlistValue::Boolean(false));
        ios::PlistValue aps = ios::PlistValue::MakeDictionary();
        aps.Set("alert", alert);
        aps.Set("badge", ios::PlistValue::Integer(3));
        aps.Set("sound", ios::PlistValue::String("default"));
        ios::PlistValue payload = ios::PlistValue::MakeDictionary();
        payload.Set("aps", aps);
        payload.Set("quest", ios::PlistValue::Integer(1201));
        WriteSeed("fuzz_shell_messages", 0, "\1" + ios::WritePlistXML(payload));
        const char messages[] = "\0Shop\0OnMessage\0bought\0Shop/Till\0Forward\0change\0Bank\0Missing\0x";
        WriteSeed("fuzz_shell_messages", 1, std::string(messages, sizeof(messages) - 1));
    }
    // The system-font scan: the DejaVu file under an unknown name, under a name the built-in table knows,
    // and cut short.
    {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!file.empty()) {
            WriteSeed("fuzz_system_fonts", 0, std::string(1, '\0') + file);
            WriteSeed("fuzz_system_fonts", 1, std::string(1, '\x05') + file);
            WriteSeed("fuzz_system_fonts", 2, std::string(1, '\x22') + file.substr(0, file.size() / 8));
        }
    }
    // The bundle cache: the bundle streams stored through the disk cache (selector 0), and "__info" files
    // as the cache writes them, for a cached bundle (selector 1) and for the cache itself (selector 3).
    {
        int index = 0;
        for (const char* stream : {"seed-0", "seed-1"}) {
            std::ifstream in(s_SeedRoot + "/fuzz_bundle_stream/" + stream, std::ios::binary);
            WriteSeed("fuzz_bundle_cache", index++,
                      std::string(1, '\0') + std::string(std::istreambuf_iterator<char>(in), {}));
        }
        const std::string folder = s_SeedRoot + "/bundle-info.tmp";
        ::mkdir(folder.c_str(), 0755);
        if (WriteBundleInfo(folder, {"CAB-scene", "CAB-more"}, 1700000000) != 0) {
            std::ifstream in(folder + "/__info", std::ios::binary);
            const std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            WriteSeed("fuzz_bundle_cache", index++, "\1" + info);
            WriteSeed("fuzz_bundle_cache", index++, "\3" + info);
        }
        std::remove((folder + "/__info").c_str());
        ::rmdir(folder.c_str());
    }
    // The social network's answers: a profile and a friend list of thousands (one without picture data).
    {
        std::string friends = R"({"data":[)";
        for (int i = 0; i < 3000; ++i) {
            friends += "{\"name\":\"Friend " + std::to_string(i) + "\",\"id\":\"fb-" + std::to_string(i) +
                       "\",\"picture\":{\"data\":{\"url\":\"https://p/" + std::to_string(i) +
                       "\",\"is_silhouette\":false}}},";
        }
        friends += R"({"name":"No picture","id":"fb-x"}],"paging":{"cursors":{"after":"x"}}})";
        WriteSeed("fuzz_social_answers", 0,
                  std::string(1, '\0') + R"({"id":"fb-1","name":"Player"})" + std::string(1, '\0') + friends);
        WriteSeed("fuzz_social_answers", 1, std::string(1, '\2') + R"({"id":7})" + std::string(1, '\0') + "denied");
    }
    // Stored values (key index, kind, value): a date text under the login bonus's key, a float where the
    // world's integer goes, a text where the section id goes, a quest position that does not read.
    {
        const auto utf16 = [](const std::string& ascii) {
            std::string out(1, char(ascii.size()));
            for (char c : ascii) out += std::string{c, '\0'};
            return out;
        };
        std::string records;
        records += std::string("\x00\x02", 2) + utf16("2015-01-0x");
        records += std::string("\x05\x01\x00\x00\xc0\x7f", 6);
        records += std::string("\x09\x02", 2) + utf16("99");
        records += std::string("\x1b\x01\x00\x02", 4) + utf16("x-1-");
        records += std::string("\x17\x02", 2) + utf16("{\"attr9\":1}");
        WriteSeed("fuzz_prefs_readback", 0, records);
    }
    // The sample server's readers: asset paths inside, hidden, through a link and out of the folder;
    // a decryption; a handler given a form of many fields.
    {
        WriteSeed("fuzz_sample_server_road", 0, std::string(1, '\0') + "/master/master.db");
        WriteSeed("fuzz_sample_server_road", 1, std::string(1, '\0') + "/out/secret");
        WriteSeed("fuzz_sample_server_road", 2, std::string(1, '\0') + "/in/master.db");
        WriteSeed("fuzz_sample_server_road", 3, std::string(1, '\0') + "/master/../.hidden");
        WriteSeed("fuzz_sample_server_road", 4, "\x01" + std::string(48, 'k') + "QUJDRA==");
        std::string form = "\x02\x07gacha_id=1&count=10&ids=1,2,3&present_ids=4,5";
        for (int i = 0; i < 200; ++i) form += "&f" + std::to_string(i) + "=" + std::to_string(i);
        WriteSeed("fuzz_sample_server_road", 5, form);
    }
    if (RunSeedProgram(argv[0], "make-shader-fuzz-seeds") != 0) return 1;
    if (RunSeedProgram(argv[0], "make-component-fuzz-seeds") != 0) return 1;
    return RunSeedProgram(argv[0], "make-terrain-fuzz-seeds");
}
