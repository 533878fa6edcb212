// The line, skinned-mesh and text-mesh components, the legacy particle emitter and the mesh
// collider's mesh as scripts see them, and the bone-weight record's hash and two equalities.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/LineRenderer.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/LineRenderer.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/ParticleEmitter.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/TextMesh.h"
#include "scripting-api/tests/ScriptingLog.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "scripting-api/text/TextGeneration.h"
#include "testsupport/StaticTestFont.h"

namespace RendererKindApiSuite {
using MorvaEngine::BoneWeight;
using MColor = MorvaEngine::Color;
using MVector3 = MorvaEngine::Vector3;
using scriptingtest::ScriptingLog;

// No concrete legacy emitter is registered in the player; this one stands in for one while a test
// runs, with the emitter class's own ID, and gives each new particle the emitter's energy.
class StandInLegacyEmitter : public Morva::ParticleEmitter {
  public:
    StandInLegacyEmitter(MemoryLabel label, int mode) : Morva::ParticleEmitter(label, mode) {}

  protected:
    // Starts at firstIndex so that particles already in the vector keep the energy they have left.
    // Both energies get the same value, so a new particle begins with its full life.
    void SetupParticles(std::vector<Morva::LegacyParticle>& particles, const Vector3f&, const Matrix3x3f&,
                        int firstIndex) override {
        for (size_t i = size_t(firstIndex); i < particles.size(); ++i)
            particles[i].m_Energy = particles[i].m_StartEnergy = m_MaxEnergy;
    }
};

// Remembers created objects by instance ID, not by pointer, because some tests destroy objects
// themselves and a kept pointer would then dangle. NewEmitter also changes a class record that
// outlives the test, so the fixture keeps a copy to put back.
class RendererKindApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    // Destroys in reverse order of creation. An ID that no longer resolves belongs to an object
    // the test already destroyed and is skipped. A game object takes its components with it; a
    // font or mesh stands alone and is destroyed singly.
    void TearDown() override {
        for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
            Morva::Object* o = FindObjectFromInstanceID(*it);
            if (o == nullptr) continue;
            if (dynamic_cast<Morva::GameObject*>(o) != nullptr)
                DestroyObjectImmediate(o, true);
            else
                DestroySingleObject(o);
        }
        // Runs after the loop, so the emitter is destroyed while the record still describes the
        // class it was made from.
        if (emitterRecord_ != nullptr) *emitterRecord_ = savedEmitterRecord_;
    }
    Morva::GameObject& NewObject(const char* name, const char* component) {
        Morva::GameObject* go = CreateGameObject(name, "Transform", component, nullptr);
        objects_.push_back(go->GetInstanceID());
        return *go;
    }
    // Looks the component up by the class ID of Native and returns a reference without a null
    // test, so the object must have been made with that component.
    template <class Native>
    static Native& NativeOf(Morva::GameObject& go) {
        return *static_cast<Native*>(go.FindComponentOfClass(Native::kClassID));
    }
    template <class Managed>
    static Managed* Wrap(Morva::Object* native) {
        return static_cast<Managed*>(GetScriptingWrapper(native));
    }
    // Makes the emitter class creatable by pointing its class record at StandInLegacyEmitter, then
    // adds the component by class ID.
    Morva::ParticleEmitter& NewEmitter() {
        RTTI* record = FindClassRecord(Morva::ParticleEmitter::kClassID);
        // The copy is taken on the first call only. A second call in the same test would find the
        // record already changed, and TearDown would then restore the changed contents.
        if (emitterRecord_ == nullptr) {
            emitterRecord_ = record;
            savedEmitterRecord_ = *record;
        }
        // These fields belong together: the size has to be that of the class the factory builds,
        // and the abstract flag must be off for the class to be instantiated.
        record->factory = &ProduceObject<StandInLegacyEmitter>;
        record->size = int32_t(sizeof(StandInLegacyEmitter));
        record->isAbstract = false;
        Morva::GameObject* go = CreateGameObject("Emitter", "Transform", nullptr);
        objects_.push_back(go->GetInstanceID());
        std::string error;
        auto* emitter = static_cast<Morva::ParticleEmitter*>(
            AddComponentByClassID(*go, Morva::ParticleEmitter::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(emitter, nullptr) << error;
        return *emitter;
    }
    // A bitmap font whose printable ASCII glyphs advance 10 pixels.
    Morva::Font* NewFont() {
        Morva::Font* font = testsupport::NewStaticTestFont();
        objects_.push_back(font->GetInstanceID());
        return font;
    }
    std::vector<int32_t> objects_;
    // Null until NewEmitter first changes the record, so it also tells TearDown whether there is
    // anything to restore.
    RTTI* emitterRecord_ = nullptr;
    RTTI savedEmitterRecord_{};
};

// Writes go through the script wrapper and are read back from the native component, so a setter
// that changed only managed state would fail.
TEST_F(RendererKindApiTest, LinePositionsWidthsAndColoursReachTheEngineLine) {
    Morva::GameObject& go = NewObject("Line", "LineRenderer");
    auto& native = NativeOf<Morva::LineRenderer>(go);
    // Three points make 0 to 2 the valid indices, so 3 below is the first past the end and -1 the
    // last before the start.
    native.SetPositions({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)});
    auto* line = Wrap<MorvaEngine::LineRenderer>(&native);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetClass(), managed::ClassOf<MorvaEngine::LineRenderer>());

    line->SetPosition(1, MVector3{4, 5, 6});
    EXPECT_EQ(native.GetPositions()[1], Vector3f(4, 5, 6));
    {
        // The engine line checks the index; the point count stays the component's own.
        ScriptingLog log;
        line->SetPosition(3, MVector3{9, 9, 9});
        line->SetPosition(-1, MVector3{9, 9, 9});
        EXPECT_EQ(log.Count("LineRenderer.SetPosition index out of bounds!"), 2u);
        EXPECT_EQ(native.GetPositionCount(), 3);
        // Together with the unchanged count, this shows that index 3 was neither clamped to 2 nor
        // appended.
        EXPECT_EQ(native.GetPositions()[2], Vector3f(2, 0, 0));
    }
    line->SetWidth(0.5f, 2.0f);
    EXPECT_EQ(native.GetParameters().startWidth, 0.5f);
    EXPECT_EQ(native.GetParameters().endWidth, 2.0f);
    // Channels clamped to 0..1, times 255, plus a half, truncated.
    line->SetColors(MColor{2.0f, -1.0f, 0.5f, 1.0f}, MColor{0.0f, 0.2f, 1.0f, 0.0f});
    const ColorRGBA32 start = native.GetParameters().m_StartColor, end = native.GetParameters().m_EndColor;
    // Red 2.0 clamps to 1 and gives 255.5, cut to 255; green -1.0 clamps to 0 and gives 0.5, cut
    // to 0; blue 0.5 gives 127.5 + 0.5 = 128. Without the added half, blue would be 127.
    EXPECT_EQ((std::vector<int>{start.r, start.g, start.b, start.a}), (std::vector<int>{255, 0, 128, 255}));
    EXPECT_EQ((std::vector<int>{end.r, end.g, end.b, end.a}), (std::vector<int>{0, 51, 255, 0}));
}

