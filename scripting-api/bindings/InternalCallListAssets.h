#pragma once
// Internal calls of the assets family: AsyncOperation and its requests, AssetBundle, Resources,
// TextAsset and LayerMask. Included by InternalCallList.h.

#include <cstdint>

namespace System {
class Object;
class String;
}  // namespace System
namespace managed {
class ArrayBase;
}
namespace MorvaEngine {
class AssetBundle;
class AssetBundleCreateRequest;
class AssetBundleRequest;
class AsyncOperation;
class Object;
class ResourceRequest;
class TextAsset;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_ASSETS(X)                                                                             \
    /* AsyncOperation: one reference to the native operation. */                                                   \
    X(AsyncOperation_get_isDone, "MorvaEngine.AsyncOperation::get_isDone()", Bound,                                \
      int32_t(MorvaEngine::AsyncOperation*))                                                                       \
    X(AsyncOperation_InternalDestroy, "MorvaEngine.AsyncOperation::InternalDestroy()", Bound,                      \
      void(MorvaEngine::AsyncOperation*))                                                                          \
    /* AssetBundle and its creation request. */                                                                    \
    X(AssetBundle_CreateFromMemory, "MorvaEngine.AssetBundle::CreateFromMemory(System.Byte[])", Bound,             \
      MorvaEngine::AssetBundleCreateRequest*(managed::ArrayBase*))                                                 \
    X(AssetBundle_get_mainAsset, "MorvaEngine.AssetBundle::get_mainAsset()", Bound,                                \
      MorvaEngine::Object*(MorvaEngine::AssetBundle*))                                                             \
    X(AssetBundle_Load, "MorvaEngine.AssetBundle::Load(System.String,System.Type)", Bound,                         \
      MorvaEngine::Object*(MorvaEngine::AssetBundle*, System::String*, System::Object*))                           \
    X(AssetBundle_LoadAsync, "MorvaEngine.AssetBundle::LoadAsync(System.String,System.Type)", Bound,               \
      MorvaEngine::AssetBundleRequest*(MorvaEngine::AssetBundle*, System::String*, System::Object*))               \
    X(AssetBundle_Unload, "MorvaEngine.AssetBundle::Unload(System.Boolean)", Bound,                                \
      void(MorvaEngine::AssetBundle*, int32_t))                                                                    \
    X(AssetBundleCreateRequest_get_assetBundle, "MorvaEngine.AssetBundleCreateRequest::get_assetBundle()", Bound,  \
      MorvaEngine::AssetBundle*(MorvaEngine::AssetBundleCreateRequest*))                                           \
    X(AssetBundleCreateRequest_DisableCompatibilityChecks,                                                         \
      "MorvaEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()", Bound,                                 \
      void(MorvaEngine::AssetBundleCreateRequest*))                                                                \
    /* LayerMask: the tag manager's layer names. */                                                                \
    X(LayerMask_LayerToName, "MorvaEngine.LayerMask::LayerToName(System.Int32)", Bound, System::String*(int32_t))  \
    X(LayerMask_NameToLayer, "MorvaEngine.LayerMask::NameToLayer(System.String)", Bound, int32_t(System::String*)) \
    /* Resources: the resource manager's paths, built-in resources and unloading. */                               \
    X(Resources_Load, "MorvaEngine.Resources::Load(System.String,System.Type)", Bound,                             \
      MorvaEngine::Object*(System::String*, System::Object*))                                                      \
    X(Resources_LoadAsync, "MorvaEngine.Resources::LoadAsync(System.String,System.Type)", Bound,                   \
      MorvaEngine::ResourceRequest*(System::String*, System::Object*))                                             \
    X(Resources_LoadAll, "MorvaEngine.Resources::LoadAll(System.String,System.Type)", Bound,                       \
      managed::ArrayBase*(System::String*, System::Object*))                                                       \
    X(Resources_FindObjectsOfTypeAll, "MorvaEngine.Resources::FindObjectsOfTypeAll(System.Type)", Bound,           \
      managed::ArrayBase*(System::Object*))                                                                        \
    X(Resources_GetBuiltinResource, "MorvaEngine.Resources::GetBuiltinResource(System.Type,System.String)", Bound, \
      MorvaEngine::Object*(System::Object*, System::String*))                                                      \
    X(Resources_LoadAssetAtPath, "MorvaEngine.Resources::LoadAssetAtPath(System.String,System.Type)", Bound,       \
      MorvaEngine::Object*(System::String*, System::Object*))                                                      \
    X(Resources_UnloadAsset, "MorvaEngine.Resources::UnloadAsset(MorvaEngine.Object)", Bound,                      \
      void(MorvaEngine::Object*))                                                                                  \
    X(Resources_UnloadUnusedAssets, "MorvaEngine.Resources::UnloadUnusedAssets()", Bound,                          \
      MorvaEngine::AsyncOperation*())                                                                              \
    /* TextAsset: the contents as text or bytes. */                                                                \
    X(TextAsset_get_text, "MorvaEngine.TextAsset::get_text()", Bound, System::String*(MorvaEngine::TextAsset*))    \
    X(TextAsset_get_bytes, "MorvaEngine.TextAsset::get_bytes()", Bound, managed::ArrayBase*(MorvaEngine::TextAsset*))
