/*
 * Returns the services, throwing E_POINTER rather than dereferencing an empty pointer.
 */
#include "dialogs/exchange/exchange_context.h"

#include "platform/com_error.h"

IVXExchangeServices& ExchangeContext::Services() const {
    if (!services) {
        throw platform::ComError(E_POINTER);
    }
    return *services;
}
