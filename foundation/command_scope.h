#pragma once

#include "platform/hresult.h"

#include <functional>

struct VXComException;

// Runs the work of a command handler (or a dialog's action) in an error scope named after the
// handler (for example "CVXFolderView::OnObjectCreate") and shows a failure in the error display
// owned by the main window; answers the scope's code. No failure leaves a handler as an exception.
HRESULT RunCommandInScope(const char* operation, const std::function<void(VXComException&)>& body);
