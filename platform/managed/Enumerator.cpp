#include "platform/managed/Enumerator.h"

#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"

namespace managed {
namespace {
using Promise = Enumerator::promise_type;
using HandleT = std::coroutine_handle<Promise>;
}  // namespace

void* Promise::operator new(std::size_t size) { return AllocObjectMemory(size, false); }

Enumerator Promise::get_return_object() { return Enumerator(New<Iterator>(HandleT::from_promise(*this).address())); }

std::suspend_always Promise::yield_value(Enumerator value) noexcept {
    current = value.Get();
    return {};
}

bool Iterator::MoveNext() {
    if (frame_ == nullptr || disposed_ || running_) return false;  // a step cannot step itself
    HandleT h = HandleT::from_address(frame_);
    if (h.done()) return false;
    running_ = true;
    h.resume();
    running_ = false;
    if (disposed_) {  // disposed during its own step
        Release();
        return false;
    }
    Promise& p = h.promise();
    if (p.exception) {
        std::exception_ptr e = p.exception;
        p.exception = nullptr;
        disposed_ = true;
        Release();
        std::rethrow_exception(e);  // the step ended at its final suspension: the coroutine is over
    }
    if (!h.done()) return true;
    disposed_ = true;
    Release();
    return false;
}

// An ended or stopped coroutine keeps nothing of its frame: its parameters and what its locals last named would
// otherwise stay reachable for as long as anything holds the iterator (a finished download's bytes, a closed
// screen's views), and, once it is garbage, through the collection that finds it for its finalizer too. The last
// value it yielded stays its Current, as a compiled iterator's field would. The destroyed frame is cleared too: the
// collector frees it later, and until then a stale copy of its address on some stack would keep all it named.
void Iterator::Release() {
    HandleT h = HandleT::from_address(frame_);
    last_ = h.promise().current;
    h.destroy();
    ClearDeadObjectMemory(frame_);
    frame_ = nullptr;
}

System::Object* Iterator::get_Current() {
    if (frame_ == nullptr) return last_;
    return HandleT::from_address(frame_).promise().current;
}

void Iterator::Reset() { ThrowNew<System::NotSupportedException>("Specified method is not supported."); }

bool Iterator::IsFinished() const { return frame_ == nullptr || disposed_ || HandleT::from_address(frame_).done(); }

void Iterator::Dispose() {
    if (disposed_ || frame_ == nullptr) return;
    disposed_ = true;
    if (!running_) Release();  // else the step, once back, does
}

void Iterator::Finalize() { Dispose(); }
}  // namespace managed
