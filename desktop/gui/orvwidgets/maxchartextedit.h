#pragma once

#include <QTextEdit>

// A text edit that holds at most 2500 characters of plain text: pastes are cut to fit and only
// their plain text is inserted.
class MaxCharTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit MaxCharTextEdit(QWidget* parent = nullptr);

    int maxChars() const { return m_maxChars; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int m_maxChars = 2500;
};
