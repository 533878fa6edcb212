#include "platform/managed/corlib/ManagedFormat.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GcAllocator.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/EnumInfo.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/NumberParse.h"

namespace managed::corlib {

namespace {

bool IntKindOf(TypeCode code, IntKind& kind) {
    switch (code) {
        case TypeCode::I1:
            kind = IntKind::SByte;
            return true;
        case TypeCode::U1:
            kind = IntKind::Byte;
            return true;
        case TypeCode::I2:
            kind = IntKind::Int16;
            return true;
        case TypeCode::U2:
            kind = IntKind::UInt16;
            return true;
        case TypeCode::I4:
            kind = IntKind::Int32;
            return true;
        case TypeCode::U4:
            kind = IntKind::UInt32;
            return true;
        case TypeCode::I8:
            kind = IntKind::Int64;
            return true;
        case TypeCode::U8:
            kind = IntKind::UInt64;
            return true;
        default:
            return false;
    }
}

bool IsSignedKind(IntKind kind) {
    return kind == IntKind::SByte || kind == IntKind::Int16 || kind == IntKind::Int32 || kind == IntKind::Int64;
}

// An integer of `size` bytes at `p`, sign- or zero-extended.
int64_t ReadInteger(const void* p, uint32_t size, bool isSigned) {
    switch (size) {
        case 1: {
            uint8_t v;
            std::memcpy(&v, p, 1);
            return isSigned ? static_cast<int8_t>(v) : v;
        }
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, 2);
            return isSigned ? static_cast<int16_t>(v) : v;
        }
        case 4: {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return isSigned ? static_cast<int32_t>(v) : static_cast<int64_t>(v);
        }
        default: {
            int64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
    }
}

struct BoxedFormatters {
    std::shared_mutex mutex;
    std::unordered_map<const Class*, BoxedFormatFn> byClass;
};
BoxedFormatters& Formatters() {
    static auto* table = new BoxedFormatters;  // used until process exit
    return *table;
}

struct EnumCache {
    std::shared_mutex mutex;
    std::unordered_map<const Class*, const EnumInfo*> byClass;
    std::vector<std::unique_ptr<EnumInfo>> built;
};
EnumCache& Enums() {
    static auto* cache = new EnumCache;
    return *cache;
}

template <class T>
System::String* BoxedNumberToString(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return System::String::NewUtf16(ToString(v));
}

[[noreturn]] void RaiseNull(const char* param) { RaiseManaged(ArgumentNullError("Value cannot be null.", param)); }

System::String* NewString(const std::u16string& text) { return System::String::NewUtf16(text); }

}  // namespace

void RegisterNumberFormatting() {
    ClassOf<int8_t>()->SetBoxToString(&BoxedNumberToString<int8_t>);
    ClassOf<uint8_t>()->SetBoxToString(&BoxedNumberToString<uint8_t>);
    ClassOf<int16_t>()->SetBoxToString(&BoxedNumberToString<int16_t>);
    ClassOf<uint16_t>()->SetBoxToString(&BoxedNumberToString<uint16_t>);
    ClassOf<int32_t>()->SetBoxToString(&BoxedNumberToString<int32_t>);
    ClassOf<uint32_t>()->SetBoxToString(&BoxedNumberToString<uint32_t>);
    ClassOf<int64_t>()->SetBoxToString(&BoxedNumberToString<int64_t>);
    ClassOf<uint64_t>()->SetBoxToString(&BoxedNumberToString<uint64_t>);
    ClassOf<float>()->SetBoxToString(&BoxedNumberToString<float>);
    ClassOf<double>()->SetBoxToString(&BoxedNumberToString<double>);
    SetEnumToString([](Class* enumClass, int64_t value) -> System::String* {
        return System::String::NewUtf16(EnumInfoOf(enumClass).ToString(value));
    });
}

void RegisterBoxedFormatter(Class* valueClass, BoxedFormatFn fn) {
    BoxedFormatters& t = Formatters();
    std::unique_lock lock(t.mutex);
    t.byClass[valueClass] = fn;
}

