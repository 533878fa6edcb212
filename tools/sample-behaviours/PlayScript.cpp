/*
 * Reads a play's text line by line and turns each line into one step, stopping at the first line
 * it can't accept. A line is split into words with a parallel record of which were quoted; then
 * the tail is taken off, first "within S", then "until ...", and what remains is matched by its
 * first word. Keywords count only when bare, so a quoted text may hold the same word. Two rules
 * reach across lines: a thumb put down must be lifted, and an application sent away must come
 * back. Both are checked again after the last line, since a play could simply stop too early.
 */
#include "tools/sample-behaviours/PlayScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "tools/sample-behaviours/TouchScript.h"

namespace Sample {
namespace {

// A day in seconds, the top of the range for "within", "for" and "wait S s".
constexpr double kMaxPlaySeconds = 86400;
constexpr int kMaxPlayFrames = 10000000;

// The line's words: bare words split at blanks, quoted texts whole (without their quotes, escapes resolved).
// `quoted` says which words were quoted.
bool Words(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted, std::string& why) {
    // Both lists grow together, so quoted[k] speaks of words[k]. The line tap "A \"b\"" gives the
    // words tap and A "b", flagged false and true. On false the lists may be partly filled and the
    // caller drops them.
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // Here i already stands past the backslash, so a line ending in one is caught
                    // by the size test before line[i] is read.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        why = "a backslash in a text goes before \" or \\";
                        return false;
                    }
                    word += line[i++];
                    continue;
                }
                word += d;
            }
            if (!closed) {
                why = "a text without its closing quote";
                return false;
            }
            // Without this test "a"b would quietly become the two words a and b. The reverse isn't
            // refused: a quote in the middle of a bare word is an ordinary character.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                why = "a text runs into the next word";
                return false;
            }
            quoted.push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
            quoted.push_back(false);
        }
        // Measured after the quotes are off and the escapes resolved; a word of exactly the limit
        // still passes.
        if (word.size() > kMaxPlayText) {
            why = "a text longer than " + std::to_string(kMaxPlayText) + " bytes";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

bool Number(const std::string& word, double low, double high, double& out) {
    // An empty word must be refused here: strtod would read nothing and leave end at the start,
    // which is also the end, so it would pass as 0 for a coordinate.
    if (word.empty() || word.size() > 24) return false;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The whole word has to be the number: for "5s" strtod stops at the s and the word is refused.
    // It also reads "inf" and "nan", which isfinite turns away. `out` changes only on success.
    if (end != word.c_str() + word.size() || !std::isfinite(value) || value < low || value > high) return false;
    out = value;
    return true;
}

// A capture's name becomes a file in the capture folder: letters, digits, "-", "_" and "." only, not first.
bool FileName(const std::string& name) {
    // With no slash allowed and no dot in front, neither ".." nor a path into another folder can
    // pass; dots further in, as in "a.b", can.
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// `out` is emptied first and filled as lines pass, so after a false it holds the steps before the
// bad line and is not to be played. `error` is written only on failure. A text without steps
// succeeds with an empty list.
bool ParsePlayScript(const std::string& text, PlayScript& out, std::string& error) {
    out = PlayScript();
    std::istringstream lines(text);
    std::string line;
    // 0 can stand for "no thumb" because lines are numbered from 1.
    int pressed = 0;  // the line whose thumb is down
    // Blank and comment lines are counted too, so the number in a message is the line's place in
    // the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        auto fail = [&](const std::string& why) {
            error = "play line " + std::to_string(number) + ": " + why;
            return false;
        };
        std::vector<std::string> words;
        std::vector<bool> quoted;
        std::string why;
        if (!Words(line, words, quoted, why)) return fail(why);
        // A bare word is never empty, so its first character can be read; a quoted one may be
        // empty, hence the quoted test comes first.
        if (words.empty() || (!quoted[0] && words[0][0] == '#')) continue;
        if (out.steps.size() >= kMaxPlaySteps) return fail("more than " + std::to_string(kMaxPlaySteps) + " steps");
        PlayStep step;
        step.line = number;
        step.source = line;
        while (!step.source.empty() && (step.source.back() == '\r' || step.source.back() == ' '))
            step.source.pop_back();
        // The bound on waiting, off the end of any step.
        size_t count = words.size();
        // Only `count` shrinks, the words stay in the list; everything below must measure against
        // `count`, not words.size(). As this tail goes first, "within" has to come after "until
        // ..." on the line.
        if (count >= 2 && !quoted[count - 2] && words[count - 2] == "within") {
            if (!Number(words[count - 1], 0.001, kMaxPlaySeconds, step.within))
                return fail("\"within S\" takes seconds above 0");
            count -= 2;
        }
        // Also answers false for an index past the shortened line, so callers may ask about a word
        // that isn't there.
        auto bare = [&](size_t i, const char* word) { return i < count && !quoted[i] && words[i] == word; };
        // A target from word i on; returns the words it took, 0 when there is none.
        auto target = [&](size_t i) -> size_t {
            if (i >= count) return 0;
            if (quoted[i]) {
                if (words[i].empty()) return 0;
                step.target = PlayTargetKind::Path;
                step.text = words[i];
                return 1;
            }
            if ((bare(i, "label") || bare(i, "link")) && i + 1 < count && quoted[i + 1] && !words[i + 1].empty()) {
                step.target = bare(i, "label") ? PlayTargetKind::Label : PlayTargetKind::Link;
                step.text = words[i + 1];
                return 2;
            }
            double x = 0, y = 0;
            // The numbers go into locals first, so a point with a bad second number leaves the
            // step's x and y alone.
            if (bare(i, "at") && i + 2 < count && Number(words[i + 1], -1e6, 1e6, x) &&
                Number(words[i + 2], -1e6, 1e6, y)) {
                step.target = PlayTargetKind::Point;
                step.x = float(x);
                step.y = float(y);
                return 3;
            }
            return 0;
        };
        // A repeated tap's condition, off the end.
        for (size_t u = 1; u < count; ++u) {
            if (quoted[u] || words[u] != "until") continue;
            step.repeat = true;
            if (u + 3 == count && !quoted[u + 1] && words[u + 1] == "screen" && !words[u + 2].empty()) {
                step.untilKind = PlayStepKind::Screen;
                step.untilText = words[u + 2];
            } else if (u + 3 == count && !quoted[u + 1] && words[u + 1] == "no" && !quoted[u + 2] &&
                       words[u + 2] == "theater") {
                step.untilKind = PlayStepKind::NoTheater;
            } else if (u + 3 == count && !quoted[u + 1] && words[u + 1] == "no" && quoted[u + 2] &&
                       !words[u + 2].empty()) {
                step.untilTarget = PlayTargetKind::Path;
                step.untilText = words[u + 2];
                step.untilGone = true;
            } else if (u + 2 == count && quoted[u + 1] && !words[u + 1].empty()) {
                step.untilTarget = PlayTargetKind::Path;
                step.untilText = words[u + 1];
            } else if (u + 3 == count && !quoted[u + 1] && words[u + 1] == "label" && quoted[u + 2] &&
                       !words[u + 2].empty()) {
                step.untilTarget = PlayTargetKind::Label;
                step.untilText = words[u + 2];
            } else {
                return fail("\"until\" takes \"PATH\", no \"PATH\", label \"TEXT\", screen NAME or no theater");
            }
            count = u;
            break;
        }
        // A quoted first word gives an empty verb, which matches no branch and ends in the "no
        // step" message.
        const std::string& verb = quoted[0] ? std::string() : words[0];
        if (step.repeat && verb != "tap" && verb != "hold")
            return fail("only \"tap at X Y\" and \"hold at X Y\" repeat \"until\"");
        if (verb == "hold") {
            step.kind = PlayStepKind::Hold;
            const size_t used = target(1);
            if (used == 0 || step.target == PlayTargetKind::Link || 1 + used + 2 != count || !bare(1 + used, "for") ||
                !Number(words[count - 1], 0.001, kMaxPlaySeconds, step.seconds))
                return fail(
                    "\"hold\" takes a target (\"PATH\", label \"TEXT\" or at X Y), \"for\" and seconds above 0");
            // Can be tested only now, as the kind of target is known once target(1) has run.
            if (step.repeat && step.target != PlayTargetKind::Point)
                return fail("only \"tap at X Y\" and \"hold at X Y\" repeat \"until\"");
        } else if (verb == "tap" || verb == "wait") {
            step.kind = verb == "tap" ? PlayStepKind::Tap : PlayStepKind::Wait;
            // Tried before the target forms, which can have three words as well: in wait label "s"
            // the last word is quoted, so it isn't taken for the unit.
            if (verb == "wait" && count == 3 && !quoted[1] && (bare(2, "frames") || bare(2, "s"))) {
                if (bare(2, "frames")) {
                    step.kind = PlayStepKind::WaitFrames;
                    if (!ScriptWholeNumber(words[1], 1, kMaxPlayFrames, step.frames))
                        return fail("\"wait N frames\" takes a whole number from 1");
                } else {
                    step.kind = PlayStepKind::WaitSeconds;
                    if (!Number(words[1], 0.001, kMaxPlaySeconds, step.seconds))
                        return fail("\"wait S s\" takes seconds above 0");
                }
            } else if (verb == "wait" && count == 3 && bare(1, "no") && quoted[2] && !words[2].empty()) {
                step.target = PlayTargetKind::Path;
                step.text = words[2];
                step.untilGone = true;
            } else {
                const size_t used = target(1);
                // Words left over after the target fail the line instead of being ignored.
                if (used == 0 || 1 + used != count)
                    return fail("\"" + verb + "\" takes one target: \"PATH\", label \"TEXT\" or at X Y");
                if (step.repeat && step.target != PlayTargetKind::Point)
                    return fail("only \"tap at X Y\" and \"hold at X Y\" repeat \"until\"");
                if (verb == "wait" && (step.target == PlayTargetKind::Point || step.target == PlayTargetKind::Link))
                    return fail("\"wait\" takes an object or a label, not a point or a link");
            }
        } else if (verb == "press") {
            // A thumb that stays down (a battle's pad) while the next steps tap with another finger.
            step.kind = PlayStepKind::Press;
            const size_t used = target(1);
            double x = 0, y = 0;
            if (used != 3 || step.target != PlayTargetKind::Point ||
                (count != 4 &&
                 (count != 7 || !bare(4, "to") || !Number(words[5], -1e6, 1e6, x) || !Number(words[6], -1e6, 1e6, y))))
                return fail("\"press\" takes at X Y, and maybe to X Y");
            // Without "to" the lean point is the press point itself, not the fields' default of 0,
            // 0.
            step.toX = count == 7 ? float(x) : step.x;
            step.toY = count == 7 ? float(y) : step.y;
            if (pressed != 0) return fail("a thumb is already down since line " + std::to_string(pressed));
            pressed = number;
        } else if (verb == "lift") {
            step.kind = PlayStepKind::Lift;
            if (count != 1) return fail("\"lift\" takes nothing more");
            if (pressed == 0) return fail("\"lift\" without a thumb down (\"press\")");
            pressed = 0;
        } else if (verb == "screen" || verb == "scene") {
            step.kind = verb == "screen" ? PlayStepKind::Screen : PlayStepKind::Scene;
            if (count != 2 || words[1].empty()) return fail("\"" + verb + "\" takes a screen's name");
            step.text = words[1];
        } else if (verb == "type") {
            step.kind = PlayStepKind::Type;
            // Unlike a path or a name, the text may be empty: type "" leaves the keyboard's text
            // blank.
            if (count != 2 || !quoted[1]) return fail("\"type\" takes one quoted text");
            step.text = words[1];
        } else if (verb == "done") {
            step.kind = PlayStepKind::Done;
            if (count != 1) return fail("\"done\" takes nothing more");
        } else if (verb == "app") {
            step.kind = PlayStepKind::App;
            if (count != 2) return fail("\"app\" takes resign, active, background or foreground");
            if (bare(1, "resign"))
                step.app = PlayAppEvent::Resign;
            else if (bare(1, "active"))
                step.app = PlayAppEvent::Active;
            else if (bare(1, "background"))
                step.app = PlayAppEvent::Background;
            else if (bare(1, "foreground"))
                step.app = PlayAppEvent::Foreground;
            else
                return fail("\"app\" takes resign, active, background or foreground");
        } else if (verb == "expect" && bare(1, "browser")) {
            // Has to come before the general "expect" branch, which accepts nothing but popup.
            step.kind = PlayStepKind::ExpectBrowser;
            if (count != 2) return fail("\"expect browser\" takes nothing more");
        } else if (verb == "expect") {
            step.kind = PlayStepKind::ExpectPopup;
            if (!bare(1, "popup") || count > 3 || (count == 3 && !quoted[2]))
                return fail("\"expect\" takes popup (with at most one quoted text) or browser");
            // An empty quoted text ends up the same as none: step.text is empty either way.
            if (count == 3) step.text = words[2];
        } else if (verb == "capture") {
            step.kind = PlayStepKind::Capture;
            // The count is settled before quoted[1] and words[1] are read, so a lone "capture"
            // doesn't reach past the list. The name must be bare, the path quoted.
            if ((count != 2 && (count != 4 || !bare(2, "when") || !quoted[3] || words[3].empty())) || quoted[1] ||
                !FileName(words[1]))
                return fail(
                    "\"capture\" takes a name of letters, digits, \"-\", \"_\" and \".\" (not first), and maybe "
                    "when \"PATH\"");
            step.text = words[1];
            if (count == 4) {
                // Borrows the until fields for the awaited object while `repeat` stays false;
                // `standing` is what tells this use from a repeated tap's.
                step.standing = true;
                step.untilTarget = PlayTargetKind::Path;
                step.untilText = words[3];
            }
        } else {
            return fail("no step \"" + words[0] + "\"");
        }
        // An application away from the front draws no frames, so nothing but its return can follow.
        const bool away =
            !out.steps.empty() && out.steps.back().kind == PlayStepKind::App &&
            (out.steps.back().app == PlayAppEvent::Resign || out.steps.back().app == PlayAppEvent::Background);
        // Looking at the previous step alone is enough, since after an away event only another app
        // step gets in. So resign, background, foreground, active is accepted, while resign
        // followed by a tap is not.
        if (away && step.kind != PlayStepKind::App)
            return fail(
                "after \"app resign\" or \"app background\" the application comes back first (\"app active\" or "
                "\"app foreground\")");
        out.steps.push_back(std::move(step));
    }
    // Names the line of the press, not the last line, as that is the step without its lift.
    if (pressed != 0) {
        error = "play line " + std::to_string(pressed) + ": the play ends with this thumb down; it lifts first";
        return false;
    }
    if (!out.steps.empty() && out.steps.back().kind == PlayStepKind::App &&
        (out.steps.back().app == PlayAppEvent::Resign || out.steps.back().app == PlayAppEvent::Background)) {
        error = "play: the play ends with the application away; it comes back first";
        return false;
    }
    return true;
}

}  // namespace Sample
