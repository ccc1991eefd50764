#pragma once

#include <QSpinBox>

// A spin box over the record's whole steps that shows and takes them in seconds: a value of
// 25 in steps of 0.1 s reads "2.5 s", and "3" typed in becomes 30.
class ScaledSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

    // Seconds a step, and the decimals that shows.
    void setStep(double seconds, int decimals);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    // The seconds typed, without the suffix; false when it is no number.
    bool secondsOf(const QString &text, double *seconds) const;

    double m_step = 1.0;
    int m_decimals = 0;
};
