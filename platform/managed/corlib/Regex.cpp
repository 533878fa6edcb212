#include "platform/managed/corlib/Regex.h"

#include <string>

#include "platform/managed/corlib/CharInfo.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"

namespace managed::corlib {
// Named rather than anonymous: the compiled program, a member of Regex, holds these types.
namespace regex_tree {

enum class Kind : uint8_t {
    Char,
    Any,
    Set,
    Bol,
    Eol,
    StrStart,
    StrEnd,
    StrEndZ,
    WordB,
    NotWordB,
    Group,
    Repeat,
    BackRef,
    LookAhead,
    NegLookAhead
};

enum ClassBits : uint8_t { kDigit = 1, kNotDigit = 2, kWord = 4, kNotWord = 8, kSpace = 16, kNotSpace = 32 };

struct CharSet {
    std::vector<std::pair<char16_t, char16_t>> ranges;
    uint8_t classes = 0;
    bool negate = false;

    bool Contains(char16_t c, bool ignoreCase) const {
        bool in = Raw(c);
        if (!in && ignoreCase) {
            char16_t lo = static_cast<char16_t>(CharInfo::ToLowerInvariant(c));
            char16_t up = static_cast<char16_t>(CharInfo::ToUpperInvariant(c));
            in = (lo != c && Raw(lo)) || (up != c && Raw(up));
        }
        return in != negate;
    }
    bool Raw(char16_t c) const {
        for (const auto& r : ranges)
            if (c >= r.first && c <= r.second) return true;
        if (classes) {
            if ((classes & kDigit) && CharInfo::IsDigit(c)) return true;
            if ((classes & kNotDigit) && !CharInfo::IsDigit(c)) return true;
            if ((classes & kWord) && CharInfo::IsWordChar(c)) return true;
            if ((classes & kNotWord) && !CharInfo::IsWordChar(c)) return true;
            if ((classes & kSpace) && CharInfo::IsWhiteSpace(c)) return true;
            if ((classes & kNotSpace) && !CharInfo::IsWhiteSpace(c)) return true;
        }
        return false;
    }
};

struct Node;
using Seq = std::vector<Node*>;

struct Node {
    Kind kind;
    char16_t ch = 0;
    int set = -1;           // index into the program's sets
    int group = -1;         // capture slot, -1 for a non-capturing group
    std::vector<Seq> alts;  // Group, LookAhead
    Node* child = nullptr;  // Repeat
    int min = 0, max = -1;  // Repeat; max -1 is unbounded
    bool greedy = true;
};

bool IsSingleChar(const Node* n) { return n->kind == Kind::Char || n->kind == Kind::Any || n->kind == Kind::Set; }

}  // namespace regex_tree

struct Regex::Program {
    std::u16string pattern;
    uint32_t options = 0;
    std::vector<std::unique_ptr<regex_tree::Node>> nodes;
    std::vector<regex_tree::CharSet> sets;
    regex_tree::Seq root;  // alternatives folded into a group node
    int groupCount = 1;    // including group 0
    std::vector<std::pair<std::u16string, int>> names;

    regex_tree::Node* Make(regex_tree::Kind k) {
        nodes.push_back(std::make_unique<regex_tree::Node>());
        nodes.back()->kind = k;
        return nodes.back().get();
    }
};

namespace regex_tree {

// ---- Pattern parser ----

class Parser {
  public:
    Parser(Regex::Program& prog) : p_(prog), s_(prog.pattern) {}

    void Parse() {
        std::vector<Node*> pendingNamed;
        Node* top = p_.Make(Kind::Group);
        top->group = 0;
        ParseAlternatives(top);
        if (i_ < s_.size()) Fail("Too many )'s.");
        // Named groups are numbered after the unnamed ones.
        for (auto& [name, slot] : named_) {
            slot->group = p_.groupCount++;
            p_.names.emplace_back(name, slot->group);
        }
        p_.root.push_back(top);
    }

  private:
    [[noreturn]] void Fail(const std::string& why) {
        throw ArgumentError("Invalid pattern '" + Utf::ToUtf8(s_) + "' at offset " + std::to_string(i_) + ". " + why,
                            "pattern");
    }

