#pragma once

#include <cstddef>
// Templates whose placeholders are names in braces ("Hello {name}!"), filled from a map of
// texts or from an object's readable properties. A placeholder whose name starts with a
// registered prefix goes to that prefix's handler. A placeholder that cannot be resolved is
// logged and replaced by its own name; malformed braces fail the whole template.
// The handler registry is meant for the main thread.

#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class String;
}

namespace managed {
class Image;
}

namespace Pinwale::Extensions {

using TextMap = managed::Dictionary<System::String*, System::String*>;

// (prefix, formatString, source) -> text.
class NamedFormatDelegate : public managed::DelegateOf<System::String*(System::String*, System::String*, TextMap*)> {
    MORVA_CLASS("Pinwale.Extensions", NamedFormatDelegate, System::MulticastDelegate)
  private:
};

class NamedFormatExtension : public System::Object {
    MORVA_CLASS("Pinwale.Extensions", NamedFormatExtension, System::Object)
  public:
    static constexpr char16_t Literals[] = {u'{', u'}'};
    static constexpr char16_t LeftLiteralChar = u'{';
    static constexpr char16_t RightLiteralChar = u'}';
    static constexpr const char* LeftLiteral = "{";
    static constexpr const char* RightLiteral = "}";
    static constexpr const char* EscapedLeftLiteral = "{{";
    static constexpr const char* EscapedRightLiteral = "}}";

    // An absent or empty template gives the empty text. FormatException "Invalid Format: {0}"
    // for malformed braces (after the placeholders before the fault were resolved).
    static System::String* NamedFormat(System::String* self, TextMap* source);
    // Filled from the object's public readable properties, by name; an absent value reads "Null".
    static System::String* NamedFormat(System::String* self, System::Object* source);

    // ArgumentException for an empty or blank prefix, or one holding a brace; an absent
    // handler leaves any registration as it is.
    static void AddHandler(System::String* prefix, NamedFormatDelegate* handler);
    static bool HandlerContains(System::String* prefix);
    static void RemoveHandler(System::String* prefix);
    static void RemoveAllHandlers();

    class ITextExpression : public System::Object {
        MORVA_INTERFACE_NAMED("Pinwale.Extensions", ITextExpression, "NamedFormatExtension/ITextExpression")
      public:
        virtual System::String* Eval(TextMap* source) = 0;
    };

    class LiteralExpression : public ITextExpression {
        MORVA_CLASS_NAMED("Pinwale.Extensions", LiteralExpression, "NamedFormatExtension/LiteralExpression",
                          System::Object)
      public:
        explicit LiteralExpression(System::String* expression) : expression_(expression) {}
        System::String* Eval(TextMap* source) override;

      private:
        System::String* expression_;
    };

    class FormatExpression : public ITextExpression {
        MORVA_CLASS_NAMED("Pinwale.Extensions", FormatExpression, "NamedFormatExtension/FormatExpression",
                          System::Object)
      public:
        // `cachedResult` is shared by the placeholders of one formatting call.
        FormatExpression(System::String* expression, TextMap* cachedResult);
        System::String* Eval(TextMap* source) override;

        static void AddHandler(System::String* prefix, NamedFormatDelegate* handler);
        static bool HandlerContains(System::String* prefix);
        static void RemoveHandler(System::String* prefix);
        static void RemoveAllHandlers();

      private:
        static System::String* DefaultHandler(System::String* prefix, System::String* format, TextMap* source);

        bool invalidExpression_ = false;
        System::String* expression_ = nullptr;
        System::String* format_ = nullptr;
        TextMap* cachedResult_ = nullptr;
    };
};

// The extension's own registry class, declared in its unit.
struct NamedFormatLocalClasses {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale::Extensions
