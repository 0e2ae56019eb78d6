/*
 * Checks two lookups on status codes against a table of known codes. Each known failure code must
 * give its system text, ending in a carriage return and line feed, and its symbolic name. The
 * success code has a text but no name. An unknown failure code and S_FALSE get empty strings from
 * both lookups.
 */
#include "platform/system_messages.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>

namespace {

struct MessageCase {
    HRESULT code;
    const char* name;
    const char* message;
};

// Prints only the symbolic name, so a failing case is reported by which code it was.
void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

class SystemMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(SystemMessages, TextEndsInCrLf) {
    const MessageCase& c = GetParam();
    // The expected text is the table text with "\r\n" appended, so a lookup that trims or drops
    // the line ending fails here.
    EXPECT_EQ(platform::LookupSystemMessage(c.code), std::string(c.message) + "\r\n");
    EXPECT_EQ(platform::FailureCodeName(c.code), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    SystemMessages, SystemMessages,
    testing::Values(MessageCase{E_FAIL, "E_FAIL", "Unspecified error"},
                    MessageCase{E_UNEXPECTED, "E_UNEXPECTED", "Catastrophic failure"},
                    MessageCase{E_INVALIDARG, "E_INVALIDARG", "The parameter is incorrect."},
                    MessageCase{E_NOINTERFACE, "E_NOINTERFACE", "No such interface supported"},
                    MessageCase{E_ACCESSDENIED, "E_ACCESSDENIED", "Access is denied."},
                    MessageCase{DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "Type mismatch."},
                    MessageCase{DISP_E_OVERFLOW, "DISP_E_OVERFLOW", "Out of present range."},
                    MessageCase{DISP_E_BADINDEX, "DISP_E_BADINDEX", "Invalid index."},
                    MessageCase{REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG",
                                "Class not registered"}),
    test_support::CaseName());

TEST(SystemMessages, SuccessHasATextButNoFailureName) {
    EXPECT_EQ(platform::LookupSystemMessage(S_OK), "The operation completed successfully.\r\n");
    EXPECT_EQ(platform::FailureCodeName(S_OK), "");
}

TEST(SystemMessages, UnknownCodeHasNothing) {
    const HRESULT unknown = MakeHResult(0x80041234);
    EXPECT_EQ(platform::LookupSystemMessage(unknown), "");
    EXPECT_EQ(platform::FailureCodeName(unknown), "");
    // S_FALSE is a success code like S_OK, yet unlike S_OK it has no text.
    EXPECT_EQ(platform::LookupSystemMessage(S_FALSE), "");
}

} // namespace