    void ParseAlternatives(Node* group) {
        group->alts.emplace_back();
        while (i_ < s_.size() && s_[i_] != ')') {
            if (s_[i_] == '|') {
                ++i_;
                group->alts.emplace_back();
                continue;
            }
            ParseQuantified(group->alts.back());
        }
    }

    void ParseQuantified(Seq& seq) {
        Node* atom = ParseAtom();
        if (!atom) return;
        while (i_ < s_.size()) {
            int min, max;
            size_t save = i_;
            char16_t c = s_[i_];
            if (c == '*')
                min = 0, max = -1, ++i_;
            else if (c == '+')
                min = 1, max = -1, ++i_;
            else if (c == '?')
                min = 0, max = 1, ++i_;
            else if (c == '{' && ParseBraces(min, max)) {
            } else {
                i_ = save;
                break;
            }
            if (atom->kind == Kind::Bol || atom->kind == Kind::Eol || atom->kind == Kind::Repeat) {
                if (atom->kind == Kind::Repeat) Fail("Nested quantifier.");
            }
            Node* r = p_.Make(Kind::Repeat);
            r->child = atom;
            r->min = min;
            r->max = max;
            if (i_ < s_.size() && s_[i_] == '?') {
                r->greedy = false;
                ++i_;
            }
            atom = r;
            if (i_ < s_.size() && (s_[i_] == '*' || s_[i_] == '+' || s_[i_] == '?')) Fail("Nested quantifier.");
        }
        seq.push_back(atom);
    }

    // {n}, {n,}, {n,m}; anything else leaves "{" a literal.
    bool ParseBraces(int& min, int& max) {
        size_t k = i_ + 1;
        auto num = [&](int& v) {
            size_t b = k;
            long acc = 0;
            while (k < s_.size() && s_[k] >= '0' && s_[k] <= '9') {
                acc = acc * 10 + (s_[k++] - '0');
                if (acc > 1000000) Fail("Quantifier too large.");
            }
            v = static_cast<int>(acc);
            return k > b;
        };
        if (!num(min)) return false;
        max = min;
        if (k < s_.size() && s_[k] == ',') {
            ++k;
            max = -1;
            if (k < s_.size() && s_[k] != '}' && !num(max)) return false;
        }
        if (k >= s_.size() || s_[k] != '}') return false;
        if (max >= 0 && max < min) Fail("Illegal {x,y} with x > y.");
        i_ = k + 1;
        return true;
    }

    Node* ParseAtom() {
        const char16_t c = s_[i_++];
        const bool multiline = p_.options & RegexMultiline;
        switch (c) {
            case '.': {
                if (p_.options & RegexSingleline) return p_.Make(Kind::Any);
                CharSet set;
                set.ranges.push_back({u'\n', u'\n'});
                set.negate = true;
                return MakeSet(std::move(set));
            }
            case '^':
                return p_.Make(multiline ? Kind::Bol : Kind::StrStart);
            case '$':
                return p_.Make(multiline ? Kind::Eol : Kind::StrEndZ);
            case '[':
                return MakeSet(ParseClass());
            case '(':
                return ParseGroup();
            case '*':
            case '+':
            case '?':
                Fail("Quantifier following nothing.");
            case '\\':
                return ParseEscape();
            default: {
                Node* n = p_.Make(Kind::Char);
                n->ch = c;
                return n;
            }
        }
    }

