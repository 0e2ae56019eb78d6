#pragma once

#include <QPoint>
#include <optional>
#include <string>
#include <vector>

// What a drop or a paste asks of the server: the paste type of the request.
enum class DropEffect : int { None = 0, Copy = 1, Move = 2, Link = 4 };

// What the object list and the folder tree do with paste data, whether it arrives by
// dragging or through the clipboard. Points are in the widget's viewport coordinates; a
// paste from the clipboard has no point and goes to the widget's own target (the list's
// shown folder, the tree's selected folder).
class CDragDropHandler {
public:
    virtual ~CDragDropHandler() = default;

    // The paste data of the current selection (UTF-8); empty when there is nothing to write.
    virtual std::string WritePasteData() = 0;
    virtual void Drop(const std::string& pasteData, std::optional<QPoint> point,
                      DropEffect effect) = 0;
    virtual bool MayDrop(const std::string& pasteData, QPoint point) = 0;
    virtual void DragLeft() = 0;
    virtual void FilesDropped(const std::vector<std::string>& paths, QPoint point) = 0;
};
