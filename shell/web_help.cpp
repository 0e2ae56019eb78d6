/*
 * Opens the support or training web page by creating the web link component through the registry
 * and calling the page's open method through a member pointer. Every failure, including a page
 * reported as unavailable, lands in one exception scope; that scope is displayed against the main
 * window, and its code is returned.
 */
#include "shell/web_help.h"

#include "foundation/com_exception.h"
#include "platform/component_registry.h"
#include "server/component_names.h"
#include "server/desktop_components.h"
#include "shell/command_ids.h"

#include <cstdint>

namespace {

constexpr const char* kProduct = "Corvane Halvorn";
constexpr const char* kVersion = "V12";
constexpr std::int32_t kMainWindow = 1;

struct WebPage {
    const char* operation;
    // A member pointer lets both pages share OpenPage; the last argument receives whether the page
    // can be shown at all.
    HRESULT (IVXWebLink::*open)(const std::string&, const std::string&, std::int32_t, bool&);
    const char* unavailableMessage;
};

const WebPage kSupportPage{"CMainFrame::OnDocumentation", &IVXWebLink::OpenSupportPage,
                           "The Support Center website is currently not available for Corvane "
                           "Halvorn."};
const WebPage kTrainingPage{"CMainFrame::OnTraining", &IVXWebLink::OpenTrainingPage,
                            "The Training Center website is currently not available for Corvane "
                            "Halvorn."};

HRESULT OpenPage(const WebPage& page) {
    VXComException scope(page.operation);
    try {
        std::shared_ptr<IVXWebLink> link;
        platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
            component_names::kWebLink, link));
        bool available = false;
        platform::ThrowIfFailed(((*link).*page.open)(kProduct, kVersion, kMainWindow, available));
        if (!available) {
            scope.Raise(VX_HERE, E_FAIL, "%s", page.unavailableMessage);
        }
    }
    VX_CATCH_ALL(scope)
    if (Failed(scope.hr)) {
        scope.Display(kMainWindow);
    }
    return scope.hr;
}

} // namespace

HRESULT OpenWebHelp(int commandId) {
    switch (commandId) {
    case command_ids::kDocumentation:
        return OpenPage(kSupportPage);
    case command_ids::kTraining:
        return OpenPage(kTrainingPage);
    default:
        return E_INVALIDARG;
    }
}
