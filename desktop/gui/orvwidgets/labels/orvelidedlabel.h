#pragma once

#include <QLabel>

// A label that stays on one line and cuts its (plain) text with an ellipsis when it does not fit.
class OrvElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OrvElidedLabel(QWidget* parent = nullptr);

    // Used from the next paint on.
    void setElideMode(Qt::TextElideMode mode) { m_elideMode = mode; }
    Qt::TextElideMode elideMode() const { return m_elideMode; }
    // The text as the next paint draws it.
    QString elidedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};
