/*
 * Builds a per-display-component report of process stream mass flows in kg/h, in the workspace's
 * default case, and writes nothing. FlowsByUOComponent follows each ProcessStream's ComponentFlows
 * table reference, reads that table and adds its MassFlow column to a total per Component name.
 * Totals folds those UO component totals into display components through the component mappings,
 * in the order of the display component enumeration's options. Run turns the totals into a text
 * report, raises a status message and answers the report as the result.
 */
#include "workspace_server/services/methods/sum_components_all_method.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/core/embedded_workspace.h"
#include "workspace_server/services/core/service_operation.h"

namespace workspace_server {

namespace {

constexpr const char* kStreamClass = "ProcessStream";
constexpr const char* kFlowTableAttribute = "ComponentFlows";
constexpr const char* kComponentColumn = "Component";
constexpr const char* kFlowColumn = "MassFlow";
constexpr const char* kTotalUnit = "kg/h";

// Answers the index of the first column whose name matches case-insensitively, or -1 when none
// does, so callers must check for -1 before indexing a row.
int ColumnOf(const TableContents& table, const char* name) {
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (platform::IEquals(table.columns[i]->name, name)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::string SumComponentsAllMethod::Description() const {
    return "Sums the component flows of all process streams per display component";
}

std::map<std::string, double> SumComponentsAllMethod::FlowsByUOComponent(WorkspaceStore& store,
                                                                         int& streams) {
    std::map<std::string, double> flows;
    // The count starts at zero on every call, so it holds only the streams this call actually
    // sums.
    streams = 0;
    const ClassInfo* streamClass = store.Classes().Find(kStreamClass);
    if (!streamClass) {
        return flows; // a workspace made before streams were modelled
    }
    CaseId design = store.Cases().Default().id;
    for (const auto& [stream, reference] :
         store.Attributes().ValuesOfClass(streamClass->id, kFlowTableAttribute, design)) {
        // A stream whose flow attribute holds no table reference is skipped and not counted.
        if (!reference.reference) {
            continue;
        }
        ++streams;
        TableContents table = store.Tables().Read(reference.reference, design);
        int component = ColumnOf(table, kComponentColumn);
        int flow = ColumnOf(table, kFlowColumn);
        for (const std::vector<AttributeValue>& row : table.rows) {
            // When either column is missing the table adds nothing, but its stream has already
            // been counted in `streams`.
            if (component < 0 || flow < 0) {
                break;
            }
            const AttributeValue& value = row[static_cast<std::size_t>(flow)];
            // Text that does not parse as a number gives no value, and then no conversion is
            // attempted and the row adds nothing.
            std::optional<double> number = platform::ParseDoubleExact(value.data);
            std::optional<double> converted =
                number ? store.Units().Convert(
                             *number, value.unit.empty() ? kTotalUnit : value.unit, kTotalUnit)
                       : std::nullopt;
            const std::string& name = row[static_cast<std::size_t>(component)].data;
            if (converted && !name.empty()) { // a cleared component or a "TBD" flow adds nothing
                // Rows are keyed by their exact component text, so equal names in different rows
                // or streams add up: "Water" 100 in one stream and "Water" 50 in another give 150.
                flows[name] += *converted;
            }
        }
    }
    return flows;
}

std::vector<ComponentTotal> SumComponentsAllMethod::Totals(WorkspaceStore& store, int& streams) {
    std::map<std::string, double> flows = FlowsByUOComponent(store, streams);
    std::vector<ComponentTotal> totals;
    std::optional<Enumeration> displayComponents =
        store.Enumerations().Find(ComponentMappingStore::kDisplayComponents);
    // Without the display component enumeration the list is empty, and Run reports that the
    // workspace has no display components.
    if (!displayComponents) {
        return totals;
    }
    std::vector<ComponentMapping> mappings = store.ComponentMappings().All();
    // Every display option gets an entry, with 0 when no mapped UO component has a flow, so the
    // report lists them all; UO components with no mapping are dropped.
    for (const std::string& name : displayComponents->options) {
        ComponentTotal total{name, 0};
        // A UO component that appears in mappings to two display components is added to each of
        // them.
        for (const ComponentMapping& mapping : mappings) {
            auto flow = flows.find(mapping.uoComponent);
            if (mapping.displayComponent == name && flow != flows.end()) {
                total.kgPerHour += flow->second;
            }
        }
        totals.push_back(std::move(total));
    }
    return totals;
}

platform::Variant SumComponentsAllMethod::Run(ServiceContext& context,
                                              const ObjectRecord& /*object*/) {
    int streams = 0;
    std::vector<ComponentTotal> totals = Totals(context.store, streams);
    // Header example: 1 stream gives "over 1 process stream", 3 give "over 3 process streams",
    // followed by the default case's name and kg/h.
    std::string report = platform::Format(
        "Component totals over %d process stream%s (case %s, %s):", streams,
        streams == 1 ? "" : "s", context.store.Cases().Default().name.c_str(), kTotalUnit);
    for (const ComponentTotal& total : totals) {
        report +=
            "\n" + total.displayComponent + ": " + platform::FormatDouble(total.kgPerHour, 10);
    }
    // The totals are empty only when the enumeration is missing or has no options.
    if (totals.empty()) {
        report += "\nThe workspace has no display components.";
    }
    // The report is the method's answer, which the client shows for the user to read and
    // copy; a warning event would show it with a warning's icon.
    context.workspace.RaiseStatusMessage(platform::Format(
        "Summed the component flows of %d process stream%s", streams, streams == 1 ? "" : "s"));
    // The same text that was built for the user is the method's result.
    return platform::Variant(report);
}

} // namespace workspace_server
