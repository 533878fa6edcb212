// A typical game behaviour (fields, Update, a coroutine, an event) declared in the declarative
// form; compile-time.sh compiles it beside the same behaviour in the builder form.
#include "platform/managed/Binding.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/events/MorvaEvent.h"

namespace Vantor {
class EnemyBlink : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor", EnemyBlink, MorvaEngine::MonoBehaviour)
  public:
    int32_t blinkCount = 3;
    float interval = 0.1f;
    MorvaEngine::Events::MorvaEvent<>* onBlinked = nullptr;

    void Update() {
        if (!blinking_) StartCoroutine(Blink());
    }
    managed::Enumerator Blink() {
        blinking_ = true;
        for (int32_t i = 0; i < blinkCount * 2; ++i) co_yield managed::New<MorvaEngine::WaitForSeconds>(interval);
        blinking_ = false;
    }
    int32_t get_Remaining() const { return blinkCount; }
    void set_Remaining(int32_t v) { blinkCount = v; }

  private:
    bool blinking_ = false;
};

MORVA_BIND(EnemyBlink) {
    MORVA_FIELD(blinkCount);
    MORVA_FIELD(interval);
    MORVA_FIELD(onBlinked);
    MORVA_FIELD(blinking_, managed::FieldAttr::Private);
    MORVA_METHOD(Update);
    MORVA_METHOD(Blink);
    MORVA_PROPERTY(Remaining);
}

void RegisterTypicalBehaviour() { managed::ClassList<EnemyBlink>::Register(managed::GetGameImage()); }
}  // namespace Vantor
