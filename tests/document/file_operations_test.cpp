/*
 * Writes small files into the fixture's directory and sends them through the document's add,
 * check-out, check-in, fetch and undo commands against the demo session, comparing file bytes and
 * counting view refreshes and errors shown.
 */
#include "tests/document/session_fixture.h"

#include <fstream>
#include <iterator>

namespace {

using test_support::SessionFixture;

class FileOperationsTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        frame->refreshes = 0;
    }
    CZOVezazuzeDoc& doc() { return frame->document; }
    // The file is opened in binary mode so the content is written byte for byte; the temporary
    // stream closes at the end of the statement, so the file is complete before its path is
    // returned.
    std::filesystem::path Write(const std::string& name, const std::string& content) {
        std::filesystem::path path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Reads the whole file, unchanged, into a string.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// A successful add leaves the refresh counter at 0, while check-out and check-in each add one
// refresh. Check-out reports a working copy carrying the file's name and bytes, and a fetch to
// another path returns the same bytes.
TEST_F(FileOperationsTest, AddCheckOutCheckInAndFetchRoundTrip) {
    std::int32_t file = doc().AddFile(Write("Pump curve.csv", "flow,head\n0,82\n").string());
    ASSERT_GT(file, 0) << ShownErrors();
    EXPECT_EQ(frame->refreshes, 0); // a success of "report once and refresh" refreshes nothing
    std::string workingCopy;
    ASSERT_EQ(doc().CheckoutFile(file, workingCopy), S_OK) << ShownErrors();
    EXPECT_EQ(frame->refreshes, 1);
    EXPECT_TRUE(workingCopy.ends_with("/Pump curve.csv")) << workingCopy;
    EXPECT_EQ(Read(workingCopy), "flow,head\n0,82\n");
    ASSERT_EQ(doc().CheckinFile(file), S_OK) << ShownErrors();
    EXPECT_EQ(frame->refreshes, 2);
    std::filesystem::path fetched = dir / "fetched.csv";
    ASSERT_EQ(doc().GetFile(file, fetched.string()), S_OK) << ShownErrors();
    EXPECT_EQ(Read(fetched), "flow,head\n0,82\n");
}

// Check-in and undo both fail on a file that was never checked out; each refreshes once, but the
// failure is shown only once.
TEST_F(FileOperationsTest, FailedCheckInAndUndoStillRefreshAndReportOnce) {
    std::int32_t file = doc().AddFile(Write("notes.txt", "x").string());
    ASSERT_GT(file, 0);
    EXPECT_TRUE(Failed(doc().CheckinFile(file))); // never checked out
    EXPECT_TRUE(Failed(doc().UndoFileCheckOut(file)));
    EXPECT_EQ(frame->refreshes, 2);
    EXPECT_EQ(ErrorsShown(), 1u);
}

// A path that does not exist gives OID 0, one shown error and one refresh.
TEST_F(FileOperationsTest, AddingAMissingFileAnswersZero) {
    EXPECT_EQ(doc().AddFile((dir / "missing.pdf").string()), 0);
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_EQ(frame->refreshes, 1);
}

} // namespace
