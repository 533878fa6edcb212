#include "framework/async/AsyncOperationScript.h"

#include "platform/managed/Binding.h"
#include "scripting-api/behaviours/YieldInstructions.h"

namespace MorvaOps::MorvaAsync {

void Executor::Execute() {
    if (isOrderdExecute) managed::ThrowNew<System::InvalidOperationException>("%s", AlreadyExecutedMessage);
    isOrderdExecute = true;
}

void Executor::Cancel() {
    StopAllCoroutines();
    DestroyObject(get_gameObject());
}

void Executor::Awake() { MorvaEngine::Object::DontDestroyOnLoad(get_gameObject()); }

managed::Enumerator Executor::Start() {
    // A wait that ends in its first step is not waited for.
    if (!isOrderdExecute) {
        if (MorvaEngine::Coroutine* wait = StartCoroutine(WaitForExecuteOrder())) co_yield wait;
    }
    isProcessedWaitForExecuteOrder = true;
    if (ExecuteCoroutine != nullptr) {
        if (MorvaEngine::Coroutine* work = StartCoroutine(ExecuteCoroutine->Invoke())) co_yield work;
    }
    isProcessedExecuteCoroutine = true;
    if (!isOrderdSendResult) {
        if (MorvaEngine::Coroutine* wait = StartCoroutine(WaitForSendResultOrder())) co_yield wait;
    }
    isProcessedWaitForSendResultOrder = true;
    if (SendResult != nullptr) SendResult->Invoke();
    isProcessedSendResult = true;
    DestroyObject(get_gameObject());
}

managed::Enumerator Executor::WaitForExecuteOrder() {
    while (!isOrderdExecute) co_yield nullptr;
}

managed::Enumerator Executor::WaitForSendResultOrder() {
    while (!isOrderdSendResult) co_yield nullptr;
}

void Executor::OnDestroy() {
    if (!IsCompleted() && AbortCallback != nullptr) AbortCallback->Invoke();
}

void Executor::OnApplicationQuit() {
    // No abort is reported while the application quits.
    if (!IsCompleted()) AbortCallback = nullptr;
}

void Executor::DestroyObject(MorvaEngine::Object* obj) { MorvaEngine::Object::Destroy(obj); }

MORVA_BIND(AsyncOperationErrors) {
    MORVA_FIELD(ResultWasNullError);
    MORVA_FIELD(AbortedError);
}

MORVA_BIND(Executor) {
    using namespace managed;
    MORVA_FIELD(ExecuteCoroutine);
    MORVA_FIELD(SendResult);
    MORVA_FIELD(AbortCallback);
    MORVA_FIELD(isOrderdExecute, FieldAttr::Family);
    MORVA_FIELD(isOrderdSendResult, FieldAttr::Family);
    MORVA_FIELD(isProcessedWaitForExecuteOrder, FieldAttr::Private);
    MORVA_FIELD(isProcessedExecuteCoroutine, FieldAttr::Private);
    MORVA_FIELD(isProcessedWaitForSendResultOrder, FieldAttr::Private);
    MORVA_FIELD(isProcessedSendResult, FieldAttr::Private);
    MORVA_METHOD(Execute);
    MORVA_METHOD(WaitForSendResult);
    MORVA_METHOD(CompleteWaitForResult);
    MORVA_METHOD(Cancel);
    MORVA_METHOD(IsCompleted);
    MORVA_METHOD(Awake, MethodAttr::Private);
    MORVA_METHOD(Start, MethodAttr::Private);
    MORVA_METHOD(OnDestroy, MethodAttr::Private);
    MORVA_METHOD(OnApplicationQuit, MethodAttr::Private);
    MORVA_METHOD(DestroyObject, MethodAttr::Public | MethodAttr::Static).Params("obj");
}

}  // namespace MorvaOps::MorvaAsync
