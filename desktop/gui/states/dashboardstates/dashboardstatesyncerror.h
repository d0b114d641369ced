/*
 * Declares the sync error card, which lays out its own widgets directly on IOrvState and has no
 * animation. The file name arrives through the setFilename slot.
 */
#pragma once

#include "gui/states/iorvstate.h"

class OrvButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A file failed to sync: its name in bold after the message. The buttons do nothing yet.
class DashboardStateSyncError : public IOrvState
{
    Q_OBJECT
public:
    explicit DashboardStateSyncError(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

    // The widgets are children of the card and are deleted with it, so callers must not delete
    // them.
    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* textLabel() const { return m_lblText; }
    OrvButton* tryAgainButton() const { return m_btnTryAgain; }
    OrvButton* abortButton() const { return m_btnAbort; }

public slots:
    void setFilename(QString filename);

private slots:
    void onBtnTryAgainClicked() {}
    void onBtnAbortClicked() {}

private:
    QVBoxLayout* m_vlMainLayout = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblText = nullptr;
    OrvButton* m_btnTryAgain = nullptr;
    OrvButton* m_btnAbort = nullptr;
    // Holds the translated sentence with the place for the file name still open.
    QString m_textTemplate;
    // The unescaped name, kept for the next retranslation.
    QString m_filename;
};
