// The text form of values and the readers' conversions, worked out on the value's kind: a getter
// reads thousands of numbers from one answer, and none of them needs its text made.
#include <cmath>
#include <cstring>

#include "platform/managed/Box.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/MathEx.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/NumberInternal.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/json/Json.h"

namespace managed::json {
namespace {

// The general form shows at most this many significant digits of a double.
constexpr int kTextDigits = 15;

// The decimal digits the text form of a finite double shows.
corlib::Number TextDigits(double value) {
    corlib::Number n;
    corlib::DoubleToNumber(value, kTextDigits, n);
    return n;
}

// The integer the text form of a double spells when it is plain digits (no point, no exponent).
bool TextInteger(double value, int64_t& result) {
    if (!std::isfinite(value)) return false;
    const corlib::Number n = TextDigits(value);
    if (n.digits[0] == 0) {
        result = 0;
        return true;
    }
    int count = 0;
    while (n.digits[count] != 0) ++count;
    if (count > n.scale || n.scale > kTextDigits) return false;  // a fraction, or the exponent form
    int64_t v = 0;
    for (int i = 0; i < n.scale; ++i) v = v * 10 + (i < count ? n.digits[i] - '0' : 0);
    result = n.negative ? -v : v;
    return true;
}

// The double the text form of a double reads back as.
double TextDouble(double value) { return std::isfinite(value) ? corlib::NumberToDouble(TextDigits(value)) : value; }

bool InInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

System::String* Utf16(const std::u16string& s) { return System::String::NewUtf16(s); }

bool IsBoxedFloat(System::Object* value) { return value->GetClass() == ClassOf<float>(); }

// The parser's own integers and texts, told by their class alone: a record's reads convert thousands of
// them per answer, and the general kind test walks the model's classes behind a guarded static first.
bool AsParsedInteger(System::Object* value, int64_t& result) {
    if (value == nullptr || value->GetClass() != ClassOf<int64_t>()) return false;
    std::memcpy(&result, static_cast<BoxedValue*>(value)->Value(), sizeof result);
    return true;
}
bool IsText(System::Object* value) { return value != nullptr && value->GetClass() == ClassOf<System::String>(); }

}  // namespace

System::String* TextForm(System::Object* value) {
    switch (KindOf(value)) {
        case Kind::Null:
            return nullptr;
        case Kind::String:
            return static_cast<System::String*>(value);
        case Kind::Integer:
            return Utf16(corlib::ToString(IntegerValue(value)));
        case Kind::Double:
            return Utf16(corlib::ToString(Unbox<double>(value)));
        case Kind::Boolean:
            return Unbox<bool>(value) ? MORVA_LITERAL("True") : MORVA_LITERAL("False");
        case Kind::Object:
        case Kind::Array:
            return WriteString(value);
        case Kind::Other:
            break;
    }
    return corlib::ObjectToString(value, nullptr);
}

bool TextFormToInt64(System::Object* value, int64_t& result) {
    if (AsParsedInteger(value, result)) return true;
    switch (KindOf(value)) {
        case Kind::Integer:
            result = IntegerValue(value);
            return true;
        case Kind::Double:
            return TextInteger(Unbox<double>(value), result);
        case Kind::String:
            return corlib::TryParseInt64(static_cast<System::String*>(value)->View(), result);
        case Kind::Other:
            return corlib::TryParseInt64(TextForm(value)->View(), result);
        default:
            return false;
    }
}

bool TextFormToInt32(System::Object* value, int32_t& result) {
    if (int64_t v = 0; AsParsedInteger(value, v)) {
        if (!InInt32(v)) return false;
        result = static_cast<int32_t>(v);
        return true;
    }
    switch (KindOf(value)) {
        case Kind::String:
            return corlib::TryParseInt32(static_cast<System::String*>(value)->View(), result);
        case Kind::Other:
            return corlib::TryParseInt32(TextForm(value)->View(), result);
        default: {
            int64_t v = 0;
            if (!TextFormToInt64(value, v) || !InInt32(v)) return false;
            result = static_cast<int32_t>(v);
            return true;
        }
    }
}

bool TextFormToDouble(System::Object* value, double& result) {
    switch (KindOf(value)) {
        case Kind::Integer:
            result = static_cast<double>(IntegerValue(value));
            return true;
        case Kind::Double:
            result = TextDouble(Unbox<double>(value));
            return true;
        case Kind::String:
            return corlib::TryParseDouble(static_cast<System::String*>(value)->View(), result);
        case Kind::Other:
            return corlib::TryParseDouble(TextForm(value)->View(), result);
        default:
            return false;
    }
}

bool TextFormToSingle(System::Object* value, float& result) {
    switch (KindOf(value)) {
        case Kind::Integer:
        case Kind::Double: {
            // Single.Parse reads the text as a double, then narrows it, failing on overflow.
            double d = 0;
            TextFormToDouble(value, d);
            const float f = static_cast<float>(d);
            if (std::isinf(f) && !std::isinf(d)) return false;
            result = f;
            return true;
        }
        case Kind::String:
            return corlib::TryParseSingle(static_cast<System::String*>(value)->View(), result);
        case Kind::Other:
            return corlib::TryParseSingle(TextForm(value)->View(), result);
        default:
            return false;
    }
}

bool TextFormToBoolean(System::Object* value, bool& result) {
    switch (KindOf(value)) {
        case Kind::Boolean:
            result = Unbox<bool>(value);
            return true;
        case Kind::String:
            return corlib::TryParseBoolean(static_cast<System::String*>(value)->View(), result);
        case Kind::Other:
            return corlib::TryParseBoolean(TextForm(value)->View(), result);
        default:  // numbers, objects and arrays never spell a boolean
            return false;
    }
}

bool ChangeToInt64(System::Object* value, int64_t& result) {
    if (AsParsedInteger(value, result)) return true;
    const Kind kind = KindOf(value);
    if (kind == Kind::Integer) {
        result = IntegerValue(value);
        return true;
    }
    if (kind == Kind::Boolean) {
        result = Unbox<bool>(value) ? 1 : 0;
        return true;
    }
    if (kind == Kind::String) return corlib::TryParseInt64(static_cast<System::String*>(value)->View(), result);
    if (kind == Kind::Double || (kind == Kind::Other && IsBoxedFloat(value))) {
        const double d = kind == Kind::Double ? Unbox<double>(value) : Unbox<float>(value);
        try {
            result = corlib::Convert::ToInt64(d);
            return true;
        } catch (const corlib::CorlibError&) {
            return false;
        }
    }
    return false;
}

bool ChangeToInt32(System::Object* value, int32_t& result) {
    if (int64_t v = 0; AsParsedInteger(value, v)) {
        if (!InInt32(v)) return false;
        result = static_cast<int32_t>(v);
        return true;
    }
    const Kind kind = KindOf(value);
    if (kind == Kind::String) return corlib::TryParseInt32(static_cast<System::String*>(value)->View(), result);
    if (kind == Kind::Double || (kind == Kind::Other && IsBoxedFloat(value))) {
        const double d = kind == Kind::Double ? Unbox<double>(value) : Unbox<float>(value);
        try {
            result = corlib::Convert::ToInt32(d);
            return true;
        } catch (const corlib::CorlibError&) {
            return false;
        }
    }
    int64_t v = 0;
    if (!ChangeToInt64(value, v) || !InInt32(v)) return false;
    result = static_cast<int32_t>(v);
    return true;
}

bool ChangeToSingle(System::Object* value, float& result) {
    switch (KindOf(value)) {
        case Kind::Integer:
            result = static_cast<float>(IntegerValue(value));
            return true;
        case Kind::Double:
            result = static_cast<float>(Unbox<double>(value));
            return true;
        case Kind::Boolean:
            result = Unbox<bool>(value) ? 1.0f : 0.0f;
            return true;
        case Kind::String:
            return corlib::TryParseSingle(static_cast<System::String*>(value)->View(), result);
        case Kind::Other:
            if (!IsBoxedFloat(value)) return false;
            result = Unbox<float>(value);
            return true;
        default:
            return false;
    }
}

bool ChangeToBoolean(System::Object* value, bool& result) {
    switch (KindOf(value)) {
        case Kind::Integer:
            result = IntegerValue(value) != 0;
            return true;
        case Kind::Double:
            result = Unbox<double>(value) != 0;
            return true;
        case Kind::Boolean:
            result = Unbox<bool>(value);
            return true;
        case Kind::String:
            return corlib::TryParseBoolean(static_cast<System::String*>(value)->View(), result);
        case Kind::Other:
            if (!IsBoxedFloat(value)) return false;
            result = Unbox<float>(value) != 0;
            return true;
        default:
            return false;
    }
}

bool ChangeToString(System::Object* value, System::String*& result) {
    if (IsText(value)) {
        result = static_cast<System::String*>(value);
        return true;
    }
    switch (KindOf(value)) {
        case Kind::Null:
        case Kind::Object:
        case Kind::Array:
            return false;
        case Kind::Other:
            // Boxed values convert through their own text; other objects do not convert.
            if (!IsBoxed(value)) return false;
            [[fallthrough]];
        default:
            result = TextForm(value);
            return true;
    }
}

}  // namespace managed::json
