/*
 * Keeps a per-thread stack of the managed methods being run and turns it into exception stack
 * traces. Frames are pushed and popped by scope; throwing copies them into the exception object,
 * and the text is built only when the trace is read. Throw sends the object up as a C++ exception,
 * and CurrentExceptionToManaged turns whatever arrives at a boundary back into a managed object.
 */
#include "platform/managed/Exception.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/managed/FrameStack.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"

namespace managed {
namespace frames {
thread_local constinit FrameStack t_frames;
}  // namespace frames

std::string ParamListText(const Method* m) {
    std::string s;
    for (int i = 0; i < m->GetParamCount(); ++i) {
        if (i) s += ", ";
        Class* k = m->GetParamType(i);
        // A parameter whose class does not resolve is printed as "object".
        s += k ? k->GetFullName() : std::string("object");
        if (m->GetParam(i).byRef) s += "&";
    }
    return s;
}

ManagedFrame::ManagedFrame(const Method* m) {
    frames::FrameStack& s = frames::t_frames;
    // Depth counts on past kMaxFrames though nothing is stored there, so each destructor's
    // decrement still matches its push. In a deeper stack the innermost methods are the ones left
    // out.
    if (s.depth < frames::kMaxFrames) s.frames[s.depth] = m;
    ++s.depth;
}
ManagedFrame::~ManagedFrame() { --frames::t_frames.depth; }

std::vector<const Method*> CaptureStackFrames() {
    frames::FrameStack& s = frames::t_frames;
    std::vector<const Method*> out;
    for (int i = std::min(s.depth, frames::kMaxFrames) - 1; i >= 0; --i) out.push_back(s.frames[i]);
    return out;
}

std::string FormatStackFrames(const std::vector<const Method*>& frames) {
    std::string s;
    for (const Method* m : frames) {
        s += m->GetClass()->GetFullName() + ":" + m->GetName() + " (" + ParamListText(m) + ")\n";
    }
    return s;
}

System::String* FormatMessage(const char* format, va_list args) {
    char buffer[5120];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    return System::String::New(buffer);
}

void Throw(System::Exception* ex) {
    if (ex == nullptr) ex = New<System::NullReferenceException>();
    // An exception thrown again keeps the trace of its first throw.
    if (!ex->HasStackTrace()) ex->CaptureStackTrace();
    throw ManagedException(ex);
}

System::Exception* CreateException(const char* ns, const char* name, const char* message) {
    Class* k = FindClassAnywhere(ns ? ns : "", name ? name : "");
    // A class that exists but does not derive from System.Exception also gives null, which keeps
    // the cast below valid.
    if (k == nullptr || !k->IsSubclassOf(ClassOf<System::Exception>())) return nullptr;
    auto* ex = static_cast<System::Exception*>(k->CreateInstance());
    if (ex) ex->SetMessage(System::String::New(message));
    return ex;
}

void RaiseExceptionV(const char* ns, const char* name, const char* format, va_list args) {
    char buffer[5120];  // a longer message is cut to 5119 bytes
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    System::Exception* ex = CreateException(ns, name, buffer);
    if (ex == nullptr) {
        // The wanted class name survives in the text: "Game", "LoadError" and "bad file" give a
        // System.Exception saying "Game.LoadError: bad file".
        std::string text = std::string(ns ? ns : "") + "." + (name ? name : "") + ": " + buffer;
        ex = New<System::Exception>(System::String::New(text));
    }
    Throw(ex);
}

void RaiseException(const char* ns, const char* name, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RaiseExceptionV(ns, name, format, args);
}

System::Exception* CurrentExceptionToManaged() {
    try {
        // Rethrows the exception being handled so the clauses below can sort it by type; with none
        // in flight this would terminate the program.
        throw;
    } catch (const ManagedException& e) {
        return e.Get();
    } catch (const corlib::CorlibError& e) {
        return corlib::ToManagedException(e);
    } catch (const std::bad_alloc&) {
        auto* ex = New<System::OutOfMemoryException>();
        ex->CaptureStackTrace();
        return ex;
    } catch (const std::exception& e) {
        auto* ex = New<System::Exception>(System::String::New(e.what()));
        ex->CaptureStackTrace();
        return ex;
    } catch (...) {
        auto* ex = New<System::Exception>(System::String::New("unknown native exception"));
        ex->CaptureStackTrace();
        return ex;
    }
}
}  // namespace managed

namespace System {
String* Exception::get_Message() {
    if (message_ != nullptr) return message_;
    // Built anew on each call and not stored, so message_ stays null.
    return String::New("Exception of type '" + GetClass()->GetFullName() + "' was thrown.");
}

void Exception::CaptureStackTrace() {
    std::vector<const managed::Method*> frames = managed::CaptureStackFrames();
    if (!frames.empty()) {
        frames_ = static_cast<const managed::Method**>(
            managed::AllocObjectMemory(frames.size() * sizeof(const managed::Method*), true));
        std::memcpy(frames_, frames.data(), frames.size() * sizeof(const managed::Method*));
    }
    // With no frames the count becomes 0, not -1: HasStackTrace is then true and Throw does not
    // capture again.
    frameCount_ = static_cast<int32_t>(frames.size());
    // Drops text cached from an earlier capture.
    stackTraceText_ = nullptr;
}

std::vector<const managed::Method*> Exception::GetFrames() const {
    if (frameCount_ <= 0) return {};
    return std::vector<const managed::Method*>(frames_, frames_ + frameCount_);
}

String* Exception::get_StackTrace() {
    // Never captured gives null, while a capture that found no frames gives an empty string.
    if (frameCount_ < 0) return nullptr;
    if (stackTraceText_ == nullptr) {
        std::string text;
        for (const managed::Method* m : GetFrames()) {
            if (!text.empty()) text += "\n";
            text +=
                "  at " + m->GetClass()->GetFullName() + "." + m->GetName() + " (" + managed::ParamListText(m) + ")";
        }
        stackTraceText_ = String::New(text);
    }
    return stackTraceText_;
}

String* Exception::ToString() {
    std::string text = GetClass()->GetFullName();
    std::string message = managed::ToUTF8(get_Message());
    if (!message.empty()) text += ": " + message;
    // The inner exception's full text, its own trace included, comes before this one's trace.
    if (inner_) text += " ---> " + managed::ToUTF8(inner_->ToString());
    String* trace = get_StackTrace();
    if (!String::IsNullOrEmpty(trace)) text += "\n" + managed::ToUTF8(trace);
    return String::New(text);
}
}  // namespace System