void AppendObject(std::u16string& out, System::Object* obj, std::u16string_view format) {
    if (obj == nullptr) return;
    Class* k = obj->GetClass();
    if (k == ClassOf<System::String>()) {
        out += static_cast<System::String*>(obj)->View();
        return;
    }
    if (IsBoxed(obj)) {
        const void* value = UnboxAddress(obj);
        if (k->IsEnum()) {
            EnumInfoOf(k).AppendFormatted(out, EnumValueOf(obj), format);
            return;
        }
        IntKind kind;
        const TypeCode code = k->GetTypeCode();
        if (IntKindOf(code, kind)) {
            const int64_t v = ReadInteger(value, k->GetValueSize(), IsSignedKind(kind));
            if (IsSignedKind(kind)) {
                AppendInteger(out, v, kind, format);
            } else {
                AppendUnsigned(out, static_cast<uint64_t>(v), kind, format);
            }
            return;
        }
        switch (code) {
            case TypeCode::R4: {
                float f;
                std::memcpy(&f, value, sizeof f);
                AppendSingle(out, f, format);
                return;
            }
            case TypeCode::R8: {
                double d;
                std::memcpy(&d, value, sizeof d);
                AppendDouble(out, d, format);
                return;
            }
            case TypeCode::Boolean: {
                bool b;
                std::memcpy(&b, value, sizeof b);
                out += b ? u"True" : u"False";
                return;
            }
            case TypeCode::Char: {
                char16_t c;
                std::memcpy(&c, value, sizeof c);
                out += c;
                return;
            }
            default:
                break;
        }
        BoxedFormatFn fn = nullptr;
        {
            BoxedFormatters& t = Formatters();
            std::shared_lock lock(t.mutex);
            auto it = t.byClass.find(k);
            if (it != t.byClass.end()) fn = it->second;
        }
        if (fn) {
            fn(value, out, format);
            return;
        }
    }
    if (const auto* formattable = dynamic_cast<const IFormattable*>(obj)) {
        formattable->AppendFormatted(out, format);
        return;
    }
    if (System::String* text = obj->ToString()) out += text->View();
}

System::String* StringFormat(System::String* format, std::span<System::Object* const> args) {
    if (format == nullptr) RaiseNull("format");
    std::u16string text;
    text.reserve(static_cast<size_t>(format->Length()) + 8 * args.size());
    // The argument list holds managed pointers, so it lives on the stack or in collector memory.
    constexpr size_t kInline = 16;
    if (args.size() <= kInline) {
        FormatArg list[kInline];
        for (size_t i = 0; i < args.size(); ++i) list[i] = FormatArg(args[i]);
        CallManaged([&] { AppendFormat(text, format->View(), std::span<const FormatArg>(list, args.size())); });
    } else {
        std::vector<FormatArg, managed::GcAllocator<FormatArg>> list(args.begin(), args.end());
        CallManaged([&] { AppendFormat(text, format->View(), list); });
    }
    return NewString(text);
}

System::String* FormatStringComposite(std::u16string_view format, std::span<const FormatArg> args) {
    return NewString(CallManaged([&] { return FormatComposite(format, args); }));
}

System::String* ObjectToString(System::Object* obj, System::String* format) {
    std::u16string text;
    CallManaged([&] { AppendObject(text, obj, format ? format->View() : std::u16string_view()); });
    return NewString(text);
}

int32_t ParseInt32(System::String* s) {
    if (s == nullptr) RaiseNull("String");
    return CallManaged([&] { return ParseInt32(s->View()); });
}
int64_t ParseInt64(System::String* s) {
    if (s == nullptr) RaiseNull("String");
    return CallManaged([&] { return ParseInt64(s->View()); });
}
double ParseDouble(System::String* s) {
    if (s == nullptr) RaiseNull("value");
    return CallManaged([&] { return ParseDouble(s->View()); });
}
float ParseSingle(System::String* s) {
    if (s == nullptr) RaiseNull("value");
    return CallManaged([&] { return ParseSingle(s->View()); });
}
bool ParseBoolean(System::String* s) {
    if (s == nullptr) RaiseNull("value");
    return CallManaged([&] { return ParseBoolean(s->View()); });
}
bool TryParseInt32(System::String* s, int32_t& result) {
    result = 0;
    return s != nullptr && TryParseInt32(s->View(), result);
}
bool TryParseInt64(System::String* s, int64_t& result) {
    result = 0;
    return s != nullptr && TryParseInt64(s->View(), result);
}
bool TryParseDouble(System::String* s, double& result) {
    result = 0;
    return s != nullptr && TryParseDouble(s->View(), result);
}
bool TryParseSingle(System::String* s, float& result) {
    result = 0;
    return s != nullptr && TryParseSingle(s->View(), result);
}

