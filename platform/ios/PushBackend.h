#pragma once
// The push backend's client SDK as a recording layer: the application and client keys it is handed, the
// device's installation record (named values, the device token, background saves), the push payloads
// handed to it and the notification openings it is told of. Nothing leaves the machine: a background save
// copies the record into the layer's own store, which stands for the backend, and a relaunch reads the
// current installation back from there. The keys are kept in memory only and are never logged. Main
// thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ios/PlistValue.h"

namespace ios::push {

// setApplicationId:clientKey:. Later calls replace the keys.
void SetApplicationKeys(const std::string& applicationKey, const std::string& clientKey);
bool HasApplicationKeys();
// Whether these are the keys the SDK holds (tests check the keys without reading them out).
bool ApplicationKeysEqual(const std::string& applicationKey, const std::string& clientKey);

// The current installation: made on first use (a new installation id, device type "ios", the device's
// time zone), or read back from the last save after a relaunch.
class Installation {
  public:
    static Installation& Current();

    // Named values ("objectId", "installationId", "deviceType", "deviceToken", "timeZone" and the
    // application's own columns); a missing name reads as null.
    const PlistValue& Get(const std::string& key) const { return values_.Get(key); }
    bool Has(const std::string& key) const { return values_.Has(key); }
    void Set(const std::string& key, PlistValue value) { values_.Set(key, std::move(value)); }
    // The token as the SDK keeps it: lower-case hexadecimal of the bytes.
    void SetDeviceTokenFromData(const std::vector<uint8_t>& token);
    // Stores the record in the backend; the first save gives it an object id. Outcomes are not reported.
    void SaveInBackground();

    const PlistValue& Values() const { return values_; }

  private:
    PlistValue values_ = PlistValue::MakeDictionary();
};

// handlePush: and the analytics of an application opened from a remote notification.
void HandlePush(const PlistValue& payload);
void TrackAppOpenedWithRemoteNotification(const PlistValue& payload);

struct PushRecords {
    int saves = 0;
    std::vector<PlistValue> handledPushes;
    std::vector<PlistValue> openedFromPushes;
};
const PushRecords& GetPushRecords();
// The installation as last saved in the backend (null before the first save).
PlistValue SavedInstallation();

// A new run of the application: the current installation is dropped (the next use reads the saved one),
// the keys and records are forgotten; the backend keeps what was saved.
void RelaunchPushBackendForTests();
// A fresh installation on a fresh backend.
void ResetPushBackendForTests();

}  // namespace ios::push
