#pragma once
// Units of deferred work carrying a process-wide id. Contexts with the same id are equal whatever
// their concrete kind, so a follow-up made with an earlier id matches the request it answers.
// A context queue hands its contexts, oldest first and one per call, to an executor that says when
// it can take one (back ends that serve one request at a time).

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/Object.h"

namespace Pinwale {

class Context : public System::Object {
public:
    int32_t get_Id() const { return id_; }
    virtual void Execute();  // every concrete context overrides it
    bool Equals(System::Object* that);
    int32_t GetHashCode() { return id_; }
    // The last id handed out (0 before the first).
    static int32_t LastSerial();

protected:
    Context();                         // the next id; ids are handed out atomically
    explicit Context(int32_t id) : id_(id) {}  // keeps an earlier context's id

private:
    int32_t id_ = 0;
};

class IContextExecutor : public System::Object {
public:
    virtual bool CanExecute(Context* context) = 0;
    virtual void Execute(Context* context) = 0;
};

// Main thread only (its users step it from their per-frame update); no lock.
class ContextQueue : public System::Object {
public:
    explicit ContextQueue(IContextExecutor* executor);
    void Enqueue(Context* context);
    // Hands at most one context to the executor. A failing CanExecute leaves it queued; a failing
    // Execute has already removed it. Both failures pass to the caller.
    void ProcessQueue();
    int32_t get_Count();

private:
    IContextExecutor* executor_ = nullptr;
    managed::List<Context*>* queue_ = nullptr;
};

void RegisterContextClasses();

}  // namespace Pinwale
