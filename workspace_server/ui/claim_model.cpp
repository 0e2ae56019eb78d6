/*
 * Keeps the claim choice consistent with the subject: the object itself can be chosen only while
 * no other user holds it.
 */
#include "workspace_server/ui/claim_model.h"

namespace workspace_server {

void ClaimModel::SetSubject(ClaimSubject subject) {
    subject_ = std::move(subject);
    // A new subject resets the choice to the best one allowed.
    choice_ = CanClaimObject() ? Choice::Object : Choice::Copy;
    loaded_ = true;
}

bool ClaimModel::SetChoice(Choice choice) {
    if (choice == Choice::Object && !CanClaimObject()) {
        return false;
    }
    choice_ = choice;
    return true;
}

} // namespace workspace_server
