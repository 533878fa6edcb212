/*
 * Types out theater dialogue one character at a time, and shows system messages whole in a second
 * window. SetText turns a text into a queue of pages, each a queue of lines of characters, and
 * each call of Next moves one character from there to the label. At a full window or a page's end,
 * Next shows a marker and waits; OnTapped then clears the way, or, if typing is still going on,
 * runs it to the next stop. The window is done only when the stop after the last page has been
 * tapped.
 */
#include "game/menus/character-theater/views/WindowView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "game/common/SoundManager.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/menus/character-theater/text/TheaterText.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Menus::CharacterTheater {

using MorvaEngine::Vector3;
using System::String;

namespace {

// Sizes other than Big are 32 in both windows; only Big differs between dialogue and system
// messages.
int32_t TalkFontSize(TextSize size) { return size == TextSize::Big ? 60 : 32; }
int32_t SystemFontSize(TextSize size) { return size == TextSize::Big ? 66 : 32; }

// A text that does not parse would leave its command waiting for ever: it is logged and shown as it stands, on
// one page with its line feeds kept. A missing text or label stays the caller's error.
TheaterTextPages* PagesOf(UILabel* label, String* text) {
    TheaterTextPages* pages = nullptr;
    // pages is assigned only if the call returns normally, so it is used only when error is null.
    System::Exception* error = managed::CatchManaged([&] { pages = TextProcessor::NormalizeText(label, text); });
    if (error == nullptr) return pages;
    // Thrown on before the log line, which reads the text itself.
    if (text == nullptr || label == nullptr) managed::Throw(error);
    MorvaEngine::Debug::LogError(
        String::New("Theater text shown without its markup, it does not parse: \"" + text->ToUTF8() + "\""));
    return TextProcessor::NormalizePlainText(label, text);
}

namespace Widgets = ::Vantor::Common::Widgets;

}  // namespace

// --- NextPageButtonView ---

void NextPageButtonView::Awake() { sprite = GetComponent<UISprite>(); }

void NextPageButtonView::Start() {
    // The resting anchors are taken here, before any bobbing, because Show and Update compute
    // positions from them rather than from the current ones.
    anchorTop = sprite->topAnchor->absolute;
    anchorBottom = sprite->bottomAnchor->absolute;
    Hide();
}

void NextPageButtonView::Show() {
    sprite->topAnchor->absolute = anchorTop;
    sprite->bottomAnchor->absolute = anchorBottom;
    up = 0.0f;
    sprite->set_alpha(1.0f);
}

void NextPageButtonView::Hide() { sprite->set_alpha(0.0f); }

// Bobs the sprite once every Speed seconds, also while it is transparent. The offset runs from 0
// to twice Movable: at up = 0 it is Movable, at 0.25 twice Movable and at 0.75 zero. Both anchors
// get the same offset, so the sprite moves without changing its height.
void NextPageButtonView::Update() {
    up += MorvaEngine::Time::get_deltaTime() / Speed;
    const auto offset = static_cast<int32_t>((std::sin(up * 2.0f * std::numbers::pi_v<float>) + 1.0f) * Movable);
    sprite->topAnchor->absolute = anchorTop + offset;
    sprite->bottomAnchor->absolute = anchorBottom + offset;
    if (up >= 1.0f) up = 0.0f;
}

// --- EndPageButtonView ---

void EndPageButtonView::Start() { Hide(); }

void EndPageButtonView::Show() {
    inner->set_alpha(1.0f);
    // The handle is kept so that Hide can end the otherwise endless coroutine.
    scaling = StartCoroutine(Scaling());
}

void EndPageButtonView::Hide() {
    inner->set_alpha(0.0f);
    outer->set_alpha(0.0f);
    // Start hides the button before anything has run, so there may be nothing to stop.
    if (scaling == nullptr) return;
    // The tweens and the coroutine are stopped separately: a tween left running would go on
    // writing the ring's alpha after it was set to 0, and a coroutine left running would start new
    // tweens.
    TweenKit::Tween::Stop(get_gameObject());
    StopCoroutine(scaling);
    scaling = nullptr;
    // Cleared by hand, as a stopped tween does not get to its completion callback.
    scalingNow = false;
}

