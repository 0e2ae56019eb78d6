/*
 * Tests the file dialogs QtUiHost shows for choosing a file to open, a file to save and a folder:
 * the folder each opens in, the last chosen folder kept in the program's settings under
 * LastFolder, and the dialog's size. The fixture moves the settings files, HOME, XDG_CONFIG_HOME
 * and Qt's own settings path into a temporary folder, and makes a Documents folder in that home
 * and a work folder holding one file. Answer registers a handler for the next QFileDialog that
 * records the folder it opened in and then cancels or confirms it; the host call made next shows
 * the dialog and so runs the handler.
 */
#include "foundation/settings_store.h"
#include "platform/error_info.h"
#include "platform/settings_backend.h"
#include "shell/qt_ui_host.h"
#include "tests/support/dialog_script.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::SettingsBackend;

void Cancel(QFileDialog& dialog) {
    // A rejected dialog makes the host call give no choice.
    dialog.reject();
}

// What the Open, Save or Choose button does.
void Confirm(QFileDialog& dialog) {
    // Called through QDialog, where accept is public; being virtual, it still runs the file
    // dialog's own accept.
    static_cast<QDialog&>(dialog).accept();
}

// The file dialogs of the running program, with a home, settings and the dialogs' own
// remembered state all in temporary folders.
class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsBackend::ResetDefault();
        // Qt's file dialog keeps a last folder of its own in Qt's settings: each test starts
        // without one, and none is written to the user's.
        SetQtSettingsFolder(dir / "qt");
        fs::create_directories(Documents());
        fs::create_directories(Work());
        std::ofstream(Work() / "P-101A.pdf") << "pdf";
    }
    void TearDown() override {
        // dir goes with the fixture, so Qt's settings path is moved to a folder that lasts for the
        // whole run, which keeps later writes out of the user's own settings.
        static test_support::TempDir afterTheTests;
        SetQtSettingsFolder(afterTheTests.Path());
        SettingsBackend::ResetDefault();
        platform::GetErrorInfo();
    }

    static void SetQtSettingsFolder(const fs::path& folder) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder.string()));
    }
    // Any failure to read the value fails the test and gives an empty string.
    static std::string RememberedFolder() {
        std::string folder;
        EXPECT_EQ(ReadSetting("ZOVezazuze\\Settings\\FileDialog", "LastFolder", SettingsScope::User,
                              folder),
                  S_OK);
        return folder;
    }

    fs::path Home() const { return dir / "home"; }
    fs::path Documents() const { return Home() / "Documents"; }
    fs::path Work() const { return dir / "work"; }

    // Runs the next file dialog with `answer` and says in which folder it opened.
    static void Answer(std::string& openedIn, std::function<void(QFileDialog&)> answer) {
        // openedIn is held by reference; it stays valid because the handler runs during the host
        // call made later in the same test.
        test_support::OnNextDialog<QFileDialog>([&openedIn, answer](QFileDialog& dialog) {
            openedIn = dialog.directory().absolutePath().toStdString();
            answer(dialog);
        });
    }

    test_support::TempDir dir;
    test_support::ScopedEnv userFile{SettingsBackend::kUserFileVariable,
                                     (dir / "settings.db").string()};
    test_support::ScopedEnv machineFile{SettingsBackend::kMachineFileVariable,
                                        (dir / "machine.db").string()};
    test_support::ScopedEnv home{"HOME", Home().string()};
    test_support::ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").string()};
    // Declared last, so the host is made after every environment variable is set and destroyed
    // before any is restored.
    QtUiHost host;
};

TEST_F(FileDialogsTest, TheFirstDialogOpensInTheDocumentsFolder) {
    std::string openedIn;
    Answer(openedIn, Cancel);
    EXPECT_EQ(host.ChooseOpenFile({"Select File", "", "", "All Files (*)"}), std::nullopt);
    EXPECT_EQ(openedIn, Documents().string());
}

TEST_F(FileDialogsTest, WithoutADocumentsFolderTheDialogOpensAtHome) {
    fs::remove(Documents());
    std::string openedIn;
    Answer(openedIn, Cancel);
    host.ChooseSaveFile({"Export Package", "", "", ""});
    EXPECT_EQ(openedIn, Home().string());
}

struct RememberCase {
    const char* what;
    std::function<std::optional<std::string>(QtUiHost&)> choose;
    std::function<void(QFileDialog&, const fs::path& work)> answer;
    std::string chosen; // in the work folder; empty: the work folder itself
};

class RememberedFolderTest : public FileDialogsTest,
                             public ::testing::WithParamInterface<RememberCase> {};

