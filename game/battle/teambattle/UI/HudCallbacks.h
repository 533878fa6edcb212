#pragma once
// The HUD's small shared step: an optional completion action.
#include "platform/managed/Delegate.h"

namespace Vantor::Games::TeamBattleCore::UI {
inline void CallIfSet(System::Action* action) {
    if (action != nullptr) action->Invoke();
}
}  // namespace Vantor::Games::TeamBattleCore::UI
