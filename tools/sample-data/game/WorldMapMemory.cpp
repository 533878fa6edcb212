/*
 * Builds in code what an animated picture on the world map needs: the shader's text, a quad mesh
 * and an animator controller with its clips. The clips animate the renderer's "_Color", which the
 * shader multiplies into the texture, so the alpha curve alone decides how much of the picture
 * shows. MakeWorldMapMemoryController makes one clip per state through MakeAlphaClip, then
 * describes states and transitions in a table that is built into the controller. The functions
 * share no state, but the "_Color" name in the shader and in the clips' bindings must stay the
 * same, and picturePath must lead to the renderer that draws the picture.
 */
#include "tools/sample-data/game/WorldMapMemory.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Core/Objects/AnimationBinding.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/RendererAnimationBindings.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace SampleData {
namespace {

constexpr float kRate = 30.0f;
constexpr uint16_t kRendererClassID = 25;

struct AlphaKey {
    float time, alpha;
};

// The picture's "_Color" over the keys, linear between them and held after the last. All four channels are
// written: a property-block colour starts as zeros, so the picture would go black under an alpha-only curve.
Morva::AnimationClip* MakeAlphaClip(const std::string& name, const std::string& picturePath,
                                    const std::vector<AlphaKey>& keys, bool loop) {
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName(name.c_str());
    clip->SetAnimationType(Morva::AnimationClip::kGeneric);
    const IAnimationBinding& parser = GetRendererAnimationBinding(kRendererMaterialPropertyBinding);
    for (const char* channel : {"material._Color.r", "material._Color.g", "material._Color.b", "material._Color.a"}) {
        GenericBinding binding;
        binding.path = kinetra::HashName(picturePath);
        binding.classID = kRendererClassID;
        binding.customType = uint8_t(kRendererMaterialPropertyBinding);
        parser.RecognizeAttribute(channel, false, binding);
        clip->GetBindingConstant().genericBindings.push_back(binding);
    }
    // keys needs at least one entry, in ascending time; the last one's time is the clip's length.
    const float length = keys.back().time;
    // Both ends get a sample: 0.4 s at 30 a second is 12 steps, so 13 frames. The minimum of 2
    // covers a clip whose only key is at 0.
    const int32_t frames = std::max(2, int32_t(std::lround(length * kRate)) + 1);
    testsupport::ClipTable table;
    table.denseFrames = frames;
    table.denseCurves = 4;
    table.sampleRate = kRate;
    for (int32_t f = 0; f < frames; ++f) {
        const float t = float(f) / kRate;
        float alpha = keys.front().alpha;
        // Each segment already begun overwrites alpha, so the last one begun wins. With Select's
        // keys, t = 0.2 first gives 0.6 from the finished first segment, then 0.6 + 0.4 * (0.05 /
        // 0.15), about 0.73, from the second. Two keys at the same time make a jump instead of a
        // division by zero.
        for (size_t k = 1; k < keys.size(); ++k) {
            if (t < keys[k - 1].time) break;
            const float span = keys[k].time - keys[k - 1].time;
            const float u = span > 0.0f ? std::min(1.0f, (t - keys[k - 1].time) / span) : 1.0f;
            alpha = keys[k - 1].alpha + (keys[k].alpha - keys[k - 1].alpha) * u;
        }
        // Samples lie frame by frame, four to a frame, in the order the bindings were added above.
        // denseCurves, the channel list and this row must change together.
        table.denseSamples.insert(table.denseSamples.end(), {1.0f, 1.0f, 1.0f, alpha});
    }
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    // The constant and the clip data inside it both come from the clip's own allocator.
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    // At least one frame long, so that a clip with a single key at 0 doesn't get a length of zero.
    muscle->m_StopTime = std::max(length, 1.0f / kRate);
    muscle->m_LoopTime = loop;
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

// Condition modes of the controller table.
constexpr uint32_t kIf = 1, kIfNot = 2, kExitTime = 5;

// Fields not set here keep the row's defaults; a caller that needs an offset sets it afterwards. A
// duration of 0 is a cut, and all the conditions must hold together.
testsupport::TransitionRow To(uint32_t destination, float duration, std::vector<testsupport::ConditionRow> conditions) {
    testsupport::TransitionRow row;
    row.destination = destination;
    row.duration = duration;
    row.conditions = std::move(conditions);
    return row;
}

}  // namespace

// A program rather than texture combiners: the animator's colour reaches a program's "_Color" uniform through the
// renderer's property block, while combiners take their constant from the material alone.
std::string WorldMapMemoryShaderText() {
    // One source serves both stages, which are told apart by the VERTEX and FRAGMENT defines.
    const std::string program =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\n"
        "varying mediump vec2 v_uv;\n"
        "void main() {\n"
        "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "  v_uv = _glesMultiTexCoord0.xy;\n"
        "}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform sampler2D _MainTex;\n"
        "uniform lowp vec4 _Color;\n"
        "varying mediump vec2 v_uv;\n"
        "void main() {\n"
        "  gl_FragData[0] = texture2D(_MainTex, v_uv) * _Color;\n"
        "}\n"
        "#endif\n";
    std::string text = std::string("Shader \"") + kWorldMapMemoryShader + "\" {\n";
    // The default "_Color" has alpha 0, so with the blend below the picture is invisible until
    // something sets its colour.
    text +=
        "Properties {\n  _MainTex (\"Picture\", 2D) = \"white\" {}\n  _Color (\"Color\", Color) = (1, 1, 1, 0)\n}\n";
    text += "SubShader {\n  Tags { \"Queue\" = \"Transparent\" \"RenderType\" = \"Transparent\" }\n";
    text += "  Cull Off Lighting Off ZWrite Off Fog { Mode Off }\n  Blend SrcAlpha OneMinusSrcAlpha\n";
    text += "  Pass {\n    Program \"vp\" {\n";
    for (const char* platform : {"gles ", "gles3 "}) {
        text += std::string("    SubProgram \"") + platform + "\" {\n";
        text += "      Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord\n";
        // Character 4 is the trailing space in "gles " and the digit in "gles3 ", which picks the
        // header; the program after it is the same for both.
        text += std::string("\"") + (platform[4] == '3' ? "!!GLES3\n" : "!!GLES\n") + program + "\"\n";
        text += "    }\n";
    }
    text += "    }\n  }\n}\n}\n";
    return text;
}

Morva::Mesh* MakeWorldMapMemoryQuad(const char* name, float width, float height) {
    Morva::Mesh* mesh = CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
    mesh->SetName(name);
    const float w = width * 0.5f, h = height * 0.5f;
    const Vector3f positions[4] = {Vector3f(-w, -h, 0), Vector3f(w, -h, 0), Vector3f(w, h, 0), Vector3f(-w, h, 0)};
    const Vector3f normals[4] = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1)};
    const Vector2f uvs[4] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)};
    // Both triangles wind so that their face points to -z, as the normals do. Reversing the order
    // would turn the faces away from the normals.
    const uint32_t indices[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(positions, 4);
    mesh->SetNormals(normals, 4);
    mesh->SetUV(0, uvs, 4);
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(indices, 6, 0);
    mesh->RecalculateBounds();
    return mesh;
}