// One round takes about 1.4 s: outer grows from 0.5 to 1.3 over 1.2 s, fades during the last 0.4 s
// of that, and rests for 0.2 s before starting again.
managed::Enumerator EndPageButtonView::Scaling() {
    for (;;) {
        outer->set_alpha(1.0f);
        // Scale 0 keeps the opaque outer part out of sight until the tween writes its first value.
        outer->get_transform()->set_localScale(Vector3{0.0f, 0.0f, 1.0f});
        // Set before the tween starts, since the loop below waits for OnCompletedScale to clear
        // it.
        scalingNow = true;
        TweenKit::Tween::ValueTo(
            get_gameObject(),
            TweenKit::MakeHash("from", 0.5f, "to", 1.3f, "time", 1.2f, "easetype", TweenKit::EaseType::easeInOutCubic,
                               "onupdate", "OnUpdatedScale", "oncomplete", "OnCompletedScale"));
        // The fade starts at 0.8 s and lasts 0.4 s, so it ends together with the 1.2 s growth.
        co_yield managed::New<MorvaEngine::WaitForSeconds>(0.8f);
        TweenKit::Tween::ValueTo(get_gameObject(),
                                 TweenKit::MakeHash("from", 1.0f, "to", 0.0f, "time", 0.4f, "easetype",
                                                    TweenKit::EaseType::easeOutCirc, "onupdate", "OnUpdatedAlpha"));
        while (scalingNow) co_yield nullptr;
        co_yield managed::New<MorvaEngine::WaitForSeconds>(0.2f);
    }
}

// The tweens above name these three callbacks in strings, so a renamed method needs its string
// changed too.
void EndPageButtonView::OnUpdatedScale(float x) { outer->get_transform()->set_localScale(Vector3{x, x, 1.0f}); }
void EndPageButtonView::OnCompletedScale() { scalingNow = false; }
void EndPageButtonView::OnUpdatedAlpha(float x) { outer->set_alpha(x); }

// --- WindowView ---

bool WindowView::get_IsShown() const { return fade->get_IsShown(); }
// True before the first text as well. The last page leaves the queue when its final character
// appears, so this can be true while its tap is still awaited; done tells the two states apart.
bool WindowView::get_HasShownAll() const { return pages == nullptr || pages->get_Count() == 0; }

void WindowView::Awake() {
    instance = this;
    // An empty list lets IsCurrentNarrator run before any text has been set.
    currentNarrators = managed::New<NarratorList>();
    fade = GetComponent<FadableView>();
    widget = GetComponent<UIWidget>();
}

void WindowView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void WindowView::Start() {
    nameLabel->set_text(String::Empty());
    nextPage->Hide();
    endPage->Hide();
    // The resting top, from which the slide starts and to which it returns.
    defaultTopAnchor = widget->topAnchor->absolute;
}

void WindowView::ResizeLabel(TextSize size) {
    displayLabel->set_fontSize(TalkFontSize(size));
    displayLabel->set_pivot(size == TextSize::Big ? UIWidgetPivot::Left : UIWidgetPivot::TopLeft);
}

void WindowView::ShowName(String* name) {
    nameLabel->set_text(name);
    // The plate is the label's parent; an empty name makes it transparent instead of leaving an
    // empty plate on screen.
    if (UIRect* plate = nameLabel->get_parent(); managed::IsAlive(plate))
        plate->set_alpha(name->Length() == 0 ? 0.0f : 1.0f);
}

// Names are joined with '&', so two narrators A and B give "A&B". An empty list clears the plate
// but leaves currentNarrators as it was, while a null list throws.
void WindowView::SetText(NarratorList* narrators, String* text, TextSize size) {
    if (narrators == nullptr) managed::ThrowArgumentNull("narrators");
    std::u16string name;
    if (narrators->Count() > 0) {
        // The list itself is kept, not a copy, so later changes to it by the caller show here.
        currentNarrators = narrators;
        for (int32_t i = 0; i < narrators->Count(); ++i) {
            if (i > 0) name += u'&';
            // A visual row without a name (NULL in the master data) names nobody on the plate.
            Model::Orvels::MCharacterVisual* narrator = narrators->get_Item(i);
            String* translated = narrator != nullptr ? narrator->get_TranslatedName() : nullptr;
            if (translated != nullptr) name += translated->View();
        }
    }
    SetTextAndName(text, size, String::NewUtf16(name));
}

bool WindowView::IsCurrentNarrator(Model::Orvels::MCharacterVisual* visual) {
    // A slot can be shown without a visual (its row named one the play's resources lack): it speaks for nobody.
    if (visual == nullptr) return false;
    const int32_t id = visual->get_Id();
    for (Model::Orvels::MCharacterVisual* narrator : *currentNarrators)
        if (narrator->get_Id() == id) return true;
    return false;
}

