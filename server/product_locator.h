#pragma once

#include "platform/component.h"
#include "platform/hresult.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The product's own settings branch (for example the external tools under "Tools"):
// keys are paths relative to the product's branch, values are texts.
class IVXProductSettings : public virtual platform::Component {
public:
    virtual HRESULT GetValue(const std::string& key, const std::string& name,
                             std::string& value) = 0;
    virtual HRESULT SetValue(const std::string& key, const std::string& name,
                             const std::string& value) = 0;
    // Names of the subkeys, in their stored order.
    virtual HRESULT GetSubkeys(const std::string& key, std::vector<std::string>& names) = 0;
    virtual HRESULT DeleteKey(const std::string& key) = 0;
    // Runs several changes as one: all are kept or none (a list rewritten whole).
    virtual HRESULT Transact(const std::function<HRESULT()>& work) = 0;
    // The install date of the running version, and the product's default content of a key.
    virtual HRESULT GetInstallDateTime(std::string& dateTime) = 0;
    virtual HRESULT SeedDefaults(const std::string& key) = 0;
};

// Finds the installed product: its settings key and its settings.
class IVXProductLocator : public virtual platform::Component {
public:
    virtual HRESULT GetProductKey(std::string& productKey) = 0;
    virtual HRESULT GetSettings(std::shared_ptr<IVXProductSettings>& settings) = 0;
};
