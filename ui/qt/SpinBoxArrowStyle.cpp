#include "ui/qt/SpinBoxArrowStyle.h"

#include "ui/LengthFieldModel.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui::qt {
namespace {

class ArrowStyle : public QProxyStyle {
public:
    ArrowStyle() : QProxyStyle(QApplication::style()->name()) {}

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control != CC_SpinBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect frame = option->rect;
        const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
        // Whole device pixels, expressed in the widget's own units.
        const int arrows =
            int(std::lround(spinBoxArrowWidth(int(std::lround(frame.height() * ratio))) / ratio));
        const int border = 2;
        const int half = (frame.height() - 2 * border) / 2;
        const int left = frame.right() - border - arrows + 1;
        // Laid out left to right; a mirrored field has its arrows on the left.
        const auto shown = [&](const QRect& place) {
            return visualRect(option->direction, frame, place);
        };
        switch (part) {
        case SC_SpinBoxUp:
            return shown(QRect(left, frame.top() + border, arrows, half));
        case SC_SpinBoxDown:
            return shown(QRect(left, frame.top() + border + half, arrows,
                               frame.height() - 2 * border - half));
        case SC_SpinBoxEditField:
            return shown(QRect(frame.left() + border, frame.top() + border,
                               frame.width() - 2 * border - arrows, frame.height() - 2 * border));
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }
};

} // namespace

int spinBoxArrowWidth(int heightInDevicePixels) {
    return lengthArrowWidth(heightInDevicePixels);
}

QStyle* spinBoxArrowStyle() {
    static ArrowStyle* style = [] {
        auto* made = new ArrowStyle;
        made->setParent(qApp); // goes with the application
        return made;
    }();
    return style;
}

} // namespace ui::qt
