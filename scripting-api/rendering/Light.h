#pragma once
// MorvaEngine.Light: a light's colour and shadow kind as scripts see them; the light getters of
// Component and GameObject find it.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

enum class LightShadows : int32_t { None = 0, Hard = 1, Soft = 2 };
MORVA_ENUM("MorvaEngine", LightShadows, None, Hard, Soft)

class Light : public Behaviour {
    MORVA_CLASS("MorvaEngine", Light, Behaviour)
  public:
    Color get_color();
    // Also updates the light's derived (intensity-scaled) colour.
    void set_color(Color value);
    // Stored unchanged, no range check.
    LightShadows get_shadows();
    void set_shadows(LightShadows value);

  private:
    void INTERNAL_get_color(Color* value);
    void INTERNAL_set_color(Color* value);
};

void RegisterLightApiClasses();

}  // namespace MorvaEngine
