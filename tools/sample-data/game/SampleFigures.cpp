/*
 * Turns each figure description into a low-polygon skinned model with its texture and object tree.
 * MakeSampleFigures has ReadSpec check the description, lets one body function (Hero, Brute,
 * Lizard, Imp or Golem) lay triangles through Body and return the bones' rest places, then paints
 * the texture and writes the prefab from the same data. AddSampleFigures runs on its result,
 * turning it into texture, material and mesh assets and moving the prefabs into the description
 * set. Mesh, texture and prefab must agree on two orders: the Colour enum gives the texture's
 * rows, and SampleFigureBone gives the skin's bone indices, the bind poses and the renderer's bone
 * list.
 */
#include "tools/sample-data/game/SampleFigures.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"

namespace SampleData {
namespace {

// The order is shared by kColourNames, Colours::rgba, the default table in CharacterColours and
// the texture's rows, so a colour added or moved here has to change in all of them.
enum Colour { kSkin, kHair, kCoat, kDark, kBoots, kMetal, kAccent, kEyes, kColours };
const char* const kColourNames[kColours] = {"skin", "hair", "coat", "dark", "boots", "metal", "accent", "eyes"};
// The left 64 by 64 pixels hold the face and the right 64 by 64 the palette: 8 shades across and 8
// colours down, each a cell of 8 pixels. The numbers fit exactly, so a ninth colour or shade needs
// a larger texture.
constexpr int kTextureWidth = 128, kTextureHeight = 64, kFaceSide = 64, kCell = 8, kShades = 8;

struct V3 {
    float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector has no direction and gives straight up, which keeps the division from making NaNs;
// a tube whose ends coincide gets an upright axis this way.
V3 Unit(V3 a) {
    const float l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1.0f / l) : V3{0, 1, 0};
}

// Red, green, blue and alpha from 0 to 1, indexed by Colour. The alpha is read but FigureTexture
// leaves the palette opaque.
struct Colours {
    float rgba[kColours][4] = {};
};

// What a figure's description says.
struct Spec {
    // The defaults stand for a character; ReadSpec refuses "hero" as the body of an enemy or boss,
    // so those have to name one of their own.
    std::string model, kind, body = "hero", weapon = "sword";
    float height = 1.6f;
    Colours colours;
    bool face = false;  // a character's face picture on the head's front
    // Filled for characters alone, kFaceSide pixels a side; for others it stays empty and
    // FigureTexture paints plain skin in its place.
    PackedImage faceImage;
    // A copy of the face's fields with its own allocator, handed on to the finished figure so that
    // FigureTextureWithExpression can draw the face again later.
    std::shared_ptr<const rapidjson::Document> faceFields;
    // A picture's name with the full set of colours it is painted in.
    std::vector<std::pair<std::string, Colours>> variations;
};

// The shade a facing gets: a light from high above, a little to one side and in front (a battle sees the figures from
// every side); the underside darkest.
int ShadeOf(V3 normal) {
    // Made a unit vector once, so that the dot product below is the cosine of the angle between
    // the facing and the light.
    static const V3 light = Unit({0.35f, 0.85f, 0.2f});
    const float b = 0.62f + 0.5f * std::max(0.0f, Dot(normal, light)) - 0.12f * std::max(0.0f, -normal.y);
    // Rounds the brightness to the nearest of the eight steps. Straight up gives 0.62 + 0.5 * 0.90
    // = 1.07 and shade 6, straight down 0.62 - 0.12 = 0.5 and shade 0, and a facing right at the
    // light 1.12 and shade 7.
    return std::clamp(int(std::lround((b - 0.5f) / 0.09f)), 0, kShades - 1);
}
// The inverse of the rounding in ShadeOf, with the same 0.5 and 0.09: change them together. Shades
// 6 and 7 give 1.04 and 1.13, brighter than the colour itself, which Byte caps.
float ShadeFactor(int shade) { return 0.5f + 0.09f * float(shade); }
// The first shade whose factor (1.04) reaches the full colour; a glowing part takes it whichever
// way it faces, so it looks evenly lit.
constexpr int kGlowShade = 6;

// Builds the body's triangles, each wholly on one bone, wound so that seen from outside they turn the way the
// sample's boxes do.
class Body {
  public:
    // Keeps a reference and only appends to the vector, which has to stay where it is for as long
    // as the body is drawn.
    explicit Body(std::vector<SampleFigureVertex>& out) : out_(out) {}

