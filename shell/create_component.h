#pragma once

#include "platform/com_error.h"
#include "platform/component_registry.h"

#include <memory>

// Creates a server component by name and asks it for an interface; a failure is thrown as
// the standard component error.
template <class Interface>
std::shared_ptr<Interface> CreateComponent(const char* name) {
    std::shared_ptr<Interface> component;
    platform::ThrowIfFailed(
        platform::ComponentRegistry::Instance().CreateInstance(name, component));
    return component;
}
