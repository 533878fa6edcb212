/*
 * Applies blend, material, colour and fog state to the current device along one of two paths.
 * While the device is recording, a setter passes its values on with their property names intact
 * and looks nothing up. Otherwise ResolveFloat and ResolveVector reduce them to plain floats,
 * which go to the device at once. Nothing is kept between calls.
 */
#include "Runtime/GfxDevice/GraphicsHelper.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"

namespace GraphicsHelper {

float ResolveFloat(const Tintora::FloatVal& value, const Tintora::PropertySheet* props) {
    // A name of -1 marks a literal, so val 0.5 with name -1 gives 0.5 without reading the sheet.
    // With any other name, val is not consulted.
    return value.name == -1 ? value.val : Tintora::PropertySheet::GetFloatWithFallback(props, value.name);
}

void ResolveVector(const Tintora::VectorVal& value, const Tintora::PropertySheet* props, float* out) {
    // The vector's own name wins: once it is set, x to w are ignored even if they name properties.
    // Either way four floats are written, so out needs room for four.
    if (value.name != -1) {
        std::memcpy(out, Tintora::PropertySheet::GetVectorWithFallback(props, value.name), sizeof(float) * 4);
        return;
    }
    // Components resolve one by one, so a literal x can sit beside a y that names a property.
    out[0] = ResolveFloat(value.x, props);
    out[1] = ResolveFloat(value.y, props);
    out[2] = ResolveFloat(value.z, props);
    out[3] = ResolveFloat(value.w, props);
}

void SetBlendState(const DeviceBlendState* state, const Tintora::FloatVal& alphaRef,
                   const Tintora::PropertySheet* props) {
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording()) return device.RecordSetBlendState(state, alphaRef, props);
    device.SetBlendState(state, ResolveFloat(alphaRef, props));
}

void SetMaterial(const Tintora::VectorVal& ambient, const Tintora::VectorVal& diffuse,
                 const Tintora::VectorVal& specular, const Tintora::VectorVal& emissive,
                 const Tintora::FloatVal& shininess, const Tintora::PropertySheet* props) {
    GfxDevice& device = GetGfxDevice();
    // Leaves before anything is resolved, because a value reduced to floats here would lose the
    // name that a recording needs.
    if (device.IsRecording()) return device.RecordSetMaterial(ambient, diffuse, specular, emissive, shininess, props);
    float values[4][4];
    ResolveVector(ambient, props, values[0]);
    ResolveVector(diffuse, props, values[1]);
    ResolveVector(specular, props, values[2]);
    ResolveVector(emissive, props, values[3]);
    device.SetMaterial(values[0], values[1], values[2], values[3], ResolveFloat(shininess, props));
}

void SetColor(const Tintora::VectorVal& color, const Tintora::PropertySheet* props) {
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording()) return device.RecordSetColor(color, props);
    float value[4];
    ResolveVector(color, props, value);
    device.SetColor(value);
}

void EnableFog(int fogMode, const Tintora::FloatVal& fogStart, const Tintora::FloatVal& fogEnd,
               const Tintora::FloatVal& fogDensity, const Tintora::VectorVal& fogColor,
               const Tintora::PropertySheet* props) {
    GfxDevice& device = GetGfxDevice();
    if (device.IsRecording()) return device.RecordEnableFog(fogMode, fogStart, fogEnd, fogDensity, fogColor, props);
    GfxFogParams fog;
    // The mode is a plain int with no property behind it, so it needs no resolving.
    fog.fogMode = fogMode;
    ResolveVector(fogColor, props, fog.color);
    fog.start = ResolveFloat(fogStart, props);
    fog.end = ResolveFloat(fogEnd, props);
    fog.density = ResolveFloat(fogDensity, props);
    device.EnableFog(fog);
}

}  // namespace GraphicsHelper
