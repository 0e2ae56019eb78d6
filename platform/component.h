#pragma once

#include <memory>

namespace platform {

// Base of every component; interfaces derive from it virtually so that one object
// can offer several interfaces and be asked for any of them.
class Component {
public:
    virtual ~Component() = default;
};

using ComponentPtr = std::shared_ptr<Component>;

// Asks a component for one of its interfaces; empty when it does not offer it.
template <class Interface>
std::shared_ptr<Interface> QueryInterface(const ComponentPtr& component) {
    return std::dynamic_pointer_cast<Interface>(component);
}

} // namespace platform
