#pragma once
// Components that record the messages the client-common code sends them.

#include <string>
#include <vector>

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

void RegisterCommonProbes(managed::Image* image);

}  // namespace commontest
