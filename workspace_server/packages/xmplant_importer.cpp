/*
 * Turns a PlantModel into workspace objects in a target folder. Import creates equipment first,
 * registering each item and nozzle ID in byId_, then instruments, then one pipe per segment.
 * Segments come last because their connections are resolved through byId_ to objects made earlier.
 * Each created object gets its attributes through SetAttributes, which maps names with
 * AttributeSynonym, finds a settable definition with Definition and converts the text with
 * Convert. Warnings, object counts and per-value attempts all go to summary_, whose message Import
 * returns.
 */
#include "workspace_server/packages/xmplant_importer.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/field_text_parser.h"
#include "workspace_server/services/core/long_operation_notice.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/folders/folder_lookup.h"
#include "workspace_server/services/objects/object_naming.h"
#include "workspace_server/storage/storage_error.h"

#include <unordered_set>

namespace workspace_server {

namespace {

// The unit set whose units imported Real values are stored in.
constexpr const char* kStoredUnitSet = "SI";

// Throws a StorageError with DISP_E_TYPEMISMATCH; Convert uses it to reject a value whose text or
// units do not suit the attribute.
[[noreturn]] void DoesNotFit(const std::string& message) {
    throw StorageError(DISP_E_TYPEMISMATCH, message);
}

// The name is the tag first, then the file ID, then the given fallback word. An item with neither
// is named "Equipment" or "Instrument" before ObjectNaming makes the name unique.
std::string ObjectName(const PlantItem& item, const std::string& fallback) {
    return !item.tagName.empty() ? item.tagName : !item.id.empty() ? item.id : fallback;
}

// The attribute loop is outer, so the first attribute in file order that matches any of the names
// wins, whatever the order of the names. With attributes Size then NominalDiameter, a search for
// {NominalDiameter, NominalBore, Size} returns Size. Names compare normalized.
const PlantAttribute* FindAttribute(const std::vector<PlantAttribute>& attributes,
                                    std::initializer_list<const char*> names) {
    for (const PlantAttribute& attribute : attributes) {
        for (const char* name : names) {
            if (NormalizedName(attribute.name) == NormalizedName(name)) {
                return &attribute;
            }
        }
    }
    return nullptr;
}

} // namespace

// The default case is read once here; every value and table the import writes goes to it.
XMpLantImporter::XMpLantImporter(ServiceContext& context)
    : context_(context), store_(context.store), case_(context.store.Cases().Default().id) {}

std::string XMpLantImporter::Import(const PlantModel& model, Oid targetFolder) {
    ObjectRecord target = FolderLookup(store_).Folder(targetFolder);
    // Counts work units for the notice: one per equipment and instrument, and per segment one for
    // the pipe plus one per component. Two equipment, one instrument and one segment of three
    // components give 2 + 1 + 1 + 3 = 7.
    std::size_t count = model.equipment.size() + model.instruments.size();
    for (const PlantSystem& system : model.systems) {
        for (const PlantSegment& segment : system.segments) {
            count += 1 + segment.components.size();
        }
    }
    LongOperationNotice notice(context_.workspace, "Importing", count);
    // Reader warnings go into the summary first, ahead of the importer's own.
    for (const std::string& warning : model.warnings) {
        summary_.Warn(warning);
    }
    FolderStore& folders = store_.Folders();
    for (const PlantItem& item : model.equipment) {
        Oid oid = CreateItem(item, EquipmentClass(item.componentClass), "equipment",
                             ObjectName(item, "Equipment"), false);
        // A nozzle ID maps to its equipment, so a segment connection that names a nozzle resolves
        // to the equipment owning it. emplace keeps the first object for a repeated ID.
        for (const PlantNozzle& nozzle : item.nozzles) {
            if (!nozzle.id.empty()) {
                byId_.emplace(nozzle.id, oid);
            }
        }
        WriteNozzles(oid, item);
        folders.Add(target.oid, oid);
    }
    for (const PlantItem& item : model.instruments) {
        Oid oid = CreateItem(item, InstrumentClass(item.componentClass), "instrument",
                             ObjectName(item, "Instrument"), false);
        folders.Add(target.oid, oid);
    }
    for (const PlantSystem& system : model.systems) {
        // A system without segments only gets a warning; its attributes are applied nowhere, since
        // they go onto each segment's pipe.
        if (system.segments.empty()) {
            summary_.Warn("The piping network system \"" + system.tagName +
                          "\" has no segments; no pipe was made for it.");
        }
        for (const PlantSegment& segment : system.segments) {
            ImportSegment(system, segment, target.oid);
        }
    }
    return summary_.Message(target.name);
}

Oid XMpLantImporter::CreateItem(const PlantItem& item, const ClassChoice& choice,
                                const std::string& kind, const std::string& name,
                                bool pipeComponent) {
    // The warning shows the display name of the chosen class, read before the object exists.
    if (choice.isFallback) {
        summary_.Warn("The " + kind + " class \"" + item.componentClass + "\" of \"" + name +
                      "\" is not known; it was imported as " +
                      store_.Classes().Get(choice.className).displayName + ".");
    }
    Oid oid = Create(choice.className, name);
    // Items without an ID cannot be named by connections and are not registered.
    if (!item.id.empty()) {
        byId_.emplace(item.id, oid);
    }
    SetAttributes(oid, item.attributes, pipeComponent);
    return oid;
}

Oid XMpLantImporter::Create(const std::string& className, const std::string& name) {
    // ObjectNaming makes the name unique, so the stored name can differ from the one passed;
    // callers that need it read it back.
    Oid oid = store_.Objects().Create(NewObject{className, ObjectNaming(store_).Unique(name)},
                                      context_.author);
    summary_.CountObject();
    return oid;
}

void XMpLantImporter::SetAttributes(Oid oid, const std::vector<PlantAttribute>& attributes,
                                    bool pipeComponent) {
    // The object is read back for its class, used to find definitions, and for its final unique
    // name, used in messages.
    ObjectRecord object = store_.Objects().Get(oid);
    for (const PlantAttribute& attribute : attributes) {
        std::string name = AttributeSynonym(attribute.name, pipeComponent);
        // Definition compares normalized names, so the synonym's spelling need not match the
        // class's exactly.
        const AttributeDefinition* definition = Definition(object.classId, name);
        if (!definition) {
            summary_.Warn("The attribute \"" + attribute.name + "\" of \"" + object.name +
                          "\" is not an attribute of " +
                          store_.Classes().Get(object.classId).displayName + "; it was ignored.");
            continue;
        }
        // Each value is set inside summary_.Attempt, labelled with the file's attribute name and
        // the object. Convert runs inside the lambda, so its DoesNotFit is raised within that
        // attempt.
        summary_.Attempt("The attribute \"" + attribute.name + "\" of \"" + object.name + "\"",
                         [&] {
                             store_.Attributes().Set(ValueKey{oid, definition->name, case_},
                                                     Convert(*definition, attribute, object.name),
                                                     context_.author);
                         });
    }
}

const AttributeDefinition* XMpLantImporter::Definition(ClassId classId, const std::string& name) {
    std::string key = NormalizedName(name);
    // Returns the first definition, in the class's attribute order, that is settable and whose
    // normalized name equals the key.
    for (const AttributeDefinition* definition : store_.Classes().Attributes(classId)) {
        // Only scalar user attributes take imported text. System, vector, object-reference and
        // binary attributes and the display name are skipped, so a file attribute matching one of
        // them gets the "not an attribute" warning.
        bool settable = !definition->isSystem && !definition->isVector &&
                        definition->type != DataType::Object &&
                        definition->type != DataType::Binary &&
                        definition->name != kDisplayNameAttribute;
        if (settable && NormalizedName(definition->name) == key) {
            return definition;
        }
    }
    return nullptr;
}

AttributeValue XMpLantImporter::Convert(const AttributeDefinition& definition,
                                        const PlantAttribute& attribute, const std::string& owner) {
    switch (definition.type) {
    case DataType::Real: {
        ParsedFieldText parsed = FieldTextParser::ParseReal(attribute.value);
        AttributeValue value;
        value.prefix = parsed.prefix;
        value.postfix = parsed.postfix;
        value.substitution = parsed.substitution;
        UnitCatalog& units = store_.Units();
        // Without a dimension, or with no unit of that dimension in the SI set, the number is
        // stored as parsed, with no unit and no conversion.
        const Unit* stored = definition.dimension.empty()
                                 ? nullptr
                                 : units.UnitFor(kStoredUnitSet, definition.dimension);
        if (!stored) {
            value.data = parsed.data;
            return value;
        }
        value.unit = stored->name;
        // The unit is set before this return, so a value with only a substitution still records
        // the stored unit.
        if (parsed.data.empty()) {
            return value; // a substitution ("TBD") stands for the number
        }
        double number = *platform::ParseDoubleExact(parsed.data);
        // Missing units are taken to be the stored unit: the text is kept unchanged, with a
        // warning.
        if (attribute.units.empty()) {
            summary_.Warn("The attribute \"" + attribute.name + "\" of \"" + owner +
                          "\" has no units; it was taken to be in " + stored->displayName + ".");
            value.data = parsed.data;
            return value;
        }
        // The synonym is tried first and the raw text second: "Bar(g)" looks up "barg", and
        // "Bar(g)" itself is tried only if "barg" is no catalog unit.
        const Unit* given = units.FindUnit(UnitSynonym(attribute.units));
        if (!given) {
            given = units.FindUnit(attribute.units);
        }
        if (!given) {
            DoesNotFit("the unit \"" + attribute.units + "\" is not known");
        }
        // A known unit of another dimension is rejected rather than converted, for example a
        // length unit on a pressure attribute.
        if (given->dimension != definition.dimension) {
            DoesNotFit("the unit \"" + attribute.units + "\" measures " + given->dimension +
                       ", not " + definition.dimension);
        }
        // Converts from the given unit to the stored one and formats the result with precision 15.
        value.data = platform::FormatDouble(*units.Convert(number, given->name, stored->name), 15);
        return value;
    }
    case DataType::Integer: {
        // Integers keep the parser's fields as they are; no unit is applied.
        ParsedFieldText parsed = FieldTextParser::ParseInteger(attribute.value);
        AttributeValue value;
        value.data = parsed.data;
        value.prefix = parsed.prefix;
        value.postfix = parsed.postfix;
        value.substitution = parsed.substitution;
        return value;
    }
    case DataType::Boolean: {
        // The match ignores case: "Yes", "TRUE" and "1" are true, and "No", "false" and "0" are
        // false. Anything else, the empty text included, is rejected.
        std::string text = platform::ToLowerAscii(attribute.value);
        if (text == "true" || text == "yes" || text == "1") {
            return AttributeValue::Boolean(true);
        }
        if (text == "false" || text == "no" || text == "0") {
            return AttributeValue::Boolean(false);
        }
        DoesNotFit("\"" + attribute.value + "\" is not yes or no");
    }
    case DataType::Enum: {
        // Only an existing, closed enumeration is checked; an open or missing one accepts any
        // text.
        std::optional<Enumeration> enumeration = store_.Enumerations().Find(definition.enumeration);
        if (enumeration && enumeration->isClosed &&
            !store_.Enumerations().Allows(definition.enumeration, attribute.value)) {
            DoesNotFit("\"" + attribute.value + "\" is not a value of " + definition.enumeration);
        }
        return AttributeValue::Text(attribute.value);
    }
    default:
        // Other types take the file's text as written.
        return AttributeValue::Text(attribute.value);
    }
}

void XMpLantImporter::WriteNozzles(Oid equipment, const PlantItem& item) {
    // An item without nozzles gets no schedule table.
    if (item.nozzles.empty()) {
        return;
    }
    ObjectRecord owner = store_.Objects().Get(equipment);
    const AttributeDefinition* schedule =
        store_.Classes().FindAttribute(owner.classId, "NozzleSchedule");
    // The equipment's class needs a table-valued NozzleSchedule attribute. Otherwise all nozzles
    // are dropped with one warning that gives their count.
    if (!schedule || !schedule->isTable) {
        summary_.Warn(platform::Format("The %zu nozzles of \"%s\" were not imported: a %s has no "
                                       "nozzle schedule.",
                                       item.nozzles.size(), owner.name.c_str(),
                                       store_.Classes().Get(owner.classId).displayName.c_str()));
        return;
    }
    // The table object is of the attribute's target class; Create counts it and may change its
    // name to keep it unique.
    Oid table = Create(schedule->targetClass, owner.name + " Nozzle Schedule");
    std::vector<const AttributeDefinition*> columns = store_.Tables().Columns(table);
    std::vector<std::vector<AttributeValue>> rows;
    // Builds one row per nozzle, with one cell per column in the table's column order. A column
    // with no matching attribute keeps a default AttributeValue.
    for (const PlantNozzle& nozzle : item.nozzles) {
        std::string mark = !nozzle.tagName.empty() ? nozzle.tagName : nozzle.id;
        std::string where = "nozzle \"" + mark + "\" of \"" + owner.name + "\"";
        std::unordered_set<const PlantAttribute*> used;
        std::vector<AttributeValue> row;
        for (const AttributeDefinition* column : columns) {
            AttributeValue cell;
            // Mark comes from the nozzle's tag, else its ID, not from an attribute, so it never
            // uses one up.
            if (column->name == "Mark") {
                cell = AttributeValue::Text(mark);
            } else {
                // Size and Rating accept several file names; any other column matches an attribute
                // of its own name.
                const PlantAttribute* source =
                    column->name == "Size"
                        ? FindAttribute(nozzle.attributes,
                                        {"NominalDiameter", "NominalBore", "Size"})
                    : column->name == "Rating"
                        ? FindAttribute(nozzle.attributes, {"Rating", "PressureRating"})
                        : FindAttribute(nozzle.attributes, {column->name.c_str()});
                if (source) {
                    // The attribute is marked used before conversion, so one that fails to convert
                    // is not also warned about as having no column.
                    used.insert(source);
                    summary_.Attempt("The " + column->name + " of the " + where,
                                     [&] { cell = Convert(*column, *source, owner.name); });
                }
            }
            row.push_back(std::move(cell));
        }
        // Each attribute that no column used gets its own warning.
        for (const PlantAttribute& attribute : nozzle.attributes) {
            if (!used.contains(&attribute)) {
                summary_.Warn("The attribute \"" + attribute.name + "\" of the " + where +
                              " has no column in the nozzle schedule; it was ignored.");
            }
        }
        rows.push_back(std::move(row));
    }
    // All rows are written in one call, and then the equipment's schedule attribute is pointed at
    // the table.
    summary_.Attempt("The nozzle schedule of \"" + owner.name + "\"",
                     [&] { store_.Tables().Write(table, case_, rows, context_.author); });
    store_.Attributes().Set(ValueKey{equipment, schedule->name, case_},
                            AttributeValue::Reference(table), context_.author);
}

void XMpLantImporter::ImportSegment(const PlantSystem& system, const PlantSegment& segment,
                                    Oid target) {
    // The name is the segment tag, else the system tag, else "Line " and the segment ID: a segment
    // with ID "S7" and no tags is named "Line S7".
    std::string name = !segment.tagName.empty()  ? segment.tagName
                       : !system.tagName.empty() ? system.tagName
                                                 : "Line " + segment.id;
    Oid pipe = Create("Pipe", name);
    // Read back because Create may have made the name unique; messages and component names use the
    // stored one.
    std::string pipeName = store_.Objects().Get(pipe).name;
    if (!segment.id.empty()) {
        byId_.emplace(segment.id, pipe);
    }
    // System attributes are set first and segment attributes second, so where both carry the same
    // attribute the segment's value is set last.
    SetAttributes(pipe, system.attributes, false);
    SetAttributes(pipe, segment.attributes, false);

    // Connection ends that name a component of this segment are links inside the pipe and are
    // skipped below.
    std::unordered_set<std::string> componentIds;
    for (const PlantItem& component : segment.components) {
        componentIds.insert(component.id);
    }
    std::optional<Oid> from;
    std::optional<Oid> to;
    // Each connection end that is not internal is resolved to equipment. from takes the first
    // resolved FromID and keeps it, while to is overwritten by every resolved ToID, so the last
    // one stands.
    for (const PlantConnection& connection : segment.connections) {
        for (const std::string* id : {&connection.fromId, &connection.toId}) {
            if (id->empty() || componentIds.contains(*id)) {
                continue;
            }
            std::optional<Oid> equipment = EquipmentOf(*id);
            if (!equipment) {
                summary_.Warn("A connection of \"" + pipeName + "\" names \"" + *id +
                              "\", which is no equipment, instrument or nozzle of the file.");
                continue;
            }
            if (id == &connection.fromId && !from) {
                from = equipment;
            } else if (id == &connection.toId) {
                to = equipment;
            }
        }
    }
    // Each end is set only when it was found, each under its own labelled attempt.
    for (auto [attribute, equipment] :
         {std::pair{"FromEquipment", from}, std::pair{"ToEquipment", to}}) {
        if (equipment) {
            // Named captures: clang 14 cannot capture a structured binding.
            summary_.Attempt("The " + std::string(attribute) + " of \"" + pipeName + "\"",
                             [&, name = attribute, target = *equipment] {
                                 store_.Attributes().Set(ValueKey{pipe, name, case_},
                                                         AttributeValue::Reference(target),
                                                         context_.author);
                             });
        }
    }
    int position = 0;
    // Positions count from 1 in flow order, so the third untagged component of pipe "P-101" is
    // named "P-101-3".
    for (const PlantItem& component : segment.components) {
        ++position;
        // A component without a tag is named after its place in the pipe: its ID means
        // nothing outside the file.
        std::string componentName = !component.tagName.empty()
                                        ? component.tagName
                                        : pipeName + "-" + std::to_string(position);
        // Piping components register their IDs in byId_ too. They pass pipeComponent so that
        // "Material" maps to MaterialCode.
        Oid oid = CreateItem(component, PipingComponentClass(component.componentClass),
                             "piping component", componentName, true);
        // Components go into the pipe, which acts as their folder; the pipe goes into the target
        // only after all of them.
        store_.Folders().Add(pipe, oid);
    }
    store_.Folders().Add(target, pipe);
}

std::optional<Oid> XMpLantImporter::EquipmentOf(const std::string& id) {
    // An ID gives its object only when it is registered and the object's class derives from
    // ProcessPlantEquipment; otherwise the result is empty and the caller warns.
    auto found = byId_.find(id);
    if (found == byId_.end() ||
        !store_.Classes().IsDerived(store_.Objects().ClassName(found->second),
                                    "ProcessPlantEquipment")) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace workspace_server
