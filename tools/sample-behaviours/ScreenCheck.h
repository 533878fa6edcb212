#pragma once
// The screen check: what a player would see wrong on a settled screen or popup, read from what the UI cameras draw
// (ScreenWalk.h gathers it), and what a finger pressing it would reach. Each drawn label, sprite, texture and button
// (and, for the drag rule, each collider a press can reach) is held to these rules:
//   off-screen   it lies partly outside the screen (a sprite or texture spanning the screen's width or height
//                bleeds past both edges on purpose and is left alone on that side)
//   overflow     a label's text does not fit its widget: letters left out, or drawn past the widget's edges (a
//                widget that follows its text bounds nothing: a font's drawn rim may reach past it)
//   clipped      it is cut by its panel's clipping (a panel that scrolls shows its rows partly at the edges)
//   overlap      it overlaps another drawn label, button or caption picture (not its own caption or its button, not
//                something lying wholly inside a button drawn under it, and not where an opaque sprite drawn between
//                them covers the overlap); and anything of the screen drawn over a shown popup's window. A caption
//                picture is a sprite or texture whose picture is lettering (ScreenItem::caption): to a player it
//                reads as text, so it is held to the overlap rule as a label is. A sprite or texture laid across
//                part of a button, over it or under it, overlaps it too (one lying wholly inside the button is what
//                it shows, one holding it whole is what it stands on or a veil over the screen); a label lying in
//                part under an opaque sprite or texture drawn after it (its own marks, a popup's window and the
//                menu header's bar aside) is half hidden. What a dimming veil (translucent, across the whole
//                screen) was drawn over lies behind the window opened over it, which is left out of both.
//   under the header  anything of the screen drawn under the menu header's bar, in part or whole (ScreenItem::
//                header marks the header's own widgets; a background spanning the screen's width lies under it
//                on purpose)
//   over the header  a label or caption picture of the screen drawn over the menu header's bar, in part or whole
//   across a border  a label or caption picture drawn over part of an opaque sprite or texture of another widget
//                of its layer and past its edge: it runs across a neighbour's border (one lying wholly inside reads
//                on it, parts of one widget under one parent lie on each other as laid out, a button's frame is held
//                to the overlap rule, a background across the screen's width is left alone)
//   under the dimming  something of a popup drawn before the popup's dimming veil (a translucent sprite or
//                texture of the popup across the whole screen): the popup greys out what it should show
//   blank button a button with neither caption nor icon, below it or drawn on it (a sliced frame is no icon, nor
//                a texture of one plain colour, its own or another's)
//   placeholder  a label shows a brace, or a format's or the dictionary's key in place of its text
//   impossible   a label shows a value a player cannot have: level 0, a remaining time of a year or more
//   drag stops   a collider a UI camera can hit (on the screen, inside its panels' clipping, not covered whole by a
//                collider hit before it) lying in the content of a scroll view that can move (its content larger
//                than its panel along an axis the view moves on) and not handing a drag to that view: a finger that
//                presses there and drags moves nothing, for the drag goes to the collider's object, and only an
//                enabled UIDragScrollView on it (or on the UI cameras' generic event handler) finding that view
//                passes it on. Along each axis the drag is owed to the nearest view above that moves along it: a
//                row of a list that moves down, on a page of pages that move across, owes it to both; one handed to
//                a view below the collider's object that moves along that axis is paid (a carousel's frame turning
//                the banners inside it). A sprite or
//                texture shown in such content where a press (at its middle or a quarter in from a corner) lands on
//                no collider, or on one of its layer outside the content that does not pass the drag on, stops it
//                too: a row's plate with no collider of its own or under it.
// What an opaque sprite or texture drawn later covers whole is not seen and is not checked. An object marked in the
// layout as lying over the layout on purpose (a badge on its button, a tutorial arrow, a cloud drifting past the
// screen's edge, a map's road leading on: ScreenItem::overlay) is left out of the overlap, off-screen and clipping
// rules; the mark may hold for one object alone (a plate interlocking with its neighbour's) and not what it holds.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Sample {

// A rectangle on the screen in pixels, from the lower left.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

struct ScreenItem {
    // A collider and a scroll view are no drawing: the drag rule alone reads them.
    enum class Kind { Label, Sprite, Texture, Button, Collider, ScrollView };
    Kind kind = Kind::Sprite;
    std::string path;      // its object's path in the hierarchy
    ScreenRect drawn;      // what it draws (a label's glyphs; a button's widget)
    ScreenRect widget;     // its widget's rectangle
    bool clipped = false;  // its panel (or one above) clips it to `clip`
    ScreenRect clip;
    bool clipScrolls = false;  // the clipping panel scrolls its content
    std::string text;          // a label's text without its codes
    bool textCut = false;      // a label's text did not fit: letters were left out
    bool fitsText = false;     // a label whose widget follows its text (it resizes freely): no box to overflow
    float alpha = 1;           // its final opacity
    int64_t order = 0;         // drawn after everything of a smaller order
    bool overlay = false;      // marked in the layout as lying over the layout on purpose
    bool frame = false;        // a sliced sprite or a texture of one plain colour: no picture of its own
    bool popup = false;        // it belongs to a popup shown over the screen
    std::string popupRoot;     // that popup's root path
    bool caption = false;      // a sprite or texture whose picture is lettering: it reads as text
    bool header = false;       // it belongs to the menu header across the screen's top
    // A scroll view's: its content is larger than its panel across (x) or down (y), along an axis the view moves on.
    bool movesX = false, movesY = false;
    // A collider's: the paths of the scroll views a drag starting on it reaches. Its `drawn` is its box on the
    // screen, its `order` the order the UI cameras' raycast tries it in (the larger hit first).
    std::vector<std::string> dragsTo;
};

enum class ScreenRule {
    OffScreen,
    Overflow,
    Clipped,
    Overlap,
    BlankButton,
    Placeholder,
    Impossible,
    UnderHeader,
    OverHeader,
    AcrossBorder,
    UnderDimming,
    DragStops
};
const char* ScreenRuleName(ScreenRule rule);

struct ScreenFinding {
    ScreenRule rule;
    std::string path;
    std::string detail;
};

struct ScreenCheckContext {
    float width = 960, height = 640;
    std::set<std::string> formatKeys;      // the names formats fill in ("param" of "{param}")
    std::set<std::string> dictionaryKeys;  // the dictionary's keys
};

std::vector<ScreenFinding> CheckScreen(const std::vector<ScreenItem>& items, const ScreenCheckContext& context);

// "SCREEN: PATH: RULE (DETAIL)".
std::string ScreenFindingLine(const std::string& screen, const ScreenFinding& finding);

// The names a text's formats fill in: "param" and "value" of "{param} of {value}".
void AddFormatKeys(const std::string& text, std::set<std::string>& keys);

}  // namespace Sample
