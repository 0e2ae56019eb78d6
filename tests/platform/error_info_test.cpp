/*
 * Tests the per-thread error slot. SetErrorInfo stores a shared ErrorObject for the calling
 * thread, and GetErrorInfo hands it back and empties the slot. Fail stores a new object and
 * returns its code. ThrowIfFailed turns a failing HRESULT into a ComError that carries the code
 * and takes the thread's error object. The fixture empties the slot around each test, so nothing
 * carries over between tests that share a thread.
 */
#include "platform/com_error.h"
#include "platform/error_info.h"
#include "tests/support/case_name.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using platform::ComError;
using platform::ErrorInfoPtr;
using platform::ErrorObject;
using platform::GetErrorInfo;
using platform::SetErrorInfo;

// Every test starts and ends with no error on its thread.
class ThreadError : public testing::Test {
protected:
    // Getting also clears, so discarding the result is enough to empty the slot.
    void SetUp() override { GetErrorInfo(); }
    void TearDown() override { GetErrorInfo(); }
};

TEST_F(ThreadError, NoneUntilOneIsSet) {
    EXPECT_FALSE(GetErrorInfo());
}

TEST_F(ThreadError, GetTakesAndClears) {
    ErrorInfoPtr error = ErrorObject::Create("CFolderService", "Folder not found");
    SetErrorInfo(error);
    ErrorInfoPtr taken = GetErrorInfo();
    // Shared pointers compare by address, so equality means the same object came back.
    EXPECT_EQ(taken, error) << "the very object, not a copy";
    EXPECT_EQ(taken->Source(), "CFolderService");
    EXPECT_EQ(taken->Description(), "Folder not found");
    EXPECT_FALSE(GetErrorInfo()) << "a second get finds nothing";
}

TEST_F(ThreadError, SettingReplacesTheCurrentOne) {
    SetErrorInfo(ErrorObject::Create("first", "one"));
    ErrorInfoPtr second = ErrorObject::Create("second", "two");
    SetErrorInfo(second);
    EXPECT_EQ(GetErrorInfo(), second);
}

TEST_F(ThreadError, SettingNothingClears) {
    SetErrorInfo(ErrorObject::Create("source", "text"));
    SetErrorInfo(nullptr);
    EXPECT_FALSE(GetErrorInfo());
}

TEST_F(ThreadError, HolderKeepsTheObjectAlive) {
    std::weak_ptr<ErrorObject> watch;
    {
        ErrorInfoPtr error = ErrorObject::Create("source", "text");
        // The weak pointer watches without owning, so after the block only the thread's slot keeps
        // the object alive.
        watch = error;
        SetErrorInfo(error);
    }
    EXPECT_FALSE(watch.expired()) << "the thread holds a reference";
    GetErrorInfo();
    EXPECT_TRUE(watch.expired()) << "taking it released the thread's reference";
}

TEST_F(ThreadError, EachThreadHasItsOwn) {
    ErrorInfoPtr mine = ErrorObject::Create("main", "mine");
    SetErrorInfo(mine);

    // The non-null start value lets a null result prove the other thread found its own slot empty.
    // The error that thread leaves behind must not reach this thread.
    ErrorInfoPtr seenByOther = ErrorObject::Create("sentinel", "");
    ErrorInfoPtr othersOwn;
    std::thread other([&] {
        seenByOther = GetErrorInfo();
        SetErrorInfo(ErrorObject::Create("other", "theirs"));
        othersOwn = GetErrorInfo();
        SetErrorInfo(ErrorObject::Create("other", "left behind"));
    });
    other.join();

    EXPECT_FALSE(seenByOther) << "another thread sees no error";
    ASSERT_TRUE(othersOwn);
    EXPECT_EQ(othersOwn->Description(), "theirs");
    EXPECT_EQ(GetErrorInfo(), mine) << "the other thread did not touch ours";
}

TEST_F(ThreadError, FailSetsAFreshErrorAndReturnsTheCode) {
    SetErrorInfo(ErrorObject::Create("old", "stale"));
    // Fail replaces the stale error with a new object, and a new object has no records.
    HRESULT hr = platform::Fail(E_INVALIDARG, "CObjectService::Create", "Class name is empty");
    EXPECT_EQ(hr, E_INVALIDARG);
    ErrorInfoPtr error = GetErrorInfo();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Source(), "CObjectService::Create");
    EXPECT_EQ(error->Description(), "Class name is empty");
    EXPECT_TRUE(error->Records().empty());
}

TEST_F(ThreadError, ErrorObjectIsChangeable) {
    ErrorInfoPtr error = ErrorObject::Create();
    EXPECT_EQ(error->Source(), "");
    EXPECT_EQ(error->Description(), "");
    error->SetSource("CVXWorkspace");
    error->SetDescription("Workspace is locked");
    EXPECT_EQ(error->Source(), "CVXWorkspace");
    EXPECT_EQ(error->Description(), "Workspace is locked");
}

