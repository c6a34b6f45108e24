/*
 * Resolves where the client connects. `load` fills a `RemoteSettings` from group "Server", keeping
 * the defaults for blank or out-of-range values. It then lets two environment variables override
 * host and port. `effectiveScheme`, `urlFor` and `webSiteUrl` derive addresses from these fields.
 * `isChannelAllowed` rejects plain http to any host but a loopback one.
 */
#include "remote/RemoteSettings.h"

#include <QHostAddress>
#include <QSettings>

namespace remote {

QString RemoteSettings::effectiveScheme() const
{
    // " HTTPS " counts as https. Any other value, such as "ftp", falls back to the host rule just
    // as an empty one does.
    const QString s = scheme.trimmed().toLower();
    if (s == u"http" || s == u"https")
        return s;
    return isLoopbackHost() ? QStringLiteral("http") : QStringLiteral("https");
}

bool RemoteSettings::isLoopbackHost() const
{
    const QString h = host.trimmed();
    if (h.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(h) && address.isLoopback();
}

bool RemoteSettings::isChannelAllowed() const
{
    // An explicit "http" to a remote host gives false here.
    return effectiveScheme() == u"https" || isLoopbackHost();
}

QUrl RemoteSettings::urlFor(const QString& path) const
{
    QUrl url;
    url.setScheme(effectiveScheme());
    url.setHost(host.trimmed());
    // The port is always set explicitly, even when it equals the scheme's usual one.
    url.setPort(port);
    // "$" is a legal path character; keep it as it is so the server sees "/$System".
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QUrl RemoteSettings::webSiteUrl() const
{
    const QUrl site(webSite.trimmed(), QUrl::StrictMode);
    // An unparsable `webSite`, another scheme or a missing host all fall back to the server's root
    // path.
    if (site.isValid() && (site.scheme() == u"https" || site.scheme() == u"http") && !site.host().isEmpty())
        return site;
    return urlFor(QStringLiteral("/"));
}

RemoteSettings RemoteSettings::load(QSettings& settings)
{
    RemoteSettings out;
    settings.beginGroup(QStringLiteral("Server"));
    out.scheme = settings.value(QStringLiteral("Scheme"), QString()).toString();
    const QString host = settings.value(QStringLiteral("Host"), out.host).toString().trimmed();
    if (!host.isEmpty())
        out.host = host;
    bool ok = false;
    // A non-number, 0 or a value such as 70000 leaves the default port in place.
    const int port = settings.value(QStringLiteral("Port"), int(out.port)).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        out.port = quint16(port);
    const QString appKey = settings.value(QStringLiteral("AppKey"), out.appKey).toString().trimmed();
    if (!appKey.isEmpty())
        out.appKey = appKey;
    const QString edition = settings.value(QStringLiteral("Edition"), out.edition).toString().trimmed();
    if (!edition.isEmpty())
        out.edition = edition;
    out.caCertificatesFile = settings.value(QStringLiteral("CaCertificates"), QString()).toString();
    out.webSite = settings.value(QStringLiteral("WebSite"), QString()).toString();
    settings.endGroup();

    const QString envHost = qEnvironmentVariable("ORVANE_SERVER_HOST").trimmed();
    if (!envHost.isEmpty())
        out.host = envHost;
    // `ok` is reused: it turns false when the variable is unset or not a number, and the file's
    // port is kept.
    const int envPort = qEnvironmentVariableIntValue("ORVANE_SERVER_PORT", &ok);
    if (ok && envPort > 0 && envPort < 65536)
        out.port = quint16(envPort);
    return out;
}

RemoteSettings RemoteSettings::load()
{
    // The user-scope INI file with organization and application both "orvane".
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("orvane"), QStringLiteral("orvane"));
    return load(settings);
}

}  // namespace remote
