#include "ui/qt/LengthSpinBox.h"

#include "ui/qt/SpinBoxArrowStyle.h"

#include <QLineEdit>

#include <algorithm>

namespace ui::qt {

LengthSpinBox::LengthSpinBox(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum), value_(minimum) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setStyle(spinBoxArrowStyle());
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        takeValueFromText();
        emit userChanged();
    });
}

QString LengthSpinBox::text() const {
    return lineEdit()->text();
}

void LengthSpinBox::setText(const QString& text) {
    lineEdit()->setText(text);
    takeValueFromText();
}

void LengthSpinBox::setValue(int value) {
    value_ = std::clamp(value, minimum_, maximum_);
    lineEdit()->setText(QString::number(value_));
}

void LengthSpinBox::stepBy(int steps) {
    // Page Up/Down, Ctrl with the arrows and a fast wheel ask for bigger
    // steps; the length always moves by one.
    if (steps == 0)
        return;
    setValue(value_ + (steps > 0 ? 1 : -1));
    emit userChanged();
}

QAbstractSpinBox::StepEnabled LengthSpinBox::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value_ < maximum_)
        enabled |= StepUpEnabled;
    if (value_ > minimum_)
        enabled |= StepDownEnabled;
    return enabled;
}

void LengthSpinBox::takeValueFromText() {
    bool isNumber = false;
    const QString current = text();
    const int number = current.toInt(&isNumber, 10);
    const bool plainDigits =
        !current.isEmpty() &&
        std::all_of(current.begin(), current.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (isNumber && plainDigits && number >= minimum_ && number <= maximum_)
        value_ = number;
}

} // namespace ui::qt
