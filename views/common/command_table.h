#pragma once

#include <functional>
#include <map>

// What an update handler says of a command.
struct CommandState {
    bool enabled = false;
    bool checked = false;
};

// One target's commands: each id with its handler and its update handler. A command
// without a handler here is not this target's; a command found nowhere is disabled.
class CommandTable {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<CommandState()>;

    void Add(int id, Handler handler, UpdateHandler update);
    // A command that is always enabled.
    void Add(int id, Handler handler);

    bool Handles(int id) const { return commands_.count(id) > 0; }
    // Runs the command; false when this table has none with that id.
    bool Dispatch(int id) const;
    // The command's state; disabled when this table has none with that id.
    CommandState Update(int id) const;

private:
    struct Command {
        Handler handler;
        UpdateHandler update;
    };
    std::map<int, Command> commands_;
};
