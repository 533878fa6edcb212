/*
 * Turns message keys into text from a language pack, reached through a delegate, and fills the
 * placeholders in that text from a map or object. Initialize registers HandleLocalizedFormat with
 * named format under a prefix and must run before Resolve. Resolve fetches the template and gives
 * it to named format, which calls the handler for placeholders carrying the prefix. The handler
 * inserts another pack text or picks a plural or gender form, and a picked form goes through named
 * format again, so one message can pass through this code several times.
 */
#include "framework/localization/LocalizedMessage.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Pinwale::Localization {

// Hold no gender until InitializeLocalizationStatics fills them.
managed::StaticRoot<Gender> Gender::Male{managed::StaticImage::Game};
managed::StaticRoot<Gender> Gender::Female{managed::StaticImage::Game};
managed::StaticRoot<Gender> Gender::Neuter{managed::StaticImage::Game};

namespace {

using Extensions::NamedFormatDelegate;
using Extensions::NamedFormatExtension;
using Extensions::TextMap;

// Fetched by the first Initialize and kept by later ones.
managed::StaticRoot<ILogger> s_logger{managed::StaticImage::Game};
managed::StaticRoot<LangpackDelegate> s_currentLangpackDelegate{managed::StaticImage::Game};
// Remembered so that a later Initialize with another prefix can remove the handler registered
// under this one.
managed::StaticRoot<System::String> s_currentPrefix{managed::StaticImage::Game};
bool s_isInitialized = false;

// The parts are views into the characters of format, so they are valid only while that string
// lives. "n/one/many" gives three parts, "n/" gives "n" and an empty one, and text without a
// separator gives itself as the only part.
std::vector<std::u16string_view> Split(System::String* format) {
    std::vector<std::u16string_view> parts;
    std::u16string_view rest = format->View();
    for (size_t at; (at = rest.find(LocalizedMessage::Separator)) != std::u16string_view::npos;) {
        parts.push_back(rest.substr(0, at));
        rest.remove_prefix(at + 1);
    }
    parts.push_back(rest);
    return parts;
}

// The placeholder `name` filled over `source`: a prefixed key reads the pack, a plain name reads
// `source`.
System::String* FillPlaceholder(std::u16string_view name, TextMap* source) {
    // The name is wrapped in braces, so "n" becomes the one-placeholder template "{n}" and named
    // format does the lookup.
    std::u16string text = u"{";
    text += name;
    text += u"}";
    return NamedFormatExtension::NamedFormat(System::String::NewUtf16(text), source);
}

// The value is first formatted as text and then parsed, so whatever prints as an integer will do;
// other text fails in the parse.
int32_t FillInteger(std::u16string_view name, TextMap* source) {
    return managed::corlib::ParseInt32(FillPlaceholder(name, source));
}

}  // namespace

bool LocalizedMessage::get_IsInitialized() { return s_isInitialized; }

void LocalizedMessage::Initialize(LangpackDelegate* langpackDelegate) {
    Initialize(MORVA_LITERAL(DefaultNamedFormatPrefix), langpackDelegate);
}

void LocalizedMessage::Initialize(System::String* prefix, LangpackDelegate* langpackDelegate) {
    // All arguments are checked before anything is registered or stored, so a refused call leaves
    // the earlier set-up working.
    if (langpackDelegate == nullptr) managed::ThrowArgumentNull("langpackDelegate");
    if (System::String::IsNullOrEmpty(prefix)) managed::ThrowArgumentNull("prefix");
    // A form in a plural or gender format may itself be a prefixed name, and Split would cut such
    // a name apart at a separator inside the prefix.
    if (prefix->View().find(Separator) != std::u16string_view::npos) {
        managed::ThrowNew<System::ArgumentException>("Cannot contain separaptor character '/'. prefix: %s",
                                                     prefix->ToUTF8().c_str());
    }
    System::String* previous = s_isInitialized ? s_currentPrefix.Get() : nullptr;
    bool samePrefix = previous != nullptr && System::String::Equals(previous, prefix);
    // Asked before AddHandler, after which the prefix would be found in any case. Initializing
    // again with the current prefix is no duplicate, as it only replaces this class's own handler.
    bool duplicate = !samePrefix && NamedFormatExtension::HandlerContains(prefix);
    // The new registration comes first: a prefix that named format refuses fails here, before
    // anything of the current state has changed.
    NamedFormatExtension::AddHandler(
        prefix, managed::NewDelegate<NamedFormatDelegate>(&LocalizedMessage::HandleLocalizedFormat));
    // With an unchanged prefix this step must be skipped, or it would remove the handler just
    // added.
    if (previous != nullptr && !samePrefix) NamedFormatExtension::RemoveHandler(previous);
    if (s_logger.Get() == nullptr) s_logger = Logger::Get("Pinwale.Localization.LocalizedMessage");
    s_currentLangpackDelegate = langpackDelegate;
    if (duplicate) {
        auto* more = managed::Array<System::Object*>::New(1);
        more->Get()[0] = prefix;
        s_logger->Warn(MORVA_LITERAL("Duplicate NamedFormat prefix: {0}. It will overwritten by LocalizedMessage."),
                       more);
    }
    s_currentPrefix = prefix;
    s_isInitialized = true;
}

