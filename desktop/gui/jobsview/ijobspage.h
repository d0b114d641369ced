#pragma once

#include <QRect>
#include <QVariant>

#include "gui/views/ipage.h"

class IJobDelegate;
class NoRecentHistory;
class OrvElidedButton;
class QAbstractItemModel;
class QHBoxLayout;
class QListView;
class QVBoxLayout;

// A page of the jobs view: a list over a job model painted by a job row delegate, the
// empty-history cover and a bar of two buttons (shown in the tray only).
class IJobsPage : public IPage
{
    Q_OBJECT
public:
    explicit IJobsPage(QWidget* parent = nullptr);
    ~IJobsPage() override;

    bool isNavigable() const override { return true; }
    void retranslate() override;
    virtual void attachCoInvitationsBar() {}

    // The page takes the delegate.
    void setDelegate(IJobDelegate* delegate);
    void applyColorScheme();
    void showButtonsBar();
    // 0 without rows, else the top margin and every row's height.
    int listContentHeight() const;

    QListView* jobsList() const { return m_jobsList; }
    NoRecentHistory* emptyState() const { return m_emptyState; }
    QWidget* buttonsBar() const { return m_buttonsBar; }

signals:
    // The button's rectangle in screen coordinates.
    void hoverBtnClicked(QVariant data, QRect rect);

public slots:
    void onHoverBtnClicked(QVariant data, QRect rect);

protected:
    void setModel(QAbstractItemModel* model);
    // The bar's two buttons, left and right of its stretch, 30 high in blue text.
    void addBarButtons(OrvElidedButton* left, OrvElidedButton* right);
    void applyBarButtonClasses();
    void showEvent(QShowEvent* event) override;

    QVBoxLayout* m_pageLayout;
    QHBoxLayout* m_buttonsLayout;
    QListView* m_jobsList;
    QAbstractItemModel* m_model = nullptr;
    IJobDelegate* m_delegate = nullptr;
    QWidget* m_buttonsBar;
    int m_listTopMargin;
    NoRecentHistory* m_emptyState;

private:
    QList<OrvElidedButton*> m_barButtons;
};
