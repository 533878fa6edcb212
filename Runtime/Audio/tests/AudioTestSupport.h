#pragma once
// The audio world the audio suite runs in: the engine with the managed runtime, the audio classes
// and a script class with an audio filter, an AudioManager whose kit renders on demand, and helpers
// that build game objects and clips and pull the mix.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

class TimeManager;
namespace Morva {
class MonoBehaviour;
}

namespace audiotest {

struct ScriptFilterCounters {
    static inline std::atomic<int> blocks{0};
    static inline std::atomic<int> throwOnBlock{-1};
};

// Once per process.
void EnsureAudioWorld();

// Messages sent to the log while it lives.
struct CapturedLog {
    CapturedLog();
    ~CapturedLog();
    size_t Count(const std::string& fragment) const;
    std::vector<std::string> messages;
};

class AudioWorldTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the manager with settings applied first (the kit starts in AwakeAfterLoad).
    void StartAudio(void (*configure)(AudioManager&) = nullptr);
    Morva::GameObject* MakeObject(const char* name);
    template <class T>
    T* Add(Morva::GameObject* go) {
        return static_cast<T*>(AddComponentOfClass(go, T::kClassID));
    }
    Morva::Object* AddComponentOfClass(Morva::GameObject* go, int classID);
    Morva::MonoBehaviour* AddScriptFilter(Morva::GameObject* go);
    // A clip over a mono 16-bit WAV file of the given samples at 48 kHz.
    Morva::AudioClip* MakeClip(const std::vector<float>& samples, bool threeD, int stream = 0, int type = 20);
    std::vector<float> Render(unsigned frames);
    // One player frame: time advances by dt, then the audio update.
    void Frame(double dt = 0.02);

    AudioManager* m_Manager = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<int32_t> m_Objects;
};

}  // namespace audiotest
