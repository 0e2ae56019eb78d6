#pragma once

#include "server/workspace.h"

#include <QList>
#include <QPointer>
#include <vector>

class CQueryEditor;
class QWidget;

// The query editors the main frame opened and that are still open. They follow the
// workspace: closing it cancels their requests and leaves them without one until the next
// workspace opens; none outlives the frame.
class CQueryEditorList {
public:
    CQueryEditorList() = default;
    ~CQueryEditorList();
    CQueryEditorList(const CQueryEditorList&) = delete;
    CQueryEditorList& operator=(const CQueryEditorList&) = delete;

    // A new editor on the workspace, shown beside the owner window.
    CQueryEditor* Open(const WorkspacePtr& workspace, QWidget* owner);
    void SetWorkspace(const WorkspacePtr& workspace);
    void CloseAll();
    std::vector<CQueryEditor*> Editors() const;

private:
    QList<QPointer<CQueryEditor>> editors_;
};
