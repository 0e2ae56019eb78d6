/*
 * Tests PasteData, the XML text that names a source workspace, a folder and object OIDs. ForList
 * and ForTreeFolder write two spellings that differ in their spacing, and Read parses either one
 * back into workspace and folder. Read rejects malformed or out-of-range text as a whole.
 * ClipboardBytes and FromClipboardBytes convert the text to and from UTF-16 in a zero-filled block
 * sized in 4096-byte steps.
 */
#include "views/folder/transfer/paste_data.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(PasteData, ListFormHasItsOwnSpacingAndOneObjectPerRowInOrder) {
    // The list form spaces both "=" signs of the root attributes and puts a space before ">".
    // Object OIDs keep the order given.
    EXPECT_EQ(PasteData::ForList("Demo Plant", 12, {40, 7, 41}),
              "<PasteData FromWorkspace = \"Demo Plant\" FromFolderOID = \"12\" >"
              "<Object OID=\"40\" /><Object OID=\"7\" /><Object OID=\"41\" /></PasteData>");
}

TEST(PasteData, TreeFormCarriesTheFolderUnderItsParent) {
    // The tree form spaces only FromWorkspace's "=" and puts no space before ">". The single
    // Object is the folder itself, and FromFolderOID holds its parent.
    EXPECT_EQ(PasteData::ForTreeFolder("Demo Plant", 3, 17),
              "<PasteData FromWorkspace = \"Demo Plant\" FromFolderOID=\"3\">"
              "<Object OID=\"17\" /></PasteData>");
}

TEST(PasteData, WorkspaceNameTypedByTheUserIsEscapedAndReadBackUnchanged) {
    const std::string name = "Tom's \"Best\" <R&D> Plant";
    // Each of the five XML special characters is replaced by its entity.
    const std::string escaped = "Tom&apos;s &quot;Best&quot; &lt;R&amp;D&gt; Plant";
    for (const std::string& text :
         {PasteData::ForList(name, 5, {6}), PasteData::ForTreeFolder(name, 5, 6)}) {
        EXPECT_NE(text.find("FromWorkspace = \"" + escaped + "\""), std::string::npos) << text;
        // Read must undo the escaping and return the original name.
        std::optional<PasteData> read = PasteData::Read(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read->fromWorkspace, name);
        EXPECT_EQ(read->fromFolderOid, 5);
    }
}

TEST(PasteData, ReadsBothSpellings) {
    struct Case {
        std::string text;
        std::string workspace;
        std::int32_t folder;
    };
    for (const Case& c : {Case{PasteData::ForList("Demo Plant", 12, {1, 2}), "Demo Plant", 12},
                          Case{PasteData::ForTreeFolder("North", 0, 9), "North", 0},
                          Case{PasteData::ForList("Demo Plant", -2, {}), "Demo Plant", -2}}) {
        std::optional<PasteData> read = PasteData::Read(c.text);
        ASSERT_TRUE(read) << c.text;
        EXPECT_EQ(read->fromWorkspace, c.workspace) << c.text;
        EXPECT_EQ(read->fromFolderOid, c.folder) << c.text;
    }
}

TEST(PasteData, TextsThatDoNotParseReadAsNothing) {
    // Each text fails for the reason noted beside it, and Read returns nothing rather than partial
    // data.
    for (const char* text : {
             "", "plain text from another program",
             "<PasteData FromWorkspace = \"Demo Plant\" FromFolderOID = \"12\" >", // not closed
             "<PasteData FromWorkspace=\"A & B\" FromFolderOID=\"1\"/>",           // stray "&"
             "<PasteData FromWorkspace=\"A\" FromFolderOID=\"1\"/><PasteData/>",   // two roots
             "<PasteData FromFolderOID=\"1\"/>",                                   // no workspace
             "<PasteData FromWorkspace=\"A\"/>",                                   // no folder
             "<PasteData FromWorkspace=\"A\" FromFolderOID=\"12x\"/>",             // not a number
             "<PasteData FromWorkspace=\"A\" FromFolderOID=\"\"/>",                // empty number
             "<PasteData FromWorkspace=\"A\" FromFolderOID=\"99999999999\"/>",     // too large
         }) {
        EXPECT_FALSE(PasteData::Read(text)) << text;
    }
}

TEST(PasteData, ClipboardBytesAreUtf16InAZeroFilledBlockOf4096ByteSteps) {
    const std::string text = PasteData::ForTreeFolder("Demo Plant", 3, 17);
    std::vector<std::uint8_t> bytes = PasteData::ClipboardBytes(text);
    // This short text needs far fewer than 4096 bytes at two bytes per character, so one block
    // suffices.
    ASSERT_EQ(bytes.size(), 4096u);
    std::vector<std::uint8_t> expected;
    // For ASCII text each character becomes its low byte followed by a zero byte: UTF-16 in
    // little-endian order.
    for (char c : text) {
        expected.push_back(static_cast<std::uint8_t>(c));
        expected.push_back(0);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + expected.size()), expected);
    for (std::size_t index = expected.size(); index < bytes.size(); ++index) {
        ASSERT_EQ(bytes[index], 0) << index;
    }
    // Reading stops at the zero fill, which gives back the text without the padding.
    EXPECT_EQ(PasteData::FromClipboardBytes(bytes), text);
}

TEST(PasteData, ClipboardBlockGrowsByWholeSteps) {
    struct Case {
        std::size_t objects;
        std::size_t blockSize;
    };
    // A list text of n objects is 73 + 18 n characters, two bytes each.
    for (const Case& c : {Case{1, 4096}, Case{109, 4096}, Case{110, 8192}, Case{400, 16384}}) {
        std::string text =
            PasteData::ForList("Demo Plant", 1, std::vector<std::int32_t>(c.objects, 5));
        ASSERT_EQ(text.size(), 73 + 18 * c.objects);
        std::vector<std::uint8_t> bytes = PasteData::ClipboardBytes(text);
        EXPECT_EQ(bytes.size(), c.blockSize) << c.objects;
        EXPECT_EQ(PasteData::FromClipboardBytes(bytes), text) << c.objects;
    }
}

TEST(PasteData, ClipboardBytesCountUtf16CodeUnits) {
    const std::string name = "Usine \xC3\xA9t\xC3\xA9 \xF0\x9D\x84\x9E"; // two é, one G clef
    const std::string text = PasteData::ForTreeFolder(name, 1, 2);
    std::vector<std::uint8_t> bytes = PasteData::ClipboardBytes(text);
    const std::size_t units = text.size() - 2 - 2; // é: 2 bytes, 1 unit; clef: 4 bytes, 2 units
    // The byte at 2*units-2 is the low byte of the final ">", and the next two bytes are zero
    // fill, so the text fills exactly that many code units.
    EXPECT_NE(bytes[2 * units - 2], 0);
    EXPECT_EQ(bytes[2 * units], 0);
    EXPECT_EQ(bytes[2 * units + 1], 0);
    EXPECT_EQ(PasteData::FromClipboardBytes(bytes), text);
}

TEST(PasteData, ClipboardBytesWithoutZeroFillReadToTheirEnd) {
    // With no zero fill, reading runs to the end of the data and drops an odd trailing byte, so
    // {'<', 0, 'a'} gives "<" and an empty vector gives "".
    EXPECT_EQ(PasteData::FromClipboardBytes({'<', 0, 'a', 0, '/', 0, '>', 0}), "<a/>");
    EXPECT_EQ(PasteData::FromClipboardBytes({'<', 0, 'a'}), "<");
    EXPECT_EQ(PasteData::FromClipboardBytes({}), "");
}

} // namespace
