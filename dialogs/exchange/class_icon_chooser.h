#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Whether a class is a base class or derives from it; the session's cached question in the
// program, so the windows ask the server once per pair.
using ClassDerivation =
    std::function<bool(const std::string& className, const std::string& baseClassName)>;

// Picks a class's icon by derivation: the first base class of the window's table that the
// class is (without regard to case) or derives from. Each class is asked about once.
class CClassIconChooser {
public:
    // 0 is the default icon; the base at position i gives icon i + 1.
    CClassIconChooser(std::vector<std::string> bases, ClassDerivation isDerived);

    // A failed derivation question throws into the caller's scope.
    int IconOf(const std::string& className);

private:
    int Classify(const std::string& className) const;

    std::vector<std::string> bases_;
    ClassDerivation isDerived_;
    std::unordered_map<std::string, int> known_; // by lower-case class name
};
