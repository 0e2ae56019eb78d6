/*
 * Checks the pieces the query editor builds on, all without a window. QueryTimeText turns elapsed
 * milliseconds into the statistics text. ResponseFile picks an extension for a reply, shapes the
 * file content, and creates or expires numbered files in a per-user folder. QueryFile turns loaded
 * bytes into text whose lines end in CRLF, and writes and reads query files. The file tests each
 * run in a fresh temporary directory, and some plant files or links in the way to check which
 * names Create and RemoveExpired pick and how they fail.
 */
#include "dialogs/query/query_file.h"
#include "dialogs/query/query_time_text.h"
#include "dialogs/query/response_file.h"
#include "tests/support/case_name.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace fs = std::filesystem;

// Reads in binary so carriage returns arrive untouched and line ends can be compared byte for
// byte.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes in binary and replaces any existing file, so the seeded file holds exactly these bytes;
// the temporary stream closes at the end of the statement.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct TimeCase {
    const char* name;
    std::uint32_t elapsed;
    const char* text;
};

class QueryTimeTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(QueryTimeTextTest, ShowsTheElapsedTime) {
    EXPECT_EQ(QueryTimeText(GetParam().elapsed), GetParam().text);
}

// The table walks each unit boundary. Up to 1000 inclusive the text stays in milliseconds. Above
// that it shows seconds with six decimals, from 60000 minutes as m:ss, and from 3600000 hours as
// h:mm. The smaller part is dropped, not rounded: 3725000 ms is 1 h 2 min 5 s and shows as 1:02
// hours, and 3599999 shows 59:59. The largest 32-bit count, 4294967295 ms, is 4294967 s; 1193
// hours use 4294800 s, and the remaining 167 s make 2 whole minutes, giving 1193:02 hours.
INSTANTIATE_TEST_SUITE_P(Times, QueryTimeTextTest,
                         ::testing::Values(TimeCase{"Nothing", 0, "0 ms"},
                                           TimeCase{"JustUnderASecond", 999, "999 ms"},
                                           TimeCase{"ASecond", 1000, "1000 ms"},
                                           TimeCase{"JustOverASecond", 1001, "1.001000 s"},
                                           TimeCase{"ASecondAndAHalf", 1500, "1.500000 s"},
                                           TimeCase{"JustUnderAMinute", 59999, "59.999000 s"},
                                           TimeCase{"AMinute", 60000, "1:00 minutes"},
                                           TimeCase{"SixtyFiveSeconds", 65000, "1:05 minutes"},
                                           TimeCase{"SeventyFiveSeconds", 75000, "1:15 minutes"},
                                           TimeCase{"JustUnderAnHour", 3599999, "59:59 minutes"},
                                           TimeCase{"AnHour", 3600000, "1:00 hours"},
                                           TimeCase{"AnHourAndTwoMinutes", 3725000, "1:02 hours"},
                                           TimeCase{"LongestTick", 0xFFFFFFFFu, "1193:02 hours"}),
                         test_support::CaseName());

// Even where the locale's decimal separator is a comma, the seconds form must print a point, so
// the text cannot follow the process locale.
TEST(QueryTimeText, SecondsKeepTheirPointInACommaLocale) {
    test_support::ScopedLocale comma(test_support::kCommaLocale);
    EXPECT_EQ(QueryTimeText(1500), "1.500000 s");
}

struct ExtensionCase {
    const char* name;
    const char* reply;
    const char* extension;
};

class ResponseExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(ResponseExtensionTest, NamesTheFileAfterTheReply) {
    EXPECT_EQ(ResponseFile::Extension(GetParam().reply), GetParam().extension);
}

// A reply counts as XML only when it begins with an XML declaration in any letter case, after any
// spaces, carriage returns and line feeds. A tab before the declaration, a declaration cut short
// as in " <?xm", or a reply of blanks alone all give htm.
INSTANTIATE_TEST_SUITE_P(
    Replies, ResponseExtensionTest,
    ::testing::Values(ExtensionCase{"Declaration", "<?xml version=\"1.0\"?><Result/>", "xml"},
                      ExtensionCase{"CapitalDeclarationAfterBlanks",
                                    "  \r\n \n<?XML VERSION=\"1.0\"?><R/>", "xml"},
                      ExtensionCase{"NoDeclaration", "<Result Count=\"0\"/>", "htm"},
                      ExtensionCase{"TabBeforeDeclaration", "\t<?xml version=\"1.0\"?><R/>", "htm"},
                      ExtensionCase{"PlainText", "3 objects", "htm"},
                      ExtensionCase{"CutDeclaration", " <?xm", "htm"},
                      ExtensionCase{"OnlyBlanks", " \r\n", "htm"}),
    test_support::CaseName());

