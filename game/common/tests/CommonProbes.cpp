/*
 * Turns messages and task callbacks into data a test can read back. MessageProbe's handlers go
 * through Record into one growing list, which Count and Last search by name. TaskScreenProbe
 * registers one task per step of its plan and notes what happens as text stamped with the frame
 * number. The binding blocks name the handlers for the runtime, and RegisterCommonProbes adds both
 * classes to an image.
 */
#include "game/common/tests/CommonProbes.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/Transform.h"

namespace commontest {

size_t MessageProbe::Count(const std::string& name) const {
    size_t n = 0;
    for (const Entry& e : entries) n += e.name == name ? 1 : 0;
    return n;
}

// The pointer leads into `entries`, so a later message can invalidate it; null when no entry has
// the name.
const MessageProbe::Entry* MessageProbe::Last(const std::string& name) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

void MessageProbe::Record(const char* name, float value) {
    entries.push_back(Entry{name, value, MorvaEngine::Time::get_realtimeSinceStartup()});
}

void MessageProbe::SetScale(float value) {
    Record("SetScale", value);
    get_transform()->set_localScale(MorvaEngine::Vector3{value, value, value});
}

MORVA_BIND(MessageProbe) {
    MORVA_METHOD(OnStart);
    MORVA_METHOD(SetScale);
    MORVA_METHOD(OnUpdate);
    MORVA_METHOD(OnComplete);
    MORVA_METHOD(OnDone);
}

void TaskScreenProbe::Begin() {
    RegisterdTaskEnabled = enable;
    EntryPoint();
}

void TaskScreenProbe::RegisteringTaskPhase() {
    for (size_t i = 0; i < plan.size(); ++i) {
        TaskScreenProbe* self = this;
        // `i` is captured by value, so a task that runs after this loop still finds its own step.
        RegisterTask(managed::NewDelegate<System::Action>([self, i] { self->Run(i); }));
    }
}

void TaskScreenProbe::Run(size_t index) {
    // Tasks are numbered from one: index 0 in frame 3 gives "task1@3".
    Note("task" + std::to_string(index + 1));
    switch (plan[index]) {
        case Step::Complete:
            CompleteTask();
            break;
        case Step::CompleteTwice:
            CompleteTask(true);
            CompleteTask();
            break;
        case Step::Fail:
            CompleteTask(false);
            break;
        case Step::Throw:
            managed::ThrowNew<System::InvalidOperationException>("task %d failed", static_cast<int>(index + 1));
        // Reports nothing, so the task stays open until the test calls Release.
        case Step::Hold:
            break;
    }
}

void TaskScreenProbe::OnCompletedTasks(bool success) { Note(success ? "done" : "failed"); }

void TaskScreenProbe::OnUpdate() { Note("update"); }

MORVA_BIND(TaskScreenProbe) {}

void RegisterCommonProbes(managed::Image* image) { managed::ClassList<MessageProbe, TaskScreenProbe>::Register(image); }

}  // namespace commontest
