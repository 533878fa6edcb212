#include "framework/async/ReadyOperations.h"

#include "platform/managed/Binding.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace MorvaOps::MorvaAsync {
namespace {
template <class Op, class... A>
Op* Started(A... args) {
    Op* op = managed::New<Op>(args...);
    op->Execute();
    return op;
}
}  // namespace

// --- AsyncOperationDelegate -----------------------------------------------------------------------

AsyncOperationDelegate::AsyncOperationDelegate(CoroutineFunction* coroutine)
    : AsyncOperationDelegate(MORVA_LITERAL("AsyncOperationDelegate"), coroutine) {}

AsyncOperationDelegate::AsyncOperationDelegate(System::String* name, CoroutineFunction* coroutine) {
    this->name = name;
    callback = coroutine;
    nullResultIsSuccess = true;
}

AsyncOperationDelegate* AsyncOperationDelegate::Call(CoroutineFunction* coroutine) {
    return Started<AsyncOperationDelegate>(coroutine);
}
AsyncOperationDelegate* AsyncOperationDelegate::Call(System::String* name, CoroutineFunction* coroutine) {
    return Started<AsyncOperationDelegate>(name, coroutine);
}

managed::Enumerator AsyncOperationDelegate::ExecuteCore() { co_yield nullptr; }

// --- InvokeAfterDelay -----------------------------------------------------------------------------

InvokeAfterDelay::InvokeAfterDelay(System::Action* action) : InvokeAfterDelay(action, 0.0f) {}
InvokeAfterDelay::InvokeAfterDelay(System::Action* action, float delay)
    : InvokeAfterDelay(MORVA_LITERAL("InvokeAfterDelay"), action, delay) {}
InvokeAfterDelay::InvokeAfterDelay(float delay, System::Action* action) : InvokeAfterDelay(action, delay) {}
InvokeAfterDelay::InvokeAfterDelay(System::String* name, float delay, System::Action* action)
    : InvokeAfterDelay(name, action, delay) {}
InvokeAfterDelay::InvokeAfterDelay(System::String* name, System::Action* action, float delay)
    : delayInvokeCallback(action), delay(delay) {
    this->name = name;
    nullResultIsSuccess = true;
}

InvokeAfterDelay* InvokeAfterDelay::Call(System::Action* action) { return Started<InvokeAfterDelay>(action); }
InvokeAfterDelay* InvokeAfterDelay::Call(System::Action* action, float delay) {
    return Started<InvokeAfterDelay>(action, delay);
}
InvokeAfterDelay* InvokeAfterDelay::Call(float delay, System::Action* action) {
    return Started<InvokeAfterDelay>(delay, action);
}
InvokeAfterDelay* InvokeAfterDelay::Call(System::String* name, System::Action* action, float delay) {
    return Started<InvokeAfterDelay>(name, action, delay);
}
InvokeAfterDelay* InvokeAfterDelay::Call(System::String* name, float delay, System::Action* action) {
    return Started<InvokeAfterDelay>(name, delay, action);
}

void InvokeAfterDelay::Execute() {
    startTime = MorvaEngine::Time::get_realtimeSinceStartup();
    ReadyOperationBase::Execute();
}

managed::Enumerator InvokeAfterDelay::ExecuteCore() {
    while (MorvaEngine::Time::get_realtimeSinceStartup() - startTime < delay) co_yield nullptr;
    RunGuarded(delayInvokeCallback);
}

// --- InvokeAfterFrame -----------------------------------------------------------------------------

InvokeAfterFrame::InvokeAfterFrame(System::Action* action) : InvokeAfterFrame(action, 1) {}
InvokeAfterFrame::InvokeAfterFrame(System::Action* action, int32_t delayFrame)
    : InvokeAfterFrame(MORVA_LITERAL("InvokeAfterFrame"), action, delayFrame) {}
InvokeAfterFrame::InvokeAfterFrame(int32_t delayFrame, System::Action* action) : InvokeAfterFrame(action, delayFrame) {}
InvokeAfterFrame::InvokeAfterFrame(System::String* name, int32_t delayFrame, System::Action* action)
    : InvokeAfterFrame(name, action, delayFrame) {}
InvokeAfterFrame::InvokeAfterFrame(System::String* name, System::Action* action, int32_t delayFrame)
    : delayInvokeCallback(action), delayFrame(delayFrame) {
    this->name = name;
    nullResultIsSuccess = true;
}

InvokeAfterFrame* InvokeAfterFrame::Call(System::Action* action) { return Started<InvokeAfterFrame>(action); }
InvokeAfterFrame* InvokeAfterFrame::Call(System::Action* action, int32_t delayFrame) {
    return Started<InvokeAfterFrame>(action, delayFrame);
}
InvokeAfterFrame* InvokeAfterFrame::Call(int32_t delayFrame, System::Action* action) {
    return Started<InvokeAfterFrame>(delayFrame, action);
}
InvokeAfterFrame* InvokeAfterFrame::Call(System::String* name, System::Action* action, int32_t delayFrame) {
    return Started<InvokeAfterFrame>(name, action, delayFrame);
}
InvokeAfterFrame* InvokeAfterFrame::Call(System::String* name, int32_t delayFrame, System::Action* action) {
    return Started<InvokeAfterFrame>(name, delayFrame, action);
}

