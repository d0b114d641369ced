#pragma once

#include <QRegularExpression>
#include <QStringList>
#include <QTextEdit>

class OrvExtTextObject;
class QAbstractTextDocumentLayout;

// A field of file extensions: each word ended with Return, Enter or Space (or set by
// setExtensionList) becomes a chip that reads ".ext" and carries a remove icon. Words with a
// character no file name may hold are dropped. The list is handed out without the dots.
class OrvExtTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    // Object type of a chip's character and the format property holding its ".ext" text.
    static constexpr int kChipObjectType = 0x1000;
    static constexpr int kExtensionProperty = 1;

    explicit OrvExtTextEdit(QWidget* parent = nullptr);

    // In document order, without the leading dot; of chips differing only in case the first.
    QStringList getExtensionList() const;

public slots:
    // Replaces the field's content with chips of the extensions; emits nothing.
    void setExtensionList(const QStringList& extensions);

signals:
    // A chip was made by the user's key or removed with its icon.
    void extensionListChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private slots:
    void applyColorScheme();

private:
    void convertToChips(bool notify);
    void plainInsertion();
    // Document position of the chip whose remove icon is under the viewport point, else -1.
    int removeIconAt(const QPoint& pos) const;

    QRegularExpression m_invalidCharsRegex;
    QRegularExpression m_separatorRegex;
    OrvExtTextObject* m_textObject = nullptr;
    QAbstractTextDocumentLayout* m_docLayout = nullptr;
};
