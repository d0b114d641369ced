#pragma once

#include "gui/views/ipage.h"

class OrvAnimation;
class QLabel;
class QVBoxLayout;

// Shown while a new ticket is on its way; the animation runs exactly while the page is shown.
class PageSubmittingTicket : public IPage
{
    Q_OBJECT
public:
    explicit PageSubmittingTicket(QWidget* parent = nullptr);
    ~PageSubmittingTicket() override;

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageSubmittingTicket"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;

    OrvAnimation* animation() const { return m_wSubmittingTicket; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void adjustStyle();

private:
    QVBoxLayout* m_mainLayout = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    OrvAnimation* m_wSubmittingTicket = nullptr;
};
