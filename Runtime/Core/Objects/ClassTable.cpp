/*
 * Holds the fixed list of engine classes and registers them from it, so that a class's name, base
 * and abstract flag come from one place. A class with code of its own registers through
 * RegisterClassFromTable; afterwards RegisterClassTablePlaceholders gives the remaining rows a
 * record with no working factory. Both paths first make sure that the base has a record, climbing
 * the base chain as far as needed. The order matters because the registry keeps the first record
 * it gets for an ID.
 */
#include "Runtime/Core/Objects/ClassTable.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {

// Each row is class ID, base class ID (-1 for none), name and abstract flag. A row may stand
// before its base's row, because registration fetches the base first. IDs must stay below
// kClassIDSlotCount, or the class gets no place in the derived-class matrix.
const ClassTableEntry kClassTable[] = {
    {0, -1, "Object", true},
    {9, 0, "GameManager", true},
    {18, 0, "EditorExtension", false},
    {3, 9, "LevelGameManager", true},
    {6, 9, "GlobalGameManager", true},
    {29, 3, "SceneSettings", false},
    {104, 3, "RenderSettings", false},
    {127, 3, "HaloManager", false},
    {157, 3, "LightmapSettings", false},
    {196, 3, "NavMeshSettings", false},
    {5, 6, "TimeManager", false},
    {11, 6, "AudioManager", false},
    {13, 6, "InputManager", false},
    {19, 6, "Physics2DSettings", false},
    {30, 6, "GraphicsSettings", false},
    {47, 6, "QualitySettings", false},
    {55, 6, "PhysicsManager", false},
    {78, 6, "TagManager", false},
    {94, 6, "ScriptMapper", false},
    {98, 6, "DelayedCallManager", false},
    {116, 6, "MonoManager", false},
    {126, 6, "NavMeshLayers", false},
    {129, 6, "PlayerSettings", false},
    {141, 6, "BuildSettings", false},
    {147, 6, "ResourceManager", false},
    {1, 18, "GameObject", false},
    {2, 18, "Component", false},
    {130, 18, "NamedObject", true},
    {4, 2, "Transform", false},
    {8, 2, "Behaviour", true},
    {25, 2, "Renderer", true},
    {33, 2, "MeshFilter", false},
    {50, 2, "Rigidbody2D", false},
    {54, 2, "Rigidbody", false},
    {56, 2, "Collider", true},
    {57, 2, "Joint", true},
    {88, 2, "ParticleEmitter", true},
    {102, 2, "TextMesh", false},
    {193, 2, "Tree", false},
    {198, 2, "ParticleSystem", false},
    {222, 2, "CanvasRenderer", false},
    {224, 4, "RectTransform", false},
    {20, 8, "Camera", false},
    {45, 8, "Skybox", false},
    {53, 8, "Collider2D", true},
    {75, 8, "ConstantForce", false},
    {92, 8, "GUILayer", false},
    {95, 8, "Animator", false},
    {108, 8, "Light", false},
    {111, 8, "Animation", false},
    {114, 8, "MonoBehaviour", false},
    {124, 8, "FlareLayer", false},
    {133, 8, "GUIElement", true},
    {167, 8, "AudioReverbZone", false},
    {180, 8, "AudioBehaviour", true},
    {181, 8, "AudioFilter", true},
    {183, 8, "Cloth", true},
    {191, 8, "OffMeshLink", false},
    {195, 8, "NavMeshAgent", false},
    {208, 8, "NavMeshObstacle", false},
    {223, 8, "Canvas", false},
    {225, 8, "CanvasGroup", false},
    {230, 8, "Joint2D", true},
    {58, 53, "CircleCollider2D", false},
    {61, 53, "BoxCollider2D", false},
    {68, 53, "EdgeCollider2D", false},
    {69, 53, "PolygonColliderBase2D", true},
    {60, 69, "PolygonCollider2D", false},
    {131, 133, "GUITexture", false},
    {132, 133, "GUIText", false},
    {81, 180, "AudioListener", false},
    {82, 180, "AudioSource", false},
    {164, 181, "AudioReverbFilter", false},
    {165, 181, "AudioHighPassFilter", false},
    {166, 181, "AudioChorusFilter", false},
    {168, 181, "AudioEchoFilter", false},
    {169, 181, "AudioLowPassFilter", false},
    {170, 181, "AudioDistortionFilter", false},
    {160, 183, "InteractiveCloth", false},
    {163, 183, "SkinnedCloth", false},
    {229, 230, "AnchoredJoint2D", true},
    {231, 229, "SpringJoint2D", false},
    {232, 229, "DistanceJoint2D", false},
    {233, 229, "HingeJoint2D", false},
    {234, 229, "SliderJoint2D", false},
    {235, 229, "WheelJoint2D", false},
    {23, 25, "MeshRenderer", false},
    {96, 25, "TrailRenderer", false},
    {120, 25, "LineRenderer", false},
    {137, 25, "SkinnedMeshRenderer", false},
    {161, 25, "ClothRenderer", false},
    {199, 25, "ParticleSystemRenderer", false},
    {212, 25, "SpriteRenderer", false},
    {64, 56, "MeshCollider", false},
    {65, 56, "BoxCollider", false},
    {135, 56, "SphereCollider", false},
    {136, 56, "CapsuleCollider", false},
    {140, 56, "RaycastCollider", false},
    {143, 56, "CharacterController", false},
    {146, 56, "WheelCollider", false},
    {154, 56, "TerrainCollider", false},
    {59, 57, "HingeJoint", false},
    {138, 57, "FixedJoint", false},
    {144, 57, "CharacterJoint", false},
    {145, 57, "SpringJoint", false},
    {153, 57, "ConfigurableJoint", false},
    {21, 130, "Material", false},
    {27, 130, "Texture", true},
    {43, 130, "Mesh", false},
    {49, 130, "TextAsset", false},
    {62, 130, "PhysicsMaterial2D", false},
    {83, 130, "AudioClip", false},
    {90, 130, "Avatar", false},
    {93, 130, "RuntimeAnimatorController", true},
    {128, 130, "Font", false},
    {134, 130, "PhysicMaterial", false},
    {142, 130, "AssetBundle", false},
    {150, 130, "PreloadData", false},
    {156, 130, "TerrainData", false},
    {194, 130, "NavMesh", false},
    {207, 130, "Motion", true},
    {213, 130, "Sprite", false},
    {28, 27, "Texture2D", false},
    {84, 27, "RenderTexture", false},
    {117, 27, "Texture3D", false},
    {158, 27, "WebCamTexture", false},
    {89, 28, "Cubemap", false},
    {48, 49, "Shader", false},
    {115, 49, "MonoScript", false},
    {91, 93, "AnimatorController", false},
    {221, 93, "AnimatorOverrideController", false},
    {74, 207, "AnimationClip", false},
};

