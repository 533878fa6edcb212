// The renderers' animation bindings as the binding cache serves them: attribute parsing of the four
// custom types, blend-shape weights and sprites written through bound curves (and by an animator),
// material slots swapped and material properties written into the renderer's own property block.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Meshes/RendererAnimationBindings.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

// Fields not set here keep their defaults, and the tests then bind the curve on the very transform
// they pass in. The class ID is cut to 16 bits and the custom type to 8, so larger values would be
// changed silently.
GenericBinding RendererCurve(int classID, int customType, uint32_t attribute, bool reference) {
    GenericBinding binding;
    binding.attribute = attribute;
    binding.classID = uint16_t(classID);
    binding.customType = uint8_t(customType);
    binding.isPPtrCurve = reference ? 1 : 0;
    return binding;
}

TEST(RendererAnimationBindingNames, TheCacheParsesEachRendererAttribute) {
    const uint32_t color = ComputePropertyNameHash("_Color");
    struct Row {
        int type;
        const char* text;
        bool reference;
        bool accepted;
        uint32_t attribute;
    };
    // Material attributes put flags above the name hash. Bits 28 and 29 hold the component: 0 for
    // r, 2 for z, 3 for a. Bit 30 marks a colour letter and bit 31 a name without a component; z,
    // a vector letter, sets neither. So the suffix .a adds 3 << 28 | 1 << 30 = 0x70000000. An
    // empty name is accepted, but an empty, unknown or two-letter suffix is not. Material
    // properties and blend shapes take only float curves, slots and sprites only reference curves.
    const Row rows[] = {
        {kRendererMaterialPropertyBinding, "material._Color.a", false, true, color | 3u << 28 | 1u << 30},
        {kRendererMaterialPropertyBinding, "material._Color.r", false, true, color | 1u << 30},
        {kRendererMaterialPropertyBinding, "material._Color.z", false, true, color | 2u << 28},
        {kRendererMaterialPropertyBinding, "material._Color", false, true, color | 2u << 30},
        {kRendererMaterialPropertyBinding, "material.", false, true, ComputePropertyNameHash("") | 2u << 30},
        {kRendererMaterialPropertyBinding, "material._Color.q", false, false, 0},
        {kRendererMaterialPropertyBinding, "material._Color.ab", false, false, 0},
        {kRendererMaterialPropertyBinding, "material._Color.", false, false, 0},
        {kRendererMaterialPropertyBinding, "material._Color.a", true, false, 0},
        {kRendererMaterialPropertyBinding, "Material._Color.a", false, false, 0},
        {kRendererMaterialSlotBinding, "m_Materials.Array.data[2]", true, true, 2},
        {kRendererMaterialSlotBinding, "m_Materials.Array.data[2]", false, false, 0},
        {kRendererMaterialSlotBinding, "m_Materials.Array.data[-1]", true, false, 0},
        {kRendererMaterialSlotBinding, "m_Materials.Array.data[2", true, false, 0},
        {kBlendShapeWeightBinding, "blendShape.abc", false, true, 0x352441C2u},
        {kBlendShapeWeightBinding, "blendShape.", false, true, 0},
        {kBlendShapeWeightBinding, "blendshape.abc", false, false, 0},
        {kBlendShapeWeightBinding, "blendShape.abc", true, false, 0},
        {kSpriteRendererSpriteBinding, "m_Sprite", true, true, 0},
        {kSpriteRendererSpriteBinding, "m_Sprite", false, false, 0},
        {kSpriteRendererSpriteBinding, "m_SpriteX", true, false, 0},
    };
    AnimationBindingCache& cache = GetAnimationBindingCache();
    for (const Row& row : rows) {
        const IAnimationBinding* binding = cache.GetCustomBinding(row.type);
        // Compares addresses: the cache must hand out the one shared binding object of that type.
        // As an ASSERT it also guards the call through the pointer below.
        ASSERT_EQ(binding, &GetRendererAnimationBinding(RendererAnimationBindingType(row.type))) << row.type;
        GenericBinding parsed;
        // A start value that no row expects. Without it, a parser that accepted m_Sprite but never
        // wrote the attribute could still pass, since the expected value there is 0.
        parsed.attribute = 0xDEADBEEFu;
        EXPECT_EQ(binding->RecognizeAttribute(row.text, row.reference, parsed), row.accepted) << row.text;
        // A refused row makes no promise about what the parser left in the attribute, so its 0 is
        // not compared.
        if (row.accepted) {
            EXPECT_EQ(parsed.attribute, row.attribute) << row.text;
        }
    }
}

class RendererAnimationBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartAnimationEngine();
        // The comma expression runs the install when the static is first initialised, so the null
        // device is set up once per process and not once per test. The cast to void only quiets
        // the unused-variable warning.
        static bool s_RendererBindingDevice = (InstallNullGfxDevice(), true);
        (void)s_RendererBindingDevice;
    }
    // Game objects go first, then the assets they used.
    void TearDown() override {
        for (Morva::Object* object : objects) DestroyObjectImmediate(object, false);
        for (Morva::Object* object : owned) DestroyObjectImmediate(object, false);
    }
    // Returns its argument so that a creation call can be wrapped in place. Registering at once
    // means TearDown destroys the object even when an ASSERT ends the test early.
    template <class T>
    T* Own(T* object) {
        owned.push_back(object);
        return object;
    }
    // Only the game object is registered, as the returned renderer belongs to it and dies with it.
    // The class name and classID must describe the same component, because the lookup goes by
    // exact class and its result is cast without a check.
    Morva::Renderer* AddRendererObject(const char* name, const char* rendererClass, int classID) {
        Morva::GameObject* go = CreateGameObject(name, "Transform", rendererClass, nullptr);
        objects.push_back(go);
        return static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(classID));
    }
    // A mesh whose channels are named in order, each with its name's hash.
    Morva::Mesh* ShapeMesh(std::initializer_list<const char*> names) {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        owned.push_back(mesh);
        for (const char* name : names) {
            MeshBlendShapeChannel channel;
            channel.name = name;
            // A curve carries only the hash of a channel name, so a channel without this value
            // could not be found by BindFloat. The plain name is still needed for turning a
            // property path back into text.
            channel.nameHash = ComputeBlendShapeNameHash(name, std::strlen(name));
            mesh->GetBlendShapeData().channels.push_back(channel);
        }
        return mesh;
    }
    Morva::SkinnedMeshRenderer* SkinnedWith(Morva::Mesh* mesh) {
        auto* renderer =
            static_cast<Morva::SkinnedMeshRenderer*>(AddRendererObject("Skinned", "SkinnedMeshRenderer", 137));
        renderer->GetBlendShapeWeightsArray().clear();
        renderer->SetMeshReference(PPtr<Morva::Mesh>(mesh));
        // The renderer works from a cached mesh, so a change of the mesh reference is followed by
        // this call; the test that takes the mesh away does the same.
        renderer->UpdateCachedMesh();
        return renderer;
    }
    std::vector<Morva::Object*> objects;
    std::vector<Morva::Object*> owned;
};

TEST_F(RendererAnimationBindingTest, BlendShapeCurvesBindByNameHashAndWriteTheWeight) {
    Morva::SkinnedMeshRenderer* renderer = SkinnedWith(ShapeMesh({"a", "b", "abc"}));
    Morva::Transform& at = *renderer->GetGameObjectPtr()->GetTransform();
    AnimationBindingCache& cache = GetAnimationBindingCache();

    BoundProperty weight;
    // The attribute is the hash of "abc", the third channel, so the binding resolves to index 2.
    // The weights are still empty here, and the first write sizes them to three.
    ASSERT_EQ(cache.BindFloat(RendererCurve(137, 20, 0x352441C2u, false), at, weight), kFloatValueType);
    EXPECT_EQ(weight.kind, kBlendShapeWeightBinding);
    EXPECT_EQ(weight.target, renderer);
    WriteBoundFloat(weight, 0.75f);
    EXPECT_EQ(renderer->GetBlendShapeWeights(), (std::vector<float>{0, 0, 0.75f}));
    EXPECT_EQ(ReadBoundFloat(weight), 0.75f);

    // The tool-side names: a weight's property path and back.
    const IAnimationBinding& binding = GetRendererAnimationBinding(kBlendShapeWeightBinding);
    EXPECT_EQ(binding.AttributeToPropertyPath(weight), "m_BlendShapeWeights.Array.data[2]");
    EXPECT_EQ(binding.PropertyPathToAttribute(*renderer, "m_BlendShapeWeights.Array.data[1]"), "blendShape.b");
    // Index 3 is the first past the three channels. It, a negative index and the path of another
    // array all give an empty name instead of an error.
    EXPECT_EQ(binding.PropertyPathToAttribute(*renderer, "m_BlendShapeWeights.Array.data[3]"), "");
    EXPECT_EQ(binding.PropertyPathToAttribute(*renderer, "m_BlendShapeWeights.Array.data[-1]"), "");
    EXPECT_EQ(binding.PropertyPathToAttribute(*renderer, "m_Materials.Array.data[1]"), "");

    BoundProperty missing;
    EXPECT_EQ(cache.BindFloat(RendererCurve(137, 20, ComputeBlendShapeNameHash("d", 1), false), at, missing),
              kUnboundValue);
    // A failed bind must also mark the record as unbound, so that it cannot be taken for a usable
    // one.
    EXPECT_EQ(missing.kind, kBoundNone);
    renderer->SetMeshReference(PPtr<Morva::Mesh>());
    renderer->UpdateCachedMesh();
    // The same hash bound at the start of this test, so only the missing mesh can make it fail
    // now.
    EXPECT_EQ(cache.BindFloat(RendererCurve(137, 20, 0x352441C2u, false), at, missing), kUnboundValue)
        << "a renderer without a mesh binds nothing";
}

