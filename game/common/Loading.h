#pragma once
// Vantor.Common.Loading: the full-screen loading indicator shown while a request is under way. Shows
// nest: the indicator stays until every Show has been matched by a Hide. Its object lives across level
// loads; when the object is destroyed, the next Instance makes a new indicator with a zero count.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace MorvaEngine {
class GameObject;
}

namespace Vantor::Common {

class Loading : public System::Object {
    MORVA_CLASS("Vantor.Common", Loading, System::Object)
  public:
    static constexpr const char* LoadingPrefabPath = "Common/Loading";

    // Spawns the indicator's object unless it exists, and makes it transparent at once.
    Loading();
    static Loading* get_Instance();
    void Show();
    void Hide();
    bool get_IsShowing() const { return isShowing; }

    int32_t get_NestCountForTests() const { return nestShowCount; }
    static MorvaEngine::GameObject* get_LoadingObjectForTests();

  private:
    int32_t nestShowCount = 0;
    bool isShowing = false;
};

}  // namespace Vantor::Common
