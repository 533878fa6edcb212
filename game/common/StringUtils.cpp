/*
 * Checks typed messages against the NG-word table, builds the short texts that labels show, and
 * attaches objects under a parent. For the check, message and table words are brought to the same
 * form, and a plain substring search decides. The normalized words stay in a static table that is
 * keyed on the identity of the master database file and has no lock. Several transforms return the
 * very string they were given when nothing changes, so callers cannot count on a new object.
 */
#include "game/common/StringUtils.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/masterdata/records/MNgWord.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Utils {
namespace {
using System::String;
namespace SO = managed::StringOps;

// Line breaks are not blanks here, so TrimBlank leaves them in the text.
bool IsBlankChar(char16_t c) { return c == u' ' || c == u'\u3000' || c == u'\t'; }

// The table's words as the check compares them, rebuilt only when the master database file changes:
// normalizing thousands of words at every message would dominate the check.
struct NgWordTable {
    // Stays false until a load finds the database file; the four fields below mean something only
    // when it is true.
    bool loaded = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    std::vector<std::u16string> words;
};
NgWordTable& NgWords() {
    static NgWordTable table;
    return table;
}

// The table side of the comparison. It must fold width, case and kana as NormalizeForNgCheck does,
// or words stop matching; a change to one belongs in both. Unlike the message side, it strips
// blanks at the ends only. A null word becomes the empty word.
std::u16string NormalizedWord(String* word) {
    if (word == nullptr) return {};
    String* w = SO::Normalize(word, SO::NormalizationForm::FormKC);
    w = SO::ToUpper(SO::Trim(w));
    return std::u16string(Japanese::ToKatakana(w)->View());
}

// The returned reference points into the static table and its contents change at the next rebuild,
// so use it at once and do not keep it. The file is checked with stat on each call, which is cheap
// next to normalizing the words.
const std::vector<std::u16string>& CurrentNgWords() {
    NgWordTable& table = NgWords();
    struct stat st {};
    String* path = Database::MasterSqliteService::get_DecryptedFilePath();
    const bool exists = path != nullptr && ::stat(path->ToUTF8().c_str(), &st) == 0;
    // Seconds and nanoseconds are joined into one number, 2 s and 5 ns giving 2000000005, so two
    // writes within the same second can still differ.
    const int64_t modifiedNs = exists ? int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
    if (table.loaded && exists && table.device == st.st_dev && table.inode == st.st_ino && table.size == st.st_size &&
        table.modifiedNs == modifiedNs) {
        return table.words;
    }
    // Built aside and moved in at the end, so a load that raises leaves the former words and their
    // key untouched.
    std::vector<std::u16string> words;
    auto* rows = Model::Orvels::MNgWord::LoadAll(String::Empty());
    managed::ForEach<Model::Orvels::MNgWord*>(rows->GetEnumerator(), [&](Model::Orvels::MNgWord* row) {
        words.push_back(NormalizedWord(row->get_Word()));
        return true;
    });
    table.words = std::move(words);
    // Without a file there is nothing to key the copy on: read again next time.
    table.loaded = exists;
    table.device = exists ? st.st_dev : 0;
    table.inode = exists ? st.st_ino : 0;
    table.size = exists ? st.st_size : 0;
    table.modifiedNs = modifiedNs;
    return table.words;
}

// Indexed by level; GetLevelSpriteName's upper bound of 2 must follow the length of this array.
const char16_t* const kLevelSprites[] = {u"mode_normal", u"mode_hard", u"mode_veryhard"};
}  // namespace

String* StringUtils::NormalizeForNgCheck(String* message) {
    String* text = TrimBlank(message);
    // Form KC comes before the katakana step because it turns half-width kana into full-width
    // ones. Half-width katakana "ka" and hiragana "ka" then both end as U+30AB.
    text = SO::Normalize(text, SO::NormalizationForm::FormKC);
    return Japanese::ToKatakana(SO::ToUpper(text));
}

bool StringUtils::HasNgWord(String* message) {
    const std::u16string_view text = NormalizeForNgCheck(message)->View();
    for (const std::u16string& word : CurrentNgWords()) {
        if (text.find(word) != std::u16string_view::npos) return true;
    }
    return false;
}

String* StringUtils::TrimBlank(String* param) {
    if (SO::IsNullOrEmpty(param)) return String::Empty();
    const std::u16string_view v = param->View();
    std::u16string out;
    out.reserve(v.size());
    for (char16_t c : v) {
        if (!IsBlankChar(c)) out.push_back(c);
    }
    // Equal lengths mean no blank was dropped, so the original string is returned without a copy.
    if (out.size() == v.size()) return param;
    return String::NewUtf16(out);
}

String* StringUtils::GetStringValueWithSign(int32_t value) {
    return value > 0 ? managed::corlib::FormatString(u"+{0}", value) : managed::corlib::FormatString(u"{0}", value);
}

