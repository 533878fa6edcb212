/*
 * Reveals a label's text character by character, optionally fading each one in. OnEnable and
 * ResetToBeginning only request a restart; Update then loads the text, moves mCurrentOffset
 * forward as characters fall due and rewrites the label. While characters fade, mFade holds them
 * in text order and the label is rebuilt every frame. The run ends, and onFinished is executed,
 * once the offset reaches the end and no fade is left, or earlier through Finish.
 */
#include "ui-toolkit/interaction/TypewriterEffect.h"

#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIScrollView.h"

managed::StaticRoot<TypewriterEffect> TypewriterEffect::current{managed::StaticImage::Game};

namespace {
// Appends part of a managed string to a text being built.
void AppendPart(std::u16string& out, System::String* s, int32_t start, int32_t length) {
    // The range must lie within the string; nothing is checked here.
    out.append(s->Chars() + start, static_cast<size_t>(length));
}

// Whether the sentence ends at `at`: a '.', '!' or '?' that is the last character or is followed by a space
// or a control character.
bool EndsSentence(System::String* text, int32_t at) {
    char16_t c = text->Chars()[at];
    if (c != u'.' && c != u'!' && c != u'?') return false;
    // The length test comes first so that the next character is read only if there is one. The
    // point in "3.5" does not end a sentence.
    return at + 1 == text->Length() || text->Chars()[at + 1] <= u' ';
}
}  // namespace

TypewriterEffect::TypewriterEffect()
    : onFinished(managed::New<managed::List<EventDelegate*>>()),
      mFullText(System::String::Empty()),
      mFade(managed::New<BetterList<FadeEntry>>()) {}

// A run still in progress is finished first, so its onFinished callbacks run before the restart.
// Calling Update directly shows the new start without waiting a frame.
void TypewriterEffect::ResetToBeginning() {
    Finish();
    mReset = true;
    mActive = true;
    // Zero means that no character is scheduled, which makes the first one due at once.
    mNextChar = 0.0f;
    mCurrentOffset = 0;
    Update();
}

void TypewriterEffect::Finish() {
    if (!mActive) return;
    // Cleared before Announce, so a callback that calls Finish again returns at once.
    mActive = false;
    // While a reset is pending, mLabel and mFullText have not been loaded for this run, so they
    // are left alone.
    if (!mReset) {
        mCurrentOffset = mFullText->Length();
        mFade->Clear();
        mLabel->set_text(mFullText);
    }
    if (keepFullDimensions && scrollView) scrollView->UpdatePosition();
    Announce();
}

void TypewriterEffect::OnEnable() {
    mReset = true;
    mActive = true;
}

void TypewriterEffect::Announce() {
    current = this;
    struct Restore {
        ~Restore() { current = nullptr; }
    } restore;
    EventDelegate::Execute(onFinished);
}

System::String* TypewriterEffect::RevealedText() {
    std::u16string text;
    AppendPart(text, mFullText, 0, mCurrentOffset);
    if (keepFullDimensions) {
        // The alpha code hides the rest but keeps it in the layout: "Hello" at offset 2 becomes
        // "He[00]llo".
        text += u"[00]";
        AppendPart(text, mFullText, mCurrentOffset, mFullText->Length() - mCurrentOffset);
    }
    return System::String::NewUtf16(text);
}

