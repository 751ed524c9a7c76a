// The toolkit's floor for start-up: a bare Qt program that shows a window of
// the main window's size with the same kinds of controls and nothing else.
// Prints "first-paint" like Torvane does under TORVANE_FIRST_PAINT_MARKER.
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

class PaintWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
                if (qgetenv("TORVANE_FIRST_PAINT_MARKER") == "exit")
                    ::_exit(0);
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFixedSize(700, 345);
    for (const char* title : {"File", "Languages", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    auto* area = new QWidget(&window);
    window.setCentralWidget(area);
    (new QGroupBox(QStringLiteral("Your password"), area))->setGeometry(5, 10, 690, 65);
    auto* field = new QLineEdit(area);
    field->setGeometry(10, 35, 680, 30);
    field->setReadOnly(true);
    field->setText(QStringLiteral("ABCDEFGHIJKLMNOP"));
    (new QGroupBox(QStringLiteral("Settings"), area))->setGeometry(5, 85, 690, 185);
    for (int i = 0; i < 4; ++i)
        (new QCheckBox(QStringLiteral("Class %1").arg(i), area))
            ->setGeometry(20, 110 + 30 * i, 137, 20);
    (new QSpinBox(area))->setGeometry(20, 230, 55, 25);
    auto* slider = new QSlider(Qt::Horizontal, area);
    slider->setGeometry(75, 230, 605, 30);
    (new QPushButton(QStringLiteral("Copy"), area))->setGeometry(5, 280, 130, 35);
    (new QPushButton(QStringLiteral("Generate"), area))->setGeometry(565, 280, 130, 35);
    window.installEventFilter(new PaintWatch(&window));
    window.show();
    return application.exec();
}