void InvokeAfterFrame::Execute() {
    startFrame = MorvaEngine::Time::get_frameCount();
    ReadyOperationBase::Execute();
}

managed::Enumerator InvokeAfterFrame::ExecuteCore() {
    while (MorvaEngine::Time::get_frameCount() - startFrame < delayFrame) co_yield nullptr;
    RunGuarded(delayInvokeCallback);
}

// --- InvokeNextFrame ------------------------------------------------------------------------------

InvokeNextFrame::InvokeNextFrame(System::Action* action) : InvokeNextFrame(MORVA_LITERAL("InvokeNextFrame"), action) {}
InvokeNextFrame::InvokeNextFrame(System::String* name, System::Action* action) : delayInvokeCallback(action) {
    this->name = name;
    nullResultIsSuccess = true;
}

InvokeNextFrame* InvokeNextFrame::Call(System::Action* action) { return Started<InvokeNextFrame>(action); }
InvokeNextFrame* InvokeNextFrame::Call(System::String* name, System::Action* action) {
    return Started<InvokeNextFrame>(name, action);
}

void InvokeNextFrame::Execute() {
    startFrame = MorvaEngine::Time::get_frameCount();
    ReadyOperationBase::Execute();
}

managed::Enumerator InvokeNextFrame::ExecuteCore() {
    while (MorvaEngine::Time::get_frameCount() - startFrame < 1) co_yield nullptr;
    RunGuarded(delayInvokeCallback);
}

// --- Registration ---------------------------------------------------------------------------------

MORVA_BIND(AsyncOperationDelegate) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_OVERLOAD(Call, (AsyncOperationDelegate * (CoroutineFunction*)), kStatic).Params("coroutine");
    MORVA_OVERLOAD(Call, (AsyncOperationDelegate * (System::String*, CoroutineFunction*)), kStatic)
        .Params("name, coroutine");
}

MORVA_BIND(InvokeAfterDelay) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(delayInvokeCallback, FieldAttr::Family);
    MORVA_FIELD(delay, FieldAttr::Private);
    MORVA_FIELD(startTime, FieldAttr::Private);
    MORVA_OVERLOAD(Call, (InvokeAfterDelay * (System::Action*)), kStatic).Params("action");
    MORVA_OVERLOAD(Call, (InvokeAfterDelay * (System::Action*, float)), kStatic).Params("action, delay");
    MORVA_OVERLOAD(Call, (InvokeAfterDelay * (float, System::Action*)), kStatic).Params("delay, action");
    MORVA_OVERLOAD(Call, (InvokeAfterDelay * (System::String*, System::Action*, float)), kStatic)
        .Params("name, action, delay");
    MORVA_OVERLOAD(Call, (InvokeAfterDelay * (System::String*, float, System::Action*)), kStatic)
        .Params("name, delay, action");
    MORVA_METHOD(Execute, kVirtualMethod);
}

MORVA_BIND(InvokeAfterFrame) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(delayInvokeCallback, FieldAttr::Family);
    MORVA_FIELD(delayFrame, FieldAttr::Family);
    MORVA_FIELD(startFrame, FieldAttr::Family);
    MORVA_OVERLOAD(Call, (InvokeAfterFrame * (System::Action*)), kStatic).Params("action");
    MORVA_OVERLOAD(Call, (InvokeAfterFrame * (System::Action*, int32_t)), kStatic).Params("action, delayFrame");
    MORVA_OVERLOAD(Call, (InvokeAfterFrame * (int32_t, System::Action*)), kStatic).Params("delayFrame, action");
    MORVA_OVERLOAD(Call, (InvokeAfterFrame * (System::String*, System::Action*, int32_t)), kStatic)
        .Params("name, action, delayFrame");
    MORVA_OVERLOAD(Call, (InvokeAfterFrame * (System::String*, int32_t, System::Action*)), kStatic)
        .Params("name, delayFrame, action");
    MORVA_METHOD(Execute, kVirtualMethod);
}

MORVA_BIND(InvokeNextFrame) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(delayInvokeCallback, FieldAttr::Family);
    MORVA_FIELD(startFrame, FieldAttr::Family);
    MORVA_OVERLOAD(Call, (InvokeNextFrame * (System::Action*)), kStatic).Params("action");
    MORVA_OVERLOAD(Call, (InvokeNextFrame * (System::String*, System::Action*)), kStatic).Params("name, action");
    MORVA_METHOD(Execute, kVirtualMethod);
}

}  // namespace MorvaOps::MorvaAsync
