// TkqPanelGrid: building the bands from the templates, the data links and the grid's bookkeeping.

#include "controls/panelgrid/kqPanelGrid.PanelGrid.h"

#include "controls/panelgrid/kqPanelGrid.Pager.h"
#include "controls/panelgrid/kqPanelGrid.ScrollBox.h"
#include "controls/panelgrid/kqPanelGrid.Recs.h"
#include "platform/core/MemTable.h"
#include "platform/widgets/BatchedWakeUps.h"
#include "platform/widgets/UiServices.h"

#include <QDebug>

#include <stdexcept>

namespace kq {

namespace {

const QString& sumFieldMessage()
{
    static const QString text = QStringLiteral("sumSubField 为空时不能使用汇总功能");
    return text;
}

struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

TkqPanelGrid::TkqPanelGrid(QWidget* parent)
    : TkqCustomPanel(parent), m_firstTemplate(std::make_unique<TkqBandTemplate>())
{
    style().Color = QColor(255, 255, 255);
    // A Tab stop, as a list is; a click on a card leaves the focus where it was (the search field it was typed in).
    setFocusPolicy(Qt::TabFocus);
}

TkqPanelGrid::~TkqPanelGrid()
{
    for (auto& link : m_subLinks)
        disconnect(link->connection);
    disconnect(m_masterConnection);
}

void TkqPanelGrid::setMasterDataSource(MemTable* table)
{
    disconnect(m_masterConnection);
    m_master = table;
    if (table)
        m_masterConnection = connect(table, &MemTable::activeChanged, this, &TkqPanelGrid::onMasterActiveChanged);
}

void TkqPanelGrid::setKqCheckBox(TkqCheckBox* box)
{
    disconnect(m_checkAllConnection);
    m_checkAll = box;
    if (box)
        m_checkAllConnection = connect(box, &TkqCheckBox::OnKqClick, this, &TkqPanelGrid::onCheckAllClicked);
}

void TkqPanelGrid::setGBottomBtn(TkqBtnPanel* pager)
{
    m_pager = pager;
    if (pager && pager->PanelGrid() != this)
        pager->setPanelGrid(this);
}

QList<TkqBand*> TkqPanelGrid::masterBands() const
{
    QList<TkqBand*> out;
    for (TkqBand* b = m_firstMaster; b; b = b->BNextBand)
        out << b;
    return out;
}

bool TkqPanelGrid::liveRefreshOn() const
{
    for (const auto& link : m_subLinks)
        if (!link->blocked)
            return true;
    return false;
}

QStringList TkqPanelGrid::templateProblems() const
{
    QStringList problems;
    const TkqBandTemplate* parent = nullptr;
    int level = 0;
    for (const TkqBandTemplate* t = m_firstTemplate.get(); t; parent = t, t = t->BSubBand.get(), ++level) {
        const QString where = QStringLiteral("band level %1: ").arg(level);
        MemTable* table = t->DataSource;
        if (!table) {
            if (level > 0)
                problems << where + QStringLiteral("no table");
            continue;
        }
        auto need = [&](MemTable* tbl, const QString& field, const QString& role) {
            if (tbl && !field.isEmpty() && !tbl->hasField(field))
                problems << where + role + QStringLiteral(" names the missing field ") + field;
        };
        need(table, t->GuidField, QStringLiteral("GuidField"));
        for (const LabelSpec& l : t->labels) {
            need(table, l.kqFieldName, QStringLiteral("a label"));
            if (l.sumUsed && l.sumType == kqSum) {
                if (l.sumSubField.isEmpty())
                    problems << where + sumFieldMessage();
                else if (t->BSubBand)
                    need(t->BSubBand->DataSource, l.sumSubField, QStringLiteral("a sum label"));
            }
        }
        if (parent) {
            const QList<KeyPair> pairs = keyPairs(t->KeyField, t->KeyFieldParent);
            if (pairs.isEmpty())
                problems << where + QStringLiteral("no key fields");
            for (const KeyPair& k : pairs) {
                need(table, k.detailField, QStringLiteral("KeyField"));
                need(parent->DataSource, k.parentField, QStringLiteral("KeyFieldParent"));
            }
            if (!t->UserFilter.trimmed().isEmpty()) {
                QString error;
                if (!MemTable::parseFilter(t->UserFilter, &error))
                    problems << where + QStringLiteral("UserFilter: ") + error;
            }
        }
    }
    return problems;
}

bool TkqPanelGrid::open()
{
    if (!m_master) {
        m_lastError = QStringLiteral("no master table");
        return false;
    }
    const bool ok = build(m_master, false);
    for (auto& link : m_subLinks)
        link->blocked = true;
    return ok;
}

bool TkqPanelGrid::ItemsDynamicAppen(MemTable* master)
{
    return build(master, false);
}

void TkqPanelGrid::onMasterActiveChanged(bool active)
{
    if (!active) {
        close();
        return;
    }
    if (!build(m_master, true))
        return;
    for (auto& link : m_subLinks)
        link->blocked = false;
    if (m_scrollBox) {
        if (QWidget* head = m_scrollBox->Head())
            m_scrollBox->ensureWidgetVisible(head, 0, 0);
        else
            m_scrollBox->ensureWidgetVisible(this, 0, 0);
    }
}

bool TkqPanelGrid::build(MemTable* master, bool fromDataLink)
{
    Q_UNUSED(fromDataLink);
    if (m_building || !master)
        return false;
    m_lastError.clear();
    QStringList blocking = templateProblems();
    blocking.removeIf([](const QString& p) { return p.endsWith(sumFieldMessage()); });
    if (!m_firstTemplate->DataSource)
        m_firstTemplate->DataSource = master;
    if (!blocking.isEmpty()) {
        m_lastError = blocking.join(QLatin1Char('\n'));
        qWarning().noquote() << "panel grid not built:" << m_lastError;
        return false;
    }

    // Each new band posts itself a polish request; the loop is woken once for all of them.
    const platform::BatchedWakeUps batch;
    m_building = true;
    BandNameNum = 0;
    // Hidden while it is built; a grid the form itself has hidden stays hidden afterwards.
    const bool wasHidden = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    // Only a grid on screen parks: a hidden one shows its bands for free, and shows them all at once later.
    m_buildSight = sightRect();
    m_parking = isVisible() && !m_buildSight.isNull();
    const bool hadFocus = hideHoldingFocus();
    bool ok = true;
    try {
        buildBody(master);
    } catch (const std::exception& e) {
        ok = false;
        m_lastError = QString::fromUtf8(e.what());
    } catch (...) {
        ok = false;
        m_lastError = QStringLiteral("a handler of the grid failed");
    }
    if (!ok) {
        // A half-built grid is worse than an empty one: drop what was made and show the grid again.
        qWarning().noquote() << "panel grid build failed:" << m_lastError;
        discardClones();
    }
    m_building = false;
    m_parking = false;
    m_plan.clear();
    m_planNext = 0;
    freeSpare();
    if (!wasHidden)
        showHoldingFocus(hadFocus);
    fitHeight();
    revealInSight();
    // The keys stay on the record they were on; a grid in use by the keys shows its mark on some card.
    if (hasFocus())
        keyBandOrFirst();
    else
        findKeyBandAgain();
    emit built();
    return ok;
}

void TkqPanelGrid::buildBody(MemTable* master)
{
    TkqBandTemplate& t = *m_firstTemplate;

    for (auto& link : m_subLinks)
        disconnect(link->connection);
    m_subLinks.clear();
    for (TkqBandTemplate* level = t.BSubBand.get(); level; level = level->BSubBand.get()) {
        auto link = std::make_unique<SubLink>();
        link->level = level;
        link->table = level->DataSource;
        SubLink* raw = link.get();
        if (level->DataSource)
            link->connection = connect(level->DataSource, &MemTable::fieldChanged, this,
                                       [this, raw](int row, int column) { onSubFieldChanged(raw, row, column); });
        m_subLinks.push_back(std::move(link));
    }

    // Move the templates out of sight; the placement starts from where the master template went.
    if (t.Top >= 0)
        t.Top -= t.Height;
    for (TkqBandTemplate* s = t.BSubBand.get(); s; s = s->BSubBand.get())
        if (s->Top > 0)
            s->Top = -s->Height;
    if (t.Top > 0)
        t.Top -= t.Height;

    m_prevBand = nullptr;
    TkqBand* prevMaster = nullptr;
    int page = 0;
    if (MaxRow == 0) {
        master->first();
        if (m_pager)
            m_pager->hide();
    } else {
        page = pageOfRecord(master->recNo(), MaxRow);
        if (m_pager) {
            m_pager->show();
            m_pager->setPageIndex(page);
        }
    }
    const int startRecNo = master->recNo();

    int n = 1;
    while (!master->eof()) {
        TkqBand* b = copyBand(t, n++, nullptr);
        if (prevMaster)
            prevMaster->BNextBand = b;
        else
            m_firstMaster = b;
        completeBand(b, t);
        master->next();
        prevMaster = b;
        if (MaxRow != 0 && (master->eof() || master->recNo() > MaxRow * page))
            break;
    }
    // A paged build leaves the master where the page starts, so rebuilding (after a data change, or for the
    // filter) shows the same page instead of the next one.
    if (MaxRow != 0 && startRecNo > 0)
        master->setRecNo(startRecNo);

    for (auto& link : m_subLinks)
        link->blocked = false;
    updatePager();
}

QPoint TkqPanelGrid::placeAfter(const BandBox& previous, bool previousIsTemplate, const TkqBandTemplate& s) const
{
    PlaceRequest r;
    r.previous = previous;
    r.previousIsTemplate = previousIsTemplate;
    r.templateLeft = s.Left;
    r.width = s.Width;
    r.height = s.Height;
    r.level = s.BandLevel;
    r.spacing = s.spacing;
    r.gridWidth = width();
    return placeBand(r);
}

TkqBand* TkqPanelGrid::copyBand(TkqBandTemplate& s, int subIndex, TkqBand* parent)
{
    BandBox previous;
    if (m_prevBand) {
        // Placed as if the bands had grown only when their sub-bands were done: a parent made taller for its
        // sub-bands places its first one as at its template's height.
        const int h = m_prevBand->height() - m_prevBand->grownAhead;
        previous = {m_prevBand->x(), m_prevBand->y(), m_prevBand->width(), h, m_prevBand->BandLevel};
    } else {
        const TkqBandTemplate& t = *m_firstTemplate;
        previous = {t.Left, t.Top, t.Width, t.Height, t.BandLevel};
    }
    const QPoint at = placeAfter(previous, m_prevBand == nullptr, s);

    // A master band plans its own and its sub-bands' heights from the data, so that each band is made at its final
    // height: a band grown to its sub-bands, or stretched to its parent's, never changes size after it is made.
    if (!parent) {
        m_plan.clear();
        m_planNext = 0;
        m_plan.push_back({&s, {at.x(), at.y(), s.Width, s.Height, s.BandLevel}});
        if (s.BSubBand)
            planSubBands(m_plan, 0, s);
    }
    int height = s.Height;
    if (m_planNext < m_plan.size() && m_plan[m_planNext].tmpl == &s) {
        height = m_plan[m_planNext++].box.height;
    } else {
        // A handler changed the data under the build: the heights applySubRules measures hold.
        m_plan.clear();
        m_planNext = 0;
    }

    TkqBand* b = ReuseBands ? takeSpare(s) : nullptr;
    if (!b)
        b = new TkqBand(this, &s);
    b->BandSubIndex = subIndex;
    if (!s.GuidField.isEmpty() && s.DataSource)
        b->DataRecordGuid = s.DataSource->fieldByName(s.GuidField).asString();
    b->BandIndex = BandNameNum;
    if (ShowID) {
        b->indexLabel()->setText(QString::number(BandNameNum));
        b->indexLabel()->adjustSize();
        b->indexLabel()->show();
    }
    ++BandNameNum;

    b->resize(s.Width, height);
    b->keptHeight = s.Height;
    b->grownAhead = height - s.Height;
    b->move(at);
    b->buildTop = b->y();
    b->layoutTreeAndCheck();
    m_prevBand = b;

    b->BParentBand = parent;
    appendToChain(b);

    if (OnAppenBandWithOutItems)
        OnAppenBandWithOutItems(b);
    // The band's controls are made while it is still hidden, and shown with it: on a shown band each setter of
    // each control would repaint and re-lay it out at once. A band its handler hid stays hidden.
    b->ItemsDynamicAppen(s, LBNameNum, ButtonNameNum, ImageNameNum, LineNameNum);
    if (!(b->testAttribute(Qt::WA_WState_ExplicitShowHide) && b->testAttribute(Qt::WA_WState_Hidden))) {
        if (m_parking && !b->geometry().intersects(m_buildSight)) {
            // Made in the grid hidden for the build, the band would be shown with it: it is marked hidden as a band
            // made in a shown parent is, so that the grid's show passes it by.
            b->setAttribute(Qt::WA_WState_Hidden);
            b->park();
            ++m_parkedCount;
        } else {
            b->show();
        }
    }
    if (OnAppenBand)
        OnAppenBand(b);
    return b;
}

void TkqPanelGrid::appendToChain(TkqBand* band)
{
    if (!m_chain.isEmpty()) {
        m_chain.last()->IndexNextBand = band;
        band->IndexPriorBand = m_chain.last();
    }
    band->chainIndex = int(m_chain.size());
    m_chain.append(band);
}

bool TkqPanelGrid::filterSubRows(TkqBandTemplate& t)
{
    TkqBandTemplate& s = *t.BSubBand;
    MemTable* d = s.DataSource;
    MemTable* parentTable = t.DataSource;
    if (!d || !parentTable)
        return false;

    // Detail rows are chosen by equality on each key pair, so key values with quotes need no escaping.
    QList<MemTable::FilterCondition> conditions;
    if (!s.UserFilter.trimmed().isEmpty()) {
        const auto user = MemTable::parseFilter(s.UserFilter);
        if (!user)
            throw BuildError("UserFilter does not parse");
        conditions = *user;
    }
    for (const KeyPair& k : keyPairs(s.KeyField, s.KeyFieldParent))
        conditions.append({k.detailField, MemTable::FilterOp::Equal, parentTable->fieldByName(k.parentField).asString()});
    // One pass over the detail rows per parent (a filter already on applies the new conditions at once): switching
    // it off first went over every row once more.
    d->setFilterConditions(conditions);
    d->setFiltered(true);
    d->first();
    return true;
}

void TkqPanelGrid::planSubBands(std::vector<PlannedBand>& plan, size_t at, TkqBandTemplate& t)
{
    // buildSubBands and applySubRules over boxes: the same rows in the same order, placed by the same rule.
    TkqBandTemplate& s = *t.BSubBand;
    size_t firstSub = 0;
    int subCount = 0;
    if (filterSubRows(t)) {
        MemTable* d = s.DataSource;
        subCount = d->recordCount();
        while (!d->eof()) {
            const QPoint p = placeAfter(plan.back().box, false, s);
            plan.push_back({&s, {p.x(), p.y(), s.Width, s.Height, s.BandLevel}});
            if (firstSub == 0)
                firstSub = plan.size() - 1;
            if (s.BSubBand)
                planSubBands(plan, plan.size() - 1, s);
            d->next();
        }
    }
    BandBox& b = plan[at].box;
    if (firstSub != 0) {
        if (t.AutoHeightWihtSub) {
            BandBox& tail = plan.back().box;
            const int extent = tail.top + tail.height - plan[firstSub].box.top;
            if (extent < b.height)
                tail.height += b.height - extent;
            else
                b.height = extent;
        }
    } else if (subCount == 0 && t.NextLineOnSubIsEmpty) {
        b.width = width() - Leftwidth - Rightwidth;
    }
}

void TkqPanelGrid::completeBand(TkqBand* b, TkqBandTemplate& t)
{
    if (b->m_treeBtn)
        b->m_treeBtn->hide();
    if (t.BSubBand)
        applySubRules(b, buildSubBands(b, t));
    b->layoutLines();
}

TkqBand* TkqPanelGrid::buildSubBands(TkqBand* p, TkqBandTemplate& t)
{
    TkqBandTemplate& s = *t.BSubBand;
    if (!filterSubRows(t))
        return nullptr;
    MemTable* d = s.DataSource;
    p->SubCount = d->recordCount();
    if (d->isEmpty())
        return nullptr;

    TkqBand* first = nullptr;
    TkqBand* prev = nullptr;
    int k = 1;
    while (!d->eof()) {
        TkqBand* c = copyBand(s, k++, p);
        if (prev)
            prev->BNextBand = c;
        else
            first = c;
        completeBand(c, s);
        updateSums(p, c, d);
        d->next();
        prev = c;
    }
    return first;
}

void TkqPanelGrid::applySubRules(TkqBand* b, TkqBand* firstSub)
{
    if (firstSub) {
        b->BSubBand = firstSub;
        if (b->AutoHeightWihtSub && !m_chain.isEmpty()) {
            // The bands were made at the heights planned for them; this measures them again, as they would stand
            // had each grown only now, and takes the measure where the plan differs. A band's growth still ahead
            // is the part of its planned height that the rules of the bands above it have yet to give it.
            TkqBand* tail = m_chain.last();
            const int height = b->height() - b->grownAhead;
            const int extent = tail->y() + tail->height() - tail->grownAhead - firstSub->y();
            if (extent < height) {
                const int grow = height - extent;
                if (tail->grownAhead >= grow) {
                    tail->grownAhead -= grow;
                } else {
                    tail->resize(tail->width(), tail->height() + grow - tail->grownAhead);
                    tail->grownAhead = 0;
                    tail->layoutLines();
                }
                if (b->height() != height)
                    b->resize(b->width(), height);
            } else if (b->height() != extent) {
                b->resize(b->width(), extent);
            }
            b->grownAhead = 0;
        }
    } else if (b->SubCount == 0 && b->NextLineOnSubIsEmpty) {
        b->resize(width() - Leftwidth - Rightwidth, b->height());
    }
    b->layoutTreeAndCheck();
    if (firstSub && b->ShowTreeBtn)
        b->treeButton()->show();
    else if (b->m_treeBtn)
        b->m_treeBtn->hide();
}

void TkqPanelGrid::reportDesignFault(const QString& text, bool asInfoBox)
{
    if (!m_services) {
        qWarning("panel grid %s: %s", qUtf8Printable(objectName()), qUtf8Printable(text));
        return;
    }
    if (asInfoBox)
        m_services->showInfoBox(text);
    else
        m_services->messageDlg(text, ::ui::Icon::Warning);
}

void TkqPanelGrid::updateSums(TkqBand* p, TkqBand* c, MemTable* s)
{
    for (TkqDBLable* l : p->labels()) {
        if (!l->sumUsed)
            continue;
        if (s->recNo() == 1) {
            l->FieldValue = QStringLiteral("0");
            l->sumValue = Money();
        }
        switch (l->sumType) {
        case kqSum:
            if (s->recordCount() > 0) {
                if (l->sumSubField.isEmpty()) {
                    reportDesignFault(sumFieldMessage(), false);
                    return;
                }
                l->sumValue += s->fieldByName(l->sumSubField).asCurrency();
                l->FieldValue = l->sumValue.toFixed(2);
            } else {
                l->FieldValue = QStringLiteral("0");
            }
            break;
        case kqCount:
            l->FieldValue = QString::number(s->recordCount() > 0 ? s->recordCount() : 0);
            break;
        case kqSubsCount:
            l->FieldValue = QString::number(l->FieldValue.toInt() + c->SubCount);
            break;
        case kqSubsSum:
            if (l->FieldValue.isEmpty())
                l->FieldValue = QStringLiteral("0");
            if (!l->sumSubField.isEmpty()) {
                for (TkqDBLable* sub : c->labels()) {
                    if (sub->sumSubField != l->sumSubField)
                        continue;
                    if (!sub->FieldValue.isEmpty()) {
                        l->sumValue += sub->sumUsed ? sub->sumValue
                                                    : Money::parse(QStringView(sub->FieldValue)).value_or(Money());
                        l->FieldValue = l->sumValue.toFixed(2);
                    }
                    break;
                }
            }
            break;
        }
        l->refreshCaption();
    }
}

namespace {

// The bands of a closed page, freed together once the event that closed them is done: one deferred deletion for
// the page instead of one posted event (and one wake of the event loop) per band. They are listed last band first
// and freed from the back of the list, first band first: a freed widget looks itself up in its parent's children
// from the front, so each band is found at once instead of after every band still left before it.
class ClosedBands : public QObject {
public:
    std::vector<QPointer<TkqBand>> bands;
    ~ClosedBands() override
    {
        for (auto it = bands.crbegin(); it != bands.crend(); ++it)
            delete it->data();
    }
};

}  // namespace

void TkqPanelGrid::freeSpare()
{
    if (m_spare.isEmpty())
        return;
    auto* closed = new ClosedBands;
    for (std::vector<TkqBand*>& bands : m_spare)
        for (TkqBand* b : bands)
            closed->bands.emplace_back(b);
    m_spare.clear();
    closed->deleteLater();
}

void TkqPanelGrid::discardClones()
{
    // Bands may be closed from inside their own handlers: hide them now, free them once the event is done. They are
    // hidden while the grid is: a band hidden on a shown grid repaints its place and asks the grid to lay out again.
    // A page closed under none of its handlers is kept for the next build (ReuseBands); taken back in reverse.
    if (!m_chain.isEmpty()) {
        const bool shown = isVisible();
        const bool hadFocus = shown && hideHoldingFocus();
        const bool keep = ReuseBands && m_handlers == 0;
        ClosedBands* closed = keep ? nullptr : new ClosedBands;
        if (closed)
            closed->bands.reserve(size_t(m_chain.size()));
        for (auto it = m_chain.crbegin(); it != m_chain.crend(); ++it) {
            TkqBand* b = *it;
            if (keep) {
                b->retire();
                m_spare[b->tmpl()].push_back(b);
            } else {
                b->hide();
                closed->bands.emplace_back(b);
            }
        }
        if (closed)
            closed->deleteLater();
        if (shown)
            showHoldingFocus(hadFocus);
    }
    m_chain.clear();
    m_parkedCount = 0;
    m_firstMaster = nullptr;
    m_current = nullptr;
    m_marked = nullptr;
    m_prevBand = nullptr;
    m_lastVisible = nullptr;
}

void TkqPanelGrid::close()
{
    // A form handler running inside a build cannot pull the bands from under it.
    if (m_building)
        return;
    discardClones();
    for (auto& link : m_subLinks)
        disconnect(link->connection);
    m_subLinks.clear();
}

void TkqPanelGrid::onSubFieldChanged(SubLink* link, int row, int column)
{
    Q_UNUSED(row);
    Q_UNUSED(column);
    if (link->blocked || m_building || !link->level->UpdateOnDataSetChanged || !link->table)
        return;
    MemTable* table = link->table;
    for (TkqBand* b : std::as_const(m_chain)) {
        // A band that names no record field cannot tell its record apart: refreshing it would show another
        // row's values and move its order's sums by them.
        if (b->DataSource() != table || !b->UpdateOnDataSetChanged || b->GuidField.isEmpty())
            continue;
        if (b->DataRecordGuid == table->fieldByName(b->GuidField).asString()) {
            b->ItemUpdate();
            return;
        }
    }
}

TkqBand* TkqPanelGrid::GetItems(int index) const
{
    for (TkqBand* b : m_chain)
        if (b->BandIndex == index)
            return b;
    return nullptr;
}

void TkqPanelGrid::TreeExtendedALL()
{
    revealAllParked();
    setUpdatesEnabled(false);
    for (TkqBand* b : std::as_const(m_chain)) {
        b->move(b->x(), b->buildTop);
        b->TreeState = kqExtended;
        b->show();
        if (b->m_treeBtn)
            LoadButtonGlyph(b->m_treeBtn, 6);
    }
    fitHeight();
    setUpdatesEnabled(true);
}

void TkqPanelGrid::shiftBands(int fromChainIndex, int dy)
{
    if (fromChainIndex < 0)
        return;
    for (int i = fromChainIndex; i < m_chain.size(); ++i)
        m_chain[i]->move(m_chain[i]->x(), m_chain[i]->y() + dy);
}

void TkqPanelGrid::fitHeight()
{
    if (LockHeight)
        return;
    for (qsizetype i = m_chain.size() - 1; i >= 0; --i) {
        TkqBand* b = m_chain[i];
        if (b->isShownInGrid()) {
            resize(width(), b->y() + b->height() + 21);
            return;
        }
    }
    const TkqBandTemplate& t = *m_firstTemplate;
    resize(width(), t.Top + t.Height + 21);
}

QRect TkqPanelGrid::sightRect() const
{
    if (!m_scrollBox)
        return {};
    const QWidget* view = m_scrollBox->viewport();
    if (view->height() <= 0)
        return {};
    const QPoint origin = mapFrom(view, QPoint(0, 0));
    // A view's height above and below, so that a scroll of a page or a wheel turn finds its bands shown already.
    return QRect(origin.x(), origin.y() - view->height(), view->width(), 3 * view->height());
}

void TkqPanelGrid::revealInSight()
{
    if (m_parkedCount == 0 || m_building)
        return;
    const QRect sight = sightRect();
    for (TkqBand* b : std::as_const(m_chain))
        if (b->m_parked && (sight.isNull() || b->geometry().intersects(sight)))
            b->show();
}

void TkqPanelGrid::revealAllParked()
{
    if (m_parkedCount == 0 || m_building)
        return;
    for (TkqBand* b : std::as_const(m_chain))
        if (b->m_parked)
            b->show();
}

void TkqPanelGrid::updatePager()
{
    if (!m_pager || !m_master)
        return;
    if (MaxRow <= 0) {
        m_pager->hide();
        return;
    }
    const int rc = m_master->recordCount();
    m_pager->setPageCount(pageCount(rc, MaxRow));
    const bool last = m_pager->PageCount() == m_pager->PageIndex();
    const bool first = m_pager->PageIndex() == 1;
    m_pager->NextBtn()->setEnabled(!last);
    m_pager->LastBtn()->setEnabled(!last);
    m_pager->PriorBtn()->setEnabled(!first);
    m_pager->FirstBtn()->setEnabled(!first);
    m_pager->setVisible(MaxRow < rc);
}

}  // namespace kq
