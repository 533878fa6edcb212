// The tween library's frame: 1,000 running tweens stepped for one frame through the behaviour pass (500
// scale tweens writing a local scale, 500 value tweens handing their value to a receiver by message),
// against a plain loop computing the same eased values, writing the same 500 scales and calling the same
// 500 receivers directly. Rates are per tween.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <vector>

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"

// The receiver of the value tweens' update message.
class TweenBenchReceiver : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("TweenBench", TweenBenchReceiver, MorvaEngine::MonoBehaviour)
  public:
    void SetAlpha(float value) { alpha = value; }
    float alpha = 0.0f;
};
MORVA_BIND(TweenBenchReceiver) { MORVA_METHOD(SetAlpha); }

namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

constexpr int kTweens = 1000;
double g_tweenClock = 10.0;
TimeManager* g_tweenTime = nullptr;

void RegisterTweenBenchClasses() {
    TweenKit::TweenKitClasses::Register(managed::GetGameImage());
    managed::ClassList<TweenBenchReceiver>::Register(managed::GetGameImage());
}

void EnsureWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    setup.managerClassIDs = true;
    setup.registerGameClasses = &RegisterTweenBenchClasses;
    testsupport::StartScriptingWorld(setup);
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    SetTimeManagerClock([](void*) { return g_tweenClock; }, nullptr);
    g_tweenTime = CreateObject<TimeManager>();
    g_tweenTime->Reset();
    g_tweenTime->AwakeAfterLoad(0);
    SetGlobalManagerAt(kTimeManager, g_tweenTime);
    g_tweenTime->Update();
}

void NextFrame() {
    g_tweenClock += 1.0 / 60.0;
    g_tweenTime->Update();
}

// 1,000 objects, each with a receiver; the even ones scale, the odd ones run a value. The tweens last
// far longer than any run, so every frame steps all of them.
struct TweenScene {
    TweenScene() {
        EnsureWorld();
        objects.Reset(managed::New<managed::List<GameObject*>>());
        receivers.Reset(managed::New<managed::List<TweenBenchReceiver*>>());
        for (int i = 0; i < kTweens; ++i) {
            auto* go = managed::New<GameObject>(System::String::New("Tweened"));
            receivers->Add(go->AddComponent<TweenBenchReceiver>());
            objects->Add(go);
            if (i % 2 == 0)
                TweenKit::Tween::ScaleTo(go,
                                         TweenKit::MakeHash("x", 2.0f, "y", 2.0f, "z", 2.0f, "time", 1e6f, "easetype",
                                                            TweenKit::EaseType::easeOutCubic, "ignoretimescale", true));
            else
                TweenKit::Tween::ValueTo(go, TweenKit::MakeHash("from", 0.0f, "to", 1.0f, "time", 1e6f, "easetype",
                                                                TweenKit::EaseType::easeInCubic, "onupdate", "SetAlpha",
                                                                "ignoretimescale", true));
        }
        Frame();  // past the start
    }
    ~TweenScene() {
        for (int32_t i = 0; i < kTweens; ++i) MorvaEngine::Object::DestroyImmediate((*objects.Get())[i]);
    }
    // The timed frames go through here and PlainFrame (never inlined), so a profile can collect inside them alone.
    __attribute__((noinline)) void Frame() {
        NextFrame();
        GetBehaviourManager().Update();
    }
    managed::Handle<managed::List<GameObject*>> objects;
    managed::Handle<managed::List<TweenBenchReceiver*>> receivers;
};

void BM_TweenFrame1000(benchmark::State& state) {
    TweenScene scene;
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenFrame1000);

// Baseline: the same eased values written to the same transforms and receivers in one loop.
__attribute__((noinline)) void PlainFrame(TweenScene& scene, const std::vector<MorvaEngine::Transform*>& transforms,
                                          double start) {
    NextFrame();
    const float t = float((g_tweenClock - start) / 1e6);
    for (int32_t i = 0; i < kTweens; ++i) {
        if (i % 2 == 0) {
            const float s = TweenKit::Ease(TweenKit::EaseType::easeOutCubic, 1.0f, 2.0f, t);
            transforms[size_t(i)]->set_localScale(Vector3{s, s, s});
        } else {
            (*scene.receivers.Get())[i]->SetAlpha(TweenKit::Ease(TweenKit::EaseType::easeInCubic, 0.0f, 1.0f, t));
        }
    }
}

void BM_PlainEasedWrites1000(benchmark::State& state) {
    TweenScene scene;
    std::vector<MorvaEngine::Transform*> transforms;  // the scene's handles keep them alive
    for (int32_t i = 0; i < kTweens; ++i) transforms.push_back((*scene.objects.Get())[i]->get_transform());
    const double start = g_tweenClock;
    for (auto _ : state) PlainFrame(scene, transforms, start);
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_PlainEasedWrites1000);

}  // namespace