    Node* ParseGroup() {
        Node* g = nullptr;
        if (i_ < s_.size() && s_[i_] == '?') {
            ++i_;
            if (i_ >= s_.size()) Fail("Unrecognized grouping construct.");
            char16_t k = s_[i_++];
            if (k == ':') {
                g = p_.Make(Kind::Group);
            } else if (k == '=') {
                g = p_.Make(Kind::LookAhead);
            } else if (k == '!') {
                g = p_.Make(Kind::NegLookAhead);
            } else if (k == '<' || k == '\'') {
                char16_t close = k == '<' ? '>' : '\'';
                size_t end = s_.find(close, i_);
                if (end == std::u16string::npos || end == i_) Fail("Invalid group name.");
                std::u16string name = s_.substr(i_, end - i_);
                for (char16_t ch : name)
                    if (!CharInfo::IsWordChar(ch)) Fail("Invalid group name.");
                i_ = end + 1;
                g = p_.Make(Kind::Group);
                named_.emplace_back(name, g);
            } else {
                Fail("Unrecognized grouping construct.");
            }
        } else {
            g = p_.Make(Kind::Group);
            if (!(p_.options & RegexExplicitCapture)) g->group = p_.groupCount++;
        }
        // Each open group is a native frame of this parser (and of every later walk of the tree).
        if (++depth_ > kMaxGroupDepth) Fail("The pattern nests groups more deeply than the parser allows.");
        ParseAlternatives(g);
        --depth_;
        if (i_ >= s_.size() || s_[i_] != ')') Fail("Not enough )'s.");
        ++i_;
        return g;
    }

    Node* MakeSet(CharSet set) {
        p_.sets.push_back(std::move(set));
        Node* n = p_.Make(Kind::Set);
        n->set = static_cast<int>(p_.sets.size() - 1);
        return n;
    }

    int Hex(size_t count) {
        if (i_ + count > s_.size()) Fail("Insufficient hexadecimal digits.");
        int v = 0;
        for (size_t k = 0; k < count; ++k) {
            char16_t h = s_[i_++];
            int d = (h >= '0' && h <= '9')                     ? h - '0'
                    : ((h | 0x20) >= 'a' && (h | 0x20) <= 'f') ? (h | 0x20) - 'a' + 10
                                                               : -1;
            if (d < 0) Fail("Insufficient hexadecimal digits.");
            v = v * 16 + d;
        }
        return v;
    }

    // An escape that stands for one character, or -1 for a class escape filled into `classes`.
    int EscapedChar(char16_t e, uint8_t* classes) {
        switch (e) {
            case 'd':
                *classes = kDigit;
                return -1;
            case 'D':
                *classes = kNotDigit;
                return -1;
            case 'w':
                *classes = kWord;
                return -1;
            case 'W':
                *classes = kNotWord;
                return -1;
            case 's':
                *classes = kSpace;
                return -1;
            case 'S':
                *classes = kNotSpace;
                return -1;
            case 't':
                return '\t';
            case 'n':
                return '\n';
            case 'r':
                return '\r';
            case 'f':
                return '\f';
            case 'v':
                return '\v';
            case 'a':
                return 7;
            case 'e':
                return 27;
            case 'x':
                return Hex(2);
            case 'u':
                return Hex(4);
            default:
                if (CharInfo::IsLetterOrDigit(e) && e != '0')
                    Fail("Unrecognized escape sequence \\" + Utf::ToUtf8(std::u16string(1, e)) + ".");
                return e == '0' ? 0 : e;
        }
    }

    Node* ParseEscape() {
        if (i_ >= s_.size()) Fail("Illegal \\ at end of pattern.");
        const char16_t e = s_[i_++];
        switch (e) {
            case 'b':
                return p_.Make(Kind::WordB);
            case 'B':
                return p_.Make(Kind::NotWordB);
            case 'A':
                return p_.Make(Kind::StrStart);
            case 'z':
                return p_.Make(Kind::StrEnd);
            case 'Z':
                return p_.Make(Kind::StrEndZ);
            default:
                break;
        }
        if (e >= '1' && e <= '9') {
            int n = e - '0';
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9' && n * 10 + (s_[i_] - '0') < 100)
                n = n * 10 + (s_[i_++] - '0');
            Node* b = p_.Make(Kind::BackRef);
            b->group = n;
            backRefs_.push_back(b);
            return b;
        }
        uint8_t classes = 0;
        int ch = EscapedChar(e, &classes);
        if (ch < 0) {
            CharSet set;
            set.classes = classes;
            return MakeSet(std::move(set));
        }
        Node* n = p_.Make(Kind::Char);
        n->ch = static_cast<char16_t>(ch);
        return n;
    }

