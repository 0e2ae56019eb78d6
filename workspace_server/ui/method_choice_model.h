#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/ui/choice_list.h"

#include <string>

namespace workspace_server {

class MethodCatalog;
class WorkspaceStore;

// The methods and rules that run on one object, to choose from: columns Method, Kind
// ("Method" or "Rule") and Description; the key is the method's name.
class MethodChoiceModel {
public:
    MethodChoiceModel();

    // The catalog's methods for the object's class (class derivation); DB_E_NOTFOUND
    // for an unknown OID, 0 naming the root folder.
    void Load(WorkspaceStore& store, const MethodCatalog& catalog, Oid oid);

    int Count() const { return list_.Count(); }
    ChoiceList& List() { return list_; }
    const ChoiceList& List() const { return list_; }
    // The object as loaded: its name and class display name, for the dialog's prompt.
    const std::string& ObjectName() const { return objectName_; }
    const std::string& ClassDisplayName() const { return classDisplayName_; }
    // Back to the state a dialog opens in: no search text, nothing chosen.
    void Restart();
    // The chosen method's name, or an empty text.
    std::string SelectedMethod() const;

private:
    ChoiceList list_;
    std::string objectName_;
    std::string classDisplayName_;
};

} // namespace workspace_server