// Compares the ids regardless of order: 3, 1 matches 1, 3, but 1, 1, 2 does not match 1, 2. Both
// lists are sorted in place, so the caller's list comes back ordered by id.
bool WindowView::IsSameNarrator(NarratorList* narrators) {
    auto byId = [](Model::Orvels::MCharacterVisual* a, Model::Orvels::MCharacterVisual* b) {
        // Compared rather than subtracted, so ids far apart cannot overflow.
        return a->get_Id() < b->get_Id() ? -1 : (a->get_Id() > b->get_Id() ? 1 : 0);
    };
    currentNarrators->Sort(byId);
    narrators->Sort(byId);
    if (currentNarrators->Count() != narrators->Count()) return false;
    for (int32_t i = 0; i < narrators->Count(); ++i)
        if (currentNarrators->get_Item(i)->get_Id() != narrators->get_Item(i)->get_Id()) return false;
    return true;
}

void WindowView::SetTextAndName(String* text, TextSize size, String* name) {
    displayLabel->set_text(String::Empty());
    currentSize = size;
    ResizeLabel(size);  // before wrapping: the text is wrapped for the new font size
    // Progress from the previous text is dropped entirely, even if it was still being typed or
    // waiting for a tap.
    shownLine = 0;
    isWaitingTap = false;
    done = false;
    windowLaidOut = false;
    TheaterTextPages* normalized = PagesOf(displayLabel.Get(), text);
    pages = managed::New<PageQueue>();
    // A page without lines has nothing to reveal or stop at: it is dropped.
    for (int32_t i = 0; i < normalized->get_Count(); ++i)
        if (normalized->get_Item(i)->get_Count() > 0) pages->Enqueue(normalized->get_Item(i));
    ShowName(name);
}

void WindowView::Next() {
    // Calling this at a stop or after the last page changes nothing, so it can be called
    // repeatedly without checking first.
    if (isWaitingTap || get_HasShownAll()) return;
    Page* page = pages->Peek();
    Line* line = page->Peek();
    // An empty line (a text ending in two line feeds) counts as shown when reached.
    if (line->get_Count() > 0) {
        // Must come before the Dequeue below, or the first character would be missing from the
        // layout text.
        if (!windowLaidOut) KeepWindowLayout(page);
        TheaterTextCharacter* character = line->Dequeue();
        // The shown text with the character's text after it, made as one new string (the character's text had been
        // a string of its own every frame); a character with no text leaves the shown one as it is.
        String* shown = displayLabel->get_text();
        static std::u16string typed;  // the character's text; main thread only, kept for its capacity
        typed.clear();
        character->AppendText(typed);
        if (typed.empty()) {
            displayLabel->set_text(String::IsNullOrEmpty(shown) ? String::Empty() : shown);
        } else {
            // The shown text is copied once, straight into the new string.
            const int32_t before = shown != nullptr ? shown->Length() : 0;
            // Lengths are counted in UTF-16 units, so a character's text may add more than one.
            String* next = String::Allocate(before + static_cast<int32_t>(typed.size()));
            if (before > 0) std::copy_n(shown->Chars(), before, next->MutableChars());
            std::copy(typed.begin(), typed.end(), next->MutableChars() + before);
            displayLabel->set_text(next);
        }
    }
    // Checked in the same call that shows the line's last character, so the stop comes with that
    // character and not one call later.
    if (line->get_Count() == 0) {
        ++shownLine;
        page->Dequeue();
    }
    // With a limit of 3, a page of 5 lines stops after the third with the next-page marker, and
    // after the fifth with the end-page one. A page of exactly 3 lines goes straight to the
    // end-page marker.
    if (shownLine != get_MaxLine() && page->get_Count() > 0) return;
    if (page->get_Count() > 0) {
        nextPage->Show();
    } else {
        endPage->Show();
        pages->Dequeue();
    }
    // Holds back the next page, or the end of the text, until OnTapped clears it.
    isWaitingTap = true;
}

