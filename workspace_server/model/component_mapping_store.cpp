/*
 * Reads and writes the component_mappings table, which pairs a unit-operation component with a
 * display component and keeps a position column for their order. All reads the rows back by
 * position. Replace rewrites the whole table, and RenameComponent edits or deletes the rows naming
 * one component. Each write runs inside a Transaction that is committed only after all of its
 * statements have run.
 */
#include "workspace_server/model/component_mapping_store.h"

#include "platform/text.h"
#include "workspace_server/storage/transaction.h"

namespace workspace_server {

std::vector<ComponentMapping> ComponentMappingStore::All() {
    std::vector<ComponentMapping> mappings;
    Query query = database_.Prepare(
        "SELECT uo_component, display_component FROM component_mappings ORDER BY position");
    while (query.Step()) {
        mappings.push_back({query.Text(0), query.Text(1)});
    }
    return mappings;
}

void ComponentMappingStore::Replace(const std::vector<ComponentMapping>& mappings) {
    Transaction transaction(database_);
    database_.Execute("DELETE FROM component_mappings");
    int position = 0;
    // Positions count from 0 in the order given and advance even for a pair that INSERT OR IGNORE
    // drops. For example, [A-X, B-Y, A-X] stores positions 0 and 1 and skips 2, a gap that All's
    // ORDER BY does not mind.
    for (const ComponentMapping& mapping : mappings) {
        database_.Execute("INSERT OR IGNORE INTO component_mappings (uo_component, "
                          "display_component, position) VALUES (?, ?, ?)",
                          {mapping.uoComponent, mapping.displayComponent, position++});
    }
    transaction.Commit();
}

void ComponentMappingStore::RenameComponent(std::string_view list, std::string_view name,
                                            std::string_view newName) {
    // A list name matching neither constant (compared without regard to case) returns without
    // touching the table.
    bool isUO = platform::IEquals(list, kUOComponents);
    if (!isUO && !platform::IEquals(list, kDisplayComponents)) {
        return;
    }
    Transaction transaction(database_);
    // The column name is spliced into the SQL text, but it only ever comes from these two
    // literals, never from the caller.
    const char* column = isUO ? "uo_component" : "display_component";
    if (newName.empty()) {
        // With an empty new name, every mapping that uses the component goes with it.
        database_.Execute(std::string("DELETE FROM component_mappings WHERE ") + column + " = ?",
                          {name});
    } else {
        // OR REPLACE keeps one row when the renamed pair exists already.
        database_.Execute(std::string("UPDATE OR REPLACE component_mappings SET ") + column +
                              " = ?1 WHERE " + column + " = ?2",
                          {newName, name});
    }
    transaction.Commit();
}

} // namespace workspace_server
