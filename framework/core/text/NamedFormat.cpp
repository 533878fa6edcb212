/*
 * Fills "{name}" templates by scanning once and appending to one output buffer. The scan hands
 * literal runs and placeholders to two callbacks; a placeholder becomes a FormatExpression, which
 * asks the matching prefix handler or else looks its name up in the source map. An object source
 * is first turned into such a map by reading its properties. Results are cached per formatting
 * call, while the handlers sit in one registry shared by all calls. Brace faults leave NamedFormat
 * as exceptions, whereas a failure inside a lookup or handler is logged and the name is written
 * instead.
 */
#include "framework/core/text/NamedFormat.h"

#include <mutex>
#include <string>

#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Pinwale::Extensions {
namespace {

using FormatExpression = NamedFormatExtension::FormatExpression;
using LiteralExpression = NamedFormatExtension::LiteralExpression;

// Prefixes in registration order with their handlers; a re-added prefix goes to the end.
class HandlerRegistry : public System::Object {
    MORVA_CLASS_NAMED("Pinwale.Extensions", HandlerRegistry, "NamedFormatExtension/HandlerRegistry", System::Object)

  public:
    // The two lists are parallel: handlers[i] belongs to prefixes[i]. Code that adds, removes or
    // clears must change both, or prefixes would reach the wrong handlers.
    managed::List<System::String*>* prefixes = managed::New<managed::List<System::String*>>();
    managed::List<NamedFormatDelegate*>* handlers = managed::New<managed::List<NamedFormatDelegate*>>();

