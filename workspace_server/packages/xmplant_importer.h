#pragma once

#include "workspace_server/model/attribute_value.h"
#include "workspace_server/model/class_definitions.h"
#include "workspace_server/packages/import_summary.h"
#include "workspace_server/packages/plant_model.h"
#include "workspace_server/packages/xmplant_class_map.h"

#include <optional>
#include <string>
#include <unordered_map>

namespace workspace_server {

struct ServiceContext;
class WorkspaceStore;
class ObjectNaming;

// Makes the objects of a plant model in a folder, inside the caller's transaction:
// equipment and instruments of the matching classes, a pipe per piping segment with its
// components in order and its end equipment from the segment's connections, and the
// nozzles of an equipment as rows of its nozzle schedule. Generic attributes become the
// values of our attributes of the same name (or a known synonym) in the default case,
// Real values converted to the unit of the "SI" unit set. Everything the workspace
// cannot take is a warning in the summary, never a failure.
class XMpLantImporter {
public:
    explicit XMpLantImporter(ServiceContext& context);

    // Answers the message for the user. The target must be a folder (0 = root).
    std::string Import(const PlantModel& model, Oid targetFolder);

private:
    Oid CreateItem(const PlantItem& item, const ClassChoice& choice, const std::string& kind,
                   const std::string& name, bool pipeComponent);
    Oid Create(const std::string& className, const std::string& name);
    void SetAttributes(Oid oid, const std::vector<PlantAttribute>& attributes, bool pipeComponent);
    const AttributeDefinition* Definition(ClassId classId, const std::string& name);
    AttributeValue Convert(const AttributeDefinition& definition, const PlantAttribute& attribute,
                           const std::string& owner);
    void WriteNozzles(Oid equipment, const PlantItem& item);
    void ImportSegment(const PlantSystem& system, const PlantSegment& segment, Oid target);
    // The equipment an ID names (an equipment, an instrument or a nozzle of an equipment).
    std::optional<Oid> EquipmentOf(const std::string& id);

    ServiceContext& context_;
    WorkspaceStore& store_;
    CaseId case_;
    ImportSummary summary_;
    std::unordered_map<std::string, Oid> byId_;
};

} // namespace workspace_server
