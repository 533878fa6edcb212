// Applying a GLSL ES program whose 16 vector uniforms keep their values (the value cache sends
// nothing), against issuing the same 16 glUniform4fv calls. Goal: at least 3x faster.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/gles/GlesContext.h"
#include "Runtime/GfxDevice/gles/GlslGpuProgramGLES.h"
#include "platform/ios/MainGLContext.h"

namespace {
// Both benchmarks share one GlslBenchSetup, built on the first BenchSetup call: it starts a GL
// context, generates a program with kBenchUniforms vec4 uniforms and applies it once. One
// benchmark then keeps applying that program with the same value buffer; the other sends the
// buffer's vectors to the recorded locations itself. Both skip with an error if setup left no
// supported program.
constexpr int kBenchUniforms = 16;

struct GlslBenchSetup {
    GlesDeviceState state;
    GlslGpuProgramGLES* program = nullptr;
    CreateGpuProgramOutput output;
    std::vector<float> values;
    std::vector<GLint> locations;

    GlslBenchSetup() {
        // An early return leaves program null, which both benchmarks test before they touch
        // anything else in the setup.
        if (!ios::StartMainGLContext(2, 16, 16) || !LoadGlesEntryPoints()) return;
        SetGfxDevice(new NullGfxDevice());
        GraphicsCaps& caps = GetGraphicsCaps();
        gGlesExtensions = &gGlesExtensionsES2;
        SetGLExtensionTextProvider(nullptr);
        InitGLESCapsFromContext(caps);
        caps.maxTexUnits = 8;
        // The global keeps the address of a member, so the setup must stay alive and in place;
        // BenchSetup's function-local static ensures that.
        gGlesState = &state;
        std::string text = "#ifdef VERTEX\nattribute vec4 _glesVertex;\nvarying vec4 v;\n";
        for (int i = 0; i < kBenchUniforms; ++i) text += "uniform vec4 _BenchValue" + std::to_string(i) + ";\n";
        text += "void main() { gl_Position = _glesVertex; v = vec4(0.0)";
        // Summing every uniform into the varying keeps each one active; GL may drop an unused
        // uniform at link, and it would then have no location to write to.
        for (int i = 0; i < kBenchUniforms; ++i) text += " + _BenchValue" + std::to_string(i);
        text += "; }\n#endif\n#ifdef FRAGMENT\nvarying vec4 v;\nvoid main() { gl_FragColor = v; }\n#endif\n";
        program = new GlslGpuProgramGLES(text.c_str(), output);
        output.parameters->MakeReady();
        // This makes 16 * 4 = 64 floats, all equal, so the order in which the uniforms were laid
        // out or listed cannot change what each one receives.
        values.assign(size_t(kBenchUniforms) * 4, 0.5f);
        for (const ValueParameter& value : output.parameters->GetValueParams()) locations.push_back(value.gpuIndex);
        // This untimed first apply hands over the values, so the timed loop repeats values the
        // program has already been given.
        program->ApplyGlslProgram(*output.parameters, reinterpret_cast<const uint8_t*>(values.data()));
    }
};

GlslBenchSetup& BenchSetup() {
    static GlslBenchSetup setup;
    return setup;
}

void BM_ApplyProgramUnchangedValues(benchmark::State& state) {
    GlslBenchSetup& setup = BenchSetup();
    if (setup.program == nullptr || !setup.program->IsSupported()) return state.SkipWithError("no GL program");
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.program->ApplyGlslProgram(
            *setup.output.parameters, reinterpret_cast<const uint8_t*>(setup.values.data())));
}
BENCHMARK(BM_ApplyProgramUnchangedValues);

void BM_IssueSameUniformCalls(benchmark::State& state) {
    GlslBenchSetup& setup = BenchSetup();
    if (setup.program == nullptr || !setup.program->IsSupported()) return state.SkipWithError("no GL program");
    // glUniform4fv writes to the program in use, so this must come before the loop; outside it,
    // the switch is not timed.
    gGL.glUseProgram(setup.program->GetGLProgram(0));
    for (auto _ : state) {
        // Each location takes the next four floats: i = 3 reads values 12 to 15.
        for (size_t i = 0; i < setup.locations.size(); ++i)
            gGL.glUniform4fv(setup.locations[i], 1, setup.values.data() + i * 4);
    }
}
BENCHMARK(BM_IssueSameUniformCalls);
}  // namespace
