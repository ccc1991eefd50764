#pragma once

#include <QWidget>

// Base of the parameter editors: shows one parameter of a host and reports every change.
class ParForm : public QWidget
{
    Q_OBJECT

public:
    ParForm(QWidget *parent, int parameterIndex);

    // Sets the controls from the parameter object's current value.
    virtual void refreshValue() = 0;
    // Names the sliders, spin boxes and combo boxes that have no name yet for assistive
    // tools: the parameter's label.
    void nameControls(const QString &name);

    // The parameter's place in its host's list; the argument of every valueChanged.
    const int index = 0;

signals:
    void valueChanged(int idx);
};