    CharSet ParseClass() {
        CharSet set;
        if (i_ < s_.size() && s_[i_] == '^') {
            set.negate = true;
            ++i_;
        }
        bool first = true;
        while (true) {
            if (i_ >= s_.size()) Fail("Unterminated [] set.");
            char16_t c = s_[i_];
            if (c == ']' && !first) {
                ++i_;
                break;
            }
            first = false;
            int lo = ClassChar(set);
            if (lo < 0) continue;
            if (i_ + 1 < s_.size() && s_[i_] == '-' && s_[i_ + 1] != ']') {
                ++i_;
                int hi = ClassChar(set);
                if (hi < 0) Fail("A subtraction must be the last element in a character class.");
                if (hi < lo) Fail("[x-y] range in reverse order.");
                set.ranges.push_back({static_cast<char16_t>(lo), static_cast<char16_t>(hi)});
            } else {
                set.ranges.push_back({static_cast<char16_t>(lo), static_cast<char16_t>(lo)});
            }
        }
        return set;
    }

    // One member of a class: a character, or -1 after adding a class escape to `set`.
    int ClassChar(CharSet& set) {
        char16_t c = s_[i_++];
        if (c != '\\') return c;
        if (i_ >= s_.size()) Fail("Illegal \\ at end of pattern.");
        char16_t e = s_[i_++];
        if (e == 'b') return 8;
        uint8_t classes = 0;
        int ch = EscapedChar(e, &classes);
        if (ch < 0) {
            set.classes |= classes;
            return -1;
        }
        return ch;
    }

  public:
    void CheckBackRefs() {
        for (Node* b : backRefs_)
            if (b->group >= p_.groupCount)
                Fail("Reference to undefined group number " + std::to_string(b->group) + ".");
    }

  private:
    static constexpr int kMaxGroupDepth = 1000;

    Regex::Program& p_;
    const std::u16string& s_;
    size_t i_ = 0;
    int depth_ = 0;
    std::vector<std::pair<std::u16string, Node*>> named_;
    std::vector<Node*> backRefs_;
};

// ---- Matcher ----

struct Cont {
    enum Type : uint8_t { SeqRest, GroupEnd, RepeatIter, Accept } type;
    const Seq* seq = nullptr;
    size_t k = 0;
    const Node* node = nullptr;
    int count = 0;
    size_t start = 0;
    const Cont* next = nullptr;
};

class Matcher {
  public:
    Matcher(const Regex::Program& p, std::u16string_view in)
        : p_(p), in_(in), ignoreCase_(p.options & RegexIgnoreCase), caps_(p.groupCount, {-1, -1}) {}

    bool MatchAt(size_t pos) {
        stackBase_ = static_cast<const char*>(__builtin_frame_address(0));
        // The budget covers the whole search (every start position), like a match time-out.
        if (stepsLeft_ == 0) stepsLeft_ = kStepBudgetBase + kStepBudgetPerChar * uint64_t(in_.size());
        for (auto& c : caps_) c = {-1, -1};
        Cont accept{Cont::Accept};
        return RunSeq(p_.root, 0, pos, &accept);
    }

    const std::vector<std::pair<int, int>>& Captures() const { return caps_; }

  private:
    bool CharEq(char16_t a, char16_t b) const {
        if (a == b) return true;
        return ignoreCase_ && CharInfo::ToLowerInvariant(a) == CharInfo::ToLowerInvariant(b);
    }

    bool SingleMatches(const Node* n, size_t pos) const {
        if (pos >= in_.size()) return false;
        switch (n->kind) {
            case Kind::Char:
                return CharEq(in_[pos], n->ch);
            case Kind::Any:
                return true;
            case Kind::Set:
                return p_.sets[n->set].Contains(in_[pos], ignoreCase_);
            default:
                return false;
        }
    }

    bool IsWordAt(size_t pos) const { return pos < in_.size() && CharInfo::IsWordChar(in_[pos]); }

    bool Continue(const Cont* c, size_t pos) {
        switch (c->type) {
            case Cont::Accept:
                end_ = pos;
                caps_[0] = {static_cast<int>(caps_[0].first), static_cast<int>(pos)};
                return true;
            case Cont::SeqRest:
                return RunSeq(*c->seq, c->k, pos, c->next);
            case Cont::GroupEnd: {
                const int g = c->node->group;
                if (g < 0) return Continue(c->next, pos);
                auto saved = caps_[g];
                caps_[g] = {static_cast<int>(c->start), static_cast<int>(pos)};
                if (Continue(c->next, pos)) return true;
                caps_[g] = saved;
                return false;
            }
            case Cont::RepeatIter:
                // An iteration that consumed nothing cannot make progress.
                if (pos == c->start && c->count > c->node->min) return false;
                return Repeat(c->node, c->count, pos, c->next);
        }
        return false;
    }

