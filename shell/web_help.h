#pragma once

#include "platform/hresult.h"

// The Help menu's "&Documentation" (165) and "&Training" (164): opens the product's
// support or training page through the web link component. A page that is unavailable,
// or a web link that cannot be created, is shown with the error display owned by the
// main window; the code is returned. Any other command is E_INVALIDARG, shown nowhere.
HRESULT OpenWebHelp(int commandId);
