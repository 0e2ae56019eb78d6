/*
 * Tests RetrieveCorrelation::Parse, which reads two texts of comma-separated OIDs, released OIDs
 * and their targets, into a map paired by position. Empty input means an automatic retrieve; input
 * it cannot read throws StorageError with E_INVALIDARG.
 */
#include "workspace_server/exchange/retrieve_correlation.h"
#include "workspace_server/storage/storage_error.h"

#include <gtest/gtest.h>

namespace {

using namespace workspace_server;

TEST(RetrieveCorrelationTest, ReadsPairsInOrder) {
    RetrieveCorrelation pairs = RetrieveCorrelation::Parse({"7,9", "120,0"});
    EXPECT_FALSE(pairs.IsAutomatic());
    // "7,9" with "120,0" pairs 7 with 120 and 9 with 0.
    EXPECT_EQ(pairs.Targets(), (std::map<std::int64_t, Oid>{{7, 120}, {9, 0}}));
}

TEST(RetrieveCorrelationTest, EmptyIsAutomatic) {
    EXPECT_TRUE(RetrieveCorrelation::Parse({}).IsAutomatic());
    // Both no texts at all and two empty texts count as automatic.
    EXPECT_TRUE(RetrieveCorrelation::Parse({"", ""}).IsAutomatic());
}

TEST(RetrieveCorrelationTest, RefusesWhatDoesNotRead) {
    // Refused: unequal counts, a single list, three texts, empty or trailing entries, a negative
    // number, a non-number, a trailing space, a released OID given twice, and a target beyond the
    // accepted range.
    const std::vector<std::vector<std::string>> cases = {
        {"1,2", "3"}, {"1", "2", "3"}, {"1,,2", "3,4,5"}, {"1,", "3,"},        {"-1", "3"},
        {"1", "x"},   {"1 ", "3"},     {"1,1", "3,4"},    {"1", "9999999999"},
    };
    for (const auto& texts : cases) {
        SCOPED_TRACE(texts[0] + " / " + texts[1]);
        try {
            RetrieveCorrelation::Parse(texts);
            ADD_FAILURE() << "accepted";
        } catch (const StorageError& error) {
            EXPECT_EQ(error.Code(), E_INVALIDARG);
        }
    }
}

} // namespace