    bool RunSeq(const Seq& seq, size_t k, size_t pos, const Cont* next) {
        if (k == seq.size()) return Continue(next, pos);
        Cont rest{Cont::SeqRest};
        rest.seq = &seq;
        rest.k = k + 1;
        rest.next = next;
        return RunNode(seq[k], pos, &rest);
    }

    bool RunNode(const Node* n, size_t pos, const Cont* next) {
        // Backtracking can take exponential time on a short input: stop as a match time-out would.
        if (--stepsLeft_ == 0)
            throw RegexMatchTimeoutError(
                "The regular expression match took more steps than the matcher allows for this input "
                "(a match time-out).");
        // Each nested step is a native frame: fail loudly before the stack runs out.
        if (stackBase_ - static_cast<const char*>(__builtin_frame_address(0)) > kStackBudget)
            throw InvalidOperationError(
                "The regular expression needs more nested steps than the matcher allows for this input.");
        switch (n->kind) {
            case Kind::Char:
            case Kind::Any:
            case Kind::Set:
                return SingleMatches(n, pos) && Continue(next, pos + 1);
            case Kind::Bol:
                return (pos == 0 || in_[pos - 1] == '\n') && Continue(next, pos);
            case Kind::Eol:
                return (pos == in_.size() || in_[pos] == '\n') && Continue(next, pos);
            case Kind::StrStart:
                return pos == 0 && Continue(next, pos);
            case Kind::StrEnd:
                return pos == in_.size() && Continue(next, pos);
            case Kind::StrEndZ:
                return (pos == in_.size() || (pos + 1 == in_.size() && in_[pos] == '\n')) && Continue(next, pos);
            case Kind::WordB:
            case Kind::NotWordB: {
                bool boundary = (pos > 0 && IsWordAt(pos - 1)) != IsWordAt(pos);
                return boundary == (n->kind == Kind::WordB) && Continue(next, pos);
            }
            case Kind::Group: {
                if (n->group == 0) caps_[0].first = static_cast<int>(pos);
                Cont end{Cont::GroupEnd};
                end.node = n;
                end.start = pos;
                end.next = next;
                for (const Seq& alt : n->alts)
                    if (RunSeq(alt, 0, pos, &end)) return true;
                return false;
            }
            case Kind::LookAhead:
            case Kind::NegLookAhead: {
                auto saved = caps_;
                size_t savedEnd = end_;
                Cont stop{Cont::Accept};
                bool found = false;
                // The look-ahead's own end must not overwrite the match's end.
                auto whole = caps_[0];
                for (const Seq& alt : n->alts)
                    if (RunSeq(alt, 0, pos, &stop)) {
                        found = true;
                        break;
                    }
                caps_[0] = whole;
                end_ = savedEnd;
                if (n->kind == Kind::NegLookAhead) {
                    caps_ = saved;
                    return !found && Continue(next, pos);
                }
                if (!found) return false;
                if (Continue(next, pos)) return true;
                caps_ = saved;
                return false;
            }
            case Kind::BackRef: {
                auto [b, e] = caps_[n->group];
                if (b < 0) return false;  // an unset group never matches
                size_t len = static_cast<size_t>(e - b);
                if (pos + len > in_.size()) return false;
                for (size_t k = 0; k < len; ++k)
                    if (!CharEq(in_[pos + k], in_[b + k])) return false;
                return Continue(next, pos + len);
            }
            case Kind::Repeat: {
                if (IsSingleChar(n->child)) return SimpleRepeat(n, pos, next);
                return Repeat(n, 0, pos, next);
            }
        }
        return false;
    }

