#pragma once

#include "platform/hresult.h"

#include <functional>

struct VXComException;

// Runs a dialog's handler in an error scope named after it; the name is also the activity the
// error display shows, so the user sees which action failed.
HRESULT RunDialogHandler(const char* handler, const std::function<void(VXComException&)>& body);

// Runs one traced step of a handler in its own scope: a failure gains the step's element and
// goes on to the handler's scope as VXComException.
void RunTracedStep(const char* operation, const std::function<void(VXComException&)>& body);
