#pragma once

#include <QDialog>
#include <QVector>

#include <cstdint>

class ParForm;
class QGroupBox;
class QLabel;
class QSlider;
class QSpinBox;

namespace Ui
{
class ColorHelperDialog;
}

// Fills several colour parameters of one host with a gradient: the picked parameters get
// colours stepping from the From colour towards the To colour, through their editors.
class ColorHelperDialog : public QDialog
{
    Q_OBJECT

public:
    // The editor list belongs to the host view, which is the parent and outlives the dialog.
    ColorHelperDialog(QWidget *parent, const QVector<ParForm *> *editors);
    ~ColorHelperDialog() override;

public Q_SLOTS:
    void valueChangeFrom();
    void valueChangeTo();
    void apply();

private:
    struct Channels {
        int red = 0;
        int green = 0;
        int blue = 0;
    };

    void pairChannels(const QGroupBox *group, const QVector<QLabel *> &labels,
                      const QVector<QSlider *> &sliders, const QVector<QSpinBox *> &boxes);
    static void tint(QGroupBox *group, const Channels &colour);
    static Channels channelsOf(const QSlider *red, const QSlider *green, const QSlider *blue);
    Channels fromColour() const;
    Channels toColour() const;
    // The packed colours Apply gives the picked parameters, in the order of the picks.
    QVector<uint16_t> gradient() const;
    // Apply waits for a pick; the swatches show what it would send.
    void showGradient();

    Ui::ColorHelperDialog *m_ui = nullptr;
    const QVector<ParForm *> *m_editors = nullptr;
};
