// The bundle's deployment settings (Data/deployment.json) parsed as the launch reads them; what parses
// is written and parsed back equal, and its certificate-authority name resolved below a folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ios/DeploymentSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ios::DeploymentSettings settings;
    if (!ios::ParseDeploymentSettings(std::string_view(reinterpret_cast<const char*>(data), size), settings)) return 0;
    ios::DeploymentSettings again;
    if (!ios::ParseDeploymentSettings(ios::WriteDeploymentSettings(settings), again) || !(again == settings))
        __builtin_trap();
    std::string path;
    // A relative name that resolves never leaves the folder.
    if (ios::ResolveDeploymentCertificateAuthorities(settings, "/bundle/Data", path) && !path.empty() &&
        settings.GetString("caFile")[0] != '/' && path.rfind("/bundle/Data/", 0) != 0)
        __builtin_trap();
    return 0;
}
