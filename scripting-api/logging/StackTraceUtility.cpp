/*
 * Produces the stack trace text that accompanies log lines and exceptions. One path formats the
 * current managed frames, another walks an exception and its inner exceptions and appends the
 * current frames, and a third rewrites a finished trace line by line into a shorter form. The
 * first and third cut the project folder from file paths, so SetProjectFolder has to run first for
 * paths to come out relative. Most work is done on UTF-8 text, with managed strings made at the
 * edges.
 */
#include "scripting-api/logging/StackTraceUtility.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace MorvaEngine {
namespace {

// Rooted because the managed string must stay alive between calls; it is also bound below as the
// static field projectFolder.
managed::StaticRoot<System::String> s_projectFolder{managed::StaticImage::Engine};

bool IsTrimmedSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Returns a view into the caller's buffer, which must outlive the result.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsTrimmedSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsTrimmedSpace(s.back())) s.remove_suffix(1);
    return s;
}

// An empty pattern would match forever without erasing anything, hence the early return. The
// search resumes at the point of removal, so a match formed across the gap stays: erasing "ab"
// from "aabb" leaves "ab".
void EraseAll(std::string& s, std::string_view what) {
    if (what.empty()) return;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

bool Contains(std::string_view s, std::string_view what) { return s.find(what) != std::string_view::npos; }

// The current managed frames, innermost first, without the utility's own frames on top (the
// bridge enters them through the runtime's invoke, which records a frame).
std::vector<StackFrameText> CurrentFrames() {
    std::vector<const managed::Method*> methods = managed::CaptureStackFrames();
    managed::Class* self = managed::ClassOf<StackTraceUtility>();
    // Only the unbroken run of own frames at the top is skipped; a null entry ends it. Null
    // entries further down are kept here and dropped by the formatter.
    size_t first = 0;
    while (first < methods.size() && methods[first] != nullptr && methods[first]->GetClass() == self) ++first;
    std::vector<StackFrameText> frames;
    frames.reserve(methods.size() - first);
    // File name and line stay empty, so traces of the current stack carry no "(at file:line)"
    // part.
    for (size_t i = first; i < methods.size(); ++i) frames.push_back(StackFrameText{methods[i], {}, 0});
    return frames;
}

// A by-reference parameter gets a trailing "&", as in "Int32&"; a parameter without a known type
// is shown as "Object".
std::string SimpleParamTypeName(const managed::Method* method, int index) {
    managed::Class* type = method->GetParamType(index);
    std::string name = type != nullptr ? type->GetName() : std::string("Object");
    if (method->GetParam(index).byRef) name += "&";
    return name;
}

}  // namespace

void StackTraceUtility::SetProjectFolder(System::String* folder) { s_projectFolder = folder; }

std::string StackTraceUtility::GetProjectFolder() { return managed::ToUTF8(s_projectFolder.Get()); }

// Writes one line per frame in the form "Namespace.Type:Method(A, B) (at file:line)". The
// namespace is left out when empty, and the position when there is no file name. Frames without a
// method or class are skipped.
std::string StackTraceUtility::ExtractFormattedStackTrace(const std::vector<StackFrameText>& frames) {
    const std::string folder = GetProjectFolder();
    std::string text;
    text.reserve(255);
    for (const StackFrameText& frame : frames) {
        const managed::Method* method = frame.method;
        if (method == nullptr || method->GetClass() == nullptr) continue;
        managed::Class* type = method->GetClass();
        if (!type->GetNamespace().empty()) text += type->GetNamespace() + ".";
        text += type->GetName() + ":" + method->GetName() + "(";
        for (int i = 0; i < method->GetParamCount(); ++i) {
            if (i > 0) text += ", ";
            text += SimpleParamTypeName(method, i);
        }
        text += ")";
        // Frames of Debug itself carry no position: it would point every log line at the logger.
        const bool isDebug = type->GetName() == "Debug" && type->GetNamespace() == "MorvaEngine";
        if (!frame.fileName.empty() && !isDebug) {
            std::string file = frame.fileName;
            if (!folder.empty() && file.starts_with(folder)) file.erase(0, folder.size());
            text += " (at " + file + ":" + std::to_string(frame.line) + ")";
        }
        text += "\n";
    }
    return text;
}

System::String* StackTraceUtility::ExtractStackTrace() {
    return System::String::New(ExtractFormattedStackTrace(CurrentFrames()));
}

// Either output pointer may be null if the caller does not want that part. A null object or one
// that is not an exception raises ArgumentException before any output is written.
void StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exceptiono, System::String** message,
                                                           System::String** stackTrace) {
    if (exceptiono == nullptr)
        managed::ThrowNew<System::ArgumentException>("ExtractStringFromExceptionInternal called with null exception");
    auto* outer = managed::As<System::Exception*>(exceptiono);
    if (outer == nullptr)
        managed::ThrowNew<System::ArgumentException>(
            "ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception");
    std::string messageLine;
    std::string trace;
    // Goes from the outer exception inwards and puts each trace in front, so the innermost comes
    // first. For A: x wrapping B: y, the trace is B's frames, "Rethrow as A: x", then A's frames.
    // The message line is overwritten on each pass and ends as "B: y".
    for (System::Exception* ex = outer; ex != nullptr; ex = ex->get_InnerException()) {
        const std::string own = managed::ToUTF8(ex->get_StackTrace());
        trace = trace.empty() ? own : own + "\n" + trace;
        std::string line = ex->GetClass()->GetName();
        const std::string text = managed::ToUTF8(ex->get_Message());
        if (!Trim(text).empty()) line += ": " + text;
        messageLine = line;
        if (ex->get_InnerException() != nullptr) trace = "Rethrow as " + line + "\n" + trace;
    }
    // The stack of this call follows the exception's own traces, showing where it was reported.
    trace += "\n";
    trace += ExtractFormattedStackTrace(CurrentFrames());
    if (message != nullptr) *message = System::String::New(messageLine);
    if (stackTrace != nullptr) *stackTrace = System::String::New(trace);
}

