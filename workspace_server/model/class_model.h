#pragma once

#include "workspace_server/model/class_definitions.h"
#include "workspace_server/storage/database.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace workspace_server {

// The classes of a workspace, their derivation, their attribute definitions (inherited
// down the derivation) and their views. Read once from the file and kept in memory;
// class names compare without regard to letter case ("DATASHEET" finds "Datasheet").
//
// Definitions are only ever added, so the pointers handed out stay valid for the life of
// the model. A name or id this connection does not know yet is looked up in the file
// once more, so that definitions another client added appear.
class ClassModel {
public:
    explicit ClassModel(Database& database);
    ClassModel(const ClassModel&) = delete;
    ClassModel& operator=(const ClassModel&) = delete;

    // parent empty for a root class. Throws when the name is taken or the parent unknown.
    ClassId DefineClass(std::string_view name, std::string_view displayName,
                        std::string_view parent = {}, bool isAbstract = false);
    // The name must be free along the whole derivation line of the class.
    AttributeId DefineAttribute(std::string_view className, const AttributeSpec& spec);
    // The attributes must be the class's own or inherited ones.
    void DefineView(std::string_view className, std::string_view viewName,
                    const std::vector<std::string>& attributes, bool isDefault = false);

    // nullptr when there is no such class.
    const ClassInfo* Find(std::string_view name);
    const ClassInfo* Find(ClassId id);
    // Throws DB_E_NOTFOUND when there is no such class.
    const ClassInfo& Get(std::string_view name);
    const ClassInfo& Get(ClassId id);

    // True when child is ancestor or derives from it; false when either is unknown.
    bool IsDerived(std::string_view child, std::string_view ancestor);
    bool IsDerived(ClassId child, ClassId ancestor);

    // The class itself, then its parent, up to its root.
    std::vector<const ClassInfo*> Ancestors(std::string_view name);
    // The classes derived from it (not itself), all of them or only the direct ones.
    std::vector<const ClassInfo*> Subclasses(std::string_view name, bool directOnly = false);
    std::vector<const ClassInfo*> Classes();

    // Inherited attributes first, from the root down, each class's in definition order.
    std::vector<const AttributeDefinition*> Attributes(std::string_view className);
    std::vector<const AttributeDefinition*> Attributes(ClassId classId);
    const AttributeDefinition* FindAttribute(std::string_view className, std::string_view name);
    const AttributeDefinition* FindAttribute(ClassId classId, std::string_view name);
    const AttributeDefinition* FindAttribute(AttributeId id);
    // The attribute as the class or one of its ancestors defines it, then as each class
    // derived from it defines it on its own: what a question about "the objects of this
    // class and of its subclasses" may ask. Empty when none of them has it.
    std::vector<const AttributeDefinition*> AttributeInFamily(std::string_view className,
                                                              std::string_view name);
    // The first attribute defined, by any class, with this name (any case) and type;
    // nullptr when there is none.
    const AttributeDefinition* FindAttributeOfAnyClass(std::string_view name, DataType type);

    // The views the class defines, then those of its ancestors, nearest first.
    std::vector<ClassView> Views(std::string_view className);
    // The nearest view marked default, else "Default": every attribute of the class.
    ClassView DefaultView(std::string_view className);
    // By name, without regard to case; "" and "Default" give the default view.
    std::optional<ClassView> FindView(std::string_view className, std::string_view viewName);

private:
    struct StoredView {
        std::int64_t id = 0;
        ClassId classId = 0;
        ClassView view;
    };

    void EnsureLoaded();
    void LoadNewDefinitions();
    const ClassInfo* FindCached(std::string_view name) const;

    Database& database_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    std::unordered_map<ClassId, const ClassInfo*> classesById_;
    std::unordered_map<std::string, const ClassInfo*> classesByName_; // lower-case keys
    std::vector<std::unique_ptr<AttributeDefinition>> attributes_;
    std::unordered_map<AttributeId, const AttributeDefinition*> attributesById_;
    std::unordered_map<ClassId, std::vector<const AttributeDefinition*>> ownAttributes_;
    std::vector<StoredView> views_;
};

} // namespace workspace_server
