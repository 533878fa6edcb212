#include "Runtime/Navigation/NavigationBounds.h"

bool GetNavigationObjectLocalBounds(Morva::GameObject*, Vector3f& center, Vector3f& extents) {
    center = Vector3f(0, 0, 0);
    extents = Vector3f(0, 0, 0);
    return false;
}
