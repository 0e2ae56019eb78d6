#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace workspace_server {

// What an import did, for the message the user reads: the objects made, notes (a case
// created) and warnings (what could not be taken over as it was).
class ImportSummary {
public:
    // At most this many warnings are listed; the message counts the others.
    static constexpr std::size_t kListedWarnings = 25;

    void CountObject() { ++objects_; }
    void Note(std::string text) { notes_.push_back(std::move(text)); }
    void Warn(std::string text) { warnings_.push_back(std::move(text)); }

    // Runs a write the workspace may refuse for this one value (it does not fit, the
    // attribute or object is unknown): a refusal becomes a warning "<what> was left out:
    // <reason>". Any other failure goes on to end the import.
    void Attempt(const std::string& what, const std::function<void()>& write);

    std::size_t Objects() const { return objects_; }

    // "Imported 12 objects into "Area 100 Feed"." then the notes; with warnings
    // "Imported 12 objects into "Area 100 Feed"; 2 warnings:" and one line "- ..." each.
    std::string Message(const std::string& folderName) const;

private:
    std::size_t objects_ = 0;
    std::vector<std::string> notes_;
    std::vector<std::string> warnings_;
};

} // namespace workspace_server
