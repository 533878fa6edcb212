#pragma once
// Display texts from message keys: the language pack (supplied by the game) gives a template,
// which named format fills. Registered as the named-format handler of a prefix ("@" by default),
// so templates embed other pack texts ({@key}), singular and plural forms
// ({@#count/singular/plural}) and forms by grammatical gender ({@%gender/male/female/neuter}).
// Main thread only.

#include <cstdint>

#include "framework/core/lang/Enumeration.h"
#include "framework/core/text/NamedFormat.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/StaticRoot.h"

namespace Pinwale::Localization {

// key -> the language pack's text.
class LangpackDelegate : public managed::DelegateOf<System::String*(System::String*)> {
    MORVA_CLASS("Pinwale.Localization", LangpackDelegate, System::MulticastDelegate)
  private:
};

class Gender : public Enumeration {
    MORVA_CLASS("Pinwale.Localization", Gender, Enumeration)
  public:
    static managed::StaticRoot<Gender> Male;    // 1, the default
    static managed::StaticRoot<Gender> Female;  // 2
    static managed::StaticRoot<Gender> Neuter;  // 3

    // Only the class's own values are made (by its registration).
    Gender(int32_t value, System::String* name, bool isDefault) : Enumeration(value, name, isDefault) {}
};

class LocalizedMessage : public System::Object {
    MORVA_CLASS("Pinwale.Localization", LocalizedMessage, System::Object)
  public:
    static constexpr const char* DefaultNamedFormatPrefix = "@";
    static constexpr char16_t PluralPrefix = u'#';
    static constexpr char16_t GenderPrefix = u'%';
    static constexpr char16_t Separator = u'/';

    static bool get_IsInitialized();
    static void Initialize(LangpackDelegate* langpackDelegate);
    // ArgumentNullException for an absent pack or prefix; ArgumentException for a prefix holding
    // the separator, a brace, or only white space. A refused call changes nothing.
    static void Initialize(System::String* prefix, LangpackDelegate* langpackDelegate);
    // InvalidOperationException "should be initialize" before Initialize. A pack template with
    // malformed braces is logged and given back unformatted.
    static System::String* Resolve(System::String* key, Extensions::TextMap* source);
    static System::String* Resolve(System::String* key, System::Object* source);

  private:
    static System::String* HandleLocalizedFormat(System::String* prefix, System::String* format,
                                                 Extensions::TextMap* source);
    static System::String* FormatAsPlural(System::String* format, Extensions::TextMap* source);
    static System::String* FormatAsGender(System::String* format, Extensions::TextMap* source);
    static void Validate(bool condition, const char* message, System::String* argument);
    template <class Source>
    static System::String* ResolveWith(System::String* key, Source* source);
};

// Makes the genders; called once by the framework's registration.
void InitializeLocalizationStatics();

}  // namespace Pinwale::Localization
