/*
 * Checks that RankCellTexts agrees with CompareCellTexts. For a mixed list of texts under three
 * locales, the difference of any two ranks must have the sign of the pairwise comparison, so equal
 * texts share a rank. A further test checks the ranks are dense from zero, and an empty list gives
 * no ranks.
 */
#include "controls/cell_text_compare.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

int Sign(long long value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Texts a list column meets: numbers (with leading zeros, too large to hold, empty), texts
// that differ only in case or accents, and the same text twice, once shared and once not.
std::vector<QString> MixedTexts() {
    // The shared value is used twice, and an equal text is built by concatenation, so equal
    // strings arrive both shared and separately built.
    const QString shared = "Pump";
    return {"10",
            "9",
            "009",
            "",
            "99999999999999999999999",
            "100000000000000000000000",
            "pump",
            shared,
            shared,
            QString("Pu") + "mp",
            "PUMP",
            QString::fromUtf8("\xC3\xA9tage"),
            "etage",
            "Zebra",
            "a-b",
            "a b",
            "a_b",
            "10a",
            " 10",
            "-5"};
}

class RankCellTextsTest : public ::testing::TestWithParam<const char*> {};

// Every ordered pair, including each text with itself, is checked, so ties must get equal ranks
// and the order must match exactly.
TEST_P(RankCellTextsTest, OrdersEveryPairAsTheComparisonDoes) {
    QCollator collator{QLocale(GetParam())};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    const std::vector<QString> texts = MixedTexts();
    const std::vector<QStringView> views(texts.begin(), texts.end());
    const std::vector<std::uint32_t> ranks = RankCellTexts(views, collator);
    ASSERT_EQ(ranks.size(), texts.size());
    for (std::size_t a = 0; a < texts.size(); ++a) {
        for (std::size_t b = 0; b < texts.size(); ++b) {
            // Widened to signed before subtracting, so a smaller rank gives a negative difference
            // instead of wrapping.
            EXPECT_EQ(Sign(static_cast<long long>(ranks[a]) - static_cast<long long>(ranks[b])),
                      CompareCellTexts(texts[a], texts[b], collator))
                << texts[a].toStdString() << " / " << texts[b].toStdString();
        }
    }
}

// After sorting, ranks start at 0 and step by 0 or 1, so no rank value is skipped.
TEST_P(RankCellTextsTest, RanksAreDenseFromZero) {
    QCollator collator{QLocale(GetParam())};
    const std::vector<QString> texts = MixedTexts();
    const std::vector<QStringView> views(texts.begin(), texts.end());
    std::vector<std::uint32_t> ranks = RankCellTexts(views, collator);
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks.front(), 0u);
    for (std::size_t i = 1; i < ranks.size(); ++i) {
        EXPECT_LE(ranks[i] - ranks[i - 1], 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RankCellTextsTest, ::testing::Values("C", "en_US", "sv_SE"));

TEST(RankCellTexts, NoTextsNoRanks) {
    EXPECT_TRUE(RankCellTexts({}, QCollator{QLocale::c()}).empty());
}

} // namespace
