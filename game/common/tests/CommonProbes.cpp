#include "game/common/tests/CommonProbes.h"

#include "platform/managed/Binding.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/Transform.h"

namespace commontest {

size_t MessageProbe::Count(const std::string& name) const {
    size_t n = 0;
    for (const Entry& e : entries) n += e.name == name ? 1 : 0;
    return n;
}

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

void RegisterCommonProbes(managed::Image* image) { managed::ClassList<MessageProbe>::Register(image); }

}  // namespace commontest
