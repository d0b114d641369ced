#include "maxchartextedit.h"

#include <QMimeData>
#include <QTextCursor>

MaxCharTextEdit::MaxCharTextEdit(QWidget* parent) : QTextEdit(parent) {}

void MaxCharTextEdit::keyPressEvent(QKeyEvent* event)
{
    QTextEdit::keyPressEvent(event);
    if (toPlainText().length() > m_maxChars)
        textCursor().deletePreviousChar();
}

void MaxCharTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    QTextCursor cursor = textCursor();
    cursor.removeSelectedText();
    const int room = qMax(0, m_maxChars - toPlainText().length());
    cursor.insertText(source->text().left(room));
    setTextCursor(cursor);
}
