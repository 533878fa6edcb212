// What the particle modules do: shape placement over the ten shapes and the mesh placements,
// velocity, force and clamp velocity (with the integrated forms against a fine numeric integration),
// colour, size and rotation by age and speed, texture-sheet indices, birth sub-emitters, plane and
// world collision with the voxel cache, and wind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Particles/ParticleWind.h"
#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Player/PlayerModules.h"

using namespace Morva;
using particletest::ParticleWorldTest;

namespace {

// n fresh particles at the origin moving along +z at speed 1, full colour, with a lifetime of 1.
void MakeFreshParticles(ParticleArrays& p, size_t n, bool axis = false) {
    // The axis channel is optional. Without this call a new array has none, which lets a test
    // check that a module copes without it.
    if (axis) p.SetUsesAxisOfRotation();
    p.SetSize(n);
    for (size_t i = 0; i < n; ++i) {
        p.position[i] = Vector3f::zero;
        p.velocity[i] = Vector3f(0, 0, 1);
        p.animatedVelocity[i] = Vector3f::zero;
        p.color[i] = ColorRGBA32(255, 255, 255, 255);
        p.size[i] = 1.0f;
        // lifetime is the time left and counts down from startLifetime, so equal values mean age
        // 0. Tests set an age by lowering lifetime: 0.5 of 1 is half way.
        p.startLifetime[i] = p.lifetime[i] = 1.0f;
        p.rotation[i] = 0.0f;
        // Each particle gets its own seed, and the same one in every run: 17, 7936, 15855 and so
        // on.
        p.randomSeed[i] = uint32_t(i * 7919u + 17u);
    }
}

// A curve through the keys, each key's slope that of the line through its neighbours (two keys: a line).
MinMaxCurve ParticleTestCurve(std::initializer_list<std::pair<float, float>> keys, float scalar = 1.0f) {
    MinMaxCurve c;
    c.maxCurve = AnimationCurve();
    const std::vector<std::pair<float, float>> k(keys);
    for (size_t i = 0; i < k.size(); ++i) {
        // a and b are the neighbours, or the key itself at either end. For the keys (0, 0), (0.4,
        // 2), (1, -1) the first slope is 2 / 0.4 = 5 and the middle one (-1 - 0) / (1 - 0) = -1.
        const size_t a = i > 0 ? i - 1 : i, b = i + 1 < k.size() ? i + 1 : i;
        Keyframe key(k[i].first, k[i].second);
        // A single key has no neighbours, so a equals b and the slope is 0 instead of a division
        // by zero.
        key.inSlope = key.outSlope = b > a ? (k[b].second - k[a].second) / (k[b].first - k[a].first) : 0.0f;
        c.maxCurve.AddKey(key);
    }
    c.scalar = scalar;
    c.minMaxState = kMinMaxCurve;
    // Has to come after the keys, the scalar and the state are set, as it prepares the curve from
    // them.
    c.BuildCurves();
    return c;
}

// ---------------------------------------------------------------------------------------------------
// Shape

struct ShapeCase {
    int type;
    const char* name;
    // Whether a start position and direction (before rotation, scale 1) belong to the shape.
    bool (*inside)(const Vector3f& p, const Vector3f& d);
};

// Slack for rounding in the position and cone checks.
constexpr float kShapeEps = 1e-4f;
// The sine of 25 degrees, about 0.4226: the sideways part of a unit direction on the edge of the
// default cone. The tests leave the module's angle alone, so they depend on that default.
float ShapeSin25() { return std::sin(25.0f / 360.0f * 2.0f * 3.1415927f); }
float ShapeCos25() { return std::cos(25.0f / 360.0f * 2.0f * 3.1415927f); }
bool UnitDirection(const Vector3f& d) { return std::fabs(Magnitude(d) - 1.0f) < 1e-3f; }
// The cross product of two parallel vectors is zero, so this accepts directions straight out or
// straight in. A position almost at the centre has no direction of its own to compare with and
// passes.
bool RadialDirection(const Vector3f& p, const Vector3f& d) {
    return Magnitude(p) < 1e-4f || Magnitude(Cross(Normalize(p), d)) < 1e-3f;
}
// A unit vector within 25 degrees of +z has z of at least cos 25, about 0.9063, and a sideways
// length of at most sin 25.
bool InCone(const Vector3f& d) {
    return UnitDirection(d) && d.z >= ShapeCos25() - kShapeEps && std::hypot(d.x, d.y) <= ShapeSin25() + kShapeEps;
}

// One entry for each shape placed without a mesh, with the rule its particles must meet. The
// lambdas capture nothing, so they convert to the plain function pointer in ShapeCase.
const ShapeCase kShapeCases[] = {
    {ShapeModule::kSphere, "sphere",
     [](const Vector3f& p, const Vector3f& d) { return Magnitude(p) <= 1.0f + kShapeEps && RadialDirection(p, d); }},
    {ShapeModule::kSphereShell, "sphere shell",
     [](const Vector3f& p, const Vector3f& d) {
         return std::fabs(Magnitude(p) - 1.0f) < kShapeEps && RadialDirection(p, d);
     }},
    {ShapeModule::kHemisphere, "hemisphere",
     [](const Vector3f& p, const Vector3f& d) {
         return Magnitude(p) <= 1.0f + kShapeEps && p.z >= 0.0f && RadialDirection(p, d);
     }},
    {ShapeModule::kHemisphereShell, "hemisphere shell",
     [](const Vector3f& p, const Vector3f& d) {
         return std::fabs(Magnitude(p) - 1.0f) < kShapeEps && p.z >= 0.0f && RadialDirection(p, d);
     }},
    {ShapeModule::kCone, "cone",
     [](const Vector3f& p, const Vector3f& d) {
         return p.z == 0.0f && std::hypot(p.x, p.y) <= 1.0f + kShapeEps && InCone(d);
     }},
    {ShapeModule::kBox, "box",
     [](const Vector3f& p, const Vector3f& d) {
         // The test sets boxX to 2 and boxZ to 0 and leaves the y size at its default; positions
         // reach half a size to either side, so x stays within 1 and y within 0.5.
         return std::fabs(p.x) <= 1.0f && std::fabs(p.y) <= 0.5f && p.z == 0.0f && d == Vector3f(0, 0, 1);
     }},
    {ShapeModule::kConeShell, "cone shell",
     [](const Vector3f& p, const Vector3f& d) {
         // Shell particles start on the rim of the base and lean outwards by the full angle, so
         // the sideways length of the direction equals sin 25 and is not just limited by it.
         return p.z == 0.0f && std::fabs(std::hypot(p.x, p.y) - 1.0f) < kShapeEps && InCone(d) &&
                std::fabs(std::hypot(d.x, d.y) - ShapeSin25()) < 1e-3f;
     }},
    {ShapeModule::kConeVolume, "cone volume",
     [](const Vector3f& p, const Vector3f& d) {
         // Inside the cone: the radius at height z is at most 1 + z tan 25.
         return p.z >= 0.0f && p.z <= 5.0f + kShapeEps &&
                std::hypot(p.x, p.y) <= 1.0f + p.z * ShapeSin25() / ShapeCos25() + 1e-3f && InCone(d);
     }},
    {ShapeModule::kConeVolumeShell, "cone volume shell",
     [](const Vector3f& p, const Vector3f& d) {
         // The particles lie on the slanted side, whose radius grows with height: at z = 5 it is 1
         // + 5 * 0.4663, about 3.33.
         return p.z >= 0.0f && std::fabs(std::hypot(p.x, p.y) - (1.0f + p.z * ShapeSin25() / ShapeCos25())) < 1e-3f &&
                InCone(d);
     }},
};

// Places 400 particles with each shape and checks every one against the shape's rule. The rule
// alone would also pass if all particles sat on one spot, so the width they cover is checked as
// well.
TEST(ParticleShapeModule, EveryShapePlacesWithinItsBoundsAndSpreads) {
    for (const ShapeCase& c : kShapeCases) {
        ShapeModule shape;
        shape.type = c.type;
        shape.boxX = 2.0f;
        shape.boxZ = 0.0f;  // a flat box
        // A fixed seed makes the draws, and so the spread checks below, the same in every run.
        shape.random.SetSeed(99);
        ParticleSystemSettings settings;
        ParticleSystemRunState state;
        ParticleArrays p;
        MakeFreshParticles(p, 400, true);
        shape.Start(settings, state, p, Matrix4x4f(), 0);
        // The bounds start inside out, so the first particle sets both of them.
        Vector3f lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
        for (size_t i = 0; i < p.GetSize(); ++i) {
            EXPECT_TRUE(c.inside(p.position[i], p.velocity[i]))
                << c.name << " " << i << ": " << p.position[i].x << " " << p.position[i].y << " " << p.position[i].z
                << " d " << p.velocity[i].x << " " << p.velocity[i].y << " " << p.velocity[i].z;
            EXPECT_NEAR(Magnitude(p.axisOfRotation[i]), 1.0f, 1e-4f) << c.name;
            lo = Min(lo, p.position[i]);
            hi = Max(hi, p.position[i]);
        }
        // The draws spread: the positions cover most of the shape's width.
        EXPECT_GT(hi.x - lo.x, c.type == ShapeModule::kBox ? 1.6f : 1.5f) << c.name;
        // Together with the width this shows that the particles lie on both sides of the centre.
        EXPECT_LT(lo.x, 0.0f) << c.name;
    }
}

TEST(ParticleShapeModule, SeedsRepeatRandomDirectionAndTheConeKeepsItsCone) {
    // Runs a new module from a given seed. ResetSeed takes the seed from the settings, so it has
    // to follow the line that sets it and come before Start.
    auto run = [](uint32_t seed, int type, bool randomDirection, ParticleArrays& p) {
        ShapeModule shape;
        shape.type = type;
        shape.randomDirection = randomDirection;
        ParticleSystemSettings settings;
        settings.randomSeed = seed;
        shape.ResetSeed(settings);
        ParticleSystemRunState state;
        MakeFreshParticles(p, 200);
        shape.Start(settings, state, p, Matrix4x4f(), 0);
    };
    ParticleArrays a, b;
    run(77, ShapeModule::kSphere, false, a);
    run(77, ShapeModule::kSphere, false, b);
    // Exact equality is right here: the same seed gives the same draws and the same arithmetic.
    for (size_t i = 0; i < a.GetSize(); ++i) EXPECT_EQ(a.position[i], b.position[i]);

    // A box with random direction points anywhere; a cone with random direction stays in its cone.
    ParticleArrays box, cone;
    run(5, ShapeModule::kBox, true, box);
    run(5, ShapeModule::kCone, true, cone);
    // Directions spread evenly over a sphere would point backwards for about 100 of the 200
    // particles; asking for more than 50 leaves wide room for chance. The box without random
    // direction would give 0.
    int backwards = 0;
    for (size_t i = 0; i < box.GetSize(); ++i) {
        EXPECT_TRUE(UnitDirection(box.velocity[i]));
        backwards += box.velocity[i].z < 0.0f ? 1 : 0;
        EXPECT_TRUE(InCone(cone.velocity[i]));
    }
    EXPECT_GT(backwards, 50);
}

// Uses a sphere shell of radius 1, where every offset has the same length, so scale and
// translation show up directly in the distance from the origin.
TEST(ParticleShapeModule, EmitterScaleRotationSpeedAndNoAxisChannel) {
    ShapeModule shape;
    shape.type = ShapeModule::kSphereShell;
    ParticleSystemSettings settings;
    ParticleSystemRunState state;
    // Doubles the shell's radius from 1 to 2, while the speed of 3 set below must not be scaled.
    state.emitterScale = Vector3f(2, 2, 2);
    Matrix4x4f m;
    // If the translation by 5 were applied to the offsets, their lengths would no longer be 2.
    m.SetTR(Vector3f(5, 0, 0), Quaternionf::identity());
    ParticleArrays p;
    MakeFreshParticles(p, 50);
    for (size_t i = 0; i < p.GetSize(); ++i) p.velocity[i] = Vector3f(0, 0, 3);
    shape.Start(settings, state, p, m, 0);
    for (size_t i = 0; i < p.GetSize(); ++i) {
        // The offset is rotated and scaled but not translated (the particle already sits at the emitter).
        EXPECT_NEAR(Magnitude(p.position[i]), 2.0f, 1e-4f);
        EXPECT_NEAR(Magnitude(p.velocity[i]), 3.0f, 1e-4f);  // the start speed is kept
    }
    // The module must not switch the optional axis channel on by itself.
    EXPECT_FALSE(p.UsesAxisOfRotation());
}

// Checks the bounds for a cone, which reaches forward only, and for a box with random directions,
// which reaches to all sides.
TEST(ParticleShapeModule, ProceduralBoundsCoverTheShapeAndItsReach) {
    ShapeModule shape;  // the default cone: radius 1, 25 degrees
    Vector3f lo, hi;
    shape.CalculateProceduralBounds(lo, hi, Vector3f(1, 1, 1), 2.0f, 10.0f);
    EXPECT_NEAR(hi.z, 10.0f, 1e-5f);
    EXPECT_NEAR(lo.z, 0.0f, 1e-5f);
    // The rim at 1 plus the sideways part of a reach of 10: 1 + 10 * 0.4226, about 5.23. The lower
    // x bound mirrors it.
    EXPECT_NEAR(hi.x, 1.0f + 10.0f * ShapeSin25(), 1e-4f);
    EXPECT_NEAR(lo.x, -hi.x, 1e-4f);
    shape.type = ShapeModule::kBox;
    shape.randomDirection = true;
    shape.CalculateProceduralBounds(lo, hi, Vector3f(2, 2, 2), -1.0f, 3.0f);
    // The default box is 1 high; scaled by 2 it extends 1 from the centre, and the reach of 3
    // makes 4. Random directions give z the same reach backwards, hence the -4 below.
    EXPECT_NEAR(hi.y, 1.0f + 3.0f, 1e-5f);
    EXPECT_NEAR(lo.z, -1.0f - 3.0f, 1e-5f);
}

class ParticleMeshShapeTest : public ParticleWorldTest {
  protected:
    Morva::Mesh* MakeMesh() {
        Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
        m_Objects.push_back(mesh->GetInstanceID());
        // Two triangles: a big one (area 2) in z = 0 and a small one (area 0.5) in z = 1; the small one
        // has no colour (white) in spirit, but every vertex carries red.
        const Vector3f vertices[6] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0),
                                      Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(0, 1, 1)};
        const Vector3f normals[6] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1),
                                     Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)};
        const ColorRGBA32 colors[6] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
                                       ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
                                       ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255)};
        // The two triangles share no vertex and lie at different z, so a placed particle's z tells
        // which triangle it came from.
        mesh->SetVertices(vertices, 6);
        mesh->SetNormals(normals, 6);
        mesh->SetColors32(colors, 6);
        const uint32_t indices[6] = {0, 1, 2, 3, 4, 5};
        mesh->SetTriangles(indices, 6, 0);
        return mesh;
    }
};

