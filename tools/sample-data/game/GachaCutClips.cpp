#include "tools/sample-data/game/GachaCutClips.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/Object.h"

namespace SampleData {
namespace {
struct Event {
    float time;
    const char* function;
    const char* data;
};

Morva::AnimationClip* MakeCutClip(const std::string& name, float length, std::initializer_list<Event> events) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kLegacy);
    clip->SetWrapMode(1);  // once
    clip->SetSampleRate(30);
    clip->AwakeAfterLoad(0);
    Vector3Curve timing;
    timing.path = "__cut_timing";
    std::vector<KeyframeTpl<Vector3f>> frames;
    for (const float t : {0.0f, length}) {
        KeyframeTpl<Vector3f> frame(t, Vector3f(0.0f, 0.0f, 0.0f));
        frame.inSlope = frame.outSlope = Vector3f(0, 0, 0);
        frames.push_back(frame);
    }
    timing.curve.Assign(frames.data(), frames.data() + frames.size());
    clip->GetPositionCurves().push_back(timing);
    for (const Event& e : events) {
        Morva::AnimationEvent event;
        event.time = e.time;
        event.functionName = e.function;
        if (e.data != nullptr) event.data = e.data;
        clip->AddEvent(event);
    }
    clip->NotifyChanged();
    return clip;
}
}  // namespace

Morva::AnimationClip* MakeTimedEventClip(const std::string& name, float length, float at, const char* function) {
    return MakeCutClip(name, length, {{at, function, nullptr}});
}

std::vector<std::pair<std::string, Morva::AnimationClip*>> MakeGachaCutClips() {
    std::vector<std::pair<std::string, Morva::AnimationClip*>> clips;
    auto add = [&clips](const std::string& name, float length, std::initializer_list<Event> events) {
        clips.emplace_back(name, MakeCutClip(name, length, events));
    };
    add("GachaCut", 0.6f, {{0.55f, "AnimationEnd", nullptr}});
    // A character's first cut: its flash, and the draw's music under the whole reveal.
    add("GachaCutSe", 0.6f,
        {{0.02f, "Play", "Play_BGM03_GACHA"},
         {0.05f, "Play", "Play_SE_GACHA_FLASH"},
         {0.55f, "AnimationEnd", nullptr}});
    add("GachaDialog", 1.0f, {{0.05f, "PlayAndSetEventEnd", nullptr}, {0.95f, "AnimationEnd", nullptr}});
    add("GachaCutLong", 1.0f, {{0.95f, "AnimationEnd", nullptr}});
    // The drawn character shown, where a tap's skip lands after stopping the reveal's sounds: the draw's music starts
    // again there, so a character waiting for the next tap is never shown in silence.
    add("GachaCut04Lead", 1.2f,
        {{0.02f, "Play", "Play_BGM03_GACHA"},
         {0.5f, "AnimationEnd", nullptr},
         {1.0f, "EndAnimationCut04ForSuccessionGacha", nullptr}});
    add("GachaCut04", 0.5f, {{0.45f, "AnimationEnd", nullptr}});
    return clips;
}

}  // namespace SampleData
