#pragma once
// Transfers a ConstantString as a "string" field; reading assigns the text under the given label.
// Include after TransferFunctions.h.

#include <cstring>
#include <string>

#include "Runtime/Core/Managers/ConstantString.h"
#include "Runtime/Serialization/SerializeTraits.h"

template <class TransferFunction>
void TransferConstantString(ConstantString& value, const char* name, uint32_t metaFlags, MemoryLabel label,
                            TransferFunction& transfer) {
    if constexpr (TransferFunction::kIsTypeTree) {
        std::string description;
        transfer.BeginTransfer(name, "string", &value, metaFlags);
        SerializeTraits<std::string>::Transfer(description, transfer);
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::kIsReading) {
        std::string text;
        transfer.Transfer(text, name, metaFlags);
        if (std::strcmp(value.c_str(), text.c_str()) != 0) value.AssignCString(text.c_str(), label);
    } else if constexpr (TransferFunction::kIsWriting) {
        std::string text(value.c_str());
        transfer.Transfer(text, name, metaFlags);
    }
}
