#pragma once
// The sample assembly's scripts ("Assembly-CSharp.dll"): Sample.Spinner counts its Update calls and
// the objects it started on; Sample.PhysicsLogger logs the trigger and collision messages its object
// receives; Sample.Overlay builds the canvas overlay; Sample.LiroShowcase makes the UI showcase's buttons
// clickable. The generator puts them on level objects; the headless player
// runs them through the scripting bridge.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

class TypewriterEffect;
class UIDragDropItem;
class UIInput;
class UIPopupList;
class UITextList;
class UIToggle;
namespace MorvaEngine {
class Collider;
class Collision;
class GameObject;
}  // namespace MorvaEngine

namespace Sample {

class Spinner : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", Spinner, MorvaEngine::MonoBehaviour)

  public:
    void Start();
    // Turns the object about its own up axis by speed degrees per second of game time.
    void Update();

    float speed = 45.0f;  // degrees per second, serialized

    // Calls since the counters were last reset (the player prints them per frame).
    static int64_t s_UpdateCalls;
    static int64_t s_StartCalls;
};

// Moves its object up and down about where it started: height times the sine of the game time at
// cycles per second.
class Bobber : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", Bobber, MorvaEngine::MonoBehaviour)

  public:
    void Start();
    void Update();

    float height = 0.5f;  // serialized
    float cycles = 0.8f;  // serialized

  private:
    MorvaEngine::Vector3 start_{0, 0, 0};
    float time_ = 0.0f;
};

// Logs "<object> OnTriggerEnter <other>" and "<object> OnCollisionEnter <other>" with the names of
// the game objects involved.
class PhysicsLogger : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", PhysicsLogger, MorvaEngine::MonoBehaviour)

  public:
    void OnTriggerEnter(MorvaEngine::Collider* other);
    void OnCollisionEnter(MorvaEngine::Collision* collision);
};

// Builds the level's screen overlay under its own game object (which carries the Canvas): a caption
// in the built-in font at the top left, a picture of a texture made in code at the bottom left and
// a labelled button at the bottom right whose clicks it logs.
class Overlay : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", Overlay, MorvaEngine::MonoBehaviour)

  public:
    void Start();
    void OnButtonClicked();
};

// A widget of the UI showcase: fits a collider to its widget at start, so the UI camera's taps find it, and
// logs "Clicked <object>" when it is clicked. With a `log`, it adds the localized line "ShowcaseLog1" ...
// "ShowcaseLog6" (in turn) every 20 frames; with a `tooltip`, it shows that text (localized when it is a key)
// in the UI's tooltip while the pointer rests on it.
class LiroShowcase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", LiroShowcase, MorvaEngine::MonoBehaviour)

  public:
    void Start();
    void Update();
    void OnClick();
    void OnTooltip(bool show);

    managed::Ref<UITextList> log;       // serialized
    System::String* tooltip = nullptr;  // serialized
    // Logged as "Name <value>" whenever its value changes.
    managed::Ref<UIInput> nameField;  // serialized
    // Dragged onto dropTarget at frame 40, logged as "Dropped <item> into <parent>".
    managed::Ref<UIDragDropItem> dragItem;             // serialized
    managed::Ref<MorvaEngine::GameObject> dropTarget;  // serialized
    // Opened at frame 50; at frame 70 "French" is picked and logged as "Language <value>", and the body's
    // reveal restarts on the re-localized text.
    managed::Ref<UIPopupList> languageList;     // serialized
    managed::Ref<TypewriterEffect> bodyReveal;  // serialized
    // Switched on at frame 90 and logged as "Option <name>".
    managed::Ref<UIToggle> pickedOption;  // serialized

  private:
    int32_t frames_ = 0;
    int32_t lines_ = 0;
    std::string lastName_;
};

// Shows a camera's image effects one at a time, standing in for a player trying them: the listed effects
// start switched off; each in turn is switched on for `frames` frames (the one before off) and logs
// "ImageEffects: <class>" as it comes on; after the last the list starts again. With `pan` the object (the
// camera) turns to and fro about its up axis by that many degrees, once every `frames` frames, so the effects
// that follow motion see it while every frame that starts an effect sees the same view.
class EffectShowcase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Sample", EffectShowcase, MorvaEngine::MonoBehaviour)

  public:
    void Start();
    void Update();

    managed::Array<MorvaEngine::Behaviour*>* effects = nullptr;  // serialized, in the order shown
    int32_t frames = 10;                                         // serialized
    float pan = 0.0f;                                            // serialized, degrees

  private:
    int32_t current_ = -1;
    int32_t shown_ = 0;
    int32_t frame_ = 0;
    float startX_ = 0.0f, startY_ = 0.0f, startZ_ = 0.0f;
};

// Registers the sample classes in the game image (after the engine API's classes).
void RegisterSampleScriptClasses();
// The number of classes they add to the game image.
size_t SampleScriptClassCount();

}  // namespace Sample
