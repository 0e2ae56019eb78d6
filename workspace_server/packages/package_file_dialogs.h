#pragma once

#include <optional>
#include <string>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace workspace_server {

// The "Package &file:" row of both package dialogs: the file's path and "&Browse...".
void AddPackageFileRow(QWidget& owner, QFormLayout& form, const std::string& file, QLineEdit*& edit,
                       QPushButton*& browse);

// The file choices of the package dialogs, through the UI host so that tests answer them.
inline constexpr const char* kPackageFileFilter = "Packages (*.vxpkg);;All files (*)";
inline constexpr const char* kPackageFileExtension = ".vxpkg";

std::optional<std::string> ChoosePackageToWrite(const std::string& current);
std::optional<std::string> ChoosePackageToRead(const std::string& current);

// A package file in the user's home folder named after what is exported; characters a
// file name cannot hold become "_".
std::string SuggestedPackageFile(const std::string& name);

} // namespace workspace_server