// Checks the three mesh placements, then how the triangle data follows changes to the mesh and
// finally its deletion.
TEST_F(ParticleMeshShapeTest, VerticesEdgesAndTrianglesByArea) {
    ParticleSystem* ps = MakeSystem();
    Morva::Mesh* mesh = MakeMesh();
    ShapeModule& shape = ps->GetShapeModule();
    shape.type = ShapeModule::kMeshShape;
    shape.m_Mesh = mesh;
    ps->GetSettings().randomSeed = 3;
    // Binds the mesh and builds the triangle list, so it has to follow the lines that set the
    // shape up.
    ps->AwakeAfterLoad(0);
    ASSERT_EQ(shape.GetTriangles().size(), 2u);
    EXPECT_FLOAT_EQ(shape.GetTriangles()[0].area, 2.0f);  // largest first
    // The right triangles have legs of 2 and 1, so their areas are 2 and 0.5.
    EXPECT_FLOAT_EQ(shape.GetTotalArea(), 2.5f);

    ParticleSystemSettings settings;
    ParticleSystemRunState state;
    for (int placement : {ShapeModule::kVertex, ShapeModule::kEdge, ShapeModule::kTriangle}) {
        shape.placementMode = placement;
        ParticleArrays p;
        MakeFreshParticles(p, 2000);
        shape.Start(settings, state, p, Matrix4x4f(), 0);
        int onBig = 0;
        for (size_t i = 0; i < p.GetSize(); ++i) {
            const Vector3f& q = p.position[i];
            // The particles start white and are multiplied by the vertex colour, so red keeps 255
            // while green drops to 0.
            EXPECT_EQ(p.color[i].g, 0);  // tinted by the red vertices
            EXPECT_EQ(p.color[i].r, 255);
            const bool big = q.z == 0.0f;
            onBig += big ? 1 : 0;
            const float sum = big ? q.x + q.y : q.x + q.y;
            // The length of the triangle's legs. Its slanted side is the line x + y = edgeLength,
            // so a larger sum lies outside the triangle.
            const float edgeLength = big ? 2.0f : 1.0f;
            EXPECT_LE(sum, edgeLength + 1e-4f);
            if (placement == ShapeModule::kVertex) {
                // Taken alone this would also accept (2, 2), which is no vertex; the check of the
                // sum above rules that out.
                const bool corner = (q.x == 0.0f || q.x == edgeLength) && (q.y == 0.0f || q.y == edgeLength);
                EXPECT_TRUE(corner) << q.x << " " << q.y;
            } else if (placement == ShapeModule::kEdge) {
                // One of the three weights is 0: the point lies on an edge.
                const bool onEdge =
                    std::fabs(q.x) < 1e-5f || std::fabs(q.y) < 1e-5f || std::fabs(sum - edgeLength) < 1e-4f;
                EXPECT_TRUE(onEdge) << q.x << " " << q.y;
            }
            EXPECT_TRUE(UnitDirection(p.velocity[i]));
        }
        if (placement != ShapeModule::kVertex) {
            // Picking by area sends 2 / 2.5 = 0.8 of the particles to the big triangle; picking
            // triangles evenly would give 0.5. The check leaves vertex placement out.
            EXPECT_NEAR(onBig / 2000.0, 0.8, 0.04) << placement;
        }
    }

    // A strip is expanded into its triangles; a mesh of lines places nothing.
    const uint16_t strip[4] = {0, 1, 2, 5};
    // Four strip indices make two triangles, 0 1 2 and one from 1, 2 and 5. The list is up to date
    // at once, without another AwakeAfterLoad.
    mesh->SetIndices(strip, 4, 0, kPrimitiveTriangleStripDeprecated, kMeshIndices16Bit);
    EXPECT_EQ(shape.GetTriangles().size(), 2u);
    const uint16_t lines[4] = {0, 1, 2, 3};
    mesh->SetIndices(lines, 4, 0, kPrimitiveLines, kMeshIndices16Bit);
    // A mesh of lines is let go altogether, which is why the next change to triangles needs
    // AwakeAfterLoad to bind the mesh again.
    EXPECT_EQ(shape.GetResolvedMesh(), nullptr);
    EXPECT_TRUE(shape.GetTriangles().empty());
    // A mesh change rebuilds the data (once bound again), a deleted mesh stops placing.
    const uint32_t one[3] = {0, 1, 2};
    mesh->SetTriangles(one, 3, 0);
    ps->AwakeAfterLoad(0);
    EXPECT_EQ(shape.GetTriangles().size(), 1u);
    const uint32_t two[6] = {0, 1, 2, 3, 4, 5};
    mesh->SetTriangles(two, 6, 0);
    // The mesh is bound again by now, so this change reaches the shape by itself.
    EXPECT_EQ(shape.GetTriangles().size(), 2u);
    DestroyObjectImmediate(mesh, false);
    EXPECT_EQ(shape.GetResolvedMesh(), nullptr);
    ParticleArrays p;
    MakeFreshParticles(p, 3);
    // Without a mesh Start must leave the particles as they came: at the origin and moving along
    // +z.
    shape.Start(settings, state, p, Matrix4x4f(), 0);
    EXPECT_EQ(p.position[0], Vector3f::zero);
    EXPECT_EQ(p.velocity[0], Vector3f(0, 0, 1));
}

