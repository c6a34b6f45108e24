#pragma once
// Where the platform's application server is and how the client identifies itself to it. Read from the
// program's settings file (group "Server"); ORVANE_SERVER_HOST and ORVANE_SERVER_PORT in the environment win
// over the file, so a start script can point the client at a server it started.

#include <QString>
#include <QUrl>

class QSettings;

namespace remote {

struct RemoteSettings {
    static constexpr quint16 kDefaultPort = 7890;
    static inline const QString kDefaultHost = QStringLiteral("127.0.0.1");
    // Identifies this client program to the server; not a secret, but kept out of the code so a site can
    // change it with the server.
    static inline const QString kDefaultAppKey = QStringLiteral("7C3B5A90-4E18-4B7D-8F26-1A5C9E07B34D");
    static inline const QString kDefaultEdition = QStringLiteral("KH");

    // "https" or "http"; empty chooses http for a loopback host and https for every other host.
    QString scheme;
    QString host = kDefaultHost;
    quint16 port = kDefaultPort;
    QString appKey = kDefaultAppKey;
    QString edition = kDefaultEdition;
    // Extra certificate authorities (PEM file) trusted for the server's certificate, for a site that signs
    // its own; the system's authorities are trusted as well.
    QString caCertificatesFile;
    // The platform's web site, which the company registration offers after a submission. Empty: the start page of
    // the platform's server itself.
    QString webSite;

    // The scheme actually used.
    QString effectiveScheme() const;
    bool isLoopbackHost() const;
    // Plain http leaves passwords and session keys readable on the way; it is only allowed to a server on
    // this machine.
    bool isChannelAllowed() const;
    // The address of a module path ("/$System", "/$Business") or a static file on the server.
    QUrl urlFor(const QString& path) const;
    // The web site's address: `webSite`, or the server's start page.
    QUrl webSiteUrl() const;

    // Reads the group "Server" (keys Scheme, Host, Port, AppKey, Edition, CaCertificates, WebSite) with the defaults
    // above, then applies the environment overrides.
    static RemoteSettings load(QSettings& settings);
    // The same from the program's own settings file.
    static RemoteSettings load();
};

}  // namespace remote
