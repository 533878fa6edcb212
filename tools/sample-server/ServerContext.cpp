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
        masterSize_ = masterTime_ = -1;
        masterHash_.clear();
        return master;
    }
    const int64_t time = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    if (info.st_size != masterSize_ || time != masterTime_) {
        masterHash_.clear();
        if (FileMd5Hex(path, masterHash_)) {
            masterSize_ = info.st_size;
            masterTime_ = time;
        }
    }
    master.hash = masterHash_;
    return master;
}

std::string ServerContext::DeviceIdFor(int64_t userId) const {
    const std::string hex = HexLower(DerivedSecret(seed, "device id " + std::to_string(userId), 16));
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

std::string ServerContext::CommonKeyFor(int64_t userId) const {
    return DerivedSecret(seed, "common key " + std::to_string(userId), 32);
}

std::string ServerContext::SessionKeyFor(const Account& account) const {
    return DerivedSecret(seed,
                         "session key " + std::to_string(account.userId) + " " + std::to_string(account.authCount) +
                             " " + account.commonKey,
                         32);
}

std::optional<Account> ServerContext::FindIdentifiedAccount(const ApiRequest& request, ApiAnswer& answer,
                                                            std::string& identity) {
    identity = request.Header("X-USER-ID");
    std::optional<Account> account;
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