// ---------------------------------------------------------------------------------------------------
// Velocity, force, clamp velocity

TEST(ParticleMotionModules, VelocitySpacesAndForcePerStep) {
    ParticleSystemSettings settings;
    settings.moveWithTransform = false;  // simulating in world space
    ParticleSystemRunState state;
    // A quarter turn about z takes +y to -x. The translation by 3 in the matrix must not show up
    // in a velocity.
    Quaternionf q = AxisAngleToQuaternion(Vector3f(0, 0, 1), 3.1415927f * 0.5f);
    state.localToWorld.SetTR(Vector3f(3, 0, 0), q);
    VelocityModule velocity;
    velocity.x.scalar = 0.0f;
    velocity.y.scalar = 1.0f;
    velocity.z.scalar = 0.0f;
    ParticleArrays p;
    MakeFreshParticles(p, 2);
    velocity.Update(settings, state, p, 0, 2);
    EXPECT_NEAR(p.animatedVelocity[0].x, -1.0f, 1e-5f);  // local +y is world -x
    EXPECT_NEAR(p.animatedVelocity[0].y, 0.0f, 1e-5f);
    velocity.inWorldSpace = true;
    // Update adds to animatedVelocity, so the result of the first call has to be cleared before
    // the second.
    p.animatedVelocity[0] = Vector3f::zero;
    velocity.Update(settings, state, p, 0, 1);
    EXPECT_NEAR(p.animatedVelocity[0].y, 1.0f, 1e-5f);

    ForceModule force;
    force.x.scalar = 0.0f;
    force.y.scalar = -9.81f;
    force.z.scalar = 0.0f;
    force.inWorldSpace = true;
    p.velocity[0] = Vector3f::zero;
    force.Update(settings, state, p, 0, 1, 0.02f);
    // One step adds force times time: -9.81 * 0.02 = -0.1962.
    EXPECT_NEAR(p.velocity[0].y, -0.1962f, 1e-6f);

    // Random per frame: two identical particles get different forces.
    force.randomizePerFrame = true;
    force.y.minMaxState = kMinMaxTwoConstants;
    force.y.minCurve = AnimationCurve();
    force.y.minCurve.AddKey(Keyframe(0.0f, 0.0f));
    force.y.scalar = 1.0f;
    MakeFreshParticles(p, 2);
    // With equal seeds, a value drawn from the particle's seed would be the same for both, so a
    // difference can only come from the draw made per frame.
    p.randomSeed[1] = p.randomSeed[0];
    force.Update(settings, state, p, 0, 2, 1.0f);
    EXPECT_NE(p.velocity[0].y, p.velocity[1].y);
}

// Goes through the limit on the whole speed, a particle almost at rest, the limit per axis and the
// repair of stored values.
TEST(ParticleMotionModules, ClampMagnitudePerAxisAndRest) {
    ParticleSystemSettings settings;
    ParticleSystemRunState state;
    ClampVelocityModule clamp;
    clamp.magnitude.scalar = 1.0f;
    struct Case {
        float dampen;
        std::vector<float> speeds;
    } cases[] = {{1.0f, {1.0f, 1.0f}}, {0.5f, {3.0f, 2.0f, 1.5f}}, {0.0f, {5.0f, 5.0f}}};
    for (const Case& c : cases) {
        clamp.dampen = c.dampen;
        ParticleArrays p;
        MakeFreshParticles(p, 1);
        p.velocity[0] = Vector3f(0, 4, 0);
        // The total speed is 4 + 1 = 5 against a limit of 1. Each update removes the dampen share
        // of what is above the limit: with 0.5 the excess of 4 shrinks to 2, 1 and 0.5, giving
        // speeds of 3, 2 and 1.5. With 1 the limit holds at once, with 0 it does nothing.
        p.animatedVelocity[0] = Vector3f(0, 1, 0);  // the limit holds for the total
        for (float expected : c.speeds) {
            clamp.Update(settings, state, p, 0, 1);
            EXPECT_NEAR(Magnitude(p.velocity[0] + p.animatedVelocity[0]), expected, 1e-5f) << c.dampen;
        }
    }
    ParticleArrays p;
    MakeFreshParticles(p, 2);
    // Far too slow to be normalized with any meaning; the result has to be exactly zero and not
    // some tiny or invalid vector.
    p.velocity[0] = Vector3f(1e-6f, 0, 0);
    clamp.dampen = 1.0f;
    clamp.Update(settings, state, p, 0, 1);
    EXPECT_EQ(p.velocity[0] + p.animatedVelocity[0], Vector3f::zero);

    clamp.separateAxis = true;
    clamp.x.scalar = clamp.y.scalar = clamp.z.scalar = 1.0f;
    p.velocity[1] = Vector3f(-4, 0.5f, 0);
    clamp.Update(settings, state, p, 1, 2);
    // Each axis is limited by its own size and keeps its sign: -4 becomes -1, while 0.5 is below
    // the limit and stays. A limit on the whole speed would have changed y too.
    EXPECT_EQ(p.velocity[1], Vector3f(-1, 0.5f, 0));

    clamp.dampen = 3.0f;
    clamp.magnitude.scalar = -2.0f;
    // Pulls a dampen above 1 back to 1 and a negative limit up to 0.
    clamp.CheckConsistency();
    EXPECT_EQ(clamp.dampen, 1.0f);
    EXPECT_EQ(clamp.magnitude.scalar, 0.0f);
}

