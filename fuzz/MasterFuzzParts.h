#pragma once
// What the targets that read a master database share.
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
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

}  // namespace fuzzsupport
