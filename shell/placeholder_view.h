#pragma once

#include "views/common/view_kinds.h"

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;

// A view window of one of the four kinds until its own view is built: it shows what it is
// for and records the update hints it receives, so the frame's broadcasting is real.
class CPlaceholderView : public QWidget {
    Q_OBJECT

public:
    CPlaceholderView(ViewKind kind, std::int32_t oid, QWidget* parent = nullptr);

    ViewKind Kind() const { return kind_; }
    std::int32_t Oid() const { return oid_; }
    QString Caption() const;

    void OnUpdate(std::int32_t hint, const std::string& text);
    const std::vector<std::int32_t>& ReceivedHints() const { return hints_; }

private:
    ViewKind kind_;
    std::int32_t oid_;
    QLabel* label_ = nullptr;
    std::vector<std::int32_t> hints_;
};