// The integral from 0 to t of f, and the integral of that, by the trapezoid rule on n steps.
void NumericIntegrals(const std::function<float(float)>& f, float t, double& once, double& twice) {
    // Enough steps to keep the error of the rule well below the tolerance of the comparison.
    const int n = 4000;
    const double h = double(t) / n;
    once = twice = 0.0;
    double previous = f(0.0f);
    for (int k = 1; k <= n; ++k) {
        const double value = f(float(k * h));
        // The second integral needs the first one at both ends of the step, so its old value is
        // saved before it grows. For f = 1 the results are t and t * t / 2.
        const double before = once;
        once += 0.5 * h * (previous + value);
        twice += 0.5 * h * (before + once);
        previous = value;
    }
}

TEST(ParticleMotionModules, IntegratedFormsMatchANumericIntegration) {
    // Curves: a constant, two constants, a two-segment curve, and a five-key curve (no two-segment form).
    std::vector<MinMaxCurve> curves;
    MinMaxCurve constant;
    constant.scalar = -2.5f;
    curves.push_back(constant);
    MinMaxCurve two = constant;
    two.minMaxState = kMinMaxTwoConstants;
    two.minCurve = AnimationCurve();
    two.minCurve.AddKey(Keyframe(0.0f, -1.0f));
    two.maxCurve = AnimationCurve();
    two.maxCurve.AddKey(Keyframe(0.0f, 3.0f));
    curves.push_back(two);
    curves.push_back(ParticleTestCurve({{0.0f, 0.0f}, {0.4f, 2.0f}, {1.0f, -1.0f}}, 1.5f));
    MinMaxCurve twoCurves = ParticleTestCurve({{0.0f, 1.0f}, {1.0f, 3.0f}});
    twoCurves.minCurve = AnimationCurve();
    twoCurves.minCurve.AddKey(Keyframe(0.0f, -1.0f));
    twoCurves.minCurve.AddKey(Keyframe(1.0f, 0.0f));
    twoCurves.minMaxState = kMinMaxTwoCurves;
    twoCurves.BuildCurves();
    curves.push_back(twoCurves);
    curves.push_back(ParticleTestCurve({{0.0f, 1.0f}, {0.2f, -1.0f}, {0.5f, 2.0f}, {0.7f, 0.0f}, {1.0f, 1.0f}}));
    // Makes sure that the five-key curve really takes the general path; if it were optimized, the
    // test would cover the two-segment form twice and the other not at all.
    EXPECT_FALSE(curves.back().optimized);

    ParticleSystemSettings settings;
    ParticleSystemRunState state;
    for (size_t c = 0; c < curves.size(); ++c) {
        VelocityModule velocity;
        ForceModule force;
        // All axes use the same curve, but each is compared on its own, so a mix-up in the random
        // values of the axes would show in the curves that have a minimum and a maximum.
        velocity.x = velocity.y = velocity.z = curves[c];
        force.x = force.y = force.z = curves[c];
        ASSERT_TRUE(velocity.IsIntegrable() && force.IsIntegrable()) << c;
        // One set of particles for each module, with equal seeds and ages, so that the two results
        // do not add up.
        ParticleArrays pv, pf;
        MakeFreshParticles(pv, 3);
        MakeFreshParticles(pf, 3);
        for (size_t i = 0; i < 3; ++i) {
            pv.startLifetime[i] = pf.startLifetime[i] = 2.0f;
            pv.lifetime[i] = pf.lifetime[i] = 2.0f - 0.6f * float(i + 1);  // ages 0.3, 0.6, 0.9
            // Starting at rest at the origin, the particles end up with nothing but the module's
            // own contribution.
            pv.velocity[i] = pf.velocity[i] = Vector3f::zero;
        }
        // Works out in one call what stepping a particle from birth to its present age would add
        // up to.
        velocity.UpdateProcedural(settings, state, pv);
        force.UpdateProcedural(settings, state, pf);
        for (size_t i = 0; i < 3; ++i) {
            const float t = 0.3f * float(i + 1);
            // The velocity module's x uses the first random value of its stream; the force module's too.
            ParticleArrays probe;
            MakeFreshParticles(probe, 1);
            // The probe takes the seed of the particle it stands for and so draws the same random
            // values. Moving its age then reads the curve that this particle follows.
            probe.randomSeed[0] = pv.randomSeed[i];
            probe.startLifetime[0] = 2.0f;
            for (int axis = 0; axis < 3; ++axis) {
                auto curveAt = [&](VelocityModule* v, ForceModule* f) {
                    // v, f and axis are copied because the returned function outlives the call
                    // that v and f are parameters of; the probe and the settings outlive it and
                    // are taken by reference.
                    return [&, v, f, axis](float x) {
                        // Turns a normalized age into the time left: x = 0.3 of a 2 s life leaves
                        // 1.4 s.
                        probe.lifetime[0] = 2.0f * (1.0f - x);
                        // Both modules add to what is there, so each reading has to start from
                        // zero.
                        probe.velocity[0] = probe.animatedVelocity[0] = Vector3f::zero;
                        if (v) v->Update(settings, state, probe, 0, 1);
                        // With a step of 1 s the velocity gained is the force itself.
                        if (f) f->Update(settings, state, probe, 0, 1, 1.0f);
                        return v ? probe.animatedVelocity[0][axis] : probe.velocity[0][axis];
                    };
                };
                double once, twice;
                NumericIntegrals(curveAt(&velocity, nullptr), t, once, twice);
                // t is a share of the 2 s life, so one integral is scaled by 2 to get seconds. For
                // the constant -2.5 and t = 0.3 the position is 2 * -0.75 = -1.5.
                EXPECT_NEAR(pv.position[i][axis], 2.0 * once, 2e-3) << c << " " << i;
                NumericIntegrals(curveAt(nullptr, &force), t, once, twice);
                EXPECT_NEAR(pf.velocity[i][axis], 2.0 * once, 2e-3) << c << " " << i;
                // Integrating twice scales by the lifetime twice, hence 4: for the constant -2.5
                // and t = 0.3 this is 4 * -0.1125 = -0.45, the same as half of -2.5 times 0.6
                // squared.
                EXPECT_NEAR(pf.position[i][axis], 4.0 * twice, 2e-3) << c << " " << i;
            }
        }
    }
}

class ParticleModuleSystemTest : public ParticleWorldTest {
  protected:
    // Makes a system with a fixed seed and a cycle of 1 s. With a rate of 0 the only particles are
    // those a test emits itself, or those a burst or a parent system asks for.
    ParticleSystem* MakeSteady(float rate, float lifetime) {
        ParticleSystem* ps = MakeSystem();
        ps->GetSettings().randomSeed = 4321;
        ps->GetSettings().lengthInSec = 1.0f;
        ps->GetInitialModule().startLifetime.SetScalar(lifetime);
        // High enough that the particle limit does not cut any count in these tests.
        ps->GetInitialModule().maxNumParticles = 100000;
        ps->GetEmissionModule().data.rate.SetScalar(rate);
        ps->AwakeAfterLoad(0);
        return ps;
    }
};

// Builds the same system twice, once computed in one go and once stepped, and compares the
// particles at 1.5 s.
TEST_F(ParticleModuleSystemTest, ProceduralRebuildMatchesSteppingWithShapeVelocityForceAndRotation) {
    auto configure = [this](bool local) {
        ParticleSystem* ps = MakeSteady(20.0f, 2.0f);
        ps->GetSettings().moveWithTransform = local;
        ps->GetVelocityModule().enabled = true;
        ps->GetVelocityModule().x = ParticleTestCurve({{0.0f, 0.0f}, {1.0f, 2.0f}});
        ps->GetVelocityModule().y.scalar = 0.5f;
        ps->GetVelocityModule().z.scalar = 0.0f;
        ps->GetForceModule().enabled = true;
        ps->GetForceModule().x.scalar = 0.0f;
        ps->GetForceModule().y.scalar = -3.0f;
        ps->GetForceModule().z.scalar = 0.0f;
        ps->GetRotationModule().enabled = true;
        ps->GetRotationModule().curve.scalar = 1.0f;
        // MakeSteady has already awakened the system once; it is done again because the modules
        // were changed since.
        ps->AwakeAfterLoad(0);
        return ps;
    };
    ParticleSystem* procedural = configure(true);
    ASSERT_TRUE(procedural->ComputeSupportsProcedural());
    // This test calls Simulate without Play before it, so it puts the answer into the run state by
    // hand.
    procedural->GetRunState().supportsProcedural = true;
    ParticleSystem* stepped = configure(false);  // world space: always stepped; the emitter stands still
    stepped->GetRunState().supportsProcedural = stepped->ComputeSupportsProcedural();
    procedural->Simulate(true, 1.5f);
    EXPECT_TRUE(procedural->IsProcedural());
    stepped->Simulate(true, 1.5f);
    EXPECT_FALSE(stepped->IsProcedural());
    auto key = [](ParticleSystem* ps) {
        std::vector<std::pair<float, Vector3f>> v;
        const ParticleArrays& p = ps->GetParticles();
        for (size_t i = 0; i < p.GetSize(); ++i) v.push_back({p.lifetime[i], p.position[i]});
        // The two paths may store their particles in a different order. Sorting by the time left
        // pairs up those born at the same moment.
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return v;
    };
    const auto a = key(procedural), b = key(stepped);
    // 20 a second for 1.5 s is about 30 particles, and with a lifetime of 2 s none has died yet.
    ASSERT_GT(a.size(), 20u);
    // The counts may differ by one particle at the end of the run. The loop below therefore leaves
    // out the last one, which has the most time left and is the youngest.
    ASSERT_NEAR(double(a.size()), double(b.size()), 1.0);
    // The stepped particles integrate the force with one step's lag per step: loose tolerance.
    for (size_t i = 0; i + 1 < std::min(a.size(), b.size()); ++i) {
        EXPECT_NEAR(a[i].second.x, b[i].second.x, 0.05f) << i;
        EXPECT_NEAR(a[i].second.y, b[i].second.y, 0.08f) << i;
        EXPECT_NEAR(a[i].second.z, b[i].second.z, 0.05f) << i;
    }
}

