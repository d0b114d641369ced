/*
 * Turns typed words into chips, each a single object replacement character whose format carries
 * the extension. Keys and setExtensionList() feed plain text into the document, convertToChips()
 * replaces the words, and getExtensionList() reads the chips back from the formats, so the
 * document itself is the only store. OrvExtTextObject measures and paints the chips and decides
 * whether a point is on a remove icon. Since a format spreads to text inserted after it,
 * plainInsertion() has to run before text goes in.
 */
#include "gui/orvwidgets/extedit/orvexttextedit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/extedit/orvexttextobject.h"
#include "gui/skin/skinmanager.h"
#include "utils/utils.h"

namespace {
QTextFormat formatOfCharAt(QTextDocument* doc, int position)
{
    // A cursor's format is the one of the character before it.
    QTextCursor cursor(doc);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}
} // namespace

OrvExtTextEdit::OrvExtTextEdit(QWidget* parent)
    : QTextEdit(parent)
    , m_invalidCharsRegex(QStringLiteral("[/\\\\:*?\"<>|]"), QRegularExpression::UseUnicodePropertiesOption)
    , m_separatorRegex(QStringLiteral("[\\s+\\x{%1}]").arg(int(QChar::ObjectReplacementCharacter), 0, 16),
                       QRegularExpression::UseUnicodePropertiesOption)
{
    // Only plain text comes in, so a paste or drop never carries a chip's format of its own.
    setAcceptRichText(false);
    m_textObject = new OrvExtTextObject(this);
    // The layout belongs to the present document, and the handler is registered with it. Replacing
    // the document would leave this pointer stale and the chips without a painter.
    m_docLayout = document()->documentLayout();
    m_docLayout->registerHandler(kChipObjectType, m_textObject);

    setMouseTracking(true);
    // With tracking on, moves arrive without a pressed button, which the cursor change over a
    // remove icon needs.
    viewport()->setMouseTracking(true);
    setTextInteractionFlags(Qt::TextEditable);
    setContextMenuPolicy(Qt::NoContextMenu);

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        setViewportMargins(GuiUtils::scaled(6), 0, 0, 0);
        setFont(GuiUtils::createFont(11, false, false));
        applyColorScheme();
        connect(skin, &SkinManager::skinChanged, this, &OrvExtTextEdit::applyColorScheme);
    }
}

void OrvExtTextEdit::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_white orv_text orv_border"));
    GuiUtils::setCssClass(verticalScrollBar(), QStringLiteral("orv_tiny_scroll"));
    GuiUtils::setCssClass(horizontalScrollBar(), QStringLiteral("orv_tiny_scroll"));
}

// Existing chips are left alone, because their replacement character counts as a separator. A word
// with a forbidden character, such as "a?b", is removed without a chip and does not by itself
// cause a signal.
void OrvExtTextEdit::convertToChips(bool notify)
{
    QTextDocument* doc = document();
    const QStringList words = doc->toPlainText().split(m_separatorRegex, Qt::SkipEmptyParts);
    bool inserted = false;
    for (const QString& word : words) {
        // The search starts at the top each time. That finds the right word because words come in
        // document order and each is taken out before the next is sought: in "jpg jp", "jpg" is
        // gone before "jp" could match inside it.
        QTextCursor cursor = doc->find(word, 0);
        if (cursor.isNull())
            continue;
        cursor.removeSelectedText();
        if (word.contains(m_invalidCharsRegex))
            continue;
        QTextCharFormat chip;
        chip.setObjectType(kChipObjectType);
        chip.setProperty(kExtensionProperty, Utils::fromRawExtension(word));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), chip);
        inserted = true;
    }
    if (notify && inserted)
        emit extensionListChanged();
}

void OrvExtTextEdit::plainInsertion()
{
    // Text typed right after a chip would take the chip's format and read as a chip.
    if (currentCharFormat().objectType() == kChipObjectType)
        setCurrentCharFormat(QTextCharFormat());
}

void OrvExtTextEdit::setExtensionList(const QStringList& extensions)
{
    clear();
    // setPlainText() inserts with the current character format, which may still be a chip's.
    plainInsertion();
    setPlainText(extensions.join(QLatin1Char(' ')));
    convertToChips(false);
}

QStringList OrvExtTextEdit::getExtensionList() const
{
    QStringList list;
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    // A cursor at position p reports on character p - 1, hence the start at 1. characterCount()
    // includes the closing paragraph separator: a lone chip gives 2 and one pass, an empty
    // document gives 1 and none.
    for (int position = 1; position < doc->characterCount(); ++position) {
        cursor.setPosition(position);
        const QTextCharFormat format = cursor.charFormat();
        if (format.objectType() != kChipObjectType || doc->characterAt(position - 1) != QChar::ObjectReplacementCharacter)
            continue;
        const QString ext = Utils::toRawExtension(format.property(kExtensionProperty).toString());
        if (!list.contains(ext, Qt::CaseInsensitive))
            list.append(ext);
    }
    return list;
}

int OrvExtTextEdit::removeIconAt(const QPoint& pos) const
{
    QTextDocument* doc = document();
    // The hit test works in document coordinates, so the scroll offsets are added: with the view
    // scrolled down by 40, a point at y 10 is tested at y 50. cursorRect() below is in viewport
    // coordinates, so it is compared with the unscrolled point.
    const int hit = m_docLayout->hitTest(
        QPointF(pos.x() + horizontalScrollBar()->value(), pos.y() + verticalScrollBar()->value()), Qt::ExactHit);
    if (hit == -1 || hit + 1 >= doc->characterCount())
        return -1;
    const QTextFormat format = formatOfCharAt(doc, hit);
    if (format.objectType() != kChipObjectType)
        return -1;
    QTextCursor cursor(doc);
    cursor.setPosition(hit);
    const QPoint corner = cursorRect(cursor).topLeft();
    return m_textObject->isOverRemoveIcon(pos, format, corner.x(), corner.y()) ? hit : -1;
}

void OrvExtTextEdit::insertFromMimeData(const QMimeData* source)
{
    plainInsertion();
    QTextEdit::insertFromMimeData(source);
}

// A press on a remove icon is not passed to the base class, so it deletes the chip's one character
// without moving the caret there.
void OrvExtTextEdit::mousePressEvent(QMouseEvent* event)
{
    const int chip = removeIconAt(event->localPos().toPoint());
    if (chip < 0) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    QTextCursor cursor(document());
    cursor.setPosition(chip);
    cursor.deleteChar();
    emit extensionListChanged();
}

void OrvExtTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::CursorShape shape = removeIconAt(event->localPos().toPoint()) >= 0 ? Qt::ArrowCursor : Qt::IBeamCursor;
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
    QTextEdit::mouseMoveEvent(event);
}

// The select-all and paste shortcuts are swallowed. The keys that end a word are not inserted
// either; they convert all loose words in the field, not just the one at the caret.
void OrvExtTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Paste))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        convertToChips(true);
        return;
    default:
        plainInsertion();
        QTextEdit::keyPressEvent(event);
    }
}
