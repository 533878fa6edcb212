// The sample server's readers past the HTTP layer, the first byte choosing:
// 0: an asset host request path resolved against a data folder holding files, a hidden file, a link inside
//    and a link leading out: a resolved file is a regular file inside the folder, a refusal answers 403 or
//    404;
// 1: request decryption: the outside-account secrets' AES-256-CBC (key, IV and text from the input; what
//    opens encrypts back to the same text) and strict Base64 (what decodes encodes and decodes back);
// 2: one API handler of the table (the second byte picks it) over a signed-in player, the rest of the input
//    as its form body and query: every field it reads comes from the input. A handler answers or refuses
//    with a known error; it never throws (the road would answer 500), and an answer's members close into
//    one JSON object.
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/ApiTypes.h"
#include "tools/sample-server/AssetHost.h"
#include "tools/sample-server/FormBody.h"
#include "tools/sample-server/ServerContext.h"

namespace {
namespace fs = std::filesystem;
using namespace MorvaSampleServer;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_sample_server_road: %s\n", what.c_str());
    std::abort();
}

struct World {
    std::string root;
    AssetHost* host = nullptr;
    ServerContext* context = nullptr;
    Account signer;
};

World& Start() {
    static World world = [] {
        World w;
        const fs::path base = fs::temp_directory_path() / ("morva-fuzz-road-" + std::to_string(::getpid()));
        fs::remove_all(base);
        static const fs::path s_base = base;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(s_base, ignored);
        });
        const fs::path data = base / "data";
        fs::create_directories(data / "master");
        fs::create_directories(data / "asset_bundle");
        fs::create_directories(base / "outside");
        std::ofstream(data / "master" / "master.db") << "db";
        std::ofstream(data / "asset_bundle" / "a.bundle") << "bundle";
        std::ofstream(data / ".hidden") << "hidden";
        std::ofstream(base / "outside" / "secret") << "secret";
        fs::create_directory_symlink(base / "outside", data / "out");
        fs::create_directory_symlink(data / "master", data / "in");
        w.root = fs::canonical(data).string();
        w.host = new AssetHost(w.root, false);

        w.context = new ServerContext();
        w.context->seed = "fuzz";
        w.context->clock.Fix(1767225600);
        w.context->dataDir = w.root;
        std::string error;
        if (!w.context->store.Open((base / "players.db").string(), true, error)) Fault("the player store: " + error);
        w.signer.userId = w.context->store.NextUserId();
        w.signer.deviceId = "fuzz-device";
        w.signer.commonKey = std::string(32, 'k');
        Player player;
        player.id = w.signer.userId;
        player.name = "fuzz";
        if (!w.context->store.CreateAccount(w.signer, player, AccountKind::New)) Fault("the signed-in player");
        return w;
    }();
    return world;
}

void ResolvePath(World& w, std::string_view path) {
    std::string file;
    int status = 0;
    if (!w.host->Resolve(std::string(path), file, status)) {
        if (status != 403 && status != 404) Fault("a refusal with status " + std::to_string(status));
        return;
    }
    std::error_code error;
    const fs::path canonical = fs::canonical(file, error);
    if (error || !fs::is_regular_file(canonical)) Fault("a resolved path that is no regular file: " + file);
    const std::string text = canonical.string();
    if (text.compare(0, w.root.size() + 1, w.root + "/") != 0) Fault("a resolved file outside the folder: " + text);
    if (text.find("/.", w.root.size()) != std::string::npos) Fault("a hidden file served: " + text);
}

void Decrypt(std::string_view input) {
    const std::string_view key = input.substr(0, std::min<size_t>(input.size(), 32));
    input.remove_prefix(key.size());
    const std::string_view iv = input.substr(0, std::min<size_t>(input.size(), 16));
    input.remove_prefix(iv.size());
    std::string plain;
    if (AesCbcDecrypt(key, iv, input, plain)) {
        std::string again;
        if (!AesCbcEncrypt(key, iv, plain, again) || again != input) Fault("an opened text does not encrypt back");
    }
    std::string bytes;
    std::string back;
    if (Base64Decode(input, bytes) && (!Base64Decode(Base64Encode(bytes), back) || back != bytes))
        Fault("decoded Base64 does not encode and decode back");
}

void CallHandler(World& w, uint8_t pick, std::string_view body) {
    const auto table = ApiHandlerTable();
    const ApiHandlerEntry& entry = table[pick % table.size()];
    ApiRequest request;
    request.path = entry.path;
    request.uriText = w.context->apiBase + entry.path;
    request.body = std::string(body);
    std::string reason;
    if (!ParseFormFields(body, request.form, reason)) return;  // the road refuses it before any handler
    request.query = request.form;
    request.headers = {{"X-PLATFORM", "APPLE"}, {"X-WORLD", "jp"}, {"X-LANGUAGE", "ja"}};
    if (entry.signing == ApiSigning::Session) request.signer = w.signer;
    request.requestId = std::string(32, 'a');
    ApiAnswer answer;
    answer.Json().StartObject();
    try {
        entry.handler(request, *w.context, answer);
    } catch (const std::exception& failure) {
        Fault(std::string(entry.path) + " threw: " + failure.what());
    }
    if (answer.Failed()) return;
    answer.Json().EndObject();
    rapidjson::Document document;
    document.Parse(answer.Buffer().GetString(), answer.Buffer().GetSize());
    if (document.HasParseError() || !document.IsObject()) Fault(std::string(entry.path) + " wrote no JSON object");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    World& w = Start();
    if (size < 2) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0:
            ResolvePath(w, rest);
            break;
        case 1:
            Decrypt(rest);
            break;
        default:
            CallHandler(w, uint8_t(rest[0]), rest.substr(1));
            break;
    }
    return 0;
}
