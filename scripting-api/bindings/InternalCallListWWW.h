/*
 * Lists what scripts need to start a web request, follow its progress and fetch its result as
 * bytes, texture or asset bundle, plus one query of the bundle cache. The 11 WWW entries and the
 * single Caching entry equal the counts in the manifest's class table. Both groups share one
 * macro, so expanding it always yields both.
 */
#pragma once
// Internal calls of MorvaEngine.WWW and MorvaEngine.Caching (WWWBindings.cpp).

#include <cstdint>

namespace System {
class String;
}
namespace managed {
// Byte[] and String[] are both passed as this type. In InitWWW the body comes before the headers
// in the signature's order, and the compiler can't detect a swap.
class ArrayBase;
}
namespace MorvaEngine {
class AssetBundle;
class Texture2D;
class WWW;
}  // namespace MorvaEngine

// WWW_ctor stands for the managed ".ctor", as a dot can't be part of a C++ identifier.
// IsVersionCached has no receiver parameter because it is static: its first argument is already
// the string.
#define MORVA_INTERNAL_CALLS_WWW(X)                                                                                   \
    /* WWW: the managed handle holds one reference to the engine's web request. */                                    \
    X(WWW_InitWWW, "MorvaEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])", Bound,                    \
      void(MorvaEngine::WWW*, System::String*, managed::ArrayBase*, managed::ArrayBase*))                             \
    X(WWW_ctor, "MorvaEngine.WWW::.ctor(System.String,System.Int32,System.UInt32)", Bound,                            \
      void(MorvaEngine::WWW*, System::String*, int32_t, uint32_t))                                                    \
    X(WWW_DestroyWWW, "MorvaEngine.WWW::DestroyWWW(System.Boolean)", Bound, void(MorvaEngine::WWW*, int32_t))         \
    X(WWW_get_responseHeadersString, "MorvaEngine.WWW::get_responseHeadersString()", Bound,                           \
      System::String*(MorvaEngine::WWW*))                                                                             \
    X(WWW_get_bytes, "MorvaEngine.WWW::get_bytes()", Bound, managed::ArrayBase*(MorvaEngine::WWW*))                   \
    X(WWW_get_error, "MorvaEngine.WWW::get_error()", Bound, System::String*(MorvaEngine::WWW*))                       \
    X(WWW_get_isDone, "MorvaEngine.WWW::get_isDone()", Bound, int32_t(MorvaEngine::WWW*))                             \
    X(WWW_get_progress, "MorvaEngine.WWW::get_progress()", Bound, float(MorvaEngine::WWW*))                           \
    X(WWW_get_uploadProgress, "MorvaEngine.WWW::get_uploadProgress()", Bound, float(MorvaEngine::WWW*))               \
    X(WWW_get_assetBundle, "MorvaEngine.WWW::get_assetBundle()", Bound, MorvaEngine::AssetBundle*(MorvaEngine::WWW*)) \
    X(WWW_GetTexture, "MorvaEngine.WWW::GetTexture(System.Boolean)", Bound,                                           \
      MorvaEngine::Texture2D*(MorvaEngine::WWW*, int32_t))                                                            \
    /* Caching: the bundle download cache. */                                                                         \
    X(Caching_IsVersionCached, "MorvaEngine.Caching::IsVersionCached(System.String,System.Int32)", Bound,             \
      int32_t(System::String*, int32_t))
