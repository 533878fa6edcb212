/*
 * Loads a flat JSON object into an ordered list of typed entries and applies part of it at launch.
 * The first request for the main settings reads the bundle's file, parses it and caches the
 * outcome; later requests return the same object until it is set or reloaded. Parsing is all or
 * nothing, so a damaged file leaves no partial settings behind. Applying them signs in the named
 * game-service player, then resolves the certificate file and hands it to web requests if it can
 * be opened. The cached state has no lock.
 */
#include "platform/ios/DeploymentSettings.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <fstream>

#include "platform/ios/GameCenter.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/WWW.h"

namespace ios {

const DeploymentSettings::Entry* DeploymentSettings::Find(std::string_view key) const {
    for (const Entry& entry : entries_)
        if (entry.key == key) return &entry;
    return nullptr;
}

// Finds the entry or appends one of kind Text. The reference holds only until the next append,
// which may move the vector's storage, so the setters fill it at once.
DeploymentSettings::Entry& DeploymentSettings::Slot(std::string_view key) {
    for (Entry& entry : entries_)
        if (entry.key == key) return entry;
    entries_.emplace_back();
    entries_.back().key = std::string(key);
    return entries_.back();
}

// A key of another kind reads as if it were absent: GetString on an integer 8080 returns the
// fallback, not "8080".
std::string DeploymentSettings::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->kind == Kind::Text ? entry->text : std::string(fallback);
}

int64_t DeploymentSettings::GetInteger(std::string_view key, int64_t fallback) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->kind == Kind::Integer ? entry->integer : fallback;
}

bool DeploymentSettings::GetBool(std::string_view key, bool fallback) const {
    const Entry* entry = Find(key);
    return entry != nullptr && entry->kind == Kind::Boolean ? entry->integer != 0 : fallback;
}

void DeploymentSettings::SetString(std::string_view key, std::string_view value) {
    Entry& entry = Slot(key);
    entry.kind = Kind::Text;
    entry.text = std::string(value);
    // Each setter clears the field its kind does not use. Equality compares both fields, so a
    // leftover value would make equal settings differ.
    entry.integer = 0;
}

void DeploymentSettings::SetInteger(std::string_view key, int64_t value) {
    Entry& entry = Slot(key);
    entry.kind = Kind::Integer;
    entry.text.clear();
    entry.integer = value;
}

void DeploymentSettings::SetBool(std::string_view key, bool value) {
    Entry& entry = Slot(key);
    entry.kind = Kind::Boolean;
    entry.text.clear();
    entry.integer = value ? 1 : 0;
}

// Order counts: the same members added in a different order compare unequal, just as they are
// written in a different order.
bool DeploymentSettings::operator==(const DeploymentSettings& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& a = entries_[i];
        const Entry& b = other.entries_[i];
        if (a.key != b.key || a.kind != b.kind || a.text != b.text || a.integer != b.integer) return false;
    }
    return true;
}

namespace {
bool FailDeployment(DeploymentSettings& out, std::string* error, std::string why) {
    out = DeploymentSettings();
    if (error != nullptr) *error = std::move(why);
    return false;
}
}  // namespace

bool ParseDeploymentSettings(std::string_view text, DeploymentSettings& out, std::string* error) {
    out = DeploymentSettings();
    // Exactly 65536 bytes is accepted, 65537 is refused. The check comes before parsing, so an
    // oversized text costs no parse.
    if (text.size() > kMaxDeploymentFileBytes) return FailDeployment(out, error, "the file is larger than 64 KiB");
    rapidjson::Document document;
    // Iterative: deep nesting in a damaged file costs heap, not stack.
    document.Parse<rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document.HasParseError()) {
        return FailDeployment(out, error,
                              std::string(rapidjson::GetParseError_En(document.GetParseError())) + " at offset " +
                                  std::to_string(document.GetErrorOffset()));
    }
    if (!document.IsObject()) return FailDeployment(out, error, "the file holds no object");
    // Bounds the duplicate search below, which scans the entries read so far for each member: 256
    // members need at most 32640 key comparisons.
    if (document.MemberCount() > kMaxDeploymentEntries) return FailDeployment(out, error, "too many members");
    DeploymentSettings settings;
    // By index: the member iterators' comparison is ambiguous to C++20 compilers in a range-for.
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i) {
        const auto& member = *(document.MemberBegin() + i);
        // Built with the explicit length because a JSON string may contain an escaped NUL, at
        // which a plain C string would end.
        const std::string key(member.name.GetString(), member.name.GetStringLength());
        if (key.empty() || key.size() > kMaxDeploymentTextBytes) return FailDeployment(out, error, "a bad key");
        // RapidJSON keeps repeated members, so without this check SetString and its siblings would
        // quietly let the last one win.
        if (settings.Has(key)) return FailDeployment(out, error, "the key \"" + key + "\" appears twice");
        const rapidjson::Value& value = member.value;
        if (value.IsString()) {
            if (value.GetStringLength() > kMaxDeploymentTextBytes)
                return FailDeployment(out, error, "the text of \"" + key + "\" is too long");
            settings.SetString(key, std::string_view(value.GetString(), value.GetStringLength()));
        } else if (value.IsInt64()) {
            // Only whole numbers in the signed 64-bit range get here. 8080 does; 8080.0 is parsed
            // as a double, and 9223372036854775808 is one too large, so both end in the refusal
            // below.
            settings.SetInteger(key, value.GetInt64());
        } else if (value.IsBool()) {
            settings.SetBool(key, value.GetBool());
        } else {
            return FailDeployment(out, error, "\"" + key + "\" is not a text, a whole number or a boolean");
        }
    }
    // The caller's object is filled only now, after the last member has passed.
    out = std::move(settings);
    return true;
}

