#pragma once

#include "workspace_server/ui/claim_subject.h"

#include <string>

namespace workspace_server {

// The claim dialog's data and choice: claim the object itself, or claim a copy of it.
// While another user holds the object only a copy can be claimed, so that is the choice
// the dialog opens with.
class ClaimModel {
public:
    enum class Choice { Object, Copy };

    void SetSubject(ClaimSubject subject);
    const ClaimSubject& Subject() const { return subject_; }
    bool IsLoaded() const { return loaded_; }

    // The caller's note, shown with the object.
    void SetNote(std::string note) { note_ = std::move(note); }
    const std::string& Note() const { return note_; }

    bool CanClaimObject() const { return !subject_.IsClaimedByOther(); }
    Choice GetChoice() const { return choice_; }
    // False (and nothing changes) when the object itself cannot be claimed.
    bool SetChoice(Choice choice);

private:
    ClaimSubject subject_;
    std::string note_;
    Choice choice_ = Choice::Object;
    bool loaded_ = false;
};

} // namespace workspace_server