template <class Source>
System::String* LocalizedMessage::ResolveWith(System::String* key, Source* source) {
    Validate(s_isInitialized, "should be initialize", nullptr);
    // Runs outside the catch below, so an error from the pack lookup itself goes straight to the
    // caller.
    System::String* templateText = s_currentLangpackDelegate->Invoke(key);
    System::String* result = nullptr;
    // Only a FormatException is absorbed below, by logging it and answering the unfilled template.
    // Any other kind is raised again.
    System::Exception* failure =
        managed::CatchManaged([&] { result = NamedFormatExtension::NamedFormat(templateText, source); });
    if (failure == nullptr) return result;
    // Pack texts are data: a template with malformed braces shows as it stands instead of failing
    // the screen that asked for it.
    if (!managed::GetObjectClass(failure)->IsSubclassOf(managed::ClassOf<System::FormatException>()))
        managed::Throw(failure);
    s_logger->Error(failure, managed::Array<System::Object*>::New(0));
    return templateText;
}

// Both overloads share one body; the type of source decides which NamedFormat overload it calls.
System::String* LocalizedMessage::Resolve(System::String* key, TextMap* source) { return ResolveWith(key, source); }
System::String* LocalizedMessage::Resolve(System::String* key, System::Object* source) {
    return ResolveWith(key, source);
}

System::String* LocalizedMessage::HandleLocalizedFormat(System::String*, System::String* format, TextMap* source) {
    // Comes first because the first character is read below, which an empty text does not have.
    Validate(!System::String::IsNullOrEmpty(format), "invalid format: %s", format);
    // A format of just the marker character leaves an empty rest, which the two format methods
    // refuse.
    std::u16string_view rest = format->View().substr(1);
    switch (format->View().front()) {
        case GenderPrefix:
            return FormatAsGender(System::String::NewUtf16(rest), source);
        case PluralPrefix:
            return FormatAsPlural(System::String::NewUtf16(rest), source);
        default:
            return s_currentLangpackDelegate->Invoke(format);  // inserted as it stands, not formatted again
    }
}

// Expects a number's name and two forms. For "n/one/many" a count of 0, 1 or -1 picks "one", and 2
// or -5 picks "many".
System::String* LocalizedMessage::FormatAsPlural(System::String* format, TextMap* source) {
    Validate(!System::String::IsNullOrEmpty(format), "invalid format: %s", format);
    std::vector<std::u16string_view> parts = Split(format);
    Validate(parts.size() == 3, "invalid plural format: %s", format);
    // Widened to 64 bits so that the absolute value of the smallest 32-bit integer, 2147483648,
    // still fits.
    int64_t count = FillInteger(parts[0], source);
    return FillPlaceholder(std::llabs(count) < 2 ? parts[1] : parts[2], source);
}

// The first part names the gender's number; the forms follow in the order male, female, neuter. A
// missing form falls back to the first: "g/he/she" with neuter gives "he".
System::String* LocalizedMessage::FormatAsGender(System::String* format, TextMap* source) {
    Validate(!System::String::IsNullOrEmpty(format), "invalid format: %s", format);
    std::vector<std::u16string_view> parts = Split(format);
    // At least one form: checked before the gender is read.
    Validate(parts.size() >= 2, "invalid gender format: %s", format);
    Gender* gender = Enumeration::FromValueStrictly<Gender>(FillInteger(parts[0], source));
    std::u16string_view form = parts[1];
    // Genders are compared by identity, so the lookup above must answer the same shared objects
    // that the static fields hold.
    if (gender == Gender::Female.Get() && parts.size() >= 3) form = parts[2];
    if (gender == Gender::Neuter.Get() && parts.size() >= 4) form = parts[3];
    return FillPlaceholder(form, source);
}

// The message is a printf-style format with at most one "%s", which takes the argument; callers
// whose message has none pass null.
void LocalizedMessage::Validate(bool condition, const char* message, System::String* argument) {
    if (condition) return;
    managed::ThrowNew<System::InvalidOperationException>(message, managed::ToUTF8(argument).c_str());
}

MORVA_BIND(LangpackDelegate) {}

MORVA_BIND(Gender) {
    using namespace managed;
    MORVA_STATIC_FIELD(Male, FieldAttr::Public | FieldAttr::InitOnly);
    MORVA_STATIC_FIELD(Female, FieldAttr::Public | FieldAttr::InitOnly);
    MORVA_STATIC_FIELD(Neuter, FieldAttr::Public | FieldAttr::InitOnly);
}

MORVA_BIND(LocalizedMessage) {
    using Extensions::TextMap;
    using namespace managed;
    MORVA_GETTER(IsInitialized, MethodAttr::Public | MethodAttr::Static);
    // The signature picks which overload is bound, since the name alone fits two methods.
    MORVA_OVERLOAD(Initialize, (void(LangpackDelegate*)));
    MORVA_OVERLOAD(Initialize, (void(System::String*, LangpackDelegate*)));
    MORVA_OVERLOAD(Resolve, (System::String * (System::String*, TextMap*)));
    MORVA_OVERLOAD(Resolve, (System::String * (System::String*, System::Object*)));
}

// Must run before a gender placeholder is resolved. The numbers 1, 2 and 3 are the values that a
// source has to supply for male, female and neuter.
void InitializeLocalizationStatics() {
    using managed::New;
    Gender::Male = New<Gender>(1, MORVA_LITERAL("Male"), true);
    Gender::Female = New<Gender>(2, MORVA_LITERAL("Female"), false);
    Gender::Neuter = New<Gender>(3, MORVA_LITERAL("Neuter"), false);
}

}  // namespace Pinwale::Localization
