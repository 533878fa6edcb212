// Sound from outside in the forms the audio clip reads it: an AudioClip's binary serialized form with
// its encoded file inside (selector 0), the same form naming a range of its serialized file's resource
// file, which the kit then streams (selector 1: the form's length in two bytes, the form, then the
// resource file's bytes), or a web download streamed as it arrives (selector 2: the next byte picks the
// type and whether the clip streams or waits for the whole download). Each clip then plays on a source
// while the mix is rendered, and is asked for its length. Input: a selector byte, then the bytes.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Time/TimeManager.h"
#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioKit.h"
#include "platform/ios/WWW.h"

namespace {

// Simulated seconds, advanced only by AudioFrame and read by the time manager through its clock
// callback, so frame times do not depend on how fast the host runs. It is never reset between
// inputs.
double s_AudioFuzzClock = 10.0;
TimeManager* s_AudioFuzzTime = nullptr;
AudioManager* s_AudioFuzzManager = nullptr;
std::string s_AudioFuzzFolder;

void StartAudioClipEngine() {
    fuzzsupport::StartEngineOnce({RegisterBehaviourClasses, RegisterTimeClasses, RegisterAudioClasses},
                                 fuzzsupport::kStartManagerClassIDs | fuzzsupport::kStartGameObjectMessages, [] {
                                     // The kit renders on demand through a device that plays nothing.
                                     setenv("ALSOFT_DRIVERS", "null", 1);
                                     AudioKit::SetManualRenderDefault(true);
                                     // mkdtemp writes the chosen name over the X characters, so
                                     // this has to be a writable array and not a pointer to a
                                     // literal.
                                     char folder[] = "/tmp/morva-fuzz-audio-XXXXXX";
                                     if (mkdtemp(folder) == nullptr) std::abort();
                                     s_AudioFuzzFolder = folder;
                                     Morva::AudioClip::SetDataFolder(s_AudioFuzzFolder);
                                     // rmdir removes only an empty directory, so a resource file
                                     // left by an input that ended early is deleted first. The
                                     // folder string was constructed before this registration, so
                                     // it is still alive when the handler runs.
                                     std::atexit([] {
                                         std::remove((s_AudioFuzzFolder + "/sharedassets0.assets.resS").c_str());
                                         rmdir(s_AudioFuzzFolder.c_str());
                                     });
                                     // Installed before the time manager is created and first
                                     // updated, so that its first reading already comes from the
                                     // simulated clock.
                                     SetTimeManagerClock([](void*) { return s_AudioFuzzClock; }, nullptr);
                                     s_AudioFuzzTime = CreateObject<TimeManager>();
                                     s_AudioFuzzTime->SetMaximumTimestep(10.0f);
                                     SetGlobalManagerAt(kTimeManager, s_AudioFuzzTime);
                                     s_AudioFuzzTime->Update();
                                     s_AudioFuzzManager = CreateObject<AudioManager>();
                                     s_AudioFuzzManager->Reset();
                                     SetGlobalManagerAt(kAudioManager, s_AudioFuzzManager);
                                     s_AudioFuzzManager->AwakeAfterLoad(0);
                                     RegisterAudioModule();
                                 });
}

// A download whose bytes arrive a piece per frame.
class ArrivingAudioRequest final : public WWW {
  public:
    ArrivingAudioRequest(std::string url, std::vector<uint8_t> bytes)
        : WWW(false, 0, 0), m_Url(std::move(url)), m_Bytes(std::move(bytes)) {}
    // The count is clamped to the body: with 5000 bytes, Arrive(1024) gives 1024 and a following
    // Arrive(4096) gives 5000, not 5120.
    void Arrive(size_t count) { m_Arrived = std::min(m_Bytes.size(), m_Arrived + count); }
    // Null until the first byte arrives. After that the pointer stays the same, because the whole
    // body is held from the start and only the reported size grows.
    const uint8_t* GetData() override { return m_Arrived == 0 ? nullptr : m_Bytes.data(); }
    size_t GetSize() override { return m_Arrived; }
    double GetETA() override { return 0; }
    void Cancel() override {}
    // An empty body counts as complete, which avoids dividing zero by zero and agrees with
    // IsRequestDone, true from the start in that case.
    float GetProgress() override { return m_Bytes.empty() ? 1.0f : float(m_Arrived) / float(m_Bytes.size()); }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return nullptr; }
    std::string GetUrl() override { return m_Url; }
    bool IsRequestDone() override { return m_Arrived == m_Bytes.size(); }

  private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
    size_t m_Arrived = 0;
};