// The new clips are appended to clips, which isn't cleared first, in the order of the states. The
// controller itself refers to them by instance ID.
AnimatorController* MakeWorldMapMemoryController(const std::string& picturePath,
                                                 std::vector<Morva::AnimationClip*>& clips) {
    // These values serve as indices into states and machine.states and as transition destinations,
    // so the table below must list its rows in the same order.
    enum : uint32_t { kHidden, kOpen, kUnLock, kSelect };
    const std::vector<std::pair<const char*, std::vector<AlphaKey>>> states = {
        {"Hidden", {{0.0f, 0.0f}, {1.0f, 0.0f}}},
        {"Open", {{0.0f, 0.0f}, {0.4f, 1.0f}}},
        {"UnLock", {{0.0f, 0.0f}, {1.2f, 1.0f}}},
        {"Select", {{0.0f, 1.0f}, {0.15f, 0.6f}, {0.3f, 1.0f}}},
    };
    testsupport::ControllerTable table;
    table.parameters = {testsupport::ParameterRow{"Open", kinetra::kBoolType, 0},
                        testsupport::ParameterRow{"UnLock", kinetra::kBoolType, 0},
                        testsupport::ParameterRow{"Select", kinetra::kTriggerType, 0}};
    testsupport::StateMachineRow machine;
    std::vector<AnimationClipReference> references;
    for (size_t i = 0; i < states.size(); ++i) {
        Morva::AnimationClip* clip =
            MakeAlphaClip(std::string("QuestWorldMapMemory") + states[i].first, picturePath, states[i].second, i == 0);
        clips.push_back(clip);
        references.push_back(AnimationClipReference{clip->GetInstanceID()});
        testsupport::StateRow state;
        state.name = states[i].first;
        // Only Hidden loops; the others hold their last value, which is alpha 1, once they have
        // played.
        state.loop = i == kHidden;
        testsupport::BlendNodeRow leaf;
        leaf.clip = clip->GetName();
        state.motionSets = {{leaf}};
        machine.states.push_back(state);
    }
    const testsupport::ConditionRow open{kIf, "Open", 0, 0}, notOpen{kIfNot, "Open", 0, 0};
    const testsupport::ConditionRow unlock{kIf, "UnLock", 0, 0}, notUnlock{kIfNot, "UnLock", 0, 0};
    // This condition names no parameter: 1.0 is the whole length of the clip, 0.3 s for Select.
    const testsupport::ConditionRow select{kIf, "Select", 0, 0}, atEnd{kExitTime, "", 0, 1.0f};
    // Transitions are tried in order, so with both bools set the picture enters through UnLock and
    // its slower fade of 1.2 s instead of 0.4 s.
    machine.states[kHidden].transitions = {To(kUnLock, 0, {unlock}), To(kOpen, 0, {open})};
    // Closing fades out over the transition; "Open" set again meanwhile waits for it.
    machine.states[kOpen].transitions = {To(kSelect, 0, {select}), To(kHidden, 0.3f, {notOpen, notUnlock})};
    machine.states[kUnLock].transitions = {To(kSelect, 0, {select}), To(kHidden, 0.3f, {notOpen, notUnlock})};
    // Back from the dip to the state the bools ask for, at its end (shown whole, not faded in again).
    testsupport::TransitionRow backToUnlock = To(kUnLock, 0, {atEnd, unlock}), backToOpen = To(kOpen, 0, {atEnd, open});
    // The offset is a fraction of the destination clip: 1.0 enters UnLock at 1.2 s or Open at 0.4
    // s, where alpha is already 1. At the default start it would drop to 0 first.
    backToUnlock.offset = backToOpen.offset = 1.0f;
    // The three exits cover every setting of the two bools, so Select can't be left without a way
    // out. Each waits for the end of the dip, even if the bools go off during it.
    machine.states[kSelect].transitions = {backToUnlock, backToOpen, To(kHidden, 0.3f, {atEnd, notOpen, notUnlock})};
    table.machines = {machine};
    table.layers = {testsupport::LayerRow{}};
    AnimatorController* controller = CreateObject<AnimatorController>();
    controller->SetName("QuestWorldMapMemory");
    testsupport::AnimationTOS names;
    // The constant is allocated from the controller's own blob allocator, and names is filled
    // along the way; the two are then handed over together.
    kinetra::ControllerConstant* constant =
        testsupport::BuildControllerConstant(table, controller->GetBlobAllocator(), &names);
    controller->SetControllerConstant(constant, names, 0);
    controller->SetAnimationClips(references);
    return controller;
}

}  // namespace SampleData
