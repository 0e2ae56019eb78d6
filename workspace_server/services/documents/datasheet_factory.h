#pragma once

#include "workspace_server/model/object_record.h"

#include <string>
#include <vector>

namespace workspace_server {

class WorkspaceStore;

// Makes datasheets for plant items: one per item, named "DS-<item name>" (made unique like
// every generated name), with the next free document number, Status "Current", the chosen
// DatasheetTemplate and Describes holding the item. The datasheets are filed nowhere.
//
// Document numbers continue the workspace's own series: the prefix most datasheets use
// ("NF-DS-" for "NF-DS-0117"), after the highest number it has, with as many digits. A
// workspace without numbered datasheets starts "<project>-DS-0001", where <project> is the
// first part of the project globals' ProjectNumber ("NF" of "NF-2024-017"), else "DS-0001".
class DatasheetFactory {
public:
    DatasheetFactory(WorkspaceStore& store, ChangeAuthor author)
        : store_(store), author_(std::move(author)) {}

    // The items for the OIDs, each once in the order given. An unknown OID is
    // DB_E_NOTFOUND; a folder, a document or a table is E_INVALIDARG; no OID at all too.
    std::vector<ObjectRecord> Subjects(const std::vector<Oid>& oids);
    // "<class display name> Datasheet" for the classes every subject derives from, most
    // specific first, up to the kind of item ("Process Plant Equipment Datasheet").
    std::vector<std::string> Templates(const std::vector<ObjectRecord>& subjects);
    // One datasheet per subject, in order; the template must not be blank (E_INVALIDARG).
    std::vector<Oid> Create(const std::vector<ObjectRecord>& subjects,
                            const std::string& templateName);

    std::string NextDocumentNumber();

private:
    WorkspaceStore& store_;
    ChangeAuthor author_;
};

} // namespace workspace_server
