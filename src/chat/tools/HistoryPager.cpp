/*
 * Splits a row count into pages of kHistoryPageSize and lets a bar of first, prior, next and last
 * buttons plus a page combo move between them. HistoryPaging holds the count, the page total and
 * the page shown (0 for none), and leaves the step rules to paging::pageStep, which can give a
 * refusal text instead of a page. HistoryPagerBar shows such a text in an info box; otherwise each
 * accepted page goes through choosePage, which syncs the combo and emits pageChosen. showCount
 * must come first: it resets the shown page and then picks the last one.
 */
#include "chat/tools/HistoryPager.h"

#include "platform/widgets/UiServices.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace chat::tools {

void HistoryPaging::setCount(int count)
{
    // A negative count is treated as no rows.
    m_count = std::max(0, count);
    m_pages = paging::pageCount(m_count, kHistoryPageSize);
    // Resetting to 0 makes any valid page a change, even the number shown before the new count.
    m_shown = 0;
}

bool HistoryPaging::choose(int page)
{
    // Rejects pages out of range and the page already shown; with no pages every choice is
    // rejected.
    if (page < 1 || page > m_pages || page == m_shown)
        return false;
    m_shown = page;
    return true;
}

int HistoryPaging::move(bool forward, int target, QString& refusal) const
{
    return paging::pageStep(m_shown, m_pages, forward, target, refusal);
}

int HistoryPaging::first(QString& refusal) const { return move(false, 1, refusal); }
// From page 1 the target is 0; pageStep decides what that gives, possibly a refusal.
int HistoryPaging::prior(QString& refusal) const { return move(false, m_shown - 1, refusal); }
int HistoryPaging::next(QString& refusal) const { return move(true, m_shown + 1, refusal); }
int HistoryPaging::last(QString& refusal) const { return move(true, m_pages, refusal); }

QString HistoryPaging::totalText() const
{
    // Three pages read 共3页.
    return QStringLiteral("共") + QString::number(m_pages) + QStringLiteral("页");
}

HistoryPagerBar::HistoryPagerBar(ui::UiServices& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(QStringLiteral("pnlPager"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(6);
    row->addStretch(1);
    auto button = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    btnFirst = button(QStringLiteral("首页"), "btnFirst");
    btnPrior = button(QStringLiteral("< 上一页"), "btnPrior");
    cbbPage = new QComboBox(this);
    cbbPage->setObjectName(QStringLiteral("cbbPage"));
    cbbPage->setMinimumWidth(60);
    row->addWidget(cbbPage);
    btnNext = button(QStringLiteral("下一页 >"), "btnNext");
    btnLast = button(QStringLiteral("尾页"), "btnLast");
    lblTotal = new QLabel(m_paging.totalText(), this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    row->addWidget(lblTotal);

    connect(btnFirst, &QPushButton::clicked, this, [this] { navigate(&HistoryPaging::first); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { navigate(&HistoryPaging::prior); });
    connect(btnNext, &QPushButton::clicked, this, [this] { navigate(&HistoryPaging::next); });
    connect(btnLast, &QPushButton::clicked, this, [this] { navigate(&HistoryPaging::last); });
    // The combo's index is 0-based, so index 2 chooses page 3; m_filling keeps the refill from
    // choosing pages.
    connect(cbbPage, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            choosePage(index + 1);
    });
    // Hidden until showCount knows whether there is more than one page.
    hide();
}

void HistoryPagerBar::showCount(int count)
{
    m_paging.setCount(count);
    {
        m_filling = true;
        const QSignalBlocker block(cbbPage);
        cbbPage->clear();
        for (int p = 1; p <= m_paging.pages(); ++p)
            cbbPage->addItem(QString::number(p));
        m_filling = false;
    }
    lblTotal->setText(m_paging.totalText());
    // A single page is still chosen and loaded below, only without a visible bar.
    setVisible(m_paging.pages() > 1);
    // With no rows nothing is chosen and pageChosen is not emitted.
    if (m_paging.pages() > 0)
        choosePage(m_paging.pages());
}

void HistoryPagerBar::choosePage(int page)
{
    if (!m_paging.choose(page))
        return;
    {
        // Blocked so that moving the combo does not call choosePage a second time through
        // currentIndexChanged.
        const QSignalBlocker block(cbbPage);
        cbbPage->setCurrentIndex(page - 1);
    }
    emit pageChosen(page);
}

void HistoryPagerBar::navigate(int (HistoryPaging::*step)(QString&) const)
{
    QString refusal;
    const int page = (m_paging.*step)(refusal);
    // A refusal takes precedence; a page of 0 or less without a refusal does nothing.
    if (!refusal.isEmpty())
        m_services.showInfoBox(refusal, window());
    else if (page > 0)
        choosePage(page);
}

}  // namespace chat::tools
