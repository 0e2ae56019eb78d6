#pragma once

#include "views/common/explorer_view.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;

// A view window of a kind whose own view is not built yet: it shows what it is for and
// records the update hints it receives, so the frame's broadcasting is real.
class CPlaceholderView : public CExplorerView {
    Q_OBJECT

public:
    CPlaceholderView(ViewKind kind, std::int32_t oid, CZOVezazuzeDoc& document,
                     IExplorerFrame& frame, QWidget* parent = nullptr);

    ViewKind Kind() const override { return kind_; }
    std::int32_t Oid() const override { return oid_; }

    void OnUpdate(std::int32_t hint, const UpdateHint& update) override;
    const std::vector<std::int32_t>& ReceivedHints() const { return hints_; }

private:
    ViewKind kind_;
    std::int32_t oid_;
    QLabel* label_ = nullptr;
    std::vector<std::int32_t> hints_;
};
