#pragma once

#include "workspace_server/model/model_types.h"

#include <filesystem>

namespace test_support {

// Who the demo was built by and who the tests act as: the process's own user.
workspace_server::ChangeAuthor DemoAuthor();

// Writes the demo workspace into `file`, replacing one that is there; a reader never
// finds half a workspace under that name.
void WriteDemoSeed(const std::filesystem::path& file);

// The demo workspace file every test copies: the one the test run wrote once (named by
// EXPLORER_TEST_DEMO_SEED), or, for a test program started by itself, one it builds once.
const std::filesystem::path& DemoSeed();

} // namespace test_support
