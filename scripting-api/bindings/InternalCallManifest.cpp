/*
 * Keeps the count of internal calls per managed class and works out from it how many still have no
 * body. The table gives the totals, while the generated arrays kICallKinds and kICallSignatures
 * tell which calls are written. CountPendingICalls combines the two by matching the class name at
 * the start of each signature. The table is kept by hand, so a call added to or removed from a
 * list needs its row changed too, or the counts drift apart.
 */
#include "scripting-api/bindings/InternalCallManifest.h"

#include <array>
#include <cstring>
#include <string_view>

#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {
namespace {
// Every class with internal calls and how many it has; 106 classes, 920 calls.
const ICallClassEntry kClassTable[] = {
    {"MorvaEngine.Animation", 13, ""},
    {"MorvaEngine.AnimationClip", 2, ""},
    {"MorvaEngine.AnimationCurve", 6, ""},
    {"MorvaEngine.AnimationEvent", 19, ""},
    {"MorvaEngine.AnimationInfo", 1, ""},
    {"MorvaEngine.AnimationState", 13, ""},
    {"MorvaEngine.Animator", 27, ""},
    {"MorvaEngine.Application", 22, ""},
    {"MorvaEngine.AssetBundle", 5, ""},
    {"MorvaEngine.AssetBundleCreateRequest", 2, ""},
    {"MorvaEngine.AsyncOperation", 2, ""},
    {"MorvaEngine.AudioClip", 1, ""},
    {"MorvaEngine.AudioSource", 13, ""},
    {"MorvaEngine.Behaviour", 3, ""},
    {"MorvaEngine.Bounds", 3, ""},
    {"MorvaEngine.BoxCollider", 4, ""},
    {"MorvaEngine.BoxCollider2D", 2, ""},
    {"MorvaEngine.Caching", 1, ""},
    {"MorvaEngine.Camera", 50, ""},
    {"MorvaEngine.Canvas", 13, ""},
    {"MorvaEngine.CanvasGroup", 3, ""},
    {"MorvaEngine.CanvasRenderer", 8, ""},
    {"MorvaEngine.CapsuleCollider", 6, ""},
    {"MorvaEngine.CharacterController", 4, ""},
    {"MorvaEngine.Collider", 8, ""},
    {"MorvaEngine.Collider2D", 2, ""},
    {"MorvaEngine.Component", 20, ""},
    {"MorvaEngine.ComputeBuffer", 4, ""},
    {"MorvaEngine.Coroutine", 1, ""},
    {"MorvaEngine.Debug", 3, ""},
    {"MorvaEngine.Display", 5, ""},
    {"MorvaEngine.Event", 14, ""},
    {"MorvaEngine.Font", 7, ""},
    {"MorvaEngine.GameObject", 26, ""},
    {"MorvaEngine.GeometryUtility", 2, ""},
    {"MorvaEngine.Gizmos", 9, ""},
    {"MorvaEngine.GL", 13, ""},
    {"MorvaEngine.Gradient", 3, ""},
    {"MorvaEngine.Graphics", 8, ""},
    {"MorvaEngine.GUI", 16, ""},
    {"MorvaEngine.GUIClip", 2, ""},
    {"MorvaEngine.GUIElement", 1, ""},
    {"MorvaEngine.GUILayer", 1, ""},
    {"MorvaEngine.GUILayoutUtility", 2, ""},
    {"MorvaEngine.GUIStyle", 34, ""},
    {"MorvaEngine.GUIStyleState", 5, ""},
    {"MorvaEngine.GUIText", 1, ""},
    {"MorvaEngine.GUITexture", 6, ""},
    {"MorvaEngine.GUIUtility", 13, ""},
    {"MorvaEngine.Handheld", 1, ""},
    {"MorvaEngine.Input", 17, ""},
    {"MorvaEngine.iPhone", 1, ""},
    {"MorvaEngine.LayerMask", 2, ""},
    {"MorvaEngine.Light", 4, ""},
    {"MorvaEngine.LightmapSettings", 2, ""},
    {"MorvaEngine.LineRenderer", 3, ""},
    {"MorvaEngine.Material", 23, ""},
    {"MorvaEngine.Matrix4x4", 7, ""},
    {"MorvaEngine.Mesh", 18, ""},
    {"MorvaEngine.MeshCollider", 1, ""},
    {"MorvaEngine.MeshFilter", 3, ""},
    {"MorvaEngine.MonoBehaviour", 12, ""},
    {"MorvaEngine.Object", 13, ""},
    {"MorvaEngine.ParticleEmitter", 4, ""},
    {"MorvaEngine.ParticleSystem", 14, ""},
    {"MorvaEngine.Physics", 7, ""},
    {"MorvaEngine.Physics2D", 8, ""},
    {"MorvaEngine.PlayerPrefs", 10, ""},
    {"MorvaEngine.Profiler", 2, ""},
    {"MorvaEngine.QualitySettings", 2, ""},
    {"MorvaEngine.Quaternion", 9, ""},
    {"MorvaEngine.Random", 6, ""},
    {"MorvaEngine.RectOffset", 14, ""},
    {"MorvaEngine.RectTransform", 11, ""},
    {"MorvaEngine.RectTransformUtility", 3, ""},
    {"MorvaEngine.Renderer", 17, ""},
    {"MorvaEngine.RenderSettings", 4, ""},
    {"MorvaEngine.RenderTexture", 15, ""},
    {"MorvaEngine.Resources", 8, ""},
    {"MorvaEngine.Rigidbody", 22, ""},
    {"MorvaEngine.Rigidbody2D", 5, ""},
    {"MorvaEngine.Screen", 6, ""},
    {"MorvaEngine.ScriptableObject", 3, ""},
    {"MorvaEngine.Shader", 3, ""},
    {"MorvaEngine.SkinnedMeshRenderer", 1, ""},
    {"MorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform", 18, ""},
    {"MorvaEngine.SocialPlatforms.GameCenter.GcLeaderboard", 4, ""},
    {"MorvaEngine.SphereCollider", 3, ""},
    {"MorvaEngine.Sprite", 6, ""},
    {"MorvaEngine.SpriteRenderer", 3, ""},
    {"MorvaEngine.Sprites.DataUtility", 4, ""},
    {"MorvaEngine.SystemInfo", 11, ""},
    {"MorvaEngine.Terrain", 49, ""},
    {"MorvaEngine.TerrainCollider", 1, ""},
    {"MorvaEngine.TerrainData", 8, ""},
    {"MorvaEngine.TextAsset", 2, ""},
    {"MorvaEngine.TextGenerator", 14, ""},
    {"MorvaEngine.TextMesh", 4, ""},
    {"MorvaEngine.Texture", 6, ""},
    {"MorvaEngine.Texture2D", 10, ""},
    {"MorvaEngine.Texture3D", 3, ""},
    {"MorvaEngine.Time", 10, ""},
    {"MorvaEngine.TouchScreenKeyboard", 9, ""},
    {"MorvaEngine.Transform", 32, ""},
    {"MorvaEngine.Vector3", 2, ""},
    {"MorvaEngine.WWW", 11, ""},
};

// Single calls of otherwise written classes still waiting for a subsystem. A call here may also
// stand in the list as Pending (its managed member exists).
constexpr std::array<PendingICall, 0> kPendingCalls{};
}  // namespace

