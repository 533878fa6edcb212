#pragma once
// What the store records share: a quantity column that must have a value.
#include <cstdint>

#include "platform/managed/Exception.h"
#include "platform/managed/corlib/Collections.h"

namespace Vantor::Model::Orvels::storeproducts {

// The value; InvalidOperationException naming the column when it has none.
inline int32_t Required(const managed::Nullable<int32_t>& value, const char* column) {
    if (!value.hasValue) managed::ThrowNew<System::InvalidOperationException>("%s has no value", column);
    return value.value;
}

}  // namespace Vantor::Model::Orvels::storeproducts
