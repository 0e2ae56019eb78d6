#pragma once

#include "workspace_server/ui/claim_model.h"

#include <QDialog>

class QRadioButton;

namespace workspace_server {

// "Claim Object": shows the object and who holds it, and lets the user claim the object
// itself or a copy of it.
class ClaimDialog : public QDialog {
    Q_OBJECT

public:
    ClaimDialog(ClaimModel& model, QWidget* parent = nullptr);

    QRadioButton* ClaimObjectButton() const { return claimObject_; }
    QRadioButton* ClaimCopyButton() const { return claimCopy_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    ClaimModel& model_;
    QRadioButton* claimObject_ = nullptr;
    QRadioButton* claimCopy_ = nullptr;
};

} // namespace workspace_server
