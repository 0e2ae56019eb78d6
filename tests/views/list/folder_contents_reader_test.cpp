/*
 * Tests CFolderContentsReader, which turns a folder-contents XML reply into FolderRow values with
 * per-column cells, a kind icon, flags and a rank by first text. Some tests fetch a real reply
 * from the fixture's demo workspace through GetFolderContents with a four-column request. Others
 * build replies by hand with Reply, Object and Value. The reader is built from the session, from a
 * callback that answers whether a class counts as a template, or from nullptr for hand-built
 * replies. The groups cover icon choice and how often the callback is asked, malformed replies,
 * which XML shapes are read or skipped, and locale-dependent cell text. Values that cannot be
 * converted stop the read, and large replies must rank and truncate exactly as small ones do.
 */
#include "platform/error_info.h"
#include "tests/support/case_name.h"
#include "tests/support/scoped_locale.h"
#include "tests/views/list/folder_list_fixture.h"
#include "views/common/kind_icons.h"
#include "views/folder/list/folder_contents_reader.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>
#include <map>

namespace {

using list_tests::FolderListFixture;
using list_tests::ScopedQLocale;

// Asks for four columns in this order, so each row of a real reply carries cells for name, class,
// OID and the shared flag.
const std::string kRequest = "<Columns><Column ColID=\"1\" Type=\"DisplayName\"/>"
                             "<Column ColID=\"2\" Type=\"Class\"/>"
                             "<Column ColID=\"3\" Type=\"OID\"/>"
                             "<Column ColID=\"4\" Type=\"Shared\"/></Columns>";

class FolderContentsReaderTest : public FolderListFixture {
protected:
    // Fetches the raw reply for one folder with kRequest. A failed call fails the test and prints
    // the shown errors, and an unset reply yields an empty string.
    std::string Contents(std::int32_t folder) {
        std::optional<std::string> reply;
        EXPECT_EQ(frame->document.GetFolderContents(folder, &kRequest, nullptr, reply), S_OK)
            << ShownErrors();
        return reply.value_or("");
    }

    // Finds a row by exact name. A missing row is recorded as a test failure and returns nullptr,
    // so callers can skip or assert.
    const FolderRow* Named(const FolderContents& contents, const std::string& name) {
        for (const FolderRow& row : contents.rows) {
            if (row.name == name) {
                return &row;
            }
        }
        ADD_FAILURE() << "no row " << name;
        return nullptr;
    }
};

// Each member of the demo Pumps folder must come back as one row, in the store's order, whose four
// cells follow kRequest.
TEST_F(FolderContentsReaderTest, ReadsADemoFolder) {
    OpenDemo();
    const workspace_server::Oid pumps = OidOf("Pumps");
    const auto members = Store().Folders().Members(pumps);
    ASSERT_GE(members.size(), 2u);

    const FolderContents contents = CFolderContentsReader(frame->session).Read(Contents(pumps));
    EXPECT_EQ(contents.conversionFailure, "");
    ASSERT_EQ(contents.rows.size(), members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        const FolderRow& row = contents.rows[i];
        SCOPED_TRACE(members[i].name);
        EXPECT_EQ(row.oid, members[i].oid);
        EXPECT_EQ(row.name, members[i].name);
        EXPECT_EQ(row.className, members[i].className);
        EXPECT_EQ(row.kind, "Object");
        EXPECT_FALSE(row.ebsOrSbs);
        // IsShared keeps the reply's text, so only the spellings True and False are accepted.
        EXPECT_TRUE(row.isShared == "True" || row.isShared == "False") << row.isShared;
        ASSERT_EQ(row.cells.size(), 4u);
        EXPECT_EQ(row.cells[0].text.toStdString(), members[i].name);
        EXPECT_EQ(row.cells[1].text.toStdString(), members[i].className);
        EXPECT_EQ(row.cells[2].text, QString::number(members[i].oid));
        EXPECT_EQ(row.cells[3].text.toStdString(), row.isShared);
        // Only the first cell carries the kind icon; the other cells have image -1 but still know
        // the row's kind.
        EXPECT_EQ(row.cells[0].image, kind_icons::kObject);
        EXPECT_EQ(row.cells[1].image, -1);
        EXPECT_EQ(row.cells[1].kind, "Object");
    }
}

TEST_F(FolderContentsReaderTest, GivesEachKindItsIcon) {
    OpenDemo();
    const FolderContents root = CFolderContentsReader(frame->session).Read(Contents(0));
    const std::map<std::string, int> expected{
        {"Equipment by Type", kind_icons::kFolder},
        {"Released Documents and Data", kind_icons::kFolder},
        {"Documents", kind_icons::kDocumentFolder},
        {"Northfield Site", kind_icons::kContainer},
        {"Plant Breakdown Templates", -1},
    };
    // Rows that are missing have already been reported by Named and are skipped here.
    for (const auto& [name, icon] : expected) {
        if (const FolderRow* row = Named(root, name)) {
            EXPECT_EQ(row->cells.front().image, icon) << name << " " << row->kind;
        }
    }
    const FolderRow* site = Named(root, "Northfield Site");
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->ebsOrSbs);

