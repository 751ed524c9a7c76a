#include "ui/qt/TextLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace ui::qt {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect();
    const int lineSpacing = QFontMetrics(font()).lineSpacing();
    // Left means the side lines start at: the right in a mirrored window.
    // Each paragraph reads in the direction of its own first letter, so that
    // a Latin line such as the copyright stays as written.
    QTextOption option(
        (QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask) |
        Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WordWrap);
    int top = area.top();
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        if (top >= area.bottom())
            break;
        option.setTextDirection(paragraph.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, lines * lineSpacing));
            ++lines;
        }
        layout.endLayout();
        layout.draw(&painter, QPointF(area.left(), top));
        top += std::max(lines, 1) * lineSpacing;
    }
}

} // namespace ui::qt