    // Single-character repeats run without a frame per character.
    bool SimpleRepeat(const Node* n, size_t pos, const Cont* next) {
        const size_t max = n->max < 0 ? in_.size() - pos : std::min<size_t>(n->max, in_.size() - pos);
        const size_t min = static_cast<size_t>(n->min);
        if (n->greedy) {
            size_t count = 0;
            while (count < max && SingleMatches(n->child, pos + count)) ++count;
            if (count < min) return false;
            for (size_t k = count + 1; k-- > min;)
                if (Continue(next, pos + k)) return true;
            return false;
        }
        size_t count = 0;
        while (count < min) {
            if (!SingleMatches(n->child, pos + count)) return false;
            ++count;
        }
        while (true) {
            if (Continue(next, pos + count)) return true;
            if (count >= max || !SingleMatches(n->child, pos + count)) return false;
            ++count;
        }
    }

    bool Repeat(const Node* n, int count, size_t pos, const Cont* next) {
        Cont iter{Cont::RepeatIter};
        iter.node = n;
        iter.count = count + 1;
        iter.start = pos;
        iter.next = next;
        const bool more = n->max < 0 || count < n->max;
        if (count < n->min) return RunNode(n->child, pos, &iter);
        if (n->greedy) return (more && RunNode(n->child, pos, &iter)) || Continue(next, pos);
        return Continue(next, pos) || (more && RunNode(n->child, pos, &iter));
    }

