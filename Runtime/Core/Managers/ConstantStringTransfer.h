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
        // Fast path: an unchanged name is compared in place and skipped.
        auto& reader = transfer.GetCachedReader();
        if (reader.GetActiveResourceImage() == nullptr) {
            if (const uint8_t* head = reader.PeekContiguous(4)) {
                int32_t length;
                std::memcpy(&length, head, 4);
                const uint8_t* bytes = length >= 0 ? reader.PeekContiguous(4 + size_t(length)) : nullptr;
                if (bytes != nullptr) {
                    const char* current = value.c_str();
                    int32_t i = 0;
                    while (i < length && current[i] != 0 && current[i] == char(bytes[4 + i])) ++i;
                    if (i == length && current[i] == 0) {
                        reader.Skip(4 + size_t(length));
                        reader.Align();
                        return;
                    }
                }
            }
        }
        std::string text;
        transfer.Transfer(text, name, metaFlags);
        // Unchanged names keep their block; strncmp stops at the shorter text.
        if (std::strncmp(value.c_str(), text.c_str(), text.size() + 1) != 0) value.AssignCString(text.c_str(), label);
    } else if constexpr (TransferFunction::kIsWriting) {
        std::string text(value.c_str());
        transfer.Transfer(text, name, metaFlags);
    }
}
