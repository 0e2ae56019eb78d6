#include "shell/query_editor_list.h"

#include "dialogs/query/query_editor.h"

CQueryEditorList::~CQueryEditorList() {
    CloseAll();
}

CQueryEditor* CQueryEditorList::Open(const WorkspacePtr& workspace, QWidget* owner) {
    editors_.removeAll(nullptr);
    auto* editor = new CQueryEditor(workspace, owner);
    editors_.append(editor);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void CQueryEditorList::SetWorkspace(const WorkspacePtr& workspace) {
    for (CQueryEditor* editor : Editors()) {
        editor->SetWorkspace(workspace);
    }
}

void CQueryEditorList::CloseAll() {
    // Deleted at once, not at the next turn of the event loop: the session they ran on
    // goes right after.
    for (CQueryEditor* editor : Editors()) {
        delete editor;
    }
    editors_.clear();
}

std::vector<CQueryEditor*> CQueryEditorList::Editors() const {
    std::vector<CQueryEditor*> open;
    for (const QPointer<CQueryEditor>& editor : editors_) {
        if (editor) {
            open.push_back(editor);
        }
    }
    return open;
}
