/*
 * Keeps the push client's state in one process-wide object and records what the application does
 * with it. Installation::Current builds the live record from the saved copy or from new defaults,
 * and SaveInBackground copies it back. The live record and the saved copy are separate values, so
 * changes reach the saved one only through a save. The test functions at the end drop parts of
 * this state to imitate a relaunch or a new device.
 */
#include "platform/ios/PushBackend.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "Runtime/Core/Utilities/StringUtilities.h"
#include "platform/ios/AppEnvironment.h"

namespace ios::push {

namespace {
struct PushBackendState {
    std::string applicationKey;
    std::string clientKey;
    std::unique_ptr<Installation> current;
    PlistValue saved;  // the backend's copy
    PushRecords records;
    uint64_t nextObjectId = 1;
};
PushBackendState& Backend() {
    static PushBackendState* s_State = new PushBackendState();
    return *s_State;
}

// A random UUID in its usual lower-case form (8-4-4-4-12 digits).
std::string NewInstallationId() {
    // Returns an empty text when no GUID can be made. The buffer holds 32 digits and a terminator.
    uint8_t bytes[16];
    if (!NewGUID(bytes)) return std::string();
    char hex[33] = {};
    BytesToHexString(bytes, 16, hex);
    const std::string digits(hex, 32);
    return digits.substr(0, 8) + "-" + digits.substr(8, 4) + "-" + digits.substr(12, 4) + "-" + digits.substr(16, 4) +
           "-" + digits.substr(20);
}
}  // namespace

void SetApplicationKeys(const std::string& applicationKey, const std::string& clientKey) {
    Backend().applicationKey = applicationKey;
    Backend().clientKey = clientKey;
}

bool HasApplicationKeys() { return !Backend().applicationKey.empty() && !Backend().clientKey.empty(); }

bool ApplicationKeysEqual(const std::string& applicationKey, const std::string& clientKey) {
    return Backend().applicationKey == applicationKey && Backend().clientKey == clientKey;
}

// The reference is valid until RelaunchPushBackendForTests destroys the record, so fetch it again
// after that.
Installation& Installation::Current() {
    PushBackendState& backend = Backend();
    if (!backend.current) {
        backend.current = std::make_unique<Installation>();
        if (backend.saved.IsDictionary()) {
            // Shares the dictionary with the saved copy until the first Set, which clones it and
            // leaves the saved copy untouched.
            backend.current->values_ = backend.saved;
        } else {
            backend.current->Set("installationId", PlistValue::String(NewInstallationId()));
            backend.current->Set("deviceType", PlistValue::String("ios"));
        }
        // The SDK keeps the device's zone current on every launch.
        backend.current->Set("timeZone", PlistValue::String(CurrentAppEnvironment().TimeZoneName()));
    }
    return *backend.current;
}

void Installation::SetDeviceTokenFromData(const std::vector<uint8_t>& token) {
    // Two digits per byte: a 32-byte token gives 64 characters, an empty token an empty text.
    std::string hex(token.size() * 2, '0');
    if (!token.empty()) BytesToHexString(token.data(), token.size(), hex.data());
    Set("deviceToken", PlistValue::String(hex));
}

void Installation::SaveInBackground() {
    PushBackendState& backend = Backend();
    // The id is set before the copy is taken, so the saved record contains it and a relaunched
    // installation keeps it. The first one is "inst000001".
    if (!Has("objectId")) {
        char id[16];
        std::snprintf(id, sizeof id, "inst%06llu", static_cast<unsigned long long>(backend.nextObjectId++));
        Set("objectId", PlistValue::String(id));
    }
    backend.saved = values_;
    ++backend.records.saves;
}

void HandlePush(const PlistValue& payload) { Backend().records.handledPushes.push_back(payload); }

void TrackAppOpenedWithRemoteNotification(const PlistValue& payload) {
    Backend().records.openedFromPushes.push_back(payload);
}

const PushRecords& GetPushRecords() { return Backend().records; }

PlistValue SavedInstallation() { return Backend().saved; }

void RelaunchPushBackendForTests() {
    PushBackendState& backend = Backend();
    // The saved copy is left alone on purpose of the next Current call, which reads it back.
    backend.current.reset();
    backend.applicationKey.clear();
    backend.clientKey.clear();
    backend.records = PushRecords();
}

void ResetPushBackendForTests() {
    // Drops the live record first; with the saved copy cleared too, the next Current call creates
    // a new installation id.
    RelaunchPushBackendForTests();
    Backend().saved = PlistValue();
}

}  // namespace ios::push
