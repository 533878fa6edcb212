/*
 * Implements the managed string methods as free functions that take the receiver as their first
 * argument. A typical call turns its strings into UTF-16 views through This and Arg, which raise
 * the managed null errors, then checks ranges, works on the views and allocates the result with
 * Make. Strings are not modified: an edit produces a new one, and several methods hand back the
 * receiver when nothing changes. Comparison, trimming, padding, splitting and joining each share
 * one helper behind their public variants. Indexes and lengths count UTF-16 units, not whole
 * characters.
 */
#include "platform/managed/corlib/StringOps.h"

#include <string>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/CharInfo.h"

namespace managed::StringOps {
namespace {
using View = std::u16string_view;

[[noreturn]] void ThrowRange(const char* parameter, const char* message) {
    ThrowNew<System::ArgumentOutOfRangeException>("%s\nParameter name: %s", message, parameter);
}
const char* const kIndexRange =
    "Index was out of range. Must be non-negative and less than the size of the collection.";

// Stands in for the null check of an instance call: a null receiver raises NullReferenceException,
// whereas Arg reports a null parameter by name.
View This(const String* s) {
    if (s == nullptr) ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return s->View();
}
View Arg(const String* v, const char* parameter) {
    if (v == nullptr) ThrowArgumentNull(parameter);
    return v->View();
}
String* Make(View v) { return String::NewUtf16(v); }
// The same string when nothing changes, as the reference methods return `this`.
String* Same(const String* s) { return const_cast<String*>(s); }

bool IgnoresCase(StringComparison c) {
    return c == StringComparison::CurrentCultureIgnoreCase || c == StringComparison::InvariantCultureIgnoreCase ||
           c == StringComparison::OrdinalIgnoreCase;
}
bool IsOrdinal(StringComparison c) {
    return c == StringComparison::Ordinal || c == StringComparison::OrdinalIgnoreCase;
}
// Folds one unit at a time. Surrogate halves, D800 to DFFF, pass through unchanged, since half a
// pair has no case of its own.
char16_t Lower(char16_t c) {
    return c < 0xD800 || c > 0xDFFF ? static_cast<char16_t>(corlib::CharInfo::ToLowerInvariant(c)) : c;
}
char16_t Upper(char16_t c) {
    return c < 0xD800 || c > 0xDFFF ? static_cast<char16_t>(corlib::CharInfo::ToUpperInvariant(c)) : c;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Returns -1, 0 or 1. The culture modes share the invariant order, so "a" sorts before "B" there
// although its unit value is higher. Case matters only once the folded texts and the lengths
// agree: "ab" comes before "Abc" by length, and "a" before "A" by case.
int CompareViews(View a, View b, StringComparison c) {
    if (c == StringComparison::Ordinal) return Sign(corlib::CharInfo::CompareOrdinal(a, b));
    if (c == StringComparison::OrdinalIgnoreCase) return Sign(corlib::CharInfo::CompareOrdinalIgnoreCase(a, b));
    // Invariant order: without case first, then lower case before upper case at the first difference.
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    if (IgnoresCase(c)) return 0;
    // The sizes are equal by now, so n covers both texts in full.
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] == Lower(a[i]) ? -1 : 1;
    }
    return 0;
}
// Tests equality without ordering. Case is folded unit by unit, so texts of different length can't
// match and are refused at once. Modes that respect case, the culture ones included, compare raw
// units.
bool SameText(View a, View b, StringComparison c) {
    if (a.size() != b.size()) return false;
    if (!IgnoresCase(c)) return a == b;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}
bool IsSpace(char16_t c) { return corlib::CharInfo::IsWhiteSpace(c); }
// An empty set stands for white space, which gives Trim and Split their default behaviour.
bool InSet(char16_t c, View chars) { return chars.empty() ? IsSpace(c) : chars.find(c) != View::npos; }

// Narrows the range [b, e) from the requested sides, then copies once. " ab " ends with b = 1 and
// e = 3. For a text wholly in the set, the first loop brings b up to e and the second stops at
// once, leaving an empty string.
String* TrimView(const String* s, View chars, bool start, bool end) {
    View v = This(s);
    size_t b = 0, e = v.size();
    if (start) {
        while (b < e && InSet(v[b], chars)) ++b;
    }
    if (end) {
        while (e > b && InSet(v[e - 1], chars)) --e;
    }
    if (b == 0 && e == v.size()) return Same(s);
    return Make(v.substr(b, e - b));
}

// The width counts the text as well as the padding, and a text already that wide comes back as is.
// Padding "7" on the left to width 3 with '0' builds "00" first, then appends the text for "007".
String* Pad(const String* s, int32_t totalWidth, char16_t padding, bool left) {
    View v = This(s);
    if (totalWidth < 0) ThrowRange("totalWidth", "Non-negative number required.");
    if (totalWidth <= static_cast<int32_t>(v.size())) return Same(s);
    std::u16string out(static_cast<size_t>(totalWidth) - v.size(), padding);
    if (left) {
        out.append(v);
    } else {
        out.insert(0, v);
    }
    return Make(out);
}

// Splits at the first matching separator at each position; `match(v, i)` gives the separator
// length there, or 0.
template <class M>
Array<String*>* SplitWith(View v, StringSplitOptions options, int32_t count, M match) {
    if (count < 0) ThrowRange("count", "Count cannot be less than zero.");
    bool removeEmpty = options == StringSplitOptions::RemoveEmptyEntries;
    std::vector<std::pair<size_t, size_t>> pieces;
    if (count > 0 && !(removeEmpty && v.empty())) {
        size_t pos = 0;
        if (count > 1) {
            for (size_t i = 0; i < v.size();) {
                size_t length = match(v, i);
                if (length == 0) {
                    ++i;
                    continue;
                }
                // A separator found right at the start of the current piece means that piece is
                // empty.
                if (!(removeEmpty && i == pos)) {
                    pieces.emplace_back(pos, i - pos);
                }
                pos = i + length;
                i = pos;
                // One slot is kept for the rest of the text, which is added after the loop with
                // its separators intact: "a,b,c" with count 2 gives "a" and "b,c".
                if (static_cast<int32_t>(pieces.size()) == count - 1) break;
            }
        }
        if (!(removeEmpty && pos == v.size())) pieces.emplace_back(pos, v.size() - pos);
    }
    auto* result = Array<String*>::New(static_cast<int32_t>(pieces.size()));
    for (size_t i = 0; i < pieces.size(); ++i) result->Get()[i] = Make(v.substr(pieces[i].first, pieces[i].second));
    return result;
}

// A null separator acts as an empty one. A null item adds no text but keeps its separator, so "a",
// null, "b" joined with "," gives "a,,b".
String* JoinViews(const String* separator, int32_t n, String* const* items) {
    View sep = separator ? separator->View() : View();
    std::u16string out;
    for (int32_t i = 0; i < n; ++i) {
        if (i > 0) out.append(sep);
        if (items[i] != nullptr) out.append(items[i]->View());
    }
    return Make(out);
}
}  // namespace

