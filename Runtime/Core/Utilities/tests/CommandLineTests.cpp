/*
 * Pins down how arguments are parsed, in which order registered callbacks run, and how the copy
 * buffer and user authorization behave. The command line, the copy buffer and the authorization
 * state belong to the process, so the tests put them back when done. The callback tests use a
 * table of their own and record calls as text, which makes the order a plain list to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "testsupport/ConsoleSilencer.h"

namespace {

// Restores an empty command line after each case.
class CommandLineTest : public ::testing::Test {
  protected:
    // The fixture keeps the vector, so the pointer array given to SetupArgv stays valid after this
    // call returns.
    void Use(std::vector<const char*> arguments) {
        m_Arguments = std::move(arguments);
        SetupArgv(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }
    void TearDown() override { SetupArgv(0, nullptr); }

  private:
    std::vector<const char*> m_Arguments;
};

TEST_F(CommandLineTest, FlagsAndValues) {
    struct Case {
        std::vector<const char*> arguments;
        const char* name;
        bool present;
        std::vector<std::string> values;
    };
    // Names match whole and without regard to case, after exactly one dash. Values run up to the
    // next argument with a dash. With "-x -x a" the first -x decides, and it has no values, so the
    // list is empty although the flag is present.
    const Case cases[] = {
        {{"app", "-x", "a", "b", "-y", "c"}, "x", true, {"a", "b"}},
        {{"app", "-x", "a", "b", "-y", "c"}, "y", true, {"c"}},
        {{"app", "-x", "a", "b", "-y", "c"}, "z", false, {}},
        {{"app", "-x", "-x", "a"}, "x", true, {}},
        {{"app", "-FmodDebugLevel", "3"}, "fmoddebuglevel", true, {"3"}},
        {{"app", "x", "-xx"}, "x", false, {}},
        {{"-batchmode"}, "batchmode", true, {}},  // the program path counts too
        {{"app", "--x", "a"}, "x", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.arguments);
        EXPECT_EQ(HasARGV(c.name), c.present);
        EXPECT_EQ(GetValuesForARGV(c.name), c.values);
        EXPECT_EQ(GetFirstValueForARGV(c.name), c.values.empty() ? "" : c.values.front());
    }
}

TEST_F(CommandLineTest, InteractiveModeFollowsBatchmodeAndAutomated) {
    struct Case {
        std::vector<const char*> arguments;
        bool batchmode, automated, interactive;
    };
    const Case cases[] = {
        {{"app"}, false, false, true},
        {{"app", "-BatchMode"}, true, false, false},
        {{"app", "-automated"}, false, true, false},
        {{"app", "-fmodprofiler"}, false, false, true},
    };
    for (const Case& c : cases) {
        Use(c.arguments);
        EXPECT_EQ(IsBatchmode(), c.batchmode);
        EXPECT_EQ(IsAutomated(), c.automated);
        EXPECT_EQ(IsInteractiveMode(), c.interactive);
    }
    // The last case is still in force here: two arguments, with their text unchanged.
    EXPECT_EQ(GetArgc(), 2);
    EXPECT_STREQ(GetArgv()[1], "-fmodprofiler");
}

// The callbacks take no arguments, so they reach the test's local log and table through these
// pointers.
std::vector<std::string>* gCalls = nullptr;
RuntimeCallbackTable* gTable = nullptr;
void InitA() { gCalls->push_back("init A"); }
void InitB() { gCalls->push_back("init B"); }
void InitLate() { gCalls->push_back("init late"); }
// Registers a further callback while the initializations are running. Its order 9 lies after the
// current 7, so the same pass still has to reach it.
void InitRegistersMore() {
    gCalls->push_back("init C");
    gTable->Register(InitLate, nullptr, 9);
}
void CleanA() { gCalls->push_back("clean A"); }
void CleanB() { gCalls->push_back("clean B"); }

TEST(RuntimeCallbackTable, InitialisesByOrderAndCleansUpInReverse) {
    std::vector<std::string> calls;
    gCalls = &calls;
    RuntimeCallbackTable table;
    gTable = &table;
    EXPECT_TRUE(table.Register(InitB, CleanB, 5));
    EXPECT_TRUE(table.Register(InitA, CleanA, -1));
    // An entry may lack both functions; it takes a place in the order but adds nothing to the log.
    EXPECT_TRUE(table.Register(nullptr, nullptr, 0));
    EXPECT_TRUE(table.Register(InitRegistersMore, nullptr, 7));
    table.ExecuteInitializations();
    table.ExecuteCleanups();
    // Orders -1, 0, 5, 7, 9 run upwards and the cleanups downwards. Only A and B have a cleanup,
    // so B (5) comes before A (-1).
    EXPECT_EQ(calls, (std::vector<std::string>{"init A", "init B", "init C", "init late", "clean B", "clean A"}));
    gCalls = nullptr;
    gTable = nullptr;
}

TEST(RuntimeCallbackTable, RefusesEntriesBeyondItsCapacity) {
    RuntimeCallbackTable table;
    for (int i = 0; i < RuntimeCallbackTable::kCapacity; ++i) ASSERT_TRUE(table.Register(nullptr, nullptr, i));
    SetConsoleFilterCallback(SwallowConsole);
    EXPECT_FALSE(table.Register(nullptr, nullptr, 0));
    SetConsoleFilterCallback(nullptr);
    EXPECT_EQ(table.GetCount(), RuntimeCallbackTable::kCapacity);
}

TEST(StartupState, CopyBufferAndUserAuthorization) {
    EXPECT_EQ(GetCopyBuffer(), "");
    SetCopyBuffer("copied");
    EXPECT_EQ(GetCopyBuffer(), "copied");
    SetCopyBuffer("");

    UserAuthorizationState& state = GetUserAuthorizationState();
    EXPECT_EQ(state.authorizedModes, 3);
    // A refusal leaves the granted modes as they were.
    ReplyToUserAuthorizationRequest(false);
    EXPECT_EQ(state.authorizedModes, 3);
    state.authorizedModes = 0;
    state.requestedModes = kUserAuthorizationMicrophone;
    EXPECT_EQ(GetUserAuthorizationRequestMode(), 2);
    // Consent moves the requested mode 2 into the granted modes and clears the request.
    ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(state.authorizedModes, 2);
    EXPECT_EQ(GetUserAuthorizationRequestMode(), 0);
    state.authorizedModes = 3;
}

}  // namespace