TEST_F(RendererAnimationBindingTest, SpriteCurvesSwapTheRenderersSprite) {
    Morva::Renderer* renderer = AddRendererObject("Sprite", "SpriteRenderer", 212);
    auto* sprites = static_cast<Morva::SpriteRenderer*>(renderer);
    Morva::Sprite* sprite = Own(CreateObject<Morva::Sprite>(MemoryLabel::BaseObject));
    BoundProperty bound;
    Morva::Transform& at = *renderer->GetGameObjectPtr()->GetTransform();
    ASSERT_EQ(GetAnimationBindingCache().BindObjectReference(RendererCurve(212, 23, 0, true), at, bound), 213);
    // Reference curves carry instance IDs, and 0 stands for no object. A fresh renderer has no
    // sprite, so the read gives 0.
    EXPECT_EQ(ReadBoundReference(bound), 0);
    WriteBoundReference(bound, sprite->GetInstanceID());
    EXPECT_EQ(sprites->GetSprite().GetInstanceID(), sprite->GetInstanceID());
    EXPECT_EQ(ReadBoundReference(bound), sprite->GetInstanceID());
    // Reading a reference binding as a float gives 0 and does not pass the instance ID off as a
    // number.
    EXPECT_EQ(ReadBoundFloat(bound), 0.0f);
}

