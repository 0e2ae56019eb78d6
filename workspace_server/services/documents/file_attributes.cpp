/*
 * Writes the FileName, FileSize and CheckedOutBy attributes of a File object, in the default case,
 * from a StoredFile record. SetIfChanged reads each attribute first and writes or clears it only
 * when the new value differs.
 */
#include "workspace_server/services/documents/file_attributes.h"

#include "workspace_server/model/workspace_store.h"

#include <limits>

namespace workspace_server {

namespace {

void SetIfChanged(AttributeStore& attributes, const ValueKey& key,
                  const std::optional<AttributeValue>& value, const ChangeAuthor& author) {
    std::optional<AttributeValue> current = attributes.Get(key);
    // Two empty optionals compare equal, so clearing an attribute that is already empty writes
    // nothing.
    if (current == value) {
        return;
    }
    if (value) {
        attributes.Set(key, *value, author);
    } else {
        attributes.Clear(key, author);
    }
}

AttributeValue SizeValue(std::int64_t size) {
    // Sizes up to 2147483647 are stored as integers; 3000000000 becomes the substituted text
    // "3000000000".
    if (size <= std::numeric_limits<std::int32_t>::max()) {
        return AttributeValue::Integer(size);
    }
    return AttributeValue::Substituted(std::to_string(size));
}

} // namespace

void FileAttributes::Update(WorkspaceStore& store, const StoredFile& file,
                            const ChangeAuthor& author) {
    CaseId caseId = store.Cases().Default().id;
    AttributeStore& attributes = store.Attributes();
    SetIfChanged(attributes, {file.oid, "FileName", caseId}, AttributeValue::Text(file.fileName),
                 author);
    SetIfChanged(attributes, {file.oid, "FileSize", caseId}, SizeValue(file.size), author);
    // When the file is not checked out, CheckedOutBy is cleared rather than set to empty text.
    SetIfChanged(attributes, {file.oid, "CheckedOutBy", caseId},
                 file.IsCheckedOut() ? std::optional(AttributeValue::Text(file.checkedOutBy))
                                     : std::nullopt,
                 author);
}

} // namespace workspace_server
