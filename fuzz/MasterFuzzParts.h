#pragma once
// What the targets that read a master database share.
#include <string>

#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"

namespace fuzzsupport {

// How a master database refuses what it cannot read: SQLite's refusals of a damaged file (the class
// library's plain Exception, FileNotFoundException) and a text of a row that does not read
// (FormatException). Any other exception out of a reader of the database is a fault.
inline bool IsMasterDatabaseRefusal(System::Exception* error) {
    managed::Class* k = managed::GetObjectClass(error);
    return k == managed::ClassOf<System::Exception>() || k == managed::ClassOf<System::IO::FileNotFoundException>() ||
           k == managed::ClassOf<System::FormatException>();
}

// How a record cache refuses a table whose primary key breaks its promise: a repeated key fails with the
// dictionary's duplicate-key error, and a NULL key (SQLite hands one back for a damaged record that it
// reads as having fewer columns) with the dictionary's null-key error. Either stores nothing.
inline bool IsRecordCacheKeyRefusal(System::Exception* error) {
    managed::Class* k = managed::GetObjectClass(error);
    const std::string message = managed::ToUTF8(error->get_Message());
    if (k == managed::ClassOf<System::ArgumentException>())
        return message == "An element with the same key already exists in the dictionary.";
    if (k == managed::ClassOf<System::ArgumentNullException>())
        return message.size() >= 19 && message.compare(message.size() - 19, 19, "Parameter name: key") == 0;
    return false;
}

}  // namespace fuzzsupport
