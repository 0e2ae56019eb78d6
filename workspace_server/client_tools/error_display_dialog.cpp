/*
 * Shows a list of error elements as a warning dialog, with one block per message from
 * GroupByDescription, separated by lines, in a scroll area beside a warning icon. Each block shows
 * its description above a hidden form of its elements' non-empty details. The Details button
 * toggles every form at once, and the Copy button puts the text of all elements on the clipboard.
 * Widgets are created with new and owned through Qt's parent chain once placed in layouts.
 */
#include "workspace_server/client_tools/error_display_dialog.h"

#include "workspace_server/client_tools/error_document_text.h"

#include <QClipboard>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace workspace_server {
namespace {

const char* const kShowDetails = "Details >>";
const char* const kHideDetails = "<< Details";

// The label shows plain text, so markup characters in a message appear as typed; it is selectable,
// so users can copy parts of it.
QLabel* SelectableLabel(const std::string& text, const char* name) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QFrame* Separator() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

ErrorDisplayDialog::ErrorDisplayDialog(std::vector<ErrorElement> elements, QWidget* parent)
    : QDialog(parent), elements_(std::move(elements)) {
    setWindowTitle(tr("Error"));

    auto* icon = new QLabel;
    icon->setObjectName("icon");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* list = new QWidget;
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // elements_ stays ungrouped for copying, while the dialog shows the grouped messages.
    std::vector<ErrorMessage> messages = GroupByDescription(elements_);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) {
            listLayout->addWidget(Separator());
        }
        listLayout->addWidget(BuildMessage(messages[i]));
    }
    listLayout->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setObjectName("elements");
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* body = new QHBoxLayout;
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addWidget(scroll, 1);

    detailsButton_ = new QPushButton(tr(kShowDetails));
    detailsButton_->setObjectName("detailsButton");
    // Only OK is the default button, so Enter closes the dialog rather than toggling the details
    // or copying.
    detailsButton_->setAutoDefault(false);
    auto* copy = new QPushButton(tr("Copy"));
    copy->setObjectName("copyButton");
    copy->setAutoDefault(false);
    auto* ok = new QPushButton(tr("OK"));
    ok->setObjectName("okButton");
    ok->setDefault(true);
    connect(detailsButton_, &QPushButton::clicked, this, [this] { ShowDetails(!DetailsShown()); });
    connect(copy, &QPushButton::clicked, this, [this] { CopyToClipboard(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(detailsButton_);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(520, 240);
    ok->setFocus();
}

QWidget* ErrorDisplayDialog::BuildMessage(const ErrorMessage& message) {
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SelectableLabel(message.description, "description"));

    auto* details = new QWidget;
    details->setObjectName("details");
    auto* form = new QFormLayout(details);
    form->setContentsMargins(16, 0, 0, 0);
    for (const ErrorElement& element : message.elements) {
        // Comparing addresses puts a separator before every element but the first, even when two
        // elements hold equal values.
        if (&element != &message.elements.front()) {
            form->addRow(Separator());
        }
        for (const ErrorDetail& detail : kErrorDetails) {
            // Each detail names a string member of ErrorElement through a member pointer, so rows
            // follow the order of kErrorDetails and empty values get no row.
            const std::string& value = element.*detail.member;
            if (!value.empty()) {
                auto* label = new QLabel(tr(detail.label) + ':');
                // One label width for every element, so that the values line up.
                label->setMinimumWidth(label->fontMetrics().horizontalAdvance(tr("Activity:")) + 8);
                form->addRow(label, SelectableLabel(value, detail.label));
            }
        }
    }
    details->setVisible(false);
    layout->addWidget(details);
    // The form is recorded so that ShowDetails can reach every message's details.
    details_.push_back(details);
    return block;
}

bool ErrorDisplayDialog::DetailsShown() const {
    return detailsShown_;
}

void ErrorDisplayDialog::ShowDetails(bool shown) {
    detailsShown_ = shown;
    for (QWidget* details : details_) {
        details->setVisible(shown);
    }
    detailsButton_->setText(tr(shown ? kHideDetails : kShowDetails));
    // The dialog grows to 360 pixels high to make room for the details, but hiding them never
    // shrinks it back.
    if (shown && height() < 360) {
        resize(width(), 360);
    }
}

void ErrorDisplayDialog::CopyToClipboard() const {
    // The copied text covers every element, whether or not the details are shown.
    QGuiApplication::clipboard()->setText(QString::fromStdString(ErrorDocumentText(elements_)));
}

} // namespace workspace_server
