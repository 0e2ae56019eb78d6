#pragma once

#include "workspace_server/documents/document_content.h"

#include <string_view>

namespace workspace_server {

// A stored version carried into the next review state (the submitted version becoming the
// checked one) keeps its content and takes the new state's status and revision: on every
// datasheet page's "Status" and "Revision", in a diagram's title block ("title-status",
// "title-revision"). Content that is not ours to read (not XML) is left as it is.
DocumentSnapshot Restamp(DocumentSnapshot snapshot, std::string_view status,
                         std::string_view revision);

} // namespace workspace_server
