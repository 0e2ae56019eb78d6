#pragma once

#include "server/desktop_components.h"

#include <optional>
#include <string>
#include <string_view>

namespace workspace_server {

// The web link of the embedded server. The addresses of the support and training pages
// are configured in the settings store under "ZOVezazuze\Settings\WebLinks", values
// "Support" and "Training" (the user's own value, else the machine-wide one); the server
// serves one product, so the product and version asked for do not change them.
//
// Only http and https addresses are opened: anything else (a file, a program, a script
// URL) is treated as not configured, so a settings value can never make the desktop run
// something. A page that is not configured, or that the desktop refuses to open, is
// reported unavailable and nothing is opened.
class EmbeddedWebLink : public IVXWebLink {
public:
    static constexpr std::string_view kSettingsKey = "ZOVezazuze\\Settings\\WebLinks";
    static constexpr std::string_view kSupportValue = "Support";
    static constexpr std::string_view kTrainingValue = "Training";

    HRESULT OpenSupportPage(const std::string& product, const std::string& version,
                            std::int32_t ownerWindow, bool& available) override;
    HRESULT OpenTrainingPage(const std::string& product, const std::string& version,
                             std::int32_t ownerWindow, bool& available) override;

    // The configured address of the value, when it is an http or https address.
    static std::optional<std::string> ConfiguredAddress(std::string_view valueName);
    // Whether the text is an http or https address with a host and no white space or
    // control characters.
    static bool IsWebAddress(std::string_view address);

private:
    static bool OpenPage(std::string_view valueName);
};

} // namespace workspace_server
