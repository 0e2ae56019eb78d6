#pragma once

#include <cstddef>
#include <string_view>

namespace workspace_server {

class EmbeddedWorkspace;

// Tells the user through a status message that an operation on many objects is under
// way ("Deleting 1200 objects..."), and clears the message when the operation ends,
// however it ends. Operations on fewer than kMinimumObjects objects say nothing: they
// are over before the message could be read.
class LongOperationNotice {
public:
    static constexpr std::size_t kMinimumObjects = 100;

    LongOperationNotice(EmbeddedWorkspace& workspace, std::string_view verb,
                        std::size_t objectCount);
    ~LongOperationNotice();
    LongOperationNotice(const LongOperationNotice&) = delete;
    LongOperationNotice& operator=(const LongOperationNotice&) = delete;

private:
    EmbeddedWorkspace* announcedOn_ = nullptr; // null when nothing was said
};

} // namespace workspace_server
