#pragma once
// Shared set-up for the object-model tests: the registries with the engine's class table and a
// few test classes on class IDs the engine leaves free.

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "testsupport/EngineSetup.h"

// Captures the engine's reports while alive (one capture at a time, on the reporter's callback).
class CapturedLog {
  public:
    // The expected reports stay off the console while captured.
    CapturedLog() {
        Active() = this;
        SetLogMessageCallback(&CapturedLog::Observe);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~CapturedLog() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
        Active() = nullptr;
    }
    std::vector<std::string> messages;
    std::vector<int> modes;
    size_t Count(const std::string& fragment) const {
        size_t count = 0;
        for (const std::string& message : messages)
            if (message.find(fragment) != std::string::npos) ++count;
        return count;
    }

  private:
    static CapturedLog*& Active() {
        static CapturedLog* active = nullptr;
        return active;
    }
    static void Observe(const std::string& text, std::string*, std::string*, int, std::string*, int*, uint32_t mode,
                        int) {
        if (CapturedLog* self = Active()) {
            self->messages.push_back(text);
            self->modes.push_back(static_cast<int>(mode));
        }
    }
};

// Brings the object registries up once per process with the class table registered.
inline void EnsureObjectModelForTests() {
    testsupport::EngineSetup setup;
    setup.sceneGraph = false;
    setup.messageHandlers = false;
    testsupport::StartEngine(setup);
}

// Registers a test class (on an ID the engine leaves free) and rebuilds the derived-class matrix.
inline void RegisterTestClass(int classID, ClassLifetimeFunction registerClass) {
    EnsureObjectModelForTests();
    if (FindClassRecord(classID) != nullptr) return;
    AddClassLifecycleCallbacks(classID, registerClass, nullptr, nullptr, nullptr);
    InitializeClassRegistry();
}