    // Inside the templates folder, a FolderBase row gets the template container icon, unlike the
    // same kind with no template class.
    const FolderContents templates =
        CFolderContentsReader(frame->session).Read(Contents(OidOf("Plant Breakdown Templates")));
    const FolderRow* container = Named(templates, "Standard Breakdown");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->kind, "FolderBase");
    EXPECT_EQ(container->cells.front().image, kind_icons::kTemplateContainer);
}

std::string Reply(const std::string& objects) {
    return "<FolderContents><Objects>" + objects + "</Objects></FolderContents>";
}

// Builds one Object element whose kind goes into DataType. IsShared and EBSorSBS are fixed at
// False, and the name is N followed by the OID.
std::string Object(int oid, const std::string& kind, const std::string& values,
                   const std::string& className = "Pump") {
    return "<Object OID=\"" + std::to_string(oid) + "\" Class=\"" + className + "\" Name=\"N" +
           std::to_string(oid) + "\" IsShared=\"False\" EBSorSBS=\"False\" DataType=\"" + kind +
           "\"><Values>" + values + "</Values></Object>";
}

// Builds one Value element; data is inserted without escaping, so callers can pass entity text
// such as &amp;.
std::string Value(const std::string& data, const std::string& type) {
    return "<Value Data=\"" + data + "\" DataType=\"" + type + "\"/>";
}

TEST(FolderContentsKinds, TheFirstMatchingTestWinsAndNamesIgnoreCase) {
    int asked = 0;
    auto derived = [&asked](const std::string& className) {
        ++asked;
        return className == "Template";
    };
    // Kind names match regardless of case (folder, OBJECT, pfd). A PbsV2Container whose class is a
    // template gives the same icon as a FolderBase of a template class. Six of the sixteen cases
    // reach the counting callback.
    const std::vector<std::tuple<std::string, std::string, int>> cases{
        {"folder", "X", 0},
        {"RetrievableFolder", "X", 0},
        {"OBJECT", "Template", 2},
        {"Diagram", "X", 3},
        {"pfd", "X", 3},
        {"PPID", "X", 3},
        {"Datasheet", "X", 4},
        {"File", "X", 5},
        {"Bridge", "X", 6},
        {"Table", "X", 7},
        {"FolderBase", "Template", 10},
        {"PbsV2Container", "X", 12},
        {"PbsV2Container", "Template", 10},
        {"DocumentFolder", "X", 14},
        {"FolderBase", "X", -1},
        {"", "", -1},
    };
    for (const auto& [kind, className, icon] : cases) {
        EXPECT_EQ(CFolderContentsReader::KindIcon(kind, className, derived), icon)
            << kind << " " << className;
    }
    EXPECT_EQ(asked, 6); // only the kinds that no name decides
}

