/*
 * Stores component factories in a map keyed by lower-cased name, guarded by one mutex. Find copies
 * a factory out under the lock, so Create can run it unlocked. ScopedComponentRegistration records
 * the prior factory when it is constructed. On destruction it puts that factory back, or removes
 * the name.
 */
#include "platform/component_registry.h"

#include "platform/text.h"

namespace platform {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

std::string ComponentRegistry::Key(const std::string& name) {
    return ToLowerAscii(name);
}

void ComponentRegistry::Register(const std::string& name, ComponentFactory factory) {
    std::lock_guard lock(mutex_);
    // Registering an existing name, in any letter case, replaces its factory.
    factories_[Key(name)] = std::move(factory);
}

void ComponentRegistry::Unregister(const std::string& name) {
    std::lock_guard lock(mutex_);
    factories_.erase(Key(name));
}

bool ComponentRegistry::IsRegistered(const std::string& name) const {
    return Find(name).has_value();
}

std::optional<ComponentFactory> ComponentRegistry::Find(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = factories_.find(Key(name));
    if (found == factories_.end()) {
        return std::nullopt;
    }
    return found->second;
}

HRESULT ComponentRegistry::Create(const std::string& name, ComponentPtr& out) const {
    // out is cleared first, so a failure never leaves an earlier component in it.
    out.reset();
    // The factory runs outside the lock: a component may create others while it is built.
    std::optional<ComponentFactory> factory = Find(name);
    if (!factory) {
        return REGDB_E_CLASSNOTREG;
    }
    out = (*factory)();
    // A factory that returns an empty pointer is E_FAIL.
    return out ? S_OK : E_FAIL;
}

ScopedComponentRegistration::ScopedComponentRegistration(std::string name, ComponentFactory factory)
    : name_(std::move(name)), previous_(ComponentRegistry::Instance().Find(name_)) {
    ComponentRegistry::Instance().Register(name_, std::move(factory));
}

ScopedComponentRegistration::~ScopedComponentRegistration() {
    if (previous_) {
        ComponentRegistry::Instance().Register(name_, *previous_);
    } else {
        ComponentRegistry::Instance().Unregister(name_);
    }
}

} // namespace platform
