#pragma once

#include "ui/EventQueue.h"

#include <QCloseEvent>

namespace ui::qt {

// A top-level window whose close box only asks: it posts a close request and
// stays open until the program decides.
template <typename Base> class EventWindow : public Base {
public:
    EventWindow(EventQueue& events, int windowNumber) : events_(events), number_(windowNumber) {}

    int windowNumber() const { return number_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        events_.post({number_, EventKind::CloseRequest, 0});
    }

private:
    EventQueue& events_;
    int number_;
};

} // namespace ui::qt
