/*
 * Turns the text of a package into a checked Package in one pass, or throws a service error before
 * anything is kept. Package::Read first rejects blank, oversized, non-UTF-8 and non-XML text and a
 * wrong root element. It then hands the root to PackageParser, which reads the header, the case
 * list, the objects and the structure into the Package it was given. Cases must be read before
 * objects, because every case an object, value or change names is looked up in the parser's case
 * set. Object ids named by values, cases and the structure are checked only after all objects are
 * known, and file content stays in the XML document the Package owns.
 */
#include "workspace_server/packages/package.h"

#include "platform/text.h"
#include "platform/xml.h"
#include "workspace_server/packages/base64.h"
#include "workspace_server/packages/package_format.h"
#include "workspace_server/services/core/service_operation.h"
#include "workspace_server/storage/storage_error.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace workspace_server {

namespace {

// Every damage report goes out as E_INVALIDARG with the same wording, so a caller sees one kind of
// error for any malformed part.
[[noreturn]] void Broken(const std::string& what) {
    ThrowServiceError(E_INVALIDARG, "The package is damaged: " + what + ". Nothing was imported.");
}

// Accepts only a text that std::from_chars reads completely as a decimal long long. "12a", " 12",
// "+12", an empty text and a number beyond long long's range all give nullopt, while "-3" reads
// and is left to the caller's range checks.
std::optional<long long> WholeNumber(std::string_view text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int RequiredId(pugi::xml_node node, const char* attribute) {
    std::optional<long long> id = WholeNumber(node.attribute(attribute).value());
    // An id must lie from 1 to the largest 32-bit int, so the cast below cannot overflow. 0 is
    // excluded, and PackageReference uses 0 for an object outside the package.
    if (!id || *id < 1 || *id > 0x7FFFFFFF) {
        Broken(platform::Format("an element %s has no valid %s (\"%s\")", node.name(), attribute,
                                node.attribute(attribute).value()));
    }
    return static_cast<int>(*id);
}

// A missing Index gives nullopt, but a present one must be a whole number from 0 to the largest
// 32-bit int. An empty or negative Index breaks the package rather than counting as absent.
std::optional<int> OptionalIndex(pugi::xml_node node) {
    pugi::xml_attribute attribute = node.attribute("Index");
    if (!attribute) {
        return std::nullopt;
    }
    std::optional<long long> index = WholeNumber(attribute.value());
    if (!index || *index < 0 || *index > 0x7FFFFFFF) {
        Broken(platform::Format("an element %s has an invalid Index (\"%s\")", node.name(),
                                attribute.value()));
    }
    return static_cast<int>(*index);
}

// Yields an empty string for a missing attribute, so optional attributes read as "" without a
// separate check.
std::string Text(pugi::xml_node node, const char* attribute) {
    return node.attribute(attribute).value();
}

std::string RequiredText(pugi::xml_node node, const char* attribute) {
    pugi::xml_attribute found = node.attribute(attribute);
    // A missing attribute and a present but empty one fail alike.
    if (!found || !*found.value()) {
        Broken(platform::Format("an element %s has no %s", node.name(), attribute));
    }
    return found.value();
}

// Case names compare without regard to letter case, as the workspace compares them.
std::string CaseKey(std::string_view name) {
    return platform::ToLowerAscii(name);
}

// Fills the Package it was constructed with, and Parse is its single entry point. Parse throws on
// the first damage found and leaves that Package partly filled; cases_ and referenced_ collect
// state across the whole call.
class PackageParser {
public:
    explicit PackageParser(Package& package) : package_(package) {}

    void Parse(pugi::xml_node root) {
        ReadHeader(root);
        // Cases come first because RequireCase, called while objects are read, checks names
        // against cases_, which this loop fills.
        for (pugi::xml_node node : root.child("Cases").children("Case")) {
            PackageCase packageCase;
            packageCase.name = RequiredText(node, "Name");
            // Restricted is true only for "True" in any letter case; a missing or other value
            // reads as false.
            packageCase.restricted = platform::IEquals(Text(node, "Restricted"), "True");
            for (pugi::xml_node member : node.children("Member")) {
                packageCase.members.push_back(RequiredId(member, "Object"));
            }
            // The lowercase key makes "Design" and "design" a duplicate, although the stored name
            // keeps its letters.
            if (!cases_.insert(CaseKey(packageCase.name)).second) {
                Broken("the case \"" + packageCase.name + "\" is listed twice");
            }
            package_.cases.push_back(std::move(packageCase));
        }
        for (pugi::xml_node node : root.child("Objects").children("Object")) {
            ReadObject(node);
        }
        // A missing Structure element (like a missing Cases or Objects element) yields a null node
        // whose children loops run zero times, so the package simply has no roots or containers.
        pugi::xml_node structure = root.child("Structure");
        for (pugi::xml_node node : structure.children("Root")) {
            package_.roots.push_back(RequiredId(node, "Object"));
        }
        for (pugi::xml_node node : structure.children("Container")) {
            PackageContainer container{RequiredId(node, "Object"), {}};
            for (pugi::xml_node member : node.children("Member")) {
                container.members.push_back(RequiredId(member, "Object"));
            }
            package_.containers.push_back(std::move(container));
        }
        // These checks run last, after every object id is in positions, because a value, case or
        // container may name an object listed later in the text.
        CheckCount(root);
        CheckReferences();
    }

private:
    // The version must read as a number of at least 1. A version above kPackageFormatVersion gets
    // its own code, STG_E_INVALIDHEADER, instead of E_INVALIDARG. The other header fields are free
    // text, empty when missing.
    void ReadHeader(pugi::xml_node root) {
        std::string versionText = Text(root, "FormatVersion");
        std::optional<long long> version = WholeNumber(versionText);
        if (!version || *version < 1) {
            Broken("its FormatVersion \"" + versionText + "\" is not a version number");
        }
        if (*version > kPackageFormatVersion) {
            ThrowServiceError(STG_E_INVALIDHEADER,
                              platform::Format("The package was written in format version %lld by "
                                               "a newer server; this server reads format version "
                                               "%d and older. Nothing was imported.",
                                               *version, kPackageFormatVersion));
        }
        // The cast cannot narrow, since the version here is at most kPackageFormatVersion.
        package_.formatVersion = static_cast<int>(*version);
        package_.fromWorkspace = Text(root, "FromWorkspace");
        package_.exported = Text(root, "Exported");
        package_.by = Text(root, "By");
        package_.description = Text(root, "Description");
    }

    void ReadObject(pugi::xml_node node) {
        PackageObject object;
        object.id = RequiredId(node, "Id");
        // The position recorded is the index the object will have after the push_back at the end;
        // for example, the third object read gets 2. A repeated id fails here, before anything
        // else of the object is read.
        if (!package_.positions.emplace(object.id, package_.objects.size()).second) {
            Broken(platform::Format("the object id %d is used twice", object.id));
        }
        object.className = RequiredText(node, "Class");
        object.name = Text(node, "Name");
        object.governingCase = Text(node, "GoverningCase");
        // An empty governing case is allowed; a named one must be in the case list.
        RequireCase(object.governingCase);
        for (pugi::xml_node value : node.children("Value")) {
            object.values.push_back(ReadValue(value));
        }
        // A missing History element gives no changes. A change's Case may be empty, but its
        // Attribute and DateTime may not.
        for (pugi::xml_node change : node.child("History").children("Change")) {
            PackageChange entry;
            entry.attribute = RequiredText(change, "Attribute");
            entry.caseName = Text(change, "Case");
            RequireCase(entry.caseName);
            entry.index = OptionalIndex(change);
            entry.user = Text(change, "User");
            entry.application = Text(change, "Application");
            entry.computer = Text(change, "Computer");
            entry.changedAt = RequiredText(change, "DateTime");
            entry.newValue = Text(change, "NewValue");
            object.history.push_back(std::move(entry));
        }
        // Only the file's metadata is read here. chunks keeps the File node, so its Chunk children
        // are decoded later from the document the Package owns. Size must be a whole number of at
        // least 0, Sha256 is not checked, and the content counts as included only for "Included"
        // in any letter case.
        if (pugi::xml_node file = node.child("File")) {
            PackageFileContent content;
            content.fileName = Text(file, "Name");
            std::optional<long long> size = WholeNumber(Text(file, "Size"));
            if (!size || *size < 0) {
                Broken("the file of \"" + object.name + "\" has no valid Size");
            }
            content.size = *size;
            content.sha256 = Text(file, "Sha256");
            content.included = platform::IEquals(Text(file, "Content"), "Included");
            content.chunks = file;
            object.file = std::move(content);
        }
        package_.objects.push_back(std::move(object));
    }

    PackageValue ReadValue(pugi::xml_node node) {
        PackageValue value;
        value.attribute = RequiredText(node, "Attribute");
        // Unlike a change, a value must name its case.
        value.caseName = RequiredText(node, "Case");
        RequireCase(value.caseName);
        value.index = OptionalIndex(node);
        value.value.data = Text(node, "Data");
        // With an Encoding attribute, Data is base64 text and is replaced by the decoded bytes,
        // and only "base64" in any letter case is known. Without Encoding, Data is kept as
        // written.
        if (pugi::xml_attribute encoding = node.attribute("Encoding")) {
            if (!platform::IEquals(encoding.value(), "base64")) {
                Broken(std::string("a value has the unknown encoding \"") + encoding.value() +
                       "\"");
            }
            std::optional<std::string> bytes = Base64Decode(value.value.data);
            if (!bytes) {
                Broken("the value " + value.attribute + " is not valid base64");
            }
            value.value.data = std::move(*bytes);
        }
        value.value.unit = Text(node, "Units");
        value.value.prefix = Text(node, "Prefix");
        value.value.postfix = Text(node, "Postfix");
        value.value.substitution = Text(node, "Substitution");
        // An Object attribute wins over RefName when both are present. An in-package reference
        // queues its id in referenced_ for CheckReferences; a RefName reference keeps object 0 and
        // is not checked against the package.
        if (node.attribute("Object")) {
            value.reference = PackageReference{RequiredId(node, "Object"), {}, {}};
            referenced_.push_back(value.reference->object);
        } else if (node.attribute("RefName")) {
            value.reference = PackageReference{0, Text(node, "RefName"), Text(node, "RefClass")};
        }
        return value;
    }

    void RequireCase(const std::string& name) {
        // Empty names pass, because optional case attributes read as "".
        if (!name.empty() && !cases_.contains(CaseKey(name))) {
            Broken("the case \"" + name + "\" is used but not listed");
        }
    }

    void CheckCount(pugi::xml_node root) {
        // The header's count catches a package cut off between two whole objects.
        pugi::xml_attribute count = root.attribute("ObjectCount");
        // Checked only when ObjectCount is present. A count that does not read as a number gives
        // nullopt, which never equals the size, so "three" fails just as "3" does with two objects
        // read.
        if (count &&
            WholeNumber(count.value()) != static_cast<long long>(package_.objects.size())) {
            Broken(platform::Format("it announces %s objects but holds %zu", count.value(),
                                    package_.objects.size()));
        }
    }

    void CheckReferences() {
        // One message pattern serves every kind of dangling id; where names the kind of holder.
        auto require = [&](int id, const char* where) {
            if (!package_.positions.contains(id)) {
                Broken(platform::Format("%s refers to the object id %d, which it does not hold",
                                        where, id));
            }
        };
        for (int id : referenced_) {
            require(id, "a value");
        }
        for (const PackageCase& packageCase : package_.cases) {
            for (int id : packageCase.members) {
                require(id, "a case");
            }
        }
        for (int id : package_.roots) {
            require(id, "the structure");
        }
        for (const PackageContainer& container : package_.containers) {
            // The container's own object is checked as well as each of its members.
            require(container.object, "the structure");
            for (int id : container.members) {
                require(id, "the structure");
            }
        }
    }

    Package& package_;
    std::unordered_set<std::string> cases_;
    std::vector<int> referenced_;
};

} // namespace

const PackageObject* Package::Find(int id) const {
    auto found = positions.find(id);
    // positions holds indexes into objects, which ReadObject keeps in step. The pointer stays
    // valid only while objects is not changed.
    return found == positions.end() ? nullptr : &objects[found->second];
}

Package Package::Read(std::string_view text) {
    // Text made only of spaces, tabs and line breaks counts as empty.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        ThrowServiceError(E_INVALIDARG, "The package is empty. Nothing was imported.");
    }
    // The limit is shown in MiB by shifting right 20 bits; with kMaxPackageBytes at 512 << 20, the
    // message says 512.
    if (text.size() > kMaxPackageBytes) {
        ThrowServiceError(E_INVALIDARG,
                          platform::Format("The package is larger than %zu MiB. Nothing was "
                                           "imported.",
                                           kMaxPackageBytes >> 20));
    }
    // The offset FindInvalidUtf8 returns goes into the message so the damaged spot can be found.
    if (std::size_t at = platform::FindInvalidUtf8(text); at != std::string_view::npos) {
        ThrowServiceError(E_INVALIDARG,
                          platform::Format("The package is not UTF-8 text (at byte %zu); it may "
                                           "be damaged. Nothing was imported.",
                                           at));
    }
    // Holding the document by unique_ptr keeps the nodes stored in content.chunks pointing into
    // the same document when the Package is moved out of this function.
    Package package;
    package.document = std::make_unique<pugi::xml_document>();
    platform::XmlLoadResult loaded = platform::LoadXml(text, *package.document);
    if (!loaded) {
        ThrowServiceError(E_INVALIDARG,
                          "The package is not well-formed XML; it may be truncated (" +
                              loaded.error + "). Nothing was imported.");
    }
    pugi::xml_node root = package.document->document_element();
    // The root is compared through platform::BaseName rather than by its full name; the message
    // shows root.name() as written.
    if (platform::BaseName(root) != kPackageRoot) {
        ThrowServiceError(E_INVALIDARG, "This is not a package: its root element is \"" +
                                            std::string(root.name()) + "\", not \"" + kPackageRoot +
                                            "\". Nothing was imported.");
    }
    // The parser fills package in place, so a throw from Parse discards the partly filled package
    // along with it.
    PackageParser(package).Parse(root);
    return package;
}

} // namespace workspace_server
