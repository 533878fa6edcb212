// The same behaviour as TypicalBehaviourNew.cpp, registered with builder calls as before the
// declarative form; compile-time.sh compiles both.
#include "platform/managed/Registration.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/events/MorvaEvent.h"

namespace Vantor {
class EnemyBlink : public MorvaEngine::MonoBehaviour {
  public:
    // blinkCount backs both its own field record and the Remaining property, so a write through
    // either is seen by the other.
    int32_t blinkCount = 3;
    float interval = 0.1f;
    MorvaEngine::Events::MorvaEvent<>* onBlinked = nullptr;

    void Update() {
        // The guard reads blinking_, which Blink sets on entry and clears after its last wait, so
        // a running blink is not started again.
        if (!blinking_) StartCoroutine(Blink());
    }
    managed::Enumerator Blink() {
        blinking_ = true;
        // With the default blinkCount of 3 this makes 6 waits of 0.1 s, about 0.6 s in all. The
        // bound is read again on each pass, so set_Remaining during a blink changes its length.
        for (int32_t i = 0; i < blinkCount * 2; ++i) co_yield managed::New<MorvaEngine::WaitForSeconds>(interval);
        blinking_ = false;
    }
    int32_t get_Remaining() const { return blinkCount; }
    void set_Remaining(int32_t v) { blinkCount = v; }

  private:
    // blinking_ is private; without this friend the registration below could not form its member
    // pointer.
    friend void RegisterTypicalBehaviour();
    bool blinking_ = false;
};

void RegisterTypicalBehaviour() {
    using namespace managed;
    // Each name is a string typed by hand beside its member pointer, so renaming a member leaves
    // the registered name as it was.
    ClassBuilder<EnemyBlink, MorvaEngine::MonoBehaviour>(GetGameImage(), "Vantor", "EnemyBlink")
        .Field<&EnemyBlink::blinkCount>("blinkCount")
        .Field<&EnemyBlink::interval>("interval")
        .Field<&EnemyBlink::onBlinked>("onBlinked")
        .Field<&EnemyBlink::blinking_>("blinking_", FieldAttr::Private)
        .Method<&EnemyBlink::Update>("Update")
        .Method<&EnemyBlink::Blink>("Blink")
        .Property<&EnemyBlink::get_Remaining, &EnemyBlink::set_Remaining>("Remaining");
}
}  // namespace Vantor
