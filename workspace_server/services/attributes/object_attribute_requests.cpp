/*
 * Each public method handles one request element. It checks the element's name, reads and
 * validates the element's XML attributes with the Read and Require helpers, which throw
 * E_INVALIDARG on malformed input, and then changes the workspace through the store. Assert and
 * Remove share ResolveTarget, which checks the owner's write rights before it looks up the
 * attribute and the case, so a request on an object the user may not change fails before anything
 * else is examined. The ChangeAuthor is held by reference, so it must outlive the object.
 */
#include "workspace_server/services/attributes/object_attribute_requests.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/cases/case_selection.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/objects/claim_rules.h"
#include "workspace_server/services/objects/write_rights.h"

#include <charconv>
#include <optional>

namespace workspace_server {

namespace {

[[noreturn]] void Malformed(const std::string& request, const std::string& why) {
    ThrowServiceError(E_INVALIDARG, "The " + request + " request is not valid: " + why);
}

void RequireName(const pugi::xml_node& request, const char* name) {
    // The base name is compared exactly, so letter case matters.
    if (platform::BaseName(request) != name) {
        Malformed(name, "its element is \"" + std::string(platform::BaseName(request)) + "\"");
    }
}

std::optional<std::int32_t> ReadInteger(const pugi::xml_node& request, const char* name) {
    pugi::xml_attribute attribute = request.attribute(name);
    // A missing attribute gives no value. A present one must be a whole decimal int32 with nothing
    // around it, so "", " 5", "5x" and "3000000000" are all malformed.
    if (!attribute) {
        return std::nullopt;
    }
    std::string_view text = attribute.value();
    std::int32_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        Malformed(std::string(platform::BaseName(request)),
                  std::string(name) + " \"" + attribute.value() + "\" is not a number");
    }
    return value;
}

Oid RequireOid(const pugi::xml_node& request, const char* name) {
    std::optional<std::int32_t> oid = ReadInteger(request, name);
    // Zero and negative OIDs are treated as missing.
    if (!oid || *oid <= 0) {
        Malformed(std::string(platform::BaseName(request)), std::string("it has no ") + name);
    }
    return *oid;
}

std::string RequireText(const pugi::xml_node& request, const char* name) {
    // A missing attribute reads as empty text, so missing and empty are refused alike.
    std::string text = request.attribute(name).value();
    if (text.empty()) {
        Malformed(std::string(platform::BaseName(request)), std::string("it has no ") + name);
    }
    return text;
}

bool ReadFlag(const pugi::xml_node& request, const char* name) {
    std::string_view text = request.attribute(name).value();
    // Missing or empty means false. "true" and "false" ignore letter case, but the digits must
    // match exactly, and anything else is malformed rather than false.
    if (text.empty() || platform::IEquals(text, "false") || text == "0") {
        return false;
    }
    if (platform::IEquals(text, "true") || text == "1" || text == "-1") {
        return true;
    }
    Malformed(std::string(platform::BaseName(request)),
              std::string(name) + " \"" + std::string(text) + "\" is neither True nor False");
}

// The object attribute a request names, on an object that exists.
struct Target {
    ObjectRecord owner;
    const AttributeDefinition* definition = nullptr;
    CaseId caseId = 0;
};

// The owner of the attribute must be one the user may change.
Target ResolveTarget(WorkspaceStore& store, const ChangeAuthor& author,
                     const pugi::xml_node& request) {
    Target target;
    target.owner =
        WriteRights(store, author.user).RequireValuesChangeable(RequireOid(request, "OID"));
    std::string name = RequireText(request, "Name");
    target.definition = store.Classes().FindAttribute(target.owner.classId, name);
    if (!target.definition) {
        ThrowServiceError(DISP_E_MEMBERNOTFOUND, "The class \"" + target.owner.className +
                                                     "\" has no attribute \"" + name + "\"");
    }
    // The CaseName text is passed as it stands, empty when the attribute is missing, and only the
    // id of the resolved case is kept.
    target.caseId = CaseSelection::Resolve(store.Cases(), target.owner.oid,
                                           request.attribute("CaseName").value())
                        .id;
    return target;
}

void RequireObjectAttribute(const AttributeDefinition& definition) {
    if (definition.type != DataType::Object) {
        ThrowServiceError(E_INVALIDARG,
                          "The attribute \"" + definition.name + "\" holds no objects");
    }
}

// The class below the root that the class descends from: folders, items or tables.
std::string KindOf(ClassModel& classes, const std::string& className) {
    // Takes the next-to-last entry of the ancestor line; with fewer than two entries, the class's
    // own name is returned instead.
    std::vector<const ClassInfo*> line = classes.Ancestors(className);
    return line.size() >= 2 ? line[line.size() - 2]->name : className;
}

} // namespace

