#pragma once

#include <cstddef>
// Units of deferred work carrying a process-wide id. Contexts with the same id are equal whatever
// their concrete kind, so a follow-up made with an earlier id matches the request it answers.
// A context queue holds contexts of one kind and hands them, oldest first and one per call, to an
// executor that says when it can take one (back ends that serve one request at a time).

#include <cstdint>
#include <type_traits>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace managed {
class Image;
}

namespace Pinwale {

class Context : public System::Object {
    MORVA_CLASS("Pinwale", Context, System::Object)
  public:
    int32_t get_Id() const { return id_; }
    virtual void Execute();  // every concrete context overrides it
    bool Equals(System::Object* that);
    int32_t GetHashCode() { return id_; }
    // The last id handed out (0 before the first).
    static int32_t LastSerial();

  protected:
    Context();                                 // the next id; ids are handed out atomically
    explicit Context(int32_t id) : id_(id) {}  // keeps an earlier context's id

  private:
    int32_t id_ = 0;
};

// Takes contexts of one kind from a queue: a mixin beside the implementing class's managed base
// (a service behaviour, say).
template <class T>
class IContextExecutor {
  public:
    virtual bool CanExecute(T* context) = 0;
    virtual void Execute(T* context) = 0;

  protected:
    ~IContextExecutor() = default;
};

namespace detail {
managed::Class* ContextQueueDefinition();
void LogExecutedContext(int32_t id);
[[noreturn]] void ThrowNoExecutor();
}  // namespace detail

// Contexts of one kind, handed to the executor oldest first. Main thread only (its users step it
// from their per-frame update); no lock.
template <class T>
class ContextQueue : public System::Object {
    static_assert(std::is_base_of_v<Context, T>, "a context queue holds contexts");

  public:
    explicit ContextQueue(IContextExecutor<T>* executor)
        : executorObject_(executor ? dynamic_cast<System::Object*>(executor) : nullptr),
          executor_(executor),
          queue_(managed::New<managed::List<T*>>()) {}
    void Enqueue(T* context) { queue_->Add(context); }
    // Hands at most one context to the executor. A failing CanExecute leaves it queued; a failing
    // Execute has already removed it. Both failures pass to the caller.
    void ProcessQueue() {
        if (queue_->get_Count() == 0) return;
        if (executor_ == nullptr) detail::ThrowNoExecutor();
        T* context = (*queue_)[0];
        if (!executor_->CanExecute(context)) return;
        queue_->RemoveAt(0);
        detail::LogExecutedContext(context->get_Id());
        executor_->Execute(context);
    }
    int32_t get_Count() { return queue_->get_Count(); }

  private:
    System::Object* executorObject_ = nullptr;  // the executor as the collector sees it
    IContextExecutor<T>* executor_ = nullptr;
    managed::List<T*>* queue_ = nullptr;
};

// The generic definitions "IContextExecutor`1" and "ContextQueue`1".
struct ContextDefinitions {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale

namespace managed {
template <class T>
struct ClassResolver<Pinwale::ContextQueue<T>> {
    static Class* Get() { return CloseGeneric<Pinwale::ContextQueue<T>, T>(Pinwale::detail::ContextQueueDefinition()); }
};
}  // namespace managed
