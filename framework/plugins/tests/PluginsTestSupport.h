#pragma once
// The plug-ins suite's managed classes: a behaviour receiving headphone states by name, and a receiver of
// invitation codes.

#include <string>
#include <vector>

#include "framework/plugins/FriendsInvitation.h"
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

// Keeps each invitation code it receives as "<code>|<other arguments>".
class InvitationCodes : public FriendsInvitationPlugin::FriendsInvitationMessageReceiver {
    MORVA_CLASS("PinwalePluginsTests", InvitationCodes, FriendsInvitationPlugin::FriendsInvitationMessageReceiver)
  public:
    void OnInvitationCodeReceived(System::String* code, System::String* otherArguments) override;
    std::vector<std::string> codes;
};

}  // namespace pluginstest
