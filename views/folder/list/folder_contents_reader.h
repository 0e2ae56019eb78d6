#pragma once

#include "views/folder/list/folder_row.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CWorkspaceSession;

// What a folder-contents reply gave: the rows in reply order, and where reading stopped
// when a value could not be converted to its DataType.
struct FolderContents {
    std::vector<FolderRow> rows;
    // Empty when the whole reply was read; otherwise says which value stopped the
    // reading. The rows before that object are kept, the object itself is not.
    std::string conversionFailure;
};

// Reads a "FolderContents" reply into rows and cells. Anything that is not such a reply
// (not XML, another root) reads as no rows. Cell texts follow the user's locale (QLocale)
// for reals and dates.
class CFolderContentsReader {
public:
    // Whether a class is, or derives from, "PbsV2TemplateContainer".
    using TemplateContainerQuestion = std::function<bool(const std::string& className)>;

    explicit CFolderContentsReader(TemplateContainerQuestion isTemplateContainer);
    // Asks the open workspace through the session's class derivation question; a failed
    // question counts as "not derived".
    explicit CFolderContentsReader(CWorkspaceSession& session);

    FolderContents Read(std::string_view replyText) const;

    // The icon index of a row's first cell by its kind; asks the derivation question only
    // for kinds that no name decides.
    static int KindIcon(const std::string& kind, const std::string& className,
                        const std::function<bool(const std::string&)>& isTemplateContainer);

private:
    // The first cell's icon of each row, by its kind and, for a file, whether someone holds
    // it checked out. Asks the derivation question, so on the reading thread only.
    void SetIcons(std::vector<FolderRow>& rows, const std::vector<char>& checkedOut) const;

    TemplateContainerQuestion isTemplateContainer_;
};
