#pragma once

#include <QLineEdit>

namespace ui::qt {

// The read-only password field. Every way text leaves it (Ctrl+C, the
// context menu's Copy, the primary selection filled by selecting) goes
// through the marked secret copy.
class PasswordField : public QLineEdit {
    Q_OBJECT

public:
    explicit PasswordField(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void copySelection();
    void markPrimarySelection();
};

} // namespace ui::qt
