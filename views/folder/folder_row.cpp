/*
 * A row counts as a folder row when its Kind equals "FolderBase", ignoring case; the class name is
 * not consulted.
 */
#include "views/folder/folder_row.h"

#include "platform/text.h"

bool FolderRow::IsFolderRow() const {
    return platform::IEquals(kind, "FolderBase");
}