void TypewriterEffect::Update() {
    if (!mActive) return;
    if (mReset) {
        mCurrentOffset = 0;
        mReset = false;
        mLabel = GetComponent<UILabel>();
        mFullText = mLabel->get_processedText();
        if (mFullText == nullptr) mFullText = System::String::Empty();
        mFade->Clear();
        if (keepFullDimensions && scrollView) scrollView->UpdatePosition();
    }

    const int32_t length = mFullText->Length();
    // Several characters can fall due in one frame. At 20 per second the delay is 0.05, so a 0.2
    // second frame reveals about four.
    while (mCurrentOffset < length && mNextChar <= RealTime::get_time()) {
        // Taken before codes are skipped, so a fade entry holds a character together with the
        // codes in front of it.
        const int32_t last = mCurrentOffset;
        if (charsPerSecond < 1) charsPerSecond = 1;
        while (LiroText::ParseSymbol(mFullText, mCurrentOffset)) {
        }
        // A text that ends in a code reaches its end here; stopping short of it would never finish.
        if (++mCurrentOffset > length) mCurrentOffset = length;

        float delay = 1.0f / static_cast<float>(charsPerSecond);
        if (mFullText->Chars()[last] == u'\n')
            delay += delayOnNewLine;
        else if (EndsSentence(mFullText, last))
            delay += delayOnPeriod;
        if (mNextChar == 0.0f)
            mNextChar = RealTime::get_time() + delay;
        else
            mNextChar += delay;

        if (fadeInTime != 0.0f) {
            FadeEntry fe{last, managed::StringOps::Substring(mFullText, last, mCurrentOffset - last), 0.0f};
            mFade->Add(fe);
        } else {
            mLabel->set_text(RevealedText());
            if (!keepFullDimensions && scrollView) scrollView->UpdatePosition();
        }
    }

    if (mFade->size != 0) {
        // Entries are added only when fadeInTime is not zero, which this division depends on.
        const float step = RealTime::get_deltaTime() / fadeInTime;
        int32_t kept = 0;
        for (int32_t i = 0; i < mFade->size; ++i) {
            FadeEntry fe = (*mFade)[i];
            fe.alpha += step;
            // Unfinished entries are packed to the front in their old order. Older ones finish
            // first, so all text before the first survivor is fully visible.
            if (fe.alpha < 1.0f) (*mFade)[kept++] = fe;
        }
        mFade->size = kept;
        // The last fade writes the plain text; the finish is announced by a later Update.
        if (kept == 0) {
            mLabel->set_text(RevealedText());
            return;
        }
        std::u16string text;
        AppendPart(text, mFullText, 0, (*mFade)[0].index);
        for (int32_t i = 0; i < mFade->size; ++i) {
            const FadeEntry& fe = (*mFade)[i];
            text += u'[';
            System::String* code = LiroText::EncodeAlpha(fe.alpha);
            AppendPart(text, code, 0, code->Length());
            text += u']';
            AppendPart(text, fe.text, 0, fe.text->Length());
        }
        if (keepFullDimensions) {
            text += u"[00]";
            AppendPart(text, mFullText, mCurrentOffset, length - mCurrentOffset);
        }
        mLabel->set_text(System::String::NewUtf16(text));
    } else if (mCurrentOffset == length) {
        mActive = false;
        Announce();
    }
}

MORVA_BIND(TypewriterEffectFadeEntry) {
    // The entry is stored by value in mFade and contains a managed string.
    b.HoldsReferences();
    MORVA_FIELD(index);
    MORVA_FIELD(text);
    MORVA_FIELD(alpha);
}

MORVA_BIND(TypewriterEffect) {
    using namespace managed;
    constexpr uint32_t kHidden = FieldAttr::Private | FieldAttr::NotSerialized;
    b.ClassAttribute<MorvaEngine::RequireComponent>("UILabel");
    MORVA_STATIC_FIELD(current);
    MORVA_FIELD(charsPerSecond);
    MORVA_FIELD(fadeInTime);
    MORVA_FIELD(delayOnPeriod);
    MORVA_FIELD(delayOnNewLine);
    MORVA_FIELD(scrollView);
    MORVA_FIELD(keepFullDimensions);
    MORVA_FIELD(onFinished);
    MORVA_FIELD(mLabel, kHidden);
    MORVA_FIELD(mFullText, kHidden);
    MORVA_FIELD(mCurrentOffset, kHidden);
    MORVA_FIELD(mNextChar, kHidden);
    MORVA_FIELD(mReset, kHidden);
    MORVA_FIELD(mActive, kHidden);
    MORVA_FIELD(mFade, kHidden);
    MORVA_GETTER(isActive);
    MORVA_METHOD(ResetToBeginning);
    MORVA_METHOD(Finish);
    MORVA_METHOD(OnEnable, MethodAttr::Private);
    MORVA_METHOD(Update, MethodAttr::Private);
}
