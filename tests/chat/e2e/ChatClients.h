#pragma once
// What the chat's end-to-end tests share: a second client against the first one's server, and the chat facade of
// a client with its threads logged in.

#include "chat/kqChat.Launcher.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"

#include <memory>

namespace testsupport {

class SecondClient : public ClientBase {
public:
    bool start(ServerFixture& srv, const QString& corp, const QString& user, const QString& password)
    {
        remote::RemoteSettings settings;
        settings.host = srv.host();
        settings.port = quint16(srv.port());
        makeModules(std::make_unique<remote::HttpRpcTransport>(settings),
                    std::make_unique<remote::TcpConnectivityProbe>(settings.host, settings.port), settings);
        return remote->UserLoginOperate(corp, user, password);
    }
};

inline std::unique_ptr<chat::TIHWX> chatFor(ClientBase& client, const QString& corp, const QString& user,
                                            const QString& password)
{
    auto facade = std::make_unique<chat::TIHWX>(client.context);
    client.context.setChat(facade.get());
    facade->ThreadLogin(corp, user, password);
    return facade;
}

}  // namespace testsupport
