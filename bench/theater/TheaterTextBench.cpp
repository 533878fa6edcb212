// The theater window's text path: cutting a 2,000-character marked-up page into lines for a label (parse, the
// label's wrap, the alignment of the wrap's breaks, the lines) against one wrap of the same plain text by the
// label; and revealing a three-line page one Next a frame against setting the same growing text on the label
// each frame (the label's own cost of a text change is in both).
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/text/TheaterText.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace {
using namespace Vantor::Menus::CharacterTheater;
using MorvaEngine::GameObject;
using System::String;

GameObject* Child(const char* name, GameObject* parent) {
    auto* go = managed::New<GameObject>(String::New(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

struct TheaterBenchWorld {
    managed::Handle<WindowView> window;
    managed::Handle<UILabel> label;

    TheaterBenchWorld() {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        // The ring's tweens and coroutines read the game clock; it stands still.
        setup.standingClock = true;
        setup.delayedCalls = true;  // the ring's coroutines wait there, as in the player's world
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        auto* root = managed::New<GameObject>(String::New("Window"));
        UIFont* font = Child("Font", root)->AddComponent<UIFont>();
        BMFont* table = font->get_bmFont();
        table->set_charSize(32);
        table->set_texWidth(512);
        table->set_texHeight(512);
        for (int32_t code = ' '; code <= '~'; ++code) {
            BMGlyph* glyph = table->GetGlyph(code, true);
            glyph->width = code == ' ' ? 0 : 8;
            glyph->height = code == ' ' ? 0 : 24;
            glyph->advance = 10;
        }
        root->AddComponent<UIWidget>();
        root->AddComponent<FadableView>();
        GameObject* plate = Child("NamePlate", root);
        plate->AddComponent<UIWidget>();
        auto* name = Child("Name", plate)->AddComponent<UILabel>();
        auto* text = Child("Text", root)->AddComponent<UILabel>();
        for (UILabel* l : {name, text}) {
            l->set_bitmapFont(font);
            l->set_overflowMethod(UILabel::Overflow::ResizeHeight);
            l->set_fontSize(32);
            l->set_width(400);
        }
        auto* arrow = Child("Arrow", root);
        arrow->AddComponent<UISprite>();
        auto* next = arrow->AddComponent<NextPageButtonView>();
        GameObject* ringObject = Child("Ring", root);
        auto* ring = ringObject->AddComponent<EndPageButtonView>();
        ring->outer = Child("Outer", ringObject)->AddComponent<UISprite>();
        ring->inner = Child("Inner", ringObject)->AddComponent<UISprite>();
        WindowView* view = root->AddComponent<WindowView>();
        view->background = Child("Frame", root)->AddComponent<UISprite>();
        view->nameLabel = name;
        view->displayLabel = text;
        view->nextPage = next;
        view->endPage = ring;
        window.Reset(view);
        label.Reset(text);
    }
};

TheaterBenchWorld& World() {
    static TheaterBenchWorld world;
    return world;
}

// Words of 3 to 9 letters, every seventh in a colour span, 2,000 characters of text.
std::string MarkedUpPage(std::string* plain) {
    std::string marked;
    const char* colours[] = {"red", "green", "blue"};
    for (int word = 0; plain->size() < 2000; ++word) {
        std::string w(3 + word % 7, static_cast<char>('a' + word % 26));
        if (word % 7 == 3) {
            marked += "[" + std::string(colours[word % 3]) + "]" + w + "[-] ";
        } else {
            marked += w + " ";
        }
        *plain += w + " ";
    }
    return marked;
}

void BM_NormalizeTextMarkedUpPage(benchmark::State& state) {
    World();
    std::string plain;
    String* text = String::New(MarkedUpPage(&plain));
    UILabel* label = World().label.Get();
    for (auto _ : state) benchmark::DoNotOptimize(TextProcessor::NormalizeText(label, text));
}
BENCHMARK(BM_NormalizeTextMarkedUpPage)->Unit(benchmark::kMicrosecond);

void BM_LabelWrapOfThePlainText(benchmark::State& state) {
    World();
    std::string plain;
    MarkedUpPage(&plain);
    String* text = String::New(plain);
    UILabel* label = World().label.Get();
    for (auto _ : state) {
        String* wrapped = nullptr;
        label->Wrap(text, wrapped);
        benchmark::DoNotOptimize(wrapped);
    }
}
BENCHMARK(BM_LabelWrapOfThePlainText)->Unit(benchmark::kMicrosecond);

// Three lines of 38 characters each, then a fourth: the window stops at its arrow after the third.
const char* const kThreeLines =
    "abcdefghij abcdefghij abcdefghij abcde\nfghij abcdefghij abcdefghij abcdefghi\n"
    "jabcdefghij abcdefghij abcdefghij abcd\n";
const char* const kFourLines =
    "abcdefghij abcdefghij abcdefghij abcde\nfghij abcdefghij abcdefghij abcdefghi\n"
    "jabcdefghij abcdefghij abcdefghij abcd\nmore";

void BM_RevealThreeLinesOneNextAFrame(benchmark::State& state) {
    World();
    WindowView* window = World().window.Get();
    String* text = String::New(kFourLines);
    auto* nobody = managed::New<WindowView::NarratorList>();
    for (auto _ : state) {
        state.PauseTiming();
        window->SetText(nobody, text, TextSize::Default);
        state.ResumeTiming();
        while (!window->get_IsWaitingTap()) {
            window->Next();
            benchmark::DoNotOptimize(window->displayLabel->get_processedText());
        }
    }
}
BENCHMARK(BM_RevealThreeLinesOneNextAFrame)->Unit(benchmark::kMicrosecond);

void BM_SetGrowingTextOnTheLabel(benchmark::State& state) {
    World();
    UILabel* label = World().label.Get();
    // The window's label may still keep the layout the reveal gave it: this side processes every text in full.
    label->KeepLayoutForTyping(nullptr);
    const std::u16string all(String::New(kThreeLines)->View());
    for (auto _ : state) {
        for (size_t n = 1; n <= all.size(); ++n) {
            label->set_text(String::NewUtf16(std::u16string_view(all).substr(0, n)));
            benchmark::DoNotOptimize(label->get_processedText());
        }
    }
}
BENCHMARK(BM_SetGrowingTextOnTheLabel)->Unit(benchmark::kMicrosecond);

}  // namespace