int32_t CompareOrdinal(const String* a, const String* b) { return Compare(a, b, StringComparison::Ordinal); }

// Null sorts before any string, the empty one included, and two nulls are equal through the
// pointer test.
int32_t Compare(const String* a, const String* b, StringComparison comparison) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    return CompareViews(a->View(), b->View(), comparison);
}

bool Equals(const String* a, const String* b, StringComparison comparison) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    // Going through CompareViews keeps non-ordinal equality in step with Compare returning 0; that
    // path folds to lower case, while SameText folds to upper.
    if (!IsOrdinal(comparison)) return CompareViews(a->View(), b->View(), comparison) == 0;
    return SameText(a->View(), b->View(), comparison);
}

int32_t IndexOf(const String* s, char16_t c, int32_t startIndex) {
    View v = This(s);
    // A start equal to the length is allowed and finds nothing.
    if (startIndex < 0 || startIndex > static_cast<int32_t>(v.size())) ThrowRange("startIndex", kIndexRange);
    size_t i = v.find(c, static_cast<size_t>(startIndex));
    return i == View::npos ? -1 : static_cast<int32_t>(i);
}

// Modes that respect case search for raw units, whatever the culture. An empty value is found at
// startIndex itself, even at the end of the text.
int32_t IndexOf(const String* s, const String* value, int32_t startIndex, StringComparison comparison) {
    View v = This(s);
    View x = Arg(value, "value");
    if (startIndex < 0 || startIndex > static_cast<int32_t>(v.size())) ThrowRange("startIndex", kIndexRange);
    if (!IgnoresCase(comparison)) {
        size_t i = v.find(x, static_cast<size_t>(startIndex));
        return i == View::npos ? -1 : static_cast<int32_t>(i);
    }
    // The bound is written as a sum because v.size() - x.size() would wrap around when the value
    // is longer than the text.
    for (size_t i = static_cast<size_t>(startIndex); i + x.size() <= v.size(); ++i) {
        if (SameText(v.substr(i, x.size()), x, comparison)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t IndexOfAny(const String* s, View anyOf, int32_t startIndex) {
    View v = This(s);
    if (startIndex < 0 || startIndex > static_cast<int32_t>(v.size())) ThrowRange("startIndex", kIndexRange);
    size_t i = v.find_first_of(anyOf, static_cast<size_t>(startIndex));
    return i == View::npos ? -1 : static_cast<int32_t>(i);
}

int32_t LastIndexOf(const String* s, char16_t c) {
    size_t i = This(s).rfind(c);
    return i == View::npos ? -1 : static_cast<int32_t>(i);
}

int32_t LastIndexOf(const String* s, const String* value, StringComparison comparison) {
    View v = This(s);
    View x = Arg(value, "value");
    if (x.empty()) return v.empty() ? 0 : static_cast<int32_t>(v.size()) - 1;  // the reference's answer
    // Counts down from the last position where the value fits. For "ab" in "abcab", i starts at 4
    // and the decrement makes 3 the first position tried, which matches. A value longer than the
    // text starts at 0, so the loop body doesn't run.
    for (size_t i = v.size() >= x.size() ? v.size() - x.size() + 1 : 0; i-- > 0;) {
        if (SameText(v.substr(i, x.size()), x, comparison)) return static_cast<int32_t>(i);
    }
    return -1;
}

bool Contains(const String* s, const String* value) { return IndexOf(s, value, 0, StringComparison::Ordinal) >= 0; }

bool StartsWith(const String* s, const String* value, StringComparison comparison) {
    View v = This(s);
    View x = Arg(value, "value");
    return x.size() <= v.size() && SameText(v.substr(0, x.size()), x, comparison);
}

bool EndsWith(const String* s, const String* value, StringComparison comparison) {
    View v = This(s);
    View x = Arg(value, "value");
    // The size test has to come first: without it the subtraction would wrap and substr would
    // throw.
    return x.size() <= v.size() && SameText(v.substr(v.size() - x.size()), x, comparison);
}

// Checks the start here so that a bad one is reported before a length is derived from it. A start
// equal to the length gives an empty string.
String* Substring(const String* s, int32_t startIndex) {
    int32_t n = static_cast<int32_t>(This(s).size());
    if (startIndex < 0) ThrowRange("startIndex", "StartIndex cannot be less than zero.");
    if (startIndex > n) ThrowRange("startIndex", "startIndex cannot be larger than length of string.");
    return Substring(s, startIndex, n - startIndex);
}

String* Substring(const String* s, int32_t startIndex, int32_t length) {
    View v = This(s);
    int32_t n = static_cast<int32_t>(v.size());
    if (startIndex < 0) ThrowRange("startIndex", "StartIndex cannot be less than zero.");
    if (startIndex > n) ThrowRange("startIndex", "startIndex cannot be larger than length of string.");
    if (length < 0) ThrowRange("length", "Length cannot be less than zero.");
    // Neither operand is negative here, so n - length can't overflow, as startIndex + length
    // might.
    if (startIndex > n - length) ThrowRange("length", "Index and length must refer to a location within the string.");
    if (startIndex == 0 && length == n) return Same(s);
    return Make(v.substr(static_cast<size_t>(startIndex), static_cast<size_t>(length)));
}

String* Insert(const String* s, int32_t startIndex, const String* value) {
    View v = This(s);
    View x = Arg(value, "value");
    // An index equal to the length is valid and appends.
    if (startIndex < 0 || startIndex > static_cast<int32_t>(v.size())) {
        ThrowRange("startIndex", "Specified argument was out of the range of valid values.");
    }
    std::u16string out(v);
    out.insert(static_cast<size_t>(startIndex), x);
    return Make(out);
}

String* Remove(const String* s, int32_t startIndex) {
    View v = This(s);
    if (startIndex < 0) ThrowRange("startIndex", "StartIndex cannot be less than zero.");
    // Stricter than the two-argument overload: here a start equal to the length is refused,
    // whereas that one accepts it with a count of 0.
    if (startIndex >= static_cast<int32_t>(v.size())) {
        ThrowRange("startIndex", "startIndex must be less than length of string.");
    }
    return Make(v.substr(0, static_cast<size_t>(startIndex)));
}

String* Remove(const String* s, int32_t startIndex, int32_t count) {
    View v = This(s);
    if (startIndex < 0) ThrowRange("startIndex", "StartIndex cannot be less than zero.");
    if (count < 0) ThrowRange("count", "Count cannot be less than zero.");
    if (count > static_cast<int32_t>(v.size()) - startIndex) {
        ThrowRange("count", "Index and count must refer to a location within the string.");
    }
    std::u16string out(v);
    out.erase(static_cast<size_t>(startIndex), static_cast<size_t>(count));
    return Make(out);
}

Array<String*>* Split(const String* s, View separators, StringSplitOptions options, int32_t count) {
    View v = This(s);
    // The bool from InSet becomes the separator length, 1 for a match and 0 otherwise, so each
    // separator is a single unit.
    return SplitWith(v, options, count, [separators](View t, size_t i) -> size_t { return InSet(t[i], separators); });
}

Array<String*>* Split(const String* s, Array<String*>* separators, StringSplitOptions options, int32_t count) {
    View v = This(s);
    std::vector<std::u16string> seps;
    if (separators != nullptr) {
        for (String* p : *separators) {
            // An empty separator would match everywhere with length 0, which SplitWith reads as no
            // match, and would hide the entries after it. If none remain, the split falls back to
            // white space.
            if (p != nullptr && p->Length() > 0) seps.emplace_back(p->View());
        }
    }
    if (seps.empty()) return Split(s, View(), options, count);
    return SplitWith(v, options, count, [&seps](View t, size_t i) -> size_t {
        // The first entry that matches wins, not the longest: "x12y" split by "1" and "12", in
        // that order, gives "x" and "2y". Near the end substr returns a shorter view, which simply
        // fails to match.
        for (const auto& p : seps) {
            if (t.substr(i, p.size()) == p) return p.size();
        }
        return 0;
    });
}

String* Trim(const String* s, View chars) { return TrimView(s, chars, true, true); }
String* TrimStart(const String* s, View chars) { return TrimView(s, chars, true, false); }
String* TrimEnd(const String* s, View chars) { return TrimView(s, chars, false, true); }

String* Replace(const String* s, char16_t oldChar, char16_t newChar) {
    View v = This(s);
    if (v.find(oldChar) == View::npos) return Same(s);
    std::u16string out(v);
    for (char16_t& c : out) {
        if (c == oldChar) c = newChar;
    }
    return Make(out);
}

// Replaces from left to right without overlap, and inserted text isn't searched again. Replacing
// "aa" with "b" in "aaa" matches at 0, resumes at 2 and copies the leftover "a", giving "ba". A
// null newValue deletes the matches.
String* Replace(const String* s, const String* oldValue, const String* newValue) {
    View v = This(s);
    View from = Arg(oldValue, "oldValue");
    // An empty value would match at every position without moving pos forward, so the loop below
    // would not end.
    if (from.empty()) ThrowNew<System::ArgumentException>("String cannot be of zero length.\nParameter name: oldValue");
    View to = newValue ? newValue->View() : View();
    size_t i = v.find(from);
    if (i == View::npos) return Same(s);
    std::u16string out;
    size_t pos = 0;
    for (; i != View::npos; i = v.find(from, pos)) {
        out.append(v.substr(pos, i - pos));
        out.append(to);
        pos = i + from.size();
    }
    out.append(v.substr(pos));
    return Make(out);
}

String* PadLeft(const String* s, int32_t totalWidth, char16_t padding) { return Pad(s, totalWidth, padding, true); }
String* PadRight(const String* s, int32_t totalWidth, char16_t padding) { return Pad(s, totalWidth, padding, false); }

String* Join(const String* separator, Array<String*>* values) {
    if (values == nullptr) ThrowArgumentNull("value");
    return JoinViews(separator, values->Length(), values->Get());
}

String* Join(const String* separator, System::Collections::Generic::List<String*>* values) {
    if (values == nullptr) ThrowArgumentNull("values");
    // The list's Count bounds the read, not the size of its backing array. With a count of 0 the
    // null pointer isn't read.
    return JoinViews(separator, values->Count(), values->_items ? values->_items->Get() : nullptr);
}

String* Join(const String* separator, std::initializer_list<String*> values) {
    return JoinViews(separator, static_cast<int32_t>(values.size()), values.begin());
}

// Null pieces count as empty, so joining nothing but nulls gives an empty string rather than null.
String* Concat(std::initializer_list<const String*> pieces) {
    std::u16string out;
    for (const String* p : pieces) {
        if (p != nullptr) out.append(p->View());
    }
    return Make(out);
}

String* ConcatObjects(std::initializer_list<System::Object*> pieces) {
    std::u16string out;
    for (System::Object* p : pieces) {
        if (p == nullptr) continue;
        String* text = p->ToString();
        // An object's ToString may itself return null, which also adds nothing.
        if (text != nullptr) out.append(text->View());
    }
    return Make(out);
}

String* ToUpperInvariant(const String* s) { return Make(corlib::CharInfo::ToUpperInvariant(This(s))); }
String* ToLowerInvariant(const String* s) { return Make(corlib::CharInfo::ToLowerInvariant(This(s))); }

// Null is a valid input here, so This is bypassed. An empty string skips the loop and counts as
// white space.
bool IsNullOrWhiteSpace(const String* s) {
    if (s == nullptr) return true;
    for (char16_t c : s->View()) {
        if (!IsSpace(c)) return false;
    }
    return true;
}
}  // namespace managed::StringOps
