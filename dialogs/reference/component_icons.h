#pragma once

#include <QIcon>

// The drawn icons of the Component Management dialog: the two kinds of component and the
// tool bar's commands.
namespace component_icons {

QIcon UOComponent();
QIcon DisplayComponent();
QIcon CreateUOComponent();
QIcon CreateDisplayComponent();
QIcon CreateMapping();
QIcon RemoveMapping();
QIcon AutoMap();
QIcon SumComponents();

} // namespace component_icons
