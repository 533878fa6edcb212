#pragma once
// Puts a real factory on a registered class (a placeholder of the class table, for a class whose
// module the test process does not start) for the length of a test, then puts the old one back, so
// that tests which expect the class to be missing still find it missing.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/Object.h"

class ScopedClassFactory {
  public:
    ScopedClassFactory(int classID, ObjectFactoryFunction factory, int size) : m_Record(FindClassRecord(classID)) {
        if (m_Record == nullptr) return;
        m_Factory = m_Record->factory;
        m_Size = m_Record->size;
        m_Record->factory = factory;
        m_Record->size = size;
    }
    template <class T>
    static ScopedClassFactory For(int classID = T::kClassID) {
        return ScopedClassFactory(classID, &ProduceObject<T>, int(sizeof(T)));
    }
    ScopedClassFactory(ScopedClassFactory&& other) noexcept
        : m_Record(other.m_Record), m_Factory(other.m_Factory), m_Size(other.m_Size) {
        other.m_Record = nullptr;
    }
    ScopedClassFactory(const ScopedClassFactory&) = delete;
    ScopedClassFactory& operator=(const ScopedClassFactory&) = delete;
    ~ScopedClassFactory() {
        if (m_Record == nullptr) return;
        m_Record->factory = m_Factory;
        m_Record->size = m_Size;
    }

  private:
    RTTI* m_Record;
    ObjectFactoryFunction m_Factory = nullptr;
    int m_Size = 0;
};
