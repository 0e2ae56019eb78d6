#pragma once

#include <QIcon>
#include <QList>
#include <string>
#include <vector>

// The class icons of the exchange windows. Each window's list starts with its default icon,
// followed by one icon per base class of its table, in the table's order (see
// CClassIconChooser).
namespace exchange_icons {

// The summaries: datasheets, process flow diagrams and P&IDs; other documents a plain page.
std::vector<std::string> SummaryBases();
QList<QIcon> SummaryIcons();

// The correlation window: equipment, datasheets and diagrams; other objects a cube.
std::vector<std::string> CorrelationBases();
QList<QIcon> CorrelationIcons();

} // namespace exchange_icons
