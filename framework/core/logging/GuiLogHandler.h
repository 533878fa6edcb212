#pragma once
// The on-screen log: an optional log handler that keeps the most recent reports and draws them
// over the game, with a one-line memory and frame-rate status; a three-finger hold shows and
// hides the list. Made by Instance on a game object of its own that survives level loads, and
// registered with StartLog. Reports arrive on any logging thread; the rest runs on the main thread.
// The drawing goes through the immediate-mode GUI (a status label, and while shown a box and a scroll
// view of labels).

#include <cstdint>
#include <mutex>

#include "framework/core/logging/Logger.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Shapes.h"

namespace System::Collections::Generic {
template <class T>
class Queue;
}
namespace MorvaEngine {
class GUIStyle;
class GUIStyleState;
}  // namespace MorvaEngine

// Keeps the reports; the handler the logger calls (on the logging thread).
class GuiLogReports : public Pinwale::ILoggerHandler {
    MORVA_CLASS("", GuiLogReports, System::Object)
  public:
    static constexpr int32_t DefaultLogSize = 1000;

    void HandleLog(Pinwale::LoggerReport* report) override;
    // A negative size keeps nothing, like 0.
    void SetLogSize(int32_t size);
    int32_t GetLogSize();
    // The kept reports, oldest first (a copy taken under the lock).
    managed::Array<Pinwale::LoggerReport*>* Snapshot();

  private:
    void Dequeue();  // under lock_

    std::mutex lock_;
    System::Collections::Generic::Queue<Pinwale::LoggerReport*>* reports_ = nullptr;
    int32_t logSize_ = DefaultLogSize;
};

class GuiLogHandler : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", GuiLogHandler, MorvaEngine::MonoBehaviour)
  public:
    static constexpr int32_t DefaultLogSize = GuiLogReports::DefaultLogSize;
    // Seconds three fingers must be held to toggle the view.
    static constexpr float ToggleHoldSeconds = 1.25f;

    // Made on first use on a game object named "GuiLogHandler"; a failure to make it is passed on.
    static GuiLogHandler* get_Instance();

    // Registers the reports with the logger once, in a development build or when told to.
    void StartLog(bool ignoreBuildConfiguration);
    void SetLogSize(int32_t size) { Reports()->SetLogSize(size); }
    void Show() { isDisplay_ = true; }
    void Hide() { isDisplay_ = false; }
    void HandleLog(Pinwale::LoggerReport* report) { Reports()->HandleLog(report); }
    bool get_IsDisplay() const { return isDisplay_; }
    MorvaEngine::Vector2 get_ScrollPosition() const { return scrollPosition_; }
    GuiLogReports* Reports();

    // Engine messages.
    void Awake();
    void Update();
    void OnGUI();

    // One frame's gestures: the scroll drag, then the three-finger hold (the touches of this frame).
    void Step(const MorvaEngine::Touch* touches, int32_t touchCount, float deltaTime);
    // One GUI event with the given figures (inside OnGUI).
    void Draw(uint32_t allocated, uint32_t reserved, float deltaTime, int32_t screenWidth, int32_t screenHeight);
    // The status line's style: font size 15, upper right, over a 1x1 half-white texture (made by Awake).
    MorvaEngine::GUIStyle* get_Style() const { return style_; }
    // "12.3 MB(45%) 60 fps": megabytes allocated, allocated as a share of reserved, frames per second.
    static System::String* StatusText(uint32_t allocated, uint32_t reserved, float deltaTime);

  private:
    void MakeStatusStyle();

    GuiLogReports* reports_ = nullptr;
    bool isDisplay_ = false;
    bool logHasBeenStarted_ = false;
    MorvaEngine::GUIStyle* style_ = nullptr;
    MorvaEngine::GUIStyleState* styleState_ = nullptr;
    MorvaEngine::Vector2 scrollPosition_{0.0f, 0.0f};
    float tripleToucheTime_ = 0.0f;
};
