#pragma once
// Class IDs that engine code tests against where the class itself is not linked in (or not built
// yet). They are stored in serialized files, so they never change.

inline constexpr int kGameObjectClassID = 1;
inline constexpr int kComponentClassID = 2;
inline constexpr int kTransformClassID = 4;
inline constexpr int kBehaviourClassID = 8;
inline constexpr int kGameManagerClassID = 9;
inline constexpr int kCameraClassID = 20;
inline constexpr int kTextAssetClassID = 49;
inline constexpr int kRigidbody2DClassID = 50;
inline constexpr int kRigidbodyClassID = 54;
inline constexpr int kAnimatorClassID = 95;
inline constexpr int kAnimationClassID = 111;
inline constexpr int kMonoBehaviourClassID = 114;
inline constexpr int kAssetBundleClassID = 142;
inline constexpr int kPreloadDataClassID = 150;
inline constexpr int kTerrainDataClassID = 156;
inline constexpr int kLightmapSettingsClassID = 157;
inline constexpr int kCanvasClassID = 223;
inline constexpr int kRectTransformClassID = 224;