// Only a File whose CheckedOutBy is not empty gets the checked-out icon. An empty holder or a
// non-File kind keeps the usual icon.
TEST(FolderContentsKinds, AFileSomeoneHasCheckedOutIsMarked) {
    auto held = [](int oid, const std::string& kind, const std::string& holder) {
        std::string object = Object(oid, kind, Value("x", "String"));
        // Inserts CheckedOutBy before the first " DataType=", which is the Object's own attribute
        // because the Values follow the start tag.
        return object.insert(object.find(" DataType="), " CheckedOutBy=\"" + holder + "\"");
    };
    const FolderContents contents = CFolderContentsReader(nullptr).Read(
        Reply(held(1, "File", "a.kowalski") + Object(2, "File", Value("x", "String")) +
              held(3, "File", "") + held(4, "Object", "a.kowalski")));
    ASSERT_EQ(contents.rows.size(), 4u);
    EXPECT_EQ(contents.rows[0].cells[0].image, kind_icons::kFileCheckedOut);
    EXPECT_EQ(contents.rows[1].cells[0].image, kind_icons::kFile);
    EXPECT_EQ(contents.rows[2].cells[0].image, kind_icons::kFile);
    EXPECT_EQ(contents.rows[3].cells[0].image, kind_icons::kObject);
}

// The callback's answer is cached per class within one Read: 50 objects of two classes ask once
// per class. A second Read starts afresh and asks again.
TEST(FolderContentsKinds, TheDerivationIsAskedOncePerClassAndRead) {
    std::map<std::string, int> asked;
    CFolderContentsReader reader([&asked](const std::string& className) {
        ++asked[className];
        return className == "Template";
    });
    std::string objects;
    for (int oid = 1; oid <= 50; ++oid) {
        // Odd OIDs get class Template and even ones Other, so row 0 (OID 1) shows the template
        // icon and row 1 (OID 2) shows -1.
        objects += Object(oid, "FolderBase", Value("x", "String"), oid % 2 ? "Template" : "Other");
    }
    const FolderContents contents = reader.Read(Reply(objects));
    ASSERT_EQ(contents.rows.size(), 50u);
    EXPECT_EQ(contents.rows[0].cells[0].image, kind_icons::kTemplateContainer);
    EXPECT_EQ(contents.rows[1].cells[0].image, -1);
    EXPECT_EQ(asked, (std::map<std::string, int>{{"Other", 1}, {"Template", 1}}));
    reader.Read(Reply(objects));
    EXPECT_EQ(asked["Template"], 2);
}

// Without an open workspace the derivation question fails: the row shows no template icon,
// and the failure does not linger on the thread.
TEST_F(FolderContentsReaderTest, AFailedDerivationQuestionMeansNoTemplateIcon) {
    // The fixture's session is used without OpenDemo, so no workspace is open when the callback is
    // asked.
    const FolderContents contents =
        CFolderContentsReader(frame->session)
            .Read(Reply(Object(7, "FolderBase", Value("x", "String"), "PbsV2TemplateContainer")));
    ASSERT_EQ(contents.rows.size(), 1u);
    EXPECT_EQ(contents.rows[0].cells[0].image, -1);
    EXPECT_EQ(platform::GetErrorInfo(), nullptr);
}

struct BadReply {
    const char* name;
    std::string text;
};

class BadReplyTest : public ::testing::TestWithParam<BadReply> {};

// Each malformed reply must give no rows rather than a partial read.
TEST_P(BadReplyTest, GivesNoRows) {
    const FolderContents contents = CFolderContentsReader(nullptr).Read(GetParam().text);
    EXPECT_TRUE(contents.rows.empty());
}

// The Truncated reply is cut after 40 characters: 25 for the opening FolderContents and Objects
// tags and 15 for the Object start tag up to OID="1". The cut ends inside that start tag.
INSTANTIATE_TEST_SUITE_P(
    Replies, BadReplyTest,
    ::testing::Values(BadReply{"WrongRoot", "<SubFolders><Objects>" + Object(1, "Object", "") +
                                                "</Objects></SubFolders>"},
                      BadReply{"NotXml", "FolderContents"}, BadReply{"Empty", ""},
                      BadReply{"TwoRoots", Reply(Object(1, "Object", "")) + "<FolderContents/>"},
                      BadReply{"NoObjects", "<FolderContents><Items>" + Object(1, "Object", "") +
                                                "</Items></FolderContents>"},
                      BadReply{"Truncated", Reply(Object(1, "Object", "")).substr(0, 40)}),
    test_support::CaseName());