// ---------------------------------------------------------------------------------------------------
// Colour, size, rotation, sheet

TEST(ParticleLookModules, ColourSizeAndRotationByAgeAndSpeed) {
    ParticleArrays p;
    MakeFreshParticles(p, 3);
    for (size_t i = 0; i < 3; ++i) p.color[i] = ColorRGBA32(200, 100, 50, 255);
    p.lifetime[0] = 1.0f;  // age 0
    p.lifetime[1] = 0.5f;  // half
    p.lifetime[2] = 0.0f;  // end
    ColorModule color;
    color.gradient.minMaxState = kMinMaxGradientGradient;
    // The gradient runs from opaque white to transparent black, so it multiplies a colour by 1 at
    // birth and by 0 at death. The 16-bit key times 0 and 65535 stand for 0 and 1.
    const ColorRGBA32 keys[2] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(0, 0, 0, 0)};
    const uint16_t times[2] = {0, 65535};
    const uint8_t alphas[2] = {255, 0};
    color.gradient.maxGradient.SetColorKeys(keys, times, 2);
    color.gradient.maxGradient.SetAlphaKeys(alphas, times, 2);
    // Update multiplies into out, so out has to start as a copy of the stored colours.
    ColorRGBA32 out[3] = {p.color[0], p.color[1], p.color[2]};
    color.Update(p, out, 0, 3);
    EXPECT_EQ(out[0], ColorRGBA32(200, 100, 50, 255));
    // Half way the gradient is at about one half: 200, 100, 50 becomes about 100, 50, 25.
    EXPECT_NEAR(out[1].r, 100, 1);
    EXPECT_NEAR(out[1].g, 50, 1);
    EXPECT_NEAR(out[1].b, 25, 1);
    EXPECT_NEAR(out[1].a, 127, 1);
    EXPECT_EQ(out[2], ColorRGBA32(0, 0, 0, 0));
    EXPECT_EQ(p.color[1], ColorRGBA32(200, 100, 50, 255));  // the stored colour is untouched

    // By speed over (2, 4): speeds 1, 3, 10 read the gradient at 0, 0.5, 1.
    ColorBySpeedModule bySpeed;
    bySpeed.gradient = color.gradient;
    bySpeed.range = Vector2f(2, 4);
    const float speeds[3] = {1.0f, 3.0f, 10.0f};
    for (size_t i = 0; i < 3; ++i) {
        p.velocity[i] = Vector3f(0, speeds[i], 0);
        out[i] = ColorRGBA32(200, 100, 50, 255);
    }
    bySpeed.Update(p, out, 0, 3);
    EXPECT_EQ(out[0], ColorRGBA32(200, 100, 50, 255));
    EXPECT_NEAR(out[1].r, 100, 1);
    EXPECT_EQ(out[2], ColorRGBA32(0, 0, 0, 0));

    SizeModule size;
    // The scalar of 2 multiplies the curve, which falls from 1 to -1: 2 at birth, 0 half way and
    // -2 at the end.
    size.curve = ParticleTestCurve({{0.0f, 1.0f}, {1.0f, -1.0f}}, 2.0f);
    float sizes[3] = {1.0f, 1.0f, 1.0f};
    size.Update(p, sizes, 0, 3);
    EXPECT_NEAR(sizes[0], 2.0f, 1e-5f);
    EXPECT_NEAR(sizes[1], 0.0f, 1e-5f);
    EXPECT_EQ(sizes[2], 0.0f);  // a negative curve draws size 0

    SizeBySpeedModule sizeBySpeed;
    sizeBySpeed.range = Vector2f(5, 5);
    // A range with equal ends would divide by zero when a speed is mapped into it. The size module
    // moves the lower end down by 0.001, and the rotation module below moves the upper end up by
    // as much.
    sizeBySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(sizeBySpeed.range.x, 4.999f);
    RotationBySpeedModule rotationBySpeed;
    rotationBySpeed.range = Vector2f(5, 5);
    rotationBySpeed.CheckConsistency();
    EXPECT_FLOAT_EQ(rotationBySpeed.range.y, 5.001f);

    ParticleSystemSettings settings;
    ParticleSystemRunState state;
    RotationModule rotation;
    rotation.curve.scalar = 2.0f;
    rotation.Update(settings, state, p, 0, 3);  // no rotational-speed channel: nothing to change
    p.SetUsesRotationalSpeed();
    // Sets the new channel to a known start, because both rotation modules add to it.
    for (size_t i = 0; i < 3; ++i) p.rotationalSpeed[i] = 0.0f;
    rotation.Update(settings, state, p, 0, 3);
    rotationBySpeed.curve = ParticleTestCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
    rotationBySpeed.range = Vector2f(0, 10);
    rotationBySpeed.Update(settings, state, p, 0, 3);
    // The first module adds 2. The particles still have the speeds 1, 3 and 10 from above; over
    // the range 0 to 10 the first reads the curve at 0.1 and the last at 1, which gives 2.1 and 3.
    EXPECT_FLOAT_EQ(p.rotationalSpeed[0], 2.1f);
    EXPECT_FLOAT_EQ(p.rotationalSpeed[2], 3.0f);
}

TEST(ParticleLookModules, SheetIndexTable) {
    ParticleArrays p;
    MakeFreshParticles(p, 64);
    // Particle i has the age i / 64, so an index can be read as an age: 16 is 0.25 and 40 is
    // 0.625.
    for (size_t i = 0; i < p.GetSize(); ++i) p.lifetime[i] = 1.0f - float(i) / 64.0f;
    UVModule uv;
    std::vector<float> sheet(p.GetSize());
    // cycles 1, value exactly 1: the fractional part, frame 0 again.
    uv.frameOverTime.scalar = 1.0f;
    uv.Update(p, sheet.data(), 0, p.GetSize());
    EXPECT_EQ(sheet[10], 0.0f);
    // A linear animation over two cycles.
    uv.frameOverTime = ParticleTestCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
    uv.cycles = 2.0f;
    uv.Update(p, sheet.data(), 0, p.GetSize());
    // Two cycles double the age and only the fraction counts: 0.25 * 2 = 0.5, and 0.625 * 2 = 1.25
    // wraps to 0.25.
    EXPECT_NEAR(sheet[16], 0.5f, 1e-4f);   // age 0.25
    EXPECT_NEAR(sheet[40], 0.25f, 1e-4f);  // age 0.625
    // Single row 2 of 4 rows: [0.5, 0.75).
    uv.tilesX = 3;
    uv.tilesY = 4;
    // Selects the mode in which the animation stays within one row. With four rows each takes a
    // quarter of the range, so row 2 starts at 2 / 4.
    uv.animationType = 1;
    uv.rowIndex = 2;
    uv.randomRow = false;
    uv.Update(p, sheet.data(), 0, p.GetSize());
    for (float s : sheet) {
        EXPECT_GE(s, 0.5f);
        EXPECT_LT(s, 0.75f);
    }
    // A random row is one whole row.
    uv.randomRow = true;
    uv.Update(p, sheet.data(), 0, p.GetSize());
    for (float s : sheet) {
        // The small addition keeps a value that rounding has put just below a row's start from
        // being counted to the row before.
        const float row = std::floor(s * 4.0f + 1e-5f);
        EXPECT_LT(s - row / 4.0f, 0.25f);
    }
    // Stored values repaired on load.
    UVModule stored;
    stored.rowIndex = 7;
    stored.tilesY = 4;
    stored.cycles = 2.7f;
    // The row is held below the number of rows, so 7 of 4 becomes 3. Cycles are cut to a whole
    // number, 2.7 to 2, but do not go below 1.
    stored.CheckConsistency();
    EXPECT_EQ(stored.rowIndex, 3);
    EXPECT_EQ(stored.cycles, 2.0f);
    stored.cycles = 0.5f;
    stored.CheckConsistency();
    EXPECT_EQ(stored.cycles, 1.0f);
}

