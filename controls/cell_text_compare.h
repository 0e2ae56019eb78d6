#pragma once

#include <QCollator>
#include <QStringView>

// Orders two cell texts as a list column sorts them: texts that are empty or all
// decimal digits are numbers and compare as integers; other texts compare by the
// collator (the user's locale, case-sensitive); numbers come before other texts, so the
// order is the same whichever text comes first, as a sort needs. Returns -1, 0 or 1 and
// allocates nothing.
int CompareCellTexts(QStringView first, QStringView second, const QCollator& collator);

// The integer of the leading decimal digits of `text` (0 when there are none);
// saturates instead of overflowing.
long long LeadingInteger(QStringView text);