TEST_F(ThreadError, RecordsKeepTheirOrderAndContent) {
    ErrorInfoPtr error = ErrorObject::Create("provider", "two problems");
    EXPECT_TRUE(error->Records().empty()) << "an object without records offers none";
    ErrorInfoPtr first = ErrorObject::Create("storage", "Disk full");
    // A record holds a nested error, its code and an interface id string; the second record shows
    // the id may be empty.
    error->AddRecord({first, E_FAIL, "{0C733A63-2A1C-11CE-ADE5-00AA0044773D}"});
    error->AddRecord({ErrorObject::Create("storage", "Locked"), E_ACCESSDENIED, ""});

    SetErrorInfo(error);
    ErrorInfoPtr taken = GetErrorInfo();
    ASSERT_EQ(taken->Records().size(), 2u);
    EXPECT_EQ(taken->Records()[0].error, first);
    EXPECT_EQ(taken->Records()[0].hr, E_FAIL);
    EXPECT_EQ(taken->Records()[0].interfaceId, "{0C733A63-2A1C-11CE-ADE5-00AA0044773D}");
    EXPECT_EQ(taken->Records()[1].error->Description(), "Locked");
    EXPECT_EQ(taken->Records()[1].hr, E_ACCESSDENIED);
}

struct ThrowCase {
    const char* name;
    HRESULT hr;
    bool throws;
};

class ThrowIfFailed : public ThreadError, public testing::WithParamInterface<ThrowCase> {};

// S_OK and S_FALSE must not throw and must leave the slot alone. Each failure must throw a
// ComError with the same code and the very object set above, with what() "component error", and
// must leave the slot empty.
TEST_P(ThrowIfFailed, ThrowsOnlyFailures) {
    const ThrowCase& c = GetParam();
    ErrorInfoPtr error = ErrorObject::Create("callee", "what went wrong");
    SetErrorInfo(error);
    if (!c.throws) {
        EXPECT_NO_THROW(platform::ThrowIfFailed(c.hr));
        EXPECT_EQ(GetErrorInfo(), error) << "success leaves the thread's error alone";
        return;
    }
    try {
        platform::ThrowIfFailed(c.hr);
        FAIL() << "no exception";
    } catch (const ComError& thrown) {
        EXPECT_EQ(thrown.Error(), c.hr);
        EXPECT_EQ(thrown.ErrorInfo(), error) << "carries the callee's very error object";
        EXPECT_STREQ(thrown.what(), "component error");
    }
    EXPECT_FALSE(GetErrorInfo()) << "the thrown error took the thread's error";
}

INSTANTIATE_TEST_SUITE_P(ErrorInfo, ThrowIfFailed,
                         testing::Values(ThrowCase{"Ok", S_OK, false},
                                         ThrowCase{"False", S_FALSE, false},
                                         ThrowCase{"Fail", E_FAIL, true},
                                         ThrowCase{"TypeMismatch", DISP_E_TYPEMISMATCH, true},
                                         ThrowCase{"NotRegistered", REGDB_E_CLASSNOTREG, true}),
                         test_support::CaseName());

// With nothing in the slot, the thrown ComError carries no error object.
TEST_F(ThreadError, ThrowIfFailedWithoutErrorObject) {
    try {
        platform::ThrowIfFailed(E_POINTER);
        FAIL() << "no exception";
    } catch (const ComError& thrown) {
        EXPECT_EQ(thrown.Error(), E_POINTER);
        EXPECT_FALSE(thrown.ErrorInfo());
    }
}

TEST_F(ThreadError, ComErrorIsAStandardException) {
    try {
        // Fail's return goes straight into ThrowIfFailed, and the catch by std::exception shows
        // that ComError derives from it.
        platform::ThrowIfFailed(platform::Fail(E_ABORT, "source", "aborted"));
        FAIL() << "no exception";
    } catch (const std::exception& thrown) {
        const auto* component = dynamic_cast<const ComError*>(&thrown);
        ASSERT_TRUE(component);
        EXPECT_EQ(component->Error(), E_ABORT);
        EXPECT_EQ(component->ErrorInfo()->Description(), "aborted");
    }
}

// S_FALSE is a success even though it is not S_OK. Each failure code listed must fail, and the two
// unsigned values show that such codes have the top bit set.
TEST(HResult, SignTellsFailure) {
    EXPECT_TRUE(Succeeded(S_OK));
    EXPECT_TRUE(Succeeded(S_FALSE));
    EXPECT_FALSE(Failed(S_FALSE));
    for (HRESULT hr : {E_FAIL, E_UNEXPECTED, E_INVALIDARG, DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW,
                       DISP_E_BADINDEX, DISP_E_MEMBERNOTFOUND, REGDB_E_CLASSNOTREG}) {
        EXPECT_TRUE(Failed(hr)) << std::hex << hr;
        EXPECT_FALSE(Succeeded(hr)) << std::hex << hr;
    }
    EXPECT_EQ(static_cast<std::uint32_t>(E_INVALIDARG), 0x80070057u);
    EXPECT_EQ(static_cast<std::uint32_t>(DISP_E_TYPEMISMATCH), 0x80020005u);
}

} // namespace
