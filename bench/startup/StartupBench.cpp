// Start to the login window shown, offscreen: the built client (ORVANE_AUTOCLOSE_LOGIN=1 closes the login form
// once it is shown, and the program ends) against a bare Qt dialog program started and ended the same way.
// Each iteration starts a fresh process with a fresh application folder.

#include "bench/support/Ratios.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {

void run(benchmark::State& state, const QString& program, bool client)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir appDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (client) {
            env.insert(QStringLiteral("ORVANE_APP_DIR"), appDir.path());
            env.insert(QStringLiteral("ORVANE_AUTOCLOSE_LOGIN"), QStringLiteral("1"));
        }
        QProcess p;
        p.setProcessEnvironment(env);
        state.ResumeTiming();
        p.start(program, {});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("the program did not end well");
            break;
        }
    }
}

void BM_ClientToLoginWindow(benchmark::State& state)
{
    run(state, QStringLiteral(ORVANE_BINARY_DIR "/orvane"), true);
}
BENCHMARK(BM_ClientToLoginWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareDialog(benchmark::State& state)
{
    run(state, QStringLiteral(ORVANE_BENCH_DIR "/bench_bare_dialog"), false);
}
BENCHMARK(BM_BareDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::runWithRatios(argc, argv,
                                {{"start to the login window / a bare Qt dialog", "BM_ClientToLoginWindow", "BM_BareDialog", 1.3}});
}
