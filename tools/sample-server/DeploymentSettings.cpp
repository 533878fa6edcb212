/*
 * Merges the given endpoints into a JSON settings file. The present object is parsed, its members
 * are replaced or appended in memory, and the result is serialized and handed to
 * ios::ReplaceWholeFile. Nothing is written before that last call, so an early refusal leaves the
 * file as it was.
 */
#include "tools/sample-server/DeploymentSettings.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <fstream>
#include <iterator>

#include "platform/ios/OwnerOnlyFile.h"
#include "tools/sample-server/FormBody.h"

namespace MorvaSampleServer {
namespace {

// Assigns in place when the key exists, because AddMember does not look for duplicates and would
// leave two members of one name. A new key is copied into the document's allocator, so it does not
// depend on the caller's pointer. The document must already be an object.
void SetMember(rapidjson::Document& document, const char* key, rapidjson::Value value) {
    auto& allocator = document.GetAllocator();
    if (document.HasMember(key))
        document[key] = std::move(value);
    else
        document.AddMember(rapidjson::Value(key, allocator), std::move(value), allocator);
}

void SetText(rapidjson::Document& document, const char* key, const std::string& text) {
    SetMember(document, key, rapidjson::Value(text.c_str(), document.GetAllocator()));
}

}  // namespace

bool WriteDeploymentSettings(const std::string& path, const DeploymentEndpoints& endpoints, std::string& error) {
    rapidjson::Document document;
    std::ifstream in(path, std::ios::binary);
    // A file that does not open gives an empty object to fill. One that opens must parse, so an
    // empty file is refused.
    if (in) {
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!ReadJsonText(text, document) || !document.IsObject()) {
            error = "the settings file " + path + " is not a JSON object";
            return false;
        }
    } else {
        document.SetObject();
    }
    SetText(document, "apiHost", endpoints.apiHost);
    SetText(document, "assetHost", endpoints.assetHost);
    SetText(document, "chatHost", endpoints.chatHost);
    SetMember(document, "chatPort", rapidjson::Value(endpoints.chatPort));
    SetText(document, "roomHost", endpoints.roomHost);
    SetMember(document, "roomPort", rapidjson::Value(endpoints.roomPort));
    SetText(document, "caFile", endpoints.caFile);
    // An empty value here skips the member instead of clearing it, so one written by an earlier
    // run stays in the file.
    if (!endpoints.officialSite.empty()) SetText(document, "officialSite", endpoints.officialSite);
    if (!endpoints.chatBotUser.empty()) SetText(document, "chatBotUser", endpoints.chatBotUser);
    if (!endpoints.chatBotHost.empty()) SetText(document, "chatBotHost", endpoints.chatBotHost);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    document.Accept(writer);
    std::string why;
    if (!ios::ReplaceWholeFile(path, std::string(buffer.GetString(), buffer.GetSize()) + "\n", 0644, {}, why)) {
        error = "cannot write the settings file " + why;
        return false;
    }
    return true;
}

}  // namespace MorvaSampleServer
