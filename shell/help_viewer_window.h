#pragma once

#include <QRect>
#include <filesystem>

// The help viewer keeps the place and size of its window in its own settings file and,
// until it has them, opens in a window too small to read a page beside the contents.
// Before it starts, the Explorer gives it a window that suits the screen; what the viewer
// stores itself later is left alone.
namespace help_viewer_window {

// The viewer's settings file: "xchm.conf" in the user's configuration folder.
std::filesystem::path SettingsFile();

// Three quarters of the available area each way (at least 800 by 600 where the area
// allows), centred in it.
QRect WindowFor(const QRect& available);

// Writes the window into the settings file unless it names one already; the file is
// created when missing and keeps what else it holds. False when it cannot be written.
bool EnsureWindow(const std::filesystem::path& file, const QRect& window);

// EnsureWindow on SettingsFile() for the primary screen.
bool EnsureWindowForScreen();

} // namespace help_viewer_window
