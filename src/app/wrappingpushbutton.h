#pragma once

#include <QPushButton>

// A push button whose caption wraps onto several lines when the button is
// too narrow for it ("Move Up" on a tall, narrow button); text() stays the
// caption as given.
class WrappingPushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
