#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A one-line message with a status icon (0 plain, 1 warning, 2 success) above a word-wrapped
// description that may hold links.
class TooltipMessage : public QWidget
{
    Q_OBJECT
public:
    explicit TooltipMessage(QWidget* parent = nullptr);

    void setType(int type);
    int type() const { return m_type; }
    void setErrorText(const QString& text);
    void setErrorDesc(const QString& text);
    Q_INVOKABLE QString getErrorText() const;
    Q_INVOKABLE QString getErrorDesc() const;

signals:
    void linkActivated(QString link);

public slots:
    void adjustStyle();

private:
    int m_type = 0;
    QVBoxLayout* m_vlMain = nullptr;
    QHBoxLayout* m_hlTitle = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblMessage = nullptr;
    QLabel* m_lblDesc = nullptr;
};