    // The size is the full extent along each axis, so a width of 0.3 reaches 0.15 to either side
    // of the centre. The six faces come from three axes with two sides each.
    void Box(V3 centre, V3 size, int colour, int bone, bool glow = false) {
        const V3 h = size * 0.5f;
        const V3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int a = 0; a < 3; ++a)
            for (const float side : {-1.0f, 1.0f}) {
                const V3 n = axes[a] * side, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
                auto corner = [&](float cu, float cv) {
                    // A corner of the cube from -1 to 1: the face's own axis is fixed at the side
                    // and the other two vary. Scaling by the half size comes last, which lets one
                    // formula serve every face.
                    const V3 p = n + u * cu + v * cv;
                    return centre + V3{p.x * h.x, p.y * h.y, p.z * h.z};
                };
                // On the negative sides the corners turn the other way round; that does no harm,
                // as Orient turns each triangle by the outward direction passed along.
                Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), n, colour, bone, glow);
            }
    }

    // An ellipsoid; with `face` the front (facing +z) carries the face picture, the rest `back` above the ears and
    // behind, `colour` below.
    void Ball(V3 centre, V3 radii, int colour, int bone, bool glow = false, bool face = false, int back = kSkin,
              int slices = 8, int stacks = 6) {
        // A point of the grid: j runs from the top pole (0) to the bottom one (stacks), i round
        // the upright axis from the front (+z) by way of +x. Slice 0 starting at +z makes the grid
        // symmetrical about the face.
        auto at = [&](int i, int j) {
            const float theta = 3.14159265f * float(j) / float(stacks);
            const float phi = 2.0f * 3.14159265f * float(i) / float(slices);
            return centre + V3{radii.x * std::sin(theta) * std::sin(phi), radii.y * std::cos(theta),
                               radii.z * std::sin(theta) * std::cos(phi)};
        };
        for (int j = 0; j < stacks; ++j)
            for (int i = 0; i < slices; ++i) {
                const V3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                const V3 mid = (a + b + c + d) * 0.25f - centre;
                // Divided by the radii, the cell's middle becomes a direction on a unit sphere, so
                // the face test below works alike for round and squashed heads. The radii must not
                // be zero.
                const V3 outward = {mid.x / radii.x, mid.y / radii.y, mid.z / radii.z};
                if (!face) {
                    // In the top row a and b are both the pole, and in the bottom row c and d are,
                    // so each of these rows has one triangle per cell instead of two.
                    if (j > 0) Triangle(a, b, c, outward, colour, bone, glow);
                    if (j < stacks - 1) Triangle(a, c, d, outward, colour, bone, glow);
                    continue;
                }
                const V3 n = Unit(outward);
                // About the front 70 degrees to either side of +z. With the hero's 10 slices the
                // cells' middles lie at 18, 54, 90 degrees and so on, so near the head's middle
                // the four front slices carry the picture.
                if (n.z > 0.3f) {
                    // FaceTriangle measures the picture against these, so they have to be set
                    // before it is called.
                    faceCentre_ = centre;
                    faceRadii_ = radii;
                    if (j > 0) FaceTriangle(a, b, c, outward, bone);
                    if (j < stacks - 1) FaceTriangle(a, c, d, outward, bone);
                    continue;
                }
                // Hair covers whatever is not face, apart from the low cells that do not point
                // backwards: those keep the skin colour, under the chin and at the jaw. A head
                // with a face ignores `glow`.
                const int part = (mid.y > -0.3f * radii.y || n.z < 0.0f) ? back : colour;
                if (j > 0) Triangle(a, b, c, outward, part, bone, false);
                if (j < stacks - 1) Triangle(a, c, d, outward, part, bone, false);
            }
    }

    // A frustum from `from` (radius r0) to `to` (r1), its cross-section squeezed front to back by `flat`.
    void Tube(V3 from, V3 to, float r0, float r1, int colour, int bone, int sides = 8, float flat = 1.0f,
              bool glow = false) {
        // The cross-section is spanned by two directions at right angles to the axis. The helper
        // vector crossed with the axis switches from y to z when the axis is nearly upright,
        // because two parallel vectors would have a cross product of zero.
        const V3 axis = Unit(to - from);
        const V3 side = std::fabs(axis.y) > 0.9f ? Unit(Cross({0, 0, 1}, axis)) : Unit(Cross({0, 1, 0}, axis));
        const V3 other = Cross(axis, side);
        auto ring = [&](V3 centre, float r, int i) {
            const float phi = 2.0f * 3.14159265f * float(i) / float(sides);
            V3 offset = side * (std::cos(phi) * r) + other * (std::sin(phi) * r);
            // The squeeze acts along the model's z, whatever way the tube points, so its full
            // effect is on upright tubes such as the bodies' trunks.
            offset.z *= flat;
            return centre + offset;
        };
        for (int i = 0; i < sides; ++i) {
            const float phi = 2.0f * 3.14159265f * (float(i) + 0.5f) / float(sides);
            V3 radial = side * std::cos(phi) + other * std::sin(phi);
            // Squeezing a shape tilts its surface towards the squeezed axis, so the outward
            // direction is stretched there in turn. The floor of 0.1 keeps a `flat` of 0 from
            // dividing by zero. The direction only tells outside from inside; shading uses the
            // triangle's real normal.
            radial.z /= std::max(flat, 0.1f);
            const V3 a = ring(from, r0, i), b = ring(from, r0, i + 1), c = ring(to, r1, i + 1), d = ring(to, r1, i);
            // A radius of 0 makes that end a point: its ring collapses, so the side triangle lying
            // on it and its cap are left out. A tube with 8 sides has 32 triangles, a cone with 8
            // sides 16.
            if (r0 > 0) Triangle(a, b, c, radial, colour, bone, glow);
            if (r1 > 0) Triangle(a, c, d, radial, colour, bone, glow);
            if (r0 > 0) Triangle(from, b, a, axis * -1.0f, colour, bone, glow);
            if (r1 > 0) Triangle(to, d, c, axis, colour, bone, glow);
        }
    }

  private:
    void Quad(V3 a, V3 b, V3 c, V3 d, V3 outward, int colour, int bone, bool glow) {
        Triangle(a, b, c, outward, colour, bone, glow);
        Triangle(a, c, d, outward, colour, bone, glow);
    }

    // Turned so that cross(b - a, c - a) points outward.
    bool Orient(V3& a, V3& b, V3& c, V3 outward, V3& normal) {
        // The vertices are taken by reference, so the swap below changes the order in which the
        // caller then emits them.
        normal = Cross(b - a, c - a);
        // The cross product's length is twice the area, so this drops triangles collapsed to a
        // line or point, which have no usable normal. The caller then emits nothing.
        if (Dot(normal, normal) < 1e-14f) return false;
        if (Dot(normal, outward) < 0) {
            std::swap(b, c);
            normal = normal * -1.0f;
        }
        normal = Unit(normal);
        return true;
    }

    // Gives all three corners the same texture point, so a triangle has one flat colour. The shade
    // is fixed here from the rest pose and lives in the texture: a limb that turns takes its
    // shading with it.
    void Triangle(V3 a, V3 b, V3 c, V3 outward, int colour, int bone, bool glow) {
        V3 n;
        if (!Orient(a, b, c, outward, n)) return;
        const int shade = glow ? kGlowShade : ShadeOf(n);
        // The middle of the palette cell, half a cell away from its neighbours, so that filtering
        // does not mix in another colour. Hair (1) in shade 6 gives u = (64 + 48 + 4) / 128 =
        // 0.906 and v = 1 - (8 + 4) / 64 = 0.8125, the v counted from the bottom while the rows
        // count from the top.
        const float u = float(kFaceSide + shade * kCell + kCell / 2) / float(kTextureWidth);
        const float v = 1.0f - float(colour * kCell + kCell / 2) / float(kTextureHeight);
        for (const V3& p : {a, b, c}) Emit(p, n, u, v, bone);
    }

    // The face picture laid on from the front: its left on the figure's right, as a viewer facing it sees it.
    void FaceTriangle(V3 a, V3 b, V3 c, V3 outward, int bone) {
        V3 n;
        if (!Orient(a, b, c, outward, n)) return;
        for (const V3& p : {a, b, c}) {
            // The figure's right is +x, so x is turned round: a point at the centre gives 0.5, one
            // at +x the picture's left edge. The limits of 0.02 and 0.98 keep u between 0.01 and
            // 0.49, clear of the palette that begins at 0.5.
            const float fu = std::clamp(0.5f - (p.x - faceCentre_.x) / (2.0f * faceRadii_.x), 0.02f, 0.98f);
            const float fv = std::clamp(0.5f - (p.y - faceCentre_.y) / (2.0f * faceRadii_.y), 0.02f, 0.98f);
            Emit(p, n, fu * float(kFaceSide) / float(kTextureWidth),
                 1.0f - fv * float(kFaceSide) / float(kTextureHeight), bone);
        }
    }

    // Corners are not shared between triangles: each triangle brings three vertices of its own
    // with its flat normal, which keeps the edges hard. The mesh relies on it by numbering the
    // vertices straight through.
    void Emit(V3 p, V3 n, float u, float v, int bone) {
        SampleFigureVertex vertex;
        vertex.position[0] = p.x;
        vertex.position[1] = p.y;
        vertex.position[2] = p.z;
        vertex.normal[0] = n.x;
        vertex.normal[1] = n.y;
        vertex.normal[2] = n.z;
        vertex.uv[0] = u;
        vertex.uv[1] = v;
        vertex.bone = bone;
        out_.push_back(vertex);
    }

    std::vector<SampleFigureVertex>& out_;
    // Set by the last Ball drawn with a face. The radii start at 1 so that a division by them is
    // defined from the beginning.
    V3 faceCentre_, faceRadii_{1, 1, 1};
};

// The bones' rest places, in "mdl"'s space, and the head's centre (for the battle's "Head" node) and radius.
struct Skeleton {
    // Absolute places, indexed by SampleFigureBone; FigurePrefab takes the differences from bone
    // to bone for the object tree, and the mesh negates them for its bind poses.
    V3 bones[kFigureBones];
    V3 head;
    // Hero sets this; left at 0 it makes MakeSampleFigures estimate the radius from the figure's
    // height.
    float headRadius = 0;
};

