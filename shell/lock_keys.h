#pragma once

#include <optional>

// Which lock keys are on, as the window system's keyboard indicators say.
struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

// The lock keys of the display the application runs on; nothing where the window system
// does not report them (only X11's keyboard extension does here).
std::optional<LockKeys> ReadLockKeys();

// The status pane texts of the three lock keys, empty while a key is off.
inline const char* CapsLockText(const LockKeys& keys) {
    return keys.capsLock ? "CAP" : "";
}
inline const char* NumLockText(const LockKeys& keys) {
    return keys.numLock ? "NUM" : "";
}
inline const char* ScrollLockText(const LockKeys& keys) {
    return keys.scrollLock ? "SCRL" : "";
}