// Objects elements are read in document order. A comment inside Objects is skipped, and so is an
// Object under any other element, so OID 9 never appears.
TEST(FolderContentsShapes, EveryObjectsElementIsReadAndOtherChildrenSkipped) {
    const std::string reply =
        "<FolderContents><Objects>" + Object(1, "Object", Value("a", "String")) +
        "<!-- note --></Objects><Other>" + Object(9, "Object", "") + "</Other><Objects>" +
        Object(2, "Object", Value("b", "String")) + "</Objects></FolderContents>";
    const FolderContents contents = CFolderContentsReader(nullptr).Read(reply);
    ASSERT_EQ(contents.rows.size(), 2u);
    EXPECT_EQ(contents.rows[0].oid, 1);
    EXPECT_EQ(contents.rows[1].oid, 2);
}

// Any child element of Objects becomes a row, whatever its name, as Thing shows. With no child
// element holding values the row has no cells, and a missing IsShared reads as empty.
TEST(FolderContentsShapes, AnObjectWithoutValuesHasNoCells) {
    const std::string reply =
        Reply("<Object OID=\"5\" Class=\"Pump\" Name=\"P\" DataType=\"Object\"/>"
              "<Thing OID=\"6\" Class=\"Pump\" Name=\"Q\" DataType=\"Object\">text</Thing>");
    const FolderContents contents = CFolderContentsReader(nullptr).Read(reply);
    ASSERT_EQ(contents.rows.size(), 2u);
    EXPECT_TRUE(contents.rows[0].cells.empty());
    EXPECT_TRUE(contents.rows[1].cells.empty());
    EXPECT_EQ(contents.rows[1].name, "Q");
    EXPECT_EQ(contents.rows[1].isShared, "");
}

// Cells come from the first child element of the object (V), skipping the blank text and the
// comment, with one cell per element in order. The second group W is ignored.
TEST(FolderContentsShapes, ValuesAreTakenFromTheFirstChildElementInOrder) {
    const std::string reply = Reply(
        "<Object OID=\"5\" DataType=\"Object\"> <!-- c --><V><A Data=\"1\" DataType=\"String\"/>"
        "<B Data=\"2\" DataType=\"String\"/><C Data=\"3\" DataType=\"String\"/></V>"
        "<W><A Data=\"x\" DataType=\"String\"/></W></Object>");
    const FolderContents contents = CFolderContentsReader(nullptr).Read(reply);
    ASSERT_EQ(contents.rows.size(), 1u);
    ASSERT_EQ(contents.rows[0].cells.size(), 3u);
    EXPECT_EQ(contents.rows[0].cells[2].text, "3");
}

// Only the exact text True sets ebsOrSbs; other capitalisations, 1 and empty text give false.
TEST(FolderContentsShapes, EbsOrSbsIsTrueOnlyForExactlyTrue) {
    for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
             {"True", true}, {"true", false}, {"TRUE", false}, {"1", false}, {"", false}}) {
        const std::string reply = Reply("<Object OID=\"1\" EBSorSBS=\"" + text + "\"/>");
        const FolderContents contents = CFolderContentsReader(nullptr).Read(reply);
        ASSERT_EQ(contents.rows.size(), 1u);
        EXPECT_EQ(contents.rows[0].ebsOrSbs, expected) << text;
    }
}

// Expected text of the second cell under the en_US and de_DE Qt locales.
struct CellCase {
    const char* name;
    std::string data;
    std::string dataType;
    QString english;
    QString german;
};

