#include "ui-toolkit/core/input/LiroInputClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/input/LiroDebug.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/input/UIEventListener.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroInputClassesList =
    managed::ClassList<UICameraControlScheme, UICameraClickNotification, UICameraEventType, UICameraGetKeyStateFunc,
                       UICameraGetAxisFunc, UICameraOnScreenResize, UICameraOnCustomInput, UICameraMoveDelegate,
                       UICameraVoidDelegate, UICameraBoolDelegate, UICameraFloatDelegate, UICameraVectorDelegate,
                       UICameraObjectDelegate, UICameraKeyCodeDelegate, UICameraMouseOrTouch, UICameraDepthEntry,
                       UICamera, LiroDebug, UIEventListenerVoidDelegate, UIEventListenerBoolDelegate,
                       UIEventListenerFloatDelegate, UIEventListenerVectorDelegate, UIEventListenerObjectDelegate,
                       UIEventListenerKeyCodeDelegate, UIEventListener>;
static_assert(LiroInputClassesList::kCount == LiroInputClasses::kClassCount,
              "LiroInputClasses.h counts the folder's list");
}  // namespace

void LiroInputClasses::Register(managed::Image* image) {
    LiroInputClassesList::Register(image);
    // The camera's default key and axis queries and its pointer records exist from start-up.
    InitUICameraClassState();
}
