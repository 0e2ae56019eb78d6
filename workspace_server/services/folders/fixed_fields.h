#pragma once

#include "workspace_server/model/object_record.h"
#include "workspace_server/services/folders/column_request.h"

#include <optional>
#include <string>
#include <string_view>

namespace workspace_server {

class ClassModel;

// The field a folder list names by this text ("Claim Status", any letter case), in
// either spelling the client stores; nothing for any other text.
std::optional<FixedField> FixedFieldNamed(std::string_view name);

// What a fixed field holds for one object: its text and its data type.
struct FixedFieldCell {
    std::string text;
    const char* dataType = "String";
};

// Fills `cell` (reusing its text's memory: lists write one cell per row) with the field of
// the object; `order` is the object's place in its list, from 1.
void ReadFixedField(FixedField field, const ObjectRecord& object, int order, ClassModel& classes,
                    FixedFieldCell& cell);

} // namespace workspace_server
