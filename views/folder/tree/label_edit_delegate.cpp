/*
 * Installs a key filter on each in-place edit box and reports the confirmed text through
 * LabelEdited instead of writing it into the model.
 */
#include "views/folder/tree/label_edit_delegate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Claims the edit box's keys in the shortcut override round, so that a menu shortcut
// (Copy, Paste, Undo, ...) does not take them from the edit box.
class EditBoxKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends ShortcutOverride before it matches shortcuts; accepting the event makes the key
        // reach the edit box as an ordinary key press.
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (LabelEditDelegate::IsEditBoxKey(key->key(), key->modifiers())) {
                key->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QWidget* LabelEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // Only a QLineEdit is remembered and filtered; any other editor leaves editor_ null, and the
    // QPointer goes null once the box is destroyed.
    editor_ = qobject_cast<QLineEdit*>(editor);
    if (editor_) {
        // The filter is a child of the edit box, so it is deleted along with it.
        editor_->installEventFilter(new EditBoxKeys(editor_));
    }
    return editor;
}

void LabelEditDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                     const QModelIndex& index) const {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // The model is never written here; Qt calls setModelData only when an edit is committed,
        // so a cancelled edit emits nothing.
        emit LabelEdited(index, edit->text());
    }
}

bool LabelEditDelegate::IsEditBoxKey(int key, Qt::KeyboardModifiers modifiers) {
    switch (key) {
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z:
        // Example: Ctrl+C or Ctrl+Shift+Z gives true, while a plain C gives false and stays
        // ordinary typing.
        return modifiers.testFlag(Qt::ControlModifier);
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
    case Qt::Key_Shift:
    case Qt::Key_Control:
        return true;
    default:
        return false;
    }
}
