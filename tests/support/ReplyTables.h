#pragma once
// What the made-up reply tables of the list tests and benchmarks are built from: a column of a result table, and
// a code id as the text the server sends.

#include "platform/core/RpcValue.h"

#include <QString>

namespace testsupport {

// A column; text columns are 100 wide.
inline rpc::Field field(const char* name, FieldType type = FieldType::String)
{
    return {QString::fromLatin1(name), type, type == FieldType::String ? 100 : 0};
}

inline QString code(QStringView id)
{
    return id.toString();
}

}  // namespace testsupport
