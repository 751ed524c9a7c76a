#include "ui/qt/PasswordField.h"

#include "ui/qt/QtFrontEnd.h"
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
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard && clipboard->supportsSelection() && hasSelectedText())
        copySecret(selectedText(), QClipboard::Selection);
}

// The line edit offers its selection to the primary selection, as plain
// text, after every key it knows and every left-button release. So the keys
// that select are answered here, and the others reach the line edit only
// when no selection stands that it could offer.
bool PasswordField::selectByKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::SelectNextChar))
        cursorForward(true);
    else if (event->matches(QKeySequence::SelectPreviousChar))
        cursorBackward(true);
    else if (event->matches(QKeySequence::SelectNextWord))
        cursorWordForward(true);
    else if (event->matches(QKeySequence::SelectPreviousWord))
        cursorWordBackward(true);
    else if (event->matches(QKeySequence::SelectStartOfLine) ||
             event->matches(QKeySequence::SelectStartOfBlock) ||
             event->matches(QKeySequence::SelectStartOfDocument))
        home(true);
    else if (event->matches(QKeySequence::SelectEndOfLine) ||
             event->matches(QKeySequence::SelectEndOfBlock) ||
             event->matches(QKeySequence::SelectEndOfDocument))
        end(true);
    else
        return false;
    return true;
}

bool PasswordField::endsSelection(const QKeyEvent* event) {
    for (const auto move : {QKeySequence::MoveToNextChar, QKeySequence::MoveToPreviousChar,
                            QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
                            QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
                            QKeySequence::MoveToStartOfBlock, QKeySequence::MoveToEndOfBlock,
                            QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument})
        if (event->matches(move))
            return true;
    return false;
}

void PasswordField::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy || event == QKeySequence::Cut) {
        copySelection();
        event->accept();
    } else if (selectByKey(event)) {
        markPrimarySelection();
        event->accept();
    } else if (hasSelectedText() && !endsSelection(event)) {
        event->ignore(); // nothing else changes a read-only field
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

// Its own menu: a read-only field offers only these two, and both speak the
// interface's language. Copy goes through the marked copy.
void PasswordField::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto label = [](const std::u16string& text, const char* toolkitText,
                          QKeySequence::StandardKey key) {
        const QString shown = text.empty() ? QLineEdit::tr(toolkitText) : toQString(text);
        return shown + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QAction* copy = menu->addAction(label(menuTexts_.copy, "&Copy", QKeySequence::Copy));
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(hasSelectedText());
    connect(copy, &QAction::triggered, this, &PasswordField::copySelection);
    menu->addSeparator();
    QAction* all =
        menu->addAction(label(menuTexts_.selectAll, "Select All", QKeySequence::SelectAll));
    all->setObjectName(QStringLiteral("select-all"));
    all->setEnabled(!text().isEmpty() && selectedText() != text());
    connect(all, &QAction::triggered, this, [this] {
        selectAll();
        markPrimarySelection();
    });
    menu->popup(event->globalPos());
}

void PasswordField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // The line edit learns of a release without its button, which it does
    // not offer; the marked offer follows.
    QMouseEvent released(event->type(), event->position(), event->scenePosition(),
                         event->globalPosition(), Qt::NoButton, event->buttons(),
                         event->modifiers(), event->pointingDevice());
    QLineEdit::mouseReleaseEvent(&released);
    markPrimarySelection();
}

} // namespace ui::qt
