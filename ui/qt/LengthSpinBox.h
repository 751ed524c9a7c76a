#pragma once

#include <QAbstractSpinBox>

namespace ui::qt {

// The length field: a text field that takes any typed text, with arrows (and
// the Up and Down keys, Page keys and the wheel) that step the value by one
// within its range. The value is the number its text shows; while the text
// is not a plain number in range, the last such value stays.
class LengthSpinBox : public QAbstractSpinBox {
    Q_OBJECT

public:
    LengthSpinBox(int minimum, int maximum, QWidget* parent = nullptr);

    QString text() const;
    int value() const { return value_; }

    // Changes made by the program raise no user action.
    void setText(const QString& text);
    void setValue(int value);

    void stepBy(int steps) override;

signals:
    // Every change of the text by the user and every step of the arrows.
    void userChanged();

protected:
    StepEnabled stepEnabled() const override;

private:
    void takeValueFromText();

    int minimum_;
    int maximum_;
    int value_;
};

} // namespace ui::qt
