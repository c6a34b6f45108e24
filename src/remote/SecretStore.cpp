#include "remote/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace {

// Failed: the service answered but could not do it; NoService: nothing answered, or it refused access.
enum class JobOutcome { Done, NotFound, Failed, NoService };

// Starts the job and waits for its end or the time-out. The job deletes itself when it finishes, also when it
// finishes after we stopped waiting, so nothing of it is touched after the time-out.
JobOutcome runJob(QKeychain::Job* job, int timeoutMs, QString* readBack)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);  // never fall back to a clear-text file
    QEventLoop loop;
    JobOutcome outcome = JobOutcome::NoService;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* j) {
        finished = true;
        switch (j->error()) {
        case QKeychain::NoError:
            outcome = JobOutcome::Done;
            if (readBack)
                if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j))
                    *readBack = r->textData();
            break;
        case QKeychain::EntryNotFound:
            outcome = JobOutcome::NotFound;
            break;
        case QKeychain::CouldNotDeleteEntry:
            outcome = JobOutcome::Failed;
            break;
        default:
            outcome = JobOutcome::NoService;
            break;
        }
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished)
        QObject::disconnect(job, nullptr, &loop, nullptr);
    return outcome;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : m_service(std::move(service))
    , m_timeoutMs(timeoutMs)
{
}

SecretStore::Status KeychainSecretStore::read(const QString& key, QString* secret)
{
    if (secret)
        secret->clear();
    if (m_unavailable)
        return Status::Unavailable;
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    QString value;
    const JobOutcome outcome = runJob(job, m_timeoutMs, &value);
    m_answered = m_answered || outcome != JobOutcome::NoService;
    switch (outcome) {
    case JobOutcome::Done:
        if (secret)
            *secret = value;
        return Status::Ok;
    case JobOutcome::NotFound:
    case JobOutcome::Failed:
        return Status::NotFound;
    case JobOutcome::NoService:
        break;
    }
    m_unavailable = true;
    return Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::write(const QString& key, const QString& secret)
{
    if (m_unavailable)
        return Status::Unavailable;
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const JobOutcome outcome = runJob(job, m_timeoutMs, nullptr);
    m_answered = m_answered || outcome != JobOutcome::NoService;
    if (outcome == JobOutcome::Done)
        return Status::Ok;
    // A service that answered but would not store the secret is as good as none for keeping this password.
    if (outcome == JobOutcome::NoService)
        m_unavailable = true;
    return Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::remove(const QString& key)
{
    if (m_unavailable)
        return Status::Unavailable;
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const JobOutcome outcome = runJob(job, m_timeoutMs, nullptr);
    m_answered = m_answered || outcome != JobOutcome::NoService;
    switch (outcome) {
    case JobOutcome::Done:
    case JobOutcome::NotFound:
    case JobOutcome::Failed:
        return Status::Ok;
    case JobOutcome::NoService:
        break;
    }
    m_unavailable = true;
    return Status::Unavailable;
}

bool KeychainSecretStore::available() const
{
    if (!m_answered && !m_unavailable)
        const_cast<KeychainSecretStore*>(this)->read(QStringLiteral("availability-probe"), nullptr);
    return !m_unavailable;
}

QString defaultSecretServiceName()
{
    return QStringLiteral("orvane");
}