// The weapon in the hand at `hand` (on the right arm), pointing along `direction`.
void Weapon(Body& body, const std::string& weapon, V3 hand, float scale) {
    // Every part hangs on this one bone, so the weapon follows the arm as a rigid piece. With
    // "none" no branch applies and nothing is drawn.
    const int arm = kArmR;
    // Two points on the line through the hand, measured from it in units of `scale`; a negative
    // distance lies behind the hand. The direction may have any length above zero.
    auto along = [&](V3 direction, float from, float to) {
        const V3 d = Unit(direction);
        return std::pair<V3, V3>{hand + d * (from * scale), hand + d * (to * scale)};
    };
    // The grip runs from 0.08 behind the hand to 0.06 in front of it, the guard sits at 0.07 and
    // the blade starts there, so the three parts meet without a gap.
    if (weapon == "sword") {
        const auto [grip0, grip1] = along({0, 0.25f, 1}, -0.08f, 0.06f);
        body.Tube(grip0, grip1, 0.022f * scale, 0.022f * scale, kAccent, arm, 6);
        const auto [guard, tip] = along({0, 0.25f, 1}, 0.07f, 0.78f);
        body.Box(guard, V3{0.05f, 0.18f, 0.04f} * scale, kAccent, arm);
        body.Tube(guard, tip, 0.04f * scale, 0.012f * scale, kMetal, arm, 4, 0.35f);
    } else if (weapon == "spear") {
        const auto [butt, head] = along({0, 0.55f, 1}, -0.55f, 0.95f);
        body.Tube(butt, head, 0.022f * scale, 0.022f * scale, kBoots, arm, 6);
        const auto [base, tip] = along({0, 0.55f, 1}, 0.95f, 1.22f);
        body.Tube(base, tip, 0.055f * scale, 0.0f, kMetal, arm, 6);
    } else if (weapon == "bow") {
        // Held upright by its grip, the limbs curving back from the hand to their tips, the string between them.
        constexpr int kSegments = 6;
        // `t` runs from -1 at the lower tip through 0 at the hand to 1 at the upper tip. The
        // square bends both limbs the same way: each tip lies 0.5 above or below the hand and 0.14
        // behind it.
        auto limb = [&](float t) { return hand + V3{0, 0.5f * t, -0.14f * t * t} * scale; };
        for (int i = 0; i < kSegments; ++i) {
            // Splits -1 to 1 into six equal pieces, the first from -1 to -0.667. Both ends take
            // their radius from the same formula, 0.026 at the grip down to 0.014 at the tips, so
            // neighbouring pieces join without a step.
            const float t0 = float(i) / float(kSegments) * 2.0f - 1.0f,
                        t1 = float(i + 1) / float(kSegments) * 2.0f - 1.0f;
            const float r0 = (0.026f - 0.012f * std::fabs(t0)) * scale, r1 = (0.026f - 0.012f * std::fabs(t1)) * scale;
            body.Tube(limb(t0), limb(t1), r0, r1, kBoots, arm, 5);
        }
        body.Tube(limb(-0.12f), limb(0.12f), 0.032f * scale, 0.032f * scale, kAccent, arm, 6);
        body.Tube(limb(-1), limb(1), 0.007f * scale, 0.007f * scale, kMetal, arm, 3);
    } else if (weapon == "staff") {
        const auto [foot, top] = along({0, 1, 0.12f}, -0.42f, 0.62f);
        body.Tube(foot, top, 0.024f * scale, 0.028f * scale, kBoots, arm, 6);
        // The orb's centre is 0.07 above the shaft's end and its radius 0.085, so it sinks 0.015
        // over the wood and does not float. It glows in the eyes' colour.
        body.Ball(top + V3{0, 0.07f * scale, 0}, V3{0.085f, 0.085f, 0.085f} * scale, kEyes, arm, true);
    } else if (weapon == "hammer" || weapon == "axe" || weapon == "club") {
        // The three share one way of holding. A club is a single widening tube and returns early;
        // the other two put a metal box on the far end of a thin shaft.
        const V3 direction{0, 0.3f, 1};
        const auto [grip, end] = along(direction, -0.1f, weapon == "club" ? 0.62f : 0.6f);
        if (weapon == "club") {
            body.Tube(grip, end, 0.035f * scale, 0.085f * scale, kBoots, arm, 6);
            return;
        }
        body.Tube(grip, end, 0.024f * scale, 0.024f * scale, kBoots, arm, 6);
        if (weapon == "hammer")
            body.Box(end, V3{0.15f, 0.26f, 0.15f} * scale, kMetal, arm);
        else
            body.Box(end + V3{0, 0.08f * scale, 0}, V3{0.03f, 0.26f, 0.18f} * scale, kMetal, arm);
    }
}

// Hair over the head at `head` (radius r): a cap over the crown and back, and the style's own parts.
void Hair(Body& body, int style, V3 head, float r) {
    // The cap is drawn for every style, and style 0 has nothing else. Only the cap follows r; the
    // other parts have fixed sizes made for the hero's 0.2. With that r the cap's foremost point
    // lies 0.17 in front of the head's centre and the face's 0.19, so the hair does not bury the
    // middle of the picture.
    body.Ball(head + V3{0, 0.06f, -0.03f}, V3{1.07f * r, 0.8f * r, r}, kHair, kNeck);
    if (style == 1) body.Box(head + V3{0, -0.22f, -0.13f}, V3{0.37f, 0.46f, 0.1f}, kHair, kNeck);
    if (style == 2)
        for (const float side : {-1.0f, 1.0f})
            body.Ball(head + V3{side * 0.24f, -0.08f, -0.06f}, V3{0.075f, 0.2f, 0.075f}, kHair, kNeck);
    if (style == 3)
        for (int i = 0; i < 5; ++i) {
            // Five spikes from -0.15 to 0.15. The outer ones start further back (z -0.07 against
            // -0.04 in the middle) to follow the head's curve, and lean outwards because the tip
            // adds 0.6 of x.
            const float x = (float(i) - 2.0f) * 0.075f;
            const V3 base = head + V3{x, 0.13f, -0.04f - 0.02f * std::fabs(x) * 10.0f};
            body.Tube(base, base + V3{x * 0.6f, 0.2f, -0.07f}, 0.065f, 0.0f, kHair, kNeck, 5);
        }
    if (style == 4) {
        body.Ball(head + V3{0, 0.05f, -0.21f}, V3{0.08f, 0.08f, 0.08f}, kHair, kNeck);
        body.Tube(head + V3{0, 0.04f, -0.24f}, head + V3{0, -0.28f, -0.29f}, 0.07f, 0.025f, kHair, kNeck, 6);
    }
}

// Draws in units of its own and ignores the description's height; MakeSampleFigures scales
// vertices and bones together afterwards. The weapon's hand has to match the right arm's hand ball
// at (0.235, 0.78, 0).
Skeleton Hero(Body& body, const Spec& spec, int style) {
    Skeleton s;
    // Each bone is the point its parts turn about, so the parts begin there: the leg's tube at
    // 0.8, the arm's at 1.24. Moving one without the other makes the limb swing about the wrong
    // place.
    s.bones[kPelvis] = {0, 0.8f, 0};
    s.bones[kChest] = {0, 0.85f, 0};
    s.bones[kNeck] = {0, 1.28f, 0};
    s.bones[kArmL] = {-0.2f, 1.24f, 0};
    s.bones[kArmR] = {0.2f, 1.24f, 0};
    s.bones[kLegL] = {-0.1f, 0.8f, 0};
    s.bones[kLegR] = {0.1f, 0.8f, 0};
    s.head = {0, 1.5f, 0};
    s.headRadius = 0.2f;
    // The figure looks along +z with its left on -x, so the negative side takes the left bones.
    for (const float side : {-1.0f, 1.0f}) {
        const int leg = side < 0 ? kLegL : kLegR, arm = side < 0 ? kArmL : kArmR;
        body.Tube({side * 0.1f, 0.8f, 0}, {side * 0.1f, 0.14f, 0}, 0.075f, 0.06f, kDark, leg);
        body.Box({side * 0.1f, 0.07f, 0.03f}, {0.13f, 0.14f, 0.22f}, kBoots, leg);
        // Centred on the arm's joint, so the shoulder stays in place while the arm turns.
        body.Ball({side * 0.2f, 1.24f, 0}, {0.08f, 0.08f, 0.08f}, kCoat, arm);
        body.Tube({side * 0.2f, 1.24f, 0}, {side * 0.23f, 0.85f, 0}, 0.06f, 0.05f, kCoat, arm);
        body.Tube({side * 0.23f, 0.87f, 0}, {side * 0.235f, 0.82f, 0}, 0.058f, 0.058f, kAccent, arm);
        body.Ball({side * 0.235f, 0.78f, 0}, {0.05f, 0.055f, 0.05f}, kSkin, arm);
    }
    body.Box({0, 0.8f, 0}, {0.3f, 0.14f, 0.19f}, kDark, kPelvis);
    // The coat's skirt reaches up to 0.92 on the pelvis and the chest's tube down to 0.86. The
    // overlap, with the belt round it, hides the seam when the chest bends against the pelvis.
    body.Tube({0, 0.92f, 0}, {0, 0.6f, 0}, 0.17f, 0.23f, kCoat, kPelvis, 8, 0.75f);
    body.Tube({0, 0.86f, 0}, {0, 1.28f, 0}, 0.16f, 0.2f, kCoat, kChest, 8, 0.7f);
    body.Tube({0, 0.86f, 0}, {0, 0.92f, 0}, 0.175f, 0.175f, kAccent, kChest, 8, 0.72f);
    body.Tube({0, 1.22f, 0}, {0, 1.31f, 0}, 0.12f, 0.08f, kMetal, kChest, 8, 0.8f);
    body.Tube({0, 1.26f, 0}, {0, 1.36f, 0}, 0.05f, 0.05f, kSkin, kNeck, 6);
    body.Ball(s.head, {0.2f, 0.2f, 0.19f}, kSkin, kNeck, false, spec.face, kHair, 10, 8);
    Hair(body, style, s.head, 0.2f);
    Weapon(body, spec.weapon, {0.235f, 0.78f, 0}, 1.0f);
    return s;
}

