#pragma once
// Everything a class's .cpp needs to write its transfer: the four transfer kinds, the field traits
// and the macro that instantiates the class's one transfer description for all four kinds.
//
//   // Foo.h (inside the class)
//   MORVA_DECLARE_OBJECT_SERIALIZE()
//
//   // Foo.cpp
//   #include "Runtime/Serialization/TransferFunctions.h"
//   template <class TransferFunction>
//   void Foo::Transfer(TransferFunction& transfer) {
//       Super::Transfer(transfer);
//       transfer.Transfer(m_Speed, "m_Speed");
//   }
//   MORVA_IMPLEMENT_OBJECT_SERIALIZE(Foo)

#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SerializeTraits.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

// The type-tree slot opens the root node "Base" typed with the class name, then runs the same
// description as the other three.
#define MORVA_IMPLEMENT_OBJECT_SERIALIZE(ClassName)                                            \
    void ClassName::TransferBinaryWrite(BinaryWriteTransfer& transfer) { Transfer(transfer); } \
    void ClassName::TransferBinaryRead(BinaryReadTransfer& transfer) { Transfer(transfer); }   \
    void ClassName::TransferPPtrRemap(PPtrRemapTransfer& transfer) { Transfer(transfer); }     \
    void ClassName::TransferTypeTree(TypeTreeTransfer& transfer) {                             \
        transfer.BeginTransfer("Base", ClassName::kClassName, this, 0);                        \
        Transfer(transfer);                                                                    \
        transfer.EndTransfer();                                                                \
    }                                                                                          \
    template void ClassName::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);              \
    template void ClassName::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);                \
    template void ClassName::Transfer<PPtrRemapTransfer>(PPtrRemapTransfer&);                  \
    template void ClassName::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