// Covers two ways of losing the native side: the line loses its whole game object, the skinned
// renderer only itself. The wrappers are taken beforehand and outlive both.
TEST_F(RendererKindApiTest, SkinnedRendererSwitchAndDestroyedReceivers) {
    Morva::GameObject& go = NewObject("Skinned", "SkinnedMeshRenderer");
    auto& native = NativeOf<Morva::SkinnedMeshRenderer>(go);
    auto* skinned = Wrap<MorvaEngine::SkinnedMeshRenderer>(&native);
    skinned->set_updateWhenOffscreen(true);
    EXPECT_TRUE(native.GetUpdateWhenOffscreen());
    skinned->set_updateWhenOffscreen(false);
    EXPECT_FALSE(native.GetUpdateWhenOffscreen());
    // The Renderer members reach it as a renderer too.
    skinned->set_enabled(false);
    EXPECT_FALSE(native.GetEnabled());

    // Receivers whose component was destroyed raise.
    Morva::GameObject& lineGo = NewObject("Line", "LineRenderer");
    auto* line = Wrap<MorvaEngine::LineRenderer>(&NativeOf<Morva::LineRenderer>(lineGo));
    DestroyObjectImmediate(&lineGo, true);
    DestroyObjectImmediate(&native, true);
    // Kept as separate callables because an exception ends the call it occurs in; in one lambda
    // the second and third setters would never run.
    const std::function<void()> calls[] = {
        [&] { skinned->set_updateWhenOffscreen(true); },
        [&] { line->SetWidth(1, 1); },
        [&] { line->SetPosition(0, MVector3{}); },
    };
    for (size_t i = 0; i < std::size(calls); ++i) {
        System::Exception* ex = managed::CatchManaged(calls[i]);
        // A dynamic_cast of null is null, so this fails both when nothing was raised and when
        // another exception type was.
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr) << i;
    }
}

