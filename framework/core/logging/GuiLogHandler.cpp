/*
 * Keeps recent log reports in a bounded queue and draws them over the game. The logger calls
 * GuiLogReports on the logging thread, which queues and trims under a lock, while Draw works on a
 * copy taken under the same lock. Update collects the frame's touches for Step, which scrolls the
 * list and toggles it, and OnGUI gathers the memory, time and screen figures for Draw. Nothing
 * reaches the queue from the logger until StartLog has registered it.
 */
#include "framework/core/logging/GuiLogHandler.h"

#include <atomic>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace {

using Pinwale::LoggerReport;
using ReportQueue = System::Collections::Generic::Queue<LoggerReport*>;

// Covers both the check and the creation in get_Instance, so two callers cannot each make a
// handler. It is not recursive, so nothing that runs during the creation may ask for the instance.
std::mutex s_instanceLock;
managed::StaticRoot<GuiLogHandler> s_guiLogHandlerInstance{managed::StaticImage::Game};

// Used for the row positions and for the height of the scrolled content, which must agree or the
// last rows could not be reached.
constexpr float kRowHeight = 20.0f;
constexpr float kRowWidth = 4000.0f;

}  // namespace

// Adds first and trims afterwards, so the limit holds whenever the lock is free. With a size of
// 1000 and a full queue, a new report pushes out the oldest. With a size of 0 the new report
// itself goes at once.
void GuiLogReports::HandleLog(LoggerReport* report) {
    std::lock_guard<std::mutex> lock(lock_);
    if (reports_ == nullptr) reports_ = managed::New<ReportQueue>();
    reports_->Enqueue(report);
    Dequeue();
}

void GuiLogReports::SetLogSize(int32_t size) {
    std::lock_guard<std::mutex> lock(lock_);
    // Stored as given, so GetLogSize returns a negative size unchanged. Only the trimming treats
    // it as 0.
    logSize_ = size;
    Dequeue();
}

int32_t GuiLogReports::GetLogSize() {
    std::lock_guard<std::mutex> lock(lock_);
    return logSize_;
}

managed::Array<LoggerReport*>* GuiLogReports::Snapshot() {
    std::lock_guard<std::mutex> lock(lock_);
    // Before the first report there is no queue, and an empty array spares the caller a null
    // check.
    if (reports_ == nullptr) return managed::Array<LoggerReport*>::New(0);
    return reports_->ToArray();
}

// The callers already hold lock_, and taking it again here would deadlock. Reports leave from the
// front, oldest first: with a size of 3 and 5 queued, two go.
void GuiLogReports::Dequeue() {
    if (reports_ == nullptr) return;
    int32_t keep = logSize_ < 0 ? 0 : logSize_;
    while (reports_->Count() > keep) reports_->Dequeue();
}

GuiLogHandler* GuiLogHandler::get_Instance() {
    std::lock_guard<std::mutex> lock(s_instanceLock);
    // A destroyed behaviour counts as none.
    if (!managed::IsAlive(s_guiLogHandlerInstance.Get())) {
        auto* gameObject = managed::New<MorvaEngine::GameObject>(MORVA_LITERAL("GuiLogHandler"));
        auto* handler = gameObject->AddComponent<GuiLogHandler>();
        // Throws before the static is set, so the next call tries again from the start.
        if (handler == nullptr) {
            managed::ThrowNew<System::InvalidOperationException>(
                "The on-screen log could not be added to its game object.");
        }
        s_guiLogHandlerInstance = handler;
    }
    return s_guiLogHandlerInstance.Get();
}

// Made on demand because StartLog, SetLogSize or Draw may need it before Awake has run. The
// creation has no lock. The logger is given the reports object itself and does not come through
// here.
GuiLogReports* GuiLogHandler::Reports() {
    if (reports_ == nullptr) reports_ = managed::New<GuiLogReports>();
    return reports_;
}

// A call refused in a release build leaves the flag clear, so a later call that ignores the build
// configuration can still register.
void GuiLogHandler::StartLog(bool ignoreBuildConfiguration) {
    if (!ignoreBuildConfiguration && !Debug::get_isDebugBuild()) return;
    if (logHasBeenStarted_) return;
    Pinwale::Logger::AddHandler(Reports());
    logHasBeenStarted_ = true;
}

// Resets the size, the visibility and the scroll position, so values set before Awake runs are
// lost.
void GuiLogHandler::Awake() {
    MorvaEngine::Object::DontDestroyOnLoad(get_gameObject());
    Reports()->SetLogSize(DefaultLogSize);
    isDisplay_ = false;
    scrollPosition_ = MorvaEngine::Vector2{0.0f, 0.0f};
    MakeStatusStyle();
}

void GuiLogHandler::MakeStatusStyle() {
    auto* background = managed::New<MorvaEngine::Texture2D>(1, 1, MorvaEngine::TextureFormat::ARGB32, false);
    background->SetPixel(0, 0, MorvaEngine::Color{1.0f, 1.0f, 1.0f, 0.5f});
    background->Apply();
    style_ = managed::New<MorvaEngine::GUIStyle>();
    style_->set_fontSize(15);
    style_->set_alignment(MorvaEngine::TextAnchor::UpperRight);
    styleState_ = managed::New<MorvaEngine::GUIStyleState>();
    styleState_->set_background(background);
    style_->set_normal(styleState_);
}

