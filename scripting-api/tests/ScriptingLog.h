#pragma once
// The engine's log reports while one of these is alive, kept off the console, for tests that check
// what a managed call reported.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"

namespace scriptingtest {

struct ScriptingLog {
    ScriptingLog() {
        s_self = this;
        SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string*, int*,
                                 uint32_t, int) { s_self->messages.push_back(message); });
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~ScriptingLog() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
        s_self = nullptr;
    }
    ScriptingLog(const ScriptingLog&) = delete;
    ScriptingLog& operator=(const ScriptingLog&) = delete;

    // How many reports contain `fragment`.
    size_t Count(const std::string& fragment) const {
        size_t n = 0;
        for (const std::string& m : messages) n += m.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> messages;
    static inline ScriptingLog* s_self = nullptr;
};

}  // namespace scriptingtest