class CellTextTest : public ::testing::TestWithParam<CellCase> {
protected:
    // Reads an object with a leading String value followed by the case's value under the given Qt
    // locale. Returns the second cell's text, or a marker when the row has the wrong shape.
    static QString CellIn(const char* locale, const CellCase& cell) {
        ScopedQLocale scoped(locale);
        const FolderContents contents = CFolderContentsReader(nullptr).Read(
            Reply(Object(1, "Object", Value("first", "String") + Value(cell.data, cell.dataType))));
        // None of these cases may stop the read.
        EXPECT_EQ(contents.conversionFailure, "");
        return contents.rows.size() == 1 && contents.rows[0].cells.size() == 2
                   ? contents.rows[0].cells[1].text
                   : QString("<no cell>");
    }
};

TEST_P(CellTextTest, FollowsTheDataTypeAndTheUsersLocale) {
    // The process's C locale must not leak into the locale-free Data.
    test_support::ScopedLocale comma(test_support::kCommaLocale);
    EXPECT_EQ(CellIn("en_US", GetParam()), GetParam().english);
    EXPECT_EQ(CellIn("de_DE", GetParam()), GetParam().german);
}

// Fixed day from which the date cases build their expected text with Qt itself, so no locale's
// format is written out by hand.
const QDate kDay(2023, 8, 21);

// Data is parsed without a locale (2400.5 with a dot) and shown in the user's, so only the Real
// and Date cases differ between the two locales. Boolean accepts any capitalisation and -1 as
// true, String and Enum stay as given, and other types show their decoded text. An empty Integer
// or Date gives an empty cell.
INSTANTIATE_TEST_SUITE_P(
    DataTypes, CellTextTest,
    ::testing::Values(
        CellCase{"BooleanTrue", "True", "Boolean", "True", "True"},
        CellCase{"BooleanLower", "false", "Boolean", "False", "False"},
        CellCase{"BooleanNumber", "-1", "Boolean", "True", "True"},
        CellCase{"Integer", "2400", "Integer", "2400", "2400"},
        CellCase{"IntegerNegative", "-17", "Integer", "-17", "-17"},
        CellCase{"Real", "2400.5", "Real", "2400.5", "2400,5"},
        CellCase{"RealSmall", "0.125", "Real", "0.125", "0,125"},
        CellCase{"RealLarge", "1234567.25", "Real", "1234567.25", "1234567,25"},
        CellCase{"RealWhole", "2400", "Real", "2400", "2400"},
        CellCase{"Date", "2023-08-21", "Date",
                 QLocale("en_US").toString(kDay, QLocale::ShortFormat),
                 QLocale("de_DE").toString(kDay, QLocale::ShortFormat)},
        CellCase{"DateTime", "2023-08-21 14:30:00", "Date",
                 QLocale("en_US").toString(QDateTime(kDay, QTime(14, 30)), QLocale::ShortFormat),
                 QLocale("de_DE").toString(QDateTime(kDay, QTime(14, 30)), QLocale::ShortFormat)},
        CellCase{"String", "2400.5", "String", "2400.5", "2400.5"},
        CellCase{"Enum", "Carbon Steel", "Enum", "Carbon Steel", "Carbon Steel"},
        CellCase{"Other", "Pump &amp; Motor", "Object", "Pump & Motor", "Pump & Motor"},
        CellCase{"NoType", "x", "", "x", "x"}, CellCase{"EmptyInteger", "", "Integer", "", ""},
        // Numbers not written plainly read as the number they name.
        CellCase{"IntegerLeadingZeros", "007", "Integer", "7", "7"},
        CellCase{"IntegerNegativeZero", "-0", "Integer", "0", "0"},
        CellCase{"IntegerPlus", "+5", "Integer", "5", "5"},
        CellCase{"IntegerBlanks", " 12 ", "Integer", "12", "12"},
        CellCase{"IntegerExponent", "1e3", "Integer", "1000", "1000"},
        CellCase{"IntegerHalfToEven", "2.5", "Integer", "2", "2"},
        CellCase{"IntegerTenDigits", "2147483647", "Integer", "2147483647", "2147483647"},
        CellCase{"BooleanCapitals", "TRUE", "Boolean", "True", "True"},
        CellCase{"EmptyDate", "", "Date", "", ""}),
    test_support::CaseName());