// Gives the label the whole text of the coming window in advance, so its layout can be settled
// before typing begins. Works on array copies, leaving the queues for Next to consume.
void WindowView::KeepWindowLayout(Page* page) {
    windowLaidOut = true;
    // The lines up to the next stop: the window's last line, or the page's end.
    std::u16string whole(displayLabel->get_text()->View());
    managed::Array<Line*>* lines = page->ToArray();
    // Lines already passed count against the window: with a limit of 3 and one empty line behind,
    // at most 2 more are taken.
    const int32_t count = std::min(lines->Length(), get_MaxLine() - shownLine);
    for (int32_t i = 0; i < count; ++i) {
        managed::Array<TheaterTextCharacter*>* characters = lines->Get()[i]->ToArray();
        for (int32_t k = 0; k < characters->Length(); ++k) characters->Get()[k]->AppendText(whole);
    }
    displayLabel->KeepLayoutForTyping(String::NewUtf16(whole));
}

// A tap during typing only completes the text up to the next stop; it takes another tap to go past
// it.
void WindowView::OnTapped() {
    if (!isWaitingTap) {
        while (!isWaitingTap && !get_HasShownAll()) Next();
        return;
    }
    isWaitingTap = false;
    if (get_HasShownAll()) {
        // Page turns make no sound here; only the tap that finishes the whole text does.
        if (!done) Widgets::PlaySe(Common::SeEvent::StoryTap);
        done = true;
    }
    nextPage->Hide();
    endPage->Hide();
    // Without this reset, shownLine would stay at the limit after a full window and every further
    // character would count as a stop.
    shownLine = 0;
    windowLaidOut = false;
    // The last window's text stays visible once everything is done; earlier ones are cleared for
    // the text that follows.
    if (!done) displayLabel->set_text(String::Empty());
}

MorvaEngine::Coroutine* WindowView::FadeIn() {
    // Keeps the background within half the screen's width on each side: at a width of 960, a left
    // anchor of -600 becomes -480 and a right one of 600 becomes 480.
    const int32_t half = FullScreenSizeView::get_Instance()->get_Width() / 2;
    if (std::abs(background->leftAnchor->absolute) > half) background->leftAnchor->absolute = -half;
    if (background->rightAnchor->absolute > half) background->rightAnchor->absolute = half;
    // Cleared so the previous text and name do not show while the window fades in.
    displayLabel->set_text(String::Empty());
    ShowName(String::Empty());
    return fade->FadeIn(FadeSpeed::Normal);
}

MorvaEngine::Coroutine* WindowView::FadeOut() { return fade->FadeOut(FadeSpeed::Fast); }

void WindowView::Hide() { fade->Hide(); }

MorvaEngine::Coroutine* WindowView::SlideDown() { return StartCoroutine(SlideDownImpl(0.4f)); }

managed::Enumerator WindowView::SlideDownImpl(float duration) {
    if (!fade->get_IsShown()) fade->Show();
    // Cleared before the tween starts; left true by an earlier slide, it would end the wait below
    // at once.
    hasCompletedSlideDown = false;
    TweenKit::Tween::ValueTo(get_gameObject(),
                             TweenKit::MakeHash("from", 0.0f, "to", static_cast<float>(defaultTopAnchor + 100), "time",
                                                duration, "easetype", TweenKit::EaseType::easeInOutBack, "onupdate",
                                                "OnUpdatedSlideDown", "oncomplete", "OnCompletedSlideDown"));
    while (!hasCompletedSlideDown) co_yield nullptr;
}

// The easing swings past both ends. At x = 50 both edges move down by 50; at x = -10 the top rises
// by 10 while the bottom is held at 0, so the window does not lift off its resting edge.
void WindowView::OnUpdatedSlideDown(float x) {
    const auto n = static_cast<int32_t>(x);
    widget->topAnchor->absolute = defaultTopAnchor - n;
    widget->bottomAnchor->absolute = std::min(-n, 0);
}

void WindowView::OnCompletedSlideDown() {
    hasCompletedSlideDown = true;
    // Hidden before the anchors go back, so the window is not seen jumping to its resting place.
    fade->Hide();
    widget->topAnchor->absolute = defaultTopAnchor;
    widget->bottomAnchor->absolute = 0;
}

// --- SystemWindowView ---

bool SystemWindowView::get_IsShown() const { return fade->get_IsShown(); }

void SystemWindowView::Awake() {
    instance = this;
    fade = GetComponent<FadableView>();
    isPushedNext = false;
}

void SystemWindowView::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

// The texture is made once from backgroundColor, so the color has to be set before Start.
void SystemWindowView::Start() { background->set_mainTexture(MakeSolidTexture(backgroundColor)); }

