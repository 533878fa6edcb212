/*
 * Turns the hook list into a constant table and keeps two atomic flags per hook, filled and
 * reported, indexed by the enum value. FillPendingHook sets the first flag, and ReportPendingHook
 * warns only while it is clear, using the second to warn once. The ledger text and count come from
 * the table alone, so run-time fills do not change them.
 */
#include "Runtime/Core/Utilities/PendingHooks.h"

#include <array>
#include <atomic>

#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

constexpr size_t kPendingHookCount = static_cast<size_t>(PendingHook::kCount);

const PendingHookEntry kPendingHookLedger[] = {
#define MORVA_PENDING_HOOK_ENTRY(id, waiting, caller, filledBy) {PendingHook::id, #id, waiting, caller, filledBy},
    MORVA_PENDING_HOOKS(MORVA_PENDING_HOOK_ENTRY)
#undef MORVA_PENDING_HOOK_ENTRY
};
// Enum and table expand from the same list, so a hook's value is also its row.
static_assert(std::size(kPendingHookLedger) == kPendingHookCount);

// Callers may run on any thread (audio filters, the loading thread), so both flags are atomic.
std::array<std::atomic<bool>, kPendingHookCount> s_PendingHookFilled{};
std::array<std::atomic<bool>, kPendingHookCount> s_PendingHookReported{};

// An out-of-range value falls back to row 0 to keep table reads in bounds. Code that uses the
// flags checks the range first, so a bad value does not touch the first hook's state.
size_t PendingHookIndex(PendingHook hook) {
    const auto index = static_cast<size_t>(hook);
    return index < kPendingHookCount ? index : 0;
}

}  // namespace

std::span<const PendingHookEntry> GetPendingHookLedger() { return kPendingHookLedger; }

const PendingHookEntry& GetPendingHookEntry(PendingHook hook) { return kPendingHookLedger[PendingHookIndex(hook)]; }

int32_t CountPendingHooks() { return static_cast<int32_t>(kPendingHookCount); }

bool IsPendingHook(PendingHook hook) {
    if (static_cast<size_t>(hook) >= kPendingHookCount) return false;
    // Pairs with the release store in FillPendingHook: a thread that sees the hook filled also
    // sees what the filling thread wrote before marking it.
    return !s_PendingHookFilled[PendingHookIndex(hook)].load(std::memory_order_acquire);
}

void FillPendingHook(PendingHook hook) {
    if (static_cast<size_t>(hook) >= kPendingHookCount) return;
    s_PendingHookFilled[PendingHookIndex(hook)].store(true, std::memory_order_release);
}

bool ReportPendingHook(PendingHook hook) {
    if (!IsPendingHook(hook)) return false;
    const size_t index = PendingHookIndex(hook);
    // The exchange returns the old value, so when several threads arrive together only one logs;
    // the rest still return true.
    if (!s_PendingHookReported[index].exchange(true, std::memory_order_acq_rel)) {
        const PendingHookEntry& entry = kPendingHookLedger[index];
        WarningString(std::string(entry.waiting) + " skipped: waits for " + entry.filledBy);
    }
    return true;
}

std::string FormatPendingHookLedger() {
    std::string text;
    for (const PendingHookEntry& entry : kPendingHookLedger) {
        text += entry.name;
        text += ": ";
        text += entry.waiting;
        text += " | caller: ";
        text += entry.caller;
        text += " | filled by: ";
        text += entry.filledBy;
        text += '\n';
    }
    text += "pending hooks: " + std::to_string(kPendingHookCount) + "\n";
    return text;
}

void ResetPendingHooksForTests() {
    for (auto& filled : s_PendingHookFilled) filled.store(false);
    for (auto& reported : s_PendingHookReported) reported.store(false);
}
