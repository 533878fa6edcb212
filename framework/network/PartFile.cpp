#include "framework/network/PartFile.h"

#include <unistd.h>

#include <mutex>
#include <unordered_map>

namespace Pinwale::Network {
namespace {
std::string SlotPath(const std::string& target, int slot) {
    return slot == 1 ? target + ".part" : target + "." + std::to_string(slot) + ".part";
}

struct Claims {
    std::mutex lock;
    std::unordered_map<std::string, std::string> held;  // part path -> its target
    std::unordered_map<std::string, int> writers;       // target -> claims held
};

Claims& TheClaims() {
    // Never destroyed: a transfer thread may still release while the process exits.
    static Claims* claims = new Claims();
    return *claims;
}
}  // namespace

std::string ClaimPartFile(const std::string& target) {
    Claims& claims = TheClaims();
    std::lock_guard<std::mutex> hold(claims.lock);
    int& writers = claims.writers[target];
    if (writers == 0) {
        // Nothing here writes this file: the extra part files lying beside it are an earlier run's.
        for (int slot = 2; ::unlink(SlotPath(target, slot).c_str()) == 0; ++slot) {
        }
    }
    int slot = 1;
    while (claims.held.count(SlotPath(target, slot)) != 0) ++slot;
    std::string part = SlotPath(target, slot);
    claims.held.emplace(part, target);
    ++writers;
    return part;
}

void ReleasePartFile(const std::string& part) {
    if (part.empty()) return;
    Claims& claims = TheClaims();
    std::lock_guard<std::mutex> hold(claims.lock);
    auto found = claims.held.find(part);
    if (found == claims.held.end()) return;
    auto writers = claims.writers.find(found->second);
    if (writers != claims.writers.end() && --writers->second <= 0) claims.writers.erase(writers);
    claims.held.erase(found);
}

bool IsPartFileClaimed(const std::string& part) {
    Claims& claims = TheClaims();
    std::lock_guard<std::mutex> hold(claims.lock);
    return claims.held.count(part) != 0;
}

}  // namespace Pinwale::Network