// The span views a constant of static lifetime, so callers may keep it and must not free anything.
std::span<const ICallClassEntry> GetICallClassTable() { return kClassTable; }
std::span<const PendingICall> GetPendingICalls() { return kPendingCalls; }
// An empty span lets callers loop over the helpers without a special case.
std::span<const PendingHelper> GetPendingHelpers() { return {}; }

// Sums every row, whether its class is written or pending, so the result is the size of the whole
// interface and not the number of registered calls.
int32_t CountTableICalls() {
    int32_t n = 0;
    for (const ICallClassEntry& c : kClassTable) n += c.callCount;
    return n;
}

// Adds the calls pending by name to the unnamed rest of each pending class. For a class of 10
// calls with 6 written and 1 named in kPendingCalls, the named one is counted first and the class
// then adds 10 - 7 = 3, which gives 4.
int32_t CountPendingICalls() {
    int32_t pending = static_cast<int32_t>(std::size(kPendingCalls));
    // A pending class counts its calls beyond those written or named pending with a text of their
    // own; the list's Pending calls of the class are among them.
    for (const ICallClassEntry& c : kClassTable) {
        // An empty text marks a class that isn't waiting as a whole. The first character is read
        // directly, so pendingFor must never be null.
        if (c.pendingFor[0] == '\0') continue;
        std::string_view prefix = c.className;
        int32_t named = 0;
        // Requires "::" right after the class name, because many names are prefixes of others.
        // "MorvaEngine.GUI" has 15 characters; in "MorvaEngine.GUIText::get_material()" the next
        // two are "Te", so that call isn't credited to GUI. The size test comes first since substr
        // throws when its start lies beyond the end.
        auto sameClass = [&](std::string_view sig) {
            return sig.size() > prefix.size() + 2 && sig.substr(0, prefix.size()) == prefix &&
                   sig.substr(prefix.size(), 2) == "::";
        };
        // Entries of kind Pending are skipped: they have no body and must stay in the remainder.
        // The whole condition before the question mark decides between 1 and 0.
        for (int32_t i = 0; i < kICallCount; ++i)
            named += kICallKinds[i] != ICallKind::Pending && sameClass(kICallSignatures[i]) ? 1 : 0;
        // These were already counted in the starting value, so they are taken out of the class's
        // remainder to avoid counting them twice.
        for (const PendingICall& p : kPendingCalls) named += sameClass(p.signature) ? 1 : 0;
        pending += c.callCount - named;
    }
    return pending;
}

}  // namespace MorvaEngine
