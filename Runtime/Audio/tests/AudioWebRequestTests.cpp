/*
 * Checks that creating a clip from a web request either gives a playable clip that holds a
 * reference to its request, or logs one message and leaves neither a clip nor an extra reference.
 * Every case serves the same WAV bytes from memory, so only the URL and the stream flag decide the
 * outcome. The test keeps its own reference throughout, which lets it read the count after the
 * call and again after the clip is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/tests/AudioTestSupport.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Player/PlayerModules.h"
#include "platform/audio/tests/WavFixture.h"
#include "platform/ios/WWW.h"

using namespace audiotest;

namespace {

// A finished request over bytes held in memory.
class HeldAudioRequest final : public WWW {
  public:
    HeldAudioRequest(std::string url, std::vector<uint8_t> bytes)
        : WWW(false, 0, 0), m_Url(std::move(url)), m_Bytes(std::move(bytes)) {}
    // An empty vector's data() may or may not be null, so the empty body is reported as null
    // explicitly.
    const uint8_t* GetData() override { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    double GetETA() override { return 0; }
    void Cancel() override {}
    float GetProgress() override { return 1.0f; }
    float GetUploadProgress() override { return 1.0f; }
    const char* GetError() override { return nullptr; }
    std::string GetUrl() override { return m_Url; }
    // Done from the start, so the clip can be checked right after creation without pumping frames.
    bool IsRequestDone() override { return true; }

  private:
    std::string m_Url;
    std::vector<uint8_t> m_Bytes;
};

class AudioWebRequests : public AudioWorldTest {};

// Callers compare this before and after a call, so clips that already exist do not matter.
size_t CountClips() {
    std::vector<Morva::Object*> clips;
    FindObjectsOfClass(Morva::AudioClip::kClassID, &clips, false);
    return clips.size();
}

TEST_F(AudioWebRequests, ClipsFromRequestsOrNothingLeftBehind) {
    StartAudio();
    IAudio* audio = GetIAudio();
    ASSERT_NE(audio, nullptr);
    // 4800 samples at 48000 Hz last 0.1 s, the length expected of each clip below.
    const std::vector<uint8_t> wav = AudioKitTest::MakeWav16(AudioKitTest::Sine(440, 48000, 4800), 1, 48000);
    struct Case {
        const char* url;
        bool stream;
        const char* message;  // null: a clip results
    };
    // The upper-case extensions show that case is ignored: loop.OGG is reported as 'ogg', and
    // beep.WAV loads like beep.wav.
    const Case cases[] = {
        {"http://host/sounds/beep", false,
         "Unable to determine the audio type from the URL (http://host/sounds/beep) ."},
        {"http://host/loop.OGG", false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://host/tune.xm", true, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime"},
        {"http://host/beep.wav", false, nullptr},
        {"http://host/beep.WAV", true, nullptr},
    };
    for (const Case& c : cases) {
        auto* request = new HeldAudioRequest(c.url, wav);
        const size_t before = CountClips();
        // Built anew for each case, so a count of 1 cannot include an earlier case's message.
        CapturedLog log;
        Morva::Object* made = audio->CreateAudioClipFromWWW(request, false, c.stream, false, 0);
        if (c.message != nullptr) {
            EXPECT_EQ(made, nullptr) << c.url;
            EXPECT_EQ(log.Count(c.message), 1u) << c.url;
            EXPECT_EQ(CountClips(), before) << c.url;
            // Only the test's own reference is left, so the failed call kept none.
            EXPECT_EQ(request->GetRefCount(), 1);
        } else {
            ASSERT_NE(made, nullptr) << c.url;
            auto* clip = static_cast<Morva::AudioClip*>(made);
            EXPECT_EQ(request->GetRefCount(), 2);  // the clip keeps its request
            EXPECT_TRUE(clip->ReadyToPlay());
            EXPECT_NEAR(clip->GetLength(), 0.1f, 0.001f) << c.url;
            DestroySingleObject(clip);
            // Destroying the clip gave its reference back, from 2 to 1; the Release below drops
            // the last one.
            EXPECT_EQ(request->GetRefCount(), 1);
        }
        request->Release();
    }
    EXPECT_TRUE(audio->IsFormatSupportedByPlatform("http://host/a.mp3"));
    EXPECT_FALSE(audio->IsFormatSupportedByPlatform("http://host/a.ogg"));
}

}  // namespace
