/*
 * Checks the shipped template and default skin as text, against each other and against a fixed
 * list of style classes, and finally as a sheet installed through the skin manager. initTestCase
 * reads both resources once into m_css and m_skin, and the other cases only read these. Most cases
 * collect matches of a regular expression and test each one; several also ask for a minimum number
 * of matches, so that an expression that finds nothing cannot pass.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>

#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "logcapture.h"

using namespace gui_test;

namespace {

// Every style class that the widgets of the application set.
const char* const kStyleClasses =
    "accented_btn accented_red_btn alternating_rows_view arrow_down background backup_settings bg_action_blue bg_blue bg_light_blue bg_lighter_red bg_paused_orange bg_search_bar_error bg_white browse_folder_view browse_location_btn btn_add btn_calendar btn_copy btn_expand btn_facebook btn_google btn_linkedin btn_reddit btn_toggle_password btn_tumblr btn_twitter cal_nav_combobox cal_nav_left_btn cal_nav_right_btn calendar_lbl change_log clickable_label close colab_invit_bar computer_name_view confirm_account_no_email confirm_account_page create_account_page dashboard_states dashed dev_name_edit_btn dev_name_editable dev_name_line_edit dev_name_read_only dlg_app_update dlg_conflicting_files drive_tree_view dropdown_title error_box error_title_lbl file_types_content finish_backup_widget finish_restore_widget folder_content_context_menu gear_btn header header_bg_blue header_states header_title hover info_container info_state_action_btn info_state_value infobar infobar_central_widget jobs_list jobs_nav_bar jobs_nav_btn jobs_nav_btn_first jobs_view lbl_file_exts left list_view login_page mainwnd_title maximize menu_btn message_title_lbl minimize more_info_content_label more_info_remaining_space name_your_pc_page navbar navbar_item no_recent_history no_recent_history_title normal not_enough_space_backup_page nothing_to_restore notification_bg_blue notification_bg_red notification_bg_yellow notifications_close notify_header_view orv_add_emails orv_backup_schedule_widget orv_blue_text orv_border orv_border_active orv_border_checkable orv_btn orv_checkbox orv_checked_blue orv_collapse_button orv_combobox orv_dashed_arrow_button orv_dlg_container orv_drop_widget orv_drop_widget_lbl orv_header_view orv_header_yellow orv_lighter_green orv_lighter_red orv_lighter_text orv_line_edit orv_link_field orv_no_border orv_password_edit orv_paused_orange orv_radio_btn orv_range_field_suffix orv_red_text orv_scroll orv_selection_bar orv_slider orv_splash_message orv_submit_ticket_title orv_switch_view orv_text orv_text_edit orv_tiny_scroll orv_view_border orv_white_text orv_yellow_text page_content page_recovery_details_red_labels_spacing pause_btn paused_progress_value play_btn plus_minus_button premium_btn red restore right search_additional_info_widget search_progressbar settings_footer_label setup_schedule sminus_btn snapshots_menu space_left splitter splitter_item splitter_item_bottom splus_btn start_protecting_data_page sub_navbar sub_navbar_item sub_navbar_item_first text_edit text_widget tray_window unaccented_btn usage_percent_lbl user_icon view_all_btn view_message_btn ";

// The values the template's number tags may take.
const QSet<int> kTagValues = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 20, 24, 27, 36};

QString readResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The match is lazy and the dot also takes line breaks, so each comment ends at its own closing
// mark. A greedy match would remove everything from the first comment to the last, rules included.
QString withoutComments(QString css)
{
    return css.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
}

} // namespace

// The shipped template and skin, checked as the skin manager and Qt will read them.
class TestTemplateLint : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once ahead of the other cases and skips them if it fails, so they can rely
    // on both members being filled.
    void initTestCase();
    void skinHoldsItsEntries();
    void everyTemplateIdIsInTheSkin();
    void tagsAreListedNumbersAndTheOnlyAngles();
    void everyImageLoads();
    void everyStyleClassHasASelector();
    void coloursOnlyAsSkinIds();
    void sheetParsesWithoutWarning();

private:
    // Kept with its comments; a case that must not look into them calls withoutComments itself.
    QString m_css;
    QHash<QString, QString> m_skin;
};

void TestTemplateLint::initTestCase()
{
    m_css = readResource(QStringLiteral(":/orvane.qcss"));
    QVERIFY(!m_css.isEmpty());
    const QJsonArray entries = QJsonDocument::fromJson(readResource(QStringLiteral(":/skins/default")).toUtf8()).array();
    for (const QJsonValue& entry : entries)
        m_skin.insert(entry.toObject().value(QLatin1String("id")).toString(),
                      entry.toObject().value(QLatin1String("color")).toString());
    QCOMPARE(entries.size(), 82);
}

void TestTemplateLint::skinHoldsItsEntries()
{
    // initTestCase counted 82 array elements, and this counts distinct ids. An id entered twice
    // would leave the first number at 82 and bring this one down to 81.
    QCOMPARE(m_skin.size(), 82);
    QStringList withAlpha;
    for (auto it = m_skin.constBegin(); it != m_skin.constEnd(); ++it) {
        QVERIFY2(QColor(it.value()).isValid(), qPrintable(it.key()));
        // A colour of nine characters is #AARRGGBB, while #RRGGBB has seven. The list below names
        // the ids that may carry an alpha, so a new one has to be added there.
        if (it.value().size() == 9)
            withAlpha << it.key();
    }
    // A QHash has no fixed order, so the ids are sorted before they are compared with the list.
    withAlpha.sort();
    QCOMPARE(withAlpha, (QStringList{QStringLiteral("[drop_area_hover]"), QStringLiteral("[info_bar_black_border]"),
                                     QStringLiteral("[info_bar_white_border]")}));
    QCOMPARE(m_skin.value(QStringLiteral("[text]")), QStringLiteral("#333333"));
}

void TestTemplateLint::everyTemplateIdIsInTheSkin()
{
    // Ids are bracketed words; property tests such as [hover=true] carry a '='.
    const QRegularExpression id(QStringLiteral("\\[[A-Za-z0-9_]+\\]"));
    QSet<QString> used;
    for (auto it = id.globalMatch(withoutComments(m_css)); it.hasNext();)
        used.insert(it.next().captured(0));
    QVERIFY(used.size() > 50);
    for (const QString& name : qAsConst(used))
        QVERIFY2(m_skin.contains(name), qPrintable(name));
}

void TestTemplateLint::tagsAreListedNumbersAndTheOnlyAngles()
{
    const QRegularExpression tag(QStringLiteral("<([^<>]*)>"));
    int count = 0;
    for (auto it = tag.globalMatch(m_css); it.hasNext();) {
        const QString inner = it.next().captured(1);
        bool ok = false;
        const int value = inner.toInt(&ok);
        // The last test turns down spellings that toInt accepts: "04" reads as 4 but does not
        // equal the text "4".
        QVERIFY2(ok && kTagValues.contains(value) && inner == QString::number(value), qPrintable(inner));
        ++count;
    }
    QVERIFY(count > 100);
    // With the number tags taken out, no angle may remain. This also rules out the child selector,
    // whose sign the number step would read as a close tag.
    QString rest = m_css;
    rest.remove(QRegularExpression(QStringLiteral("<\\d+>")));
    QCOMPARE(rest.count(QLatin1Char('<')), 0);
    QCOMPARE(rest.count(QLatin1Char('>')), 0);
}

void TestTemplateLint::everyImageLoads()
{
    // Matches resource paths, with or without quotes, and captures the path alone: url(":/a.svg")
    // gives :/a.svg.
    const QRegularExpression url(QStringLiteral("url\\(['\"]?(:/[^)'\"]+)['\"]?\\)"));
    int count = 0;
    for (auto it = url.globalMatch(m_css); it.hasNext();) {
        const QString path = it.next().captured(1);
        if (path.endsWith(QLatin1String(".svg")))
            QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(path));
        else
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
        ++count;
    }
    QVERIFY(count > 50);
}

void TestTemplateLint::everyStyleClassHasASelector()
{
    // The selector text of every rule: what stands before each block.
    const QRegularExpression rule(QStringLiteral("([^{}]*)\\{[^{}]*\\}"));
    QSet<QString> selected;
    // Takes each name after a dot, so a selector such as .orv_btn.close:hover yields orv_btn and
    // close. Comments were removed first, because a name mentioned there would count as selected.
    const QRegularExpression className(QStringLiteral("\\.([A-Za-z_][A-Za-z0-9_]*)"));
    int rules = 0;
    for (auto it = rule.globalMatch(withoutComments(m_css)); it.hasNext();) {
        const QString selectors = it.next().captured(1);
        ++rules;
        for (auto c = className.globalMatch(selectors); c.hasNext();)
            selected.insert(c.next().captured(1));
    }
    // The list ends with a space, which would add an empty name if empty parts were kept.
    const QStringList classes = QString::fromLatin1(kStyleClasses).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Pins the length of the list, so a class added to it or taken out needs this number changed
    // as well.
    QCOMPARE(classes.size(), 167);
    for (const QString& name : classes)
        QVERIFY2(selected.contains(name), qPrintable(name));
    QVERIFY2(rules >= 280, qPrintable(QString::number(rules)));
}

void TestTemplateLint::coloursOnlyAsSkinIds()
{
    const QString css = withoutComments(m_css);
    // The expression looks for a hash with three to eight hex digits, wherever it stands. An id
    // selector made of such letters alone, for example #add, would be caught too.
    QVERIFY(!css.contains(QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{3,8}\\b"))));
    QVERIFY(!css.contains(QRegularExpression(QStringLiteral("\\brgba?\\("))));
}

void TestTemplateLint::sheetParsesWithoutWarning()
{
    GuiTestLook look;
    // 1.25 makes the number step change values, so Qt parses a sheet that has really been scaled.
    SkinManager* skin = look.install(new SkinManager(look.installScale(1.25f)));
    LogCapture log;
    log.install();
    skin->applyColorScheme(QStringLiteral("default"));
    // Qt parses the sheet when a widget is first polished, so without this label a syntax error
    // would not show up in the log.
    QLabel label(QStringLiteral("polished"));
    label.setProperty("class", QStringLiteral("orv_text"));
    label.ensurePolished();
    QCOMPARE(log.warnings(), QStringList());
    qApp->setStyleSheet(QString());
}

ORV_GUI_TEST_MAIN(TestTemplateLint)
#include "tst_templatelint.moc"
