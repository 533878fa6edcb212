/*
 * Lists the script calls of line, skinned-mesh and text-mesh components and of the legacy emitter
 * as rows of an X-macro. The including file supplies X and receives the C++ identifier, signature
 * text, status token and native function type of each row. Including the header by itself declares
 * just the type names that the rows need; functions or tables appear when the macro is expanded.
 */
#pragma once
// Internal calls of the line, skinned-mesh and text-mesh components and of the legacy particle
// emitter (RendererKindBindings.cpp). Included by InternalCallList.h.

#include <cstdint>

namespace System {
// Script strings cross as a managed String object and not as a char pointer, so the code behind
// TextMesh_set_text has to get the characters from that object.
class String;
}
namespace MorvaEngine {
// SetColors has Color& twice, which gives two pointers of the same type. Order alone tells the two
// colours apart, so it must follow the signature.
struct Color;
struct Vector3;
class Font;
class LineRenderer;
class ParticleEmitter;
class SkinnedMeshRenderer;
class TextMesh;
}  // namespace MorvaEngine

// The three LineRenderer rows name the receiver in the signature, so text and type have equal
// counts: SetWidth has LineRenderer, Single, Single against LineRenderer*, float, float. In the
// other rows the receiver is in the type alone: Emit2(System.Int32) becomes void(ParticleEmitter*,
// int32_t). Long signatures are split into adjacent literals that the compiler joins, so the comma
// at a break has to stay inside the quotes; between the literals it would give X a fifth argument.
// The enum TextAnchor crosses as int32_t, like a plain integer.
#define MORVA_INTERNAL_CALLS_RENDERER_KINDS(X)                                                                         \
    /* LineRenderer: static forms taking the receiver first. */                                                        \
    X(LineRenderer_INTERNAL_CALL_SetWidth,                                                                             \
      "MorvaEngine.LineRenderer::INTERNAL_CALL_SetWidth(MorvaEngine.LineRenderer,System.Single,System.Single)", Bound, \
      void(MorvaEngine::LineRenderer*, float, float))                                                                  \
    X(LineRenderer_INTERNAL_CALL_SetColors,                                                                            \
      "MorvaEngine.LineRenderer::INTERNAL_CALL_SetColors(MorvaEngine.LineRenderer,MorvaEngine.Color&,"                 \
      "MorvaEngine.Color&)",                                                                                           \
      Bound, void(MorvaEngine::LineRenderer*, MorvaEngine::Color*, MorvaEngine::Color*))                               \
    X(LineRenderer_INTERNAL_CALL_SetPosition,                                                                          \
      "MorvaEngine.LineRenderer::INTERNAL_CALL_SetPosition(MorvaEngine.LineRenderer,System.Int32,"                     \
      "MorvaEngine.Vector3&)",                                                                                         \
      Bound, void(MorvaEngine::LineRenderer*, int32_t, MorvaEngine::Vector3*))                                         \
    /* SkinnedMeshRenderer. */                                                                                         \
    X(SkinnedMeshRenderer_set_updateWhenOffscreen,                                                                     \
      "MorvaEngine.SkinnedMeshRenderer::set_updateWhenOffscreen(System.Boolean)", Bound,                               \
      void(MorvaEngine::SkinnedMeshRenderer*, int32_t))                                                                \
    /* TextMesh: each setter rebuilds the mesh only on a real change. */                                               \
    X(TextMesh_set_text, "MorvaEngine.TextMesh::set_text(System.String)", Bound,                                       \
      void(MorvaEngine::TextMesh*, System::String*))                                                                   \
    X(TextMesh_set_font, "MorvaEngine.TextMesh::set_font(MorvaEngine.Font)", Bound,                                    \
      void(MorvaEngine::TextMesh*, MorvaEngine::Font*))                                                                \
    X(TextMesh_set_anchor, "MorvaEngine.TextMesh::set_anchor(MorvaEngine.TextAnchor)", Bound,                          \
      void(MorvaEngine::TextMesh*, int32_t))                                                                           \
    X(TextMesh_set_characterSize, "MorvaEngine.TextMesh::set_characterSize(System.Single)", Bound,                     \
      void(MorvaEngine::TextMesh*, float))                                                                             \
    /* ParticleEmitter (legacy): stored emission settings and emission of a given count. */                            \
    X(ParticleEmitter_get_maxEnergy, "MorvaEngine.ParticleEmitter::get_maxEnergy()", Bound,                            \
      float(MorvaEngine::ParticleEmitter*))                                                                            \
    X(ParticleEmitter_get_minEmission, "MorvaEngine.ParticleEmitter::get_minEmission()", Bound,                        \
      float(MorvaEngine::ParticleEmitter*))                                                                            \
    X(ParticleEmitter_get_maxEmission, "MorvaEngine.ParticleEmitter::get_maxEmission()", Bound,                        \
      float(MorvaEngine::ParticleEmitter*))                                                                            \
    X(ParticleEmitter_Emit2, "MorvaEngine.ParticleEmitter::Emit2(System.Int32)", Bound,                                \
      void(MorvaEngine::ParticleEmitter*, int32_t))
