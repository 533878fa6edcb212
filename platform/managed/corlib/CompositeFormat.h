#pragma once
// The managed composite formatter (String.Format, StringBuilder.AppendFormat): "{index[,width][:format]}"
// items over a list of arguments, "{{" and "}}" for braces, culture-invariant. A malformed format
// raises FormatError "Input string was not in a correct format."; an index past the arguments
// raises FormatError "Index (zero based) must be greater than or equal to zero and less than the
// size of the argument list.".
//
// Arguments are plain values (numbers, bool, char, strings), enumeration values of a registered
// enumeration (EnumInfo.h), managed objects, or any type that implements `IFormattable` or has
// ToString(format) — the hooks through which dates, time spans and objects format themselves.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace System {
class Object;
}

namespace managed::corlib {

class EnumInfo;

// What the managed IFormattable / ToString offers the formatter. `format` is the text after ':'
// in the item (empty when there is none); the implementation raises FormatError for a format it
// does not accept.
class IFormattable {
  public:
    virtual void AppendFormatted(std::u16string& out, std::u16string_view format) const = 0;

  protected:
    ~IFormattable() = default;
};

// Value types that format themselves without deriving from IFormattable: either member works.
template <class T>
concept AppendsFormatted = requires(const T& v, std::u16string& out, std::u16string_view f) {
    v.AppendFormatted(out, f);
};
template <class T>
concept HasFormattedToString = requires(const T& v, std::u16string_view f) {
    { v.ToString(f) } -> std::convertible_to<std::u16string_view>;
};

// One argument, held by value or by reference: it must outlive the Format call only.
class FormatArg {
  public:
    enum class Kind : uint8_t {
        Null,
        Bool,
        Char,
        Signed,
        Unsigned,
        Double,
        Single,
        String,
        Utf8,
        Enum,
        Custom,
        Thunk,
        Object
    };

    FormatArg() : kind_(Kind::Null) {}
    FormatArg(std::nullptr_t) : kind_(Kind::Null) {}
    FormatArg(bool v) : kind_(Kind::Bool) { u_.b = v; }
    FormatArg(char16_t v) : kind_(Kind::Char) { u_.c = v; }
    FormatArg(char v) : kind_(Kind::Char) { u_.c = static_cast<unsigned char>(v); }
    FormatArg(int8_t v) : kind_(Kind::Signed), intKind_(0) { u_.i = v; }
    FormatArg(uint8_t v) : kind_(Kind::Unsigned), intKind_(1) { u_.u = v; }
    FormatArg(int16_t v) : kind_(Kind::Signed), intKind_(2) { u_.i = v; }
    FormatArg(uint16_t v) : kind_(Kind::Unsigned), intKind_(3) { u_.u = v; }
    FormatArg(int32_t v) : kind_(Kind::Signed), intKind_(4) { u_.i = v; }
    FormatArg(uint32_t v) : kind_(Kind::Unsigned), intKind_(5) { u_.u = v; }
    FormatArg(long v) : kind_(Kind::Signed), intKind_(sizeof(long) == 8 ? 6 : 4) { u_.i = v; }
    FormatArg(unsigned long v) : kind_(Kind::Unsigned), intKind_(sizeof(long) == 8 ? 7 : 5) { u_.u = v; }
    FormatArg(long long v) : kind_(Kind::Signed), intKind_(6) { u_.i = v; }
    FormatArg(unsigned long long v) : kind_(Kind::Unsigned), intKind_(7) { u_.u = v; }
    FormatArg(double v) : kind_(Kind::Double) { u_.d = v; }
    FormatArg(float v) : kind_(Kind::Single) { u_.f = v; }
    FormatArg(std::u16string_view v) : kind_(Kind::String) { SetText(v.data(), v.size()); }
    FormatArg(const std::u16string& v) : kind_(Kind::String) { SetText(v.data(), v.size()); }
    FormatArg(const char16_t* v) : kind_(v ? Kind::String : Kind::Null) {
        if (v) SetText(v, std::char_traits<char16_t>::length(v));
    }
    // UTF-8 text from engine code.
    FormatArg(std::string_view v) : kind_(Kind::Utf8) { SetUtf8(v.data(), v.size()); }
    FormatArg(const std::string& v) : kind_(Kind::Utf8) { SetUtf8(v.data(), v.size()); }
    FormatArg(const char* v) : kind_(v ? Kind::Utf8 : Kind::Null) {
        if (v) SetUtf8(v, std::char_traits<char>::length(v));
    }
    FormatArg(const IFormattable& v) : kind_(Kind::Custom) { u_.custom = &v; }
    // A managed object (boxed value, string, any object): formatted as ManagedFormat.h's
    // AppendObject says. Null formats as nothing.
    FormatArg(System::Object* v) : kind_(v ? Kind::Object : Kind::Null) { u_.object = v; }
    // DateTime, TimeSpan and other value types with AppendFormatted(out, format) or
    // ToString(format).
    template <class T>
    requires(AppendsFormatted<T> || HasFormattedToString<T>) &&
        (!std::derived_from<T, IFormattable>)FormatArg(const T& v) : kind_(Kind::Thunk) {
        u_.t.object = &v;
        u_.t.append = &AppendThunk<T>;
    }
    // A value of a registered enumeration, given by its underlying integer.
    FormatArg(const EnumInfo& type, int64_t value) : kind_(Kind::Enum) {
        u_.e.type = &type;
        u_.e.value = value;
    }

    Kind kind() const { return kind_; }
    // Appends the argument's text for `format`, as its managed ToString(format) would.
    void AppendTo(std::u16string& out, std::u16string_view format) const;

  private:
    using AppendFn = void (*)(const void* object, std::u16string& out, std::u16string_view format);
    template <class T>
    static void AppendThunk(const void* object, std::u16string& out, std::u16string_view format) {
        const T& v = *static_cast<const T*>(object);
        if constexpr (AppendsFormatted<T>) {
            v.AppendFormatted(out, format);
        } else {
            out += v.ToString(format);
        }
    }

    void SetText(const char16_t* p, size_t n) {
        u_.s.p = p;
        u_.s.n = n;
    }
    void SetUtf8(const char* p, size_t n) {
        u_.s8.p = p;
        u_.s8.n = n;
    }

    Kind kind_;
    uint8_t intKind_ = 0;  // an IntKind
    union {
        bool b;
        char16_t c;
        int64_t i;
        uint64_t u;
        double d;
        float f;
        const IFormattable* custom;
        System::Object* object;
        struct {
            const char16_t* p;
            size_t n;
        } s;
        struct {
            const char* p;
            size_t n;
        } s8;
        struct {
            const EnumInfo* type;
            int64_t value;
        } e;
        struct {
            const void* object;
            AppendFn append;
        } t;
    } u_{};
};

void AppendFormat(std::u16string& out, std::u16string_view format, std::span<const FormatArg> args);
std::u16string FormatComposite(std::u16string_view format, std::span<const FormatArg> args);

// Format(u"{0:#,0} / {1,5}", gold, count)
template <class... Args>
std::u16string Format(std::u16string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatComposite(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatComposite(format, list);
    }
}

// The same over UTF-8 text, for engine code that keeps std::string.
std::string FormatUtf8Composite(std::string_view format, std::span<const FormatArg> args);
template <class... Args>
std::string FormatUtf8(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatUtf8Composite(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatUtf8Composite(format, list);
    }
}

}  // namespace managed::corlib
