#pragma once

#include <QWidget>

class OrvAnimatedLabel;
class OrvButton;
class QLabel;
class QTimer;

// Footer of the settings pages: the restore-defaults button and the saving / saved indicators.
class SettingsFooter : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsFooter(QWidget* parent = nullptr);

    OrvButton* restoreDefaultsButton() const { return m_btnRestoreDefaults; }
    QLabel* savingLabel() const { return m_lblSaving; }
    QLabel* savedLabel() const { return m_lblSaved; }
    bool isSavingShown() const;
    bool isSavedShown() const;

signals:
    void restoreDefaultSettings();

public slots:
    // Hides all four indicators and drops a pending "Changes Saved".
    void reset();
    void saving();
    // The saved indicator follows a second after the last call, so the saving one is seen at all.
    void changesSaved();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void applyColorScheme();
    void showSaved();

private:
    void retranslate();

    OrvButton* m_btnRestoreDefaults = nullptr;
    QLabel* m_lblSaving = nullptr;
    OrvAnimatedLabel* m_loader = nullptr;
    QLabel* m_lblSaved = nullptr;
    QLabel* m_lblSavedIcon = nullptr;
    QTimer* m_savedTimer = nullptr;
};
