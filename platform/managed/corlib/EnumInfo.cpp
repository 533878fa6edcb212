/*
 * Keeps an enumeration's members as two parallel arrays, sorted by value read as unsigned, and
 * converts between values and text over them. The constructor normalizes and sorts once and the
 * arrays stay fixed afterwards, so the const methods need no lock. Both the binary search in
 * GetName and the top-down walk in AppendFlags depend on that order, and values are normalized
 * before they are compared with stored ones. The registry below owns the objects in one table
 * guarded by a reader-writer lock; entries are never removed, so references handed out outlive the
 * lock.
 */
#include "platform/managed/corlib/EnumInfo.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <numeric>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/NumberParse.h"

namespace managed::corlib {

namespace {

int BytesOf(IntKind kind) {
    switch (kind) {
        case IntKind::SByte:
        case IntKind::Byte:
            return 1;
        case IntKind::Int16:
        case IntKind::UInt16:
            return 2;
        case IntKind::Int32:
        case IntKind::UInt32:
            return 4;
        case IntKind::Int64:
        case IntKind::UInt64:
            return 8;
    }
    // Reached only by a kind outside the enumerators; treating it as 64 bits makes Normalize leave
    // its values alone.
    return 8;
}

bool IsSigned(IntKind kind) {
    return kind == IntKind::SByte || kind == IntKind::Int16 || kind == IntKind::Int32 || kind == IntKind::Int64;
}

}  // namespace

EnumInfo::EnumInfo(std::u16string fullName, IntKind underlying, bool isFlags, std::span<const EnumMember> members)
    : fullName_(std::move(fullName)), underlying_(underlying), isFlags_(isFlags) {
    // Indices are sorted instead of the members, because the span is read-only and names must move
    // together with their values. The sort is stable, so among equal values the first declared
    // stays first, and that is the one GetName finds.
    std::vector<size_t> order(members.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::vector<int64_t> raw;
    raw.reserve(members.size());
    // Normalizing before the sort gives one form to each value: for an SByte, 255 and -1 both
    // become -1, which sorts last when read as unsigned.
    for (const EnumMember& m : members) raw.push_back(Normalize(m.value));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return static_cast<uint64_t>(raw[a]) < static_cast<uint64_t>(raw[b]); });
    for (size_t i : order) {
        names_.emplace_back((members.begin() + i)->name);
        values_.push_back(raw[i]);
    }
}

// Cuts after the last '.' or '+', so u"A.B+C" gives "C". The view points into fullName_ and is
// valid only as long as this object.
std::u16string_view EnumInfo::Name() const {
    size_t dot = fullName_.find_last_of(u".+");
    return dot == std::u16string::npos ? std::u16string_view(fullName_)
                                       : std::u16string_view(fullName_).substr(dot + 1);
}

int64_t EnumInfo::Normalize(int64_t value) const {
    const int bits = BytesOf(underlying_) * 8;
    // A shift by 64 is undefined, so the full-width kinds must leave before the mask is built.
    if (bits == 64) return value;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t v = static_cast<uint64_t>(value) & mask;
    // Copies the sign bit into the upper bits. For an SByte, 200 is 0xC8 with bit 7 set and
    // becomes -56; for a Byte it stays 200, and 300 is cut to 44.
    if (IsSigned(underlying_) && (v >> (bits - 1)) != 0) v |= ~mask;
    return static_cast<int64_t>(v);
}

const std::u16string* EnumInfo::GetName(int64_t value) const {
    const uint64_t key = static_cast<uint64_t>(Normalize(value));
    // The comparison must be unsigned like the constructor's sort; a signed one would miss
    // negative members, which stand at the end. The lower bound lands on the first of several
    // equal values.
    auto it = std::lower_bound(values_.begin(), values_.end(), key,
                               [](int64_t v, uint64_t k) { return static_cast<uint64_t>(v) < k; });
    if (it == values_.end() || static_cast<uint64_t>(*it) != key) return nullptr;
    return &names_[static_cast<size_t>(it - values_.begin())];
}

