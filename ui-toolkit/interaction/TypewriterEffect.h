#pragma once
// Reveals a label's processed text character by character on the unscaled clock, keeping the average
// speed over slow frames, skipping inline codes whole, pausing after sentence ends and line breaks,
// optionally fading each new piece in through alpha codes and keeping the label at the full text's size.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

template <class T>
class BetterList;
class EventDelegate;
class UILabel;
class UIScrollView;

// TypewriterEffect/FadeEntry: a piece fading in from its offset in the full text.
struct TypewriterEffectFadeEntry {
    MORVA_VALUE_TYPE_NAMED("", TypewriterEffectFadeEntry, "TypewriterEffect/FadeEntry")
    int32_t index;
    System::String* text;
    float alpha;
};

class TypewriterEffect : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", TypewriterEffect, MorvaEngine::MonoBehaviour)
  public:
    using FadeEntry = TypewriterEffectFadeEntry;

    // The effect whose finish callbacks are running.
    static managed::StaticRoot<TypewriterEffect> current;

    TypewriterEffect();

    bool get_isActive() const { return mActive; }
    void ResetToBeginning();
    void Finish();
    void OnEnable();
    void Update();

    int32_t charsPerSecond = 20;
    float fadeInTime = 0.0f;
    float delayOnPeriod = 0.0f;
    float delayOnNewLine = 0.0f;
    managed::Ref<UIScrollView> scrollView;
    bool keepFullDimensions = false;
    managed::List<EventDelegate*>* onFinished = nullptr;

  private:
    // The revealed part, followed by the hidden rest when the full size is kept.
    System::String* RevealedText();
    void Announce();

    managed::Ref<UILabel> mLabel;
    System::String* mFullText = nullptr;
    int32_t mCurrentOffset = 0;
    float mNextChar = 0.0f;
    bool mReset = true;
    bool mActive = false;
    BetterList<FadeEntry>* mFade = nullptr;
};