// A hunched brute: short legs, a barrel body, long arms with big fists, a small head with pointed ears.
Skeleton Brute(Body& body, const Spec& spec, float k) {
    // Everything is multiplied by k, the described height over 1.5, bones included, so that joints
    // and parts stay together: a height of 3 gives k = 2 and a pelvis at 1.24.
    Skeleton s;
    s.bones[kPelvis] = V3{0, 0.62f, 0} * k;
    s.bones[kChest] = V3{0, 0.66f, 0} * k;
    s.bones[kNeck] = V3{0, 1.12f, 0.1f} * k;
    s.bones[kArmL] = V3{-0.32f, 1.05f, 0.05f} * k;
    s.bones[kArmR] = V3{0.32f, 1.05f, 0.05f} * k;
    s.bones[kLegL] = V3{-0.15f, 0.62f, 0} * k;
    s.bones[kLegR] = V3{0.15f, 0.62f, 0} * k;
    s.head = V3{0, 1.2f, 0.16f} * k;
    for (const float side : {-1.0f, 1.0f}) {
        const int leg = side < 0 ? kLegL : kLegR, arm = side < 0 ? kArmL : kArmR;
        body.Tube(V3{side * 0.15f, 0.62f, 0} * k, V3{side * 0.17f, 0.1f, 0} * k, 0.1f * k, 0.09f * k, kSkin, leg);
        body.Box(V3{side * 0.17f, 0.06f, 0.05f} * k, V3{0.18f, 0.12f, 0.26f} * k, kDark, leg);
        body.Tube(V3{side * 0.32f, 1.05f, 0.05f} * k, V3{side * 0.36f, 0.55f, 0.08f} * k, 0.1f * k, 0.085f * k, kSkin,
                  arm);
        body.Tube(V3{side * 0.355f, 0.7f, 0.075f} * k, V3{side * 0.36f, 0.58f, 0.08f} * k, 0.098f * k, 0.095f * k,
                  kMetal, arm);
        body.Ball(V3{side * 0.36f, 0.48f, 0.08f} * k, V3{0.11f, 0.11f, 0.11f} * k, kSkin, arm);
        // The ears and the tusks below are tubes that end in radius 0, which makes them cones.
        body.Tube(V3{side * 0.13f, 1.24f, 0.14f} * k, V3{side * 0.3f, 1.33f, 0.08f} * k, 0.05f * k, 0.0f, kSkin, kNeck,
                  5);
        body.Ball(V3{side * 0.06f, 1.22f, 0.29f} * k, V3{0.03f, 0.025f, 0.02f} * k, kEyes, kNeck, true);
        body.Tube(V3{side * 0.05f, 1.12f, 0.26f} * k, V3{side * 0.06f, 1.22f, 0.28f} * k, 0.022f * k, 0.0f, kMetal,
                  kNeck, 4);
    }
    body.Tube(V3{0, 0.74f, 0} * k, V3{0, 0.42f, 0} * k, 0.22f * k, 0.27f * k, kCoat, kPelvis, 8, 0.8f);
    body.Tube(V3{0, 0.68f, 0} * k, V3{0, 0.76f, 0} * k, 0.26f * k, 0.26f * k, kAccent, kPelvis, 8, 0.85f);
    body.Ball(V3{0, 0.88f, 0.03f} * k, V3{0.3f, 0.3f, 0.25f} * k, kSkin, kChest);
    body.Ball(V3{0, 1.05f, 0.02f} * k, V3{0.35f, 0.18f, 0.25f} * k, kSkin, kChest);
    body.Ball(s.head, V3{0.16f, 0.15f, 0.15f} * k, kSkin, kNeck);
    body.Box(V3{0, 1.27f, 0.25f} * k, V3{0.26f, 0.05f, 0.06f} * k, kDark, kNeck);
    // The hand is already scaled when passed in, so the weapon's own scale counts for its size
    // alone: a fifth larger than the body's, to suit the big fists.
    Weapon(body, spec.weapon, V3{0.36f, 0.48f, 0.08f} * k, k * 1.2f);
    return s;
}

// A tall lizard: long legs and tail, a snouted head with a crest, a breastplate and a spear.
Skeleton Lizard(Body& body, const Spec& spec, float k) {
    // The numbers are for a k of 1, a described height of 1.8; every place, size and radius has to
    // carry the factor once.
    Skeleton s;
    s.bones[kPelvis] = V3{0, 0.9f, 0} * k;
    s.bones[kChest] = V3{0, 0.95f, 0} * k;
    s.bones[kNeck] = V3{0, 1.42f, 0.04f} * k;
    s.bones[kArmL] = V3{-0.2f, 1.36f, 0} * k;
    s.bones[kArmR] = V3{0.2f, 1.36f, 0} * k;
    s.bones[kLegL] = V3{-0.11f, 0.9f, 0} * k;
    s.bones[kLegR] = V3{0.11f, 0.9f, 0} * k;
    s.head = V3{0, 1.62f, 0.12f} * k;
    for (const float side : {-1.0f, 1.0f}) {
        const int leg = side < 0 ? kLegL : kLegR, arm = side < 0 ? kArmL : kArmR;
        body.Tube(V3{side * 0.11f, 0.9f, 0} * k, V3{side * 0.12f, 0.12f, 0} * k, 0.08f * k, 0.05f * k, kSkin, leg);
        body.Box(V3{side * 0.12f, 0.05f, 0.07f} * k, V3{0.12f, 0.1f, 0.28f} * k, kDark, leg);
        body.Tube(V3{side * 0.2f, 1.36f, 0} * k, V3{side * 0.24f, 0.92f, 0} * k, 0.055f * k, 0.045f * k, kSkin, arm);
        body.Ball(V3{side * 0.2f, 1.38f, 0} * k, V3{0.08f, 0.06f, 0.08f} * k, kMetal, arm);
        body.Ball(V3{side * 0.245f, 0.88f, 0} * k, V3{0.05f, 0.05f, 0.05f} * k, kSkin, arm);
        body.Ball(V3{side * 0.085f, 1.67f, 0.2f} * k, V3{0.032f, 0.032f, 0.032f} * k, kEyes, kNeck, true);
    }
    // The tail starts inside the hips and hangs on the pelvis, so it is one stiff piece that moves
    // with the trunk and not with the legs.
    body.Tube(V3{0, 0.88f, -0.08f} * k, V3{0, 0.3f, -0.95f} * k, 0.12f * k, 0.02f * k, kSkin, kPelvis);
    body.Tube(V3{0, 1.0f, 0} * k, V3{0, 0.72f, 0} * k, 0.15f * k, 0.2f * k, kCoat, kPelvis, 8, 0.8f);
    body.Tube(V3{0, 0.95f, 0} * k, V3{0, 1.42f, 0} * k, 0.14f * k, 0.18f * k, kSkin, kChest, 8, 0.75f);
    body.Box(V3{0, 1.2f, 0.09f} * k, V3{0.3f, 0.36f, 0.08f} * k, kCoat, kChest);
    body.Tube(V3{0, 1.36f, 0.02f} * k, V3{0, 1.58f, 0.1f} * k, 0.07f * k, 0.06f * k, kSkin, kNeck, 6);
    body.Ball(s.head, V3{0.13f, 0.12f, 0.18f} * k, kSkin, kNeck);
    body.Ball(V3{0, 1.57f, 0.3f} * k, V3{0.09f, 0.065f, 0.13f} * k, kSkin, kNeck);
    for (int i = 0; i < 3; ++i) {
        // Three spikes going back over the head, each 0.1 further behind and 0.03 lower than the
        // one before: 1.72, 1.69 and 1.66.
        const V3 base = V3{0, 1.72f - 0.03f * float(i), 0.1f - 0.1f * float(i)} * k;
        body.Tube(base, base + V3{0, 0.12f, -0.08f} * k, 0.04f * k, 0.0f, kAccent, kNeck, 4);
    }
    Weapon(body, spec.weapon, V3{0.245f, 0.88f, 0} * k, k);
    return s;
}

