#pragma once

#include "views/folder/transfer/drag_drop_handler.h"

#include <QPoint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dragdrop_tests {

// A handler that records what the managers hand it, for the tests of the managers on a
// plain item view. Drops are allowed where `allowAt` says.
class RecordingHandler : public CDragDropHandler {
public:
    struct Dropped {
        std::string pasteData;
        std::optional<QPoint> point;
        DropEffect effect;
    };

    std::string WritePasteData() override {
        ++writes;
        return pasteData;
    }
    void Drop(const std::string& text, std::optional<QPoint> point, DropEffect effect) override {
        drops.push_back({text, point, effect});
    }
    bool MayDrop(const std::string& text, QPoint point) override {
        asked.emplace_back(text, point);
        return allowAt(point);
    }
    void DragLeft() override { ++leaves; }
    void FilesDropped(const std::vector<std::string>& paths, QPoint point) override {
        files.emplace_back(paths, point);
    }

    std::string pasteData;
    std::function<bool(QPoint)> allowAt = [](QPoint) { return true; };
    int writes = 0;
    int leaves = 0;
    std::vector<Dropped> drops;
    std::vector<std::pair<std::string, QPoint>> asked;
    std::vector<std::pair<std::vector<std::string>, QPoint>> files;
};

} // namespace dragdrop_tests
