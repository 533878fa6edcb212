// The class library's parsers of outside text: numbers of every kind, dates, times and time spans,
// URIs, Base64 and GUIDs. The first byte picks the parser.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/managed/corlib/Base64.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/Guid.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/Uri.h"

using namespace managed::corlib;

// The parsed values and success flags are dropped: no result is checked, and a run fails only by
// crashing or by an exception of another kind than CorlibError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t which = data[0];
    // The selector is left out of the text, so a one-byte input tests its parser on empty text.
    const std::u16string text =
        fuzzsupport::ToUtf16(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    // Only CorlibError is caught below; any other exception leaves the function and ends the run.
    try {
        switch (which % 10) {
            case 0: {
                // Every style combination the managed flags allow, hexadecimal among them.
                const NumberStyles styles[] = {NumberStyles::Integer, NumberStyles::Any, NumberStyles::HexNumber,
                                               NumberStyles::Number, NumberStyles::Currency};
                // The selector's tens pick the style, since its last digit has already picked this
                // case. 30 gives index 3, Number; 120 gives 12 % 5 = 2, HexNumber.
                const NumberStyles style = styles[(which / 10) % 5];
                int64_t wide = 0;
                TryParseInt64(text, wide, style);
                uint64_t unsignedWide = 0;
                TryParseUInt64(text, unsignedWide, style);
                // The same text against an 8-bit range: "300" fits the 64-bit parsers under
                // Integer but overflows here.
                int8_t narrow = 0;
                TryParseSByte(text, narrow, style);
                break;
            }
            case 1: {
                double value = 0;
                TryParseDouble(text, value);
                float single = 0;
                TryParseSingle(text, single);
                break;
            }
            case 2: {
                bool flag = false;
                TryParseBoolean(text, flag);
                double value = 0;
                // Calls the core directly with its style spelled out, where case 1 goes through
                // TryParseDouble without naming one.
                ParseDoubleCore(text, NumberStyles::Any, value);
                break;
            }
            case 3: {
                DateTime value;
                DateTime::TryParse(text, value);
                break;
            }
            case 4: {
                TimeSpan value;
                TimeSpan::TryParse(text, value);
                break;
            }
            case 5: {
                DateTimeOffset value;
                DateTimeOffset::TryParse(text, value);
                break;
            }
            case 6: {
                // A constructor has no success flag to return, so refused text can only surface as
                // an exception; AbsoluteUri runs only once the object exists.
                Uri uri(text);
                uri.AbsoluteUri();
                break;
            }
            case 7: {
                std::vector<uint8_t> bytes;
                Base64::TryFromBase64String(text, bytes);
                break;
            }
            case 8: {
                Guid guid;
                Guid::TryParse(text, guid);
                break;
            }
            case 9: {
                // The text splits at its first bar, with the format in front and the value behind:
                // "yyyy|2015" parses "2015" by "yyyy". Later bars stay in the value, and text
                // without a bar parses nothing.
                const size_t split = text.find(u'|');
                if (split != std::u16string::npos) DateTime::ParseExact(text.substr(split + 1), text.substr(0, split));
                break;
            }
        }
    } catch (const CorlibError&) {
        // Text that is no value fails with the class library's errors.
    }
    return 0;
}
