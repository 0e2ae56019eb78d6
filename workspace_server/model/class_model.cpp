/*
 * Caches classes, attribute definitions and class views read from the database, and adds new ones.
 * Each list is ordered by id, and LoadNewDefinitions reads only rows with a higher id than the
 * last cached one. Lookups load once, and after a cache miss they load again before giving up,
 * which picks up definitions written since the last load. Define methods insert rows and then
 * reload, so their results are visible at once. Inheritance is resolved by walking parentId links:
 * attributes and views are gathered along a class's chain of ancestors.
 */
#include "workspace_server/model/class_model.h"

#include "platform/text.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <algorithm>

namespace workspace_server {

namespace {

// Class names are looked up by their ASCII lowercase form, so "Pump" and "PUMP" find the same
// entry.
std::string Key(std::string_view name) {
    return platform::ToLowerAscii(name);
}

[[noreturn]] void ThrowUnknownClass(std::string_view name) {
    throw StorageError(DB_E_NOTFOUND, "There is no class named \"" + std::string(name) + "\".");
}

} // namespace

ClassModel::ClassModel(Database& database) : database_(database) {}

// Performs the full first load once. After that, misses trigger incremental reloads instead.
void ClassModel::EnsureLoaded() {
    if (!loaded_) {
        LoadNewDefinitions();
        loaded_ = true;
    }
}

// Uses the highest cached id of each kind as a watermark. This relies on rows being appended in
// ascending id order, so back() holds the highest id loaded. Classes load before attributes and
// views so their class names can be resolved from classesById_.
void ClassModel::LoadNewDefinitions() {
    ClassId lastClass = classes_.empty() ? 0 : classes_.back()->id;
    Query classQuery = database_.Prepare(
        "SELECT id, name, display_name, parent_id, is_abstract FROM classes WHERE id > ? "
        "ORDER BY id");
    classQuery.Bind(1, lastClass);
    while (classQuery.Step()) {
        auto info = std::make_unique<ClassInfo>();
        info->id = classQuery.Int64(0);
        info->name = classQuery.Text(1);
        info->displayName = classQuery.Text(2);
        // A NULL parent is stored as 0, which marks a root class.
        info->parentId = classQuery.IsNull(3) ? 0 : classQuery.Int64(3);
        info->isAbstract = classQuery.Bool(4);
        // The maps hold raw pointers into the unique_ptrs owned by classes_. The objects live on
        // the heap, so the pointers stay valid as the vector grows.
        classesById_[info->id] = info.get();
        classesByName_[Key(info->name)] = info.get();
        classes_.push_back(std::move(info));
    }

    AttributeId lastAttribute = attributes_.empty() ? 0 : attributes_.back()->id;
    Query attributeQuery = database_.Prepare(
        "SELECT a.id, a.class_id, a.name, a.display_name, a.data_type, a.multiplicity, d.name, "
        "e.name, a.target_class_id, a.is_table, a.is_deprecated, a.is_system, a.is_association, "
        "a.column_position, a.description FROM attribute_definitions a "
        "LEFT JOIN unit_dimensions d ON d.id = a.dimension_id "
        "LEFT JOIN enumerations e ON e.id = a.enumeration_id WHERE a.id > ? ORDER BY a.id");
    attributeQuery.Bind(1, lastAttribute);
    while (attributeQuery.Step()) {
        auto definition = std::make_unique<AttributeDefinition>();
        definition->id = attributeQuery.Int64(0);
        definition->classId = attributeQuery.Int64(1);
        definition->name = attributeQuery.Text(2);
        definition->displayName = attributeQuery.Text(3);
        // Data type text that cannot be parsed falls back to String.
        definition->type = ParseDataType(attributeQuery.Text(4)).value_or(DataType::String);
        // Only the text "n" makes a vector. Any other multiplicity is read as a single value.
        definition->isVector = attributeQuery.Text(5) == "n";
        definition->dimension = attributeQuery.Text(6);
        definition->enumeration = attributeQuery.Text(7);
        if (!attributeQuery.IsNull(8)) {
            // The target class is resolved from the cache only. An id that is not loaded leaves
            // targetClass empty.
            auto target = classesById_.find(attributeQuery.Int64(8));
            if (target != classesById_.end()) {
                definition->targetClass = target->second->name;
            }
        }
        definition->isTable = attributeQuery.Bool(9);
        definition->isDeprecated = attributeQuery.Bool(10);
        definition->isSystem = attributeQuery.Bool(11);
        definition->isAssociation = attributeQuery.Bool(12);
        if (!attributeQuery.IsNull(13)) {
            definition->columnPosition = attributeQuery.Int(13);
        }
        definition->description = attributeQuery.Text(14);
        auto owner = classesById_.find(definition->classId);
        if (owner != classesById_.end()) {
            definition->definingClass = owner->second->name;
        }
        attributesById_[definition->id] = definition.get();
        // Keeps each class's own attributes in id order, which is their order within one level of
        // Attributes.
        ownAttributes_[definition->classId].push_back(definition.get());
        attributes_.push_back(std::move(definition));
    }

    std::int64_t lastView = views_.empty() ? 0 : views_.back().id;
    // Marks where this pass's views begin, so member names are attached only to newly loaded
    // views.
    std::size_t firstNewView = views_.size();
    Query viewQuery = database_.Prepare(
        "SELECT id, class_id, name, is_default FROM class_views WHERE id > ? ORDER BY id");
    viewQuery.Bind(1, lastView);
    while (viewQuery.Step()) {
        StoredView stored;
        stored.id = viewQuery.Int64(0);
        stored.classId = viewQuery.Int64(1);
        stored.view.name = viewQuery.Text(2);
        stored.view.isDefault = viewQuery.Bool(3);
        auto owner = classesById_.find(stored.classId);
        if (owner != classesById_.end()) {
            stored.view.definingClass = owner->second->name;
        }
        views_.push_back(std::move(stored));
    }
    // Runs only when new views arrived. Rows come ordered by view and position, so each view's
    // attribute names are appended in their stored order.
    if (views_.size() > firstNewView) {
        Query members = database_.Prepare(
            "SELECT va.view_id, a.name FROM class_view_attributes va "
            "JOIN attribute_definitions a ON a.id = va.attribute_id WHERE va.view_id > ? "
            "ORDER BY va.view_id, va.position");
        members.Bind(1, lastView);
        while (members.Step()) {
            std::int64_t viewId = members.Int64(0);
            auto view = std::find_if(views_.begin() + static_cast<std::ptrdiff_t>(firstNewView),
                                     views_.end(),
                                     [viewId](const StoredView& v) { return v.id == viewId; });
            if (view != views_.end()) {
                view->view.attributes.push_back(members.Text(1));
            }
        }
    }
}

// Consults the cache only and never reloads.
const ClassInfo* ClassModel::FindCached(std::string_view name) const {
    auto found = classesByName_.find(Key(name));
    return found == classesByName_.end() ? nullptr : found->second;
}

// A miss reloads once to pick up classes defined since the last load. A class that is still
// unknown gives nullptr.
const ClassInfo* ClassModel::Find(std::string_view name) {
    EnsureLoaded();
    if (const ClassInfo* info = FindCached(name)) {
        return info;
    }
    LoadNewDefinitions();
    return FindCached(name);
}

const ClassInfo* ClassModel::Find(ClassId id) {
    EnsureLoaded();
    auto found = classesById_.find(id);
    if (found == classesById_.end()) {
        LoadNewDefinitions();
        found = classesById_.find(id);
    }
    return found == classesById_.end() ? nullptr : found->second;
}

const ClassInfo& ClassModel::Get(std::string_view name) {
    const ClassInfo* info = Find(name);
    if (!info) {
        ThrowUnknownClass(name);
    }
    return *info;
}

const ClassInfo& ClassModel::Get(ClassId id) {
    const ClassInfo* info = Find(id);
    if (!info) {
        // An unknown id is reported as a name such as "#12".
        ThrowUnknownClass("#" + std::to_string(id));
    }
    return *info;
}

// The empty-name check, the duplicate check (ignoring letter case, through Find) and the lookup of
// the parent, which throws if the parent is unknown, all run before the transaction. The display
// name defaults to the name.
ClassId ClassModel::DefineClass(std::string_view name, std::string_view displayName,
                                std::string_view parent, bool isAbstract) {
    if (name.empty()) {
        throw StorageError(E_INVALIDARG, "A class needs a name.");
    }
    if (Find(name)) {
        throw StorageError(DB_E_INTEGRITYVIOLATION,
                           "The class \"" + std::string(name) + "\" exists already.");
    }
    const ClassInfo* parentInfo = parent.empty() ? nullptr : &Get(parent);

    Transaction transaction(database_);
    database_.Execute(
        "INSERT INTO classes (name, display_name, parent_id, is_abstract) VALUES (?, ?, ?, ?)",
        {name, displayName.empty() ? name : displayName,
         parentInfo ? DbValue(parentInfo->id) : DbValue(), isAbstract});
    ClassId id = database_.LastInsertId();
    database_.Execute("INSERT INTO class_ancestors (class_id, ancestor_id, distance) "
                      "VALUES (?, ?, 0)",
                      {id, id});
    if (parentInfo) {
        // Copies the parent's ancestor rows with the distance raised by one. If parent P has rows
        // (P,P,0) and (P,Root,1), new class C gets (C,C,0), (C,P,1) and (C,Root,2).
        database_.Execute("INSERT INTO class_ancestors (class_id, ancestor_id, distance) "
                          "SELECT ?, ancestor_id, distance + 1 FROM class_ancestors "
                          "WHERE class_id = ?",
                          {id, parentInfo->id});
    }
    transaction.Commit();
    // Reloads after Commit so that Find returns the new class at once.
    LoadNewDefinitions();
    return id;
}

AttributeId ClassModel::DefineAttribute(std::string_view className, const AttributeSpec& spec) {
    const ClassInfo& owner = Get(className);
    if (spec.name.empty()) {
        throw StorageError(E_INVALIDARG, "An attribute needs a name.");
    }
    auto clash = [&](const ClassInfo* info) {
        auto own = ownAttributes_.find(info->id);
        if (own == ownAttributes_.end()) {
            return false;
        }
        return std::any_of(
            own->second.begin(), own->second.end(),
            [&](const AttributeDefinition* a) { return platform::IEquals(a->name, spec.name); });
    };
    // The clash check covers the class, its ancestors and all its subclasses, ignoring letter
    // case. As a result, a name can neither shadow nor be shadowed by another class's attribute.
    std::vector<const ClassInfo*> line = Ancestors(owner.name);
    std::vector<const ClassInfo*> below = Subclasses(owner.name);
    line.insert(line.end(), below.begin(), below.end());
    if (std::any_of(line.begin(), line.end(), clash)) {
        throw StorageError(DB_E_INTEGRITYVIOLATION, "The attribute \"" + spec.name +
                                                        "\" exists already on the class \"" +
                                                        owner.name + "\" or a related class.");
    }
    DbValue targetClass;
    if (spec.type == DataType::Object) {
        // An Object attribute without a target class points at the class named "Object", which
        // must exist or Get throws.
        targetClass =
            Get(spec.targetClass.empty() ? std::string_view("Object") : spec.targetClass).id;
    }
    DbValue dimension;
    // A dimension is looked up only for Real attributes. On other types it is ignored.
    if (spec.type == DataType::Real && !spec.dimension.empty()) {
        auto id =
            database_.QueryInt64("SELECT id FROM unit_dimensions WHERE name = ?", {spec.dimension});
        if (!id) {
            throw StorageError(DB_E_NOTFOUND,
                               "There is no units dimension named \"" + spec.dimension + "\".");
        }
        dimension = *id;
    }
    DbValue enumeration;
    // Enum attributes must name an existing enumeration. An empty name is looked up like any other
    // and throws when absent.
    if (spec.type == DataType::Enum) {
        auto id =
            database_.QueryInt64("SELECT id FROM enumerations WHERE name = ?", {spec.enumeration});
        if (!id) {
            throw StorageError(DB_E_NOTFOUND,
                               "There is no enumeration named \"" + spec.enumeration + "\".");
        }
        enumeration = *id;
    }

    Query insert = database_.Prepare(
        "INSERT INTO attribute_definitions (class_id, name, display_name, data_type, "
        "multiplicity, dimension_id, enumeration_id, target_class_id, is_table, is_deprecated, "
        "is_system, is_association, column_position, description) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // isTable is stored as true only for Object attributes. The display name defaults to the name.
    insert.BindAll({owner.id, spec.name, spec.displayName.empty() ? spec.name : spec.displayName,
                    DataTypeName(spec.type), spec.isVector ? "n" : "1", dimension, enumeration,
                    targetClass, spec.type == DataType::Object && spec.isTable, spec.isDeprecated,
                    spec.isSystem, spec.isAssociation, spec.columnPosition, spec.description});
    insert.Run();
    AttributeId id = database_.LastInsertId();
    LoadNewDefinitions();
    return id;
}

void ClassModel::DefineView(std::string_view className, std::string_view viewName,
                            const std::vector<std::string>& attributes, bool isDefault) {
    const ClassInfo& owner = Get(className);
    // "Default" is reserved in any letter case, because FindView maps that name to DefaultView.
    if (viewName.empty() || platform::IEquals(viewName, kDefaultViewName)) {
        throw StorageError(E_INVALIDARG, "A class view needs a name of its own.");
    }
    std::vector<AttributeId> ids;
    for (const std::string& name : attributes) {
        // Attributes are resolved through the class's full chain, so inherited attributes may be
        // listed. Their positions are numbered from 0 in the given order.
        const AttributeDefinition* definition = FindAttribute(owner.id, name);
        if (!definition) {
            throw StorageError(DB_E_NOTFOUND, "The class \"" + owner.name +
                                                  "\" has no attribute \"" + name + "\".");
        }
        ids.push_back(definition->id);
    }
    Transaction transaction(database_);
    database_.Execute("INSERT INTO class_views (class_id, name, is_default) VALUES (?, ?, ?)",
                      {owner.id, viewName, isDefault});
    std::int64_t viewId = database_.LastInsertId();
    int position = 0;
    for (AttributeId id : ids) {
        database_.Execute("INSERT INTO class_view_attributes (view_id, position, attribute_id) "
                          "VALUES (?, ?, ?)",
                          {viewId, position++, id});
    }
    transaction.Commit();
    LoadNewDefinitions();
}

bool ClassModel::IsDerived(std::string_view child, std::string_view ancestor) {
    const ClassInfo* childInfo = Find(child);
    const ClassInfo* ancestorInfo = Find(ancestor);
    return childInfo && ancestorInfo && IsDerived(childInfo->id, ancestorInfo->id);
}

// A class counts as derived from itself: the first step compares the class's own id.
bool ClassModel::IsDerived(ClassId child, ClassId ancestor) {
    const ClassInfo* info = Find(child);
    // The derivation is a tree built by adding classes under existing ones, so the walk
    // ends; the bound guards against a damaged file.
    for (std::size_t steps = 0; info && steps <= classes_.size(); ++steps) {
        if (info->id == ancestor) {
            return true;
        }
        info = info->parentId ? Find(info->parentId) : nullptr;
    }
    return false;
}

// Starts with the class itself and climbs to the root. An unknown name gives an empty list.
std::vector<const ClassInfo*> ClassModel::Ancestors(std::string_view name) {
    std::vector<const ClassInfo*> line;
    const ClassInfo* info = Find(name);
    while (info && line.size() <= classes_.size()) {
        line.push_back(info);
        info = info->parentId ? Find(info->parentId) : nullptr;
    }
    return line;
}

// Scans the cached classes and leaves out the root itself. With directOnly, only immediate
// children are matched; otherwise IsDerived walks each class's chain, so the cost grows with class
// count times depth.
std::vector<const ClassInfo*> ClassModel::Subclasses(std::string_view name, bool directOnly) {
    std::vector<const ClassInfo*> result;
    const ClassInfo* root = Find(name);
    if (!root) {
        return result;
    }
    for (const auto& info : classes_) {
        if (info->id == root->id) {
            continue;
        }
        if (directOnly ? info->parentId == root->id : IsDerived(info->id, root->id)) {
            result.push_back(info.get());
        }
    }
    return result;
}

std::vector<const ClassInfo*> ClassModel::Classes() {
    EnsureLoaded();
    std::vector<const ClassInfo*> result;
    for (const auto& info : classes_) {
        result.push_back(info.get());
    }
    return result;
}

std::vector<const AttributeDefinition*> ClassModel::Attributes(std::string_view className) {
    const ClassInfo* info = Find(className);
    return info ? Attributes(info->id) : std::vector<const AttributeDefinition*>{};
}

// Collects the chain upward and then walks it in reverse, so the root's attributes come first. For
// Root{DisplayName} and Pump{Flow}, Pump yields DisplayName and then Flow.
std::vector<const AttributeDefinition*> ClassModel::Attributes(ClassId classId) {
    std::vector<const ClassInfo*> line;
    const ClassInfo* info = Find(classId);
    while (info && line.size() <= classes_.size()) {
        line.push_back(info);
        info = info->parentId ? Find(info->parentId) : nullptr;
    }
    std::vector<const AttributeDefinition*> result;
    for (auto level = line.rbegin(); level != line.rend(); ++level) {
        auto own = ownAttributes_.find((*level)->id);
        if (own != ownAttributes_.end()) {
            result.insert(result.end(), own->second.begin(), own->second.end());
        }
    }
    return result;
}

const AttributeDefinition* ClassModel::FindAttribute(std::string_view className,
                                                     std::string_view name) {
    const ClassInfo* info = Find(className);
    return info ? FindAttribute(info->id, name) : nullptr;
}

// Returns the first match ignoring letter case in root-first order, so the definition nearest the
// root wins.
const AttributeDefinition* ClassModel::FindAttribute(ClassId classId, std::string_view name) {
    for (const AttributeDefinition* definition : Attributes(classId)) {
        if (platform::IEquals(definition->name, name)) {
            return definition;
        }
    }
    return nullptr;
}

// Returns the first definition in id order whose type and name (ignoring letter case) both match.
// A miss reloads once and then searches again.
const AttributeDefinition* ClassModel::FindAttributeOfAnyClass(std::string_view name,
                                                               DataType type) {
    EnsureLoaded();
    auto search = [&]() -> const AttributeDefinition* {
        for (const auto& definition : attributes_) {
            if (definition->type == type && platform::IEquals(definition->name, name)) {
                return definition.get();
            }
        }
        return nullptr;
    };
    const AttributeDefinition* found = search();
    if (!found) {
        LoadNewDefinitions();
        found = search();
    }
    return found;
}

const AttributeDefinition* ClassModel::FindAttribute(AttributeId id) {
    EnsureLoaded();
    auto found = attributesById_.find(id);
    if (found == attributesById_.end()) {
        LoadNewDefinitions();
        found = attributesById_.find(id);
    }
    return found == attributesById_.end() ? nullptr : found->second;
}

std::vector<ClassView> ClassModel::Views(std::string_view className) {
    std::vector<ClassView> result;
    // The class's own views come first, then each ancestor's, in load order at each level.
    for (const ClassInfo* level : Ancestors(className)) {
        for (const StoredView& stored : views_) {
            if (stored.classId == level->id) {
                result.push_back(stored.view);
            }
        }
    }
    return result;
}

// The first view flagged default wins, so a class's own default view overrides an ancestor's.
// Without one, a synthetic "Default" view lists every attribute; for an unknown class its
// attributes and definingClass stay empty.
ClassView ClassModel::DefaultView(std::string_view className) {
    for (ClassView& view : Views(className)) {
        if (view.isDefault) {
            return view;
        }
    }
    ClassView all;
    all.name = kDefaultViewName;
    all.isDefault = true;
    if (const ClassInfo* info = Find(className)) {
        all.definingClass = info->name;
        for (const AttributeDefinition* definition : Attributes(info->id)) {
            all.attributes.push_back(definition->name);
        }
    }
    return all;
}

std::optional<ClassView> ClassModel::FindView(std::string_view className,
                                              std::string_view viewName) {
    if (!Find(className)) {
        return std::nullopt;
    }
    // An empty name or "Default" returns DefaultView, which may be a class's own default view
    // under another name.
    if (viewName.empty() || platform::IEquals(viewName, kDefaultViewName)) {
        return DefaultView(className);
    }
    for (ClassView& view : Views(className)) {
        if (platform::IEquals(view.name, viewName)) {
            return view;
        }
    }
    return std::nullopt;
}

// Lists the definition the class sees, its own or inherited, plus each definition introduced by a
// subclass. The check classId == subclass->id skips inherited copies, so each definition appears
// only once.
std::vector<const AttributeDefinition*> ClassModel::AttributeInFamily(std::string_view className,
                                                                      std::string_view name) {
    std::vector<const AttributeDefinition*> definitions;
    if (const AttributeDefinition* own = FindAttribute(className, name)) {
        definitions.push_back(own);
    }
    for (const ClassInfo* subclass : Subclasses(className)) {
        const AttributeDefinition* found = FindAttribute(subclass->id, name);
        if (found && found->classId == subclass->id) {
            definitions.push_back(found);
        }
    }
    return definitions;
}

} // namespace workspace_server