const EnumInfo& EnumInfoOf(Class* enumClass) {
    if (enumClass == nullptr || !enumClass->IsEnum()) {
        RaiseManaged(ArgumentError("Type provided must be an Enum.", "enumType"));
    }
    EnumCache& cache = Enums();
    {
        std::shared_lock lock(cache.mutex);
        auto it = cache.byClass.find(enumClass);
        if (it != cache.byClass.end()) return *it->second;
    }
    const std::u16string fullName = Utf::ToUtf16(enumClass->GetFullName());
    const EnumInfo* info = EnumRegistry::Find(fullName);
    std::unique_ptr<EnumInfo> built;
    if (info == nullptr) {
        IntKind kind = IntKind::Int32;
        if (Class* underlying = enumClass->GetElementClass()) IntKindOf(underlying->GetTypeCode(), kind);
        Class* flagsAttribute = FindClassAnywhere("System", "FlagsAttribute");
        const bool isFlags = flagsAttribute != nullptr && enumClass->HasAttribute(flagsAttribute);
        std::vector<std::u16string> names;
        std::vector<EnumMember> members;
        names.reserve(enumClass->GetEnumValues().size());
        for (const auto& [name, value] : enumClass->GetEnumValues()) names.push_back(Utf::ToUtf16(name));
        for (size_t i = 0; i < names.size(); ++i) members.push_back({names[i], enumClass->GetEnumValues()[i].second});
        built = std::make_unique<EnumInfo>(fullName, kind, isFlags, members);
        info = built.get();
    }
    std::unique_lock lock(cache.mutex);
    auto [it, inserted] = cache.byClass.emplace(enumClass, info);
    if (inserted && built) cache.built.push_back(std::move(built));
    return *it->second;
}

int64_t EnumValueOf(System::Object* boxed) {
    if (boxed == nullptr) {
        ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    }
    Class* k = boxed->GetClass();
    Class* valueClass = k->IsEnum() ? k->GetElementClass() : k;
    IntKind kind = IntKind::Int32;
    if (!IsBoxed(boxed) || valueClass == nullptr || !IntKindOf(valueClass->GetTypeCode(), kind)) {
        ThrowInvalidCast(k, ClassOf<int64_t>());
    }
    return ReadInteger(UnboxAddress(boxed), k->GetValueSize(), IsSignedKind(kind));
}

namespace {
System::Object* BoxEnum(Class* enumClass, int64_t value) {
    unsigned char bytes[8];
    std::memcpy(bytes, &value, sizeof bytes);  // little-endian: the low bytes carry the narrower value
    return Box(enumClass, bytes);
}
}  // namespace

System::Object* EnumParse(Class* enumClass, System::String* value, bool ignoreCase) {
    const EnumInfo& info = EnumInfoOf(enumClass);
    if (value == nullptr) RaiseNull("value");
    const int64_t v = CallManaged([&] { return info.Parse(value->View(), ignoreCase); });
    return BoxEnum(enumClass, v);
}

bool EnumTryParse(Class* enumClass, System::String* value, bool ignoreCase, System::Object*& result) {
    result = nullptr;
    const EnumInfo& info = EnumInfoOf(enumClass);
    int64_t v = 0;
    if (value == nullptr || !info.TryParse(value->View(), v, ignoreCase)) return false;
    result = BoxEnum(enumClass, v);
    return true;
}

}  // namespace managed::corlib