ObjectAttributeRequests::ObjectAttributeRequests(WorkspaceStore& store, const ChangeAuthor& author)
    : store_(store), author_(author) {}

void ObjectAttributeRequests::Assert(const pugi::xml_node& request) {
    RequireName(request, "AssertAttribute");
    Target target = ResolveTarget(store_, author_, request);
    const AttributeDefinition& definition = *target.definition;
    RequireObjectAttribute(definition);
    AttributeStore& values = store_.Attributes();
    // Index is read for both kinds of attribute, but only a vector uses it.
    std::optional<std::int32_t> index = ReadInteger(request, "Index");

    std::vector<AttributeValue> elements;
    std::size_t at = 0;
    if (definition.isVector) {
        elements = values.GetVector(target.owner.oid, definition.name, target.caseId);
        // Valid places run from -1 to the element count. With three elements, 0 to 2 insert before
        // that element, 3, -1 or no Index append, and -2 or 4 fail with DISP_E_BADINDEX.
        if (index && (*index < -1 || *index > static_cast<int>(elements.size()))) {
            ThrowServiceError(DISP_E_BADINDEX, "The attribute \"" + definition.name +
                                                   "\" has no place " + std::to_string(*index));
        }
        at = !index || *index == -1 ? elements.size() : static_cast<std::size_t>(*index);
    } else if (auto held = values.Get({target.owner.oid, definition.name, target.caseId});
               held && held->reference != 0) {
        // Only a held reference other than 0 is refused; an empty value is overwritten.
        ThrowServiceError(E_INVALIDARG, "The attribute \"" + definition.name +
                                            "\" holds an object already; remove it first");
    }

    // A missing NewObjectID, or 0, means that a new object is created.
    Oid item = ReadInteger(request, "NewObjectID").value_or(0);
    if (item != 0) {
        // Only the lookup is made; the record is not used, and its class is not compared with the
        // attribute's target class here.
        store_.Objects().Get(item);
    } else {
        const ClassInfo& itemClass = store_.Classes().Get(definition.targetClass);
        // Only a concrete target class is created here; for an abstract one, the caller must pass
        // an existing object.
        if (itemClass.isAbstract) {
            ThrowServiceError(E_INVALIDARG, "The attribute \"" + definition.name +
                                                "\" holds objects of the abstract class \"" +
                                                itemClass.name + "\": insert an existing one");
        }
        // The name is the owner's name, a blank and the attribute's display name, or its name when
        // that is empty. A vector adds the 1-based place: inserting at 2 for owner "Pump" and
        // attribute "Inlets" gives "Pump Inlets 3".
        std::string name =
            target.owner.name + " " +
            (definition.displayName.empty() ? definition.name : definition.displayName);
        if (definition.isVector) {
            name += " " + std::to_string(at + 1);
        }
        // The new object exists before the attribute is written, and it is created with the same
        // author as the value change.
        item = store_.Objects().Create(NewObject{itemClass.name, name}, author_);
    }

    if (definition.isVector) {
        // The element goes into the copy read earlier and the whole vector is written back, so the
        // later elements move up one place.
        elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at),
                        AttributeValue::Reference(item));
        values.SetVector(target.owner.oid, definition.name, target.caseId, elements, author_);
    } else {
        values.Set({target.owner.oid, definition.name, target.caseId},
                   AttributeValue::Reference(item), author_);
    }
}

