/*
 * Lets a test kill the process at a chosen moment. A spec, read from the environment on first use
 * or set later by a test, is split into a name, an optional detail and a reach count, held in one
 * shared state. Callers report each moment through ReachKillPoint, which counts the matching ones
 * and ends the process at the chosen one. The atomic flag keeps the unarmed path free of locking;
 * the mutex guards the spec and its count.
 */
#include "platform/ios/KillPoints.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

namespace ios {
namespace {

struct KillSpec {
    std::string name;
    std::string detail;
    long reach = 1;
    long reached = 0;
};

// The count is cut off at the last '#' before the detail is cut off at the first ':', so
// "download:a:b#3" gives name "download", detail "a:b" and reach 3. A count that is not a positive
// whole number is dropped and reach stays 1.
KillSpec ParseSpec(std::string value) {
    KillSpec spec;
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
    return spec;
}

struct KillState {
    std::mutex mutex;
    KillSpec spec;
    std::atomic<bool> armed{false};
    KillState() {
        const char* text = std::getenv("MORVA_KILL_AT");
        if (text == nullptr || *text == '\0') return;
        spec = ParseSpec(text);
        armed = !spec.name.empty();
    }
};

KillState& State() {
    static KillState state;
    return state;
}

void Say(std::string_view text) {
    // The log may be buffered; stderr written at once tells the test where the process went.
    while (!text.empty()) {
        // A write may take just part of the text, so the rest is offered again; an error gives up.
        const ssize_t put = ::write(STDERR_FILENO, text.data(), text.size());
        if (put <= 0) return;
        text.remove_prefix(size_t(put));
    }
}

}  // namespace

bool KillPointArmed(std::string_view name) {
    KillState& state = State();
    if (!state.armed.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> lock(state.mutex);
    return name == state.spec.name;
}

void ReachKillPoint(std::string_view name, std::string_view detail) {
    KillState& state = State();
    if (!state.armed.load(std::memory_order_acquire)) return;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const KillSpec& spec = state.spec;
        if (name != spec.name) return;
        if (!spec.detail.empty() && detail.find(spec.detail) == std::string_view::npos) return;
        // Counted under the lock and tested for equality, so one reach alone gets through even
        // when threads arrive together.
        if (++state.spec.reached != spec.reach) return;
    }
    std::string line = "kill point reached: ";
    line.append(name);
    if (!detail.empty()) line.append(" ").append(detail);
    line += '\n';
    Say(line);
    ::kill(::getpid(), SIGKILL);
    ::pause();
}

void SetKillPointForTests(std::string_view spec) {
    KillState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.spec = ParseSpec(std::string(spec));
    state.armed.store(!state.spec.name.empty(), std::memory_order_release);
}

}  // namespace ios