// A small robed imp: a flaring robe to the ground, a pointed hat, glowing eyes and a staff with its orb.
Skeleton Imp(Body& body, const Spec& spec, float k) {
    // Drawn for a described height of 1.2 at a k of 1.
    Skeleton s;
    s.bones[kPelvis] = V3{0, 0.5f, 0} * k;
    s.bones[kChest] = V3{0, 0.53f, 0} * k;
    s.bones[kNeck] = V3{0, 0.82f, 0} * k;
    s.bones[kArmL] = V3{-0.15f, 0.8f, 0} * k;
    s.bones[kArmR] = V3{0.15f, 0.8f, 0} * k;
    s.bones[kLegL] = V3{-0.07f, 0.5f, 0} * k;
    s.bones[kLegR] = V3{0.07f, 0.5f, 0} * k;
    s.head = V3{0, 0.98f, 0.02f} * k;
    for (const float side : {-1.0f, 1.0f}) {
        const int leg = side < 0 ? kLegL : kLegR, arm = side < 0 ? kArmL : kArmR;
        body.Tube(V3{side * 0.07f, 0.5f, 0} * k, V3{side * 0.07f, 0.06f, 0} * k, 0.04f * k, 0.035f * k, kDark, leg);
        body.Tube(V3{side * 0.07f, 0.04f, -0.02f} * k, V3{side * 0.07f, 0.06f, 0.2f} * k, 0.05f * k, 0.0f, kAccent, leg,
                  6);
        body.Tube(V3{side * 0.15f, 0.8f, 0} * k, V3{side * 0.2f, 0.5f, 0} * k, 0.05f * k, 0.075f * k, kCoat, arm);
        body.Ball(V3{side * 0.2f, 0.46f, 0} * k, V3{0.04f, 0.045f, 0.04f} * k, kSkin, arm);
        body.Ball(V3{side * 0.06f, 0.99f, 0.145f} * k, V3{0.038f, 0.028f, 0.02f} * k, kEyes, kNeck, true);
    }
    // The robe hangs on the pelvis and not on the legs, which swing inside it; it ends at 0.04,
    // just above the ground.
    body.Tube(V3{0, 0.62f, 0} * k, V3{0, 0.04f, 0} * k, 0.15f * k, 0.3f * k, kCoat, kPelvis, 10);
    body.Tube(V3{0, 0.6f, 0} * k, V3{0, 0.65f, 0} * k, 0.16f * k, 0.16f * k, kAccent, kPelvis, 10);
    body.Tube(V3{0, 0.53f, 0} * k, V3{0, 0.85f, 0} * k, 0.15f * k, 0.1f * k, kCoat, kChest, 10);
    body.Ball(s.head, V3{0.16f, 0.15f, 0.15f} * k, kSkin, kNeck);
    body.Tube(V3{0, 0.96f, 0.14f} * k, V3{0, 0.91f, 0.25f} * k, 0.03f * k, 0.0f, kSkin, kNeck, 5);
    body.Tube(V3{0, 1.07f, 0} * k, V3{0, 1.1f, 0} * k, 0.28f * k, 0.28f * k, kDark, kNeck, 10);
    body.Tube(V3{0, 1.1f, 0} * k, V3{0, 1.52f, -0.14f} * k, 0.16f * k, 0.0f, kDark, kNeck, 10);
    // The band is a little wider than the hat's cone at both its ends (0.168 against 0.16 below,
    // 0.16 against about 0.14 above), so it shows on the outside.
    body.Tube(V3{0, 1.1f, 0} * k, V3{0, 1.15f, -0.01f} * k, 0.168f * k, 0.16f * k, kAccent, kNeck, 10);
    Weapon(body, spec.weapon, V3{0.2f, 0.46f, 0} * k, k);
    return s;
}

// A stone golem three times a hero's bulk: block legs and body, boulder shoulders under moss, fists near the ground,
// a glowing core, visor and runes.
Skeleton Golem(Body& body, const Spec& spec, float k) {
    // Drawn for a described height of 2.9 at a k of 1.
    Skeleton s;
    s.bones[kPelvis] = V3{0, 1.3f, 0} * k;
    s.bones[kChest] = V3{0, 1.38f, 0} * k;
    s.bones[kNeck] = V3{0, 2.48f, 0.12f} * k;
    s.bones[kArmL] = V3{-0.78f, 2.28f, 0} * k;
    s.bones[kArmR] = V3{0.78f, 2.28f, 0} * k;
    s.bones[kLegL] = V3{-0.32f, 1.3f, 0} * k;
    s.bones[kLegR] = V3{0.32f, 1.3f, 0} * k;
    s.head = V3{0, 2.66f, 0.2f} * k;
    for (const float side : {-1.0f, 1.0f}) {
        const int leg = side < 0 ? kLegL : kLegR, arm = side < 0 ? kArmL : kArmR;
        body.Box(V3{side * 0.32f, 0.75f, 0} * k, V3{0.38f, 1.1f, 0.42f} * k, kSkin, leg);
        body.Box(V3{side * 0.34f, 0.12f, 0.08f} * k, V3{0.5f, 0.24f, 0.62f} * k, kDark, leg);
        body.Ball(V3{side * 0.78f, 2.3f, 0} * k, V3{0.34f, 0.3f, 0.34f} * k, kSkin, arm);
        body.Ball(V3{side * 0.78f, 2.5f, 0} * k, V3{0.28f, 0.13f, 0.28f} * k, kCoat, arm);
        body.Box(V3{side * 0.82f, 1.65f, 0} * k, V3{0.34f, 1.1f, 0.36f} * k, kSkin, arm);
        // The arm's front lies at z 0.18 and the rune reaches 0.195. Standing slightly proud keeps
        // the two surfaces from flickering through each other.
        body.Box(V3{side * 0.82f, 1.65f, 0.185f} * k, V3{0.08f, 0.5f, 0.02f} * k, kEyes, arm, true);
        body.Box(V3{side * 0.85f, 0.9f, 0.05f} * k, V3{0.5f, 0.45f, 0.5f} * k, kDark, arm);
    }
    body.Box(V3{0, 1.3f, 0} * k, V3{0.9f, 0.35f, 0.55f} * k, kDark, kPelvis);
    body.Box(V3{0, 1.85f, 0} * k, V3{1.15f, 0.95f, 0.75f} * k, kSkin, kChest);
    body.Box(V3{0, 2.3f, 0.02f} * k, V3{1.35f, 0.35f, 0.8f} * k, kSkin, kChest);
    body.Box(V3{0, 2.5f, 0} * k, V3{1.1f, 0.06f, 0.6f} * k, kCoat, kChest);
    // Stacked forwards in thin layers: the chest's front is at 0.375, this plate's at 0.385 and
    // the glowing core's at 0.405. Keep that order, or the core disappears behind its frame.
    body.Box(V3{0, 1.95f, 0.37f} * k, V3{0.44f, 0.44f, 0.03f} * k, kAccent, kChest);
    body.Box(V3{0, 1.95f, 0.39f} * k, V3{0.3f, 0.3f, 0.03f} * k, kEyes, kChest, true);
    body.Box(s.head, V3{0.42f, 0.36f, 0.4f} * k, kSkin, kNeck);
    body.Box(V3{0, 2.69f, 0.405f} * k, V3{0.32f, 0.07f, 0.02f} * k, kEyes, kNeck, true);
    body.Box(V3{0, 2.79f, 0.38f} * k, V3{0.46f, 0.08f, 0.1f} * k, kDark, kNeck);
    Weapon(body, spec.weapon, V3{0.85f, 0.9f, 0.05f} * k, k);
    return s;
}

