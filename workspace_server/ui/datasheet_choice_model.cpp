/*
 * Fills a multi-choice list with the workspace's Datasheet objects, sorted by name, each keyed by
 * its oid as decimal text. Document number and status are read in one batch per attribute for all
 * sheets under the default case, while "Describes" is read sheet by sheet. SelectedOids turns the
 * chosen keys back into oids.
 */
#include "workspace_server/ui/datasheet_choice_model.h"

#include "workspace_server/model/workspace_store.h"

#include <algorithm>
#include <map>

namespace workspace_server {

DatasheetChoiceModel::DatasheetChoiceModel()
    : list_({"Name", "Document Number", "Status", "Describes"}) {
    list_.SetMultiple(true);
}

void DatasheetChoiceModel::Load(WorkspaceStore& store) {
    list_.Clear();
    std::vector<ObjectRecord> sheets = store.Objects().OfClass("Datasheet");
    // The stable sort keeps sheets with equal names in the store's order.
    std::stable_sort(sheets.begin(), sheets.end(),
                     [](const ObjectRecord& a, const ObjectRecord& b) { return a.name < b.name; });
    std::vector<Oid> oids;
    for (const ObjectRecord& sheet : sheets) {
        oids.push_back(sheet.oid);
    }
    CaseId caseId = store.Cases().Default().id;
    // Builds an oid-to-text map for one attribute across all sheets; a sheet without a value gets
    // an empty string through operator[] below.
    auto column = [&](const char* attribute) {
        std::map<Oid, std::string> values;
        for (const auto& [oid, value] :
             store.Attributes().ValuesOfObjects(oids, attribute, caseId)) {
            values[oid] = value.data;
        }
        return values;
    };
    std::map<Oid, std::string> numbers = column("DocumentNumber");
    std::map<Oid, std::string> statuses = column("Status");
    for (const ObjectRecord& sheet : sheets) {
        std::string describes;
        for (const AttributeValue& held :
             store.Attributes().GetVector(sheet.oid, "Describes", caseId)) {
            std::optional<ObjectRecord> item = store.Objects().Find(held.reference);
            if (item) {
                // References that Find cannot resolve are left out, so references to A, an
                // unresolved oid and B give "A, B".
                describes += (describes.empty() ? "" : ", ") + item->name;
            }
        }
        list_.Add({std::to_string(sheet.oid),
                   {sheet.name, numbers[sheet.oid], statuses[sheet.oid], describes}});
    }
}

void DatasheetChoiceModel::Restart() {
    list_.SetFilter("");
    list_.ClearSelection();
}

std::vector<Oid> DatasheetChoiceModel::SelectedOids() const {
    std::vector<Oid> oids;
    for (const std::string& key : list_.SelectedKeys()) {
        // Keys are the decimal oid texts written by Load.
        oids.push_back(std::stoi(key));
    }
    return oids;
}

} // namespace workspace_server
