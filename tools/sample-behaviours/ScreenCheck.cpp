#include "tools/sample-behaviours/ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace Sample {
namespace {

// Pixels a rectangle may pass an edge by before it counts: rounding and a label's outline.
constexpr float kEdge = 1.5f;
constexpr float kWidgetEdge = 3.0f;
// Pixels two things must share each way to overlap: touching neighbours do not.
constexpr float kOverlap = 2.0f;
// The opacity from which a sprite or texture hides what it covers: a greying veil over a row still shows its text.
constexpr float kCovering = 0.9f;

using Kind = ScreenItem::Kind;

bool Empty(const ScreenRect& r) { return !(r.Width() >= 1 && r.Height() >= 1); }

bool Contains(const ScreenRect& outer, const ScreenRect& inner, float slack) {
    return inner.x0 >= outer.x0 - slack && inner.x1 <= outer.x1 + slack && inner.y0 >= outer.y0 - slack &&
           inner.y1 <= outer.y1 + slack;
}

ScreenRect Intersection(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Overlaps(const ScreenRect& a, const ScreenRect& b, float by) {
    const ScreenRect both = Intersection(a, b);
    return both.Width() > by && both.Height() > by;
}

// `path` is `root` or lies below it.
bool Under(const std::string& path, const std::string& root) {
    return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

bool Related(const ScreenItem& a, const ScreenItem& b) { return Under(a.path, b.path) || Under(b.path, a.path); }

// Both of the screen, or both of one popup (a popup known only as one, without its root, is one popup).
bool SameLayer(const ScreenItem& a, const ScreenItem& b) { return a.popup == b.popup && a.popupRoot == b.popupRoot; }

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool Covers(const ScreenItem& z) { return (z.kind == Kind::Sprite || z.kind == Kind::Texture) && z.alpha >= kCovering; }

// Something opaque drawn after `after` and before `before` covers the rectangle whole. A caption picture drawn over
// text does not hide it (`byCaptions` false): its lettering over a label is a second text over the first, the fault
// itself.
bool CoveredBetween(const std::vector<const ScreenItem*>& shown, const ScreenRect& rect, int64_t after, int64_t before,
                    bool byCaptions = true) {
    for (const ScreenItem* z : shown)
        if (z->order > after && z->order < before && Covers(*z) && (byCaptions || !z->caption) &&
            Contains(z->drawn, rect, 0.5f))
            return true;
    return false;
}

// A dimming veil: translucent, laid across the whole screen.
bool Veil(const ScreenItem& z, const ScreenRect& screen) {
    return (z.kind == Kind::Sprite || z.kind == Kind::Texture) && !Covers(z) && z.alpha >= 0.2f &&
           Contains(z.drawn, screen, kEdge);
}

// A veil drawn after `after` and before `before`: what was drawn first lies behind a window opened over it.
bool VeiledBetween(const std::vector<const ScreenItem*>& drawn, const ScreenRect& screen, int64_t after,
                   int64_t before) {
    for (const ScreenItem* z : drawn)
        if (z->order > after && z->order < before && Veil(*z, screen)) return true;
    return false;
}

// What its panel lets show of it.
ScreenRect Visible(const ScreenItem& item) { return item.clipped ? Intersection(item.drawn, item.clip) : item.drawn; }

std::string Pixels(float value) { return std::to_string(int(std::lround(value))); }

std::string Trimmed(const std::string& text) {
    const size_t from = text.find_first_not_of(" \t\n");
    if (from == std::string::npos) return std::string();
    return text.substr(from, text.find_last_not_of(" \t\n") - from + 1);
}

bool Word(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// A format's name in the text where its value belongs: the whole text, or written against a letter of another
// script, a digit or a percent sign ("最大value%"); a word of an English sentence is left alone.
std::string PlaceholderIn(const std::string& text, const ScreenCheckContext& context) {
    if (text.find('{') != std::string::npos || text.find('}') != std::string::npos) return "a brace";
    const std::string whole = Trimmed(text);
    // A key shaped as one ("mission_daily_title_boss"); a name that happens to be a key ("Aoi") is a name.
    if (whole.find('_') != std::string::npos && context.dictionaryKeys.count(whole) != 0)
        return "the dictionary's key \"" + whole + "\"";
    for (size_t i = 0; i < text.size();) {
        if (!Word(text[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && Word(text[end])) ++end;
        const std::string word = text.substr(i, end - i);
        if (context.formatKeys.count(word) != 0) {
            auto against = [](char c) {
                return static_cast<unsigned char>(c) >= 0x80 || c == '%' || (c >= '0' && c <= '9');
            };
            if (whole == word || (i > 0 && against(text[i - 1])) || (end < text.size() && against(text[end])))
                return "the format's name \"" + word + "\"";
        }
        i = end;
    }
    return std::string();
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A number written at `at`, its end in `end`; -1 when none (or too long to be a count).
long long NumberAt(const std::string& text, size_t at, size_t& end) {
    end = at;
    long long value = 0;
    while (end < text.size() && Digit(text[end]) && end - at < 15) value = value * 10 + (text[end++] - '0');
    return end == at ? -1 : value;
}

// A level of 0 ("Lv.0", "Lv 0", "LV0"; not a progress such as "Lv.0/3"), or a remaining time of a year or more
// ("631171:05", hours and minutes).
std::string ImpossibleIn(const std::string& text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if ((text[i] != 'L' && text[i] != 'l') || (text[i + 1] != 'v' && text[i + 1] != 'V')) continue;
        if (i > 0 && Word(text[i - 1])) continue;
        size_t at = i + 2;
        while (at < text.size() && (text[at] == '.' || text[at] == ' ')) ++at;
        size_t end = 0;
        // "Lv.0/3" is a progress (none of three levels bought yet), not a level.
        if (NumberAt(text, at, end) == 0 && end == at + 1 && (end >= text.size() || text[end] != '/')) return "level 0";
    }
    constexpr long long kYearOfHours = 24 * 365;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!Digit(text[i]) || (i > 0 && Digit(text[i - 1]))) continue;
        size_t end = 0;
        const long long hours = NumberAt(text, i, end);
        if (end + 2 < text.size() && text[end] == ':' && Digit(text[end + 1]) && Digit(text[end + 2]) &&
            hours >= kYearOfHours)
            return "a remaining time of " + std::to_string(hours / kYearOfHours) + " years";
    }
    return std::string();
}

std::string EdgesPast(const ScreenRect& r, const ScreenRect& within, float slack, bool spanningBleeds) {
    std::string sides;
    auto side = [&](const char* name, float past) {
        if (past <= slack) return;
        sides += (sides.empty() ? "" : ", ") + std::string(name) + " by " + Pixels(past);
    };
    const bool spansX = spanningBleeds && r.x0 <= within.x0 + slack && r.x1 >= within.x1 - slack;
    const bool spansY = spanningBleeds && r.y0 <= within.y0 + slack && r.y1 >= within.y1 - slack;
    if (!spansX) {
        side("left", within.x0 - r.x0);
        side("right", r.x1 - within.x1);
    }
    if (!spansY) {
        side("bottom", within.y0 - r.y0);
        side("top", r.y1 - within.y1);
    }
    return sides;
}

// The views a drag starting at `path` is owed to: along each axis, the nearest view above it that moves along it
// (one view when it is the nearest both ways); none when nothing above it moves.
std::vector<const ScreenItem*> OwedViews(const std::string& path, const std::vector<const ScreenItem*>& views) {
    const ScreenItem* nearest[2] = {nullptr, nullptr};
    for (const ScreenItem* view : views) {
        if (!Under(path, view->path)) continue;
        const bool moves[2] = {view->movesX, view->movesY};
        for (int axis = 0; axis < 2; ++axis)
            if (moves[axis] && (nearest[axis] == nullptr || nearest[axis]->path.size() < view->path.size()))
                nearest[axis] = view;
    }
    std::vector<const ScreenItem*> owed;
    for (const ScreenItem* view : nearest)
        if (view != nullptr && std::find(owed.begin(), owed.end(), view) == owed.end()) owed.push_back(view);
    return owed;
}

bool Reaches(const ScreenItem& collider, const ScreenItem& view) {
    return std::find(collider.dragsTo.begin(), collider.dragsTo.end(), view.path) != collider.dragsTo.end();
}

// A drag owed to `view` that goes to a view the collider's object holds, moving along an axis `view` moves on: a
// frame (a carousel's, which a press scales) turning the banners of the view inside it.
bool ReachesHeldView(const ScreenItem& collider, const ScreenItem& view, const std::vector<const ScreenItem*>& moving) {
    for (const ScreenItem* held : moving)
        if (held->path != collider.path && Under(held->path, collider.path) && Reaches(collider, *held) &&
            ((held->movesX && view.movesX) || (held->movesY && view.movesY)))
            return true;
    return false;
}

// Where a drag on a list that can move stops: the colliders in its content whose drag does not reach it, each named
// once with the views it misses; and the pictures shown in its content where a press lands on no collider that passes
// the drag on (a row's plate with no collider of its own or under it), each named once. A collider counts where a
// finger can press it: on the screen, inside its panels' clipping, and not covered whole by one collider the raycast
// tries before it (a thumbnail's collider over its row's takes the press; a label's under the row's never gets one).
void CheckDrags(const std::vector<const ScreenItem*>& colliders, const std::vector<const ScreenItem*>& views,
                const std::vector<const ScreenItem*>& shown, const std::vector<const ScreenItem*>& drawn,
                const ScreenRect& screen, std::vector<ScreenFinding>& findings) {
    std::vector<const ScreenItem*> moving;
    for (const ScreenItem* view : views)
        if (view->movesX || view->movesY) moving.push_back(view);
    if (moving.empty()) return;
    std::vector<ScreenRect> pressed(colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i) pressed[i] = Intersection(Visible(*colliders[i]), screen);
    std::vector<bool> inContent(colliders.size(), false);
    for (size_t i = 0; i < colliders.size(); ++i) {
        const ScreenItem& collider = *colliders[i];
        if (Empty(pressed[i])) continue;
        std::string missed;
        for (const ScreenItem* view : OwedViews(collider.path, moving)) {
            inContent[i] = true;
            if (!Reaches(collider, *view) && !ReachesHeldView(collider, *view, moving))
                missed += (missed.empty() ? "" : ", ") + view->path;
        }
        if (missed.empty()) continue;
        bool covered = false;
        for (size_t k = 0; k < colliders.size() && !covered; ++k)
            covered = k != i && colliders[k]->order > collider.order && !Empty(pressed[k]) &&
                      Contains(pressed[k], pressed[i], 0.5f);
        if (!covered) findings.push_back({ScreenRule::DragStops, collider.path, "it keeps a drag from " + missed});
    }
    // The collider a press at the point goes to: the one the raycast tries first; none when no collider is there.
    auto hit = [&](float x, float y) -> int {
        int top = -1;
        for (size_t k = 0; k < colliders.size(); ++k)
            if (!Empty(pressed[k]) && x >= pressed[k].x0 && x <= pressed[k].x1 && y >= pressed[k].y0 &&
                y <= pressed[k].y1 && (top < 0 || colliders[k]->order > colliders[size_t(top)]->order))
                top = int(k);
        return top;
    };
    for (const ScreenItem* picture : shown) {
        if ((picture->kind != Kind::Sprite && picture->kind != Kind::Texture) || picture->overlay) continue;
        const ScreenRect seen = Intersection(Visible(*picture), screen);
        if (Empty(seen)) continue;
        const std::vector<const ScreenItem*> owed = OwedViews(picture->path, moving);
        if (owed.empty()) continue;
        // Its middle and a point a quarter in from each corner.
        const float w = seen.Width(), h = seen.Height();
        const float points[5][2] = {{seen.x0 + w / 2, seen.y0 + h / 2},
                                    {seen.x0 + w / 4, seen.y0 + h / 4},
                                    {seen.x1 - w / 4, seen.y0 + h / 4},
                                    {seen.x0 + w / 4, seen.y1 - h / 4},
                                    {seen.x1 - w / 4, seen.y1 - h / 4}};
        std::string where;
        const ScreenItem* kept = nullptr;
        for (const auto& point : points) {
            const std::string at = Pixels(point[0]) + ", " + Pixels(point[1]);
            const int top = hit(point[0], point[1]);
            if (top < 0) {
                // A window opened over the list takes the screen's presses away: what a veil lies over is not
                // pressed.
                if (!VeiledBetween(drawn, screen, picture->order, INT64_MAX)) {
                    where = "a press at " + at + " lands on no collider";
                    kept = owed.front();
                }
            } else if (const ScreenItem& collider = *colliders[size_t(top)];
                       !inContent[size_t(top)] && SameLayer(collider, *picture) &&
                       !VeiledBetween(drawn, screen, picture->order, INT64_MAX)) {
                // One of the content is named itself; one of a popup over the screen takes the press on purpose, as
                // does the mask a popup lays over the screen behind it (its veil, with a collider across the screen).
                for (const ScreenItem* view : owed)
                    if (kept == nullptr && !Reaches(collider, *view)) kept = view;
                if (kept != nullptr) where = "a press at " + at + " goes to " + collider.path;
            }
            if (kept != nullptr) break;
        }
        if (kept != nullptr)
            findings.push_back(
                {ScreenRule::DragStops, picture->path, where + ", which keeps a drag from " + kept->path});
    }
}

}  // namespace

const char* ScreenRuleName(ScreenRule rule) {
    switch (rule) {
        case ScreenRule::OffScreen:
            return "off the screen";
        case ScreenRule::Overflow:
            return "overflows its widget";
        case ScreenRule::Clipped:
            return "cut by its panel's clipping";
        case ScreenRule::Overlap:
            return "overlaps";
        case ScreenRule::BlankButton:
            return "a button with neither caption nor icon";
        case ScreenRule::Placeholder:
            return "an unfilled placeholder";
        case ScreenRule::Impossible:
            return "a value a player cannot have";
        case ScreenRule::UnderHeader:
            return "lies under the menu header";
        case ScreenRule::OverHeader:
            return "drawn over the menu header";
        case ScreenRule::AcrossBorder:
            return "lies across a neighbour's border";
        case ScreenRule::UnderDimming:
            return "lies under its popup's dimming";
        case ScreenRule::DragStops:
            return "a drag on it does not move its list";
    }
    return "?";
}

std::string ScreenFindingLine(const std::string& screen, const ScreenFinding& finding) {
    std::string line = screen + ": " + finding.path + ": " + ScreenRuleName(finding.rule);
    if (!finding.detail.empty()) line += " (" + finding.detail + ")";
    return line;
}

void AddFormatKeys(const std::string& text, std::set<std::string>& keys) {
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos) return;
        const std::string name = text.substr(open + 1, close - open - 1);
        if (!name.empty() && std::all_of(name.begin(), name.end(), Word) && !Digit(name[0])) keys.insert(name);
    }
}

std::vector<ScreenFinding> CheckScreen(const std::vector<ScreenItem>& items, const ScreenCheckContext& context) {
    const ScreenRect screen{0, 0, context.width, context.height};
    // What shows: opaque enough, on the screen, inside its clipping, not covered whole by something drawn later.
    std::vector<const ScreenItem*> drawn;
    drawn.reserve(items.size());
    std::vector<const ScreenItem*> colliders, views;
    for (const ScreenItem& item : items) {
        if (item.kind == Kind::Collider || item.kind == Kind::ScrollView) {
            (item.kind == Kind::Collider ? colliders : views).push_back(&item);
            continue;
        }
        if (item.alpha <= 0.01f || Empty(item.drawn) || !Overlaps(item.drawn, screen, 0)) continue;
        if (item.clipped && !Overlaps(item.drawn, item.clip, 0)) continue;
        if (item.kind == Kind::Label && Trimmed(item.text).empty()) continue;
        drawn.push_back(&item);
    }
    std::vector<const ScreenItem*> shown;
    shown.reserve(drawn.size());
    for (const ScreenItem* item : drawn) {
        const bool text = item->kind == Kind::Label || item->caption;
        if (!CoveredBetween(drawn, item->drawn, item->order, INT64_MAX, !text)) shown.push_back(item);
    }

    std::vector<ScreenFinding> findings;
    auto find = [&](ScreenRule rule, const ScreenItem& item, std::string detail) {
        findings.push_back({rule, item.path, std::move(detail)});
    };
    for (const ScreenItem* item : shown) {
        const bool label = item->kind == Kind::Label;
        // A button's edges are its widgets', which are held to them themselves.
        const bool button = item->kind == Kind::Button;
        // Off the screen is what its panel lets show: a page of a clipped list lying past the edge shows nothing
        // there.
        const ScreenRect visible = Visible(*item);
        if (std::string sides = EdgesPast(visible, screen, kEdge, !label); !button && !item->overlay && !sides.empty())
            find(ScreenRule::OffScreen, *item, "past the " + sides);
        if (label && item->textCut) find(ScreenRule::Overflow, *item, "its text does not fit: \"" + item->text + "\"");
        if (label && !Empty(item->widget) && !item->textCut && !item->fitsText) {
            if (std::string sides = EdgesPast(item->drawn, item->widget, kWidgetEdge, false); !sides.empty())
                find(ScreenRule::Overflow, *item, "drawn past its " + sides + ": \"" + item->text + "\"");
        }
        if (item->clipped && !item->clipScrolls && !button && !item->overlay) {
            if (std::string sides = EdgesPast(item->drawn, item->clip, kEdge, false); !sides.empty())
                find(ScreenRule::Clipped, *item, "past its " + sides);
        }
        if (label) {
            if (std::string what = PlaceholderIn(item->text, context); !what.empty())
                find(ScreenRule::Placeholder, *item, what + " in \"" + item->text + "\"");
            if (std::string what = ImpossibleIn(item->text); !what.empty())
                find(ScreenRule::Impossible, *item, what + " in \"" + item->text + "\"");
        }
        if (item->kind == Kind::Button) {
            // Its caption or icon: below it in the hierarchy, or drawn on it (lying wholly inside it); one hidden
            // by something drawn over the screen is still its own.
            bool seen = false;
            for (const ScreenItem* part : drawn) {
                if (part == item || part->kind == Kind::Button || (part->kind != Kind::Label && part->frame)) continue;
                seen = Under(part->path, item->path) ||
                       (part->order > item->order && Contains(item->drawn, part->drawn, 0.5f));
                if (seen) break;
            }
            if (!seen) find(ScreenRule::BlankButton, *item, std::string());
        }
    }
    // Nothing but the popup is drawn over a shown popup's window.
    for (const ScreenItem* item : shown) {
        if (item->popup || item->overlay) continue;
        for (const ScreenItem* window : shown) {
            if (!window->popup || !Covers(*window) || window->order >= item->order ||
                !Overlaps(item->drawn, window->drawn, kOverlap))
                continue;
            find(ScreenRule::Overlap, *item, "drawn over the popup's " + window->path);
            break;
        }
    }
    // Overlaps between what reads as text (labels, caption pictures) and buttons, each pair once, named on the one
    // drawn later.
    std::vector<const ScreenItem*> texts;
    for (const ScreenItem* item : shown)
        if ((item->kind == Kind::Label || item->kind == Kind::Button || item->caption) && !item->overlay)
            texts.push_back(item);
    std::sort(texts.begin(), texts.end(),
              [](const ScreenItem* a, const ScreenItem* b) { return a->drawn.x0 < b->drawn.x0; });
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t k = i + 1; k < texts.size() && texts[k]->drawn.x0 < texts[i]->drawn.x1 - kOverlap; ++k) {
            const ScreenItem* a = texts[i];
            const ScreenItem* b = texts[k];
            if (!Overlaps(a->drawn, b->drawn, kOverlap) || Related(*a, *b)) continue;
            const ScreenItem* early = a->order <= b->order ? a : b;
            const ScreenItem* late = early == a ? b : a;
            // A button drawn under something lying wholly inside it is the surface that sits on (a card, a
            // picture one taps anywhere).
            if (early->kind == Kind::Button && Contains(early->drawn, late->drawn, 0.5f)) continue;
            if (CoveredBetween(drawn, Intersection(a->drawn, b->drawn), early->order, late->order)) continue;
            find(ScreenRule::Overlap, *late, early->path);
        }
    }
    // A label lying in part under an opaque sprite or texture of its own layer (not a popup's window over the screen
    // or over another popup, not the menu header's bar, which have rules of their own), named on the label, once.
    for (const ScreenItem* label : shown) {
        if (label->kind != Kind::Label || label->overlay) continue;
        const ScreenRect seen = Visible(*label);
        for (const ScreenItem* picture : shown) {
            if ((picture->kind != Kind::Sprite && picture->kind != Kind::Texture) || picture->order <= label->order ||
                !Covers(*picture) || picture->overlay || picture->caption || !SameLayer(*picture, *label) ||
                picture->header != label->header || Related(*picture, *label))
                continue;
            if (!Overlaps(seen, Visible(*picture), kOverlap)) continue;
            if (VeiledBetween(drawn, screen, label->order, picture->order)) continue;
            find(ScreenRule::Overlap, *label, "under " + picture->path);
            break;
        }
    }
    // Pictures laid across part of a button, each pair named on the picture.
    for (const ScreenItem* button : shown) {
        if (button->kind != Kind::Button || button->overlay) continue;
        const ScreenRect tap = Visible(*button);
        for (const ScreenItem* picture : shown) {
            if ((picture->kind != Kind::Sprite && picture->kind != Kind::Texture) || picture->overlay ||
                picture->caption || !SameLayer(*picture, *button) || picture->header != button->header ||
                Related(*picture, *button))
                continue;
            const ScreenRect seen = Visible(*picture);
            if (!Overlaps(seen, tap, kOverlap) || Contains(tap, seen, 0.5f) || Contains(seen, tap, 0.5f)) continue;
            const ScreenItem* early = picture->order <= button->order ? picture : button;
            const ScreenItem* late = early == picture ? button : picture;
            if (CoveredBetween(drawn, Intersection(seen, tap), early->order, late->order) ||
                VeiledBetween(drawn, screen, early->order, late->order))
                continue;
            find(ScreenRule::Overlap, *picture, button->path);
        }
    }
    // What the menu header is drawn over: the screen's widgets, shown or hidden by it (a button's are its widgets',
    // named themselves), each once.
    std::vector<const ScreenItem*> bars;
    for (const ScreenItem* item : drawn)
        if (item->header && Covers(*item)) bars.push_back(item);
    for (const ScreenItem* item : drawn) {
        if (item->header || item->overlay || item->kind == Kind::Button) continue;
        const ScreenRect seen = Visible(*item);
        for (const ScreenItem* bar : bars) {
            const ScreenRect barSeen = Intersection(Visible(*bar), screen);
            if (item->order >= bar->order || !Overlaps(seen, barSeen, kOverlap)) continue;
            // A background across the screen's width lies under the header on purpose.
            if (item->kind != Kind::Label && seen.x0 <= barSeen.x0 + kEdge && seen.x1 >= barSeen.x1 - kEdge) continue;
            find(ScreenRule::UnderHeader, *item, bar->path);
            break;
        }
    }
    // A label or caption picture of the screen drawn over the header's bar, each once.
    for (const ScreenItem* item : shown) {
        if (item->header || item->overlay || item->popup || (item->kind != Kind::Label && !item->caption)) continue;
        const ScreenRect seen = Visible(*item);
        for (const ScreenItem* bar : bars) {
            const ScreenRect barSeen = Intersection(Visible(*bar), screen);
            if (item->order <= bar->order || !Overlaps(seen, barSeen, kOverlap)) continue;
            // A page laid over the whole screen between them (a web view's) covers the header first.
            if (CoveredBetween(drawn, Intersection(seen, barSeen), bar->order, item->order)) continue;
            find(ScreenRule::OverHeader, *item, bar->path);
            break;
        }
    }
    // Text drawn over part of an opaque sprite or texture of another widget and past its edge (a title over the
    // next box, a caption over a panel's border), named on the text, once. Buttons' frames are held to the overlap
    // rule with their buttons; a background across the screen's width is what everything lies on.
    std::set<std::string> buttons, overlapping;
    for (const ScreenItem* item : drawn)
        if (item->kind == Kind::Button) buttons.insert(item->path);
    // Text found overlapping already is named once.
    for (const ScreenFinding& finding : findings)
        if (finding.rule == ScreenRule::Overlap) overlapping.insert(finding.path);
    for (const ScreenItem* text : shown) {
        if ((text->kind != Kind::Label && !text->caption) || text->overlay || overlapping.count(text->path) != 0)
            continue;
        const ScreenRect seen = Visible(*text);
        for (const ScreenItem* picture : drawn) {
            if ((picture->kind != Kind::Sprite && picture->kind != Kind::Texture) || picture->order >= text->order ||
                !Covers(*picture) || picture->overlay || picture->caption || !SameLayer(*picture, *text) ||
                picture->header != text->header || Related(*picture, *text) || buttons.count(picture->path) != 0)
                continue;
            // Parts of one widget laid over each other (a level on its portrait, a node's value on its ring: the
            // picture lies in the text's own group); the header's widgets are boxes of their own that its layout
            // sets side by side.
            if (!text->header && Under(picture->path, Parent(text->path))) continue;
            const ScreenRect box = Visible(*picture);
            if (box.x0 <= kEdge && box.x1 >= screen.x1 - kEdge) continue;
            if (!Overlaps(seen, box, kOverlap) || Contains(box, seen, kOverlap) || Contains(seen, box, 0.5f)) continue;
            // Hidden where they meet by something drawn between them: the crossing is not seen.
            if (CoveredBetween(drawn, Intersection(seen, box), picture->order, text->order)) continue;
            find(ScreenRule::AcrossBorder, *text, picture->path);
            break;
        }
    }
    // A popup's dimming veil: translucent, of the popup, across the whole screen. What the popup draws before it
    // (but another layer across the screen, such as a second veil) is greyed out with the screen.
    for (const ScreenItem* veil : drawn) {
        if (!veil->popup || !Veil(*veil, screen)) continue;
        for (const ScreenItem* item : shown) {
            if (item == veil || !SameLayer(*item, *veil) || item->order >= veil->order || item->overlay ||
                item->kind == Kind::Button || Contains(item->drawn, screen, kEdge) ||
                !Overlaps(Visible(*item), screen, kOverlap))
                continue;
            find(ScreenRule::UnderDimming, *item, veil->path);
        }
    }
    CheckDrags(colliders, views, shown, drawn, screen, findings);
    return findings;
}

}  // namespace Sample
