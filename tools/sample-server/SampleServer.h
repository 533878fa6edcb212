#pragma once
// The sample server: the game server's API, the asset host, the chat server and the room server on 127.0.0.1, each on
// a port chosen at start, all over the sample deployment's keys. Tests start it in their own process;
// morva-sample-server (main.cpp) starts it from the command line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/ApiTypes.h"
#include "tools/sample-server/AssetHost.h"
#include "tools/sample-server/FaultPlan.h"
#include "tools/sample-server/PlayerStore.h"
#include "tools/sample-server/chat/ChatHub.h"

namespace MorvaSampleServer {

struct SampleServerOptions {
    std::string dataDir;         // the asset host's folder; empty for none
    std::string certsDir;        // TLS files and the account key; written there when missing
    std::string statePath;       // the SQLite player state
    std::string settingsPath;    // the deployment settings to point at this server; empty for none
    std::string storeKeyFile;    // the store's receipt verification key (PEM); every receipt is refused without one
    std::string seed = "morva";  // what is drawn (gacha, the league's points), never a secret
    // Test-only: account ids, keys, tokens and the chat's passwords derived from the seed, so that answers repeat
    // byte for byte; anyone who knows the seed then holds every account. The command line cannot set it.
    bool fixedKeysForTests = false;
    bool reset = false;  // start the state over
    AccountKind accountKind = AccountKind::New;
    std::optional<int64_t> fixedTime;             // Unix seconds every answer gives as the server's time
    std::optional<int64_t> startTime;             // Unix seconds the clock reads at start, running on from there
    bool logRequests = false;                     // one line per request (never headers or bodies)
    MasterFault masterFault = MasterFault::None;  // how the master state request fails on purpose
    AssetFault assetFault = AssetFault::None;     // how bundle and raw-image downloads fail on purpose
    std::vector<ApiFault> apiFaults;              // API paths answered with an error code on purpose
    std::vector<FaultRule> faults;                // --faults: delays, drops, statuses, codes, spoilt answers
    std::optional<ChatConfig> chat;               // the chat rooms; the sample's rooms for the seed when absent
    bool coop = false;                 // a scripted master client waits in the co-op battle's room (CoopMaster.h)
    bool earlierWalletHistory = true;  // fifteen older entries under each wallet history, so each has two pages
    bool fullPresentBox = false;       // a new box holds the sample's 75 presents, not the three welcome ones
};

class SampleServer {
  public:
    SampleServer();
    ~SampleServer();
    SampleServer(const SampleServer&) = delete;
    SampleServer& operator=(const SampleServer&) = delete;

    // Starts every part or none; false with a reason.
    bool Start(const SampleServerOptions& options, std::string& error);
    void Stop();
    // Puts other --faults rules at work (their counts start over); for tests that sign in before the faults.
    void SetFaults(std::vector<FaultRule> rules);
    // How many requests each rule at work matched, in order: what a client really sent, retries included.
    std::vector<int64_t> FaultMatches() const;
    // The random strings the latest registrations and logins carried in their masks (at most 16), for a test's
    // secrets scan.
    std::vector<std::string> RandomStringsSeen() const;
    // The connections the API and the asset host accepted since the start (a connection carries several requests).
    int64_t ConnectionsAccepted() const;

    int ApiPort() const;
    int AssetPort() const;
    int ChatPort() const;
    int RoomPort() const;           // the realtime rooms' server
    std::string ApiHost() const;    // "https://127.0.0.1:PORT/"
    std::string AssetHost() const;  // likewise
    std::string CaFile() const;     // the CA clients trust for these hosts
    const ChatConfig& Chat() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace MorvaSampleServer