// An XML reply keeps its entities and markup byte for byte.
TEST(ResponseFileContent, AnXmlReplyIsWrittenAsItIs) {
    const std::string reply = "<?xml version=\"1.0\"?><Result><O N=\"a&amp;b\"/></Result>";
    EXPECT_EQ(ResponseFile::Content(reply, "xml"), reply);
}

// Any other reply is wrapped in a page. Angle brackets and ampersands become entities inside a pre
// block, so the script element stays text and never runs as markup. Single quotes are left as they
// are, and the page declares UTF-8.
TEST(ResponseFileContent, AnyOtherReplyIsEscapedTextOfAPage) {
    const std::string page =
        ResponseFile::Content("<Result><script>alert('x')</script> & <b>bold</b></Result>", "htm");
    EXPECT_THAT(page, HasSubstr("<pre>&lt;Result&gt;&lt;script&gt;alert('x')&lt;/script&gt; "
                                "&amp; &lt;b&gt;bold&lt;/b&gt;&lt;/Result&gt;</pre>"));
    EXPECT_THAT(page, Not(HasSubstr("<script>")));
    EXPECT_THAT(page, HasSubstr("<meta charset=\"utf-8\">"));
}

// folder is where response files go once the user data directory is dir/data.
class ResponseFileTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    fs::path folder = dir / "data" / "VXQueryEditorTmp";
};

// Folder follows XDG_DATA_HOME, which the scoped setting points at this test's directory and
// restores afterwards.
TEST_F(ResponseFileTest, LivesInTheUserDataFolder) {
    test_support::ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    EXPECT_EQ(ResponseFile::Folder(), folder);
}

