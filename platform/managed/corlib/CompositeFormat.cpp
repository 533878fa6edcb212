#include "platform/managed/corlib/CompositeFormat.h"

#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/EnumInfo.h"
#include "platform/managed/corlib/NumberFormat.h"

namespace managed::corlib {

namespace {

[[noreturn]] void Malformed() { throw FormatError("Input string was not in a correct format."); }

// Item indexes and widths stop growing here, as the managed formatter's do.
constexpr int kItemLimit = 1000000;

void AppendUtf8AsUtf16(std::u16string& out, const char* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(p[i]);
        char32_t c = 0xFFFD;
        size_t len = 1;
        if (b0 < 0x80) {
            c = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            len = 2;
            c = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            len = 3;
            c = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            len = 4;
            c = b0 & 0x07;
        } else {
            len = 0;
        }
        bool ok = len != 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            const auto b = static_cast<unsigned char>(p[i + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out += char16_t{0xFFFD};
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += len;
    }
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

}  // namespace

void FormatArg::AppendTo(std::u16string& out, std::u16string_view format) const {
    switch (kind_) {
        case Kind::Null: return;
        case Kind::Bool: out += u_.b ? u"True" : u"False"; return;
        case Kind::Char: out += u_.c; return;
        case Kind::Signed: AppendInteger(out, u_.i, static_cast<IntKind>(intKind_), format); return;
        case Kind::Unsigned: AppendUnsigned(out, u_.u, static_cast<IntKind>(intKind_), format); return;
        case Kind::Double: AppendDouble(out, u_.d, format); return;
        case Kind::Single: AppendSingle(out, u_.f, format); return;
        case Kind::String: out.append(u_.s.p, u_.s.n); return;
        case Kind::Utf8: AppendUtf8AsUtf16(out, u_.s8.p, u_.s8.n); return;
        case Kind::Enum: u_.e.type->AppendFormatted(out, u_.e.value, format); return;
        case Kind::Custom: u_.custom->AppendFormatted(out, format); return;
        case Kind::Thunk: u_.t.append(u_.t.object, out, format); return;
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
        do {
            index = index * 10 + (ch - '0');
            if (++pos == len) Malformed();
            ch = format[pos];
        } while (ch >= '0' && ch <= '9' && index < kItemLimit);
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

        const size_t start = out.size();
        args[static_cast<size_t>(index)].AppendTo(out, hasFormat ? std::u16string_view(itemFormat) : std::u16string_view());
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
    out.reserve(format.size() + 8 * args.size());
    AppendFormat(out, format, args);
    return out;
}

std::string FormatUtf8Composite(std::string_view format, std::span<const FormatArg> args) {
    std::u16string wide;
    AppendUtf8AsUtf16(wide, format.data(), format.size());
    std::u16string text = FormatComposite(wide, args);
    std::string out;
    out.reserve(text.size());
    AppendUtf16AsUtf8(out, text);
    return out;
}

}  // namespace managed::corlib
