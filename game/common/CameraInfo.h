#pragma once
// Vantor.Common.CameraInfo: the screen sorted into one of three aspect-ratio classes, computed on first
// use and kept for the run.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common {

class CameraInfo : public System::Object {
    MORVA_CLASS("Vantor.Common", CameraInfo, System::Object)
  public:
    enum class AspectRatio : int32_t { Aspect_16_9 = 0, Aspect_3_2 = 1, Aspect_4_3 = 2, None = 3 };

    static AspectRatio get_AspectRatio();
    // The class of a width / height ratio: at least 1.7 is 16:9, at least 1.5 is 3:2, else 4:3.
    static AspectRatio Classify(int32_t width, int32_t height);
    // Tests: forget the kept class.
    static void ResetForTests();

  private:
    static AspectRatio aspectRatio;
};
MORVA_ENUM_NAMED("Vantor.Common", CameraInfo::AspectRatio, "CameraInfo/AspectRatio", Aspect_16_9, Aspect_3_2,
                 Aspect_4_3, None)

}  // namespace Vantor::Common
