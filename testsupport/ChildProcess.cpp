/*
 * Starts the running test binary again with a filter for one test, waits for it with a time limit,
 * and hands back how it ended and what it printed. Output goes through a file in a temporary
 * folder, so the parent needs no reader while the child runs. The folder must outlive the child
 * and the reading of that file, so it is removed last. Set-up failures return early with only the
 * output text filled in.
 */
#include "testsupport/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace gametest {

ChildRun RunTestInChild(const std::string& testName, const ChildEnvironment& environment, double seconds) {
    ChildRun run;
    char exe[4096];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) {
        run.output = "cannot find the test binary";
        return run;
    }
    // readlink writes no terminator; the buffer size passed above leaves one byte free for it.
    exe[length] = '\0';
    // The child's temporary folders (its worlds make theirs under TMPDIR) and its output, removed once it ended:
    // a child killed outright cleans nothing up itself.
    std::string folder = (std::filesystem::temp_directory_path() / "morva-child-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        run.output = "cannot make the child's folder";
        return run;
    }
    const std::string outputPath = folder + "/output.txt";
    // Close-on-exec applies to this descriptor only: the copies made by dup2 for the child's
    // stdout and stderr do not inherit the flag.
    const int outputFd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (outputFd < 0) {
        run.output = "cannot make the output file";
        std::filesystem::remove_all(folder);
        return run;
    }
    std::filesystem::create_directories(folder + "/tmp");

    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // With FOO=a=b the name is FOO, as only the first equals sign separates.
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [key, value] : environment) replaced = replaced || key == name;
        if (!replaced) variables.push_back(text);
    }
    bool ownTemporaryFolder = true;
    for (const auto& [key, value] : environment) {
        variables.push_back(key + "=" + value);
        ownTemporaryFolder = ownTemporaryFolder && key != "TMPDIR";
    }
    // A TMPDIR inherited from the parent is still in the list here, so it is taken out before the
    // child's own is added; otherwise there would be two entries of that name.
    if (ownTemporaryFolder) {
        variables.erase(std::remove_if(variables.begin(), variables.end(),
                                       [](const std::string& v) { return v.rfind("TMPDIR=", 0) == 0; }),
                        variables.end());
        variables.push_back("TMPDIR=" + folder + "/tmp");
    }
    std::vector<char*> envp;
    // These pointers lead into the strings of `variables`, which must not change or go away before
    // the spawn.
    for (std::string& text : variables) envp.push_back(text.data());
    envp.push_back(nullptr);

    std::string filter = "--gtest_filter=" + testName;
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string brief = "--gtest_brief=1";
    char* argv[] = {exe, filter.data(), disabled.data(), brief.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    // Both streams share one open file and so one offset: their writes follow each other instead
    // of overwriting.
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outputFd);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, exe, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(outputFd);
    // posix_spawn returns the error number itself, so strerror takes that result and not errno.
    if (spawned != 0) {
        std::filesystem::remove_all(folder);
        run.output = std::string("cannot start the child: ") + std::strerror(spawned);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (true) {
        // WNOHANG returns 0 while the child still runs, which leads on to the deadline check and a
        // 10 ms sleep.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        // Checked after the poll, so a child that has already ended is not counted as timed out.
        // After the kill, the blocking wait collects it, leaving no zombie and a final status to
        // decode.
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status)) {
        // A child may end by itself just before the kill reaches it; the timeout still wins, so
        // Passed() stays false.
        run.exited = !run.timedOut;
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    {
        std::ifstream in(outputPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        run.output = text.str();
    }
    // The error_code form does not throw on a failed removal, so the child's result still gets
    // back to the caller.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return run;
}

std::string TailOf(const std::string& output, size_t lines) {
    size_t at = output.size();
    // One search more than `lines`, since the first finds the newline ending the output. For
    // "a\nb\n" and 1 line, the searches stop at 3 and then 1, giving "b\n". Output with too few
    // newlines comes back whole.
    for (size_t n = 0; n <= lines; ++n) {
        if (at == 0) return output;
        at = output.rfind('\n', at - 1);
        if (at == std::string::npos) return output;
    }
    return output.substr(at + 1);
}

}  // namespace gametest
