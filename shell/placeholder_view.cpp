#include "shell/placeholder_view.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString CaptionOf(ViewKind kind, std::int32_t oid) {
    switch (kind) {
    case kFolderViewKind:
        return QObject::tr("Folder View");
    case kFilterViewKind:
        return QObject::tr("Filter View");
    case kAttributesViewKind:
        return QObject::tr("Attributes: OID - %1").arg(oid);
    // Every kind not listed above, including unknown ones, gets the pipe caption with its OID.
    default:
        return QObject::tr("Pipe View: OID - %1").arg(oid);
    }
}

} // namespace

CPlaceholderView::CPlaceholderView(ViewKind kind, std::int32_t oid, CZOVezazuzeDoc& document,
                                   IExplorerFrame& frame, QWidget* parent)
    : CExplorerView(document, frame, parent), kind_(kind), oid_(oid) {
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    SetCaption(CaptionOf(kind, oid));
    label_->setText(Caption());
}

// Only the hint number is kept; the update details are ignored.
void CPlaceholderView::OnUpdate(std::int32_t hint, const UpdateHint&) {
    hints_.push_back(hint);
}
