#pragma once
// The sample bundle's deployment settings: a flat JSON object of which the server rewrites only the
// keys naming its hosts, ports and CA file, keeping every other member and their order.
#include <string>

namespace MorvaSampleServer {

struct DeploymentEndpoints {
    std::string apiHost;    // "https://127.0.0.1:PORT/"
    std::string assetHost;  // likewise
    std::string chatHost;
    int chatPort = 0;
    std::string roomHost;
    int roomPort = 0;
    std::string caFile;        // the CA the client adds to the ones it trusts
    std::string officialSite;  // the site the maintenance notice opens when an answer names none; empty: kept
    // The chat bots' user and host, which the game checks beside their nicks; empty: not written.
    std::string chatBotUser;
    std::string chatBotHost;
};

// Rewrites (or creates) the settings file; false with a reason when it is not a JSON object or
// cannot be written. The file is replaced whole, never left half-written.
bool WriteDeploymentSettings(const std::string& path, const DeploymentEndpoints& endpoints, std::string& error);

}  // namespace MorvaSampleServer