TEST_F(RendererAnimationBindingTest, MaterialSlotCurvesSwapOnlySlotsTheRendererHas) {
    Morva::Renderer* renderer = AddRendererObject("Mesh", "MeshRenderer", Morva::MeshRenderer::kClassID);
    Morva::Material* first = Own(CreateObject<Morva::Material>());
    Morva::Material* second = Own(CreateObject<Morva::Material>());
    renderer->SetMaterialCount(2);
    // Slot 0 stays empty while slot 1 is filled, so a curve that reached the wrong slot would show
    // in the reads below.
    renderer->SetMaterialRaw(1, PPtr<Morva::Material>(first));
    Morva::Transform& at = *renderer->GetGameObjectPtr()->GetTransform();
    AnimationBindingCache& cache = GetAnimationBindingCache();

    BoundProperty slot;
    // For this type the attribute is the slot index itself, here 1, with no hash involved.
    ASSERT_EQ(cache.BindObjectReference(RendererCurve(25, 21, 1, true), at, slot), 21);
    EXPECT_EQ(ReadBoundReference(slot), first->GetInstanceID());
    WriteBoundReference(slot, second->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(1).GetInstanceID(), second->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(0).GetInstanceID(), 0);

    BoundProperty outside;
    // Binding does not check the slot against the renderer: index 5 binds although there are only
    // two slots. The range is checked on access, where a read gives 0 and a write is dropped
    // without growing the list.
    ASSERT_EQ(cache.BindObjectReference(RendererCurve(25, 21, 5, true), at, outside), 21);
    EXPECT_EQ(ReadBoundReference(outside), 0);
    WriteBoundReference(outside, first->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
}

TEST_F(RendererAnimationBindingTest, MaterialPropertyCurvesWriteThePropertyBlockAndLeaveTheSharedMaterial) {
    // Constructing a FastPropertyName registers the name. A curve holds only a hash, so these two
    // names are known when the curves are bound below, while _NeverInterned is the case of a name
    // that nothing has registered.
    const int colorID = FastPropertyName("_Color").index;
    const int glowID = FastPropertyName("_Glow").index;
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    shader->SetScriptText(
        "Shader \"Tinted\" { Properties { _Color (\"Tint\", Color) = (1, 1, 1, 1) } SubShader { Pass { } } }");
    Morva::Material* shared = Own(Morva::Material::CreateMaterialWithShader(shader, 0));
    // Registered after the material, so TearDown, which walks the list in order, destroys the
    // material before the shader it uses.
    owned.push_back(shader);
    ASSERT_NE(shared, nullptr);
    // Red, green and blue differ, so reading the wrong component would not give the 0.5 expected
    // for green.
    shared->SetColor(colorID, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    ASSERT_TRUE(shared->HasProperty(colorID));
    Morva::Renderer* renderer = AddRendererObject("Mesh", "MeshRenderer", Morva::MeshRenderer::kClassID);
    renderer->SetMaterialCount(1);
    renderer->SetMaterialRaw(0, PPtr<Morva::Material>(shared));
    Morva::Transform& at = *renderer->GetGameObjectPtr()->GetTransform();
    const IAnimationBinding& parser = GetRendererAnimationBinding(kRendererMaterialPropertyBinding);

    // Parses the text into a curve and binds it, as loading a clip's curve would need both steps.
    // It uses EXPECT for the parse because ASSERT returns without a value and cannot be used in a
    // lambda that returns one.
    auto bind = [&](const char* text, BoundProperty& bound) {
        GenericBinding curve = RendererCurve(25, 22, 0, false);
        EXPECT_TRUE(parser.RecognizeAttribute(text, false, curve)) << text;
        return GetAnimationBindingCache().BindFloat(curve, at, bound);
    };
    BoundProperty green, glow, nowhere;
    ASSERT_EQ(bind("material._Color.g", green), kFloatValueType);
    ASSERT_EQ(bind("material._Glow", glow), kFloatValueType);
    ASSERT_EQ(bind("material._NeverInterned", nowhere), kFloatValueType) << "an unknown name still binds";

    // Before any write the material answers.
    EXPECT_FLOAT_EQ(ReadBoundFloat(green), 0.5f);
    // A name unknown at bind time reads as 0, since neither the block nor the material can have a
    // value for it.
    EXPECT_EQ(ReadBoundFloat(nowhere), 0.0f);
    // Reads must not create the block; otherwise merely sampling a curve would give the renderer
    // an override.
    ASSERT_EQ(renderer->GetCustomProperties(), nullptr);

    WriteBoundFloat(green, 0.9f);
    const MaterialPropertyBlock* block = renderer->GetCustomProperties();
    ASSERT_NE(block, nullptr) << "the write made the renderer's own block";
    EXPECT_NE(renderer->GetPropertyBlockHash(), 0u);
    float stored[4];
    ASSERT_TRUE(block->GetColor(colorID, stored));
    // The .g suffix selects component 1 of the stored four. The others are not copied from the
    // material, so red is 0 here and not the shared 0.25.
    EXPECT_FLOAT_EQ(stored[1], 0.9f);
    EXPECT_FLOAT_EQ(stored[0], 0.0f) << "a new property starts as zeros";
    EXPECT_FLOAT_EQ(ReadBoundFloat(green), 0.9f);
    // The override lives on this renderer alone; other users of the shared material still see 0.5.
    EXPECT_FLOAT_EQ(shared->GetColor(colorID).g, 0.5f);

    const uint32_t colorHash = renderer->GetPropertyBlockHash();
    WriteBoundFloat(glow, 2.0f);
    // The block pointer fetched before this write is used again, so the second property must be
    // added to the same block and not to a new one. _Glow is not among the shader's properties,
    // yet the write is stored.
    ASSERT_NE(block->FindFloat(glowID), nullptr);
    EXPECT_EQ(*block->FindFloat(glowID), 2.0f);
    EXPECT_EQ(ReadBoundFloat(glow), 2.0f);
    // The hash has to follow the contents, also when a write adds a second property and leaves the
    // first untouched.
    EXPECT_NE(renderer->GetPropertyBlockHash(), colorHash);
}

// A generic clip of two dense frames over one second on the root's own components.
Morva::AnimationClip* RendererCurveClip(const std::vector<GenericBinding>& bindings, const std::vector<float>& start,
                                        const std::vector<float>& end) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName("Renderer");
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    for (const GenericBinding& binding : bindings) clip->GetBindingConstant().genericBindings.push_back(binding);
    // The muscle constant and the clip data are built in the clip's own allocator, so they live as
    // long as the clip and need no separate clean-up.
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    testsupport::ClipTable table;
    table.denseFrames = 2;
    table.denseCurves = uint32_t(bindings.size());
    table.sampleRate = 1.0f;
    // Samples are laid out frame by frame: first the start value of each curve, then the end
    // values. Both vectors therefore need one entry per binding, in the same order. At one sample
    // per second the two frames lie at 0 and 1, so a curve from 0 to 100 gives 25 at 0.25.
    table.denseSamples = start;
    table.denseSamples.insert(table.denseSamples.end(), end.begin(), end.end());
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    muscle->m_StopTime = 1.0f;
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

TEST_F(RendererAnimationBindingTest, AnAnimatorDrivesBlendShapeWeightsAndMaterialProperties) {
    Morva::SkinnedMeshRenderer* renderer = SkinnedWith(ShapeMesh({"smile", "blink"}));
    Morva::GameObject& go = *renderer->GetGameObjectPtr();
    const int tintID = FastPropertyName("_Tint").index;
    // The curve names class 25 although the object holds a skinned mesh renderer, class 137. The
    // checks on the property block below need the binding to find that renderer all the same.
    GenericBinding tint = RendererCurve(25, 22, 0, false);
    ASSERT_TRUE(GetRendererAnimationBinding(kRendererMaterialPropertyBinding)
                    .RecognizeAttribute("material._Tint.b", false, tint));
    Morva::AnimationClip* clip = Own(RendererCurveClip(
        {RendererCurve(137, 20, ComputeBlendShapeNameHash("blink", 5), false), tint}, {0.0f, 0.0f}, {100.0f, 1.0f}));

    // The smallest controller that plays something: one layer, one machine and one state whose
    // only motion is a single leaf.
    testsupport::ControllerTable table;
    testsupport::StateMachineRow machine;
    testsupport::StateRow state;
    state.name = "Play";
    testsupport::BlendNodeRow leaf;
    leaf.clip = "Play";
    state.motionSets = {{leaf}};
    machine.states = {state};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    AnimatorController* controller = Own(testsupport::MakeController(table));
    controller->SetAnimationClips({AnimationClipReference{clip->GetInstanceID()}});
    // The bindings are gathered from the clips, so this follows SetAnimationClips and comes before
    // the animator is given the controller.
    controller->RebuildAnimationSetBindings();

    std::string error;
    auto* animator =
        static_cast<Morva::Animator*>(AddComponentByClassID(go, Morva::Animator::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(animator, nullptr) << error;
    animator->SetRuntimeAnimatorController(controller);
    ASSERT_TRUE(animator->IsValid());
    // One float for the blink weight and one for the blue component of _Tint; the smile channel
    // has no curve.
    ASSERT_EQ(animator->GetControllerBinding()->m_FloatPropertyCount, 2u);
    animator->Update(0.25f);
    // A quarter of the way from 0 to 100. The unanimated channel 0 keeps its 0.
    EXPECT_NEAR(renderer->GetBlendShapeWeight(1), 25.0f, 1e-3f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
    ASSERT_NE(renderer->GetCustomProperties(), nullptr);
    const float* tintValue = renderer->GetCustomProperties()->FindVector(tintID);
    ASSERT_NE(tintValue, nullptr);
    // The .b suffix is component 2, and its curve runs from 0 to 1, so it equals the elapsed time.
    EXPECT_NEAR(tintValue[2], 0.25f, 1e-5f);
    // Update takes the time since the last call, so this reaches 0.25 + 0.5 = 0.75 and the weight
    // becomes 75.
    animator->Update(0.5f);
    EXPECT_NEAR(renderer->GetBlendShapeWeight(1), 75.0f, 1e-3f);
}

}  // namespace
