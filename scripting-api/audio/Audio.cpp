#include "scripting-api/audio/Audio.h"

#include "Runtime/Mono/ScriptingRuntime.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/Runtime.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/Component.h"
#include "scripting-api/object/GameObject.h"

namespace MorvaEngine {

namespace {
// A mixer or decoder thread reaching a callback holds one of the bridge's counted attach slots for
// the call; an attached thread (the main thread) calls straight through. When every slot is taken
// the callback is skipped: an unattached thread must not touch managed objects.
class AudioCallbackAttach {
  public:
    AudioCallbackAttach()
        : alreadyAttached_(managed::IsThreadAttached()),
          attached_(!alreadyAttached_ && AttachCurrentThreadToScripting() != nullptr) {}
    ~AudioCallbackAttach() {
        if (attached_) DetachCurrentThreadFromScripting();
    }
    AudioCallbackAttach(const AudioCallbackAttach&) = delete;
    AudioCallbackAttach& operator=(const AudioCallbackAttach&) = delete;
    bool CanCall() const { return alreadyAttached_ || attached_; }

  private:
    bool alreadyAttached_;
    bool attached_;
};
}  // namespace

float AudioClip::get_length() { return ICallCell<ICall::AudioClip_get_length>::Invoke(this); }

void AudioClip::InvokePCMReaderCallback_Internal(managed::Array<float>* data) {
    if (m_PCMReaderCallback == nullptr) return;
    AudioCallbackAttach attach;
    if (attach.CanCall()) m_PCMReaderCallback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position) {
    if (m_PCMSetPositionCallback == nullptr) return;
    AudioCallbackAttach attach;
    if (attach.CanCall()) m_PCMSetPositionCallback->Invoke(position);
}

float AudioSource::get_volume() { return ICallCell<ICall::AudioSource_get_volume>::Invoke(this); }
void AudioSource::set_volume(float value) { ICallCell<ICall::AudioSource_set_volume>::Invoke(this, value); }
float AudioSource::get_pitch() { return ICallCell<ICall::AudioSource_get_pitch>::Invoke(this); }
void AudioSource::set_pitch(float value) { ICallCell<ICall::AudioSource_set_pitch>::Invoke(this, value); }
AudioClip* AudioSource::get_clip() { return ICallCell<ICall::AudioSource_get_clip>::Invoke(this); }
void AudioSource::set_clip(AudioClip* value) { ICallCell<ICall::AudioSource_set_clip>::Invoke(this, value); }
void AudioSource::Play(uint64_t delay) { ICallCell<ICall::AudioSource_Play>::Invoke(this, delay); }
void AudioSource::Stop() { ICallCell<ICall::AudioSource_Stop>::Invoke(this); }
void AudioSource::Pause() { ICallCell<ICall::AudioSource_INTERNAL_CALL_Pause>::Invoke(this); }
bool AudioSource::get_isPlaying() { return ICallCell<ICall::AudioSource_get_isPlaying>::Invoke(this) != 0; }
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    ICallCell<ICall::AudioSource_PlayOneShot>::Invoke(this, clip, volumeScale);
}
void AudioSource::set_playOnAwake(bool value) {
    ICallCell<ICall::AudioSource_set_playOnAwake>::Invoke(this, int32_t(value));
}
void AudioSource::set_priority(int32_t value) { ICallCell<ICall::AudioSource_set_priority>::Invoke(this, value); }

AudioSource* Component::get_audio() { return ICallCell<ICall::Component_get_audio>::Invoke(this); }
AudioSource* GameObject::get_audio() { return ICallCell<ICall::GameObject_get_audio>::Invoke(this); }

MORVA_BIND(PCMReaderCallback) {}
MORVA_BIND(PCMSetPositionCallback) {}

MORVA_BIND(AudioClip) {
    using namespace managed;
    MORVA_FIELD(m_PCMReaderCallback, FieldAttr::Private);
    MORVA_FIELD(m_PCMSetPositionCallback, FieldAttr::Private);
    MORVA_GETTER(length);
    MORVA_METHOD(InvokePCMReaderCallback_Internal, MethodAttr::Private);
    MORVA_METHOD(InvokePCMSetPositionCallback_Internal, MethodAttr::Private);
}

MORVA_BIND(AudioSource) {
    using namespace managed;
    constexpr uint32_t kSetter = MethodAttr::Public | MethodAttr::SpecialName;
    MORVA_PROPERTY(volume);
    MORVA_PROPERTY(pitch);
    MORVA_PROPERTY(clip);
    MORVA_OVERLOAD(Play, (void(uint64_t))).Params("delay");
    MORVA_OVERLOAD(Play, (void()));
    MORVA_METHOD(Stop);
    MORVA_METHOD(Pause);
    MORVA_GETTER(isPlaying);
    MORVA_OVERLOAD(PlayOneShot, (void(AudioClip*, float))).Params("clip, volumeScale");
    MORVA_OVERLOAD(PlayOneShot, (void(AudioClip*))).Params("clip");
    MORVA_METHOD(set_playOnAwake, kSetter);
    MORVA_METHOD(set_priority, kSetter);
}

MORVA_BIND(WebCamDevice) {
    using namespace managed;
    b.HoldsReferences();
    MORVA_FIELD(m_Name, FieldAttr::Assembly);
    MORVA_FIELD(m_Flags, FieldAttr::Assembly);
    MORVA_GETTER(name);
    MORVA_GETTER(isFrontFacing);
}

using AudioApiClasses =
    managed::ClassList<PCMReaderCallback, PCMSetPositionCallback, AudioClip, AudioSource, AudioListener, WebCamDevice>;
static_assert(AudioApiClasses::kCount == 6);

void RegisterAudioApiClasses() { AudioApiClasses::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