// Numbers start at 0 and count per extension: two XML replies take 0 and 1, and the first htm
// reply still takes 0. The file is readable and writable by its owner alone. Create makes the
// folder itself, since this test never does.
TEST_F(ResponseFileTest, TakesTheFirstFreeNumberForItsOwnerOnly) {
    std::optional<fs::path> first = ResponseFile::Create(folder, "<?xml version=\"1.0\"?><R/>");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, folder / "VXQResponse0.xml");
    EXPECT_EQ(Contents(*first), "<?xml version=\"1.0\"?><R/>");
    struct stat status {};
    ASSERT_EQ(::stat(first->c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EXPECT_EQ(ResponseFile::Create(folder, "<?xml?>"), folder / "VXQResponse1.xml");
    EXPECT_EQ(ResponseFile::Create(folder, "text"), folder / "VXQResponse0.htm");
}

// A link at a candidate name counts as taken whether or not its target exists, so Create moves on
// to 2. The linked file keeps its bytes, and the dangling link's target is never created.
TEST_F(ResponseFileTest, NeverWritesThroughALinkPlantedAtTheName) {
    fs::create_directories(folder);
    WriteBytes(dir / "victim", "keep me");
    fs::create_symlink(dir / "victim", folder / "VXQResponse0.htm");
    fs::create_symlink(dir / "nowhere", folder / "VXQResponse1.htm");

    EXPECT_EQ(ResponseFile::Create(folder, "reply"), folder / "VXQResponse2.htm");
    EXPECT_EQ(Contents(dir / "victim"), "keep me");
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// With every htm name from 0 to kMaxNames minus 1 present, Create gives nothing rather than
// overwrite. The limit is per extension, so an XML reply still gets 0.
TEST_F(ResponseFileTest, NothingWhenEveryNameIsTaken) {
    fs::create_directories(folder);
    for (int number = 0; number < ResponseFile::kMaxNames; ++number) {
        std::ofstream(folder / ("VXQResponse" + std::to_string(number) + ".htm"));
    }
    EXPECT_FALSE(ResponseFile::Create(folder, "reply"));
    EXPECT_EQ(ResponseFile::Create(folder, "<?xml?>"), folder / "VXQResponse0.xml");
}

// A plain file stands where the folder's parent should be, so the folder cannot be made.
TEST_F(ResponseFileTest, NothingWhenTheFolderCannotBeMade) {
    WriteBytes(dir / "data", "a file where the folder should be");
    EXPECT_FALSE(ResponseFile::Create(folder, "reply"));
}

// Only response-named files last written more than 24 hours ago are removed and counted: the 25-
// and 48-hour ones go, and the 1-hour one stays. A file with another name stays at any age. A
// response-named link stays, with its target, even though last_write_time follows it to a
// 100-hour-old file. A missing folder counts 0.
TEST_F(ResponseFileTest, StartUpRemovesOnlyRepliesOlderThanADay) {
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    auto make = [&](const std::string& name, std::chrono::hours age) {
        WriteBytes(folder / name, "x");
        fs::last_write_time(folder / name, now - age);
    };
    make("VXQResponse0.htm", std::chrono::hours(25));
    make("VXQResponse1.xml", std::chrono::hours(48));
    make("VXQResponse2.htm", std::chrono::hours(1));
    make("notes.txt", std::chrono::hours(100));
    WriteBytes(dir / "target.htm", "not ours");
    fs::last_write_time(dir / "target.htm", now - std::chrono::hours(100));
    fs::create_symlink(dir / "target.htm", folder / "VXQResponse3.htm");

    EXPECT_EQ(ResponseFile::RemoveExpired(folder), 2);
    EXPECT_FALSE(fs::exists(folder / "VXQResponse0.htm"));
    EXPECT_FALSE(fs::exists(folder / "VXQResponse1.xml"));
    EXPECT_TRUE(fs::exists(folder / "VXQResponse2.htm"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "VXQResponse3.htm"));
    EXPECT_TRUE(fs::exists(dir / "target.htm"));
    EXPECT_EQ(ResponseFile::RemoveExpired(dir / "missing"), 0);
}

struct QueryTextCase {
    const char* name;
    std::string bytes;
    std::string text;
};

class QueryFileTextTest : public ::testing::TestWithParam<QueryTextCase> {};

TEST_P(QueryFileTextTest, EveryLineEndsInCarriageReturnAndLineFeed) {
    EXPECT_EQ(QueryFile::TextOf(GetParam().bytes), GetParam().text);
}

// Every line comes out ending in CRLF. A lone LF becomes CRLF, an existing CRLF is not doubled, an
// unended last line gains one, blank lines keep their count, and empty input stays empty. Valid
// UTF-8 passes through unchanged, while the Latin1 case's bytes, which are not valid UTF-8, come
// out as two-byte UTF-8 sequences.
INSTANTIATE_TEST_SUITE_P(
    Files, QueryFileTextTest,
    ::testing::Values(QueryTextCase{"Empty", "", ""},
                      QueryTextCase{"LineFeeds", "<Query>\n  <Class/>\n</Query>\n",
                                    "<Query>\r\n  <Class/>\r\n</Query>\r\n"},
                      QueryTextCase{"CarriageReturnLineFeeds", "a\r\nb\r\n", "a\r\nb\r\n"},
                      QueryTextCase{"LastLineUnended", "a\nb", "a\r\nb\r\n"},
                      QueryTextCase{"BlankLines", "a\n\n\nb\n", "a\r\n\r\n\r\nb\r\n"},
                      QueryTextCase{"Utf8", "Pump \xE2\x80\x93 Ø\n", "Pump \xE2\x80\x93 Ø\r\n"},
                      QueryTextCase{"Latin1", "Caf\xE9 \xD8\n", "Caf\xC3\xA9 \xC3\x98\r\n"}),
    test_support::CaseName());

// A fresh directory, a not-yet-existing query path in it, and a string that Write and Read fill on
// failure.
class QueryFileTest : public ::testing::Test {
protected:
    test_support::TempDir dir;
    fs::path file = dir / "pumps.vxq";
    std::string error;
};

// Write stores the text exactly, adding no terminator, and Read hands the same CRLF text back.
TEST_F(QueryFileTest, SavedLinesComeBackEachEndingInCarriageReturnAndLineFeed) {
    const std::string query = "<Query>\r\n  <Class Name=\"Pump\"/>\r\n</Query>\r\n";
    ASSERT_TRUE(QueryFile::Write(file, query, error)) << error;
    EXPECT_EQ(Contents(file), query) << "written exactly, without a terminator";
    EXPECT_EQ(QueryFile::Read(file, error), query);
}

TEST_F(QueryFileTest, TextIsWrittenAsUtf8) {
    ASSERT_TRUE(QueryFile::Write(file, "Café", error)) << error;
    EXPECT_EQ(Contents(file), "Caf\xC3\xA9");
}

// A longer existing file is replaced whole, with no tail of old bytes, and afterwards the
// directory holds that single entry.
TEST_F(QueryFileTest, SavingReplacesTheFileWholeAndLeavesNothingBeside) {
    WriteBytes(file, std::string(5000, 'x'));
    ASSERT_TRUE(QueryFile::Write(file, "short", error)) << error;
    EXPECT_EQ(Contents(file), "short");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// A directory at the path makes the save fail with a message and stay in place.
TEST_F(QueryFileTest, AFailedSaveLeavesWhatWasThere) {
    fs::create_directories(dir / "pumps.vxq");
    EXPECT_FALSE(QueryFile::Write(file, "query", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(QueryFileTest, AMissingFileIsAnError) {
    EXPECT_FALSE(QueryFile::Read(dir / "missing.vxq", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
