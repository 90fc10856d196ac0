#pragma once

#include "core/enums/enum_table.h"

// Whether a folder is the built-in "all" folder or one the user created.
enum class FolderSystemType { all, created };

template <>
struct EnumTraits<FolderSystemType> {
    static constexpr std::string_view typeName = "FolderSystemType";
    static constexpr bool integerWire = false;
    static constexpr std::array entries = {
        EnumEntry<FolderSystemType>{FolderSystemType::all, "all", "all"},
        EnumEntry<FolderSystemType>{FolderSystemType::created, "created", "created"}};
};
