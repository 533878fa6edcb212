/*
 * Measures the immediate-mode GUI with 200 controls in three ways: a script panel's whole frame,
 * native label draws, and the same labels through the script bindings. All three share one
 * scripting world, built on first use, whose draw sink throws the output away. The frame benchmark
 * lets the GUI manager call the panel; the other two set the repaint event and open the clip
 * themselves.
 */
#include <benchmark/benchmark.h>

#include <cstdarg>

#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/gui/GUIUtility.h"
#include "testsupport/ScriptingSetup.h"

namespace {

constexpr int kControls = 200;

// Drawing goes nowhere: the benchmark measures the GUI's own work.
struct DiscardingGUISink : GUIDrawSink {
    void DrawTexture(const Rectf&, Morva::Texture*, int, int, int, int, const ColorRGBAf&) override {}
    void DrawText(const Rectf&, TextMeshGenerator&, Morva::Font*, const ColorRGBAf&) override {}
};
// Static because the GUI is given its address and goes on using it after the setup returns.
DiscardingGUISink s_Sink;

class Panel : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Bench", Panel, MorvaEngine::MonoBehaviour)
  public:
    void OnGUI() {
        if (style == nullptr) style = managed::New<MorvaEngine::GUIStyle>();
        MorvaEngine::GUIContent* content = MorvaEngine::GUIContent::Temp(MORVA_LITERAL("label"));
        // Each turn issues two controls on one 20-unit line, a label and a button, so 100 turns
        // make the 200 controls. Turn 3 puts both at y = 60, the label at x 0..100 and the button
        // at 120..220.
        for (int i = 0; i < kControls / 2; ++i) {
            const MorvaEngine::Rect r{0, float(i) * 20, 100, 20};
            MorvaEngine::GUI::DoLabel(r, content, style->m_Ptr);
            MorvaEngine::GUI::DoButton(MorvaEngine::Rect{120, float(i) * 20, 100, 20}, content, style->m_Ptr);
        }
    }
    MorvaEngine::GUIStyle* style = nullptr;
};
MORVA_BIND(Panel) { MORVA_METHOD(OnGUI); }

void RegisterGameClasses() { managed::ClassList<Panel>::Register(managed::GetGameImage()); }

void EnsureWorld() {
    static bool done = false;
    if (done) return;
    done = true;
    testsupport::ScriptingSetup setup;
    // Has to be set before the world starts, since Panel is looked up by name later and must be
    // registered by then.
    setup.registerGameClasses = &RegisterGameClasses;
    testsupport::StartScriptingWorld(setup);
    RegisterIMGUIModule();
    SetGUIDrawSink(&s_Sink);
    // The bench world has no built-in font: every measure logs its absence; keep it off the console.
    SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
}

void BM_OnGUIFrame200Controls(benchmark::State& state) {
    EnsureWorld();
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Panel");
    AddComponentByClassID(*go, Morva::MonoBehaviour::kClassID, FindScriptingClass("", "Bench", "Panel"), nullptr,
                          nullptr);
    for (auto _ : state) {
        InputEvent key;
        key.type = InputEvent::kKeyUp;
        GetGUIManager().DoGUIEvent(key, true);  // layout and input passes
        GetGUIManager().Repaint();              // layout and repaint passes
    }
    // The library may call this function several times with growing iteration counts; a panel left
    // behind would add its controls to the next run and to the other benchmarks.
    DestroyObjectImmediate(go, true);
    // Counts the controls of a frame once, although the layout, input and repaint passes each go
    // through them again.
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_OnGUIFrame200Controls);

// Baseline: the same number of native label draws in one repaint.
void BM_NativeLabels200(benchmark::State& state) {
    EnsureWorld();
    GUIState& gui = GetGUIState();
    Morva::GUIStyle style;
    Morva::GUIContent content;
    content.text = UTF16String("label");
    for (auto _ : state) {
        // This is a reference to the GUI state's own event, so setting its type here is what makes
        // the label calls below run as a repaint.
        InputEvent& e = gui.GetEvent();
        e.type = InputEvent::kRepaint;
        gui.m_Clip.Begin(e);
        for (int i = 0; i < kControls; ++i) DoLabel(gui, Rectf(0, float(i) * 20, 100, 20), content, style);
        // Closes the clip opened above with the same event; the two calls must stay paired in each
        // iteration.
        gui.m_Clip.End(e);
    }
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_NativeLabels200);

// GUI.DoLabel through its internal call against the native label, in one repaint.
void BM_GUILabelThroughBindings(benchmark::State& state) {
    EnsureWorld();
    GUIState& gui = GetGUIState();
    // The handles keep the managed style and content alive for the whole loop, where script
    // allocations could otherwise trigger their collection.
    managed::Handle<MorvaEngine::GUIStyle> style(managed::New<MorvaEngine::GUIStyle>());
    managed::Handle<MorvaEngine::GUIContent> content(managed::New<MorvaEngine::GUIContent>(MORVA_LITERAL("label")));
    for (auto _ : state) {
        InputEvent& e = gui.GetEvent();
        e.type = InputEvent::kRepaint;
        gui.m_Clip.Begin(e);
        for (int i = 0; i < kControls; ++i)
            MorvaEngine::GUI::DoLabel(MorvaEngine::Rect{0, float(i) * 20, 100, 20}, content.Get(), style->m_Ptr);
        gui.m_Clip.End(e);
    }
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_GUILabelThroughBindings);

}  // namespace

BENCHMARK_MAIN();