namespace {
// A text as a JSON string, escaped by the writer.
std::string DeploymentJsonString(const std::string& text) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(text.data(), rapidjson::SizeType(text.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}
}  // namespace

// Empty settings give an opening and a closing brace on two lines. The result parses back to equal
// settings as long as they keep to the parser's limits and hold valid UTF-8 and distinct,
// non-empty keys.
std::string WriteDeploymentSettings(const DeploymentSettings& settings) {
    std::string text = "{\n";
    const auto& entries = settings.Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const DeploymentSettings::Entry& entry = entries[i];
        text += "  " + DeploymentJsonString(entry.key) + ": ";
        switch (entry.kind) {
            case DeploymentSettings::Kind::Text:
                text += DeploymentJsonString(entry.text);
                break;
            case DeploymentSettings::Kind::Integer:
                text += std::to_string(entry.integer);
                break;
            case DeploymentSettings::Kind::Boolean:
                text += entry.integer != 0 ? "true" : "false";
                break;
        }
        // JSON allows no comma after the last member, so that one gets only the line break.
        text += i + 1 < entries.size() ? ",\n" : "\n";
    }
    text += "}\n";
    return text;
}

std::string DeploymentSettingsPath() { return BundleFolder() + "/Data/deployment.json"; }

namespace {
struct MainDeploymentState {
    DeploymentSettings settings;
    bool loaded = false;
};
MainDeploymentState& GetMainDeploymentState() {
    static MainDeploymentState state;
    return state;
}

// The file's bytes up to one past the limit (a larger file is refused by the parser); false when missing.
bool ReadDeploymentFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The extra byte makes an oversized file visible: it yields 65537 bytes and the parser refuses
    // it, where a read of exactly the limit would pass off a cut file as complete.
    text.resize(kMaxDeploymentFileBytes + 1);
    in.read(text.data(), std::streamsize(text.size()));
    // A shorter file sets the stream's fail state, but gcount still gives the bytes read, so the
    // text shrinks to the real length.
    text.resize(size_t(in.gcount()));
    return true;
}
}  // namespace

// The reference is to the shared state, so a later set or reload changes what its holder sees.
// Copy the settings to keep them across such a call.
const DeploymentSettings& MainDeploymentSettings() {
    MainDeploymentState& state = GetMainDeploymentState();
    if (!state.loaded) {
        // Set before the read, so a missing or damaged file is tried and logged once and not at
        // each call; ReloadMainDeploymentSettings allows another try.
        state.loaded = true;
        const std::string path = DeploymentSettingsPath();
        std::string text, error;
        if (ReadDeploymentFile(path, text) && !ParseDeploymentSettings(text, state.settings, &error))
            std::fprintf(stderr, "The bundle's deployment settings (%s) were not read: %s\n", path.c_str(),
                         error.c_str());
    }
    return state.settings;
}

void SetMainDeploymentSettings(DeploymentSettings settings) {
    MainDeploymentState& state = GetMainDeploymentState();
    state.settings = std::move(settings);
    // Keeps the next MainDeploymentSettings call from reading the bundle's file over these
    // settings.
    state.loaded = true;
}

void ReloadMainDeploymentSettings() {
    MainDeploymentState& state = GetMainDeploymentState();
    state.settings = DeploymentSettings();
    state.loaded = false;
}

// There are three outcomes: true with a path, true with an empty path when no file is named, and
// false when the name is refused. Callers must therefore test the path as well as the result.
// "/certs/ca.pem" is returned as written, while "ca.pem" is joined to the data folder.
bool ResolveDeploymentCertificateAuthorities(const DeploymentSettings& settings, const std::string& dataFolder,
                                             std::string& path) {
    path.clear();
    const std::string name = settings.GetString("caFile");
    if (name.empty()) return true;
    if (name[0] == '/') {
        path = name;
        return true;
    }
    return JoinBelowFolder(dataFolder, name, path);
}

// The player comes first because the certificate steps return early; a refused or unreadable file
// must not skip the sign-in.
void ApplyDeploymentSettings() {
    const DeploymentSettings& settings = MainDeploymentSettings();
    // The device's game-service account, when the deployment names one (the sample run's player).
    const std::string gameCenterPlayer = settings.GetString("gameCenterPlayerID");
    if (!gameCenterPlayer.empty()) {
        GameCenterPlayer player;
        player.playerID = gameCenterPlayer;
        player.alias = settings.GetString("gameCenterAlias");
        SetGameCenterPlayerSignedIn(player);
    }
    std::string path;
    if (!ResolveDeploymentCertificateAuthorities(settings, BundleFolder() + "/Data", path)) {
        std::fprintf(stderr, "The deployment's certificate authorities \"%s\" leave the data folder; not used\n",
                     settings.GetString("caFile").c_str());
        return;
    }
    if (path.empty()) return;
    // The temporary stream only tests that the file opens. Its contents are not examined here, so
    // a file that is not valid PEM still gets handed on.
    if (!std::ifstream(path, std::ios::binary)) {
        std::fprintf(stderr, "The deployment's certificate authorities %s cannot be read; not used\n", path.c_str());
        return;
    }
    SetWebRequestCertificateAuthorities(path);
}

}  // namespace ios
