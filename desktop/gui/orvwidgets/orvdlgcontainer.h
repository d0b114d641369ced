#pragma once

#include <QDialog>

#include "gui/language/orvtrstring.h"

class QLabel;
class QVBoxLayout;

// Frameless dialog frame with a title header; subclasses put their content below it. Its show
// and hide are logged as usage events under the tracking name.
class OrvDlgContainer : public QDialog
{
    Q_OBJECT
public:
    explicit OrvDlgContainer(QWidget* parent = nullptr);

    void setTitle(const OrvTrString& title);
    QString title() const;
    void setHeaderVisible(bool visible);
    void setContentMargins(const QMargins& margins);

protected:
    virtual QString trackingName() const = 0;
    // Where subclasses add their widgets.
    QVBoxLayout* contentLayout() const { return m_contentLayout; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void logVisibility(const QString& action);

    QLabel* m_titleLabel = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    OrvTrString m_title;
};
