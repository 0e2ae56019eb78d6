#pragma once

#include "workspace_server/ui/claim_subject.h"

#include <QDialog>

class QPushButton;

namespace workspace_server {

// "Unclaim Object": asks whether to release the claim on an object. Only the holder of
// a claim can release it; for anybody else the dialog says so and offers only Cancel.
class UnclaimDialog : public QDialog {
    Q_OBJECT

public:
    UnclaimDialog(const ClaimSubject& subject, QWidget* parent = nullptr);

    QPushButton* ReleaseButton() const { return release_; }

private:
    QPushButton* release_ = nullptr;
};

} // namespace workspace_server
