#pragma once

#include <QString>

// The folder a file dialog opens in when its caller names none: the one the user last
// chose a file or folder in, kept in the user's settings, while it still exists; else the
// user's documents folder; else the home folder.
class FileDialogFolder {
public:
    static QString Start();
    // Best effort: a folder that cannot be remembered is only not offered next time.
    static void Remember(const QString& folder);
};
