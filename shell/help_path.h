#pragma once

#include <string>
#include <string_view>

// Where the help files lie: the folder "Help/" beside the "bin/" folder holding the
// executable, so an installed tree and a build tree (build/bin/, build/Help/) both work.

// Paths count up to this many characters, the limit the help file names were chosen for.
inline constexpr std::size_t kMaxHelpPath = 260;
inline constexpr std::string_view kHelpPathLengthError =
    "Can't make help path; executable path length is bigger then MAX_PATH";

// The part of `executablePath` in front of the first path component "bin" (compared with
// case), followed by "Help/". Without such a component the install folder is empty and
// the result is the relative "Help/". A "bin" inside a longer name ("/home/robin/",
// "/usr/sbin/") is not the bin folder. A path of kMaxHelpPath characters or more throws
// std::length_error with kHelpPathLengthError.
std::string HelpFolder(std::string_view executablePath);

// HelpFolder(executablePath) followed by `fileName`; a result of kMaxHelpPath characters or
// more throws the same length error.
std::string HelpFilePath(std::string_view executablePath, std::string_view fileName);

// The full path of the running executable, or empty when the system does not tell it.
std::string ExecutablePath();
