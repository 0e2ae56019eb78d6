#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QStandardItemModel;
class QTreeView;

// The pieces the two summary windows share.
namespace summary_widgets {

// A read-only tree of a summary with 16-pixel icons.
QTreeView* NewTree(QDialog& dialog, QStandardItemModel*& model);
// The "OK" that closes the window.
QDialogButtonBox* NewOkButton(QDialog& dialog, QPushButton*& ok);

} // namespace summary_widgets
