#pragma once

#include "workspace_server/model/model_types.h"

#include <string>
#include <unordered_map>

namespace workspace_server {

class ClassModel;

// What the folder list makes of an object's class: its kind ("DataType" of a contents
// reply, which picks the icon and tells folders from other rows) and whether it belongs
// to the plant breakdown structure ("EBSorSBS", whose rows the user may not remove).
struct ObjectKind {
    std::string dataType;
    bool isBreakdown = false;
};

// The kinds by class, each worked out once from the class derivation.
class ObjectKinds {
public:
    explicit ObjectKinds(ClassModel& classes) : classes_(classes) {}

    const ObjectKind& Of(ClassId classId);

private:
    ObjectKind Classify(ClassId classId);

    ClassModel& classes_;
    std::unordered_map<ClassId, ObjectKind> kinds_;
};

} // namespace workspace_server
