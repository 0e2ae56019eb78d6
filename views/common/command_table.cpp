/*
 * Maps each command id to a handler and an update handler. Add replaces any earlier command with
 * the same id. An unknown id dispatches nothing and updates to the default state, which is
 * disabled and unchecked.
 */
#include "views/common/command_table.h"

void CommandTable::Add(int id, Handler handler, UpdateHandler update) {
    commands_[id] = Command{std::move(handler), std::move(update)};
}

void CommandTable::Add(int id, Handler handler) {
    Add(id, std::move(handler), [] { return CommandState{true, false}; });
}

bool CommandTable::Dispatch(int id) const {
    auto found = commands_.find(id);
    if (found == commands_.end()) {
        return false;
    }
    found->second.handler();
    return true;
}

CommandState CommandTable::Update(int id) const {
    auto found = commands_.find(id);
    if (found == commands_.end()) {
        return {};
    }
    return found->second.update();
}
