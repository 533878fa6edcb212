#pragma once
// Headphone detection: the game registers a game object and method; the platform then sends it the
// headphone state as a text ("0" to "3": bit 1 wired headphones, bit 2 Bluetooth stereo) at once and
// at every audio route change, through the native-message queue, on the main thread a frame or more
// after the change. AudioJack forwards to the platform's implementation: the native plug-in on iOS,
// nothing elsewhere.

#include <cstddef>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace managed {
class Image;
}

class IAudioJack {
    MORVA_INTERFACE("", IAudioJack)
  public:
    virtual void Register(System::String* gameObjectName, System::String* methodName) = 0;
    virtual void Unregister() = 0;
    virtual ~IAudioJack() = default;
};

// Calls the native plug-in's entries.
class AudioJackiOS : public System::Object, public IAudioJack {
    MORVA_CLASS("", AudioJackiOS, System::Object)
  public:
    void Register(System::String* gameObjectName, System::String* methodName) override;
    void Unregister() override;
};

// Does nothing (platforms without the plug-in).
class AudioJackDefault : public System::Object, public IAudioJack {
    MORVA_CLASS("", AudioJackDefault, System::Object)
  public:
    void Register(System::String*, System::String*) override {}
    void Unregister() override {}
};

class AudioJack : public System::Object {
    MORVA_CLASS("", AudioJack, System::Object)
  public:
    static void Register(System::String* gameObjectName, System::String* methodName);
    static void Unregister();
    // The state parsed as a decimal integer (FormatException for other texts) is 0.
    static bool IsBuiltInSpeaker(System::String* state);
    // The parsed state has the wired or the Bluetooth bit.
    static bool IsHeadphones(System::String* state);

  private:
    static constexpr int32_t AUDIO_JACK_BUILTIN_SPEAKER = 0;
    static constexpr int32_t AUDIO_JACK_WIRED_HEADPHONES = 1;
    static constexpr int32_t AUDIO_JACK_BLUETOOTH_A2DP = 2;
    static IAudioJack* Implementation();
};

namespace Pinwale {
struct AudioJackClasses {
    static constexpr size_t kClassCount = 4;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
