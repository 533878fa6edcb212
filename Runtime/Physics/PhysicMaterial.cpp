/*
 * Keeps friction and bounce as serialized fields and mirrors them into one kit material of the
 * main physics scene. Loading and Reset change only the fields; AwakeAfterLoad then turns them
 * into a kit description, creating the kit material on the first run and reloading it in place
 * afterwards. The destructor and ReleaseMainThreadResources share one release path that may run
 * twice. If this object is the manager's resolved default, its values are also copied to material
 * index 0 of the scene.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::PhysicMaterial)

Morva::PhysicMaterial::PhysicMaterial(MemoryLabel label, int creationMode)
    : NamedObject(label, creationMode),
      dynamicFriction(0.4f),
      staticFriction(0.4f),
      bounciness(0),
      frictionCombine(0),
      bounceCombine(0),
      frictionDirection2(0, 0, 0),
      dynamicFriction2(0),
      staticFriction2(0),
      m_Material(nullptr),
      m_MaterialIndex(-1) {}

Morva::PhysicMaterial::~PhysicMaterial() { ReleaseKitMaterial(); }

void Morva::PhysicMaterial::ReleaseKitMaterial() {
    // A material is handed back only to the main scene, and only when that scene made it;
    // otherwise the pointer is just dropped.
    if (m_Material != nullptr && GetPhysicsScene() != nullptr && &m_Material->getScene() == GetPhysicsScene())
        GetPhysicsScene()->releaseMaterial(*m_Material);
    // Null turns the destructor's call into a no-op once ReleaseMainThreadResources has run.
    m_Material = nullptr;
}

bool Morva::PhysicMaterial::ReleaseMainThreadResources() {
    ReleaseKitMaterial();
    return true;
}

void Morva::PhysicMaterial::Reset() {
    Super::Reset();
    dynamicFriction = staticFriction = 0.4f;
    bounciness = 0;
    frictionCombine = bounceCombine = 0;
    frictionDirection2 = Vector3f(0, 0, 0);
    dynamicFriction2 = staticFriction2 = 0;
}

template <class TransferFunction>
void Morva::PhysicMaterial::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(dynamicFriction, "dynamicFriction", 0x800);
    transfer.Transfer(staticFriction, "staticFriction", 0x800);
    transfer.Transfer(bounciness, "bounciness", 0x800);
    transfer.Transfer(frictionCombine, "frictionCombine");
    transfer.Transfer(bounceCombine, "bounceCombine");
    transfer.Transfer(frictionDirection2, "frictionDirection2");
    transfer.Transfer(dynamicFriction2, "dynamicFriction2");
    transfer.Transfer(staticFriction2, "staticFriction2");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::PhysicMaterial)

void RegisterPhysicMaterialRenames() { RegisterAllowNameConversion("PhysicMaterial", "bouncyness", "bounciness"); }

void Morva::PhysicMaterial::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr) return;
    NxMaterialDesc desc;
    desc.dynamicFriction = dynamicFriction;
    desc.staticFriction = staticFriction;
    // std::clamp would let NaN through, hence the finite test first: NaN gives 0, 1.5 gives 1,
    // -0.2 gives 0. The field keeps its own value.
    desc.restitution = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : 0.0f;
    desc.dynamicFrictionV = dynamicFriction2;
    desc.staticFrictionV = staticFriction2;
    desc.dirOfAnisotropy = NxVec3{1, 0, 0};
    desc.flags = 0;
    desc.frictionCombineMode = NxCombineMode(std::clamp(frictionCombine, 0, 3));
    desc.restitutionCombineMode = NxCombineMode(std::clamp(bounceCombine, 0, 3));
    if (m_Material != nullptr) {
        // Reloading in place keeps the kit material's index, so m_MaterialIndex stays valid.
        m_Material->loadFromDesc(desc);
    } else {
        m_Material = scene->createMaterial(desc);
        m_MaterialIndex = m_Material != nullptr ? m_Material->getMaterialIndex() : -1;
    }
    if (m_Material == nullptr) return;
    float length = Magnitude(frictionDirection2);
    // Written as a negation so that a NaN length also turns anisotropy off. A length of 0.05 does
    // too, while (0, 0, 2) is normalised to (0, 0, 1) and turns it on.
    if (!(length >= 0.1f)) {
        m_Material->setDirOfAnisotropy(NxVec3{0, 0, 0});
        m_Material->setFlags(m_Material->getFlags() & ~uint32_t(NX_MF_ANISOTROPIC));
    } else {
        m_Material->setDirOfAnisotropy(ToKit(frictionDirection2 / length));
        m_Material->setFlags(m_Material->getFlags() | NX_MF_ANISOTROPIC);
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Index 0 holds a copy of the default material, not a reference, so a change has to be copied
    // again here.
    if (manager != nullptr && manager->GetResolvedDefaultMaterial() == this) {
        NxMaterialDesc copy;
        m_Material->saveToDesc(copy);
        scene->getMaterialFromIndex(0)->loadFromDesc(copy);
    }
}
