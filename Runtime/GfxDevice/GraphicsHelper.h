#pragma once
// How a pass applies its fixed-function state: values that name properties are resolved against the
// sheet now, or handed unresolved to a device that is recording a display list.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace GraphicsHelper {
void SetBlendState(const DeviceBlendState* state, const Tintora::FloatVal& alphaRef,
                   const Tintora::PropertySheet* props);
void SetMaterial(const Tintora::VectorVal& ambient, const Tintora::VectorVal& diffuse,
                 const Tintora::VectorVal& specular, const Tintora::VectorVal& emissive,
                 const Tintora::FloatVal& shininess, const Tintora::PropertySheet* props);
void SetColor(const Tintora::VectorVal& color, const Tintora::PropertySheet* props);
void EnableFog(int fogMode, const Tintora::FloatVal& fogStart, const Tintora::FloatVal& fogEnd,
               const Tintora::FloatVal& fogDensity, const Tintora::VectorVal& fogColor,
               const Tintora::PropertySheet* props);
// Resolution rules shared with the pass state.
float ResolveFloat(const Tintora::FloatVal& value, const Tintora::PropertySheet* props);
void ResolveVector(const Tintora::VectorVal& value, const Tintora::PropertySheet* props, float* out);
}  // namespace GraphicsHelper