    int32_t IndexOf(System::String* prefix) const {
        for (int32_t i = 0; i < prefixes->Count(); ++i) {
            if (System::String::Equals((*prefixes)[i], prefix)) return i;
        }
        return -1;
    }
};

managed::StaticRoot<HandlerRegistry> s_registry{managed::StaticImage::Game};

HandlerRegistry* Registry() {
    // Made on first use, so adding, querying or formatting may come first in any order.
    if (s_registry.Get() == nullptr) s_registry = managed::New<HandlerRegistry>();
    return s_registry.Get();
}

// Takes the half-open range from start up to but not including end.
System::String* Sub(System::String* s, int32_t start, int32_t end) {
    return System::String::NewUtf16(s->View().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

[[noreturn]] void ThrowInvalidFormat(System::String* format) {
    managed::ThrowNew<System::FormatException>("Invalid Format: %s", format->ToUTF8().c_str());
}

// The tokenizer: hands each literal run (as a view into the template) and each placeholder to
// the sinks as soon as it is found, so a fault is raised only after the tokens before it were
// evaluated.
template <class LiteralSink, class FormatSink>
void Expressions(System::String* format, LiteralSink&& literal, FormatSink&& placeholder) {
    TextMap* cachedResult = nullptr;  // made with the first placeholder
    // A view into the template's own characters, as are the runs passed to the literal sink. A
    // sink that wants to keep a run must copy it.
    std::u16string_view s = format->View();
    const int32_t n = static_cast<int32_t>(s.size());
    auto run = [&](int32_t start, int32_t end) {
        return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    };
    // Start of the text not yet handed out. For "Hello {name}!" the runs are 0 to 6, then the
    // placeholder at 6 to 12, then 12 to 13.
    int32_t yieldIndex = 0;
    int32_t expressionStartIndex = -1;
    bool expressionHasBeenStarted = false;
    for (int32_t i = 0; i < n; ++i) {
        const char16_t currentChar = s[i];
        const bool hasNext = i + 1 < n;
        const char16_t nextChar = hasNext ? s[i + 1] : u'\0';
        // Inside a placeholder just "}" has a meaning, so an opening brace there becomes part of
        // the name: "{a{b}" asks for "a{b".
        if (expressionHasBeenStarted) {
            if (currentChar == u'}') {
                if (cachedResult == nullptr) cachedResult = managed::New<TextMap>();
                // The end is i + 1 because FormatExpression expects both braces and strips them
                // itself.
                placeholder(managed::New<FormatExpression>(Sub(format, expressionStartIndex, i + 1), cachedResult));
                expressionHasBeenStarted = false;
                // With the template used up there is no tail to emit. The other exits likewise
                // leave no text behind.
                if (!hasNext) return;
                yieldIndex = i + 1;
            } else if (!hasNext) {
                ThrowInvalidFormat(format);  // unclosed placeholder
            }
            continue;
        }
        if (currentChar == u'}') {
            // Outside a placeholder a closing brace must be doubled, so "a}b" fails, and so does
            // "{a}}", where the second brace stands alone.
            if (!hasNext || nextChar != u'}') ThrowInvalidFormat(format);
            // The run takes in the first brace of the pair and the index then skips the second,
            // which is how the escape is undone. "a{{b" gives the runs "a{" and "b", so the output
            // is "a{b".
            literal(run(yieldIndex, i + 1));
            ++i;
            yieldIndex = i + 1;
        } else if (currentChar == u'{') {
            if (!hasNext) ThrowInvalidFormat(format);
            if (nextChar == u'{') {
                literal(run(yieldIndex, i + 1));
                ++i;
                yieldIndex = i + 1;
            } else {
                // May be an empty run, as between the placeholders of "{a}{b}"; appending it
                // changes nothing.
                literal(run(yieldIndex, i));
                expressionHasBeenStarted = true;
                expressionStartIndex = i;
            }
        } else if (!hasNext) {
            literal(run(yieldIndex, n));
            return;
        }
    }
}

// A literal run as LiteralExpression.Eval gives it: escaped braces written once.
void AppendLiteral(std::u16string& out, std::u16string_view text) {
    // Runs from the tokenizer hold at most one brace, at their end, and so leave here. Doubled
    // braces arrive through LiteralExpression::Eval.
    if (text.find(u"{{") == std::u16string_view::npos && text.find(u"}}") == std::u16string_view::npos) {
        out += text;
        return;
    }
    std::u16string unescaped(text);
    // The step past the kept brace makes pairs collapse separately: "{{{{" becomes "{{". Without
    // it the search would find the kept brace again and shrink the run to a single "{".
    for (size_t at = 0; (at = unescaped.find(u"{{", at)) != std::u16string::npos; ++at) unescaped.erase(at, 1);
    for (size_t at = 0; (at = unescaped.find(u"}}", at)) != std::u16string::npos; ++at) unescaped.erase(at, 1);
    out += unescaped;
}

bool IsBlank(System::String* s) {
    if (System::String::IsNullOrEmpty(s)) return true;
    for (char16_t c : s->View()) {
        if (!managed::corlib::CharInfo::IsWhiteSpace(c)) return false;
    }
    return true;
}

bool StartsWith(System::String* text, System::String* prefix) {
    // substr shortens the range when the prefix is longer than the text, so the comparison is then
    // simply false.
    return text->View().substr(0, static_cast<size_t>(prefix->Length())) == prefix->View();
}

// Public readable properties of the object's class, then of its bases; the first of a name wins.
TextMap* PropertyMap(System::Object* source) {
    auto* map = managed::New<TextMap>();
    if (source == nullptr) return map;
    for (managed::Class* k = managed::GetObjectClass(source); k != nullptr; k = k->GetParent()) {
        for (const managed::PropertyInfo& p : k->GetProperties()) {
            const managed::Method* getter = p.getter;
            // Properties that can't be read are passed over, and so are those whose getter needs
            // arguments, since Invoke is given none.
            if (getter == nullptr || getter->GetParamCount() != 0) continue;
            if ((getter->GetFlags() & 0x7u) != managed::MethodAttr::Public) continue;  // member access bits
            System::String* name = System::String::New(p.name);
            // The walk goes from the object's class to its bases, so this check lets a derived
            // property hide a base one of the same name, and the hidden getter isn't run.
            if (map->ContainsKey(name)) continue;
            System::Exception* error = nullptr;
            System::Object* value = managed::Invoke(getter, getter->IsStatic() ? nullptr : source, nullptr, &error);
            // This happens before any placeholder is evaluated, outside the catch in
            // FormatExpression::Eval, so a throwing getter fails the whole formatting call instead
            // of being replaced by its name.
            if (error != nullptr) managed::Throw(error);
            std::u16string text;
            if (value == nullptr) {
                text = u"Null";
            } else {
                managed::corlib::AppendObject(text, value, u"");
            }
            map->Add(name, System::String::NewUtf16(text));
        }
    }
    return map;
}

}  // namespace

System::String* NamedFormatExtension::NamedFormat(System::String* self, TextMap* source) {
    if (System::String::IsNullOrEmpty(self)) return System::String::Empty();
    std::u16string out;
    out.reserve(static_cast<size_t>(self->Length()) + 16);
    Expressions(
        self, [&](std::u16string_view literal) { AppendLiteral(out, literal); },
        [&](ITextExpression* expression) {
            // A handler or map may give null text; the placeholder then adds nothing.
            if (System::String* text = expression->Eval(source)) out += text->View();
        });
    return System::String::NewUtf16(out);
}

System::String* NamedFormatExtension::NamedFormat(System::String* self, System::Object* source) {
    // Tested here as well as in the other overload, so that an empty template doesn't run the
    // source's getters.
    if (System::String::IsNullOrEmpty(self)) return System::String::Empty();
    // PropertyMap returns a TextMap*, which selects the map overload and so doesn't call this one
    // again.
    return NamedFormat(self, PropertyMap(source));
}

void NamedFormatExtension::AddHandler(System::String* prefix, NamedFormatDelegate* handler) {
    FormatExpression::AddHandler(prefix, handler);
}
bool NamedFormatExtension::HandlerContains(System::String* prefix) { return FormatExpression::HandlerContains(prefix); }
void NamedFormatExtension::RemoveHandler(System::String* prefix) { FormatExpression::RemoveHandler(prefix); }
void NamedFormatExtension::RemoveAllHandlers() { FormatExpression::RemoveAllHandlers(); }

System::String* NamedFormatExtension::LiteralExpression::Eval(TextMap*) {
    std::u16string_view s = expression_->View();
    // Text without doubled braces is returned as the same string object, with no copy.
    if (s.find(u"{{") == std::u16string_view::npos && s.find(u"}}") == std::u16string_view::npos) return expression_;
    std::u16string text;
    AppendLiteral(text, s);
    return System::String::NewUtf16(text);
}

// Never throws for a bad expression: it records the fault, and Eval raises it. "{name}" stores
// "name", and "{}" is accepted with an empty name. The size test keeps front() and back() off an
// empty view.
NamedFormatExtension::FormatExpression::FormatExpression(System::String* expression, TextMap* cachedResult)
    : expression_(expression), cachedResult_(cachedResult) {
    std::u16string_view s = expression ? expression->View() : std::u16string_view();
    if (s.size() >= 2 && s.front() == u'{' && s.back() == u'}') {
        format_ = System::String::NewUtf16(s.substr(1, s.size() - 2));
    } else {
        invalidExpression_ = true;
    }
}

System::String* NamedFormatExtension::FormatExpression::Eval(TextMap* source) {
    if (invalidExpression_) {
        managed::ThrowNew<System::FormatException>("Invalid Expression: %s", managed::ToUTF8(expression_).c_str());
    }
    System::String* cached = nullptr;
    // The key is the full name with its prefix, so a name used twice in a template is resolved
    // once. A failed name is cached too and is logged once per call.
    if (cachedResult_->TryGetValue(format_, &cached)) return cached;
    // The lookup and the handler run inside the catch, so one bad placeholder doesn't stop the
    // rest of the template. The invalid-expression fault above lies outside it and does reach the
    // caller.
    System::Exception* failure = managed::CatchManaged([&] {
        System::String* prefix = System::String::Empty();
        System::String* handlerText = format_;
        NamedFormatDelegate* handler = nullptr;
        HandlerRegistry* registry = Registry();
        // There is no break, so the last registered match wins, not the longest. With "a" then
        // "ab" registered, "{abc}" goes to "ab" with the text "c"; registered the other way round,
        // it goes to "a" with "bc".
        for (int32_t i = 0; i < registry->prefixes->Count(); ++i) {
            System::String* candidate = (*registry->prefixes)[i];
            NamedFormatDelegate* candidateHandler = (*registry->handlers)[i];
            if (candidateHandler == nullptr || !StartsWith(format_, candidate)) continue;
            prefix = candidate;
            handlerText = System::String::NewUtf16(format_->View().substr(static_cast<size_t>(candidate->Length())));
            handler = candidateHandler;
        }
        System::String* result =
            handler ? handler->Invoke(prefix, handlerText, source) : DefaultHandler(prefix, handlerText, source);
        cachedResult_->set_Item(format_, result);
    });
    if (failure != nullptr) {
        Logger::Get("Pinwale.Extensions.NamedFormatExtension")->Error(failure, managed::Array<System::Object*>::New(0));
        // The name without its braces stands in for the result, which also ensures the get_Item
        // below finds an entry.
        cachedResult_->set_Item(format_, format_);
    }
    return cachedResult_->get_Item(format_);
}

System::String* NamedFormatExtension::FormatExpression::DefaultHandler(System::String*, System::String* format,
                                                                       TextMap* source) {
    // With no map the name itself is the result. Nothing is thrown, so nothing is logged.
    if (source == nullptr) return format;
    return source->get_Item(format);
}

void NamedFormatExtension::FormatExpression::AddHandler(System::String* prefix, NamedFormatDelegate* handler) {
    if (IsBlank(prefix)) {
        managed::ThrowNew<System::ArgumentException>("expected prefix is not empty, but was %s",
                                                     managed::ToUTF8(prefix).c_str());
    }
    std::u16string_view p = prefix->View();
    if (p.find(u'{') != std::u16string_view::npos || p.find(u'}') != std::u16string_view::npos) {
        managed::ThrowNew<System::ArgumentException>("cannot set literal string to prefix, but was %s",
                                                     prefix->ToUTF8().c_str());
    }
    // Comes after the prefix checks, so a bad prefix throws even with a null handler, and before
    // the removal, so a null handler doesn't drop an existing one.
    if (handler == nullptr) return;
    // Removing first keeps a prefix unique and moves it to the end, where it takes precedence in
    // Eval. With "a" and "ab" registered, adding "a" again makes it win for "{abc}".
    RemoveHandler(prefix);
    HandlerRegistry* registry = Registry();
    registry->prefixes->Add(prefix);
    registry->handlers->Add(handler);
}

bool NamedFormatExtension::FormatExpression::HandlerContains(System::String* prefix) {
    HandlerRegistry* registry = Registry();
    int32_t i = registry->IndexOf(prefix);
    // Agrees with Eval, which passes over null handlers.
    return i >= 0 && (*registry->handlers)[i] != nullptr;
}

void NamedFormatExtension::FormatExpression::RemoveHandler(System::String* prefix) {
    HandlerRegistry* registry = Registry();
    int32_t i = registry->IndexOf(prefix);
    // An unknown prefix is ignored, which AddHandler relies on for a first registration.
    if (i < 0) return;
    registry->prefixes->RemoveAt(i);
    registry->handlers->RemoveAt(i);
}

void NamedFormatExtension::FormatExpression::RemoveAllHandlers() {
    HandlerRegistry* registry = Registry();
    registry->prefixes->Clear();
    registry->handlers->Clear();
}

MORVA_BIND(NamedFormatDelegate) {}

MORVA_BIND(NamedFormatExtension) {
    // The signature is spelled out because the name alone would not tell the two overloads apart.
    MORVA_OVERLOAD(NamedFormat, (System::String * (System::String*, TextMap*)));
    MORVA_OVERLOAD(NamedFormat, (System::String * (System::String*, System::Object*)));
    MORVA_METHOD(AddHandler);
    MORVA_METHOD(HandlerContains);
    MORVA_METHOD(RemoveHandler);
    MORVA_METHOD(RemoveAllHandlers);
}

MORVA_BIND(NamedFormatExtension::ITextExpression) { MORVA_METHOD(Eval); }

MORVA_BIND(NamedFormatExtension::LiteralExpression) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.Interface<NamedFormatExtension::ITextExpression>();
    MORVA_METHOD(Eval, kVirtual);
}

MORVA_BIND(NamedFormatExtension::FormatExpression) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.Interface<NamedFormatExtension::ITextExpression>();
    MORVA_METHOD(Eval, kVirtual);
}

// HandlerRegistry lives in an unnamed namespace, so other units can't list it and must register it
// through this function. A class added to this list also has to be counted in kClassCount.
void NamedFormatLocalClasses::Register(managed::Image* image) { managed::ClassList<HandlerRegistry>::Register(image); }

MORVA_BIND(HandlerRegistry) { b.ClassFlags(0); }

}  // namespace Pinwale::Extensions