TEST_P(RememberedFolderTest, TheNextDialogOpensWhereTheUserChoseLast) {
    std::string openedIn;
    // The answer gets the work folder so each case can select a file in it or move the dialog
    // there.
    Answer(openedIn, [this](QFileDialog& dialog) { GetParam().answer(dialog, Work()); });
    std::optional<std::string> chosen = GetParam().choose(host);
    ASSERT_TRUE(chosen);
    // An empty chosen name means the result is the work folder itself, as in the folder case.
    EXPECT_EQ(*chosen,
              GetParam().chosen.empty() ? Work().string() : (Work() / GetParam().chosen).string());
    // Every kind stores the folder, not the chosen file, so all three cases expect the work
    // folder.
    EXPECT_EQ(RememberedFolder(), Work().string());

    Answer(openedIn, Cancel);
    host.ChooseOpenFile({"Select File", "", "", ""});
    EXPECT_EQ(openedIn, Work().string());
    // A caller that names its folder gets it all the same.
    Answer(openedIn, Cancel);
    // With a folder given, the dialog ignores the remembered one.
    host.ChooseOpenFile({"Browse", Documents().string(), "", ""});
    EXPECT_EQ(openedIn, Documents().string());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RememberedFolderTest,
    ::testing::Values(
        RememberCase{"open",
                     [](QtUiHost& host) {
                         return host.ChooseOpenFile({"Open", "", "", ""});
                     },
                     [](QFileDialog& dialog, const fs::path& work) {
                         // A full path moves the dialog into its folder and puts the name in the
                         // file field.
                         dialog.selectFile(QString::fromStdString((work / "P-101A.pdf").string()));
                         Confirm(dialog);
                     },
                     "P-101A.pdf"},
        RememberCase{"save",
                     [](QtUiHost& host) {
                         return host.ChooseSaveFile({"Save", "", "", ""});
                     },
                     [](QFileDialog& dialog, const fs::path& work) {
                         dialog.selectFile(QString::fromStdString((work / "new.vxpkg").string()));
                         Confirm(dialog);
                     },
                     "new.vxpkg"},
        RememberCase{"folder", [](QtUiHost& host) { return host.ChooseFolder("Folder", ""); },
                     [](QFileDialog& dialog, const fs::path& work) {
                         // In the folder dialog the current directory is the choice.
                         dialog.setDirectory(QString::fromStdString(work.string()));
                         Confirm(dialog);
                     },
                     ""}),
    [](const ::testing::TestParamInfo<RememberCase>& test) { return test.param.what; });

TEST_F(FileDialogsTest, TheFolderRememberedInTheSettingsIsWhereTheDialogOpens) {
    ASSERT_EQ(WriteSetting("ZOVezazuze\\Settings\\FileDialog", "LastFolder", Work().string()),
              S_OK);
    std::string openedIn;
    Answer(openedIn, Cancel);
    // A suggested file name does not change the folder the dialog opens in.
    host.ChooseSaveFile({"Export Package", "", "Pumps.vxpkg", ""});
    EXPECT_EQ(openedIn, Work().string());
}

TEST_F(FileDialogsTest, ARememberedFolderThatIsGoneGivesTheDocumentsFolder) {
    std::string openedIn;
    Answer(openedIn, [this](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(Work().string()));
        Confirm(dialog);
    });
    ASSERT_TRUE(host.ChooseFolder("Folder", ""));
    // The setting still names the removed folder, and the next dialog falls back to Documents
    // instead.
    fs::remove_all(Work());
    Answer(openedIn, Cancel);
    host.ChooseOpenFile({"Select File", "", "", ""});
    EXPECT_EQ(openedIn, Documents().string());
}

TEST_F(FileDialogsTest, LongFileNamesShowWhole) {
    const QString name = "Reactor V-201 general arrangement sheet 2.dwg";
    std::ofstream(Work() / name.toStdString()) << "dwg";
    int nameColumn = 0;
    int needed = 0;
    QSize size;
    test_support::OnNextDialog<QFileDialog>([&](QFileDialog& dialog) {
        size = dialog.size();
        // The dialog's detail view is found by its object name.
        auto* details = dialog.findChild<QTreeView*>("treeView");
        if (details) {
            nameColumn = details->header()->sectionSize(0);
            // The column must fit the text, the icon and 16 pixels of margin: a name 300 pixels
            // wide with a 16-pixel icon needs 332.
            needed = QFontMetrics(details->font()).horizontalAdvance(name) +
                     details->iconSize().width() + 16;
        }
        dialog.reject();
    });
    host.ChooseOpenFile({"Select File", Work().string(), "", ""});

    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // 1000×640, cut to nine tenths of the available screen: a 1920×1080 screen allows 1728×972, so
    // 1000×640 stays, while a 1000×600 screen gives 900×540.
    EXPECT_EQ(size, QSize(1000, 640).boundedTo(screen * 9 / 10));
    EXPECT_GE(nameColumn, needed);
}

} // namespace
