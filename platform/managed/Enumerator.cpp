#include "platform/managed/Enumerator.h"

#include "platform/managed/Exception.h"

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
        h.destroy();
        return false;
    }
    Promise& p = h.promise();
    if (p.exception) {
        std::exception_ptr e = p.exception;
        p.exception = nullptr;
        std::rethrow_exception(e);  // the step ended at its final suspension: the coroutine is over
    }
    return !h.done();
}

System::Object* Iterator::get_Current() {
    if (frame_ == nullptr) return nullptr;
    return HandleT::from_address(frame_).promise().current;
}

void Iterator::Reset() { ThrowNew<System::NotSupportedException>("Specified method is not supported."); }

bool Iterator::IsFinished() const { return frame_ == nullptr || disposed_ || HandleT::from_address(frame_).done(); }

void Iterator::Dispose() {
    if (disposed_ || frame_ == nullptr) return;
    disposed_ = true;
    if (!running_) HandleT::from_address(frame_).destroy();
}

void Iterator::Finalize() { Dispose(); }
}  // namespace managed
