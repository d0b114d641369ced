#pragma once

#include <QDialog>

#include "gui/orvwidgets/orvtrstring.h"

class IDlgContent;
class QLabel;
class QVBoxLayout;
class TrackingManager;

// Frameless dialog with a header bar that hosts one content; the content's accepted() and
// rejected() end the dialog.
class OrvDlgContainer : public QDialog
{
    Q_OBJECT
public:
    explicit OrvDlgContainer(QWidget* parent = nullptr);
    ~OrvDlgContainer() override;

    void setContent(IDlgContent* content);
    IDlgContent* content() const { return m_content; }
    void setTitle(const OrvTrString& title);
    QString titleText() const;
    void setContentMargins(const QMargins& margins);
    void setHeaderVisible(bool visible);
    bool isHeaderVisible() const;

    // Usage events of every dialog go here; not owned, may be null.
    static void setUsageTracker(TrackingManager* tracker);
    static TrackingManager* usageTracker();

protected:
    // Name of the dialog in usage events.
    virtual QString trackingName() const = 0;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* m_header = nullptr;
    QLabel* m_lblTitle = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    IDlgContent* m_content = nullptr;
    OrvTrString m_title;
};
