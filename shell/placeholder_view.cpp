#include "shell/placeholder_view.h"

#include <QLabel>
#include <QVBoxLayout>

CPlaceholderView::CPlaceholderView(ViewKind kind, std::int32_t oid, QWidget* parent)
    : QWidget(parent), kind_(kind), oid_(oid) {
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    label_->setText(Caption());
}

QString CPlaceholderView::Caption() const {
    switch (kind_) {
    case kFolderViewKind:
        return tr("Folder View");
    case kFilterViewKind:
        return tr("Filter View");
    case kAttributesViewKind:
        return tr("Attributes: OID - %1").arg(oid_);
    default:
        return tr("Pipe View: OID - %1").arg(oid_);
    }
}

void CPlaceholderView::OnUpdate(std::int32_t hint, const std::string&) {
    hints_.push_back(hint);
}