constexpr int kClassTableSize = int(sizeof(kClassTable) / sizeof(kClassTable[0]));
// Adding or dropping a row stops the build until this count is changed too.
static_assert(kClassTableSize == 132, "the engine registers 132 classes");

// Its address is the mark that IsPlaceholderClass looks for, so it must stay a function apart from
// AbstractClassFactory, although both return null.
Morva::Object* PlaceholderFactory(MemoryLabel, int) { return nullptr; }

// Declared ahead because it and EnsureBaseRegistered call each other.
void RegisterPlaceholder(const ClassTableEntry& entry);

// Tries the base's own registration function before falling back to a placeholder: a placeholder
// added first would make the registry ignore the real class later. If the base has neither a
// function nor a row, it is left without a record and the derived class gets a null base.
void EnsureBaseRegistered(int baseClassID) {
    if (baseClassID == -1 || FindClassRecord(baseClassID) != nullptr) return;
    ClassLifetimeFunction own = GetRegisterClassFunction(baseClassID);
    if (own != nullptr) own();
    // The function is not trusted to have added the record, so the registry is asked again.
    if (FindClassRecord(baseClassID) != nullptr) return;
    if (const ClassTableEntry* baseEntry = FindClassTableEntry(baseClassID)) RegisterPlaceholder(*baseEntry);
}

// For 224 in an empty registry the calls climb 4, 2, 18 and 0, and the records are then added from
// 0 down to 224. The recursion ends at the row whose base is -1.
void RegisterPlaceholder(const ClassTableEntry& entry) {
    EnsureBaseRegistered(entry.baseClassID);
    // Checked after the base step, since registering the base runs other code that may add this
    // class too. A class that is already registered keeps its real factory and size.
    if (FindClassRecord(entry.classID) != nullptr) return;
    // The root has its real code here, so it never becomes a placeholder.
    if (entry.classID == 0) {
        Morva::Object::RegisterClass();
        return;
    }
    ObjectFactoryFunction factory = nullptr;
    // An abstract row gets AbstractClassFactory even when no class code registered it, so
    // IsPlaceholderClass answers false for it.
    if (entry.classID != 0) factory = entry.isAbstract ? AbstractClassFactory : PlaceholderFactory;
    // Size 0, as there is no class here to measure.
    AddClassToRegistry(entry.classID, entry.baseClassID, entry.name, 0, factory, entry.isAbstract);
}

}  // namespace

// Gives abstract classes a factory that can be called but makes nothing, so callers must expect
// null.
Morva::Object* AbstractClassFactory(MemoryLabel, int) { return nullptr; }

// Linear search over the rows. The result points into the constant table and stays valid for the
// whole process; an unknown ID gives null.
const ClassTableEntry* FindClassTableEntry(int classID) {
    for (const ClassTableEntry& entry : kClassTable)
        if (entry.classID == classID) return &entry;
    return nullptr;
}

int GetClassTableSize() { return kClassTableSize; }
// The index is a row number, not a class ID, and is not checked: it must be from 0 to
// GetClassTableSize() - 1. Row 1, for example, is class 9.
const ClassTableEntry& GetClassTableEntry(int index) { return kClassTable[index]; }

// The caller supplies just the size and the factory; the rest comes from the row. An ID without a
// row is logged and not registered.
void RegisterClassFromTable(int classID, int size, ObjectFactoryFunction factory) {
    const ClassTableEntry* entry = FindClassTableEntry(classID);
    if (entry == nullptr) {
        ReportLogFormat(kLogModeError, "Class ID %d is not one of the engine's classes", classID);
        return;
    }
    // AddClassToRegistry looks the base up once and stores the pointer, so the base's record has
    // to exist by now.
    EnsureBaseRegistered(entry->baseClassID);
    // For an abstract row the caller's factory is ignored.
    AddClassToRegistry(classID, entry->baseClassID, entry->name, size,
                       entry->isAbstract ? AbstractClassFactory : factory, entry->isAbstract);
}

// Call it after the real classes have registered. Repeating it adds nothing, as rows that already
// have a record are skipped.
void RegisterClassTablePlaceholders() {
    for (const ClassTableEntry& entry : kClassTable) RegisterPlaceholder(entry);
}

// True for a concrete class known just from its row, which cannot be instantiated. Unregistered
// IDs and those outside 0-235 answer false.
bool IsPlaceholderClass(int classID) {
    if (classID < 0 || classID >= kClassIDSlotCount) return false;
    RTTI* record = FindClassRecord(classID);
    return record != nullptr && record->factory == PlaceholderFactory;
}
