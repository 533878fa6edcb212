#pragma once
// The plug-ins suite's managed classes: a behaviour receiving headphone states by name.

#include <string>
#include <vector>

#include "scripting-api/behaviours/Behaviour.h"

namespace pluginstest {

void RegisterPluginsTestClasses();

// Each state as "<text> headphones" or "<text> speaker", in arrival order.
std::vector<std::string>& JackStates();

class JackReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("PinwalePluginsTests", JackReceiver, MorvaEngine::MonoBehaviour)
  public:
    void OnAudioJack(System::String* state);
    int received = 0;
    bool onMainThread = true;
};

// A game object of that name with a receiver.
JackReceiver* MakeReceiver(const char* name);

}  // namespace pluginstest
