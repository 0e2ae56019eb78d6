/*
 * Seeds the help viewer's settings file with a window position group sized to the primary screen,
 * leaving any group already there untouched. EnsureWindow reads the whole file and checks for the
 * group header. It then rewrites the file with the group appended.
 */
#include "shell/help_viewer_window.h"

#include "platform/user_folders.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace help_viewer_window {
namespace {

// The viewer's group for the place and size of its window.
constexpr const char* kWindowGroup = "[Position]";

// An area to size for when no screen tells its own.
constexpr QRect kUsualScreen(0, 0, 1280, 800);

bool NamesWindow(const std::string& settings) {
    std::istringstream lines(settings);
    std::string line;
    while (std::getline(lines, line)) {
        // A line counts when it starts with the group header.
        if (line.rfind(kWindowGroup, 0) == 0) {
            return true;
        }
    }
    return false;
}

std::string WindowGroup(const QRect& window) {
    std::ostringstream group;
    group << kWindowGroup << '\n'
          << "xOrig=" << window.x() << '\n'
          << "yOrig=" << window.y() << '\n'
          << "width=" << window.width() << '\n'
          << "height=" << window.height() << '\n';
    return group.str();
}

} // namespace

std::filesystem::path SettingsFile() {
    return platform::UserConfigFolder() / "xchm.conf";
}

QRect WindowFor(const QRect& available) {
    // A 1920 by 1080 area gives 1440 by 810. A 1024 by 600 area gives 800 by 600, the minimum
    // fitting the area exactly.
    const int width = std::min(available.width(), std::max(800, available.width() * 3 / 4));
    const int height = std::min(available.height(), std::max(600, available.height() * 3 / 4));
    QRect window(0, 0, width, height);
    window.moveCenter(available.center());
    return window;
}

bool EnsureWindow(const std::filesystem::path& file, const QRect& window) {
    std::ostringstream existing;
    // A missing file reads as empty.
    existing << std::ifstream(file).rdbuf();
    std::string settings = existing.str();
    if (NamesWindow(settings)) {
        return true;
    }
    // The group must start on a line of its own.
    if (!settings.empty() && settings.back() != '\n') {
        settings += '\n';
    }
    settings += WindowGroup(window);
    std::error_code error;
    // Directory errors are ignored here; a failed write shows in the flush result.
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::trunc);
    out << settings;
    return static_cast<bool>(out.flush());
}

bool EnsureWindowForScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return EnsureWindow(SettingsFile(),
                        WindowFor(screen ? screen->availableGeometry() : kUsualScreen));
}

} // namespace help_viewer_window