// Each change is made between Stop and Play, since it is Play that has to notice modules switched
// on or off in code.
TEST_F(ParticleModuleSystemTest, ModulesSwitchedOnInCodeDecideWhetherASystemIsProcedural) {
    ParticleSystem* ps = MakeSteady(10.0f, 1.0f);
    ps->Play();
    EXPECT_TRUE(ps->IsProcedural());
    ps->Stop();
    ps->GetClampVelocityModule().enabled = true;  // clamping cannot be fast-forwarded
    ps->Play();
    EXPECT_FALSE(ps->IsProcedural());
    ps->Stop();
    ps->GetClampVelocityModule().enabled = false;
    ps->GetForceModule().enabled = true;
    // A force drawn anew in each frame has no fixed curve to integrate, so the system has to be
    // stepped.
    ps->GetForceModule().randomizePerFrame = true;
    ps->Play();
    EXPECT_FALSE(ps->IsProcedural());
    ps->Stop();
    ps->GetForceModule().randomizePerFrame = false;
    ps->Play();
    EXPECT_TRUE(ps->IsProcedural());
}

TEST_F(ParticleModuleSystemTest, RenderDataAppliesTheLookModulesInOrder) {
    ParticleSystem* ps = MakeSteady(0.0f, 1.0f);
    ps->GetShapeModule().enabled = false;
    ps->Play();
    ps->Emit(2);
    ps->GetSizeModule().enabled = true;
    ps->GetSizeModule().curve.scalar = 3.0f;
    ps->GetUVModule().enabled = true;
    ps->GetUVModule().frameOverTime.scalar = 0.25f;
    ColorRGBA32 colors[2];
    // The 9s are values that the module does not give, so the checks prove that sheet is written,
    // also when the sheet module is off and the result is 0.
    float sizes[2], sheet[2] = {9, 9};
    ps->EvaluateRenderData(ps->GetParticles(), colors, sizes, 0, 2, sheet);
    // The size module scales the particle's stored size instead of replacing it.
    EXPECT_FLOAT_EQ(sizes[0], ps->GetParticles().size[0] * 3.0f);
    EXPECT_FLOAT_EQ(sheet[1], 0.25f);
    ps->GetUVModule().enabled = false;
    ps->EvaluateRenderData(ps->GetParticles(), colors, sizes, 0, 2, sheet);
    EXPECT_EQ(sheet[0], 0.0f);
    int x, y;
    ps->GetTextureSheetTiles(x, y);
    // With the sheet module off the texture counts as a single tile.
    EXPECT_EQ(x * y, 1);
}

// ---------------------------------------------------------------------------------------------------
// Sub-emitters

TEST_F(ParticleModuleSystemTest, BirthSubEmittersFollowLivingParticlesAfterTheirDelay) {
    // The parent's own rate is 0, so it holds just the two particles emitted below. A lifetime of
    // 5 s keeps all particles alive for the whole test.
    ParticleSystem* parent = MakeSteady(0.0f, 5.0f);
    ParticleSystem* child = MakeSteady(10.0f, 5.0f);
    ParticleSystem* late = MakeSteady(10.0f, 5.0f);
    late->GetSettings().startDelay = 0.5f;
    parent->GetSubModule().enabled = true;
    parent->GetSubModule().subEmitters[SubModule::kBirth][1] = child;  // the first slot is empty
    parent->GetSubModule().subEmitters[SubModule::kCollision][0] = late;
    EXPECT_EQ(parent->GetSubModule().GetSubEmitterCount(SubModule::kBirth), 1);
    ParticleSystem* all[6];
    // The list skips empty slots and has the birth kind first, so child comes out at index 0
    // although it sits in slot 1.
    EXPECT_EQ(parent->GetSubModule().GetAllSubEmitters(all), 2);
    EXPECT_EQ(all[0], child);
    parent->Play();
    parent->Emit(2);
    // Children just made may still wait in the incoming array, so the checks count both places; 2
    // parents * 10 a second * 0.4 s gives 8.
    for (int i = 0; i < 20; ++i) Frame(0.02f);  // 0.4 s
    // Two parents at 10 a second each for about 0.4 s.
    EXPECT_NEAR(child->GetParticleCount() + int(child->GetIncoming().GetSize()), 8, 2);
    EXPECT_EQ(late->GetParticleCount(), 0);  // collision kind: nothing collides

    // A birth sub-emitter with a delay emits nothing for younger parents.
    parent->GetSubModule().subEmitters[SubModule::kBirth][1] = late;
    // The parents reach an age of about 0.5 s, which is just the delay of late, so nothing may
    // have come out yet.
    for (int i = 0; i < 5; ++i) Frame(0.02f);  // parents about 0.5 s old
    EXPECT_EQ(late->GetParticleCount() + int(late->GetIncoming().GetSize()), 0);
    // Another 0.3 s past the delay would give up to 2 * 10 * 0.3 = 6 particles; the check asks
    // only for more than 2.
    for (int i = 0; i < 15; ++i) Frame(0.02f);
    EXPECT_GT(late->GetParticleCount() + int(late->GetIncoming().GetSize()), 2);
}

// ---------------------------------------------------------------------------------------------------
// Collision

class ParticleCollisionTest : public ParticleModuleSystemTest {
  protected:
    // A horizontal plane at height 0 and a system colliding with it.
    ParticleSystem* MakeCollider() {
        GameObject* plane = CreateGameObjectWithTransform("Plane");
        m_Objects.push_back(plane->GetInstanceID());
        ParticleSystem* ps = MakeSteady(0.0f, 4.0f);
        CollisionModule& c = ps->GetCollisionModule();
        c.enabled = true;
        // The plane's slot is not the first one, so the module has to look past empty slots.
        c.planes[2] = plane->GetTransform();
        c.particleRadius = 0.1f;
        return ps;
    }
    // One particle at height y after this step's move with velocity v; returns the arrays after the step.
    void Step(ParticleSystem* ps, ParticleArrays& p, float y, const Vector3f& v, float lifetime = 3.0f) {
        // Builds the arrays anew on each call, so nothing carries over from an earlier step except
        // the settings the test has changed.
        MakeFreshParticles(p, 1);
        p.position[0] = Vector3f(0, y, 0);
        p.velocity[0] = v;
        p.startLifetime[0] = 4.0f;
        p.lifetime[0] = lifetime;
        ParticleSystemRunState& state = ps->GetRunState();
        // Puts the planes for this step into the run state and so has to run before Update. Doing
        // it on every call also makes a moved or removed plane count at once.
        ps->GetCollisionModule().PreparePlanes(ps->GetSettings(), state);
        ps->GetCollisionModule().Update(*ps, ps->GetSettings(), state, p, 0, 0.02f);
    }
};

TEST_F(ParticleCollisionTest, PlaneBounceDampenLifetimeLossAndKillSpeed) {
    ParticleSystem* ps = MakeCollider();
    CollisionModule& c = ps->GetCollisionModule();
    struct Case {
        float bounce, dampen;
        float height, speed;
    } cases[] = {{1.0f, 0.0f, 0.25f, 10.0f}, {0.0f, 0.0f, 0.1f, 0.0f}, {1.0f, 0.5f, 0.175f, 5.0f}};
    for (const Case& k : cases) {
        c.bounce = k.bounce;
        c.dampen = k.dampen;
        ParticleArrays p;
        Step(ps, p, -0.05f, Vector3f(1, -10, 0));  // was at 0.15, moved 0.2 down this step
        ASSERT_EQ(p.GetSize(), 1u);
        EXPECT_NEAR(p.position[0].y, k.height, 1e-5f) << k.bounce << " " << k.dampen;
        EXPECT_NEAR(p.velocity[0].y, k.speed, 1e-4f);
        // Dampen also slows the motion along the plane, which bounce leaves alone.
        EXPECT_NEAR(p.velocity[0].x, 1.0f - k.dampen, 1e-5f);
    }
    c.bounce = 1.0f;
    c.dampen = 0.0f;
    c.energyLossOnCollision = 0.5f;
    ParticleArrays p;
    Step(ps, p, -0.05f, Vector3f(0, -10, 0), 3.0f);
    EXPECT_EQ(p.GetSize(), 1u);
    // The loss is a share of the start lifetime and not of the time left: 3 - 0.5 * 4 = 1. A
    // second hit would take it below 0, so the particle is removed.
    EXPECT_FLOAT_EQ(p.lifetime[0], 1.0f);
    Step(ps, p, -0.05f, Vector3f(0, -10, 0), 1.0f);  // the second hit takes the rest
    EXPECT_EQ(p.GetSize(), 0u);

    c.energyLossOnCollision = 0.0f;
    c.minKillSpeed = 3.0f;
    Step(ps, p, -0.05f, Vector3f(0, -2, 0));
    // Speed 2 is below the limit of 3 and the particle is removed; the next step shows that a
    // speed of exactly 3 survives.
    EXPECT_EQ(p.GetSize(), 0u);
    Step(ps, p, -0.05f, Vector3f(0, -3, 0));
    EXPECT_EQ(p.GetSize(), 1u);
    // Far above the plane nothing happens; a plane object that is gone is no plane.
    Step(ps, p, 5.0f, Vector3f(0, -3, 0));
    EXPECT_EQ(p.velocity[0].y, -3.0f);
    c.planes[2] = PPtr<Morva::Transform>();
    Step(ps, p, -0.05f, Vector3f(0, -3, 0));
    // The particle keeps falling although it is below height 0, so the lost plane no longer has
    // any effect.
    EXPECT_EQ(p.velocity[0].y, -3.0f);
}

