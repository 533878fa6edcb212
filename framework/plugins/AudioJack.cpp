/*
 * Passes headphone registrations on to the native plug-in and interprets the state texts that come
 * back. The static calls go through one implementation object, made on first use and held in a
 * static root, which converts the managed strings to UTF-8 for the plug-in's C functions. The
 * state checks need no registration, as they only parse their argument. The bindings at the end
 * describe the classes to the managed runtime.
 */
#include "framework/plugins/AudioJack.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "plugins/ios/AudioJack.h"

namespace {
// The implementation the static constructor makes: the plug-in's, as this is the iOS build.
managed::StaticRoot<System::Object> s_audioJack{managed::StaticImage::Game};

// Null becomes an empty string, so c_str() always gives the plug-in a valid pointer.
std::string NativeText(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string(); }
}  // namespace

void AudioJackiOS::Register(System::String* gameObjectName, System::String* methodName) {
    // These locals own the UTF-8 bytes; the pointers passed below are valid only until this method
    // returns.
    const std::string objectName = NativeText(gameObjectName);
    const std::string method = NativeText(methodName);
    _RegisterAudioJackNotifications(objectName.c_str(), method.c_str());
}

void AudioJackiOS::Unregister() { _UnregisterAudioJackNotifications(); }

IAudioJack* AudioJack::Implementation() {
    if (s_audioJack.Get() == nullptr) s_audioJack = managed::New<AudioJackiOS>();
    // The root holds a System::Object, which is unrelated to IAudioJack, so reaching the interface
    // takes a dynamic cast.
    return dynamic_cast<IAudioJack*>(s_audioJack.Get());
}

void AudioJack::Register(System::String* gameObjectName, System::String* methodName) {
    Implementation()->Register(gameObjectName, methodName);
}

void AudioJack::Unregister() { Implementation()->Unregister(); }

bool AudioJack::IsBuiltInSpeaker(System::String* state) {
    // Compares the whole number, so "0" matches and "1" to "3" do not.
    return managed::corlib::ParseInt32(state) == AUDIO_JACK_BUILTIN_SPEAKER;
}

bool AudioJack::IsHeadphones(System::String* state) {
    // The mask is 1 | 2 = 3: "2" gives 2 and counts as headphones, while "0" gives 0.
    return (managed::corlib::ParseInt32(state) & (AUDIO_JACK_WIRED_HEADPHONES | AUDIO_JACK_BLUETOOTH_A2DP)) != 0;
}

MORVA_BIND(IAudioJack) {
    MORVA_METHOD(Register).Params("gameObjectName, methodName");
    MORVA_METHOD(Unregister);
}

MORVA_BIND(AudioJackiOS) {
    b.Interface<IAudioJack>();
    MORVA_METHOD(Register, managed::kVirtualMethod).Params("gameObjectName, methodName");
    MORVA_METHOD(Unregister, managed::kVirtualMethod);
}

MORVA_BIND(AudioJackDefault) {
    b.Interface<IAudioJack>();
    MORVA_METHOD(Register, managed::kVirtualMethod).Params("gameObjectName, methodName");
    MORVA_METHOD(Unregister, managed::kVirtualMethod);
}

MORVA_BIND(AudioJack) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Abstract and sealed together are how .NET metadata marks a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(Register, kStatic).Params("gameObjectName, methodName");
    MORVA_METHOD(Unregister, kStatic);
    MORVA_METHOD(IsBuiltInSpeaker, kStatic).Params("state");
    MORVA_METHOD(IsHeadphones, kStatic).Params("state");
}

namespace Pinwale {
void AudioJackClasses::Register(managed::Image* image) {
    using List = managed::ClassList<IAudioJack, AudioJackiOS, AudioJackDefault, AudioJack>;
    // Adding a class to the list without raising kClassCount stops the build.
    static_assert(List::kCount == kClassCount, "AudioJack.h counts its classes");
    List::Register(image);
}
}  // namespace Pinwale
