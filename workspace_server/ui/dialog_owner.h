#pragma once

#include <cstdint>

class QDialog;
class QWidget;

namespace workspace_server {

// The owner window that a client names by its 32-bit handle: the widget with that
// native window id, or null for 0 and for a handle this process does not know.
QWidget* OwnerWidget(std::int32_t ownerWindow);

// Shows the dialog modally over its owner and answers whether the user accepted it.
// Throws a server error (E_UNEXPECTED) when the process has no widget application, so
// that a component called without a user interface fails instead of crashing.
bool RunModal(QDialog& dialog);

// Throws the same error as RunModal before any widget is made.
void RequireWidgetApplication();

} // namespace workspace_server
