#pragma once
// Script components the callback, binding and tween suites name: LiroTestCallbacks keeps a log of the
// methods called on it (some inherited, overloaded, returning a value, failing or taking arguments by
// reference) and public members to read and write by name; LiroTestTween records what its tweener hands
// to OnUpdate.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/UITweener.h"

class LiroTestCallbackBase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("LiroTests", LiroTestCallbackBase, MorvaEngine::MonoBehaviour)
  public:
    void BaseHit() { calls.push_back("BaseHit"); }
    void Shared() { calls.push_back("Base.Shared"); }
    std::vector<std::string> calls;
};

class LiroTestCallbacks : public LiroTestCallbackBase {
    MORVA_CLASS("LiroTests", LiroTestCallbacks, LiroTestCallbackBase)
  public:
    void Ping() { calls.push_back("Ping"); }
    void Pong() { calls.push_back("Pong"); }
    void Take(int32_t n, System::String* s);
    void TakeObject(System::Object* o);
    void Bump(int32_t& n) {
        n += 10;
        calls.push_back("Bump");
    }
    int32_t Answer() { return 42; }
    void Twice() { calls.push_back("Twice"); }
    void Twice(int32_t) { calls.push_back("Twice(int)"); }
    void Shared() { calls.push_back("Shared"); }
    void Shared(int32_t) { calls.push_back("Shared(int)"); }
    void Fail();
    // Removes its own entry from `tween`'s finished list while the list runs.
    void LeaveTween();
    // Not registered: a callback to it has no name to be found by.
    void Unlisted() { calls.push_back("Unlisted"); }
    // Removes its own entry from `list` while the list runs.
    void RemoveSelf();

    int32_t get_score() const { return score_; }
    void set_score(int32_t v) { score_ = v; }
    int32_t get_fixed() const { return 5; }

    int32_t count = 0;
    float ratio = 0.0f;
    System::String* label = nullptr;
    EventDelegate::List* list = nullptr;
    UITweener* tween = nullptr;

  private:
    int32_t score_ = 0;
};

class LiroTestTween : public UITweener {
    MORVA_CLASS("LiroTests", LiroTestTween, UITweener)
  public:
    void SetStartToCurrentValue() override { ++startStores; }
    void SetEndToCurrentValue() override { ++endStores; }
    float Factor() const { return mFactor; }
    bool Started() const { return mStarted; }
    void SetAmountPerDelta(float v) { mAmountPerDelta = v; }

    std::vector<std::pair<float, bool>> samples;
    int32_t startStores = 0;
    int32_t endStores = 0;

  protected:
    void OnUpdate(float factor, bool isFinished) override { samples.emplace_back(factor, isFinished); }
};

// The scripts above as one family of the test classes.
struct LiroTestScripts {
    static constexpr size_t kClassCount = 3;
    static void Register(managed::Image* image);
};
