#pragma once
// What every handler of the game server shares: the player state, the account keys, the clock, the
// hosts the client was given and the published master database. Handlers run one at a time, so the
// context needs no locks of its own.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/ApiTypes.h"
#include "tools/sample-server/FaultPlan.h"
#include "tools/sample-server/PlayerStore.h"

namespace MorvaSampleServer {

struct ChatConfig;

// Unix seconds: the real clock, a fixed moment (--time) so that answers repeat byte for byte, or the real
// clock's pace from a chosen start (--start-time) so that a play's day does not depend on the hour it runs.
class ServerClock {
  public:
    void Fix(int64_t unixSeconds) { fixed_ = unixSeconds; }
    // From now on the clock reads unixSeconds and runs on at the real clock's pace.
    void StartAt(int64_t unixSeconds);
    int64_t Now() const;

  private:
    std::optional<int64_t> fixed_;
    int64_t offset_ = 0;  // added to the real clock
};

// "yyyy-MM-dd HH:mm:ss" in UTC, the date-time text of the player record.
std::string DateTimeText(int64_t unixSeconds);

// Where the master database lies under the data folder, and so under the asset host.
inline constexpr const char* kMasterDatabasePath = "master/master.db";

struct MasterDatabase {
    std::string hash;  // MD5 of the published (encrypted) file, lower-case hexadecimal; empty without one
    std::string url;   // where the asset host serves it
};

struct ServerContext {
    std::string seed;
    ServerClock clock;
    PlayerStore store;
    MaskKey maskKey;
    StoreReceiptKey storeKey;  // receipts are refused while it has no key
    AccountKind newAccountKind = AccountKind::New;
    MasterFault masterFault = MasterFault::None;
    std::vector<ApiFault> apiFaults;
    FaultPlan faults;       // --faults: the API road and the asset host consult it per request
    std::string apiBase;    // "https://127.0.0.1:PORT/", as the client's API host
    std::string assetBase;  // the asset host, likewise
    std::string dataDir;    // the asset host's folder; empty when none was given
    const ChatConfig* chat = nullptr;
    bool earlierWalletHistory = true;  // the wallet histories end with the sample's older entries
    bool fullPresentBox = false;       // a new box holds the sample's 75 presents (WelcomePresents)

    // The published master database, hashed again only when the file changed.
    MasterDatabase Master();

    // The random strings the latest account requests carried (at most 16), so a test can look for them where
    // they must not be; kept in memory only.
    void RememberRandomString(const std::string& random);
    std::vector<std::string> RandomStrings() const;

    // Test-only: the accounts' ids and keys derived from the seed and the user id, so that an answer repeats byte for
    // byte. Anything an outsider knows then yields the keys: the command line has no way to set it.
    bool fixedKeysForTests = false;

    // An account's secrets: from the system's random source (the fixed keys for tests but), kept in the state.
    std::string NewDeviceId(int64_t userId) const;            // a GUID in its 36-character form
    std::string NewCommonKey(int64_t userId) const;           // 32 key bytes
    std::string NewSessionKey(const Account& account) const;  // 32 key bytes for the login being accepted
    std::string SessionKeyFor(const Account& account) const;  // the stored key of the account's current login
    // Random text for tokens and payloads (hexadecimal of `bytes` random bytes).
    std::string NewToken(size_t bytes) const;

    // The accounts an older state file holds with a login but no stored session key get the key that file's
    // server derived for their login (the client holds it), so their sessions go on; returns how many.
    size_t MoveOverSessionKeys();

    // The account a request names by "X-USER-ID" (decimal) or else "X-DEVICE-ID", with the identity text
    // as sent (what the client signs). Fails the answer (Validation without an identity, DeviceNotFound
    // for an unknown one) and returns none.
    std::optional<Account> FindIdentifiedAccount(const ApiRequest& request, ApiAnswer& answer, std::string& identity);

  private:
    mutable std::mutex randomMutex_;
    std::vector<std::string> randomStrings_;
    int64_t masterSize_ = -1;
    int64_t masterTime_ = -1;
    std::string masterHash_;
};

}  // namespace MorvaSampleServer
