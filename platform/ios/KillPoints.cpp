#include "platform/ios/KillPoints.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace ios {
namespace {

struct KillSpec {
    bool armed = false;
    std::string name;
    std::string detail;
    long reach = 1;
};

KillSpec ReadSpec() {
    KillSpec spec;
    const char* text = std::getenv("MORVA_KILL_AT");
    if (text == nullptr || *text == '\0') return spec;
    std::string value = text;
    if (const size_t hash = value.rfind('#'); hash != std::string::npos) {
        char* end = nullptr;
        const long n = std::strtol(value.c_str() + hash + 1, &end, 10);
        if (end != nullptr && *end == '\0' && n > 0) spec.reach = n;
        value.resize(hash);
    }
    if (const size_t colon = value.find(':'); colon != std::string::npos) {
        spec.detail = value.substr(colon + 1);
        value.resize(colon);
    }
    spec.name = value;
    spec.armed = !spec.name.empty();
    return spec;
}

void Say(std::string_view text) {
    // The log may be buffered; stderr written at once tells the test where the process went.
    while (!text.empty()) {
        const ssize_t put = ::write(STDERR_FILENO, text.data(), text.size());
        if (put <= 0) return;
        text.remove_prefix(size_t(put));
    }
}

const KillSpec& Spec() {
    static const KillSpec spec = ReadSpec();
    return spec;
}

}  // namespace

bool KillPointArmed(std::string_view name) { return Spec().armed && name == Spec().name; }

void ReachKillPoint(std::string_view name, std::string_view detail) {
    static std::atomic<long> reached{0};
    const KillSpec& spec = Spec();
    if (!spec.armed || name != spec.name) return;
    if (!spec.detail.empty() && detail.find(spec.detail) == std::string_view::npos) return;
    if (reached.fetch_add(1) + 1 != spec.reach) return;
    std::string line = "kill point reached: ";
    line.append(name);
    if (!detail.empty()) line.append(" ").append(detail);
    line += '\n';
    Say(line);
    ::kill(::getpid(), SIGKILL);
    ::pause();
}

}  // namespace ios