void GuiLogHandler::Update() {
    int32_t count = MorvaEngine::Input::get_touchCount();
    constexpr int32_t kMaxTouches = 16;
    MorvaEngine::Touch touches[kMaxTouches];
    // Limits the count to the array's size. Touches past the sixteenth are ignored, which cannot
    // turn a larger number of held fingers into three.
    if (count > kMaxTouches) count = kMaxTouches;
    for (int32_t i = 0; i < count; ++i) touches[i] = MorvaEngine::Input::GetTouch(i);
    Step(touches, count < 0 ? 0 : count, MorvaEngine::Time::get_deltaTime());
}

void GuiLogHandler::Step(const MorvaEngine::Touch* touches, int32_t touchCount, float deltaTime) {
    // Only the first touch scrolls, and only while the list is shown. The two axes have opposite
    // signs: a delta of (10, 10) lowers x by 10 and raises y by 10.
    if (isDisplay_ && touchCount > 0 && touches[0].m_Phase == MorvaEngine::TouchPhase::Moved) {
        scrollPosition_.x -= touches[0].m_PositionDelta.x;
        scrollPosition_.y += touches[0].m_PositionDelta.y;
    }
    int32_t held = 0;
    for (int32_t i = 0; i < touchCount; ++i) {
        MorvaEngine::TouchPhase phase = touches[i].m_Phase;
        if (phase == MorvaEngine::TouchPhase::Moved || phase == MorvaEngine::TouchPhase::Stationary) ++held;
    }
    // Exactly three touches must be moving or resting. A fourth finger, or one that has just begun
    // or ended, restarts the timing.
    if (held != 3) {
        tripleToucheTime_ = 0.0f;
        return;
    }
    tripleToucheTime_ += deltaTime;
    // The time must exceed 1.25 seconds: at 0.25 seconds a frame, the fifth frame reaches 1.25 and
    // the sixth toggles. The reset below makes a continued hold toggle again after the same time.
    if (tripleToucheTime_ <= ToggleHoldSeconds) return;
    tripleToucheTime_ = 0.0f;
    isDisplay_ = !isDisplay_;
    Debug::Log(System::String::New(std::string("トリプルタッチでisDisplayを切り替えました。 = ") +
                                   (isDisplay_ ? "True" : "False")));
}

void GuiLogHandler::OnGUI() {
    Draw(MorvaEngine::Profiler::GetTotalAllocatedMemory(), MorvaEngine::Profiler::GetTotalReservedMemory(),
         MorvaEngine::Time::get_deltaTime(), MorvaEngine::Screen::get_width(), MorvaEngine::Screen::get_height());
}

// The percentage is an integer division and is cut, not rounded. For 52428800 bytes allocated of
// 104857600 reserved and 0.02 seconds a frame, the text is "50.0 MB(50%) 50 fps".
System::String* GuiLogHandler::StatusText(uint32_t allocated, uint32_t reserved, float deltaTime) {
    float megabytes = static_cast<float>(allocated) * (1.0f / 1048576.0f);
    // In 64 bits so that more than 42 MB allocated does not wrap, and 0 reserved shows 0%.
    uint64_t percent = reserved == 0 ? 0 : uint64_t{allocated} * 100u / reserved;
    float framesPerSecond = 1.0f / deltaTime;
    return managed::corlib::FormatString(u"{0:0.0} MB({1:0}%) {2:0} fps", megabytes, percent, framesPerSecond);
}

void GuiLogHandler::Draw(uint32_t allocated, uint32_t reserved, float deltaTime, int32_t screenWidth,
                         int32_t screenHeight) {
    using MorvaEngine::GUI;
    using MorvaEngine::Rect;
    auto width = static_cast<float>(screenWidth);
    auto height = static_cast<float>(screenHeight);
    if (style_ == nullptr) MakeStatusStyle();  // a handler that never woke
    // Drawn before the visibility check, so the status line shows even while the list is hidden.
    GUI::Label(Rect{0.0f, 0.0f, width, kRowHeight}, StatusText(allocated, reserved, deltaTime), style_);
    if (!isDisplay_) return;
    GUI::Box(Rect{0.0f, 0.0f, width, height}, System::String::Empty());
    // One copy serves both the content height and the loop, so a report that arrives during
    // drawing cannot make them disagree.
    managed::Array<LoggerReport*>* reports = Reports()->Snapshot();
    int32_t count = reports->Length();
    // The returned position is kept, so scrolling done in the view and the drags from Step act on
    // the same value.
    scrollPosition_ = GUI::BeginScrollView(Rect{0.0f, 0.0f, width, height}, scrollPosition_,
                                           Rect{0.0f, 0.0f, kRowWidth, static_cast<float>(count) * kRowHeight});
    for (int32_t i = 0; i < count; ++i) {
        // Walks backwards to put the newest report on top: with 3 reports, row 0 shows index 2.
        LoggerReport* report = reports->Get()[count - 1 - i];
        GUI::Label(Rect{0.0f, static_cast<float>(i) * kRowHeight, kRowWidth, kRowHeight}, report->ToString());
    }
    GUI::EndScrollView();
}

MORVA_BIND(GuiLogReports) {
    using namespace managed;
    b.Interface<Pinwale::ILoggerHandler>();
    MORVA_METHOD(HandleLog, MethodAttr::Public | MethodAttr::Virtual);
}

// Awake, Update and OnGUI are public in C++ but are bound as private.
MORVA_BIND(GuiLogHandler) {
    using namespace managed;
    MORVA_METHOD(get_Instance, MethodAttr::Public | MethodAttr::Static | MethodAttr::SpecialName);
    MORVA_METHOD(StartLog);
    MORVA_METHOD(SetLogSize);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(HandleLog);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnGUI, MethodAttr::Private);
}
