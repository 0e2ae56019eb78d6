#pragma once

#include "platform/settings_tree.h"

#include <filesystem>
#include <memory>

namespace platform {

enum class SettingsBranch { User, Machine };

// The settings store: the user's read-write tree and the optional machine-wide tree of
// the same shape, each in its own SQLite file.
//
// The user file is $EXPLORER_SETTINGS_FILE, else $XDG_CONFIG_HOME/explorer/settings.db,
// else ~/.config/explorer/settings.db. The machine file is
// $EXPLORER_MACHINE_SETTINGS_FILE, else /etc/xdg/explorer/settings.db; it is only ever
// read, and when it is missing every read from it fails.
class SettingsBackend {
public:
    static constexpr const char* kUserFileVariable = "EXPLORER_SETTINGS_FILE";
    static constexpr const char* kMachineFileVariable = "EXPLORER_MACHINE_SETTINGS_FILE";

    // The locations as the environment names them now.
    static std::filesystem::path UserFileLocation();
    static std::filesystem::path MachineFileLocation();

    SettingsBackend(std::filesystem::path userFile, std::filesystem::path machineFile);

    // Trees are shared so that an open key outlives a reopened store.
    const std::shared_ptr<SettingsTree>& Branch(SettingsBranch branch) const {
        return branch == SettingsBranch::User ? user_ : machine_;
    }
    SettingsTree& User() const { return *user_; }
    SettingsTree& Machine() const { return *machine_; }

    // The process-wide store, opened from the environment at its first use. Like the
    // rest of the settings code it belongs to the user-interface thread.
    static SettingsBackend& Default();
    // Closes the process-wide store; the next Default() reads the environment again.
    // Tests use it after pointing the variables at temporary files.
    static void ResetDefault();

private:
    std::shared_ptr<SettingsTree> user_;
    std::shared_ptr<SettingsTree> machine_;
};

} // namespace platform
