#pragma once
// NamedObject: the abstract base of the engine's assets, an EditorExtension with a serialized name.

#include "Runtime/Core/Managers/ConstantString.h"
#include "Runtime/Core/Objects/Object.h"

class NamedObject : public EditorExtension {
    MORVA_DECLARE_OBJECT_CLASS(NamedObject, 130)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef EditorExtension Super;
    ~NamedObject() override;
    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;

  protected:
    ConstantString m_Name;
};
