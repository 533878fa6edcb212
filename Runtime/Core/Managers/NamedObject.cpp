/*
 * Supplies the name part of an asset: storing it, releasing it on destruction, and transferring it
 * after the base class's fields.
 */
#include "Runtime/Core/Managers/NamedObject.h"

#include <cstring>

#include "Runtime/Core/Managers/ConstantStringTransfer.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Serialization/TransferFunctions.h"

NamedObject::NamedObject(MemoryLabel label, int creationMode) : EditorExtension(label, creationMode) {}

NamedObject::~NamedObject() { m_Name.Release(); }

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(NamedObject)

void NamedObject::SetName(const char* name) {
    // Null counts as the empty name. Passing back the object's own GetName() result compares equal
    // and returns before the string is reassigned.
    if (name == nullptr) name = "";
    if (std::strcmp(m_Name.c_str(), name) == 0) return;
    m_Name.AssignCString(name, GetMemoryLabel());
}

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    TransferConstantString(m_Name, "m_Name", kNoTransferFlags, GetMemoryLabel(), transfer);
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(NamedObject)
