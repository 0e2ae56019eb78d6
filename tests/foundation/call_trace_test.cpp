/*
 * Tests CallTrace, a process-wide singleton that formats trace lines and passes them to a
 * TraceSink. StringSink collects the text in memory. The fixture saves the current sink and
 * detaches it before each test; TearDown puts it back, resets the threshold to 1, and calls
 * platform::GetErrorInfo to take any error info a failing scope left behind. The tests check the
 * format of each line kind, the threshold rule, the output of a failing VXComException scope,
 * location lines, and FileTraceSink appending to a file or dropping text when it cannot open one.
 */
#include "foundation/call_trace.h"
#include "foundation/com_exception.h"
#include "tests/support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

class StringSink : public TraceSink {
public:
    // Appends everything written, so a test sees the exact characters the trace produced, newlines
    // included.
    void Write(std::string_view text) override { written += text; }
    std::string written;
};

class CallTraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = CallTrace::Instance().Sink();
        CallTrace::Instance().SetSink(nullptr);
    }
    void TearDown() override {
        CallTrace::Instance().SetSink(saved);
        // Tests change the threshold, and later tests rely on 1 being in force.
        CallTrace::Instance().SetThreshold(1);
        platform::GetErrorInfo();
    }
    std::shared_ptr<StringSink> Attach() {
        auto sink = std::make_shared<StringSink>();
        CallTrace::Instance().SetSink(sink);
        return sink;
    }
    std::shared_ptr<TraceSink> saved;
};

} // namespace

TEST_F(CallTraceTest, KindsAreWrittenAsTheirLines) {
    // With threshold 0, level 1 passes, so every kind is written.
    CallTrace::Instance().SetThreshold(0);
    // Enter and Leave lines add "()" after the name, a trailing newline in text is not doubled,
    // and an unknown kind writes only the prefix, without a newline.
    const std::vector<std::tuple<char, std::string, std::string>> cases = {
        {'!', "<VXError />", "&VXCE& !!!! <VXError />\n"},
        {'.', "note", "&VXCE& ....      note\n"},
        {'>', "CZOVezazuzeDoc::GetSubFolders",
         "&VXCE& >>>> Enter CZOVezazuzeDoc::GetSubFolders()\n"},
        {'<', "CZOVezazuzeDoc::GetSubFolders",
         "&VXCE& <<<< Leave CZOVezazuzeDoc::GetSubFolders()\n"},
        {'a', "framework text", "&VXCE& .... ATL: framework text\n"},
        {'a', "ends with a line\n", "&VXCE& .... ATL: ends with a line\n"},
        {'x', "ignored", "&VXCE&"},
    };
    for (const auto& [kind, text, expected] : cases) {
        // Each case gets a fresh sink, so each expectation sees only its own line.
        auto sink = Attach();
        CallTrace::Instance().Write(1, kind, text);
        EXPECT_EQ(sink->written, expected) << kind;
    }
}

TEST_F(CallTraceTest, LevelMustExceedTheThreshold) {
    auto sink = Attach();
    // The level must be strictly above the threshold: level 1 at the default of 1 is dropped, and
    // level 2 is written.
    CallTrace::Instance().Write(1, '.', "at threshold");
    EXPECT_EQ(sink->written, "");
    CallTrace::Instance().Write(2, '.', "above");
    EXPECT_EQ(sink->written, "&VXCE& ....      above\n");
}

TEST_F(CallTraceTest, DefaultThresholdDropsEnterLinesButKeepsErrorElements) {
    auto sink = Attach();
    {
        // The scope's Enter line is not above the default threshold, yet SetError writes a
        // location line and the error element regardless.
        VXComException scope("CZOVezazuzeDoc::GetSubFolders");
        scope.SetError(SourceLocation{"doc.cpp", 12}, E_FAIL,
                       "Workspace connection is not currently open");
    }
    EXPECT_EQ(sink->written.find("Enter"), std::string::npos);
    // The HRESULT is written by name, and the description is quoted inside the element.
    EXPECT_EQ(sink->written,
              "doc.cpp(12) : !!!! VXComException Error !!!!\n"
              "&VXCE& !!!! <VXError Desc=\"Workspace connection is not currently open\" "
              "HR=\"E_FAIL\" />\n");
}

TEST_F(CallTraceTest, WithoutSinkNothingIsProduced) {
    // Nothing is attached; a failing scope must not need a sink, and attaching one
    // later shows that nothing was buffered for it.
    VXComException scope("CZOVezazuzeDoc::GetSubFolders");
    scope.SetError(VX_HERE, E_FAIL, "nobody listens");
    CallTrace::Instance().WriteLocation(VX_HERE, "nobody");
    auto sink = Attach();
    EXPECT_EQ(sink->written, "");
}

TEST_F(CallTraceTest, LocationLinesIgnoreTheThresholdAndNeedAFile) {
    auto sink = Attach();
    CallTrace::Instance().SetThreshold(100);
    // Location lines are written even at threshold 100; a null message gives nothing after the " :
    // ".
    CallTrace::Instance().WriteLocation(SourceLocation{"attributetreelist", 301}, "message");
    CallTrace::Instance().WriteLocation(SourceLocation{"attributetreelist", 302}, nullptr);
    // A location without a file writes nothing.
    CallTrace::Instance().WriteLocation(SourceLocation{}, "no file");
    EXPECT_EQ(sink->written, "attributetreelist(301) : message\nattributetreelist(302) : \n");
}

TEST_F(CallTraceTest, FileSinkAppends) {
    test_support::TempDir dir;
    std::string path = (dir / "trace.log").string();
    {
        // The existing line shows that the sink appends instead of truncating the file.
        std::ofstream(path) << "earlier\n";
        auto sink = std::make_shared<FileTraceSink>(path);
        ASSERT_TRUE(sink->IsOpen());
        CallTrace::Instance().SetSink(sink);
        CallTrace::Instance().Write(3, '!', "element");
        // Detaching the sink here and leaving the block drops both references, so the sink is gone
        // before the file is read back.
        CallTrace::Instance().SetSink(nullptr);
    }
    std::stringstream content;
    content << std::ifstream(path).rdbuf();
    EXPECT_EQ(content.str(), "earlier\n&VXCE& !!!! element\n");

    // The folder does not exist, so the file cannot be opened; a later Write is dropped.
    FileTraceSink unwritable((dir / "missing" / "trace.log").string());
    EXPECT_FALSE(unwritable.IsOpen());
    unwritable.Write("dropped"); // must not crash
}
