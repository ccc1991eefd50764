#pragma once

#include <QByteArray>
#include <QWidget>

class ParBase;
class QAbstractSlider;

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

    // A parameter's value as its value payload, and the value set from one; the edit
    // history keeps values so, whatever the parameter's kind.
    static QByteArray valueBytes(ParBase *parameter);
    static void setValueBytes(ParBase *parameter, const QByteArray &bytes);
    // A new mark for edits that make one step of the edit history (one slider drag, one
    // colour helper apply); 0 marks an edit that is a step of its own.
    static quint64 newGesture();

signals:
    void valueChanged(int idx);
    // The user's edit (or the colour helper's): the value before it, and the mark of the
    // gesture it belongs to. Sent before valueChanged.
    void edited(int idx, const QByteArray &before, quint64 gesture);

protected:
    // A mouse press on the slider starts a gesture that the release ends: a drag, or a
    // press on the groove that keeps stepping, is one step of the edit history.
    void trackDrags(QAbstractSlider *slider);
    bool eventFilter(QObject *watched, QEvent *event) override;
    quint64 dragGesture() const { return m_dragGesture; }
    // Reports an edit already stored in the parameter: edited, then valueChanged.
    void reportEdit(const QByteArray &before, quint64 gesture);

private:
    quint64 m_dragGesture = 0;
};