    const Regex::Program& p_;
    std::u16string_view in_;
    bool ignoreCase_;
    std::vector<std::pair<int, int>> caps_;
    size_t end_ = 0;
    const char* stackBase_ = nullptr;
    static constexpr uint64_t kStepBudgetBase = 20'000'000;
    static constexpr uint64_t kStepBudgetPerChar = 200;
    uint64_t stepsLeft_ = 0;
#if defined(MORVA_ADDRESS_SANITIZER)
    static constexpr ptrdiff_t kStackBudget = 6 << 20;  // instrumented frames are several times larger
#else
    static constexpr ptrdiff_t kStackBudget = 2 << 20;
#endif
};

RegexMatch MakeMatch(const Regex::Program& p, std::u16string_view in, const std::vector<std::pair<int, int>>& caps) {
    RegexMatch m;
    m.success = true;
    m.groups.resize(p.groupCount);
    for (int g = 0; g < p.groupCount; ++g) {
        auto [b, e] = caps[g];
        RegexGroup& grp = m.groups[g];
        if (b >= 0 && e >= b) {
            grp.success = true;
            grp.index = b;
            grp.length = e - b;
            grp.value = std::u16string(in.substr(b, e - b));
        }
    }
    m.index = m.groups[0].index;
    m.length = m.groups[0].length;
    m.value = m.groups[0].value;
    return m;
}

// The first character every match must start with, when the pattern fixes one.
int LeadingChar(const Regex::Program& p) {
    if (p.options & RegexIgnoreCase) return -1;
    const Node* n = p.root[0];
    while (n->kind == Kind::Group && n->alts.size() == 1 && !n->alts[0].empty()) n = n->alts[0][0];
    if (n->kind == Kind::Repeat && n->min > 0) n = n->child;
    return n->kind == Kind::Char ? n->ch : -1;
}

}  // namespace regex_tree

Regex::Regex(std::u16string_view pattern, uint32_t options) : program_(std::make_unique<Program>()) {
    program_->pattern = std::u16string(pattern);
    program_->options = options;
    regex_tree::Parser parser(*program_);
    parser.Parse();
    parser.CheckBackRefs();
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

const std::u16string& Regex::Pattern() const { return program_->pattern; }

RegexMatch Regex::Match(std::u16string_view input, size_t startAt) const {
    regex_tree::Matcher m(*program_, input);
    const int lead = regex_tree::LeadingChar(*program_);
    for (size_t pos = startAt; pos <= input.size(); ++pos) {
        if (lead >= 0) {
            size_t f = input.find(static_cast<char16_t>(lead), pos);
            if (f == std::u16string_view::npos) break;
            pos = f;
        }
        if (m.MatchAt(pos)) return regex_tree::MakeMatch(*program_, input, m.Captures());
    }
    RegexMatch none;
    none.groups.resize(program_->groupCount);
    return none;
}

bool Regex::IsMatch(std::u16string_view input) const { return Match(input).success; }

std::vector<RegexMatch> Regex::Matches(std::u16string_view input) const {
    std::vector<RegexMatch> out;
    size_t pos = 0;
    while (pos <= input.size()) {
        RegexMatch m = Match(input, pos);
        if (!m.success) break;
        pos = static_cast<size_t>(m.index + m.length) + (m.length == 0 ? 1 : 0);
        out.push_back(std::move(m));
    }
    return out;
}

int Regex::GroupNumberFromName(std::u16string_view name) const {
    for (const auto& [n, g] : program_->names)
        if (n == name) return g;
    // Numbers are names too.
    if (!name.empty() && name.size() < 6) {
        int v = 0;
        for (char16_t c : name) {
            if (c < '0' || c > '9') return -1;
            v = v * 10 + (c - '0');
        }
        return v < program_->groupCount ? v : -1;
    }
    return -1;
}

std::u16string Regex::Replace(std::u16string_view input,
                              const std::function<std::u16string(const RegexMatch&)>& evaluator) const {
    std::u16string out;
    size_t last = 0;
    for (const RegexMatch& m : Matches(input)) {
        out.append(input.substr(last, m.index - last));
        out += evaluator(m);
        last = static_cast<size_t>(m.index + m.length);
    }
    out.append(input.substr(last));
    return out;
}

std::u16string Regex::Replace(std::u16string_view input, std::u16string_view rep, int count) const {
    std::u16string out;
    size_t last = 0;
    int done = 0;
    for (const RegexMatch& m : Matches(input)) {
        if (count >= 0 && done++ >= count) break;
        out.append(input.substr(last, m.index - last));
        for (size_t i = 0; i < rep.size(); ++i) {
            char16_t c = rep[i];
            if (c != '$' || i + 1 >= rep.size()) {
                out.push_back(c);
                continue;
            }
            char16_t n = rep[i + 1];
            if (n == '$') {
                out.push_back('$');
                ++i;
            } else if (n == '&') {
                out += m.value;
                ++i;
            } else if (n == '{') {
                size_t close = rep.find('}', i + 2);
                int g = close == std::u16string_view::npos ? -1 : GroupNumberFromName(rep.substr(i + 2, close - i - 2));
                if (g < 0) {
                    out.push_back(c);
                    continue;
                }
                out += m.groups[g].value;
                i = close;
            } else if (n >= '0' && n <= '9') {
                // The longest group number that exists.
                int g = n - '0';
                size_t k = i + 2;
                if (k < rep.size() && rep[k] >= '0' && rep[k] <= '9' &&
                    g * 10 + (rep[k] - '0') < program_->groupCount) {
                    g = g * 10 + (rep[k] - '0');
                    ++k;
                }
                if (g >= program_->groupCount) {
                    out.push_back(c);
                    continue;
                }
                out += m.groups[g].value;
                i = k - 1;
            } else {
                out.push_back(c);
            }
        }
        last = static_cast<size_t>(m.index + m.length);
    }
    out.append(input.substr(last));
    return out;
}

std::vector<std::u16string> Regex::Split(std::u16string_view input) const {
    std::vector<std::u16string> out;
    size_t last = 0;
    for (const RegexMatch& m : Matches(input)) {
        out.emplace_back(input.substr(last, m.index - last));
        // Captured groups are included in the result, as the managed Split does.
        for (size_t g = 1; g < m.groups.size(); ++g)
            if (m.groups[g].success) out.push_back(m.groups[g].value);
        last = static_cast<size_t>(m.index + m.length);
    }
    out.emplace_back(input.substr(last));
    return out;
}

std::u16string Regex::Escape(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        switch (c) {
            case '\\':
            case '*':
            case '+':
            case '?':
            case '|':
            case '{':
            case '[':
            case '(':
            case ')':
            case '^':
            case '$':
            case '.':
            case '#':
            case ' ':
                out.push_back('\\');
                out.push_back(c);
                break;
            case '\t':
                out += u"\\t";
                break;
            case '\n':
                out += u"\\n";
                break;
            case '\r':
                out += u"\\r";
                break;
            case '\f':
                out += u"\\f";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace managed::corlib
