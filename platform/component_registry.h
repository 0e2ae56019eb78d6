#pragma once

#include "platform/com_error.h"
#include "platform/component.h"
#include "platform/hresult.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

using ComponentFactory = std::function<ComponentPtr()>;

// Creates components by programmatic identifier or class name through registered
// factories. Names compare without regard to case.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    void Register(const std::string& name, ComponentFactory factory);
    void Unregister(const std::string& name);
    bool IsRegistered(const std::string& name) const;

    // REGDB_E_CLASSNOTREG for an unknown name, E_FAIL when the factory yields nothing.
    HRESULT Create(const std::string& name, ComponentPtr& out) const;

    // As Create, then asks for the interface: E_NOINTERFACE when it is not offered.
    template <class Interface>
    HRESULT CreateInstance(const std::string& name, std::shared_ptr<Interface>& out) const {
        out.reset();
        ComponentPtr component;
        HRESULT hr = Create(name, component);
        if (Failed(hr)) {
            return hr;
        }
        out = QueryInterface<Interface>(component);
        return out ? S_OK : E_NOINTERFACE;
    }

    std::optional<ComponentFactory> Find(const std::string& name) const;

private:
    static std::string Key(const std::string& name);

    mutable std::mutex mutex_;
    std::map<std::string, ComponentFactory> factories_;
};

// Registers the component class under the name: each creation makes a new object of the
// class from copies of the arguments given here.
template <class Implementation, class... Arguments>
void RegisterComponent(const std::string& name, Arguments... arguments) {
    ComponentRegistry::Instance().Register(name, [... arguments = std::move(arguments)] {
        return std::make_shared<Implementation>(arguments...);
    });
}

// Creates the component registered under the name and asks it for `Interface`; a failure
// is thrown as the standard component error.
template <class Interface>
std::shared_ptr<Interface> CreateComponent(const std::string& name) {
    std::shared_ptr<Interface> component;
    ThrowIfFailed(ComponentRegistry::Instance().CreateInstance(name, component));
    return component;
}

// Registers a factory for the lifetime of the object and restores what was there
// before, so a test can put a scripted component in place of a real one.
class ScopedComponentRegistration {
public:
    ScopedComponentRegistration(std::string name, ComponentFactory factory);
    ~ScopedComponentRegistration();
    ScopedComponentRegistration(const ScopedComponentRegistration&) = delete;
    ScopedComponentRegistration& operator=(const ScopedComponentRegistration&) = delete;

private:
    std::string name_;
    std::optional<ComponentFactory> previous_;
};

} // namespace platform