// The limit matters because the brighter shades go past 1: 0.95 * 1.13 = 1.07 would not fit in a
// byte.
uint8_t Byte(float value) { return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The face on the left half (a character's picture, else plain skin) and the colours in their shades on the right.
PackedImage FigureTexture(const Spec& spec, const Colours& colours) {
    PackedImage image;
    image.width = kTextureWidth;
    image.height = kTextureHeight;
    // Starts out opaque white; the loops write red, green and blue only, so the alpha stays 255
    // except where a face picture brings its own.
    image.rgba.assign(size_t(kTextureWidth) * kTextureHeight * 4, 255);
    for (int y = 0; y < kTextureHeight; ++y)
        for (int x = 0; x < kTextureWidth; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * kTextureWidth + size_t(x)) * 4];
            if (x < kFaceSide) {
                // The width test covers a figure without a picture and keeps the copy below within
                // the rows it expects.
                if (spec.face && spec.faceImage.width == kFaceSide) {
                    const uint8_t* f = &spec.faceImage.rgba[(size_t(y) * kFaceSide + size_t(x)) * 4];
                    std::copy(f, f + 4, p);
                } else {
                    for (int c = 0; c < 3; ++c) p[c] = Byte(colours.rgba[kSkin][c]);
                }
                continue;
            }
            // Undoes the texture coordinates of Body::Triangle: pixel (116, 12) is shade (116 -
            // 64) / 8 = 6 of colour 12 / 8 = 1, hair, the same cell as a hair triangle in shade 6
            // points at.
            const int colour = y / kCell, shade = (x - kFaceSide) / kCell;
            for (int c = 0; c < 3; ++c) p[c] = Byte(colours.rgba[colour][c] * ShadeFactor(shade));
        }
    return image;
}

// Stops at the first colour that cannot be read; the ones before it are already written by then.
bool ReadColours(const Description& d, const rapidjson::Value& object, Colours& colours, std::string& error) {
    for (int c = 0; c < kColours; ++c)
        if (!GetFloats(d, object, kColourNames[c], colours.rgba[c], 4, error)) return false;
    return true;
}

// The face drawn as a "face" shape of these fields, cut to the part from the fringe to the chin, 64 pixels a side, on
// the hair's colour.
bool DrawFace(const Description& picture, const rapidjson::Value& shape, PackedImage& out, std::string& error) {
    // The face is drawn 100 pixels a side and the window from 0.17 to 0.83 across and 0.12 to 0.80
    // down is cut out of it, so that the features fill the head's front.
    constexpr int kDrawn = 100;
    constexpr float kLeft = 0.17f, kTop = 0.12f, kWidth = 0.66f, kHeight = 0.68f;
    rapidjson::Document entry(rapidjson::kObjectType);
    auto& a = entry.GetAllocator();
    // A deep copy in the new document's allocator: the fields are changed below, and the
    // description they come from must stay as it is.
    rapidjson::Value face(shape, a);
    // RapidJSON's AddMember does not look for an existing key, so an old member has to go first or
    // the object would hold it twice. setPair removes for the same reason.
    if (face.HasMember("shape")) face.RemoveMember("shape");
    face.AddMember("shape", "face", a);
    auto setPair = [&](rapidjson::Value& object, const char* key, float x, float y) {
        rapidjson::Value pair(rapidjson::kArrayType);
        pair.PushBack(x, a).PushBack(y, a);
        if (object.HasMember(key)) object.RemoveMember(key);
        // StringRef keeps the pointer without copying the text, so keys have to be literals or
        // otherwise outlive the document.
        object.AddMember(rapidjson::StringRef(key), pair, a);
    };
    setPair(face, "position", 0, 0);
    setPair(face, "size", float(kDrawn), float(kDrawn));
    rapidjson::Value shapes(rapidjson::kArrayType);
    rapidjson::Value background(rapidjson::kArrayType);
    // The hair's colour fills the area round the face, so the picture's edges run into the hair
    // next to it on the head. Without a hair array a brown stands in, the same as the default hair
    // in CharacterColours.
    if (face.HasMember("hair") && face["hair"].IsArray())
        background.CopyFrom(face["hair"], a);
    else
        background.PushBack(0.3, a).PushBack(0.2, a).PushBack(0.1, a).PushBack(1, a);
    // PushBack moves the value and leaves `face` null, so the sizes must be set and the hair's
    // colour copied before this.
    shapes.PushBack(face, a);
    entry.AddMember("shapes", shapes, a);
    entry.AddMember("background", background, a);
    setPair(entry, "size", float(kDrawn), float(kDrawn));
    PackedPicture drawn;
    if (!PackPicture(picture, drawn, error, nullptr, &entry)) return false;
    out.width = out.height = kFaceSide;
    out.rgba.resize(size_t(kFaceSide) * kFaceSide * 4);
    for (int y = 0; y < kFaceSide; ++y)
        for (int x = 0; x < kFaceSide; ++x) {
            // Takes the nearest drawn pixel at each target pixel's middle: x = 0 reads column 17
            // and x = 63 column 82. The limit keeps a changed window from reading past the
            // drawing.
            const int sx = std::min(kDrawn - 1, int((kLeft + kWidth * (float(x) + 0.5f) / kFaceSide) * kDrawn));
            const int sy = std::min(kDrawn - 1, int((kTop + kHeight * (float(y) + 0.5f) / kFaceSide) * kDrawn));
            const uint8_t* s = &drawn.image.rgba[(size_t(sy) * kDrawn + size_t(sx)) * 4];
            std::copy(s, s + 4, &out.rgba[(size_t(y) * kFaceSide + size_t(x)) * 4]);
        }
    return true;
}

// A character's colours from its face: skin, hair, eyes and coat as drawn; trousers a dark coat, brown boots, a
// silver blade and collar, gold trim.
void CharacterColours(const rapidjson::Value& face, Colours& colours) {
    // A key that is absent or is not an array of four leaves the default in place, and an entry
    // that is not a number leaves just that component, so this does not fail.
    auto take = [&](const char* key, float* rgba) {
        if (!face.HasMember(key) || !face[key].IsArray() || face[key].Size() != 4) return;
        for (rapidjson::SizeType i = 0; i < 4; ++i)
            if (face[key][i].IsNumber()) rgba[i] = face[key][i].GetFloat();
    };
    // In the order of Colour. The fourth entry is a placeholder whose red, green and blue are
    // worked out at the end; its alpha is kept.
    const float defaults[kColours][4] = {
        {0.98f, 0.85f, 0.72f, 1}, {0.3f, 0.2f, 0.1f, 1},    {0.3f, 0.4f, 0.7f, 1},  {0, 0, 0, 1},
        {0.36f, 0.24f, 0.14f, 1}, {0.86f, 0.88f, 0.92f, 1}, {0.9f, 0.74f, 0.3f, 1}, {0.2f, 0.4f, 0.8f, 1}};
    std::copy(&defaults[0][0], &defaults[0][0] + kColours * 4, &colours.rgba[0][0]);
    take("fill", colours.rgba[kSkin]);
    take("hair", colours.rgba[kHair]);
    take("clothes", colours.rgba[kCoat]);
    take("eyes", colours.rgba[kEyes]);
    // Has to follow the reading of "clothes". The default coat (0.3, 0.4, 0.7) gives (0.155, 0.19,
    // 0.295); the added 0.05 keeps the trousers of a black coat from turning fully black.
    for (int c = 0; c < 3; ++c) colours.rgba[kDark][c] = colours.rgba[kCoat][c] * 0.35f + 0.05f;
}