TEST_F(RendererKindApiTest, TextMeshSettersStoreAndRebuildOnlyOnRealChanges) {
    Morva::GameObject& go = NewObject("Text", "MeshRenderer");
    std::string error;
    auto* native = static_cast<TextMesh*>(AddComponentByClassID(go, TextMesh::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(native, nullptr) << error;
    auto* text = Wrap<MorvaEngine::TextMesh>(native);
    ASSERT_NE(text, nullptr);
    Morva::Font* font = NewFont();
    text->set_font(Wrap<MorvaEngine::Font>(font));
    EXPECT_EQ(native->GetFont(), font);

    // Taken after the font is set, so earlier rebuilds are not counted. From here a new text adds
    // one, repeating the text and font adds none, and the anchor and character size add one each,
    // which gives base + 3.
    const int base = native->GetRebuildCount();
    text->set_text(System::String::New("Hello"));
    EXPECT_EQ(native->GetText(), "Hello");
    EXPECT_EQ(native->GetRebuildCount(), base + 1);
    text->set_text(System::String::New("Hello"));
    text->set_font(Wrap<MorvaEngine::Font>(font));
    EXPECT_EQ(native->GetRebuildCount(), base + 1) << "unchanged values rebuild nothing";
    EXPECT_GT(native->GetMesh()->GetVertexCount(), 0u);

    text->set_anchor(MorvaEngine::TextAnchor::MiddleCenter);
    EXPECT_EQ(native->GetAnchor(), 4);
    text->set_characterSize(2.5f);
    EXPECT_EQ(native->GetCharacterSize(), 2.5f);
    EXPECT_EQ(native->GetRebuildCount(), base + 3);
    text->set_text(nullptr);
    EXPECT_EQ(native->GetText(), "");
}

TEST_F(RendererKindApiTest, LegacyEmitterReadsItsSettingsAndEmitsDrawnCounts) {
    Morva::ParticleEmitter& native = NewEmitter();
    auto* emitter = Wrap<MorvaEngine::ParticleEmitter>(&native);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetClass(), managed::ClassOf<MorvaEngine::ParticleEmitter>());
    native.m_MaxEnergy = 3.0f;
    EXPECT_EQ(emitter->get_maxEnergy(), 3.0f);

    // Minimum and maximum are equal in each case, so a count drawn between them has just one
    // possible value and can be compared exactly.
    struct Case {
        float minEmission, maxEmission;
        size_t live;  // after Emit(), from none
    } cases[] = {
        {2.5f, 2.5f, 2},  // truncated toward zero
        {0.0f, 0.0f, 0},
        {-4.0f, -4.0f, 0},
        // Past the int range: clamped before the conversion; the emitter keeps at most 16250.
        {3e9f, 3e9f, size_t(Morva::ParticleEmitter::kMaxParticles)},
        {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        // Emptied first so that the size afterwards is the count of this one call.
        native.GetParticles().clear();
        native.m_MinEmission = c.minEmission;
        native.m_MaxEmission = c.maxEmission;
        // NaN never equals itself, so the getter cannot be compared in that case.
        if (!std::isnan(c.minEmission)) {
            EXPECT_EQ(emitter->get_minEmission(), c.minEmission);
        }
        emitter->Emit();
        EXPECT_EQ(native.GetParticles().size(), c.live) << c.minEmission;
    }
    native.GetParticles().clear();
    // Both emission bounds are still NaN from the last case, for which Emit() produces nothing;
    // five particles therefore show that Emit2 goes by its argument.
    emitter->Emit2(5);
    ASSERT_EQ(native.GetParticles().size(), 5u);
    EXPECT_EQ(native.GetParticles()[4].m_Energy, 3.0f);

    DestroyObjectImmediate(&native, true);
    System::Exception* ex = managed::CatchManaged([&] { emitter->Emit(); });
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
}

TEST_F(RendererKindApiTest, MeshColliderGivesItsMeshsScriptObjectOrNull) {
    Morva::GameObject& go = NewObject("Collider", "MeshCollider");
    auto& native = NativeOf<Morva::MeshCollider>(go);
    auto* collider = Wrap<MorvaEngine::MeshCollider>(&native);
    ASSERT_NE(collider, nullptr);
    ScriptingLog log;  // an empty mesh cannot be cooked; the collider reports it
    native.SetSharedMesh(PPtr<Morva::Mesh>());
    EXPECT_EQ(collider->get_sharedMesh(), nullptr);

    auto* mesh = managed::New<MorvaEngine::Mesh>();
    Morva::Object* nativeMesh = FindObjectFromInstanceID(GetInstanceIDFromScriptingWrapper(mesh));
    ASSERT_NE(nativeMesh, nullptr);
    objects_.push_back(nativeMesh->GetInstanceID());
    native.SetSharedMesh(PPtr<Morva::Mesh>(static_cast<Morva::Mesh*>(nativeMesh)));
    // Compares pointers: the collider has to hand back the mesh's existing wrapper, not a second
    // one.
    EXPECT_EQ(collider->get_sharedMesh(), mesh);
    // No setter is called after this, so the collider's reference still names the destroyed mesh
    // when it is read.
    DestroySingleObject(nativeMesh);
    EXPECT_EQ(collider->get_sharedMesh(), nullptr) << "a destroyed mesh reads as none";
}

TEST_F(RendererKindApiTest, BoneWeightHashAndTheTwoEqualities) {
    auto weight = [](int32_t i0, int32_t i1, int32_t i2, int32_t i3, float w0, float w1, float w2, float w3) {
        BoneWeight w{};
        w.set_boneIndex0(i0), w.set_boneIndex1(i1), w.set_boneIndex2(i2), w.set_boneIndex3(i3);
        w.set_weight0(w0), w.set_weight1(w1), w.set_weight2(w2), w.set_weight3(w3);
        return w;
    };
    // Hashes computed by hand from the runtime's int and float hashes (right shifts keep the sign).
    EXPECT_EQ(weight(1, 2, 3, 4, 1, 0, 0, 0).GetHashCode(), -268435445);
    // With the other fields zero, only the -1 weight counts: its bits 0xBF800000 shifted right
    // four places with the sign kept are 0xFBF80000, which is -67633152.
    EXPECT_EQ(weight(0, 0, 0, 0, 0, 0, -1, 0).GetHashCode(), -67633152);
    // All eight fields are non-zero here, so leaving one out of the mix changes the number.
    EXPECT_EQ(weight(-8, 5, -7, 9, 0.25f, 0.5f, -0.75f, -2.0f).GetHashCode(), 603193366);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BoneWeight base = weight(1, 2, 3, 4, 0.5f, 0.25f, 0.125f, 0.125f);
    struct Case {
        BoneWeight other;
        bool equalOperator, equalsMethod;
    } cases[] = {
        {base, true, true},
        {weight(1, 2, 3, 4, 0.500001f, 0.25f, 0.125f, 0.125f), true, false},  // within the vector tolerance
        {weight(1, 2, 3, 4, 0.6f, 0.25f, 0.125f, 0.125f), false, false},
        {weight(1, 2, 3, 5, 0.5f, 0.25f, 0.125f, 0.125f), false, false},
    };
    // The cases differ from base in one field at most. A weight off by 0.1 is outside the
    // tolerance, and a bone index of 5 instead of 4 fails both comparisons although the weights
    // match.
    for (const Case& c : cases) {
        EXPECT_EQ(BoneWeight::op_Equality(base, c.other), c.equalOperator) << c.other.m_Weight0;
        EXPECT_EQ(BoneWeight::op_Inequality(base, c.other), !c.equalOperator) << c.other.m_Weight0;
        EXPECT_EQ(base.Equals(managed::Box(c.other)), c.equalsMethod) << c.other.m_Weight0;
    }
    // NaN weights: Equals is exact with NaN equal to NaN, the operator's distance never passes.
    const BoneWeight withNaN = weight(1, 2, 3, 4, nan, 0, 0, 0);
    EXPECT_TRUE(withNaN.Equals(managed::Box(withNaN)));
    EXPECT_FALSE(BoneWeight::op_Equality(withNaN, withNaN));
    // Another boxed type or null is never equal.
    EXPECT_FALSE(base.Equals(managed::Box(MorvaEngine::Vector4{0.5f, 0.25f, 0.125f, 0.125f})));
    EXPECT_FALSE(base.Equals(nullptr));
}

}  // namespace RendererKindApiSuite
