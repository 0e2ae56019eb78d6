/*
 * Builds the drop-down entries for Boolean and enumerated cells and picks the entry to select,
 * never matching the two special entries.
 */
#include "views/attributes/attribute_cell_choices.h"

#include "views/attributes/attribute_cell_xml.h"

namespace attribute_cell {

QStringList BooleanChoices(const QString& data) {
    QStringList choices{QStringLiteral("True"), QStringLiteral("False")};
    for (const auto& pair : {std::pair{"Yes", "No"}, std::pair{"On", "Off"}}) {
        // Matching either word of a pair, in any letter case, switches both words: data "no" gives
        // Yes, No, <Clear>.
        if (data.compare(QLatin1String(pair.first), Qt::CaseInsensitive) == 0 ||
            data.compare(QLatin1String(pair.second), Qt::CaseInsensitive) == 0)
            choices = {QString::fromLatin1(pair.first), QString::fromLatin1(pair.second)};
    }
    choices << QString::fromLatin1(kClear);
    return choices;
}

QStringList EnumChoices(const std::vector<std::string>& options, bool closed) {
    QStringList choices;
    for (const std::string& option : options)
        choices << QString::fromStdString(option);
    if (!closed) {
        // The new-value entry goes before the last <Clear>, or at the end when the options have
        // none.
        const qsizetype clear = choices.lastIndexOf(QString::fromLatin1(kClear));
        choices.insert(clear < 0 ? choices.size() : clear, QString::fromLatin1(kEnterNewValue));
    }
    return choices;
}

int CurrentChoice(const QStringList& choices, const QString& data, bool boolean) {
    if (data.isEmpty())
        return -1;
    // For a Boolean the value's truth is also compared, so data "1" or "-1" selects "True" in a
    // True/False list.
    const std::optional<bool> truth = boolean ? ReadBoolean(data.toStdString()) : std::nullopt;
    for (qsizetype index = 0; index < choices.size(); ++index) {
        const QString& choice = choices[index];
        if (choice == QLatin1String(kClear) || choice == QLatin1String(kEnterNewValue))
            continue;
        if (choice.compare(data, Qt::CaseInsensitive) == 0 ||
            (truth && ReadBoolean(choice.toStdString()) == truth))
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace attribute_cell
