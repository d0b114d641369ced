#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <QTranslator>

#include <optional>

#include "gui/language/langids.h"
#include "gui/language/languagedata.h"

// The application's one installed translator: the language table, the catalogue of the chosen
// language (":/languages/orv_<locale>.qm"), the saved choice, and the product's plural tokens
// ("%L1 {/%L1/bytes|byte/}") with the formatting of dates, durations and sizes. GUI thread only.
class LanguageManager : public QTranslator
{
    Q_DECLARE_TR_FUNCTIONS(LanguageManager)
public:
    LanguageManager();
    ~LanguageManager() override = default;

    // Fills the table, loads the saved language (English when none or unknown) and installs
    // the manager as the application's translator.
    void initialize();
    // An id outside the table logs "No such language" and changes nothing.
    void setAppLanguage(LangIds id);
    // A default entry while the current id is not in the table.
    LanguageData getCurrentLanguage() const;
    // The offered languages in the order of their ids.
    const QMap<LangIds, LanguageData>& languages() const { return m_languages; }

    // Plural tokens resolved with the current language's rule and the placeholders filled in,
    // the i-th argument to the i-th lowest placeholder number. On any fault a warning is logged
    // and the text comes back as it came in.
    QString parsePluralStr(const QString& text, const QStringList& args) const;
    QString parsePluralStr(const QString& text, uint count) const;

    // Short formats of the system locale.
    QString dateTimeToString(const QDateTime& dateTime) const;
    QString dateToString(const QDate& date) const;
    QString timeToString(const QTime& time) const;
    // The time alone for today, else date and time.
    QString timeOrDateTimeToString(const QDateTime& dateTime) const;
    // "Today, 10:15", "Yesterday, 10:15", else date and time.
    QString dateTimeToRelativeString(const QDateTime& dateTime) const;
    // "Completed Today at 10:15", "Completed on <date> at <time>".
    QString completedDateTimeToString(const QDateTime& dateTime) const;
    // At most two units from the first non-zero one: "1h 2m", "1d 0h"; "0s" below one second.
    QString durationToString(qint64 seconds) const;
    // Binary multiples with the decimal names, 0 or 2 decimals: "1.50 KB", "512 bytes".
    QString sizeToString(quint64 bytes, bool round) const;

protected:
    // Virtual so a test can offer languages of its own and watch the notification.
    virtual void fillLanguageTable();
    // After a successful switch: the core re-translates its models.
    virtual void notifyLanguageChanged();

    QMap<LangIds, LanguageData> m_languages;

private:
    void loadLanguage(LangIds id, bool notify);
    // "Today" / "Yesterday" for those dates, else empty.
    QString relativeDayName(const QDate& date) const;

    std::optional<LangIds> m_currentLanguage;
};