// Wraps the text on measureLabel and writes the result to displayLabel, which is why both get the
// same font size. Only the first page is used, and it appears at once without typing.
void SystemWindowView::SetText(String* text, TextSize size) {
    displayLabel->set_fontSize(SystemFontSize(size));
    measureLabel->set_fontSize(SystemFontSize(size));
    TheaterTextPage* page = PagesOf(measureLabel.Get(), text)->get_Item(0);
    std::u16string shown;
    for (TheaterTextLine* line : *page->ToArray())
        for (TheaterTextCharacter* character : *line->ToArray()) shown += character->ToString()->View();
    displayLabel->set_text(String::NewUtf16(shown));
    // A new text needs its own tap, so the previous one is forgotten.
    isPushedNext = false;
}

void SystemWindowView::OnTapped() {
    // Further taps on the same text are silent.
    if (!isPushedNext) Widgets::PlaySe(Common::SeEvent::StoryTap);
    isPushedNext = true;
}

MorvaEngine::Coroutine* SystemWindowView::FadeIn() { return fade->FadeIn(FadeSpeed::Normal); }
MorvaEngine::Coroutine* SystemWindowView::FadeOut() { return fade->FadeOut(FadeSpeed::Normal); }
void SystemWindowView::Hide() { fade->Hide(); }

}  // namespace Vantor::Menus::CharacterTheater

using namespace Vantor::Menus::CharacterTheater;

MORVA_BIND(NextPageButtonView) {
    MORVA_FIELD(sprite);
    MORVA_FIELD(anchorTop);
    MORVA_FIELD(anchorBottom);
    MORVA_FIELD(up);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Start);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(Update);
}

MORVA_BIND(EndPageButtonView) {
    MORVA_FIELD(outer);
    MORVA_FIELD(inner);
    MORVA_FIELD(scaling);
    MORVA_FIELD(scalingNow);
    MORVA_METHOD(Start);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    // Bound under the same names that the tween strings in Scaling use.
    MORVA_METHOD(OnUpdatedScale);
    MORVA_METHOD(OnCompletedScale);
    MORVA_METHOD(OnUpdatedAlpha);
    MORVA_METHOD(Scaling, managed::MethodAttr::Private);
}

MORVA_BIND(WindowView) {
    MORVA_FIELD(background);
    MORVA_FIELD(nameLabel);
    MORVA_FIELD(nextPage);
    MORVA_FIELD(endPage);
    MORVA_FIELD(displayLabel);
    MORVA_FIELD(currentSize);
    MORVA_FIELD(fade);
    MORVA_FIELD(widget);
    MORVA_FIELD(defaultTopAnchor);
    MORVA_FIELD(hasCompletedSlideDown);
    MORVA_FIELD(pages);
    MORVA_FIELD(shownLine);
    MORVA_FIELD(currentNarrators, managed::FieldAttr::Private);
    MORVA_FIELD(isWaitingTap, managed::FieldAttr::Private);
    MORVA_FIELD(done, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShown);
    MORVA_GETTER(IsWaitingTap);
    MORVA_GETTER(HasShownAll);
    MORVA_GETTER(Done);
    MORVA_GETTER(MaxLine);
    MORVA_PROPERTY(CurrentNarrators);
    MORVA_METHOD(IsCurrentNarrator).Params("visual");
    MORVA_METHOD(IsSameNarrator).Params("narrators");
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(Next);
    MORVA_METHOD(SetText).Params("narrators, text, size");
    MORVA_METHOD(OnTapped);
    MORVA_METHOD(FadeIn);
    MORVA_METHOD(FadeOut);
    MORVA_METHOD(Hide);
    MORVA_METHOD(SlideDown);
    MORVA_METHOD(OnUpdatedSlideDown);
    MORVA_METHOD(OnCompletedSlideDown);
    MORVA_METHOD(SlideDownImpl, managed::MethodAttr::Private);
}

MORVA_BIND(SystemWindowView) {
    MORVA_FIELD(background);
    MORVA_FIELD(backgroundColor);
    MORVA_FIELD(measureLabel);
    MORVA_FIELD(displayLabel);
    MORVA_FIELD(fade);
    MORVA_FIELD(isPushedNext, managed::FieldAttr::Private);
    MORVA_STATIC_FIELD(instance, managed::FieldAttr::Private);
    MORVA_GETTER(Instance);
    MORVA_GETTER(IsShown);
    MORVA_PROPERTY(IsPushedNext);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDestroy);
    MORVA_METHOD(Start);
    MORVA_METHOD(SetText);
    MORVA_METHOD(OnTapped);
    MORVA_METHOD(FadeIn);
    MORVA_METHOD(FadeOut);
    MORVA_METHOD(Hide);
}
