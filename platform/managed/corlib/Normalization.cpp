// Unicode normalization through ICU's normalizer (its data, not a table of ours).
#include <unicode/unorm2.h>

#include <string>

#include "platform/managed/Exception.h"
#include "platform/managed/corlib/StringOps.h"

namespace managed::StringOps {
namespace {
// ICU owns the instances returned here and shares them, so callers must not close them.
const UNormalizer2* NormalizerFor(NormalizationForm form) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = nullptr;
    switch (form) {
        case NormalizationForm::FormC:
            normalizer = unorm2_getNFCInstance(&status);
            break;
        case NormalizationForm::FormD:
            normalizer = unorm2_getNFDInstance(&status);
            break;
        case NormalizationForm::FormKC:
            normalizer = unorm2_getNFKCInstance(&status);
            break;
        case NormalizationForm::FormKD:
            normalizer = unorm2_getNFKDInstance(&status);
            break;
        default:
            ThrowNew<System::ArgumentException>("Invalid or unsupported normalization form.\nParameter name: form");
    }
    if (U_FAILURE(status) || normalizer == nullptr) {
        ThrowNew<System::InvalidOperationException>("Unicode normalization data is unavailable: %s",
                                                    u_errorName(status));
    }
    return normalizer;
}

// Returns the text only if every surrogate is paired. A valid pair such as D83D DE00 is stepped
// over as a unit, so a low surrogate reaching the second branch has no high half before it. A lone
// D83D at the start throws with index 0.
std::u16string_view Checked(const String* s) {
    if (s == nullptr) ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    const std::u16string_view v = s->View();
    // ICU would pass a lone surrogate through; the reference refuses such text.
    for (size_t i = 0; i < v.size(); ++i) {
        const char16_t c = v[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 && v[i + 1] <= 0xDFFF) {
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            ThrowNew<System::ArgumentException>(
                "Invalid Unicode code point found at index %zu.\nParameter name: strInput", i);
        }
    }
    return v;
}
}  // namespace

String* Normalize(const String* s, NormalizationForm form) {
    const std::u16string_view v = Checked(s);
    // Looked up before the empty test so that an unsupported form throws even for an empty string.
    const UNormalizer2* normalizer = NormalizerFor(form);
    if (v.empty()) return const_cast<String*>(s);
    UErrorCode status = U_ZERO_ERROR;
    // Form KC can grow text many times over (ligatures, squared words); ask ICU for the size first.
    const int32_t length = static_cast<int32_t>(v.size());
    // A first guess that spares most texts a second call: 3 code units get room for 14.
    std::u16string out(v.size() * 2 + 8, u'\0');
    int32_t written = unorm2_normalize(normalizer, v.data(), length, out.data(), int32_t(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // On overflow ICU returns the full length needed, so the second call fits. The status must
        // be cleared first, because ICU functions return at once when they are handed a failure
        // code.
        status = U_ZERO_ERROR;
        out.assign(size_t(written), u'\0');
        written = unorm2_normalize(normalizer, v.data(), length, out.data(), int32_t(out.size()), &status);
    }
    if (U_FAILURE(status)) ThrowNew<System::ArgumentException>("Unicode normalization failed: %s", u_errorName(status));
    // The unused tail has to go before the comparison, or the padding would make unchanged text
    // look different.
    out.resize(size_t(written));
    // Text that was already normalized comes back as the same object, without a new allocation.
    if (out == v) return const_cast<String*>(s);
    return String::NewUtf16(out);
}

bool IsNormalized(const String* s, NormalizationForm form) {
    const std::u16string_view v = Checked(s);
    // Empty text takes no shortcut here and goes to ICU like any other.
    const UNormalizer2* normalizer = NormalizerFor(form);
    UErrorCode status = U_ZERO_ERROR;
    const UBool normalized = unorm2_isNormalized(normalizer, v.data(), int32_t(v.size()), &status);
    if (U_FAILURE(status)) ThrowNew<System::ArgumentException>("Unicode normalization failed: %s", u_errorName(status));
    return normalized != 0;
}
}  // namespace managed::StringOps