// A linear, case-sensitive search, since the names are in value order and not sorted themselves.
bool EnumInfo::IsDefined(std::u16string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void EnumInfo::AppendNumber(std::u16string& out, int64_t value) const {
    // A UInt64 above the signed maximum is stored as a negative int64_t, so the signedness of the
    // underlying type, not of the variable, decides how it prints.
    if (IsSigned(underlying_)) {
        AppendInteger(out, value, underlying_);
    } else {
        AppendUnsigned(out, static_cast<uint64_t>(value), underlying_);
    }
}

void EnumInfo::AppendFlags(std::u16string& out, int64_t value) const {
    // Highest members first, each taken when all its bits are set; any bits left over make the
    // whole value print as a number.
    const uint64_t all = static_cast<uint64_t>(value);
    uint64_t rest = all;
    std::vector<size_t> taken;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping. With A=1,
    // B=2, C=4 and value 5, C is taken (rest 1), B is skipped and A is taken (rest 0).
    for (size_t index = values_.size(); index-- > 0;) {
        const uint64_t v = static_cast<uint64_t>(values_[index]);
        // A zero first member has no bits to test and would match every value, so the walk ends
        // before it.
        if (index == 0 && v == 0) break;
        if ((rest & v) == v) {
            // All bits of v are set in rest here, so subtracting clears exactly those and a
            // smaller member sharing one of them is no longer taken: with AB=3 present, 3 prints
            // as "AB", not "A, B".
            rest -= v;
            taken.push_back(index);
        }
    }
    if (rest != 0) {
        AppendNumber(out, value);
        return;
    }
    // Zero also arrives with nothing left over, but the walk stops before a zero first member, so
    // its name, or a plain 0, is chosen here.
    if (all == 0) {
        if (!values_.empty() && values_[0] == 0) {
            out += names_[0];
        } else {
            out += u'0';
        }
        return;
    }
    // Members were taken from highest to lowest; going backwards prints them in ascending order,
    // so 5 gives "A, C".
    for (size_t i = taken.size(); i-- > 0;) {
        out += names_[taken[i]];
        if (i != 0) out += u", ";
    }
}

void EnumInfo::AppendFormatted(std::u16string& out, int64_t value, std::u16string_view format) const {
    value = Normalize(value);
    char16_t f = format.empty() ? u'G' : format[0];
    // A longer format is turned into a character no case matches, so "D2" raises FormatError
    // instead of being read as "D".
    if (format.size() > 1) f = 0;
    switch (f) {
        case 'G':
        case 'g':
            if (!isFlags_) {
                if (const std::u16string* name = GetName(value)) {
                    out += *name;
                } else {
                    AppendNumber(out, value);
                }
                return;
            }
            // With the flags attribute, "G" means the same as "F".
            [[fallthrough]];
        case 'F':
        case 'f':
            AppendFlags(out, value);
            return;
        case 'D':
        case 'd':
            AppendNumber(out, value);
            return;
        case 'X':
        case 'x': {
            // Two digits per byte, always written as a two-character width: "X02" for one byte,
            // "X08" for four, "X16" for eight.
            std::u16string spec = u"X";
            spec += static_cast<char16_t>(u'0' + BytesOf(underlying_) * 2 / 10);
            spec += static_cast<char16_t>(u'0' + BytesOf(underlying_) * 2 % 10);
            AppendUnsigned(out, static_cast<uint64_t>(value), underlying_, spec);
            return;
        }
        default:
            throw FormatError("Format String can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".");
    }
}

std::u16string EnumInfo::ToString(int64_t value, std::u16string_view format) const {
    std::u16string s;
    AppendFormatted(s, value, format);
    return s;
}

// Writes value only when it returns Ok. Text that starts like a number is tried as one first, and
// what is not a valid number goes on to the names.
EnumInfo::ParseResult EnumInfo::ParseCore(std::u16string_view text, bool ignoreCase, int64_t& value) const {
    std::u16string_view t = TrimWhiteSpace(text);
    if (t.empty()) return ParseResult::Empty;
    if ((t[0] >= '0' && t[0] <= '9') || t[0] == '-' || t[0] == '+') {
        uint64_t bits = 0;
        switch (ParseIntegerCore(t, NumberStyles::Integer, underlying_, bits)) {
            case ParseStatus::Ok:
                // No check against the members is made: a number within the underlying type is
                // accepted even if no member has it.
                value = Normalize(static_cast<int64_t>(bits));
                return ParseResult::Ok;
            case ParseStatus::Overflow:
                return ParseResult::Overflow;
            case ParseStatus::Format:
                break;  // not a number after all: try the names
        }
    }
    // Values of the listed names are combined with OR, so "A, C" with 1 and 4 gives 5. An empty
    // part, as after the comma in "A,", is looked up like any other name and normally ends in
    // NotFound.
    uint64_t result = 0;
    size_t start = 0;
    for (;;) {
        size_t comma = t.find(u',', start);
        std::u16string_view part =
            TrimWhiteSpace(t.substr(start, comma == std::u16string_view::npos ? t.npos : comma - start));
        bool found = false;
        for (size_t i = 0; i < names_.size() && !found; ++i) {
            if (names_[i] == part) {
                result |= static_cast<uint64_t>(values_[i]);
                found = true;
            }
        }
        // Runs only after the exact pass over all names has failed, so "red" finds a member red
        // even when RED comes before it.
        for (size_t i = 0; ignoreCase && i < names_.size() && !found; ++i) {
            if (CharInfo::EqualsOrdinalIgnoreCase(names_[i], part)) {
                result |= static_cast<uint64_t>(values_[i]);
                found = true;
            }
        }
        if (!found) return ParseResult::NotFound;
        if (comma == std::u16string_view::npos) break;
        start = comma + 1;
    }
    value = Normalize(static_cast<int64_t>(result));
    return ParseResult::Ok;
}

int64_t EnumInfo::Parse(std::u16string_view text, bool ignoreCase) const {
    int64_t value = 0;
    switch (ParseCore(text, ignoreCase, value)) {
        case ParseResult::Ok:
            return value;
        case ParseResult::Empty:
            throw ArgumentError("Must specify valid information for parsing in the string.");
        case ParseResult::NotFound:
            throw ArgumentError("Requested value '" + Utf::ToUtf8(TrimWhiteSpace(text)) + "' was not found.");
        case ParseResult::Overflow:
            // Leaves the switch for the throw below it, so no path runs off the end without a
            // result.
            break;
    }
    throw OverflowError(OverflowMessageFor(underlying_));
}

bool EnumInfo::TryParse(std::u16string_view text, int64_t& value, bool ignoreCase) const {
    int64_t v = 0;
    if (ParseCore(text, ignoreCase, v) != ParseResult::Ok) {
        // A failed parse overwrites the caller's value with 0 instead of leaving what was there.
        value = 0;
        return false;
    }
    value = v;
    return true;
}

namespace EnumRegistry {
namespace {

// The entries own the objects and byName only points at them. Holding them through unique_ptr
// keeps their addresses fixed when the vector grows, which the returned references rely on.
struct Table {
    std::shared_mutex mutex;
    std::vector<std::unique_ptr<EnumInfo>> entries;
    std::unordered_map<std::u16string, const EnumInfo*> byName;
};

Table& TheTable() {
    static Table* table = new Table;  // lives for the process; lookups may run during shutdown
    return *table;
}

}  // namespace

const EnumInfo& Register(std::u16string_view fullName, IntKind underlying, bool isFlags,
                         std::initializer_list<EnumMember> members) {
    // Built before the lock is taken, so copying and sorting do not hold up lookups; for a name
    // already present it serves for the comparison and is then discarded.
    auto info = std::make_unique<EnumInfo>(std::u16string(fullName), underlying, isFlags, members);
    Table& t = TheTable();
    std::unique_lock lock(t.mutex);
    auto it = t.byName.find(info->FullName());
    if (it != t.byName.end()) {
        const EnumInfo& old = *it->second;
        // Both sides are already normalized and sorted, so listing members of distinct values in
        // another order still counts as the same registration.
        bool same = old.Underlying() == underlying && old.IsFlags() == isFlags && old.Count() == info->Count();
        for (size_t i = 0; same && i < old.Count(); ++i) {
            same = old.NameAt(i) == info->NameAt(i) && old.ValueAt(i) == info->ValueAt(i);
        }
        if (!same)
            throw ArgumentError("The enumeration " + Utf::ToUtf8(fullName) + " is already registered differently.");
        return old;
    }
    // The pointer is taken before the move, which leaves info null.
    const EnumInfo* raw = info.get();
    t.entries.push_back(std::move(info));
    t.byName.emplace(raw->FullName(), raw);
    return *raw;
}

const EnumInfo* Find(std::u16string_view fullName) {
    Table& t = TheTable();
    std::shared_lock lock(t.mutex);
    // The map is keyed by owned strings, so the view is copied for the lookup. The shared lock
    // lets several lookups run at once and excludes only Register.
    auto it = t.byName.find(std::u16string(fullName));
    return it == t.byName.end() ? nullptr : it->second;
}

const EnumInfo& Get(std::u16string_view fullName) {
    if (const EnumInfo* info = Find(fullName)) return *info;
    throw ArgumentError("Type provided must be an Enum.", "enumType");
}

size_t Count() {
    Table& t = TheTable();
    std::shared_lock lock(t.mutex);
    return t.entries.size();
}

}  // namespace EnumRegistry
}  // namespace managed::corlib
