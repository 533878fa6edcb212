#pragma once
// The sample's installation as a device has it: the generator's game bundle and server folder, and a client
// pointed at a sample server that serves them (its deployment, the authority it trusts, the master database it
// keeps once downloaded). Shared by the suites and benchmarks that play the downloaded content.
#include <filesystem>
#include <string>

namespace gametest {

// The sample generator's game bundle and server folder, under `folder` as "bundle" and "server".
struct GeneratedSample {
    std::filesystem::path folder;
    std::string command;
    bool made = false;
};

// Written once per process by the generator at `tool` (it takes seconds; its output for one seed is the same every
// time) and removed when the process ends; later calls return the same sample whatever tool they name.
const GeneratedSample& TheGeneratedSample(const char* tool);

// The client's side of a sample installation under `root` ("bundle" and "server" as the generator writes them):
// the bundle's deployment with its asset host set to `assetHost`, `authorityFile` trusted, and the server's master
// database deciphered into the persistent files folder. False with the reason.
bool PointClientAtSample(const std::filesystem::path& root, const std::string& assetHost,
                         const std::string& authorityFile, std::string& error);

}  // namespace gametest
