#pragma once
// Components that record the messages the client-common code sends them.

#include <string>
#include <vector>

#include "game/common/BaseSceneInitializer.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace managed {
class Image;
}

namespace commontest {

// Records each message by name with the clock and its float argument; SetScale applies its argument as
// the object's scale, as the popups' start handlers do. The handlers are private, as receivers' often are.
class MessageProbe : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("CommonTests", MessageProbe, MorvaEngine::MonoBehaviour)
  public:
    struct Entry {
        std::string name;
        float value = 0.0f;
        float time = 0.0f;  // real time
    };
    std::vector<Entry> entries;
    size_t Count(const std::string& name) const;
    const Entry* Last(const std::string& name) const;

  private:
    void Record(const char* name, float value);
    void OnStart(float value) { Record("OnStart", value); }
    void SetScale(float value);
    void OnUpdate(float value) { Record("OnUpdate", value); }
    void OnComplete() { Record("OnComplete", 0.0f); }
    void OnDone() { Record("OnDone", 0.0f); }
};

// A screen whose set-up runs the tasks given in `plan`, recording each start, completion and update
// with the frame number the test sets before each frame.
class TaskScreenProbe : public Vantor::Common::BaseSceneInitializer {
    MORVA_CLASS("CommonTests", TaskScreenProbe, Vantor::Common::BaseSceneInitializer)
  public:
    enum class Step { Complete, CompleteTwice, Fail, Throw, Hold };
    std::vector<Step> plan;
    std::vector<std::string> events;
    int frame = 0;
    bool enable = true;

    // What a full screen's start does: enable the queue, then register.
    void Begin();
    // Reports the end of the task that is held.
    void Release() { CompleteTask(); }

  protected:
    void RegisteringTaskPhase() override;
    void OnCompletedTasks(bool success) override;
    void OnUpdate() override;

  private:
    void Run(size_t index);
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(frame)); }
};

void RegisterCommonProbes(managed::Image* image);

}  // namespace commontest
