#pragma once

#include <QColor>
#include <QIcon>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QTextCharFormat>
#include <QVariantMap>

class AddSearchFilterWidget;
class DateRangeFilter;
class DropdownContainer;
class FileSizeFilter;
class ISearchFilter;
class QHBoxLayout;
class QPushButton;
class SkinManager;

// The search box of the file browsers: free words plus at most one date-modified and one
// file-size token, written by the filter panels of its drop-down and drawn in the accent colour.
// The text is the whole query: the filters follow it at every change. Return asks the owner to
// search (criteriaChanged()); the clear button or Escape asks it to stop (searchStopped()).
class OrvSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit OrvSearchField(QWidget* parent = nullptr);
    ~OrvSearchField() override;

    // "usertext": the text without any token, trimmed; "datemodified" and "filesize": the
    // filters' "range_start" and "range_end" (0 and 0 when a filter is empty).
    QVariantMap getSearchCriteria() const;
    void setInnerShadowEnabled(bool enabled);
    bool innerShadowEnabled() const { return m_innerShadowEnabled; }

    DropdownContainer* dropdown() const { return m_dropdown; }
    AddSearchFilterWidget* addFilterWidget() const { return m_addFilterWidget; }
    DateRangeFilter* dateFilter() const { return m_dateFilter; }
    FileSizeFilter* sizeFilter() const { return m_sizeFilter; }
    QPushButton* lineButton() const { return m_btnLine; }
    const QIcon& removeIcon() const { return m_removeIcon; }
    const QTextCharFormat& highlightFormat() const { return m_highlightFormat; }
    // (position, length) of the tokens drawn highlighted, as of the last change of the text.
    const QList<QPair<int, int>>& highlightedRanges() const { return m_highlightedRanges; }

signals:
    void criteriaChanged();
    void searchStopped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void onFilterBtnDoneClicked(ISearchFilter* filter);
    void onDateModifiedClicked();
    void onFileSizeClicked();
    void onTextEdited(QString text);
    void onTextChanged(QString text);
    void onLineButtonPressed();
    void onSkinChanged();
    void onReturnPressed();

private:
    // Reads the filter's range from the first token of its pattern in the text, or empties it.
    // A token that parses adds its highlight to the list, when one is given.
    void syncFilter(ISearchFilter* filter, QList<QInputMethodEvent::Attribute>* attributes);
    void retranslateTokens();
    void loadHighlight();
    void applyStyleClasses();
    void putInnerShadow();
    void logEvent(const QString& action, const QString& label = QString()) const;

    DropdownContainer* m_dropdown = nullptr;
    AddSearchFilterWidget* m_addFilterWidget = nullptr;
    DateRangeFilter* m_dateFilter = nullptr;
    FileSizeFilter* m_sizeFilter = nullptr;
    QPushButton* m_btnLine = nullptr;
    QIcon m_searchIcon;
    QIcon m_removeIcon;
    QColor m_highlightColor;
    QTextCharFormat m_highlightFormat;
    QString m_trackingName;
    SkinManager* m_skinManager = nullptr;
    QHBoxLayout* m_layout = nullptr;
    bool m_closedByFieldPress = false;
    bool m_innerShadowEnabled = true;
    QList<QPair<int, int>> m_highlightedRanges;
};
