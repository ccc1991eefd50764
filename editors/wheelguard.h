#pragma once

#include <QObject>

class QWidget;

// The mouse wheel scrolls the area the editors sit in. A slider, spin box or combo box
// takes the wheel only while it has the keyboard focus (a click or Tab gives it, the wheel
// does not), so scrolling past a control never changes the module.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Guards every slider, spin box and combo box of the editor.
    static void protect(QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
