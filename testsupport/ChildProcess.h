#pragma once
// One test of the suite's own binary run in a process of its own, so a test can have the game killed outright and
// started again: the child is a disabled test ("Fixture.DISABLED_Case", run with --gtest_also_run_disabled_tests)
// that reads what it should do from the environment the parent hands it.
#include <string>
#include <utility>
#include <vector>

namespace gametest {

struct ChildRun {
    bool exited = false;  // ended by itself, with exitCode
    int exitCode = -1;
    int signal = 0;  // the signal that ended it, else 0
    bool timedOut = false;
    std::string output;  // stdout and stderr together
    bool KilledOutright() const { return signal == 9 && !timedOut; }
    bool Passed() const { return exited && exitCode == 0; }
};

using ChildEnvironment = std::vector<std::pair<std::string, std::string>>;

// Runs the test in a child with the parent's environment plus these variables (replacing any of the same
// name) and, unless they name one, a TMPDIR of its own that is removed with everything in it once the child
// ended; a child still running after `seconds` is killed and reported as timed out.
ChildRun RunTestInChild(const std::string& testName, const ChildEnvironment& environment, double seconds = 60);

// The last lines of a child's output, for a failure message.
std::string TailOf(const std::string& output, size_t lines = 40);

}  // namespace gametest
