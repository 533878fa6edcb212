// The one fuzzing program: libFuzzer's driver over the target asked for by name. The name comes from
// a -target=NAME argument (taken out before libFuzzer reads its flags), else from the name the program
// was started by (build-fuzz/fuzz/<target> is a link to it), else from MORVA_FUZZ_TARGET. The choice is
// put into MORVA_FUZZ_TARGET so the worker processes libFuzzer starts (-jobs, -fork) run the same one.
//
// -plan=FILE runs many targets from one start: the program's own start-up (loading, the sanitizers'
// set-up, every library's static initialisers) is paid once, and each line of the plan runs in a child
// forked from that state, one libFuzzer run per target as if started on its own. -plan_jobs=N runs N
// children at once (default 1). A plan line is tab-separated: the target, the file its output goes to,
// the file its exit status is written to, then its libFuzzer flags and corpus folders.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

using fuzzsupport::FuzzTarget;
using fuzzsupport::kFuzzTargetCount;
using fuzzsupport::kFuzzTargets;

const FuzzTarget* s_Target = nullptr;

const FuzzTarget* FindTarget(std::string_view name) {
    for (size_t i = 0; i < kFuzzTargetCount; ++i)
        if (name == kFuzzTargets[i].name) return &kFuzzTargets[i];
    return nullptr;
}

// -targets lists them and succeeds; a missing or unknown name lists them and fails.
[[noreturn]] void ListTargetsAndExit(const char* program, const char* why, int status) {
    if (why != nullptr) std::fprintf(stderr, "morva-fuzz: %s\n", why);
    std::fprintf(stderr, "usage: %s -target=NAME [libFuzzer flags] [corpus...]; the targets:\n", program);
    for (size_t i = 0; i < kFuzzTargetCount; ++i) std::fprintf(stderr, "  %s\n", kFuzzTargets[i].name);
    std::exit(status);
}

struct PlanEntry {
    const FuzzTarget* target = nullptr;
    std::string log;
    std::string status;
    std::vector<std::string> args;
};

// The plan's lines; an unknown target or a line without its files refuses the whole plan before
// anything runs.
std::vector<PlanEntry> ReadPlan(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "morva-fuzz: cannot read the plan %s\n", path);
        std::exit(2);
    }
    std::vector<PlanEntry> plan;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (fields.size() < 3 || fields[1].empty() || fields[2].empty()) {
            std::fprintf(stderr, "morva-fuzz: plan line %d needs a target, an output file and a status file\n", number);
            std::exit(2);
        }
        PlanEntry entry;
        entry.target = FindTarget(fields[0]);
        if (entry.target == nullptr) {
            std::fprintf(stderr, "morva-fuzz: plan line %d: no fuzz target named \"%s\"\n", number, fields[0].c_str());
            std::exit(2);
        }
        entry.log = fields[1];
        entry.status = fields[2];
        entry.args.assign(fields.begin() + 3, fields.end());
        plan.push_back(std::move(entry));
    }
    return plan;
}

// Forking is sound only while this is the process's one thread: a lock another thread held would stay
// held in the child for good.
bool SingleThreaded() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8) == 1;
    return false;
}

void WriteStatus(const std::string& path, int status) {
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fprintf(f, "%d\n", status);
        std::fclose(f);
    }
}

// Runs the plan; returns in a child (its target chosen, *argc/*argv its own flags) for libFuzzer's driver
// to carry on with, and exits in the parent once every child has ended. A child's status is its exit
// code, or 128 and the signal that ended it.
void RunPlan(const char* path, int jobs, int* argc, char*** argv) {
    const std::vector<PlanEntry> plan = ReadPlan(path);
    // Started again from its file instead where the state here cannot be forked.
    const bool forkable = SingleThreaded();
    std::map<pid_t, const PlanEntry*> running;
    auto reap = [&running] {
        int wstatus = 0;
        pid_t pid = -1;
        do {
            pid = waitpid(-1, &wstatus, 0);
        } while (pid < 0 && errno == EINTR);
        if (pid < 0) return false;
        auto it = running.find(pid);
        if (it == running.end()) return true;
        WriteStatus(it->second->status, WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus));
        running.erase(it);
        return true;
    };
    for (const PlanEntry& entry : plan) {
        while (int(running.size()) >= jobs && reap()) {
        }
        // The child's arguments are made before the fork: after it, a child of a threaded process may do
        // only what is safe at any moment until its exec.
        static std::vector<std::string> strings;
        static std::vector<char*> pointers;
        strings.clear();
        strings.push_back((*argv)[0]);
        if (!forkable) strings.push_back(std::string("-target=") + entry.target->name);
        strings.insert(strings.end(), entry.args.begin(), entry.args.end());
        pointers.clear();
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            std::fprintf(stderr, "morva-fuzz: cannot start %s: %s\n", entry.target->name, std::strerror(errno));
            WriteStatus(entry.status, 127);
            continue;
        }
        if (pid == 0) {
            const int out = open(entry.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (out < 0) _exit(127);
            dup2(out, 1);
            dup2(out, 2);
            if (out > 2) close(out);
            if (!forkable) {
                execv("/proc/self/exe", pointers.data());
                _exit(127);
            }
            s_Target = entry.target;
            setenv("MORVA_FUZZ_TARGET", s_Target->name, 1);
            *argc = int(pointers.size()) - 1;
            *argv = pointers.data();
            return;
        }
        running.emplace(pid, &entry);
    }
    while (!running.empty() && reap()) {
    }
    std::exit(0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const char* chosen = nullptr;
    const char* plan = nullptr;
    int planJobs = 1;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (std::strncmp(arg, "-target=", 8) == 0) {
            chosen = arg + 8;
            continue;
        }
        if (std::strncmp(arg, "-plan=", 6) == 0) {
            plan = arg + 6;
            continue;
        }
        if (std::strncmp(arg, "-plan_jobs=", 11) == 0) {
            planJobs = std::max(1, std::atoi(arg + 11));
            continue;
        }
        if (std::strcmp(arg, "-targets") == 0) ListTargetsAndExit((*argv)[0], nullptr, 0);
        (*argv)[kept++] = (*argv)[i];
    }
    *argc = kept;
    (*argv)[kept] = nullptr;
    if (plan != nullptr) {
        RunPlan(plan, planJobs, argc, argv);
        return 0;  // in a child, its target chosen
    }
    if (chosen == nullptr) {
        const char* base = std::strrchr((*argv)[0], '/');
        base = base != nullptr ? base + 1 : (*argv)[0];
        if (FindTarget(base) != nullptr) chosen = base;
    }
    if (chosen == nullptr) chosen = std::getenv("MORVA_FUZZ_TARGET");
    if (chosen == nullptr) ListTargetsAndExit((*argv)[0], "no fuzz target chosen", 2);
    s_Target = FindTarget(chosen);
    if (s_Target == nullptr) {
        std::fprintf(stderr, "morva-fuzz: no fuzz target named \"%s\"\n", chosen);
        ListTargetsAndExit((*argv)[0], nullptr, 2);
    }
    setenv("MORVA_FUZZ_TARGET", s_Target->name, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return s_Target->testOneInput(data, size); }
