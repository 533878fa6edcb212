#pragma once
// What the UI cameras draw now, gathered for the screen check (ScreenCheck.h): every visible label, sprite and
// texture of every enabled panel that a UI camera draws, where its geometry lands on the screen, its widget's
// rectangle, its panel's clipping, its opacity and draw order, and every shown button (a toolkit button or a menu
// button) with the widgets below it; and every enabled scroll view, whether it can move, with the enabled colliders in
// the content of those that can and on the walked objects and their parents, each where the UI cameras' raycast finds
// it (its box on the screen, its clipping, the order it is tried in) and the views a drag on it reaches. An object
// tagged "Overlay" in its layout, or lying under one, lies over the
// layout on purpose (a badge on its button, a tutorial arrow, a cloud drifting past the screen's edge, a map's road);
// one tagged "OverlayAlone" does so alone, not what lies under it.
// A texture showing one of the localized images (those under "Localize/<language>/", which the game loads in the
// player's language because they are lettering) is a caption picture. What lies below the menu header's object is the
// header's.

#include <string>
#include <vector>

#include "tools/sample-behaviours/ScreenCheck.h"

namespace Sample {
class PathNames;
}

namespace MorvaEngine {
class GameObject;
class Texture;
class Transform;
}  // namespace MorvaEngine
class UISprite;

namespace Sample {

// The tag a layout gives an object that lies over others on purpose, with all it holds.
constexpr const char* kOverlayTag = "Overlay";
// The tag of an object that alone lies over others on purpose (a plate interlocking with its neighbour's): what it
// holds (the plate's labels and icons) is held to the rules.
constexpr const char* kOverlayAloneTag = "OverlayAlone";
// Whether an object lies over the layout on purpose: tagged "OverlayAlone", or tagged "Overlay" or lying under an
// object so tagged.
bool MarkedOverlay(MorvaEngine::Transform* t);
// Shaken this moment: a running shake on the object or one above it moves it about its place for a fraction of a second
// (a battle thumbnail's shake on a hit), so where it lies against its neighbours is judged at rest, as an overlay's.
bool Shaken(MorvaEngine::Transform* t);
std::vector<ScreenItem> WalkScreen();

// The scroll views a drag starting on the object reaches, by path: each enabled UIDragScrollView's on it (the view it
// was given, else the nearest above it, as it finds its view), and those of the UI cameras' generic event handler,
// which hears every event the pressed object hears.
void DragReaches(MorvaEngine::GameObject* go, PathNames& paths, std::vector<std::string>& views);

// The buttons an object is to a player, added to `buttons`: its UIButtons, else its button controllers, else its
// toggle (a check box or a tab a player ticks).
void ButtonsOn(MorvaEngine::GameObject* go, std::vector<MorvaEngine::Component*>& buttons);

// Notes the localized images the game holds now, for WalkScreen's caption pictures; called each frame of a play (an
// image the game holds only for a moment is otherwise missed).
void NoteCaptionPictures();

// Whether a texture's picture is one plain colour (a fill stretched over a widget, with no picture a player reads;
// none at all counts too): read once per texture. A picture the scripts cannot read counts as a picture.
bool PlainPicture(MorvaEngine::Texture* texture);

// Whether a sprite draws a frame rather than a picture: sliced, of a sprite with borders. A sliced widget whose
// sprite has none (an attack's icon swapped into a framed button) draws the icon whole, as a simple one does.
bool SpriteIsFrame(UISprite* sprite);

// The screen's size and the names the loaded dictionary's formats fill in and its keys (read again when the
// dictionary the game has loaded changes).
const ScreenCheckContext& ScreenContext();

}  // namespace Sample