// Joins both parts with a newline, message first.
System::String* StackTraceUtility::ExtractStringFromException(System::Object* exception) {
    System::String* message = System::String::New("");
    System::String* stackTrace = System::String::New("");
    ExtractStringFromExceptionInternal(exception, &message, &stackTrace);
    return System::String::New(managed::ToUTF8(message) + "\n" + managed::ToUTF8(stackTrace));
}

// The dots in the prefixes matter: "System.String" matches, "SystemsManager" does not.
bool StackTraceUtility::IsSystemStacktraceLine(std::string_view line) {
    static constexpr std::string_view kPrefixes[] = {"MorvaEditor.",      "MorvaEngine.", "System.",
                                                     "MorvaScript.Lang.", "Boo.Lang.",    "MorvaEngine.SetupCoroutine"};
    for (std::string_view prefix : kPrefixes)
        if (line.starts_with(prefix)) return true;
    return false;
}

bool StackTraceUtility::IsSystemStacktraceType(System::Object* name) {
    return IsSystemStacktraceLine(managed::ToUTF8(managed::Cast<System::String*>(name)));
}

std::string StackTraceUtility::PostprocessStacktraceText(std::string_view oldString,
                                                         bool stripEngineInternalInformation) {
    std::vector<std::string_view> lines;
    // Text ending in a newline yields a last empty line, so "a\nb\n" gives "a", "b" and "". Empty
    // lines are dropped later, but still count as a neighbour in the engine line check.
    for (size_t start = 0;;) {
        const size_t end = oldString.find('\n', start);
        lines.push_back(Trim(oldString.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // Before the bridge names the project folder there is nothing to remove; the lines are
    // otherwise processed as usual.
    const std::string folder = GetProjectFolder();
    std::string out;
    out.reserve(oldString.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line(lines[i]);
        if (line.empty() || line.starts_with("in (unmanaged)")) continue;
        if (stripEngineInternalInformation && line.starts_with("MorvaEditor.EditorGUIUtility:RenderGameViewCameras"))
            break;
        // Of a run of engine lines only the last is kept, without its position, to show which
        // engine call was entered. "System.A", "MorvaEngine.B (at x)", "Game.C" becomes
        // "MorvaEngine.B", "Game.C". The final entry has no next line to compare with and skips
        // this step.
        if (stripEngineInternalInformation && i + 1 < lines.size() && IsSystemStacktraceLine(line)) {
            if (IsSystemStacktraceLine(lines[i + 1])) continue;
            const size_t at = line.find(" (at");
            if (at != std::string::npos) line.resize(at);
        }
        if (Contains(line, "(wrapper managed-to-native)") || Contains(line, "(wrapper delegate-invoke)") ||
            Contains(line, "at <0x00000> <unknown method>"))
            continue;
        if (stripEngineInternalInformation && line.starts_with("[") && line.ends_with("]")) continue;
        if (line.starts_with("at ")) line.erase(0, 3);
        // Removing the offset also leaves the two spaces before "in" that the steps below search
        // for: "Run () [0x00012] in A.cs:7" becomes "Run ()  in A.cs:7". An unclosed bracket is
        // left alone.
        const size_t open = line.find("[0x");
        if (open != std::string::npos) {
            const size_t close = line.find(']', open);
            if (close != std::string::npos) line.erase(open, close - open + 1);
        }
        // Must come before the "  in " rewrite, which would otherwise turn an unknown file into a
        // position.
        EraseAll(line, "  in <filename unknown>:0");
        // Runs before backslashes are replaced, so the folder must use the same separators as the
        // trace. Unlike the formatter, this removes the folder anywhere in the line.
        EraseAll(line, folder);
        for (char& c : line)
            if (c == '\\') c = '/';
        // The last match is used, since the file part ends the line: "Run ()  in A.cs:7" becomes
        // "Run () (at A.cs:7)".
        const size_t in = line.rfind("  in ");
        if (in != std::string::npos) {
            line.replace(in, 5, " (at ");
            line += ")";
        }
        out += line;
        out += "\n";
    }
    return out;
}

System::String* StackTraceUtility::PostprocessStacktrace(System::String* oldString,
                                                         bool stripEngineInternalInformation) {
    // Null gives an empty string rather than an exception.
    if (oldString == nullptr) return System::String::New("");
    return System::String::New(PostprocessStacktraceText(managed::ToUTF8(oldString), stripEngineInternalInformation));
}

// Helpers that take or return C++ strings are not bound; scripts reach them through the managed
// wrappers listed here.
MORVA_BIND(StackTraceUtility) {
    using namespace managed;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.StaticField<&s_projectFolder>("projectFolder", FieldAttr::Private);
    MORVA_METHOD(SetProjectFolder, kStatic);
    MORVA_METHOD(ExtractStackTrace, kStatic);
    MORVA_METHOD(ExtractStringFromException, kStatic);
    MORVA_METHOD(ExtractStringFromExceptionInternal, kStatic);
    MORVA_METHOD(PostprocessStacktrace, kStatic);
    MORVA_METHOD(IsSystemStacktraceType, kPrivateStatic);
}

void RegisterStackTraceUtilityClass() {
    using namespace managed;
    managed::ClassList<StackTraceUtility>::Register(GetEngineImage());
}

}  // namespace MorvaEngine
