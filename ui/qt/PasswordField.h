#pragma once

#include "ui/FrontEnd.h"

#include <QLineEdit>

namespace ui::qt {

// The read-only password field. Every way text leaves it (Ctrl+C, the
// context menu's Copy, the primary selection filled by selecting) goes
// through the marked secret copy; the primary selection is never offered
// without the mark, not even for a moment.
class PasswordField : public QLineEdit {
    Q_OBJECT

public:
    explicit PasswordField(QWidget* parent = nullptr);

    // The texts of its context menu, in the interface's language; where one
    // is empty, the toolkit's own shows.
    void setMenuTexts(const EditMenuTexts& texts) { menuTexts_ = texts; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void copySelection();
    void markPrimarySelection();
    bool selectByKey(const QKeyEvent* event);
    static bool endsSelection(const QKeyEvent* event);

    EditMenuTexts menuTexts_;
};

} // namespace ui::qt