// Guards the date cases: if both locales printed the same text, those cases could not tell the
// locales apart.
TEST(CellText, TheTwoLocalesShowDatesDifferently) {
    EXPECT_NE(QLocale("en_US").toString(kDay, QLocale::ShortFormat),
              QLocale("de_DE").toString(kDay, QLocale::ShortFormat));
}

// A Value without a Data attribute gives one empty cell, not a conversion failure.
TEST(CellText, AMissingDataIsAnEmptyCell) {
    const FolderContents contents = CFolderContentsReader(nullptr).Read(
        Reply("<Object OID=\"1\"><Values><Value DataType=\"Integer\"/></Values></Object>"));
    ASSERT_EQ(contents.rows.size(), 1u);
    ASSERT_EQ(contents.rows[0].cells.size(), 1u);
    EXPECT_EQ(contents.rows[0].cells[0].text, "");
}

struct StopCase {
    const char* name;
    std::string badObject;
};

class UnconvertibleValueTest : public ::testing::TestWithParam<StopCase> {};

// The unconvertible second object stops the read: the first row is kept, the third object is not
// read, and conversionFailure is set.
TEST_P(UnconvertibleValueTest, StopsReadingAtThatObject) {
    const std::string reply =
        Reply(Object(1, "Object", Value("a", "String")) + GetParam().badObject +
              Object(3, "Object", Value("c", "String")));
    const FolderContents contents = CFolderContentsReader(nullptr).Read(reply);
    ASSERT_EQ(contents.rows.size(), 1u);
    EXPECT_EQ(contents.rows[0].oid, 1);
    EXPECT_NE(contents.conversionFailure, "");
}

// Failures include a non-numeric Integer and one above 2147483647, the largest accepted. The
// others are a comma decimal in Real, an unknown Boolean word, an unparsable Date, and an OID that
// is missing or not a number.
INSTANTIATE_TEST_SUITE_P(
    Values, UnconvertibleValueTest,
    ::testing::Values(StopCase{"Integer", Object(2, "Object", Value("abc", "Integer"))},
                      StopCase{"IntegerTooLarge",
                               Object(2, "Object", Value("9999999999", "Integer"))},
                      StopCase{"Real", Object(2, "Object", Value("2,5", "Real"))},
                      StopCase{"Boolean", Object(2, "Object", Value("maybe", "Boolean"))},
                      StopCase{"Date", Object(2, "Object", Value("21st August", "Date"))},
                      StopCase{"Oid", "<Object OID=\"two\" DataType=\"Object\"/>"},
                      StopCase{"NoOid", "<Object DataType=\"Object\"/>"}),
    test_support::CaseName());

// Large replies are read in two halves at once; the halves must read as one.
class LargeReplyTest : public ::testing::Test {
protected:
    // 10000 objects, so ranks run from 0 to 9999.
    static constexpr int kObjects = 10000;

    // Names descend, classes and flags repeat; object `bad` (if any) cannot be read.
    static std::string LargeReply(int bad = -1) {
        std::string objects;
        for (int i = 0; i < kObjects; ++i) {
            // Index 0 is named P-99999 and index 9999 is P-90000, so names fall as OIDs rise.
            const std::string name = "P-" + std::to_string(99999 - i);
            const std::string classText = i % 3 == 0 ? "Pump" : (i % 3 == 1 ? "pump" : "Drum");
            objects += Object(i + 1, "Object",
                              Value(name, "String") + Value(classText, "String") +
                                  Value(i == bad ? "x" : std::to_string(i % 7), "Integer") +
                                  Value(i % 2 ? "True" : "False", "Boolean"));
        }
        return Reply(objects);
    }
};

