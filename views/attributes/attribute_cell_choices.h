#pragma once

#include <QStringList>
#include <string>
#include <vector>

// The choices of the drop-down lists that edit Boolean and enumerated cells.
namespace attribute_cell {

inline constexpr const char* kEnterNewValue = "<Enter new value>";
inline constexpr const char* kClear = "<Clear>";

// "Yes"/"No" or "On"/"Off" when the value is one of those words, else "True"/"False";
// then "<Clear>".
QStringList BooleanChoices(const QString& data);

// The options of an enumeration as the document gives them ("<Clear>" last); an open
// enumeration also offers "<Enter new value>", just before "<Clear>".
QStringList EnumChoices(const std::vector<std::string>& options, bool closed);

// The choice the list opens on: the one equal to the value (ignoring case, and for a
// Boolean by its truth), or -1 while the value is unset, so that nothing is chosen.
int CurrentChoice(const QStringList& choices, const QString& data, bool boolean);

} // namespace attribute_cell
