#include "ui/qt/PasswordField.h"

#include "ui/qt/SecretClipboard.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace ui::qt {

PasswordField::PasswordField(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void PasswordField::copySelection() {
    if (hasSelectedText())
        copySecret(selectedText());
}

void PasswordField::markPrimarySelection() {
    // The line edit has just put the selection there as plain text.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && clipboard->supportsSelection() && hasSelectedText())
        copySecret(selectedText(), QClipboard::Selection);
}

void PasswordField::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy || event == QKeySequence::Cut) {
        copySelection();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    markPrimarySelection();
}

void PasswordField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard Copy item is the one wired to the line edit's own copy
    // (by name in this Qt version, by member pointer in others).
    for (QAction* action : menu->actions()) {
        const bool byName = disconnect(action, SIGNAL(triggered()), this, SLOT(copy()));
        const bool byPointer = disconnect(action, &QAction::triggered, this, &QLineEdit::copy);
        if (byName || byPointer)
            connect(action, &QAction::triggered, this, &PasswordField::copySelection);
    }
    menu->popup(event->globalPos());
}

void PasswordField::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    markPrimarySelection();
}

void PasswordField::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    markPrimarySelection();
}

} // namespace ui::qt
