/*
 * Turns the events of operations under test into text lines in a caller's log, and supplies
 * scripts whose outcome the test picks. The observers attach handlers that append to the given
 * vector through a raw pointer, so the vector must outlive the operation's events. Error events
 * pass through one formatter, which keeps the wording the same for synchronous and asynchronous
 * scripts.
 */
#include "framework/async/tests/AsyncTestSupport.h"

#include <cstdio>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"

namespace asynctest {
namespace {
using namespace MorvaOps;
using namespace MorvaOps::MorvaAsync;

// The order of the tests decides the line: an exception wins over the aborted and null-result
// flags, which exist only on the asynchronous error type, hence the cast. A FormatException with
// message "core failed" gives "error exception System.FormatException: core failed".
std::string ErrorLine(OperationErrors* errors) {
    if (errors->ExceptionError) {
        System::Exception* cause = errors->ExceptionCause;
        managed::Class* k = managed::GetObjectClass(cause);
        return "error exception " + k->GetNamespace() + "." + k->GetName() + ": " + cause->get_Message()->ToUTF8();
    }
    if (auto* async = dynamic_cast<AsyncOperationErrors*>(errors)) {
        if (async->AbortedError) return "error aborted";
        if (async->ResultWasNullError) return "error result was null";
    }
    return "error plain";
}

template <class Op>
void ObserveAsync(Op* op, std::vector<std::string>* log) {
    op->add_Success(managed::NewDelegate<SuccessEventHandler<OperationOutputs>>(
        [log](System::Object*, SuccessEventArgs<OperationOutputs>* e) {
            log->push_back(e->get_Outputs() != nullptr ? "success" : "success without outputs");
        }));
    op->add_Error(managed::NewDelegate<ErrorEventHandler<AsyncOperationErrors>>(
        [log](System::Object*, ErrorEventArgs<AsyncOperationErrors>* e) {
            log->push_back(ErrorLine(e->get_Errors()));
        }));
    op->add_Progress(managed::NewDelegate<ProgressEventHandler<OperationProgress>>(
        [log](System::Object*, ProgressEventArgs<OperationProgress>* e) {
            char text[32];
            // %g drops trailing zeros, so the 0.5 sent by HeldCollective::Release is logged as
            // "progress 0.5".
            std::snprintf(text, sizeof(text), "progress %g", double(e->get_Progress()->Value));
            log->push_back(text);
        }));
}

managed::Enumerator YieldThreeTimes() {
    for (int i = 0; i < 3; ++i) co_yield nullptr;
}
}  // namespace

void UpdateHook::Update() {
    // The field is cleared before the call, so an action may set a new one for a later Update, and
    // an action that throws is not run again.
    System::Action* action = once;
    once = nullptr;
    if (action != nullptr) action->Invoke();
}

// The co_return makes this body a coroutine that finishes at once and leaves the result unset.
managed::Enumerator NoResultScript::ExecuteCore() { co_return; }

void HeldCollective::Process() {
    // Set ahead of the possible throw, so a test can tell that Process was entered even when it
    // fails.
    processed = true;
    if (failProcess) managed::ThrowNew<System::ArgumentException>("process failed");
    WaitForResult();
}

void HeldCollective::Release() {
    NotifyProgress(0.5f);
    // The result has to be in place before the wait is completed, since completing it lets the
    // operation go on to read the result.
    result = managed::New<Result>(managed::New<OperationOutputs>());
    CompleteWaitForResult();
}

SyncScript::Result* SyncScript::ExecuteCore() {
    switch (mode) {
        case Mode::Errors:
            return managed::New<Result>(managed::New<OperationErrors>());
        case Mode::Throws:
            managed::ThrowNew<System::FormatException>("core failed");
        case Mode::Null:
            return nullptr;
        case Mode::Outputs:
        // Returns ordinary outputs here; the throw for this mode comes from the success handler
        // that ObserveSync attaches.
        case Mode::SuccessHandlerThrows:
            break;
    }
    return managed::New<Result>(managed::New<OperationOutputs>());
}

void ObserveEvents(ReadyOperationBase* op, std::vector<std::string>* log) { ObserveAsync(op, log); }
void ObserveEvents(TestCollectiveBase* op, std::vector<std::string>* log) { ObserveAsync(op, log); }

void ObserveSync(SyncScript* script, std::vector<std::string>* log, bool withErrorHandler) {
    script->add_Success(managed::NewDelegate<SuccessEventHandler<OperationOutputs>>(
        [log, script](System::Object* sender, SuccessEventArgs<OperationOutputs>*) {
            log->push_back(sender == script ? "success" : "success from another sender");
            if (script->mode == SyncScript::Mode::SuccessHandlerThrows)
                managed::ThrowNew<System::InvalidOperationException>("handler failed");
        }));
    // Without an error handler, a failing script adds no error line to the log.
    if (!withErrorHandler) return;
    script->add_Error(managed::NewDelegate<ErrorEventHandler<OperationErrors>>(
        [log](System::Object*, ErrorEventArgs<OperationErrors>* e) { log->push_back(ErrorLine(e->get_Errors())); }));
}

CoroutineFunction* ThreeStepRoutine() {
    return managed::NewDelegate<CoroutineFunction>(
        []() -> System::Collections::IEnumerator* { return YieldThreeTimes(); });
}

MORVA_BIND(UpdateHook) { MORVA_METHOD(Update); }
MORVA_BIND(NoResultScript) {}
MORVA_BIND(HeldCollective) {}
MORVA_BIND(SyncScript) {}

void RegisterAsyncTestClasses() {
    managed::ClassList<UpdateHook, NoResultScript, HeldCollective, SyncScript>::Register(managed::GetGameImage());
}

}  // namespace asynctest
