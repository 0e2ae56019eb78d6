#pragma once

#include "platform/hresult.h"
#include "views/folder/columns/column_definition.h"

#include <vector>

// The stored column list of the folder or the pipe view in the user's settings tree:
// numbered subkeys "0", "1", ... with the values DisplayName, Type, Width and AttribData.
class CColumnStore {
public:
    explicit CColumnStore(ColumnList list) : list_(list) {}

    // The stored columns, from subkey "0" up to the first one whose DisplayName is missing
    // or empty; a value that cannot be read counts as missing. When the list key cannot be
    // opened the defaults are written and read back; when they cannot be written either,
    // the defaults are answered from memory.
    std::vector<ColumnDefinition> Load() const;

    // Replaces the stored list by `columns` (an empty Width is written as "100"), in one
    // transaction: a failed write keeps the old list, is shown in the error dialog and is
    // answered as a failure code.
    HRESULT SaveData(const std::vector<ColumnDefinition>& columns) const;

private:
    ColumnList list_;
};
