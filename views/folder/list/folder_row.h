#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

// One cell of a row as the list shows it: its text, the row's Kind, and the kind's icon
// index for the first cell (-1 for the others and for a kind without an icon).
struct CRowItem {
    QString text;
    std::string kind;
    int image = -1;
};

// One object of a folder-contents reply, in reply order; the list's items point to it.
struct FolderRow {
    std::int32_t oid = 0;
    std::string className;
    std::string name;
    std::string isShared;
    // The object's DataType; a folder kind ("FolderBase", "Folder", ...) marks a folder row.
    std::string kind;
    // True only for the exact text "True".
    bool ebsOrSbs = false;
    std::vector<CRowItem> cells;

    bool IsFolderRow() const;
};
