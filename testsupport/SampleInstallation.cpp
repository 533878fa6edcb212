/*
 * Makes a sample installation by running the generator as a shell command, and prepares the
 * client's state to use such an installation. TheGeneratedSample only reports through `made`
 * whether the command succeeded, so callers check it before using the folder. PointClientAtSample
 * works in order: deployment, certificate authority, then the master database, whose key comes
 * from the deployment.
 */
#include "testsupport/SampleInstallation.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/WWW.h"
#include "platform/managed/String.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace gametest {
namespace fs = std::filesystem;

namespace {
bool ReadAll(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
}  // namespace

const GeneratedSample& TheGeneratedSample(const char* tool) {
    static const GeneratedSample sample = [tool] {
        GeneratedSample made;
        made.folder = fs::temp_directory_path() / ("game-sample-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier process may have this name.
        fs::remove_all(made.folder);
        fs::create_directories(made.folder);
        made.command = std::string(tool) + " --game --bundle '" + (made.folder / "bundle").string() + "' --server '" +
                       (made.folder / "server").string() + "' --seed test >/dev/null";
        made.made = std::system(made.command.c_str()) == 0;
        return made;
    }();
    // Registered once the sample is made, so it runs before the sample's own destruction.
    [[maybe_unused]] static const bool removed = [] {
        std::atexit([] {
            // The error_code overload reports failure without throwing, and an exception leaving
            // an exit handler would terminate the process.
            std::error_code error;
            fs::remove_all(sample.folder, error);
        });
        return true;
    }();
    return sample;
}

bool PointClientAtSample(const fs::path& root, const std::string& assetHost, const std::string& authorityFile,
                         std::string& error) {
    std::string deployment;
    ios::DeploymentSettings settings;
    if (!ReadAll(root / "bundle/Data/deployment.json", deployment) ||
        !ios::ParseDeploymentSettings(deployment, settings, &error)) {
        error = "the bundle's deployment could not be read: " + error;
        return false;
    }
    // Changes the parsed settings in memory; deployment.json keeps its own host.
    settings.SetString("assetHost", assetHost);
    ios::SetMainDeploymentSettings(settings);
    ::SetWebRequestCertificateAuthorities(authorityFile);
    std::string enciphered;
    std::vector<uint8_t> plain;
    if (!ReadAll(root / "server/master/master.db", enciphered) ||
        !SampleData::DecipherBlocks256(std::vector<uint8_t>(enciphered.begin(), enciphered.end()),
                                       settings.GetString("masterDatabaseKey"), plain)) {
        error = "the server's master database could not be read";
        return false;
    }
    const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    fs::create_directories(files);
    std::ofstream out(files + "/_master.db", std::ios::binary);
    out.write(reinterpret_cast<const char*>(plain.data()), std::streamsize(plain.size()));
    // Flushing pushes buffered bytes out here, so a late write error is seen. A failed open also
    // ends here, as the stream's failed state persists.
    if (!out.flush()) {
        error = "the master database could not be written in " + files;
        return false;
    }
    return true;
}

}  // namespace gametest
