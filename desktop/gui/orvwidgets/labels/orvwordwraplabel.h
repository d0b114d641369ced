#pragma once

#include <QLabel>

// A word-wrapping label whose minimum width, for plain text, is that of its whole text (with the
// label's margins and padding), so layouts give it room for its text on one line when they can.
class OrvWordWrapLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OrvWordWrapLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // What the label takes beside its text on a line.
    int besideText() const;
};
