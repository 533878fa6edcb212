/*
 * Expands composite format strings in one pass from left to right, appending straight to the
 * caller's UTF-16 buffer. The UTF-8 entry point converts its text and goes through
 * FormatComposite, which reserves a buffer and hands it to AppendFormat. That loop copies literal
 * text, parses one item at a time and has the chosen FormatArg append itself, then pads the
 * result. What was appended before a malformed item stays in the buffer when FormatError is
 * thrown.
 */
#include "platform/managed/corlib/CompositeFormat.h"

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/EnumInfo.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace managed::corlib {

namespace {

[[noreturn]] void Malformed() { throw FormatError("Input string was not in a correct format."); }

// Item indexes and widths stop growing here, as the managed formatter's do.
constexpr int kItemLimit = 1000000;

}  // namespace

// kind_ tells which union member the constructor filled, so no other member may be read. Bool,
// Char, String and Utf8 ignore the format, and Null appends nothing, though AppendFormat still
// pads it to the item's width.
void FormatArg::AppendTo(std::u16string& out, std::u16string_view format) const {
    switch (kind_) {
        case Kind::Null:
            return;
        case Kind::Bool:
            out += u_.b ? u"True" : u"False";
            return;
        case Kind::Char:
            out += u_.c;
            return;
        case Kind::Signed:
            // The constructors widened the value to 64 bits; intKind_ carries its original integer
            // type along.
            AppendInteger(out, u_.i, static_cast<IntKind>(intKind_), format);
            return;
        case Kind::Unsigned:
            AppendUnsigned(out, u_.u, static_cast<IntKind>(intKind_), format);
            return;
        case Kind::Double:
            AppendDouble(out, u_.d, format);
            return;
        case Kind::Single:
            AppendSingle(out, u_.f, format);
            return;
        case Kind::String:
            out.append(u_.s.p, u_.s.n);
            return;
        case Kind::Utf8:
            Utf::AppendUtf16(out, std::string_view(u_.s8.p, u_.s8.n));
            return;
        case Kind::Enum:
            u_.e.type->AppendFormatted(out, u_.e.value, format);
            return;
        case Kind::Custom:
            u_.custom->AppendFormatted(out, format);
            return;
        case Kind::Thunk:
            u_.t.append(u_.t.object, out, format);
            return;
        case Kind::Object:
            AppendObject(out, u_.object, format);
            return;
    }
}

void AppendFormat(std::u16string& out, std::u16string_view format, std::span<const FormatArg> args) {
    const size_t len = format.size();
    size_t pos = 0;
    std::u16string itemFormat;
    for (;;) {
        // Literal text up to the next item; "{{" and "}}" stand for braces, a lone "}" is an error.
        while (pos < len) {
            char16_t ch = format[pos++];
            if (ch == '}') {
                if (pos < len && format[pos] == '}') {
                    ++pos;
                } else {
                    Malformed();
                }
            } else if (ch == '{') {
                if (pos < len && format[pos] == '{') {
                    ++pos;
                } else {
                    // Steps back onto the '{' so that pos == len after the loop means end of text
                    // and nothing else. A lone '{' as the last character therefore still enters
                    // the item parser and fails at the digit test.
                    --pos;
                    break;
                }
            }
            out += ch;
        }
        if (pos == len) return;

        ++pos;  // the '{'
        char16_t ch = pos < len ? format[pos] : 0;
        if (ch < '0' || ch > '9') Malformed();
        int index = 0;
        // Growth stops once the value reaches kItemLimit, so it peaks at 9999999 and cannot
        // overflow int. The width loop below does the same: for 12345678 it stops at 1234567, and
        // the unread 8 then fails the check for '}'.
        do {
            index = index * 10 + (ch - '0');
            if (++pos == len) Malformed();
            ch = format[pos];
        } while (ch >= '0' && ch <= '9' && index < kItemLimit);
        // Checked before the rest of the item is parsed, so "{5,x}" with one argument reports the
        // index, not the bad width.
        if (static_cast<size_t>(index) >= args.size()) {
            throw FormatError(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                "list.");
        }
        while (pos < len && (ch = format[pos]) == ' ') ++pos;

        bool leftAlign = false;
        int width = 0;
        if (ch == ',') {
            ++pos;
            while (pos < len && format[pos] == ' ') ++pos;
            if (pos == len) Malformed();
            ch = format[pos];
            if (ch == '-') {
                leftAlign = true;
                if (++pos == len) Malformed();
                ch = format[pos];
            }
            if (ch < '0' || ch > '9') Malformed();
            do {
                width = width * 10 + (ch - '0');
                if (++pos == len) Malformed();
                ch = format[pos];
            } while (ch >= '0' && ch <= '9' && width < kItemLimit);
        }
        while (pos < len && (ch = format[pos]) == ' ') ++pos;

        itemFormat.clear();
        bool hasFormat = false;
        if (ch == ':') {
            hasFormat = true;
            ++pos;
            // Collects the item's format up to a single '}', reading doubled braces as one. In
            // "{0:x}}}" the first two closing braces become a literal one and the third ends the
            // item, giving the format "x}".
            for (;;) {
                if (pos == len) Malformed();
                ch = format[pos++];
                if (ch == '{') {
                    if (pos < len && format[pos] == '{') {
                        ++pos;
                    } else {
                        Malformed();
                    }
                } else if (ch == '}') {
                    if (pos < len && format[pos] == '}') {
                        ++pos;
                    } else {
                        --pos;
                        break;
                    }
                }
                itemFormat += ch;
            }
        }
        if (pos == len || format[pos] != '}') Malformed();
        ++pos;

        // Width is a minimum counted in UTF-16 units, and longer text is not cut. With 42, "{0,5}"
        // inserts three spaces at start and "{0,-5}" appends them.
        const size_t start = out.size();
        args[static_cast<size_t>(index)].AppendTo(out,
                                                  hasFormat ? std::u16string_view(itemFormat) : std::u16string_view());
        const size_t written = out.size() - start;
        if (static_cast<size_t>(width) > written) {
            const size_t pad = static_cast<size_t>(width) - written;
            if (leftAlign) {
                out.append(pad, u' ');
            } else {
                out.insert(start, pad, u' ');
            }
        }
    }
}

std::u16string FormatComposite(std::u16string_view format, std::span<const FormatArg> args) {
    std::u16string out;
    // Only a capacity guess; longer output makes the string grow.
    out.reserve(format.size() + 8 * args.size());
    AppendFormat(out, format, args);
    return out;
}

std::string FormatUtf8Composite(std::string_view format, std::span<const FormatArg> args) {
    return Utf::ToUtf8(FormatComposite(Utf::ToUtf16(format), args));
}

}  // namespace managed::corlib
