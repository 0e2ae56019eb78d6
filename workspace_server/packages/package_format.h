#pragma once

#include <cstddef>

namespace workspace_server {

// The package format: one XML document, root "VXPackage" with a FormatVersion. A reader
// takes every version up to its own and refuses newer ones; a new version is needed
// only for a change an older reader would misread (it ignores what it does not know).
inline constexpr int kPackageFormatVersion = 1;
inline constexpr const char* kPackageRoot = "VXPackage";

// The largest package text or file an import reads: the whole package is parsed in
// memory, file content included.
inline constexpr std::size_t kMaxPackageBytes = std::size_t{512} << 20;

} // namespace workspace_server
