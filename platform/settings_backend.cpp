/*
 * Finds the two settings file locations and keeps one process-wide SettingsBackend built from
 * them. The backend is created lazily and can be dropped, so the next Default() reads the
 * environment again.
 */
#include "platform/settings_backend.h"

#include "platform/user_folders.h"

namespace platform {

namespace fs = std::filesystem;

// An empty path from the variable means it is not set, which selects the per-user default
// location.
fs::path SettingsBackend::UserFileLocation() {
    fs::path explicitFile = PathFromVariable(kUserFileVariable);
    return explicitFile.empty() ? UserConfigFolder() / "explorer" / "settings.db" : explicitFile;
}

fs::path SettingsBackend::MachineFileLocation() {
    fs::path explicitFile = PathFromVariable(kMachineFileVariable);
    return explicitFile.empty() ? fs::path("/etc/xdg/explorer/settings.db") : explicitFile;
}

SettingsBackend::SettingsBackend(fs::path userFile, fs::path machineFile)
    : user_(std::make_shared<SettingsTree>(std::move(userFile), SettingsFile::Mode::User)),
      machine_(
          std::make_shared<SettingsTree>(std::move(machineFile), SettingsFile::Mode::Machine)) {}

// The slot is a function-local static, so it exists from its first use and Default and
// ResetDefault share it.
static std::unique_ptr<SettingsBackend>& DefaultSlot() {
    static std::unique_ptr<SettingsBackend> slot;
    return slot;
}

SettingsBackend& SettingsBackend::Default() {
    std::unique_ptr<SettingsBackend>& slot = DefaultSlot();
    if (!slot) {
        slot = std::make_unique<SettingsBackend>(UserFileLocation(), MachineFileLocation());
    }
    return *slot;
}

void SettingsBackend::ResetDefault() {
    DefaultSlot().reset();
}

} // namespace platform