// Leaves early for a character once its face is drawn, so the named colours, the height check and
// the variations apply to enemies and bosses. On failure the spec is partly filled and `error`
// begins with the description's path.
bool ReadSpec(const Description& d, Spec& spec, int& style, std::string& error) {
    const rapidjson::Value& root = d.Root();
    spec.model = d.name;
    if (!GetString(d, root, "kind", spec.kind, error) || !GetString(d, root, "body", spec.body, error) ||
        !GetString(d, root, "weapon", spec.weapon, error) || !GetFloat(d, root, "height", spec.height, error))
        return false;
    // Has to list the names Weapon draws, plus "none": a name added in one place only would be
    // refused here or drawn as an empty hand.
    static const char* const kWeapons[] = {"sword", "spear", "bow", "staff", "hammer", "axe", "club", "none"};
    if (std::find_if(std::begin(kWeapons), std::end(kWeapons), [&](const char* w) { return spec.weapon == w; }) ==
        std::end(kWeapons)) {
        error = d.path + ": \"weapon\" is sword, spear, bow, staff, hammer, axe, club or none";
        return false;
    }
    style = 0;
    if (spec.kind == "character") {
        auto face = root.FindMember("face");
        if (face == root.MemberEnd() || !face->value.IsObject()) {
            error = d.path +
                    ": a character's \"face\" is an object of the face's fields (\"fill\", \"hair\", "
                    "\"eyes\", \"clothes\", \"style\", \"mouth\")";
            return false;
        }
        const rapidjson::Value& fields = face->value;
        CharacterColours(fields, spec.colours);
        // A number outside the five styles Hair knows is moved to the nearest one, and anything
        // but an integer leaves the plain cap.
        if (fields.HasMember("style") && fields["style"].IsInt()) style = std::clamp(fields["style"].GetInt(), 0, 4);
        spec.face = true;
        // Overrides what the description said: the playables share one skeleton and its clips, so
        // their body and height are not free.
        spec.body = "hero";
        spec.height = 1.6f;
        // Copied with the new document's own allocator, because `fields` belongs to the
        // description and the copy may outlive it.
        auto kept = std::make_shared<rapidjson::Document>();
        kept->CopyFrom(fields, kept->GetAllocator());
        spec.faceFields = std::move(kept);
        return DrawFace(d, fields, spec.faceImage, error);
    }
    if (spec.kind != "enemy" && spec.kind != "boss") {
        error = d.path + ": \"kind\" is character, enemy or boss";
        return false;
    }
    if (spec.body != "brute" && spec.body != "lizard" && spec.body != "imp" && spec.body != "golem") {
        error = d.path + ": an enemy's \"body\" is brute, lizard, imp or golem";
        return false;
    }
    // Written as a negated range so that a value that is not a number fails as well. The limit
    // also keeps k above zero in the body functions.
    if (!(spec.height >= 0.5f && spec.height <= 6.0f)) {
        error = d.path + ": \"height\" is 0.5 to 6";
        return false;
    }
    if (!ReadColours(d, root, spec.colours, error)) return false;
    auto variations = root.FindMember("variations");
    if (variations != root.MemberEnd()) {
        if (!variations->value.IsArray()) {
            error = d.path + ": \"variations\" is an array";
            return false;
        }
        for (const rapidjson::Value& v : variations->value.GetArray()) {
            std::string picture;
            // Starts from the figure's own colours, over which the variation's are then read. Each
            // variation gets its own copy, so one does not affect the next.
            Colours colours = spec.colours;
            if (!v.IsObject() || !GetString(d, v, "picture", picture, error) || !ReadColours(d, v, colours, error))
                return false;
            if (picture.empty()) {
                error = d.path + ": a variation names its \"picture\"";
                return false;
            }
            spec.variations.emplace_back(picture, colours);
        }
    }
    return true;
}

// The model's object tree (SampleFigures.h).
Description FigurePrefab(const SampleFigure& figure, const Skeleton& skeleton, const std::string& path) {
    // Puts the tree together as JSON text, as a described prefab would hold it, and parses it at
    // the end; the caller checks for a parse error. Names go in as they are, so a model's name
    // must need no JSON escaping.
    const std::string& m = figure.model;
    const bool character = figure.kind == "character";
    auto vec = [](V3 v) {
        char text[96];
        std::snprintf(text, sizeof text, "[%.4f, %.4f, %.4f]", double(v.x), double(v.y), double(v.z));
        return std::string(text);
    };
    auto node = [&](const char* name, V3 at, const std::string& children) {
        // `children` is a list already joined with commas; when it is empty the key is left out.
        return std::string("{\"name\": \"") + name + "\", \"position\": " + vec(at) +
               (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
    };
    // Positions in the tree are relative to the parent, so each bone subtracts its parent's place:
    // the hero's chest, at 0.595 under a pelvis at 0.56, becomes 0.035. The nesting here must
    // match the paths from SampleFigureBonePaths, which the renderer's references below are made
    // of.
    const V3* b = skeleton.bones;
    const std::string chest =
        node("Chest", b[kChest] - b[kPelvis],
             node("Neck", b[kNeck] - b[kChest], "") + ", " + node("Arm_L", b[kArmL] - b[kChest], "") + ", " +
                 node("Arm_R", b[kArmR] - b[kChest], ""));
    const std::string pelvis =
        node("Pelvis", b[kPelvis],
             chest + ", " + node("Leg_L", b[kLegL] - b[kPelvis], "") + ", " + node("Leg_R", b[kLegR] - b[kPelvis], ""));
    // The order of this list gives the bone indices in the mesh's skin their meaning, so it must
    // stay that of SampleFigureBone.
    std::string bones;
    for (const std::string& bone : SampleFigureBonePaths())
        bones += std::string(bones.empty() ? "" : ", ") + "{\"ref\": \"" + m + "/" + bone +
                 "\", \"component\": \"Transform\"}";
    // The "Root" branch holds named points apart from the bones that carry the mesh. Their heights
    // add up to the bones' own: for the hero 0.9 - 0.1545 + 0.1505 + 0.154 = 1.05, the head's
    // centre. Only heights are carried over; x and z stay 0.
    const float spine = (b[kChest].y + b[kNeck].y) * 0.5f;
    const std::string center = node(
        "center", {0, kSampleCenterHeight, 0},
        node("Hip", {0, b[kPelvis].y - kSampleCenterHeight, 0}, "") + ", " +
            node("Spine_01", {0, spine - kSampleCenterHeight, 0},
                 node("Spine_02", {0, b[kNeck].y - spine, 0}, node("Head", {0, skeleton.head.y - b[kNeck].y, 0}, ""))));
    std::string components = "{\"class\": \"Animator\"}";
    // A character also gets the legacy run clip, which waits to be played, and the script that
    // plays the sound the clip's event names; these go in front of the Animator that all figures
    // have.
    if (character)
        components =
            "{\"class\": \"Animation\", \"fields\": {\"m_Animation\": {\"asset\": \"clip:SampleCharacterRun\"}, "
            "\"m_Animations\": [{\"asset\": \"clip:SampleCharacterRun\"}], \"m_PlayAutomatically\": false}}, "
            "{\"script\": \"Vantor.Common.AnimationSound\"}, " +
            components;
    const std::string text =
        "{\"name\": \"" + m + "\", \"components\": [" + components + "], \"children\": [" +
        "{\"name\": \"mdl\", \"components\": [{\"class\": \"SkinnedMeshRenderer\", \"fields\": {\"m_Mesh\": "
        "{\"asset\": \"mesh:Figure_" +
        m + "\"}, \"m_Bones\": [" + bones + "], \"m_Materials\": [{\"asset\": \"material:Figure_" + m +
        "\"}]}}], \"children\": [" + pelvis + "]}, " + "{\"name\": \"Root\", \"children\": [" + center + "]}]}";
    Description d;
    d.name = m;
    d.path = path;
    d.document = std::make_unique<rapidjson::Document>();
    // Parse copies the strings into the document, so the text may go out of scope here.
    d.document->Parse(text.c_str());
    return d;
}

}  // namespace

