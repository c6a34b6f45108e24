// Start to the login window shown, offscreen: the built client (ORVANE_AUTOCLOSE_LOGIN=1 closes the login form
// once it is shown, and the program ends) against a bare Qt dialog program started and ended the same way.
// Each iteration starts a fresh process; the client keeps one application folder, made by a first start before the
// timing, as a user's machine has it from the second start on.

#include "bench/support/Ratios.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {

bool startOnce(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, {});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void run(benchmark::State& state, const QString& program, bool client)
{
    QTemporaryDir appDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (client) {
        env.insert(QStringLiteral("ORVANE_APP_DIR"), appDir.path());
        env.insert(QStringLiteral("ORVANE_AUTOCLOSE_LOGIN"), QStringLiteral("1"));
    }
    if (!startOnce(program, env)) {
        state.SkipWithError("the program did not end well");
        return;
    }
    for (auto _ : state) {
        if (!startOnce(program, env)) {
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
                                {{"start to the login window / a bare Qt dialog", "BM_ClientToLoginWindow/real_time", "BM_BareDialog/real_time", 1.3}});
}
