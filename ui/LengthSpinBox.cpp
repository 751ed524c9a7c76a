#include "ui/LengthSpinBox.h"

#include <QLineEdit>

#include <algorithm>

namespace ui {

LengthSpinBox::LengthSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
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
    value_ = std::clamp(value, Minimum, Maximum);
    lineEdit()->setText(QString::number(value_));
}

void LengthSpinBox::stepBy(int steps) {
    setValue(value_ + steps);
    emit userChanged();
}

QAbstractSpinBox::StepEnabled LengthSpinBox::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (value_ < Maximum)
        enabled |= StepUpEnabled;
    if (value_ > Minimum)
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
    if (isNumber && plainDigits && number >= Minimum && number <= Maximum)
        value_ = number;
}

} // namespace ui