// Stops at the first description that fails; `out` then holds the figures finished before it. The
// order of steps inside matters: the vertices come first, the measurements are taken from them,
// and the prefab is written from the scaled skeleton.
bool MakeSampleFigures(const DescriptionSet& set, std::vector<SampleFigure>& out, std::string& error) {
    out.clear();
    for (const Description& d : set.figures) {
        Spec spec;
        int style = 0;
        if (!ReadSpec(d, spec, style, error)) return false;
        SampleFigure figure;
        figure.model = spec.model;
        figure.kind = spec.kind;
        // Holds a reference into `figure`, so the drawing has to be over before the figure is
        // moved into `out`.
        Body body(figure.vertices);
        Skeleton skeleton;
        const float k = spec.height;
        if (spec.body == "hero") {
            // Drawn at 1.72 and brought down to the playables' 1.2, the clips' pelvis with it.
            skeleton = Hero(body, spec, style);
            // 0.56 / 0.8 = 0.7, which puts the head's centre at 1.05 and its radius at 0.14.
            // Vertices, bones and head take the same factor, or the bind poses would no longer fit
            // the body. The normals stay valid because the scale is the same on all axes.
            const float scale = kSampleCharacterPelvis / skeleton.bones[kPelvis].y;
            for (SampleFigureVertex& v : figure.vertices)
                for (float& p : v.position) p *= scale;
            for (V3& b : skeleton.bones) b = b * scale;
            skeleton.head = skeleton.head * scale;
            skeleton.headRadius *= scale;
        } else if (spec.body == "brute")
            skeleton = Brute(body, spec, k / 1.5f);
        else if (spec.body == "lizard")
            skeleton = Lizard(body, spec, k / 1.8f);
        else if (spec.body == "imp")
            skeleton = Imp(body, spec, k / 1.2f);
        else
            skeleton = Golem(body, spec, k / 2.9f);
        // Measured from the finished triangles, so hats, hair and a raised weapon count, and the
        // result can differ from the height described.
        float top = 0;
        for (const SampleFigureVertex& v : figure.vertices) top = std::max(top, v.position[1]);
        figure.height = top;
        figure.pelvisHeight = skeleton.bones[kPelvis].y;
        figure.headPosition[0] = skeleton.head.x;
        figure.headPosition[1] = skeleton.head.y;
        figure.headPosition[2] = skeleton.head.z;
        // An enemy's head is about a tenth of its height across.
        figure.headRadius = skeleton.headRadius > 0 ? skeleton.headRadius : 0.1f * top;
        for (int b = 0; b < kFigureBones; ++b) {
            figure.bonePositions[b][0] = skeleton.bones[b].x;
            figure.bonePositions[b][1] = skeleton.bones[b].y;
            figure.bonePositions[b][2] = skeleton.bones[b].z;
        }
        figure.texture = FigureTexture(spec, spec.colours);
        figure.face = spec.faceFields;
        figure.path = d.path;
        // A variation differs in its texture alone; the mesh, and with it the texture coordinates,
        // is shared, which works because every texture has the same layout.
        for (const auto& [picture, colours] : spec.variations)
            figure.variations.push_back(SampleFigureVariation{picture, FigureTexture(spec, colours)});
        figure.prefab = FigurePrefab(figure, skeleton, d.path);
        if (figure.prefab.document->HasParseError()) {
            error = d.path + ": the figure's object tree did not parse";
            return false;
        }
        out.push_back(std::move(figure));
    }
    return true;
}

// Draws the figure's face again with another expression and lays it over the left half of its
// texture. The palette on the right and the coordinates stay the same, so the result fits the
// existing mesh. `out` is left alone unless the drawing succeeds.
bool FigureTextureWithExpression(const SampleFigure& figure, const std::string& expression, PackedImage& out,
                                 std::string& error) {
    if (figure.face == nullptr) {
        error = figure.path + ": only a character's figure has a face to change";
        return false;
    }
    rapidjson::Document fields;
    // The figure shares its fields and keeps them constant, so the expression is set on a copy.
    fields.CopyFrom(*figure.face, fields.GetAllocator());
    if (fields.HasMember("expression")) fields.RemoveMember("expression");
    fields.AddMember("expression", rapidjson::Value(expression.c_str(), fields.GetAllocator()), fields.GetAllocator());
    // A description with an empty object for its root: the name and path identify the picture,
    // while what is drawn comes from the entry DrawFace builds.
    Description source{figure.model, figure.path, std::make_unique<rapidjson::Document>()};
    source.document->SetObject();
    PackedImage face;
    if (!DrawFace(source, fields, face, error)) return false;
    out = figure.texture;
    // Row by row, because the face's rows are 64 pixels long and the texture's 128; the copy ends
    // before the palette begins.
    for (int y = 0; y < kFaceSide && y < out.height; ++y)
        std::copy_n(&face.rgba[size_t(y) * kFaceSide * 4], size_t(kFaceSide) * 4,
                    &out.rgba[size_t(y) * size_t(out.width) * 4]);
    return true;
}

// Builds the mesh from the vertices as they stand, in "mdl"'s space. The caller receives a new
// object and keeps it.
Morva::Mesh* MakeSampleFigureMesh(const SampleFigure& figure, const std::string& name) {
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->SetName(name.c_str());
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> indices;
    for (const SampleFigureVertex& v : figure.vertices) {
        // Each vertex is used once, so the indices count 0, 1, 2 and so on, and the winding is the
        // order in which Body emitted the corners.
        indices.push_back(uint32_t(positions.size()));
        positions.emplace_back(v.position[0], v.position[1], v.position[2]);
        normals.emplace_back(v.normal[0], v.normal[1], v.normal[2]);
        uvs.emplace_back(v.uv[0], v.uv[1]);
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetUV(0, uvs.data(), uint32_t(uvs.size()));
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0);
    // Every vertex wholly on its part's bone; a bone's bind pose takes the body from "mdl"'s space to the bone's.
    mesh->GetSkin().resize(figure.vertices.size());
    for (size_t i = 0; i < figure.vertices.size(); ++i) {
        mesh->GetSkin()[i].weight[0] = 1.0f;
        mesh->GetSkin()[i].boneIndex[0] = figure.vertices[i].bone;
    }
    // The bones have no rotation at rest, so moving by the negated rest place is the whole bind
    // pose: the hero's pelvis gets (0, -0.56, 0). Giving a bone a rest rotation in the prefab
    // would need it here as well.
    mesh->GetBindPose().resize(kFigureBones);
    for (int b = 0; b < kFigureBones; ++b)
        mesh->GetBindPose()[size_t(b)].SetTranslate(
            Vector3f(-figure.bonePositions[b][0], -figure.bonePositions[b][1], -figure.bonePositions[b][2]));
    mesh->GetBoneNameHashes().resize(kFigureBones);
    mesh->RecalculateBounds();
    return mesh;
}

// Uses up the figures' prefabs: they are moved into the set, so afterwards `figures` still has its
// meshes, textures and measurements but not its object trees. If it fails, the figures before the
// clashing one have already been added.
bool AddSampleFigures(DescriptionSet& set, std::vector<SampleFigure>& figures, AssetTable& assets,
                      Morva::Shader* toonShader, Morva::Texture2D* faces, std::map<std::string, float>& pelvisHeights,
                      std::string& error) {
    for (SampleFigure& figure : figures) {
        // Looked up before the figure's own prefab joins the same list at the end of the loop.
        if (set.Find(set.prefabs, figure.model) != nullptr) {
            error = figure.prefab.path + ": a prefab of the figure's name is described too";
            return false;
        }
        // The texture, material and mesh share this name, and FigurePrefab refers to
        // "mesh:Figure_" and "material:Figure_" with the model's name: keep the two in step.
        const std::string name = "Figure_" + figure.model;
        Morva::Texture2D* texture = ToTexture(figure.texture, name);
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(toonShader, 0);
        material->SetName(name.c_str());
        material->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture =
            texture->GetInstanceID();
        if (faces != nullptr)
            material->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex2").index).m_Texture =
                faces->GetInstanceID();
        assets.Add("picture:" + name, texture);
        assets.Add("material:" + name, material);
        // The material holds its textures by instance id only, so the table is told separately
        // that it depends on them.
        assets.AddDependency(material, texture);
        if (faces != nullptr) assets.AddDependency(material, faces);
        assets.Add("mesh:" + name, MakeSampleFigureMesh(figure, name));
        // Stored under the variation's own picture name and without a material.
        for (const SampleFigureVariation& variation : figure.variations)
            assets.Add("picture:" + variation.picture, ToTexture(variation.texture, variation.picture));
        // Kept by model name, as the clips that pose a figure's limbs need its pelvis height at
        // rest.
        pelvisHeights[figure.model] = figure.pelvisHeight;
        set.prefabs.push_back(std::move(figure.prefab));
    }
    return true;
}

}  // namespace SampleData
