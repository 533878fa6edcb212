#pragma once
// The image effects' recording harness: the sample scene on the recording device with render textures,
// image effects and the effect shaders found by name, a camera that carries the effect under test, and a
// trace of what the effects ask of the engine within a frame (blits with their target's size and format,
// the material's shader, pass and property values at the time; targets and clears; pooled textures taken
// and given back; immediate-mode drawing), written by recording bodies that stand in front of the real
// internal calls in this process.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/effects/tests/SampleWorld.h"

namespace MorvaEngine {
class RenderTexture;
class Shader;
class Texture2D;
}  // namespace MorvaEngine

namespace effecttest {

struct EffectCall {
    // "Blit", "MultiTap", "SetRT", "Active", "Clear", "Get", "Release", "Restore", "Discard", "Begin", "End",
    // "Vertex", "TexCoord", "SetPass", "Push", "Pop", "Ortho", "Identity", "Projection".
    std::string op;
    int32_t source = 0;  // instance IDs; 0 is none (a destination of 0 is the screen)
    int32_t dest = 0;
    int32_t width = 0, height = 0, format = -1;  // the destination's, or the temporary's
    std::string shader;                          // the material's shader; "" for a plain copy
    int32_t material = 0;
    int32_t pass = -1;
    std::vector<float> values;  // tap offsets, a vertex, a clear colour, a projection
    // The material's properties as the blit found them: floats in x, vectors, matrices (first four
    // elements), textures by instance ID.
    std::map<std::string, std::array<float, 4>> vectors;
    std::map<std::string, std::vector<float>> matrices;
    std::map<std::string, int32_t> textures;

    float Vector(const char* name, int i) const;
    int32_t Texture(const char* name) const;
};

// What the effects asked of the engine since the last Clear.
class EffectTrace {
  public:
    static EffectTrace& Get();
    void Clear();
    const std::vector<EffectCall>& Calls() const { return calls_; }
    // The blits (plain, with a material, four-tap) in order.
    std::vector<EffectCall> Blits() const;
    std::vector<EffectCall> Of(const char* op) const;
    // Temporaries taken and not given back.
    int32_t Outstanding() const;
    // "Shader pass widthxheight" per blit, for a sequence at a glance ("copy" for a plain copy).
    std::vector<std::string> BlitSummary() const;

    std::vector<EffectCall> calls_;
    bool on = false;
};

class EffectScene : public sampletest::SampleScene {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The effect shader of that name (the project's set), as Shader.Find gives it.
    static MorvaEngine::Shader* EffectShader(const char* name);
    // A camera's game object, 60 degrees, planes 0.3 and 1000, aspect 1.775.
    Morva::GameObject* MakeCamera();
    // A render texture made by a script (not pooled), kept for the test.
    MorvaEngine::RenderTexture* Texture(int32_t width, int32_t height, int32_t format = 7);
    // A 2D texture of one colour, kept for the test.
    MorvaEngine::Texture2D* Picture(int32_t width, int32_t height);
    // The camera's after-everything image filters, run as the camera's chain runs them, with the trace on.
    void Render(Morva::GameObject* camera, MorvaEngine::RenderTexture* source, MorvaEngine::RenderTexture* destination);
    // A frame: Start on the first, Update; no rendering.
    void Step() { Frame(); }

    EffectTrace& trace = EffectTrace::Get();
    std::vector<int32_t> kept_;
};

}  // namespace effecttest
