#include "platform/settings_backend.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

static std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

static fs::path HomeFolder() {
    std::string home = Environment("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "/";
}

fs::path SettingsBackend::UserFileLocation() {
    std::string explicitFile = Environment(kUserFileVariable);
    if (!explicitFile.empty()) {
        return explicitFile;
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    fs::path configHome = Environment("XDG_CONFIG_HOME");
    if (configHome.empty() || configHome.is_relative()) {
        configHome = HomeFolder() / ".config";
    }
    return configHome / "explorer" / "settings.db";
}

fs::path SettingsBackend::MachineFileLocation() {
    std::string explicitFile = Environment(kMachineFileVariable);
    return explicitFile.empty() ? fs::path("/etc/xdg/explorer/settings.db")
                                : fs::path(explicitFile);
}

SettingsBackend::SettingsBackend(fs::path userFile, fs::path machineFile)
    : user_(std::make_shared<SettingsTree>(std::move(userFile), SettingsFile::Mode::User)),
      machine_(
          std::make_shared<SettingsTree>(std::move(machineFile), SettingsFile::Mode::Machine)) {}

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