// Advances the clock by 20 ms, then updates time before audio so that the audio manager works with
// the new frame's time, and finally pulls the mix by hand.
void AudioFrame() {
    s_AudioFuzzClock += 0.02;
    s_AudioFuzzTime->Update();
    s_AudioFuzzManager->Update();
    // Room for 16,384 floats, sixteen for each of the 1024 requested below.
    std::vector<float> mix(2048 * 8);
    s_AudioFuzzManager->GetFMODSystem()->renderSamples(mix.data(), 1024);
}

// Plays the clip on a source for a few frames (a request keeps arriving meanwhile), then lets both go.
void PlayClip(Morva::AudioClip* clip, ArrivingAudioRequest* request) {
    // Creating a clip from a download may yield none. The request still belongs to the caller,
    // which releases it either way.
    if (clip == nullptr) return;
    clip->ReadyToPlay();
    clip->GetLength();
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("speaker");
    std::string error;
    auto* source = static_cast<Morva::AudioSource*>(
        AddComponentByClassID(*go, Morva::AudioSource::kClassID, nullptr, nullptr, &error));
    if (source != nullptr) {
        source->SetAudioClip(clip);
        source->Play();
    }
    for (int frame = 0; frame < 6; ++frame) {
        // Bytes arrive before the frame runs, so this frame can already use them. Six frames add
        // at most 24,576 bytes, so a longer download may still be incomplete when the clip is
        // destroyed.
        if (request != nullptr) request->Arrive(4096);
        AudioFrame();
    }
    // The object carrying the source goes first, so no source is left holding the clip when it is
    // destroyed.
    DestroyObjectImmediate(go, true);
    DestroySingleObject(clip);
}

Morva::AudioClip* ReadStoredClip(const uint8_t* data, size_t size, ResourceImage* resource) {
    Morva::AudioClip* clip = CreateObject<Morva::AudioClip>(MemoryLabel::Audio);
    clip->Reset();
    std::vector<uint8_t> bytes(data, data + size);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    // Only the first slot is ever filled. With no resource the images are not set at all, which is
    // the case of a clip carrying its sound inside.
    ResourceImage* images[CachedReader::kResourceImageCount] = {resource, nullptr, nullptr};
    if (resource != nullptr) reader.SetResourceImages(images);
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer;
    transfer.SetReader(reader);
    clip->TransferBinaryRead(transfer);
    reader.End();
    clip->CheckConsistency();
    clip->AwakeAfterLoad(0);
    return clip;
}

void StreamFromResourceFile(const uint8_t* data, size_t size) {
    if (size < 2) return;
    // The length is little-endian and capped at what follows it: bytes 0x10 0x01 mean 272, but an
    // input of 100 bytes gives 98 and leaves the resource file empty.
    const size_t formLength = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    const std::string path = s_AudioFuzzFolder + "/sharedassets0.assets.resS";
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 2 + formLength, 1, size - 2 - formLength, file);
        std::fclose(file);
    }
    // Lives until the function returns, so it outlasts the clip, which PlayClip destroys.
    ResourceImage resource(path.c_str(), true);
    PlayClip(ReadStoredClip(data + 2, formLength, &resource), nullptr);
    std::remove(path.c_str());
}

void StreamFromWeb(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const char* const urls[] = {"http://host/a.wav", "http://host/a.mp3", "http://host/a.xm",  "http://host/a.it",
                                "http://host/a.mod", "http://host/a.s3m", "http://host/a.raw", "http://host/a"};
    // One byte carries every choice. For example, 0x9A picks the .xm address, sets the first two
    // flags, clears the third, starts with 1024 bytes and asks for the raw type.
    const uint8_t choice = data[0];
    auto* request = new ArrivingAudioRequest(urls[choice % 8], std::vector<uint8_t>(data + 1, data + size));
    // The size still counts the choice byte, one more than the body holds, and Arrive clamps it.
    request->Arrive(choice & 0x40 ? size : 1024);
    const int type = (choice & 0x80) ? AudioKit::kTypeRAW : 0;
    Morva::Object* made = GetIAudio()->CreateAudioClipFromWWW(request, (choice & 8) != 0, (choice & 0x10) != 0,
                                                              (choice & 0x20) != 0, type);
    PlayClip(static_cast<Morva::AudioClip*>(made), request);
    // Released only after PlayClip, whose loop keeps feeding the request.
    request->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartAudioClipEngine();
    if (size < 1) return 0;
    // The remainder gives every selector value a form: 5, for example, streams from the web.
    switch (data[0] % 3) {
        case 0:
            PlayClip(ReadStoredClip(data + 1, size - 1, nullptr), nullptr);
            break;
        case 1:
            StreamFromResourceFile(data + 1, size - 1);
            break;
        case 2:
            StreamFromWeb(data + 1, size - 1);
            break;
    }
    return 0;
}
