/*
 * Stands in for the main explorer frame in view tests. Each call a view or pane makes through
 * IExplorerFrame is appended to a public vector or counter. The few answers the frame gives back
 * (the selected tree folder, whether a label edit is running, fixed column scrolling) come from
 * public fields a test sets beforehand. Update hints are flattened by Record into Update values,
 * so a test compares plain strings instead of holding XML nodes. Context menus are kept per name
 * in contextMenus, which owns them for the frame's lifetime.
 */
#pragma once

#include "views/common/explorer_frame.h"
#include "views/common/update_hint.h"

#include <QMenu>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The main frame as the views and panes see it, recording what they ask. The folder tree's
// selection is whatever the test sets.
class RecordingExplorerFrame : public IExplorerFrame {
public:
    // A flattened copy of one update hint, so a test can compare it after the hint and its XML are
    // gone; xml stays empty when the hint carried no node.
    struct Update {
        std::int32_t hint;
        std::int32_t oid;
        std::string text;
        std::string xml; // the hint's XML node, printed
    };

    void OpenView(ViewKind kind, std::int32_t oid) override { openedViews.emplace_back(kind, oid); }
    void CloseAttributesView(std::int32_t oid) override { closedAttributeViews.push_back(oid); }

    std::optional<TreeFolder> SelectedTreeFolder() override { return treeFolder; }
    void SelectTreeFolder(std::int32_t oid) override { selectedTreeFolders.push_back(oid); }
    void UpdateFolderTree(std::int32_t hint, const UpdateHint& update) override {
        treeUpdates.push_back(Record(hint, update));
    }
    void PasteIntoTreeFolder() override { ++treePastes; }
    // The key is counted only while treeLabelEditing is set. The return value tells the caller
    // whether the frame took the Delete key, so with the flag false the caller must handle it
    // itself.
    bool PassDeleteToTreeLabelEdit() override {
        if (treeLabelEditing) {
            ++deleteKeysToTree;
        }
        return treeLabelEditing;
    }

    void UpdateViews(std::int32_t hint, const UpdateHint& update) override {
        viewUpdates.push_back(Record(hint, update));
    }
    void UpdateViewsOfKind(ViewKind kind, std::int32_t hint, const UpdateHint& update) override {
        kindUpdates.emplace_back(kind, Record(hint, update));
    }

    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    bool FixedColumnScrolling() const override { return fixedColumnScrolling; }
    void SetCanChangeUnits(bool canChange) override { canChangeUnits = canChange; }

    // The menu for a name is created on first request and reused afterwards, so pointers handed
    // out earlier keep pointing at a live menu.
    QMenu* ContextMenu(const QString& name) override {
        std::unique_ptr<QMenu>& menu = contextMenus[name];
        if (!menu) {
            menu = std::make_unique<QMenu>();
        }
        // Emptied on every request so the caller always fills it from scratch, and entries from an
        // earlier build never leak into the next.
        menu->clear();
        return menu.get();
    }
    void PreparePopupMenu(QMenu*) override { ++preparedPopups; }
    void RunFrameCommand(int id) override { frameCommands.push_back(id); }

    std::optional<TreeFolder> treeFolder;
    bool treeLabelEditing = false;
    bool fixedColumnScrolling = true;
    // Stays empty until SetCanChangeUnits is called, so a test can tell "never reported" apart
    // from false.
    std::optional<bool> canChangeUnits;

    std::vector<std::pair<ViewKind, std::int32_t>> openedViews;
    std::vector<std::int32_t> closedAttributeViews;
    std::vector<std::int32_t> selectedTreeFolders;
    std::vector<Update> treeUpdates;
    int treePastes = 0;
    int deleteKeysToTree = 0;
    std::vector<Update> viewUpdates;
    std::vector<std::pair<ViewKind, Update>> kindUpdates;
    std::vector<std::string> statusTexts;
    std::map<QString, std::unique_ptr<QMenu>> contextMenus;
    int preparedPopups = 0;
    std::vector<int> frameCommands;

private:
    // Prints the hint's XML node through a pugi writer that appends each chunk to one string. A
    // null node is skipped, leaving xml empty.
    static Update Record(std::int32_t hint, const UpdateHint& update) {
        std::string xml;
        if (update.xml) {
            struct Writer : pugi::xml_writer {
                std::string* out;
                void write(const void* data, size_t size) override {
                    out->append(static_cast<const char*>(data), size);
                }
            } writer;
            writer.out = &xml;
            // With format_raw and an empty indent, the node prints with no added whitespace, so
            // expected strings do not depend on layout.
            update.xml.print(writer, "", pugi::format_raw);
        }
        return {hint, update.oid, update.text, xml};
    }
};

} // namespace test_support
