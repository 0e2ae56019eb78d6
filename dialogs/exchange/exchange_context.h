#pragma once

#include "dialogs/exchange/class_icon_chooser.h"
#include "server/exchange_services.h"

#include <memory>

// What the opener hands the exchange windows: the workspace, the server's exchange services,
// and the question of class derivation that picks the icons (the session's, in the program).
struct ExchangeContext {
    WorkspacePtr workspace;
    std::shared_ptr<IVXExchangeServices> services;
    ClassDerivation isDerived;

    // The services; E_POINTER (thrown as the component error) when there are none.
    IVXExchangeServices& Services() const;
};
