/*
 * Supplies what the request handlers share: the server's time, the hash of the published master
 * database, new account secrets, and the lookup of the account behind a request. Secrets come from
 * RandomBytes, or from the seed while fixedKeysForTests is set. Session keys are the exception to
 * pure randomness: an older state's logins get theirs derived once by MoveOverSessionKeys, after
 * which SessionKeyFor just reads the stored key. The master hash is cached between calls under the
 * file's size and modification time.
 */
#include "tools/sample-server/ServerContext.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace MorvaSampleServer {

namespace {

int64_t RealNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// Keeps the distance to the real clock, so Now() runs on at its pace. With the real clock at 1000
// and a start of 5000 the offset is 4000, and ten seconds later Now() gives 5010. A fixed time,
// when set, still wins over the offset.
void ServerClock::StartAt(int64_t unixSeconds) { offset_ = unixSeconds - RealNow(); }

int64_t ServerClock::Now() const {
    if (fixed_) return *fixed_;
    return RealNow() + offset_;
}

std::string DateTimeText(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

MasterDatabase ServerContext::Master() {
    MasterDatabase master;
    if (dataDir.empty()) return master;
    master.url = assetBase + kMasterDatabasePath;
    const std::string path = dataDir + "/" + kMasterDatabasePath;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // Forgetting size and time makes a file that comes back be hashed again, even if both are
        // as before.
        masterSize_ = masterTime_ = -1;
        masterHash_.clear();
        return master;
    }
    // Nanoseconds are part of the key, so a rewrite of equal size within the same second is still
    // noticed where the file system records it.
    const int64_t time = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    if (info.st_size != masterSize_ || time != masterTime_) {
        masterHash_.clear();
        // Size and time are stored only after a successful hash. After a failure they still differ
        // from the file's, so the next call tries again.
        if (FileMd5Hex(path, masterHash_)) {
            masterSize_ = info.st_size;
            masterTime_ = time;
        }
    }
    master.hash = masterHash_;
    return master;
}

namespace {

// Needs 16 bytes: their 32 hexadecimal digits are cut 8-4-4-4-12, which with four hyphens makes 36
// characters.
std::string GuidText(const std::string& bytes16) {
    const std::string hex = HexLower(bytes16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

// The session key the first state version derived for a login: the fixed keys' road, and what an older file's
// logged-in clients hold.
std::string DerivedSessionKey(const std::string& seed, const Account& account) {
    return DerivedSecret(seed,
                         "session key " + std::to_string(account.userId) + " " + std::to_string(account.authCount) +
                             " " + account.commonKey,
                         32);
}

}  // namespace

std::string ServerContext::NewDeviceId(int64_t userId) const {
    if (fixedKeysForTests) return GuidText(DerivedSecret(seed, "device id " + std::to_string(userId), 16));
    std::string bytes = RandomBytes(16);
    // The masks keep the random low bits and set the marker bits: 0xB7 in byte 6 becomes 0x47,
    // 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);  // version 4, variant 1: a random GUID
    bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
    return GuidText(bytes);
}

std::string ServerContext::NewCommonKey(int64_t userId) const {
    if (fixedKeysForTests) return DerivedSecret(seed, "common key " + std::to_string(userId), 32);
    return RandomBytes(32);
}

std::string ServerContext::NewSessionKey(const Account& account) const {
    if (fixedKeysForTests) return DerivedSessionKey(seed, account);
    return RandomBytes(32);
}

std::string ServerContext::SessionKeyFor(const Account& account) const { return account.sessionKey; }

std::string ServerContext::NewToken(size_t bytes) const { return HexLower(RandomBytes(bytes)); }

size_t ServerContext::MoveOverSessionKeys() {
    size_t moved = 0;
    const int64_t now = clock.Now();
    for (const Account& account : store.AccountsWithoutSessionKey())
        if (store.SetSessionKey(account.userId, DerivedSessionKey(seed, account), now)) ++moved;
    return moved;
}

std::optional<Account> ServerContext::FindIdentifiedAccount(const ApiRequest& request, ApiAnswer& answer,
                                                            std::string& identity) {
    identity = request.Header("X-USER-ID");
    std::optional<Account> account;
    // A user id that was sent decides alone: a malformed or unknown one fails the request without
    // trying the device id.
    if (!identity.empty()) {
        int64_t userId = 0;
        if (!ParseDecimal(identity, userId)) {
            answer.Fail(ApiError::Validation, "X-USER-ID is not a number");
            return std::nullopt;
        }
        account = store.FindByUserId(userId);
    } else {
        identity = request.Header("X-DEVICE-ID");
        if (identity.empty()) {
            answer.Fail(ApiError::Validation, "X-USER-ID or X-DEVICE-ID required");
            return std::nullopt;
        }
        account = store.FindByDeviceId(identity);
    }
    if (!account) answer.Fail(ApiError::DeviceNotFound, "no account for this identity");
    return account;
}

void ServerContext::RememberRandomString(const std::string& random) {
    std::lock_guard<std::mutex> lock(randomMutex_);
    randomStrings_.push_back(random);
    if (randomStrings_.size() > 16) randomStrings_.erase(randomStrings_.begin());
}

std::vector<std::string> ServerContext::RandomStrings() const {
    std::lock_guard<std::mutex> lock(randomMutex_);
    return randomStrings_;
}

}  // namespace MorvaSampleServer
