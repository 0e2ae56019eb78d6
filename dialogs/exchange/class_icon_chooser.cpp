/*
 * Maps a class name to an icon index. Each answer is cached under the lower-cased name, so a later
 * lookup of the same name in any case skips Classify and the derivation question.
 */
#include "dialogs/exchange/class_icon_chooser.h"

#include "platform/text.h"

CClassIconChooser::CClassIconChooser(std::vector<std::string> bases, ClassDerivation isDerived)
    : bases_(std::move(bases)), isDerived_(std::move(isDerived)) {}

int CClassIconChooser::IconOf(const std::string& className) {
    if (className.empty()) {
        // An empty class name gets the default icon without being cached or classified.
        return 0;
    }
    const std::string key = platform::ToLowerAscii(className);
    auto known = known_.find(key);
    if (known != known_.end()) {
        return known->second;
    }
    const int icon = Classify(className);
    known_.emplace(key, icon);
    return icon;
}

int CClassIconChooser::Classify(const std::string& className) const {
    // The exact names first: the common classes need no question to the server.
    for (std::size_t i = 0; i < bases_.size(); ++i) {
        if (platform::IEquals(className, bases_[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    // Derivation is asked only when no base matched exactly, and in table order, so the first
    // matching base wins. With bases {A, B}, a class deriving from both gets icon 1.
    for (std::size_t i = 0; isDerived_ && i < bases_.size(); ++i) {
        if (isDerived_(className, bases_[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}
