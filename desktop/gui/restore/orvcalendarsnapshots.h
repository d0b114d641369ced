#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QModelIndex>
#include <QWidget>

class CalendarSnapshotModel;
class OrvCalendarWidget;
class QHBoxLayout;
class QLabel;
class QListView;
class TooltipContainer;

// The restore page's snapshot picker: a title bar over a month calendar whose snapshot days are
// marked. Clicking a marked day pops up that day's snapshot times; choosing one emits it. A pop-up
// closed without a choice puts the calendar back on the day chosen last.
class OrvCalendarSnapshots : public QWidget
{
    Q_OBJECT
public:
    explicit OrvCalendarSnapshots(QWidget* parent = nullptr);
    ~OrvCalendarSnapshots() override;

    // Seconds since 1970, every snapshot of the device.
    void setSnapshotDates(const QList<quint64>& dates);
    void clearSnapshotDates();

    OrvCalendarWidget* calendar() const { return m_calendar; }
    QListView* menu() const { return m_menu; }
    CalendarSnapshotModel* menuModel() const { return m_menuModel; }
    TooltipContainer* menuPopup() const { return m_menuPopup; }
    QLabel* titleLabel() const { return m_lblTitle; }

signals:
    void newSnapshotDateSelected(QDateTime dateTime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();
    void onCurrentDateChanged();
    void onMenuItemClicked(const QModelIndex& index);

private:
    void setupUi();
    void setupSizes();
    void setupConnections();
    void retranslate();
    void adjustTitle();

    OrvCalendarWidget* m_calendar = nullptr;
    QList<quint64> m_snapshotDates;
    QListView* m_menu = nullptr;
    CalendarSnapshotModel* m_menuModel = nullptr;
    QDate m_selectedDate;
    TooltipContainer* m_menuPopup = nullptr;
    QWidget* m_titleBar = nullptr;
    QHBoxLayout* m_titleLayout = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblArrow = nullptr;
    int m_menuRowHeight = 20;
    int m_menuExtraHeight = 10;
    int m_popupOffsetX = 6;
    int m_popupOffsetY = 10;
    int m_selectedRow = 0;
    bool m_timeChosen = false;
};
