// Replays every seed and every past crash through its fuzz target, so the normal test run
// keeps them as regression cases.
#include "tests/fuzz/fuzz_target.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The root holds corpus and regressions folders, each with one subfolder per target name, as the
// paths below show.
const fs::path kFuzzDataDir = EXPLORER_FUZZ_DATA_DIR;

// A distinct type lets Replay tell a broken invariant apart from any other exception escaping a
// target.
struct ViolationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void ThrowViolation(const std::string& message) {
    throw ViolationError(message);
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> InputsOf(const fs::path& folder) {
    std::vector<fs::path> inputs;
    // A missing folder gives no inputs rather than an error; EveryTargetHasSeeds reports a target
    // whose corpus is missing.
    if (fs::is_directory(folder)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                inputs.push_back(entry.path());
            }
        }
    }
    // Directory iteration order is unspecified, so sorting keeps the replay order and failure
    // traces the same between runs.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

void Replay(fuzz::FuzzFunction target, const fs::path& input) {
    SCOPED_TRACE(input.string());
    std::vector<std::uint8_t> bytes = ReadBytes(input);
    try {
        target(bytes.data(), bytes.size());
    } catch (const ViolationError& error) {
        ADD_FAILURE() << "invariant broken: " << error.what();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "escaped the target: " << error.what();
    }
}

class FuzzCorpusReplay : public ::testing::Test {
protected:
    // The replaced handler throws, so a Violation fails this test instead of aborting the whole
    // test process.
    void SetUp() override { fuzz::SetViolationHandler(ThrowViolation); }
};

TEST_F(FuzzCorpusReplay, EverySeedAndRegressionRunsCleanly) {
    for (const auto& [name, target] : fuzz::Targets()) {
        for (const char* kind : {"corpus", "regressions"}) {
            for (const fs::path& input : InputsOf(kFuzzDataDir / kind / name)) {
                Replay(target, input);
            }
        }
    }
}

TEST_F(FuzzCorpusReplay, EveryTargetHasSeeds) {
    for (const auto& [name, target] : fuzz::Targets()) {
        EXPECT_FALSE(InputsOf(kFuzzDataDir / "corpus" / name).empty()) << name;
    }
}

// A folder named after no target would be skipped in silence.
TEST_F(FuzzCorpusReplay, EveryInputFolderNamesATarget) {
    for (const char* kind : {"corpus", "regressions"}) {
        if (!fs::is_directory(kFuzzDataDir / kind)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(kFuzzDataDir / kind)) {
            // The folder name must be an exact key of the registry, or its inputs are never
            // replayed.
            EXPECT_TRUE(fuzz::Targets().count(entry.path().filename().string())) << entry.path();
        }
    }
}

} // namespace
