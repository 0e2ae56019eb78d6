/*
 * Applies a user's change to an open enumeration: adding an option, or removing one with or
 * without a replacement. Every change starts in Modifiable, which checks that the enumeration
 * exists, that the author may modify it and that it is open. Removal then rewrites each stored
 * value that uses the option, and only after that does the option leave the list and the component
 * mapping get renamed.
 */
#include "workspace_server/services/reference_data/enumeration_changes.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/services/attributes/enumeration_values.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/services/reference_data/option_usage.h"
#include "workspace_server/services/reference_data/reference_data_rights.h"
#include "workspace_server/storage/storage_error.h"

#include <optional>

namespace workspace_server {

namespace {

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// An option must be a value users can type and see; the editors' own entries are not.
void RequireUsableName(std::string_view option) {
    if (option.empty()) {
        ThrowServiceError(E_INVALIDARG, "An option needs a name");
    }
    // The comparison ignores case, so either editor entry in any letter case is refused.
    for (std::string_view entry : {EnumerationValues::kEnterNewValue, EnumerationValues::kClear}) {
        if (platform::IEquals(option, entry)) {
            ThrowServiceError(E_INVALIDARG, Quoted(option) + " cannot be an option");
        }
    }
}

} // namespace

Enumeration EnumerationChanges::Modifiable(std::string_view name) {
    std::optional<Enumeration> enumeration = store_.Enumerations().Find(name);
    if (!enumeration) {
        ThrowServiceError(DB_E_NOTFOUND, "There is no enumeration named " + Quoted(name));
    }
    // The right is checked before the closed state, so a user without the right gets the rights
    // error even for a closed enumeration.
    ReferenceDataRights::RequireMayModify(store_, enumeration->name);
    if (enumeration->isClosed) {
        ThrowServiceError(E_ACCESSDENIED, "The enumeration " + Quoted(enumeration->name) +
                                              " is closed: its options cannot be changed");
    }
    // This is a copy, and the later steps change the store, not this value; for that reason Add
    // and RemoveReplace re-read the enumeration before answering.
    return *enumeration;
}

Enumeration EnumerationChanges::Add(std::string_view name, std::string_view option) {
    Enumeration enumeration = Modifiable(name);
    RequireUsableName(option);
    if (std::optional<std::string> existing =
            store_.Enumerations().FindOption(enumeration.name, option)) {
        ThrowServiceError(E_INVALIDARG, "The option " + Quoted(*existing) +
                                            " already exists in the enumeration " +
                                            Quoted(enumeration.name));
    }
    store_.Enumerations().AddExtension(enumeration.name, option);
    return *store_.Enumerations().Find(enumeration.name);
}

Enumeration EnumerationChanges::RemoveReplace(std::string_view name, std::string_view option,
                                              std::string_view replacement) {
    Enumeration enumeration = Modifiable(name);
    std::optional<std::string> stored = store_.Enumerations().FindOption(enumeration.name, option);
    if (!stored) {
        ThrowServiceError(DB_E_NOTFOUND, "The enumeration " + Quoted(enumeration.name) +
                                             " has no option " + Quoted(option));
    }
    for (std::size_t i = 0; i < enumeration.options.size(); ++i) {
        // Only extensions may go. A match with a built-in option stops the change with
        // E_ACCESSDENIED before anything is written.
        if (enumeration.options[i] == *stored && !enumeration.isExtension[i]) {
            ThrowServiceError(E_ACCESSDENIED,
                              "The option " + Quoted(*stored) + " is built into the enumeration " +
                                  Quoted(enumeration.name) +
                                  ": only options added as extensions can be removed or renamed");
        }
    }
    std::string replaced =
        replacement.empty() ? std::string() : Replacement(enumeration, *stored, replacement);
    // Values are rewritten while the option is still listed; only then is the option removed.
    RewriteUses(enumeration, *stored, replaced);
    store_.Enumerations().RemoveOption(enumeration.name, *stored);
    // The mapping follows the option: with a replacement, its mapped name changes, and on removal
    // the empty name is passed.
    store_.ComponentMappings().RenameComponent(enumeration.name, *stored, replaced);
    return *store_.Enumerations().Find(enumeration.name);
}

std::string EnumerationChanges::Replacement(const Enumeration& enumeration,
                                            const std::string& option,
                                            std::string_view replacement) {
    RequireUsableName(replacement);
    // A change of letter case alone is also refused: replacing "Steam" with "steam" fails here.
    if (platform::IEquals(option, replacement)) {
        ThrowServiceError(E_INVALIDARG,
                          "The option " + Quoted(option) + " cannot be replaced by itself");
    }
    std::optional<std::string> existing =
        store_.Enumerations().FindOption(enumeration.name, replacement);
    // In lists other than the component lists, an existing replacement is allowed, and the uses
    // are merged into that option.
    if (existing && ReferenceDataRights::IsComponentList(enumeration.name)) {
        // Two components of one name would merge their mappings and stream data unseen.
        ThrowServiceError(E_INVALIDARG, "The component " + Quoted(*existing) +
                                            " already exists: choose a different name");
    }
    // The stored spelling of an existing option wins, so the rewritten uses take its case rather
    // than the request's.
    return existing ? *existing : store_.Enumerations().AddExtension(enumeration.name, replacement);
}

void EnumerationChanges::RewriteUses(const Enumeration& enumeration, const std::string& option,
                                     const std::string& replacement) {
    OptionUsage usage(store_, enumeration.name, option);
    // Called before any value is touched; the verb it receives names the change in its message.
    usage.RequireChangeable(author_.user, replacement.empty() ? "removed" : "replaced");
    for (const OptionUse& use : usage.Uses()) {
        ValueKey key(use.value.oid, use.value.attribute, use.value.caseId, use.value.index);
        if (replacement.empty()) {
            store_.Attributes().ClearInPlace(key, author_);
        } else {
            AttributeValue value = use.value.value;
            // Only the data changes; the rest of the stored value is kept as it was.
            value.data = replacement;
            store_.Attributes().Set(key, value, author_);
        }
    }
}

} // namespace workspace_server
