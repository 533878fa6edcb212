#pragma once
// A small backtracking regular-expression engine over UTF-16 with the managed syntax's common
// constructs: literals and escapes, ".", classes with ranges and negation, \d \w \s (Unicode
// classes) and their negations, anchors ^ $ \A \z \Z \b \B, groups (capturing, named,
// non-capturing, look-ahead), alternation, greedy and lazy quantifiers, and back-references.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/managed/corlib/CorlibErrors.h"

namespace managed::corlib {

// A match that needs more steps than the matcher's budget (some patterns backtrack exponentially):
// raised as an invalid-operation failure with a message naming the time-out.
class RegexMatchTimeoutError : public InvalidOperationError {
  public:
    using InvalidOperationError::InvalidOperationError;
};

enum RegexOptions : uint32_t {
    RegexNone = 0,
    RegexIgnoreCase = 1,
    RegexMultiline = 2,
    RegexExplicitCapture = 4,
    RegexSingleline = 16,
};

struct RegexGroup {
    bool success = false;
    int index = 0;
    int length = 0;
    std::u16string value;
};

struct RegexMatch {
    bool success = false;
    int index = 0;
    int length = 0;
    std::u16string value;
    // Group 0 is the whole match; then numbered groups, then named ones.
    std::vector<RegexGroup> groups;
};

class Regex {
  public:
    // Raises ArgumentError for a malformed pattern or one whose groups nest more than 1000 deep.
    // Matching raises RegexMatchTimeoutError when a search takes more than 20 million steps plus
    // 200 per input character.
    explicit Regex(std::u16string_view pattern, uint32_t options = RegexNone);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    bool IsMatch(std::u16string_view input) const;
    RegexMatch Match(std::u16string_view input, size_t startAt = 0) const;
    // Successive non-overlapping matches, left to right.
    std::vector<RegexMatch> Matches(std::u16string_view input) const;
    // The replacement text may use $0..$99, ${name}, $& and $$. `count` < 0 replaces every match.
    std::u16string Replace(std::u16string_view input, std::u16string_view replacement, int count = -1) const;
    std::u16string Replace(std::u16string_view input,
                           const std::function<std::u16string(const RegexMatch&)>& evaluator) const;
    std::vector<std::u16string> Split(std::u16string_view input) const;
    int GroupNumberFromName(std::u16string_view name) const;  // -1 when absent
    const std::u16string& Pattern() const;

    static bool IsMatch(std::u16string_view input, std::u16string_view pattern) {
        return Regex(pattern).IsMatch(input);
    }
    static std::u16string Replace(std::u16string_view input, std::u16string_view pattern,
                                  std::u16string_view replacement) {
        return Regex(pattern).Replace(input, replacement);
    }
    // Escapes the metacharacters \ * + ? | { [ ( ) ^ $ . # and white space.
    static std::u16string Escape(std::u16string_view text);

    struct Program;

  private:
    std::unique_ptr<Program> program_;
};

}  // namespace managed::corlib
