// Iterator coroutines. A method returning managed::Enumerator is a C++20 coroutine whose frame
// lives on the collector's heap; it starts suspended (nothing runs before the first MoveNext)
// and the engine sees it as a System.Collections.IEnumerator. `co_yield` takes a managed
// object, nullptr or a number (boxed).
#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>

#include "platform/managed/Box.h"
#include "platform/managed/Object.h"

namespace System::Collections {
// The C++ view of System.Collections.IEnumerator, for C++ callers stepping an enumerator.
class IEnumerator : public Object {
    MORVA_INTERFACE("System.Collections", IEnumerator)

    virtual bool MoveNext() = 0;
    virtual Object* get_Current() = 0;
    virtual void Reset() = 0;
};

// System.Collections.IEnumerable: a mixin beside a class's own base (a managed class has one C++
// base); C++ callers reach it with dynamic_cast. The other untyped collection protocols are in
// corlib/NonGenericCollections.h.
class IEnumerable {
    MORVA_INTERFACE("System.Collections", IEnumerable)

    virtual IEnumerator* GetEnumerator() = 0;

  protected:
    ~IEnumerable() = default;
};
}  // namespace System::Collections

namespace managed {
template <class T>
class Ref;

class Iterator final : public System::Collections::IEnumerator {
    MORVA_CLASS_NAMED("System.Runtime.CompilerServices", Iterator, "IteratorStateMachine", System::Object)

  public:
    explicit Iterator(void* frame) : frame_(frame) {}
    // Runs the next step; an exception thrown inside the step ends the coroutine and propagates.
    bool MoveNext() override;
    Object* get_Current() override;
    void Reset() override;  // NotSupportedException, as for compiler-made iterators
    void Dispose();
    bool IsFinished() const;
    // Destroys the frame (its locals' destructors run) when the iterator is collected before it ended.
    void Finalize();

  private:
    void Release();                   // destroys the frame and lets go of it
    void* frame_;                     // the coroutine frame, on the collector's heap; null once released
    System::Object* last_ = nullptr;  // Current once the frame is released
    bool disposed_ = false;
    bool running_ = false;  // a step is on the stack: Dispose defers destroying the frame
};

class Enumerator {
  public:
    struct promise_type {
        System::Object* current = nullptr;
        std::exception_ptr exception;

        static void* operator new(std::size_t size);
        static void operator delete(void*) noexcept {}  // the collector frees the frame
        Enumerator get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) noexcept {
            current = nullptr;
            return {};
        }
        template <class T>
        requires std::is_base_of_v<System::Object, T> std::suspend_always yield_value(T* value)
        noexcept {
            current = value;
            return {};
        }
        template <class T>
        std::suspend_always yield_value(const Ref<T>& value) noexcept {
            current = value.Get();
            return {};
        }
        std::suspend_always yield_value(Enumerator value) noexcept;
        template <class V>
        requires std::is_arithmetic_v<V> std::suspend_always yield_value(V value) {
            current = Box(value);
            return {};
        }
    };

    Enumerator() = default;
    explicit Enumerator(Iterator* it) : it_(it) {}
    Iterator* Get() const { return it_; }
    operator System::Collections::IEnumerator*() const { return it_; }
    Iterator* operator->() const { return it_; }

  private:
    Iterator* it_ = nullptr;
};
}  // namespace managed
