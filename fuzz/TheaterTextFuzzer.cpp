// Theater window texts as the master data's rows carry them: marked-up text (unknown tags, stray brackets,
// lone carriage returns, lone surrogates, long texts) parsed, cut into pages for a label of the width and text
// size the first two bytes pick, then revealed in the talk window with taps to its end. Byte 0: bit 0 the big
// size, bit 1 the rest read as UTF-16 code units (else UTF-8); byte 1: the label's width (20 to 2,060). Nothing
// may throw from the window (a text that does not parse is shown as it stands), no line or page is taken from
// an empty queue, every character the parser printed reaches the pages (the wrap adds breaks and may take a
// space's place), and what the window shows is every character of the pages in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Time/TimeManager.h"
#include "framework/core/logging/Logger.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/text/TheaterText.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace {
using namespace Vantor::Menus::CharacterTheater;
using MorvaEngine::GameObject;
using System::String;

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_theater_text: %s\n", what);
    std::abort();
}

GameObject* Child(const char* name, GameObject* parent) {
    auto* go = managed::New<GameObject>(String::New(name));
    go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// The talk window with its arrow and ring, its label in a font of the printable ASCII characters (10 units each
// at size 32; other characters take no width). Made once.
WindowView* World() {
    static managed::Handle<WindowView> window;
    if (window.Get() != nullptr) return window.Get();
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
    setup.standingClock = true;  // the ring's tweens and coroutines read the game clock; it stands still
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
    for (UILabel* label : {name, text}) {
        label->set_bitmapFont(font);
        label->set_overflowMethod(UILabel::Overflow::ResizeHeight);
    }
    Child("Arrow", root)->AddComponent<UISprite>();
    auto* arrow =
        root->get_transform()->Find(String::New("Arrow"))->get_gameObject()->AddComponent<NextPageButtonView>();
    GameObject* ringObject = Child("Ring", root);
    auto* ring = ringObject->AddComponent<EndPageButtonView>();
    ring->outer = Child("Outer", ringObject)->AddComponent<UISprite>();
    ring->inner = Child("Inner", ringObject)->AddComponent<UISprite>();
    WindowView* view = root->AddComponent<WindowView>();
    view->background = Child("Frame", root)->AddComponent<UISprite>();
    view->nameLabel = name;
    view->displayLabel = text;
    view->nextPage = arrow;
    view->endPage = ring;
    window.Reset(view);
    return view;
}

bool Skipped(char16_t c) { return c == u'\n' || LiroText::IsSpace(c); }

// The characters of a list without line breaks and spaces, as "character tag" pairs.
std::u16string Printed(TheaterTextList* list) {
    std::u16string out;
    for (int32_t i = 0; i < list->get_Count(); ++i) {
        TheaterTextCharacter* entry = list->get_Item(i);
        if (!entry->get_IsPrintable() || Skipped(entry->get_Character())) continue;
        out.push_back(entry->get_Character());
        out += entry->get_Tag()->View();
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    WindowView* window = World();
    if (size < 2) return 0;
    const uint8_t selector = data[0];
    const TextSize textSize = (selector & 1) ? TextSize::Big : TextSize::Default;
    window->displayLabel->set_width(20 + data[1] * 8);
    String* text = nullptr;
    if (selector & 2) {
        std::u16string units;
        for (size_t i = 2; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
        text = String::NewUtf16(units);
    } else {
        text = String::New(std::string(reinterpret_cast<const char*>(data + 2), size - 2));
    }

    auto* nobody = managed::New<Vantor::Menus::CharacterTheater::WindowView::NarratorList>();
    if (managed::CatchManaged([&] { window->SetText(nobody, text, textSize); }) != nullptr) Fail("SetText threw");
    // The same pages as the window's, from the label at the size SetText gave it.
    TheaterTextList* parsed = nullptr;
    TheaterTextPages* pages = nullptr;
    const bool parses = managed::CatchManaged([&] {
                            parsed = TextParser::Parse(text);
                            pages = TextProcessor::NormalizeText(window->displayLabel.Get(), text);
                        }) == nullptr;
    if (!parses) pages = TextProcessor::NormalizePlainText(window->displayLabel.Get(), text);

    auto* flat = managed::New<TheaterTextList>();
    std::u16string expected;
    for (int32_t p = 0; p < pages->get_Count(); ++p) {
        for (TheaterTextLine* line : *pages->get_Item(p)->ToArray()) {
            for (TheaterTextCharacter* entry : *line->ToArray()) {
                flat->Add(entry);
                expected += entry->ToString()->View();
            }
        }
    }
    if (parses && Printed(flat) != Printed(parsed)) Fail("the pages lost or changed a printed character");

    std::u16string shown;
    const int limit = flat->get_Count() * 2 + 8;
    int taps = 0;
    for (; taps < limit && !window->get_Done(); ++taps) {
        if (managed::CatchManaged([&] {
                while (!window->get_IsWaitingTap() && !window->get_HasShownAll()) window->Next();
                shown += window->displayLabel->get_text()->View();
                window->OnTapped();
            }) != nullptr)
            Fail("revealing threw");
    }
    if (!window->get_Done()) Fail("the window never finished");
    if (shown != expected) Fail("the window showed other characters than its pages hold");
    return 0;
}
