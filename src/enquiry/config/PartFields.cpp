/*
 * Widget pieces the part configuration dialogs are made from: styled section titles and captions,
 * the dialog buttons, the scrollable grid section, and the four editors of the basics block.
 * PartBasicsPanel creates a QualityChoice, a QuantityEdit, a PartNoEdit and a RemarkMemo, lays
 * them out, and exposes them as members the dialogs read and write. Typed characters are filtered
 * in keyPressEvent overrides. PartNoEdit also rewrites its text after every change, so pasted text
 * is filtered as well; QuantityEdit does not do this, and pasted quantities are left to
 * quantityError.
 */
#include "enquiry/config/PartFields.h"

#include "enquiry/config/PartConfigRules.h"
#include "forms/ConfigChoiceGrid.h"
#include "frame/uBase.h"
#include "platform/widgets/UiServices.h"
#include "remote/uTools.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace partconfig {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);

}  // namespace

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setFixedHeight(24);
    title->setIndent(8);
    title->setStyleSheet(QStringLiteral("QLabel { background:qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #C8CCD1, "
                                        "stop:1 #AEB3BA); color:white; font-weight:bold; }"));
    return title;
}

QLabel* fieldCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // A leading "*" is drawn in red and the rest is HTML-escaped, so "*数量：" shows a red star and a
    // name containing "<" or "&" shows literally.
    label->setText(text.startsWith(u'*')
                       ? QStringLiteral("<span style=\"color:#D40000\">*</span>") + text.mid(1).toHtmlEscaped()
                       : text.toHtmlEscaped());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* dialogButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // Without auto-default, Enter in a field never presses a button just because it has focus or
    // is the dialog's default.
    button->setAutoDefault(false);
    button->setMinimumSize(88, 28);
    return button;
}

QPushButton* rowButton(QBoxLayout* row, const QString& text, const QString& objectName, QWidget* parent)
{
    QPushButton* button = dialogButton(text, objectName, parent);
    row->addWidget(button);
    return button;
}

ConfigSection configSection(QWidget* parent, forms::ConfigChoiceGrid* grid, Qt::ScrollBarPolicy horizontal,
                            int sideMargin)
{
    ConfigSection s;
    s.section = new QWidget(parent);
    s.section->setObjectName(QStringLiteral("pnlConfig"));
    grid->setCategoryCaption(kCategoryCaption);
    s.scroll = new QScrollArea(s.section);
    s.scroll->setFrameShape(QFrame::NoFrame);
    // A resizable widget makes the grid follow the scroll area's width; its height still scrolls.
    s.scroll->setWidgetResizable(true);
    s.scroll->setHorizontalScrollBarPolicy(horizontal);
    s.scroll->setWidget(grid);
    // The choices inside are the Tab stops, not the area around them.
    s.scroll->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(s.section);
    layout->setContentsMargins(sideMargin, 0, sideMargin, 0);
    layout->addWidget(s.scroll);
    return s;
}

// ---- QualityChoice ------------------------------------------------------------------------------------------------

QualityChoice::QualityChoice(QWidget* parent) : QWidget(parent)
{
    m_group = new QButtonGroup(this);
    m_new = new QRadioButton(QStringLiteral("新件"), this);
    m_new->setObjectName(QStringLiteral("rbQualityNew"));
    m_used = new QRadioButton(QStringLiteral("旧件"), this);
    m_used->setObjectName(QStringLiteral("rbQualityUsed"));
    m_group->addButton(m_new);
    m_group->addButton(m_used);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->addWidget(m_new, 0, 0);
    grid->addWidget(m_used, 0, 1);
    // Three equal stretch columns with only two used keep each radio button at a third of the
    // width and leave the rest empty.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
}

QString QualityChoice::code() const
{
    if (m_new->isChecked())
        return pqNew;
    if (m_used->isChecked())
        return pqUsed;
    // Neither button checked gives an empty code, which checkSave rejects with kNoQuality.
    return {};
}

void QualityChoice::setCode(const QString& id)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // setting; an id matching neither code then leaves both unchecked.
    m_group->setExclusive(false);
    m_new->setChecked(id == pqNew);
    m_used->setChecked(id == pqUsed);
    m_group->setExclusive(true);
}

void QualityChoice::focusChoice()
{
    (m_used->isChecked() ? m_used : m_new)->setFocus(Qt::OtherFocusReason);
}

// ---- PartNoEdit -----------------------------------------------------------------------------------------------------

PartNoEdit::PartNoEdit(ui::UiServices& services, bool asciiOnly, QWidget* parent)
    : QLineEdit(parent), m_services(services), m_asciiOnly(asciiOnly)
{
    disableInputMethod(this);
    // Every text change, whether typed, pasted or set from code, passes through normalise.
    connect(this, &QLineEdit::textChanged, this, &PartNoEdit::normalise);
}

void PartNoEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // A key whose text holds a refused character is swallowed with a beep; keys without text, such
    // as arrows, pass. "é" (U+00E9) passes here but normalise then drops it.
    if (m_asciiOnly && !typed.isEmpty() && std::any_of(typed.begin(), typed.end(), refusedPartNoCharacter)) {
        m_services.beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void PartNoEdit::normalise()
{
    // setText inside normalise emits textChanged again; the flag stops that nested call.
    if (m_normalising)
        return;
    m_normalising = true;
    const QString current = text();
    // The text is always uppercased, and in ASCII mode also stripped: "ab1é" becomes "AB1".
    const QString wanted = (m_asciiOnly ? asciiOnly(current) : current).toUpper();
    if (wanted != current) {
        const int caret = cursorPosition();
        setText(wanted);
        // Without ASCII mode the caret keeps its place, clamped to the new length; in ASCII mode
        // it is always moved to the end, even when the text did not change.
        if (!m_asciiOnly)
            setCursorPosition(std::min(caret, int(wanted.size())));
    }
    if (m_asciiOnly)
        setCursorPosition(int(text().size()));
    m_normalising = false;
}

// ---- QuantityEdit ---------------------------------------------------------------------------------------------------

QuantityEdit::QuantityEdit(ui::UiServices& services, QWidget* parent) : QLineEdit(parent), m_services(services)
{
    // Four digits at most, so the largest quantity that can be typed is 9999.
    setMaxLength(4);
    disableInputMethod(this);
}

void QuantityEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool digits =
        !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    // Any key that produces text is refused unless it is all digits or Backspace; keys without
    // text, such as arrows, pass untouched.
    if (!typed.isEmpty() && !backspace && !digits) {
        m_services.beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// ---- RemarkMemo -----------------------------------------------------------------------------------------------------

RemarkMemo::RemarkMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setPlaceholderText(kRemarkHint);
    setToolTip(kRemarkHint);
    // Tab moves focus to the next field instead of inserting a tab character.
    setTabChangesFocus(true);
    QPalette p = palette();
    p.setColor(QPalette::PlaceholderText, kSilver);
    setPalette(p);
}

QString RemarkMemo::remark() const
{
    return remarkFromMemo(toPlainText());
}

void RemarkMemo::setRemark(const QString& remark)
{
    // Qt shows the prompt only for an empty text; blanks alone count as no description as well.
    setPlainText(remark.trimmed().isEmpty() ? QString() : memoFromRemark(remark));
}

bool RemarkMemo::showsPrompt() const
{
    return toPlainText().trimmed().isEmpty();
}

void RemarkMemo::keyPressEvent(QKeyEvent* event)
{
    // With a target set, an Enter key (as isEnterKey judges it) moves focus to the target instead
    // of adding a line; without a target the memo takes Enter as a new line.
    if (m_enterTarget && EnterAsTab::isEnterKey(event)) {
        m_enterTarget->setFocus(Qt::TabFocusReason);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// ---- PartBasicsPanel ------------------------------------------------------------------------------------------------

PartBasicsPanel::PartBasicsPanel(ui::UiServices& services, const Options& options, QWidget* parent) : QWidget(parent)
{
    quality = new QualityChoice(this);
    quality->setObjectName(QStringLiteral("rgQuality"));
    edtNum = new QuantityEdit(services, this);
    edtNum->setObjectName(QStringLiteral("edtNum"));
    // The hidden quantity starts at 1, so it passes quantityError unless code changes it.
    edtNum->setText(QStringLiteral("1"));
    edtPartNo = new PartNoEdit(services, options.asciiPartNo, this);
    edtPartNo->setObjectName(QStringLiteral("edtPartNo"));
    mmoRemark = new RemarkMemo(this);
    mmoRemark->setObjectName(QStringLiteral("mmoRemark"));
    mmoRemark->setFixedHeight(64);
    // The part-number prompt and tooltip are set only when the field is limited to ASCII.
    if (options.asciiPartNo) {
        edtPartNo->setPlaceholderText(kPartNoPrompt);
        edtPartNo->setToolTip(kPartNoHint);
    }
    if (options.boldEntries) {
        QFont bold = edtPartNo->font();
        bold.setBold(true);
        edtPartNo->setFont(bold);
        mmoRemark->setFont(bold);
    }

    auto* numCaption = fieldCaption(QStringLiteral("*数量："), this);
    // The quantity is always 1 in an enquiry line; the field stays for the checks and is never shown.
    numCaption->hide();
    edtNum->hide();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 12, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(sectionTitle(QStringLiteral("基本配置"), this), 0, 0, 1, 4);
    grid->addWidget(fieldCaption(options.qualityCaption, this), 1, 0);
    grid->addWidget(quality, 1, 1);
    grid->addWidget(numCaption, 1, 2);
    grid->addWidget(edtNum, 1, 3);
    grid->addWidget(fieldCaption(QStringLiteral("配件编码："), this), 2, 0);
    grid->addWidget(edtPartNo, 2, 1, 1, 3);
    auto* remarkCaption = fieldCaption(QStringLiteral("配件描述："), this);
    remarkCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    remarkCaption->setContentsMargins(0, 4, 0, 0);
    grid->addWidget(remarkCaption, 3, 0);
    grid->addWidget(mmoRemark, 3, 1, 1, 3);
    // The caption column keeps at least 93 pixels, and column 1 takes the spare width, so the
    // editors widen with the dialog.
    grid->setColumnMinimumWidth(0, 93);
    grid->setColumnStretch(1, 1);
}

}  // namespace partconfig
