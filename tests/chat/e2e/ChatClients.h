#pragma once
// What the chat's end-to-end tests share: a second client against the first one's server, the chat facade of a
// client with its threads logged in, the workshop and the platform's service user chatting on one server, and the
// chat topic of a purchase order as the order list asks for it.

#include "chat/kqChat.HWXChat.h"
#include "chat/kqChat.Launcher.h"
#include "remote/kqPublic.Remote.Access.h"
#include "tests/support/ClientFixture.h"
#include "tests/support/DemoAccounts.h"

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

// The demo workshop's administrator and the platform's service user, each with a client and its chat logged in.
struct WorkshopAndPlatform {
    LoggedInClient workshop;
    SecondClient platform;
    std::unique_ptr<chat::TIHWX> chatW, chatP;

    // False when a login failed (the workshop's reason in workshop.ui.lastText()).
    bool start()
    {
        if (!workshop.start()
            || !platform.start(workshop.srv, demo::kPlatformCorp, demo::kPlatformStaff, demo::kPlatformStaffPassword))
            return false;
        chatW = chatFor(workshop, demo::kCorp, demo::kAdmin, demo::kAdminPassword);
        chatP = chatFor(platform, demo::kPlatformCorp, demo::kPlatformStaff, demo::kPlatformStaffPassword);
        return true;
    }
    chat::TFrmHWXChat* windowW() const { return chatW->chatWindow(); }
    chat::TFrmHWXChat* windowP() const { return chatP->chatWindow(); }
    ~WorkshopAndPlatform()
    {
        for (const auto& facade : {chatW.get(), chatP.get()})
            if (facade)
                facade->ChatThreadClose();
    }
};

// The chat topic of a purchase order (kind 0) or of one of its lines (kind 1), as the order list asks for it; empty
// when the answer holds no one topic.
struct OrderTopic {
    QString chatGuid;
    int lever = 0;
};
inline OrderTopic orderTopic(chat::TFrmHWXChat* window, int kind, const QString& docEntry)
{
    ParamText p;
    p.add(QStringLiteral("DataAction"), 14)
        .add(QStringLiteral("Kind"), QString::number(kind))
        .add(QStringLiteral("DocEntry"), docEntry)
        .setResultDataset(true);
    const remote::BusinessReply reply = window->rpc().business(QStringLiteral("GetPurchaseDocumentsNew"), p);
    const rpc::Table t = reply.ok() ? reply.dataset(0) : rpc::Table{};
    if (t.rows.size() != 1)
        return {};
    return {t.rows[0][t.fieldIndex(u"ChatGUID")].toText(), int(t.rows[0][t.fieldIndex(u"Lever")].toInteger())};
}

}  // namespace testsupport
