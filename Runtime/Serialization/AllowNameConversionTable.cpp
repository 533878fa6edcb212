/*
 * Keeps a process-wide table that maps a type and a field's current name to the names the field
 * had before, so that data written under an old name can still be matched. Start-up creates the
 * table and fills it with the built-in renames, and clean-up deletes it. Outside that span
 * registration is ignored and lookups find nothing.
 */
#include "Runtime/Serialization/AllowNameConversionTable.h"

#include "Runtime/Core/Utilities/CommandLine.h"

namespace {

// Null means no table exists; registration and lookup both test for it.
AllowNameConversionTable* s_Table = nullptr;

// Each row is type, old name, current name. Old names must keep their exact spelling, odd ones
// included, since they are compared as text with strcmp.
const char* const kEngineRenames[][3] = {
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"Camera", "is ortho graphic", "orthographic"},
    {"LineRenderer", "m_WorldSpace", "m_UseWorldSpace"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
};

void CreateTableWithEngineRenames() {
    // Creation has to come first, because registering without a table silently drops the rename.
    CreateAllowNameConversionTable();
    RegisterEngineFieldRenames();
}

}  // namespace

void RegisterAllowNameConversion(const char* typeName, const char* oldName, const char* newName) {
    // The table stores the pointers themselves, so all three texts must outlive it. Repeating a
    // rename changes nothing, as the names are kept in a set.
    if (s_Table == nullptr) return;
    (*s_Table)[std::make_pair(typeName, newName)].insert(oldName);
}

// Looks up by the current name: ("MeshFilter", "m_Mesh") gives a set holding "m_LodMesh". The set
// belongs to the table and is gone once the table is destroyed.
const std::set<const char*, NameConversionLess>* FindAllowedNameConversions(const char* typeName, const char* newName) {
    if (s_Table == nullptr) return nullptr;
    auto it = s_Table->find(std::make_pair(typeName, newName));
    return it != s_Table->end() ? &it->second : nullptr;
}

void CreateAllowNameConversionTable() {
    if (s_Table == nullptr) s_Table = new AllowNameConversionTable();
}

void DestroyAllowNameConversionTable() {
    delete s_Table;
    // The reset lets a later create call build a fresh table.
    s_Table = nullptr;
}

AllowNameConversionTable* GetAllowNameConversionTable() { return s_Table; }

void RegisterAllowNameConversionCallbacks() {
    RegisterInitializeAndCleanupCallbacks(&CreateTableWithEngineRenames, &DestroyAllowNameConversionTable, 0);
}

void RegisterEngineFieldRenames() {
    for (const auto& rename : kEngineRenames) RegisterAllowNameConversion(rename[0], rename[1], rename[2]);
}