TEST_F(ParticleCollisionTest, CollisionsFireTheCollisionSubEmittersOncePerHit) {
    // A system pointing down (+z turned onto -y) over a plane at y = -1, simulating in its own space.
    ParticleSystem* parent = MakeCollider();
    parent->GetGameObjectPtr()->GetTransform()->SetRotation(
        AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.1415927f * 0.5f));
    // The plane's slot holds a general reference, so the transform is taken out with a cast in
    // order to move it.
    Morva::Transform* plane = static_cast<Morva::Transform*>(parent->GetCollisionModule().planes[2].Get());
    plane->SetPosition(Vector3f(0, -1, 0));
    parent->GetCollisionModule().bounce = 0.0f;  // they stay on the plane afterwards
    parent->GetCollisionModule().particleRadius = 0.01f;
    parent->GetShapeModule().enabled = false;
    parent->GetInitialModule().startSpeed.SetScalar(10.0f);
    ParticleSystem* child = MakeSteady(0.0f, 5.0f);
    // The child has no rate, only a burst of 2 at time 0, so its particle count is twice the
    // number of collisions it was told about.
    child->GetEmissionModule().data.burstsInUse = 1;
    child->GetEmissionModule().data.burstTime[0] = 0.0f;
    child->GetEmissionModule().data.burstCount[0] = 2;
    parent->GetSubModule().enabled = true;
    parent->GetSubModule().subEmitters[SubModule::kCollision][0] = child;
    parent->Play();
    parent->Emit(3);
    for (int i = 0; i < 4; ++i) Frame(0.02f);  // 0.8 units down: not yet
    EXPECT_EQ(child->GetParticleCount(), 0);
    // At 10 units a second a frame covers 0.2, so the plane 1 unit below is reached around the
    // fifth frame. The later frames show that particles resting on it do not fire again: 3 hits *
    // 2 = 6.
    for (int i = 0; i < 6; ++i) Frame(0.02f);
    EXPECT_EQ(child->GetParticleCount(), 6);
    ASSERT_EQ(parent->GetParticleCount(), 3);
    // The particles are stored in the system's own space, so the position is brought into the
    // world first. There it is the plane at -1 plus the radius of 0.01.
    const Vector3f world = parent->GetRunState().localToWorld.MultiplyPoint3(parent->GetParticles().position[0]);
    EXPECT_NEAR(world.y, -0.99f, 1e-3f);
}

// The ground y = 0 as the physics world: counts the rays it is asked.
class GroundRaycast final : public IRaycast {
  public:
    // Writes the hits one after another, without gaps for the misses; segmentIndex tells which ray
    // each belongs to.
    size_t BatchIntersect(const RaycastSegment* segments, size_t count, RaycastBatchHit* output, uint32_t,
                          bool staticOnly) override {
        // Counts every ray asked for, hit or not, so a test can tell a real cast from an answer
        // out of the cache.
        rays += count;
        lastStaticOnly = staticOnly;
        size_t hits = 0;
        for (size_t i = 0; i < count; ++i) {
            const RaycastSegment& s = segments[i];
            // Only a segment that crosses the ground downwards hits, which also keeps the divisor
            // in the next line above zero.
            if (!(s.start[1] >= 0.0f && s.end[1] < 0.0f)) continue;
            // The share of the segment before the ground: from 0.15 to -0.05 it is 0.15 / 0.2 =
            // 0.75.
            const float f = s.start[1] / (s.start[1] - s.end[1]);
            RaycastBatchHit& h = output[hits++];
            h.segmentIndex = int32_t(i);
            for (int k = 0; k < 3; ++k) {
                h.hit.point[k] = s.start[k] + (s.end[k] - s.start[k]) * f;
                h.hit.normal[k] = k == 1 ? 1.0f : 0.0f;
            }
            // Collider and body get different IDs, so a test notices if the two are mixed up in an
            // event.
            h.hit.colliderInstanceID = 11;
            h.hit.bodyInstanceID = 12;
        }
        return hits;
    }
    // Never hits, so a collision in these tests can only have come from the batch call.
    bool Intersect(const Vector3f&, const Vector3f&, uint32_t, RaycastServiceHit&, float) override { return false; }
    size_t rays = 0;
    bool lastStaticOnly = false;
};

// Runs the module on the same four falling particles again and again, changing one thing at a
// time: the ray budget, the direction, the cell size, the quality and the raycast itself.
TEST_F(ParticleCollisionTest, WorldCollisionCachesSurfacesByCell) {
    GroundRaycast ground;
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&ground);
    ParticleSystem* ps = MakeSteady(0.0f, 4.0f);
    CollisionModule& c = ps->GetCollisionModule();
    c.enabled = true;
    // Type 1 collides with the world through the raycast instead of with the planes.
    c.type = 1;
    // This quality spends the ray budget, asks for static colliders only and remembers the
    // surfaces it finds.
    c.quality = 1;
    c.collisionMessages = true;
    ParticleSystemRunState& state = ps->GetRunState();
    auto fill = [](ParticleArrays& p) {
        MakeFreshParticles(p, 4);
        for (size_t i = 0; i < 4; ++i) {
            p.position[i] = Vector3f(0.1f * float(i), -0.05f, 0.0f);  // from 0.15 to -0.05 this step
            p.velocity[i] = Vector3f(0, -10, 0);
        }
    };
    ParticleArrays p;
    fill(p);
    // Just enough for one ray per particle, so the budget is used up after this step and is not
    // filled again by the test.
    state.rayBudget = 4;
    state.traceCursor = 0;
    c.Update(*ps, ps->GetSettings(), state, p, 0, 0.02f);
    EXPECT_EQ(ground.rays, 4u);
    EXPECT_TRUE(ground.lastStaticOnly);
    EXPECT_EQ(state.rayBudget, 0u);
    EXPECT_GT(c.GetCacheSize(), 0u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(p.velocity[i].y, 10.0f, 1e-4f) << i;
    EXPECT_EQ(p.GetCurrentCollisionEvents().size(), 4u);
    EXPECT_EQ(p.GetCurrentCollisionEvents()[0].bodyInstanceID, 12);

    // The next step has no rays left: the same cells answer from the cache.
    fill(p);
    c.Update(*ps, ps->GetSettings(), state, p, 0, 0.02f);
    // The count has not moved, so the bounces below can only come from the cached surfaces.
    EXPECT_EQ(ground.rays, 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(p.velocity[i].y, 10.0f, 1e-4f) << i;

    // A particle moving away from a cached surface ignores it.
    fill(p);
    p.velocity[0] = Vector3f(0, 10, 0);
    // The particle is close to the cached ground but on its way up; bouncing it would turn it back
    // into the ground.
    p.position[0] = Vector3f(0, 0.05f, 0);
    c.Update(*ps, ps->GetSettings(), state, p, 0, 0.02f);
    EXPECT_EQ(p.velocity[0].y, 10.0f);

    // Another cell size empties the cache: its keys do not hold the size.
    c.voxelSize = 2.0f;
    fill(p);
    c.Update(*ps, ps->GetSettings(), state, p, 0, 0.02f);
    EXPECT_EQ(c.GetCacheSize(), 0u);
    // The cache is empty and the budget is 0, so there is nothing to collide with and the particle
    // falls on.
    EXPECT_EQ(p.velocity[1].y, -10.0f);

    // High quality: every particle casts a full-length ray against every collider.
    c.quality = 0;
    fill(p);
    // Set to 0 to show that this quality does not depend on the budget: four more rays are cast
    // all the same, 8 in total.
    state.rayBudget = 0;
    c.Update(*ps, ps->GetSettings(), state, p, 0, 0.02f);
    EXPECT_EQ(ground.rays, 8u);
    EXPECT_FALSE(ground.lastStaticOnly);
    EXPECT_NEAR(p.velocity[2].y, 10.0f, 1e-4f);
    // The part of the move below the ground is turned upwards: -0.05 becomes 0.05.
    EXPECT_NEAR(p.position[2].y, 0.05f, 1e-3f);
    SetIRaycast(previous);

    // Without the physics module world collision does nothing.
    SetIRaycast(nullptr);
    fill(p);
    c.Update(*ps, ps->GetSettings(), state, p, 0, 0.02f);
    EXPECT_EQ(p.velocity[0].y, -10.0f);
    SetIRaycast(previous);
}

// Uses a turned and moved system, so that a ray or an event left in local space would give clearly
// different numbers.
TEST_F(ParticleCollisionTest, WorldRaysOfALocalSystemGoThroughWorldSpace) {
    GroundRaycast ground;
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&ground);
    // Local +z is world -y; the system stands 0.1 above the ground.
    ParticleSystem* ps = MakeSteady(0.0f, 4.0f);
    Morva::Transform* transform = ps->GetGameObjectPtr()->GetTransform();
    transform->SetPosition(Vector3f(0, 0.1f, 0));
    transform->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.1415927f * 0.5f));
    CollisionModule& c = ps->GetCollisionModule();
    c.enabled = true;
    c.type = 1;
    c.collisionMessages = true;
    // Brings the run state, including the localToWorld matrix used below, up to date with the
    // transform that was just changed. The steps called by hand in this test do not do that
    // themselves.
    ps->PrepareForUpdate(false, 0.02f);
    ParticleArrays p;
    MakeFreshParticles(p, 1);
    p.position[0] = Vector3f(0, 0, 0.15f);  // world y -0.05, having moved 0.2 down this step
    p.velocity[0] = Vector3f(0, 0, 10);
    c.Update(*ps, ps->GetSettings(), ps->GetRunState(), p, 0, 0.02f);
    SetIRaycast(previous);
    EXPECT_EQ(ground.rays, 1u);
    // The result is back in the system's space, where up is -z.
    EXPECT_NEAR(p.velocity[0].z, -10.0f, 1e-3f);
    const Vector3f world = ps->GetRunState().localToWorld.MultiplyPoint3(p.position[0]);
    EXPECT_NEAR(world.y, 0.05f, 1e-3f);
    ASSERT_EQ(p.GetCurrentCollisionEvents().size(), 1u);
    const ParticleCollisionEvent& event = p.GetCurrentCollisionEvents()[0];
    EXPECT_NEAR(event.intersection.y, 0.0f, 1e-3f);
    EXPECT_NEAR(event.normal.y, 1.0f, 1e-4f);
    // The event is in world space and holds the velocity before the bounce, still pointing down at
    // 10.
    EXPECT_NEAR(event.velocity.y, -10.0f, 1e-3f);
    EXPECT_EQ(event.colliderInstanceID, 11);
}