void StringUtils::SetDeltaValueUILabel(UILabel* label, int32_t rawValue, int32_t correctionValue) {
    // Subtracted in 64 bits: from -1 to 2147483647 the change is 2147483648, which does not fit an
    // int32_t.
    const int64_t delta = int64_t(correctionValue) - int64_t(rawValue);
    if (delta == 0) {
        label->set_color(MorvaEngine::Color{0.0f, 1.0f, 0.0f, 1.0f});
        label->set_text(MORVA_LITERAL("(0)"));
    } else if (delta > 0) {
        label->set_color(MorvaEngine::Color{0.0f, 1.0f, 0.0f, 1.0f});
        label->set_text(managed::corlib::FormatString(u"({0}{1})", MORVA_LITERAL("+"), delta));
    } else {
        label->set_color(MorvaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
        // The number brings its own minus sign, so the sign slot stays empty: 100 to 85 gives
        // "(-15)".
        label->set_text(managed::corlib::FormatString(u"({0}{1})", String::Empty(), delta));
    }
}

// The backslashes make the blanks between the groups literal characters of the number format.
String* StringUtils::FormatPlayerId(int32_t id) { return managed::corlib::FormatString(u"{0:00\\ 000\\ 000}", id); }

// Only the first character of a part is changed; the rest keeps its case, so "team_EFFECT" gives
// "TeamEFFECT". The input must not be null.
String* StringUtils::ToPascalCase(String* input) {
    const std::u16string_view v = input->View();
    std::u16string out;
    out.reserve(v.size());
    bool partStart = true;
    for (char16_t c : v) {
        if (c == u'_') {
            partStart = true;
            continue;
        }
        if (partStart) {
            // ToUpper works on managed strings, so the single character is wrapped in one.
            const char16_t one[] = {c, 0};
            out.append(SO::ToUpper(String::NewUtf16(std::u16string_view(one, 1)))->View());
            partStart = false;
        } else {
            out.push_back(c);
        }
    }
    return String::NewUtf16(out);
}

// The search runs over the original text and goes on behind each match, so inserted text is not
// searched again: "aaa" with "a" to "aa" and count 2 gives "aaaaa". A null newValue deletes the
// matches.
String* StringUtils::Replace(String* input, String* oldValue, String* newValue, int32_t count) {
    if (SO::IsNullOrEmpty(input) || SO::IsNullOrEmpty(oldValue) || count == 0) return input;
    if (count < 0) count = 1;
    const std::u16string_view text = input->View();
    const std::u16string_view from = oldValue->View();
    const std::u16string_view to = newValue != nullptr ? newValue->View() : std::u16string_view();
    std::u16string out;
    size_t start = 0;
    for (int32_t done = 0; done < count; ++done) {
        const size_t at = text.find(from, start);
        if (at == std::u16string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    // oldValue is not empty, so even a match at index 0 moves start past 0; a start of 0 therefore
    // means nothing was found.
    if (start == 0) return input;
    out.append(text.substr(start));
    return String::NewUtf16(out);
}

String* StringUtils::GetLevelSpriteName(int32_t level) {
    if (level < 0 || level > 2) {
        Pinwale::Logger::Get<StringUtils>()->Error(MORVA_LITERAL("GetLevelSpriteName() invalid value."));
        level = 0;
    }
    return String::NewUtf16(kLevelSprites[level]);
}

// True for the hiragana that ToKatakana converts, not for katakana. The two excluded codes, U+3090
// and U+3091, stay as they are.
bool Japanese::HasKatakana(char16_t c) { return c >= 0x3041 && c <= 0x3093 && c != 0x3090 && c != 0x3091; }

String* Japanese::ToKatakana(String* str) {
    const std::u16string_view v = str->View();
    std::u16string out(v);
    bool changed = false;
    for (char16_t& c : out) {
        if (HasKatakana(c)) {
            // The two kana blocks lie 0x60 apart: U+3042 becomes U+30A2.
            c = char16_t(c + 0x60);
            changed = true;
        }
    }
    return changed ? String::NewUtf16(out) : str;
}

MorvaEngine::GameObject* Liro::AddChild(MorvaEngine::GameObject* parent, MorvaEngine::GameObject* child) {
    if (!MorvaEngine::Object::op_Implicit(parent) || !MorvaEngine::Object::op_Implicit(child)) return child;
    MorvaEngine::Transform* t = child->get_transform();
    // The parent is set first, since the local values below are relative to it; together they put
    // the child exactly on the parent's origin, unrotated and at its scale.
    t->set_parent(parent->get_transform());
    t->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
    t->set_localRotation(MorvaEngine::Quaternion::get_identity());
    t->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
    child->set_layer(parent->get_layer());
    return child;
}

// Parameter names are given as one text in the order of the C++ signature; keep the two in step
// when a signature changes.
MORVA_BIND(StringUtils) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(HasNgWord, kStatic).Params("message");
    MORVA_METHOD(TrimBlank, kStatic).Params("param");
    MORVA_METHOD(GetStringValueWithSign, kStatic).Params("value");
    MORVA_METHOD(SetDeltaValueUILabel, kStatic).Params("label, rawValue, correctionValue");
    MORVA_METHOD(FormatPlayerId, kStatic).Params("id");
    MORVA_METHOD(ToPascalCase, kStatic).Params("input");
    MORVA_METHOD(Replace, kStatic).Params("input, oldValue, newValue, count");
    MORVA_METHOD(GetLevelSpriteName, kStatic).Params("level");
}

MORVA_BIND(Japanese) {
    using namespace managed;
    MORVA_METHOD(ToKatakana, MethodAttr::Public | MethodAttr::Static).Params("str");
}

MORVA_BIND(Liro) {
    using namespace managed;
    MORVA_METHOD(AddChild, MethodAttr::Public | MethodAttr::Static).Params("parent, child");
}

}  // namespace Vantor::Utils