void ObjectAttributeRequests::Remove(const pugi::xml_node& request) {
    RequireName(request, "RemoveAttribute");
    Target target = ResolveTarget(store_, author_, request);
    const AttributeDefinition& definition = *target.definition;
    // DeleteItem is read before the type check, so it demands an Object attribute only when it is
    // true; any attribute can be emptied with it false or missing.
    bool deleteItem = ReadFlag(request, "DeleteItem");
    if (deleteItem) {
        RequireObjectAttribute(definition);
    }
    AttributeStore& values = store_.Attributes();
    ValueKey key(target.owner.oid, definition.name, target.caseId);
    std::optional<AttributeValue> held;
    if (definition.isVector) {
        std::optional<std::int32_t> index = ReadInteger(request, "Index");
        std::vector<AttributeValue> elements =
            values.GetVector(target.owner.oid, definition.name, target.caseId);
        // Unlike in Assert, Index is required here and must name an existing element, from 0 to
        // Count-1.
        if (!index || *index < 0 || *index >= static_cast<int>(elements.size())) {
            ThrowServiceError(DISP_E_BADINDEX,
                              "The attribute \"" + definition.name + "\" has no element " +
                                  (index ? std::to_string(*index) : std::string("without Index")));
        }
        // The key carries the index, so Clear acts on that one element only.
        key.index = *index;
        held = elements[static_cast<std::size_t>(*index)];
    } else {
        held = values.Get(key);
    }
    // Nothing is deleted when the removed value holds no object (no value, or reference 0), even
    // with DeleteItem true.
    bool deletes = deleteItem && held && held->reference != 0;
    if (deletes) {
        // Deleting the held object asks what DeleteObjects asks of it.
        ObjectRecord item = store_.Objects().Get(held->reference);
        ClaimRules(author_.user).RequireNotClaimedByOther(item, "deleted");
        WriteRights(store_, author_.user).Require(item);
    }
    // The reference is cleared first, so the object is no longer held by this attribute when it is
    // deleted.
    values.Clear(key, author_);
    if (deletes) {
        store_.Objects().Delete(held->reference);
    }
}

void ObjectAttributeRequests::ChangeClass(const pugi::xml_node& request) {
    RequireName(request, "ChangeAttributeClass");
    ObjectRecord object =
        WriteRights(store_, author_.user).RequireValuesChangeable(RequireOid(request, "OID"));
    std::string className = RequireText(request, "NewClass");
    ClassModel& classes = store_.Classes();
    const ClassInfo* newClass = classes.Find(className);
    if (!newClass) {
        ThrowServiceError(E_INVALIDARG, "There is no class \"" + className + "\"");
    }
    // Asking for the object's current class does nothing and returns before the kind and holder
    // checks.
    if (newClass->id == object.classId) {
        return;
    }
    // Both sides are reduced to their ancestor just below the root, so an item may become another
    // item class but never a folder.
    if (KindOf(classes, newClass->name) != KindOf(classes, object.className)) {
        ThrowServiceError(E_INVALIDARG,
                          "A " + object.className + " cannot become a " + newClass->name);
    }
    // Every value that refers to the object is checked, and the first one that refuses stops the
    // change before anything is written. A holder attribute that the holder's class no longer
    // defines, or one with no target class, accepts any class.
    for (const ValueRecord& reference : store_.Attributes().ReferencesTo(object.oid)) {
        ObjectRecord holder = store_.Objects().Get(reference.oid);
        const AttributeDefinition* definition =
            classes.FindAttribute(holder.classId, reference.attribute);
        if (definition && !definition->targetClass.empty() &&
            !classes.IsDerived(newClass->name, definition->targetClass)) {
            ThrowServiceError(E_INVALIDARG, "\"" + object.name + "\" is held by the attribute \"" +
                                                definition->name + "\" of \"" + holder.name +
                                                "\", which takes only a " +
                                                definition->targetClass);
        }
    }
    // This is reached only after every holder accepted the new class.
    store_.Objects().ChangeClass(object.oid, newClass->name);
}

} // namespace workspace_server
