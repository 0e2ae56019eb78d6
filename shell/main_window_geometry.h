#pragma once

#include <QByteArray>
#include <optional>

// The main window's last size, place and maximised state, kept in the user's settings so
// that the next start opens where the user left it.
class MainWindowGeometry {
public:
    // The geometry saved last; nothing when none was saved or it cannot be read.
    static std::optional<QByteArray> Read();
    // Best effort: a window that cannot remember its place still closes.
    static void Save(const QByteArray& geometry);
};
