/*
 * Checks that a settings change made while the disk fills up either succeeds or fails with the
 * settings file whole and holding the old values. SetUp writes a long window layout and twelve
 * filters into a temporary user file. MeasureWrites runs the change once on a copy to count the
 * bytes it writes through the shared FullDiskVfs. The test then gives the disk room from none
 * upward and stops at the first success. Finally it checks that the change reads back, also after
 * the backend is reset.
 */
#include "foundation/settings_store.h"
#include "platform/settings_backend.h"
#include "tests/robustness/database_snapshot.h"
#include "tests/robustness/full_disk_vfs.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr std::string_view kWindow = "Window";

std::string FiltersKey() {
    return SettingsKeyPath("Filters");
}

// A value long enough to span several pages of the settings file.
std::string LongText(char letter) {
    return std::string(9000, letter);
}

HRESULT WriteFilters(int count, char letter) {
    // Each entry gets a name made of the letter and its index, for example "a3" for index 3 of
    // letter 'a', and a long query. A failed name write skips the query and returns its error.
    return WriteNumberedList(FiltersKey(), count, [&](int index, SettingsKey& entry) {
        HRESULT hr = entry.WriteText("Name", std::string(1, letter) + std::to_string(index));
        return Succeeded(hr) ? entry.WriteText("Query", LongText(letter)) : hr;
    });
}

// What the user's settings read as: the window text and every filter's name.
std::string SettingsAsRead() {
    std::string text;
    std::string window;
    // The layout is shown as its first letter and its length, so 9000 'a's read as "a9000". A
    // "|name" follows for each filter.
    text += Succeeded(ReadSetting(kWindow, "Layout", SettingsScope::User, window))
                ? window.substr(0, 1) + std::to_string(window.size())
                : "no layout";
    ReadNumberedList(FiltersKey(), [&](int, const SettingsKey& entry) {
        std::string name;
        entry.ReadText("Name", name);
        text += "|" + name;
        return true;
    });
    return text;
}

// A change to the settings that a user action makes.
struct SettingsChange {
    const char* name;
    std::function<HRESULT()> write;
};

class SettingsOnFullDisk : public ::testing::TestWithParam<SettingsChange> {
protected:
    void SetUp() override {
        // The fixture's ScopedEnv members are built before SetUp runs, so the user and machine
        // file variables already point into the temporary folder here.
        platform::SettingsBackend::ResetDefault();
        ASSERT_EQ(WriteSetting(kWindow, "Layout", LongText('a')), S_OK);
        ASSERT_EQ(WriteFilters(12, 'a'), S_OK);
    }
    void TearDown() override { platform::SettingsBackend::ResetDefault(); }

    // What the change writes with room to spare, on a copy of the file.
    std::int64_t MeasureWrites() {
        platform::SettingsBackend::ResetDefault();
        // The change is measured on a copy, so settings.db still holds what SetUp wrote when the
        // test takes its digest.
        std::filesystem::copy_file(file, dir / "measure.db");
        test_support::ScopedEnv measured{platform::SettingsBackend::kUserFileVariable,
                                         (dir / "measure.db").string()};
        // Counting starts just before the change, so earlier writes through the shim do not add to
        // the measure.
        disk.ResetCount();
        EXPECT_EQ(GetParam().write(), S_OK);
        std::int64_t written = disk.BytesWritten();
        platform::SettingsBackend::ResetDefault();
        return written;
    }

    test_support::TempDir dir;
    std::filesystem::path file = dir / "settings.db";
    test_support::ScopedEnv user{platform::SettingsBackend::kUserFileVariable, file.string()};
    test_support::ScopedEnv machine{platform::SettingsBackend::kMachineFileVariable,
                                    (dir / "no-machine.db").string()};
    robustness::FullDiskVfs& disk = robustness::SharedFullDisk();
};

TEST_P(SettingsOnFullDisk, AFailedWriteIsReportedAndKeepsEveryValueAsItWas) {
    std::int64_t needed = MeasureWrites();
    std::string before = robustness::ContentDigest(file);
    std::string readBefore = SettingsAsRead();
    // A set sorts and drops duplicate rooms, so they are tried from the smallest up. With needed
    // 48000 the even steps are 2000, 4000 and so on up to 46000.
    std::set<std::int64_t> rooms = {0, 1, 512, 4095, 4096, 4097, needed - 1};
    for (int step = 1; step < 24; ++step) {
        rooms.insert(needed * step / 24);
    }
    bool done = false;
    for (std::int64_t room : rooms) {
        SCOPED_TRACE("room on disk: " + std::to_string(room) + " of " + std::to_string(needed));
        HRESULT result = E_FAIL;
        {
            robustness::RoomOnDisk limit(disk, room);
            // RoomOnDisk lifts the limit when this scope ends, before the file is checked and
            // read.
            result = GetParam().write();
        }
        EXPECT_EQ(robustness::IntegrityOf(file), "ok");
        if (Succeeded(result)) {
            // With room 0 the shim must refuse the change's first write, so success there means
            // the limit never took effect.
            ASSERT_GT(room, 0) << "the write succeeded with no room on the disk";
            done = true;
            break;
        }
        // Both what the program reads and what the file holds are the old settings.
        EXPECT_EQ(SettingsAsRead(), readBefore);
        EXPECT_EQ(robustness::ContentDigest(file), before);
        // One failing room is enough; going on would repeat the same failures for every larger
        // room.
        if (HasFailure()) {
            return;
        }
    }
    if (!done) {
        // No room short of the measure sufficed, so the change runs once more with the limit
        // lifted.
        ASSERT_EQ(GetParam().write(), S_OK);
    }
    std::string readAfter = SettingsAsRead();
    EXPECT_NE(readAfter, readBefore);
    platform::SettingsBackend::ResetDefault();
    // After ResetDefault the same text must read back, so the change holds across a reset of the
    // backend.
    EXPECT_EQ(SettingsAsRead(), readAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SettingsOnFullDisk,
    ::testing::Values(SettingsChange{"OneLongValue",
                                     [] { return WriteSetting(kWindow, "Layout", LongText('b')); }},
                      SettingsChange{"RenumberedList", [] { return WriteFilters(20, 'b'); }},
                      SettingsChange{"SeveralValuesInOneTransaction",
                                     [] {
                                         return RunSettingsTransaction([] {
                                             HRESULT hr =
                                                 WriteSetting(kWindow, "Layout", LongText('c'));
                                             return Succeeded(hr) ? WriteFilters(3, 'c') : hr;
                                         });
                                     }},
                      SettingsChange{
                          "DeletedTree",
                          [] { return DeleteSettingsTree(SettingsKeyPath(""), "Filters"); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
