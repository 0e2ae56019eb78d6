/*
 * Tests an array of variants indexed from any lower bound. Put and Get accept indexes from
 * LowerBound to UpperBound and return DISP_E_BADINDEX otherwise, leaving the output and the count
 * unchanged. Items exposes the same storage from position zero. Append grows the top end, and an
 * array can travel inside a Variant through a shared pointer.
 */
#include "platform/variant_array.h"
#include "tests/support/case_name.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

using platform::Variant;
using platform::VariantArray;

// upperBound is lowerBound + count - 1, so an empty array from 0 has upper bound -1 and one from 1
// has 0.
struct BoundsCase {
    std::string name;
    std::int32_t lowerBound;
    std::size_t count;
    std::int32_t upperBound;
};

void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.name;
}

class VariantArrayBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(VariantArrayBounds, IndexesFromTheLowerBound) {
    const BoundsCase& c = GetParam();
    VariantArray array(c.lowerBound, c.count);
    EXPECT_EQ(array.LowerBound(), c.lowerBound);
    EXPECT_EQ(array.UpperBound(), c.upperBound);
    EXPECT_EQ(array.Count(), c.count);

    for (std::int32_t i = c.lowerBound; i <= c.upperBound; ++i) {
        ASSERT_EQ(array.Put(i, Variant(i * 10)), S_OK) << i;
    }
    for (std::int32_t i = c.lowerBound; i <= c.upperBound; ++i) {
        Variant item;
        ASSERT_EQ(array.Get(i, item), S_OK) << i;
        EXPECT_EQ(item, Variant(i * 10)) << i;
    }
    for (std::size_t k = 0; k < c.count; ++k) {
        // Items is zero-based. For NegativeLowerBound (-2, four items), position 0 holds index -2,
        // so its value is -20.
        EXPECT_EQ(array.Items()[k], Variant((c.lowerBound + static_cast<std::int32_t>(k)) * 10));
    }

    // Pre-filled so that a refused Get which wrote anything would be caught.
    Variant untouched("untouched");
    for (std::int32_t outside : {c.lowerBound - 1, c.upperBound + 1}) {
        EXPECT_EQ(array.Get(outside, untouched), DISP_E_BADINDEX) << outside;
        EXPECT_EQ(array.Put(outside, Variant(1)), DISP_E_BADINDEX) << outside;
    }
    EXPECT_EQ(untouched, Variant("untouched"));
    EXPECT_EQ(array.Count(), c.count) << "a refused Put adds nothing";
}

INSTANTIATE_TEST_SUITE_P(
    VariantArray, VariantArrayBounds,
    testing::Values(BoundsCase{"OidListFromOne", 1, 3, 3}, BoundsCase{"FromZero", 0, 3, 2},
                    BoundsCase{"SingleItem", 1, 1, 1}, BoundsCase{"NegativeLowerBound", -2, 4, 1},
                    BoundsCase{"EmptyFromOne", 1, 0, 0}, BoundsCase{"EmptyFromZero", 0, 0, -1}),
    test_support::CaseName());

TEST(VariantArray, NewItemsAreEmpty) {
    VariantArray array(1, 2);
    Variant item(std::int32_t{5});
    // Get overwrites the Int32 5 with the new item's empty value.
    ASSERT_EQ(array.Get(2, item), S_OK);
    EXPECT_TRUE(item.IsEmpty());
}

TEST(VariantArray, AppendGrowsAtTheUpperBound) {
    // Given only a lower bound, the array starts with no items, so its upper bound is one below
    // the lower bound.
    VariantArray array(1);
    EXPECT_EQ(array.UpperBound(), 0);
    array.Append(Variant(std::int32_t{101}));
    array.Append(Variant("P-101A"));
    EXPECT_EQ(array.UpperBound(), 2);

    Variant item;
    ASSERT_EQ(array.Get(1, item), S_OK);
    EXPECT_EQ(item, Variant(std::int32_t{101}));
    ASSERT_EQ(array.Get(2, item), S_OK);
    EXPECT_EQ(item, Variant("P-101A"));
    EXPECT_EQ(array.Get(0, item), DISP_E_BADINDEX);
}

TEST(VariantArray, ExtremeIndexesAreRefused) {
    VariantArray array(1, 2);
    Variant item;
    // These indexes sit at the ends of the int32 range, where subtracting the lower bound 1 from
    // INT32_MIN would leave the 32-bit range.
    EXPECT_EQ(array.Get(INT32_MIN, item), DISP_E_BADINDEX);
    EXPECT_EQ(array.Get(INT32_MAX, item), DISP_E_BADINDEX);
    EXPECT_EQ(array.Put(INT32_MAX, Variant(1)), DISP_E_BADINDEX);
}

TEST(VariantArray, TravelsInsideAVariant) {
    auto array = std::make_shared<VariantArray>(1, 1);
    ASSERT_EQ(array->Put(1, Variant(std::int32_t{7})), S_OK);
    const Variant holder(array);
    EXPECT_EQ(holder.Type(), platform::VarType::Array);
    EXPECT_EQ(holder.Array()->LowerBound(), 1);
    EXPECT_EQ(holder.Array()->Items().front(), Variant(std::int32_t{7}));
}

} // namespace
