#pragma once
// What the card-list benchmarks share: the list form on a context without a server, painting a widget as a shown
// window would be painted, the floor's table (the first tables of a details reply side by side in one table, as a
// plain list would show them) and its benchmark, and the program's start.

#include "bench/support/Ratios.h"
#include "forms/FormRegistry.h"
#include "platform/core/MemTable.h"
#include "platform/core/MemTableModel.h"
#include "platform/core/RpcTable.h"
#include "platform/widgets/UiServices.h"
#include "remote/AppContext.h"
#include "remote/kqPublic.Remote.Access.h"
#include "remote/uAppData.h"
#include "remote/uApplicationDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTableView>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace bench {

inline void paint(benchmark::State& state, QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    w.render(&image);
    if (image.isNull())
        state.SkipWithError("nothing painted");
}

// The rows of the first `count` tables of a reply in one table: each table's columns (prefixed with its number)
// side by side, each row filling its own table's columns.
struct FlatRows {
    FieldDefs defs;
    QList<RowValues> rows;
};

inline FlatRows flatRows(const QList<rpc::Table>& tables, int count)
{
    FlatRows flat;
    for (int i = 0; i < count && i < tables.size(); ++i) {
        MemTable source;
        rpc::tableToMemTable(tables.at(i), source);
        const int before = int(flat.defs.size());
        for (const FieldDef& f : source.fieldDefs())
            flat.defs.append({QStringLiteral("T%1").arg(i) + f.name, f.type, f.size});
        for (int r = 0; r < source.recordCount(); ++r) {
            RowValues row(before);
            row.append(source.rowValues(r));
            flat.rows.append(row);
        }
    }
    for (RowValues& row : flat.rows)
        row.resize(flat.defs.size());
    return flat;
}

// A card-list form of `window`'s size on a context with the program's UI services and no server.
template <typename Form>
struct FormPage {
    ui::UiServices& services = ui::services();
    forms::FormRegistry registry;
    AppContext context;
    // The modules a form reaches for, never logged in: no rights, no company, no call goes out.
    TdmApplicationData data{context};
    TdmApplicationDatabase database{context};
    TdmRemoteAccess remote{context};
    std::unique_ptr<Form> form;

    explicit FormPage(QSize window)
    {
        context.setServices(services);
        context.setForms(registry);
        context.setApplicationData(data);
        context.setDatabase(database);
        context.setRemote(remote);
        form = std::make_unique<Form>(context);
        form->resize(window);
    }
};

// Shows pages in the form, one each iteration, taking turns when there are several (a page of another shape than
// the one before: the form's kept cards are not enough, or are too many), dropping the previous page's cards first
// as paging does, and paints it. The form stays hidden (shown, it would ask a server for its first page); painting
// lays it out as showing would.
template <typename Form>
void showPages(benchmark::State& state, FormPage<Form>& page, const std::vector<QList<rpc::Table>>& pages)
{
    size_t turn = 0;
    for (auto _ : state) {
        page.form->showPageTables(pages[turn++ % pages.size()]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
        paint(state, *page.form);
    }
    state.counters["cards"] = double(page.form->grid->bands().size());
}

// The floor: a table view of `window`'s size over the first three tables of each page, kept from one iteration to
// the next as the form is: each iteration loads its table with the next page's rows (taking turns as showPages
// does) and paints it.
inline void tableViewOfPages(benchmark::State& state, const std::vector<QList<rpc::Table>>& pages, QSize window)
{
    std::vector<FlatRows> flat;
    for (const QList<rpc::Table>& tables : pages)
        flat.push_back(flatRows(tables, 3));
    MemTable rows;
    MemTableModel model(&rows);
    QTableView view;
    view.setModel(&model);
    view.resize(window);
    size_t turn = 0;
    for (auto _ : state) {
        const FlatRows& next = flat[turn++ % flat.size()];
        rows.loadFrom(next.defs, next.rows);
        QCoreApplication::sendPostedEvents();
        paint(state, view);
    }
    state.counters["rows"] = double(flat.front().rows.size());
}

// Runs the benchmarks offscreen (unless a platform is set) and prints the ratios.
inline int runCardBench(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    return runWithRatios(argc, argv, ratios);
}

}  // namespace bench
