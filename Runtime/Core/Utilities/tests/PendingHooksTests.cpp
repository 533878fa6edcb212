/*
 * Tests the pending-hook ledger from three sides: its formatted text, its table of entries, and
 * the warnings logged when a hook is reported. The fixture resets the hooks and sends log messages
 * to its own vector before a test runs, then undoes both, so a hook filled in one test is pending
 * again in the next. Hooks are taken from the ledger by position, so the tests do not depend on
 * particular hook names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PendingHooks.h"

namespace {

// Points at the running fixture's vector, because the log callback is a plain function and cannot
// carry the fixture. It is null between tests, and messages are then dropped.
std::vector<std::string>* gPendingHookWarnings = nullptr;

void CapturePendingHookWarning(const std::string& message, const std::string&, LogType type) {
    if (gPendingHookWarnings != nullptr && type == LogType::Warning) gPendingHookWarnings->push_back(message);
}

int SilencePendingHookConsole(int, const char*, va_list) { return 0; }

class PendingHooksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetPendingHooksForTests();
        gPendingHookWarnings = &warnings;
        SetLogReceivedCallback(CapturePendingHookWarning, false);
        SetConsoleFilterCallback(SilencePendingHookConsole);
    }
    void TearDown() override {
        // The callback goes first, so no message can arrive through it once the vector is gone.
        SetLogReceivedCallback(nullptr, false);
        SetConsoleFilterCallback(nullptr);
        gPendingHookWarnings = nullptr;
        ResetPendingHooksForTests();
    }
    std::vector<std::string> warnings;
};

// CI reads the "pending hooks: N" line of this test's output.
TEST_F(PendingHooksTest, LedgerPrintsEveryEntryWithCallerAndFiller) {
    const std::string ledger = FormatPendingHookLedger();
    std::printf("%s", ledger.c_str());
    std::set<std::string> names;
    for (const PendingHookEntry& entry : GetPendingHookLedger()) {
        // Looking an entry up by its hook must give the very same object, not an equal copy.
        EXPECT_EQ(&GetPendingHookEntry(entry.hook), &entry);
        EXPECT_TRUE(names.insert(entry.name).second) << "duplicate " << entry.name;
        for (const char* text : {entry.waiting, entry.caller, entry.filledBy}) EXPECT_GT(std::string(text).size(), 3u);
        EXPECT_NE(std::string(entry.caller).find('/'), std::string::npos) << entry.name << " names no caller file";
        EXPECT_NE(ledger.find(std::string(entry.name) + ": "), std::string::npos);
    }
    EXPECT_EQ(CountPendingHooks(), static_cast<int32_t>(GetPendingHookLedger().size()));
    EXPECT_NE(ledger.find("pending hooks: " + std::to_string(CountPendingHooks()) + "\n"), std::string::npos);
}

TEST_F(PendingHooksTest, ReportWarnsOncePerRunAndStopsOnceFilled) {
    const PendingHook hook = GetPendingHookLedger()[0].hook;
    EXPECT_TRUE(IsPendingHook(hook));
    EXPECT_TRUE(ReportPendingHook(hook));
    // A repeated report still returns true for a pending hook but adds no second warning.
    EXPECT_TRUE(ReportPendingHook(hook));
    ASSERT_EQ(warnings.size(), 1u);
    const PendingHookEntry& entry = GetPendingHookEntry(hook);
    EXPECT_EQ(warnings[0], std::string(entry.waiting) + " skipped: waits for " + entry.filledBy);

    FillPendingHook(hook);
    // Filling changes the hook's state only; the count below covers ledger entries, filled or not.
    EXPECT_FALSE(IsPendingHook(hook));
    EXPECT_FALSE(ReportPendingHook(hook));
    EXPECT_EQ(warnings.size(), 1u);
    // Filling one hook leaves the others pending and the ledger's count unchanged.
    if (GetPendingHookLedger().size() > 1) {
        EXPECT_TRUE(IsPendingHook(GetPendingHookLedger()[1].hook));
    }
    EXPECT_EQ(CountPendingHooks(), static_cast<int32_t>(GetPendingHookLedger().size()));
}

}  // namespace
