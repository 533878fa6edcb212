/*
 * Each request becomes a list item that Update, on the main thread, and one pool worker share. The
 * worker touches the item alone, never the list, so the list needs no lock. The item's completed
 * flag is the handover point: once it is set the worker is finished with the item, and Update may
 * remove it, log its error and run its callback.
 */
#include "game/common/SimpleThread.h"

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/threading/Threading.h"

namespace Vantor::Common {
namespace {
// The worker entry handed to the pool, made once and reused for every item.
managed::StaticRoot<System::Threading::WaitCallback> s_workerEntry{managed::StaticImage::Game};

// The entry argument counts only on the first call; later calls return the cached delegate
// whatever they pass.
System::Threading::WaitCallback* WorkerEntryCallable(void (*entry)(System::Object*)) {
    if (auto* made = s_workerEntry.Get()) return made;
    auto* made =
        managed::NewDelegate<System::Threading::WaitCallback>([entry](System::Object* state) { entry(state); });
    s_workerEntry = made;
    return made;
}
}  // namespace

SimpleThread::SimpleThread() : threadItems(managed::New<managed::List<ThreadItem*>>()) {}

void SimpleThread::Call(System::Action* action, System::Action* callback) {
    SimpleThread* instance = get_Instance();
    if (instance == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    instance->Execute(action, callback);
}

void SimpleThread::Execute(System::Action* action, System::Action* callback) {
    auto* item = managed::New<ThreadItem>(action, callback);
    // The constructor leaves the error unset, and Update takes an empty one to mean success.
    item->error = System::String::Empty();
    threadItems->Add(item);
    System::Threading::ThreadPool::QueueUserWorkItem(WorkerEntryCallable(&WorkerEntry), item);
}

void SimpleThread::WorkerEntry(System::Object* state) {
    auto* item = static_cast<ThreadItem*>(state);
    if (item->action != nullptr) {
        // Catching here lets a failed action still reach the flag below; otherwise its item would
        // stay in the list for good.
        if (System::Exception* e = managed::CatchManaged([item] { item->action->Invoke(); })) {
            item->error = e->get_Message();  // the message only
        }
    }
    item->isCompleted.store(true, std::memory_order_release);
}

void SimpleThread::Update() {
    // Unfinished items are skipped, not waited for. The count is read again on each pass because a
    // callback may queue more work.
    for (i = 0; i < threadItems->Count(); ++i) {
        ThreadItem* item = (*threadItems)[i];
        if (!item->isCompleted.load(std::memory_order_acquire)) continue;
        threadItems->RemoveAt(i);
        // Removal shifts the rest down: with A and B both done, removing A at 0 puts B at 0, so
        // the index steps back to meet it.
        --i;
        if (!System::String::IsNullOrEmpty(item->error)) ::Debug::LogError(item->error);
        if (item->callback != nullptr) item->callback->Invoke();
    }
}

MORVA_BIND(SimpleThread::ThreadItem) {
    MORVA_FIELD(error);
    MORVA_FIELD(action);
    MORVA_FIELD(callback);
}

MORVA_BIND(SimpleThread) {
    using namespace managed;
    MORVA_METHOD(Call, MethodAttr::Public | MethodAttr::Static).Params("action, callback");
    MORVA_METHOD(Execute).Params("action, callback");
    MORVA_METHOD(Update, MethodAttr::Private);
    MORVA_METHOD(OnInitialize, MethodAttr::Public | MethodAttr::Virtual);
    MORVA_FIELD(i, FieldAttr::Private);
    MORVA_FIELD(threadItems, FieldAttr::Private);
}

}  // namespace Vantor::Common