TEST_F(LargeReplyTest, ReadsEveryObjectInOrderWithItsRank) {
    const FolderContents contents = CFolderContentsReader(nullptr).Read(LargeReply());
    EXPECT_EQ(contents.conversionFailure, "");
    ASSERT_EQ(contents.rows.size(), static_cast<std::size_t>(kObjects));
    // Spot-checks every 997th row, spread across the whole reply.
    for (int i = 0; i < kObjects; i += 997) {
        const FolderRow& row = contents.rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(row.oid, i + 1);
        ASSERT_EQ(row.cells.size(), 4u);
        EXPECT_EQ(row.cells[0].text.toStdString(), "P-" + std::to_string(99999 - i));
        EXPECT_EQ(row.cells[1].text, i % 3 == 0 ? "Pump" : (i % 3 == 1 ? "pump" : "Drum"));
        EXPECT_EQ(row.cells[2].text, QString::number(i % 7));
        EXPECT_EQ(row.cells[3].text, i % 2 ? "True" : "False");
        EXPECT_EQ(row.cells[0].image, kind_icons::kObject);
        EXPECT_EQ(row.cells[1].image, -1);
    }
    // The names descend, so the ranks run the other way.
    for (int i = 0; i < kObjects; ++i) {
        // Row 0 has the largest name P-99999 and so rank 9999; row 9999 has P-90000 and rank 0.
        EXPECT_EQ(contents.rows[static_cast<std::size_t>(i)].firstTextRank,
                  static_cast<std::uint32_t>(kObjects - 1 - i));
    }
}

TEST_F(LargeReplyTest, AnUnreadableObjectInEitherHalfKeepsTheRowsBeforeIt) {
    // Index 100 lies early and index 9900 late in the reply. Either way exactly that many rows are
    // kept, and the last of them has OID equal to the bad index.
    for (int bad : {100, kObjects - 100}) {
        SCOPED_TRACE(bad);
        const FolderContents contents = CFolderContentsReader(nullptr).Read(LargeReply(bad));
        // The failure message quotes the unconvertible text.
        EXPECT_NE(contents.conversionFailure.find("\"x\""), std::string::npos)
            << contents.conversionFailure;
        ASSERT_EQ(contents.rows.size(), static_cast<std::size_t>(bad));
        EXPECT_EQ(contents.rows.back().oid, bad);
        // The ranks must form a permutation of 0 to n-1 over the kept rows alone, not over all
        // 10000.
        std::vector<bool> ranked(contents.rows.size(), false);
        for (const FolderRow& row : contents.rows) {
            ASSERT_LT(row.firstTextRank, contents.rows.size());
            EXPECT_FALSE(ranked[row.firstTextRank]);
            ranked[row.firstTextRank] = true;
        }
        // The last kept row has the smallest name among those kept, so it ranks 0.
        EXPECT_EQ(contents.rows.back().firstTextRank, 0u);
    }
}

// Rows cycle through b, A and a. Ignoring case, the 3333 A and 3333 a rows tie and all 6666 rank
// ahead of the 3334 b rows.
TEST_F(LargeReplyTest, RanksFollowTheOrderOfFirstTextsIgnoringCase) {
    std::string objects;
    for (int i = 0; i < kObjects; ++i) {
        // Three texts over and over, differing in case only for two of them.
        const char* text = i % 3 == 0 ? "b" : (i % 3 == 1 ? "A" : "a");
        objects += Object(i + 1, "Object", Value(text, "String"));
    }
    const FolderContents contents = CFolderContentsReader(nullptr).Read(Reply(objects));
    ASSERT_EQ(contents.rows.size(), static_cast<std::size_t>(kObjects));
    // OrderByFirstText gives row indices in rank order; each row's stored rank must equal its
    // position there.
    const std::vector<std::uint32_t> order = OrderByFirstText(contents.rows);
    for (std::uint32_t rank = 0; rank < order.size(); ++rank) {
        EXPECT_EQ(contents.rows[order[rank]].firstTextRank, rank);
    }
    // "A" and "a" are equal and keep the reply's order, across the two halves.
    EXPECT_EQ(contents.rows[1].firstTextRank, 0u);
    EXPECT_EQ(contents.rows[2].firstTextRank, 1u);
}

} // namespace