// ---------------------------------------------------------------------------------------------------
// Wind

class ParticleWindTest : public ParticleModuleSystemTest {
  protected:
    Morva::Transform* MakeTransform(const Vector3f& position) {
        GameObject* go = CreateGameObjectWithTransform("Wind");
        m_Objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(position);
        return go->GetTransform();
    }
};

// Checks the force of single sources first, then what the module does with them when they are
// registered, once directional and once spherical.
TEST_F(ParticleWindTest, WindForceValuesAndTheExternalForcesModule) {
    const AABB origin(Vector3f::zero, Vector3f(1, 1, 1));
    // No source is registered at this point, so both the wind and the turbulence in w must be 0.
    EXPECT_EQ(ComputeWindForceAt(GetWindSourceList(), origin).x, 0.0f);
    EXPECT_EQ(ComputeWindForceAt(GetWindSourceList(), origin).w, 0.0f);

    WindSource directional;
    directional.transform = MakeTransform(Vector3f(0, 0, -10));
    directional.windMain = 2.0f;
    directional.windTurbulence = 0.5f;
    directional.windPulseMagnitude = 0.5f;
    const Vector4f f = ComputeWindSourceForce(directional, origin, 0.0f);
    // The pulse factor at time 0: 1 + 0.5 * 0.999 = 1.4995. It scales the wind to about 2.999 and
    // the turbulence to about 0.75.
    const float pulse = 0.5f * 0.999f + 1.0f;
    EXPECT_NEAR(f.z, 2.0f * pulse, 1e-5f);
    EXPECT_NEAR(f.w, 0.5f * pulse, 1e-5f);

    WindSource sphere;
    sphere.transform = MakeTransform(Vector3f(0, 0, 5));
    sphere.mode = WindSource::kSpherical;
    sphere.radius = 3.0f;
    sphere.windPulseMagnitude = 0.0f;
    // The source is 5 from the box's centre, and the box reaches 1 towards it, which leaves 4.
    EXPECT_EQ(ComputeWindSourceForce(sphere, origin, 0.0f).z, 0.0f);  // 4 units away, radius 3
    sphere.radius = 8.0f;
    const Vector4f inside = ComputeWindSourceForce(sphere, origin, 0.0f);
    EXPECT_LT(inside.z, 0.0f);  // blowing away from the source
    // The strength falls with the square of the distance over the radius: 1 - (4 / 8) squared =
    // 0.75.
    EXPECT_NEAR(std::sqrt(inside.x * inside.x + inside.y * inside.y + inside.z * inside.z), 1.0f - 16.0f / 64.0f,
                1e-4f);

    // The module: a scaled directional source pushes particles twice as hard; the sphere pulls none at
    // its centre or beyond its radius.
    directional.transform->SetLocalScale(Vector3f(2, 2, 2));
    directional.windPulseMagnitude = 0.0f;
    // Only now does the source enter the shared list; the calls above were handed it directly.
    directional.Register();
    ParticleSystem* ps = MakeSteady(0.0f, 5.0f);
    ExternalForcesModule& wind = ps->GetExternalForcesModule();
    ParticleSystemRunState& state = ps->GetRunState();
    // Collects the registered sources into the run state, which Update reads, so it has to be
    // called again whenever the list changes.
    wind.PrepareWindSources(ps->GetSettings(), state);
    ParticleArrays p;
    MakeFreshParticles(p, 1);
    p.velocity[0] = Vector3f::zero;
    wind.Update(ps->GetSettings(), state, p, 0, 1, 0.1f);
    // Wind 2 times the transform's scale of 2, over a step of 0.1 s: 0.4.
    EXPECT_NEAR(p.velocity[0].z, 2.0f * 2.0f * 0.1f, 1e-5f);
    EXPECT_NEAR(ComputeWindForceAt(GetWindSourceList(), origin).z, 2.0f, 1e-5f);  // trees: not scaled
    // Takes the source off the shared list, so it neither adds to the sphere's results nor stays
    // listed after the test's local is gone.
    directional.Unregister();
    ExternalForcesModule::ReleaseWindSources(state);

    sphere.Register();
    sphere.windMain = 1.0f;
    // The bounds are set by hand, as no update has worked them out; they hold the source and all
    // three particles.
    state.minBounds = Vector3f(-10, -10, -10);
    state.maxBounds = Vector3f(10, 10, 10);
    wind.PrepareWindSources(ps->GetSettings(), state);
    MakeFreshParticles(p, 3);
    p.position[0] = Vector3f(0, 0, 5);   // at the source
    // At -4 the particle is 9 from the source, beyond the radius of 8.
    p.position[1] = Vector3f(0, 0, -4);  // at the rim
    p.position[2] = Vector3f(0, 0, 1);   // half way: 1 - 0.25 of the strength, towards the source
    for (size_t i = 0; i < 3; ++i) p.velocity[i] = Vector3f::zero;
    wind.Update(ps->GetSettings(), state, p, 0, 3, 1.0f);
    EXPECT_EQ(p.velocity[0], Vector3f::zero);
    EXPECT_EQ(p.velocity[1], Vector3f::zero);
    // The distance is 4, so the strength is 1 - 16 / 64 = 0.75 for the step of 1 s. It is
    // positive, towards the source at z = 5, where ComputeWindSourceForce gave a negative z.
    EXPECT_NEAR(p.velocity[2].z, 0.75f, 1e-4f);
    sphere.Unregister();
    ExternalForcesModule::ReleaseWindSources(state);
    // The release has to empty the collected sources, so that no later step uses one that is gone.
    EXPECT_TRUE(state.externalForcesFrameData.empty());
}

}  // namespace
