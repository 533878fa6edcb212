#pragma once
// UIDrawCall: one mesh with one material: the batched geometry of a run of widgets of one panel. It
// lives on a game object of its own, kept across level loads and reused through a pool; its material
// is a copy whose shader is the clipped variant for the number of clipping panels above it, and just
// before it is rendered it writes those panels' clip rectangles into that copy.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/util/BetterList.h"
#include "ui-toolkit/core/widgets/WidgetEnums.h"

namespace MorvaEngine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Shader;
class Texture;
class Texture2D;
class Transform;
}  // namespace MorvaEngine
class UIPanel;

// UIDrawCall/OnRenderCallback: receives the material about to be rendered.
class UIDrawCallOnRenderCallback : public managed::DelegateOf<void(MorvaEngine::Material*)> {
    MORVA_CLASS_NAMED("", UIDrawCallOnRenderCallback, "UIDrawCall/OnRenderCallback", System::MulticastDelegate)
};

class UIDrawCall : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UIDrawCall, MorvaEngine::MonoBehaviour)
  public:
    using Clipping = UIDrawCallClipping;
    using OnRenderCallback = UIDrawCallOnRenderCallback;
    using Vector2 = MorvaEngine::Vector2;
    using Vector3 = MorvaEngine::Vector3;
    using Vector4 = MorvaEngine::Vector4;
    using Color32 = MorvaEngine::Color32;
    using Material = MorvaEngine::Material;
    using Texture = MorvaEngine::Texture;
    using Shader = MorvaEngine::Shader;

    static constexpr int32_t maxIndexBufferCache = 10;

    // The pool.
    static BetterList<UIDrawCall*>* get_list() { return ActiveList(); }
    static BetterList<UIDrawCall*>* get_activeList() { return ActiveList(); }
    static BetterList<UIDrawCall*>* get_inactiveList() { return InactiveList(); }
    static UIDrawCall* Create(UIPanel* panel, Material* mat, Texture* tex, Shader* shader);
    // Pools it while playing, destroys it otherwise; nothing for a missing one.
    static void Destroy(UIDrawCall* dc);
    static void ClearAll();
    static void ReleaseAll();
    static void ReleaseInactive();
    static int32_t Count(UIPanel* panel);

    // Properties.
    int32_t get_renderQueue() const { return mRenderQueue; }
    void set_renderQueue(int32_t value);
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
    int32_t get_finalRenderQueue();
    MorvaEngine::Transform* get_cachedTransform();
    Material* get_baseMaterial() const { return mMaterial.Get(); }
    void set_baseMaterial(Material* value);
    Material* get_dynamicMaterial() const { return mDynamicMat.Get(); }
    Texture* get_mainTexture() const { return mTexture.Get(); }
    void set_mainTexture(Texture* value);
    Shader* get_shader() const { return mShader.Get(); }
    void set_shader(Shader* value);
    int32_t get_triangles();
    bool get_isClipped() const { return mClipCount != 0; }

    // Moves the filled lists into the mesh (whole arrays while they are in step, trimmed copies
    // otherwise) and empties them.
    void UpdateGeometry(int32_t count);

    // Engine callbacks.
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void OnWillRenderObject();

    // The index buffers kept for reuse, oldest first.
    static int32_t CachedIndexBufferCount();

    int32_t widgetCount = 0;
    int32_t depthStart = INT32_MAX;
    int32_t depthEnd = INT32_MIN;
    managed::Ref<UIPanel> manager;
    managed::Ref<UIPanel> panel;
    managed::Ref<MorvaEngine::Texture2D> clipTexture;
    bool alwaysOnScreen = false;
    BetterList<Vector3>* verts = managed::New<BetterList<Vector3>>();
    BetterList<Vector3>* norms = managed::New<BetterList<Vector3>>();
    BetterList<Vector4>* tans = managed::New<BetterList<Vector4>>();
    BetterList<Vector2>* uvs = managed::New<BetterList<Vector2>>();
    BetterList<Color32>* cols = managed::New<BetterList<Color32>>();
    bool isDirty = false;
    OnRenderCallback* onRender = nullptr;

    // The shader name the dynamic material starts from ("GUI/Text Shader" becomes "Unlit/Text", a
    // numbered, hidden, soft-clip or texture-clip variant its base).
    static System::String* NormalizeShaderName(System::String* name);
    // The shader a draw call of widgets drawn with `baseName` (null: the default widget shader) takes under
    // `clipCount` clipping panels, or a texture mask: its clipped version, the legacy soft-clip one (`legacy` set)
    // or, failing both, the default widget shader; null when not even that exists.
    static Shader* ShaderForClipping(System::String* baseName, int32_t clipCount, bool textureMask, bool* legacy);
    // A draw call's own material: a copy of `base` (its properties and keywords) drawn with `shader` when there is
    // one, or, without a base, a new material over `shader`; null when there is neither.
    static Material* MakeMaterial(Material* base, Shader* shader);

  private:
    static BetterList<UIDrawCall*>* ActiveList();
    static BetterList<UIDrawCall*>* InactiveList();
    static UIDrawCall* Create(System::String* name, UIPanel* pan, Material* mat, Texture* tex, Shader* shader);
    static UIDrawCall* Create(System::String* name);
    static managed::Array<int32_t>* GenerateCachedIndexBuffer(int32_t vertexCount, int32_t indexCount);
    void CreateMaterial();
    Material* RebuildMaterial();
    void UpdateMaterials();
    void SetClipping(int32_t index, Vector4 cr, Vector2 soft, float angle);
    void DestroyDynamicMaterial();

    managed::Ref<Material> mMaterial;
    managed::Ref<Texture> mTexture;
    managed::Ref<Shader> mShader;
    int32_t mClipCount = 0;
    managed::Ref<MorvaEngine::Transform> mTrans;
    managed::Ref<MorvaEngine::Mesh> mMesh;
    managed::Ref<MorvaEngine::MeshFilter> mFilter;
    managed::Ref<MorvaEngine::MeshRenderer> mRenderer;
    managed::Ref<Material> mDynamicMat;
    managed::Array<int32_t>* mIndices = nullptr;
    bool mRebuildMat = true;
    bool mLegacyShader = false;
    int32_t mRenderQueue = 3000;
    int32_t mTriangles = 0;
    bool mTextureClip = false;
};
