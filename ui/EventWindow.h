#pragma once

#include "ui/EventQueue.h"

#include <QCloseEvent>

namespace ui {

// A top-level window whose close box only asks: it posts a close request and
// stays open until the program decides.
template <typename Base> class EventWindow : public Base {
public:
    explicit EventWindow(int windowNumber) : windowNumber_(windowNumber) {}

    int windowNumber() const { return windowNumber_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        events().post({windowNumber_, EventKind::CloseRequest, 0});
    }

private:
    int windowNumber_;
};

} // namespace ui
