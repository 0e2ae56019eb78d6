#pragma once

#include <QCollator>
#include <QStringView>
#include <cstdint>
#include <vector>

// Orders two cell texts as a list column sorts them: texts that are empty or all
// decimal digits are numbers and compare as integers; other texts compare by the
// collator (the user's locale, case-sensitive); numbers come before other texts, so the
// order is the same whichever text comes first, as a sort needs. Returns -1, 0 or 1 and
// allocates nothing.
int CompareCellTexts(QStringView first, QStringView second, const QCollator& collator);

// The integer of the leading decimal digits of `text` (0 when there are none);
// saturates instead of overflowing.
long long LeadingInteger(QStringView text);

// A dense rank (from 0) per text that orders the texts as CompareCellTexts does: equal
// texts share a rank. Each distinct text is compared a few times, not once per pair of
// rows, and texts that share their characters (implicitly shared QStrings) count once.
std::vector<std::uint32_t> RankCellTexts(const std::vector<QStringView>& texts,
                                         const QCollator& collator);
