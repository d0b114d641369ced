#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// Title row at the top of a dialog content: a square icon of the row's height, a bold title and
// an optional subtitle under it.
class OrvDlgTitle : public QWidget
{
    Q_OBJECT
public:
    explicit OrvDlgTitle(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    // A title that holds outside text (a file name) is shown as plain text.
    void setTitleTextFormat(Qt::TextFormat format);
    // Shown as a square of the row's current height.
    void setIcon(const QString& iconPath);
    void setIcon(const QPixmap& pixmap);
    QPixmap icon() const;
    // The first call creates the subtitle label.
    void setSubtitle(const QString& text, const QFont& font, const QVariant& cssClass);
    // Nothing while there is no subtitle.
    void setSubtitleText(const QString& text);
    void setSubtitleCssClass(const QVariant& cssClass);
    QLabel* subtitleLabel() const { return m_lblSubtitle; }

private slots:
    void applyColorScheme();

private:
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QVBoxLayout* m_textLayout = nullptr;
};
