#pragma once

#include "workspace_server/ui/claim_subject.h"

class QFormLayout;
class QWidget;

namespace workspace_server {

// The rows that tell the user which object a claim dialog is about.
void AddClaimSubjectRows(QFormLayout& form, const ClaimSubject& subject, QWidget* parent);

} // namespace workspace_server
