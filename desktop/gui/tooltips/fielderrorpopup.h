#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QPoint;
class QWidget;
class TooltipContainer;
class TooltipMessage;

// The error pop-up of the account and device pages: a warning message (title, description that
// may hold links) in a pointed pop-up opening to the right of its anchor. Shown at a field, it
// points at the field's top-right corner and the field's style class carries " error_box" until
// the pop-up hides; then every watched field gets its plain class back. Without a field it has no
// arrow and its place is the caller's. A press outside closes it and still reaches the widget
// under it (the field the user clicks into to mend it); Escape closes it too. GUI thread only.
class FieldErrorPopup : public QObject
{
    Q_OBJECT
public:
    // The pop-up is a child window of the page; its message widget gets that object name.
    FieldErrorPopup(QWidget* page, const QString& messageObjectName);

    // The fields whose look the pop-up's hiding (and resetFields()) gives back.
    void setFields(const QList<QWidget*>& fields, const QString& plainClass);
    void resetFields();

    // The texts first: the message widget then has its size for a caller's anchor.
    void setTexts(const QString& title, const QString& message);
    // The arrow at the field's top-right corner (global), arrowOffset below the pop-up's top.
    void showAtField(QWidget* field, int arrowOffset);
    // Without arrow, the pop-up's left edge at the global point.
    void showAtPoint(const QPoint& globalPos, int arrowOffset);
    void hide();
    bool isVisible() const;

    TooltipContainer* container() const { return m_container; }
    TooltipMessage* message() const { return m_message; }

signals:
    // A link of the description was clicked.
    void linkActivated(QString link);
    void hidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void present(const QPoint& globalPos, int arrowOffset);

    TooltipContainer* m_container = nullptr;
    TooltipMessage* m_message = nullptr;
    QList<QPointer<QWidget>> m_fields;
    QString m_plainClass;
    bool m_watchingApp = false;
};
