/*
 * Wraps the installed bounds query and fills both output vectors whatever the result; a null
 * object gives zeros and false.
 */
#include "Runtime/Navigation/NavigationBounds.h"

#include "Runtime/Core/Objects/ModuleInterfaces.h"

bool GetNavigationObjectLocalBounds(Morva::GameObject* gameObject, Vector3f& center, Vector3f& extents) {
    float c[3] = {0, 0, 0}, e[3] = {0, 0, 0};
    const bool found = gameObject != nullptr && QueryObjectLocalBounds(*gameObject, c, e);
    center = Vector3f(c[0], c[1], c[2]);
    extents = Vector3f(e[0], e[1], e[2]);
    return found;
}
