#pragma once

#include "platform/ui_dispatcher.h"

// Posts work to the application's event loop, which runs it on the user-interface thread.
class QtUiDispatcher : public platform::UiDispatcher {
public:
    void Post(std::function<void()> work) override;
};
